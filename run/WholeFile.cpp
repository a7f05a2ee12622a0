#include "run/WholeFile.h"

#include "run/ReportStream.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef __linux__
#include <linux/magic.h>
#include <sys/vfs.h>
#endif

namespace {

std::string Directory(const std::string& path)
{
   std::string::size_type slash = path.rfind('/');
   if (slash == std::string::npos)
      return ".";
   return slash == 0 ? "/" : path.substr(0, slash);
}

std::string Base(const std::string& path)
{
   std::string::size_type slash = path.rfind('/');
   return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool Failed(std::string& error, const std::string& what, const std::string& path)
{
   error = "cannot " + what + " '" + path + "': " + std::strerror(errno);
   return false;
}

// A link of /proc, such as /proc/self/fd/1 where /dev/stdout leads: its text
// names no file to replace (a pipe, a deleted file), or names the file that
// an open stream writes at its own offset.
bool InProc(const std::string& link)
{
#ifdef __linux__
   struct statfs fs;
   return statfs(Directory(link).c_str(), &fs) == 0 && fs.f_type == PROC_SUPER_MAGIC;
#else
   (void) link;
   return false;
#endif
}

enum class Way { Replace, InPlace, Stream };

// How a path is written, and the file it names.
struct Destination {
   Way way = Way::Replace;
   std::string file;       // path with its symbolic links followed, up to one of /proc
   bool exists = false;    // file exists
   bool regular = false;   // and is a regular file
   int stream = -1;        // Way::Stream: the standard stream that writes it
};

const int MaxLinks = 40;   // as the kernel follows them

bool Destine(Destination& d, const std::string& path, std::string& error)
{
   d = Destination();
   if (path.empty()) {
      errno = ENOENT;
      return Failed(error, "write", path);
   }
   d.file = path;
   bool proc = false;
   for (int links = 0;; links++) {
      struct stat st;
      if (lstat(d.file.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
         break;
      if (InProc(d.file)) {
         proc = true;
         break;
      }
      std::vector<char> text(PATH_MAX + 1);
      ssize_t n = links < MaxLinks ? readlink(d.file.c_str(), text.data(), text.size()) : -1;
      if (links == MaxLinks || n == (ssize_t) text.size())
         errno = links == MaxLinks ? ELOOP : ENAMETOOLONG;
      if (n <= 0 || n == (ssize_t) text.size())
         return Failed(error, "write", path);
      std::string target(text.data(), (size_t) n);
      std::string::size_type slash = d.file.rfind('/');
      d.file = target[0] == '/' || slash == std::string::npos
                  ? target
                  : d.file.substr(0, slash + 1) + target;
   }
   struct stat st;
   if (stat(d.file.c_str(), &st) != 0)
      return (errno == ENOENT && !proc) || Failed(error, "write", path);
   d.exists = true;
   d.regular = S_ISREG(st.st_mode);
   if (!proc && d.regular)
      return true;
   d.way = Way::InPlace;
   if (!proc)
      return true;
   // Another open of a stream's file would write at offset 0, over what the
   // stream has written and will write.
   for (int fd : {STDOUT_FILENO, STDERR_FILENO}) {
      struct stat s;
      if (fstat(fd, &s) == 0 && s.st_dev == st.st_dev && s.st_ino == st.st_ino) {
         d.way = Way::Stream;
         d.stream = fd;
         break;
      }
   }
   return true;
}

bool RefuseInUse(const Destination& d, const std::string& path, std::string& error)
{
   if (!d.regular || !ReportInUse(d.file))
      return true;
   error = "cannot write '" + path + "': it is a report in use by another run";
   return false;
}

// The pattern of a temporary file beside file, its name shortened to what
// the directory takes.
std::string TempPattern(const std::string& file)
{
   const std::string dir = Directory(file), suffix = ".XXXXXX";
   long most = pathconf(dir.c_str(), _PC_NAME_MAX);
   if (most <= 0)
      most = NAME_MAX;
   const std::string base = Base(file);
   if ((long) (base.size() + suffix.size()) <= most)
      return file + suffix;
   return file.substr(0, file.size() - base.size()) + base.substr(0, most - suffix.size()) + suffix;
}

// Where a file would be created at path: the real path of its directory and
// its name, symbolic links to it followed; path itself when that directory
// is missing.
std::string Location(const std::string& path)
{
   Destination d;
   std::string error;
   const std::string file = Destine(d, path, error) ? d.file : path;
   char* dir = realpath(Directory(file).c_str(), nullptr);
   if (!dir)
      return file;
   std::string where = std::string(dir) + "/" + Base(file);
   std::free(dir);
   return where;
}

// A new temporary file beside file, its name in temp: the descriptor, or -1.
int MakeTemporary(std::vector<char>& temp, const std::string& file)
{
   const std::string name = TempPattern(file);
   temp.assign(name.begin(), name.end());
   temp.push_back('\0');
   return mkstemp(temp.data());
}

}   // namespace

bool ReplaceFile(const std::string& path, const std::string& text, std::string& error)
{
   return ReplaceFile(
      path, [&](int fd) { return WriteWhole(fd, text); }, error);
}

bool ReplaceFile(const std::string& path, const std::function<bool(int fd)>& write,
                 std::string& error)
{
   Destination d;
   if (!Destine(d, path, error) || !RefuseInUse(d, path, error))
      return false;
   if (d.way == Way::Stream)
      return write(d.stream) || Failed(error, "write", path);
   if (d.way == Way::InPlace) {
      int fd = open(d.file.c_str(), O_WRONLY | O_CLOEXEC | (d.regular ? O_TRUNC : 0));
      if (fd < 0)
         return Failed(error, "open", path);
      bool ok = write(fd);
      int saved = errno;
      close(fd);
      errno = saved;
      return ok || Failed(error, "write", path);
   }
   std::vector<char> temp;
   int fd = MakeTemporary(temp, d.file);
   if (fd < 0)
      return Failed(error, "create a file beside", path);
   // mkstemp creates the file for its owner alone; a table is as readable
   // as any file the user creates.
   mode_t mask = umask(0);
   umask(mask);
   fchmod(fd, 0666 & ~mask);
   bool ok = write(fd);
   int saved = errno;
   if (close(fd) != 0 && ok) {
      ok = false;
      saved = errno;
   }
   if (ok && rename(temp.data(), d.file.c_str()) == 0)
      return true;
   if (ok)
      saved = errno;
   unlink(temp.data());
   errno = saved;
   return Failed(error, "write", path);
}

bool CanReplaceFile(const std::string& path, std::string& error)
{
   Destination d;
   if (!Destine(d, path, error) || !RefuseInUse(d, path, error))
      return false;
   struct stat st;
   if (d.exists && stat(d.file.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
      error = "'" + path + "' is a directory";
      return false;
   }
   if (d.way == Way::Stream)
      return true;
   if (d.way == Way::InPlace)
      return access(d.file.c_str(), W_OK) == 0 || Failed(error, "write", path);
   const std::string dir = Directory(d.file);
   if (access(dir.c_str(), W_OK | X_OK) != 0)
      return Failed(error, "write in the directory of", path);
   // The temporary file the write will need, made and removed: what the
   // directory's permissions do not tell, such as a read-only file system.
   std::vector<char> temp;
   int fd = MakeTemporary(temp, d.file);
   if (fd < 0)
      return Failed(error, "create a file beside", path);
   close(fd);
   unlink(temp.data());
   return true;
}

bool SameFile(const std::string& a, const std::string& b)
{
   struct stat x, y;
   if (a == b)
      return true;
   const bool hasA = stat(a.c_str(), &x) == 0, hasB = stat(b.c_str(), &y) == 0;
   if (hasA && hasB)
      return x.st_dev == y.st_dev && x.st_ino == y.st_ino;
   return !hasA && !hasB && Location(a) == Location(b);
}

namespace {

int ScratchIn(const std::string& dir)
{
#ifdef O_TMPFILE
   const int fd = open(dir.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
   if (fd >= 0)
      return fd;
#endif
   std::string name = dir + "/.scratch.XXXXXX";
   std::vector<char> temp(name.begin(), name.end());
   temp.push_back('\0');
   const int named = mkostemp(temp.data(), O_CLOEXEC);
   if (named >= 0)
      unlink(temp.data());
   return named;
}

}   // namespace

int ScratchFile(const std::string& near, std::string& error)
{
   int fd = ScratchIn(Directory(near));
   if (fd >= 0)
      return fd;
   const char* tmp = std::getenv("TMPDIR");
   fd = ScratchIn(tmp && *tmp ? tmp : "/tmp");
   if (fd < 0)
      Failed(error, "create a scratch file for", near);
   return fd;
}
