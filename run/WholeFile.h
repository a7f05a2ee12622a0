// Files written whole: a reader sees the old contents or the new, never a
// part, and a failed write leaves the old file as it was.
#ifndef GRID_RUN_WHOLEFILE_H
#define GRID_RUN_WHOLEFILE_H

#include <functional>
#include <string>

// Replaces the contents of path by text: through a temporary file in the
// same directory, renamed over it, for a regular file or a new one; written
// straight to anything else that exists, such as /dev/stdout or a FIFO.
// False with the reason.
bool ReplaceFile(const std::string& path, const std::string& text, std::string& error);

// The same with the contents written by write to the file descriptor it is
// given, piece by piece, so that they need not be held whole; write returns
// false with errno set when a write fails.
bool ReplaceFile(const std::string& path, const std::function<bool(int fd)>& write,
                 std::string& error);

// Whether a file could be created at path, or an existing one replaced:
// false with the reason when its directory is missing or not writable, or
// path is a directory.
bool CanReplaceFile(const std::string& path, std::string& error);

// An unnamed file to read and write, gone once it is closed: in the
// directory of near where one can be made there, else in $TMPDIR or /tmp.
// -1 with the reason.
int ScratchFile(const std::string& near, std::string& error);

// Whether two paths name the same file (by name, or by device and inode
// when both exist).
bool SameFile(const std::string& a, const std::string& b);

#endif
