// Files written whole: a reader sees the old contents or the new, never a
// part, and a failed write leaves the old file as it was.
#ifndef GRID_RUN_WHOLEFILE_H
#define GRID_RUN_WHOLEFILE_H

#include <functional>
#include <string>

// Replaces the contents of path by text: through a temporary file in the
// same directory, renamed over it, for a regular file or a new one; a
// symbolic link is followed, and its target replaced.  Anything else that
// exists, such as a FIFO, /dev/null or a file reached through /proc's links
// of open files, is written in place; a path such as /dev/stdout that names
// the file standard output or standard error writes is written through that
// stream.  A report that another run holds locked is refused.  False with
// the reason.
bool ReplaceFile(const std::string& path, const std::string& text, std::string& error);

// The same with the contents written by write to the file descriptor it is
// given, piece by piece, so that they need not be held whole; write returns
// false with errno set when a write fails.
bool ReplaceFile(const std::string& path, const std::function<bool(int fd)>& write,
                 std::string& error);

// Whether ReplaceFile could write path: false with the reason for an empty
// name or one too long, a directory, a report another run holds locked, a
// file or directory that cannot be written, and a loop of links.
bool CanReplaceFile(const std::string& path, std::string& error);

// An unnamed file to read and write, gone once it is closed: in the
// directory of near where one can be made there, else in $TMPDIR or /tmp.
// -1 with the reason.
int ScratchFile(const std::string& near, std::string& error);

// Whether two paths name the same file: by device and inode when both
// exist, else by where the file would be created once symbolic links are
// followed (so that "./r.txt" and "r.txt" are one file before either
// exists).
bool SameFile(const std::string& a, const std::string& b);

#endif
