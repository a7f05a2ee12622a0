#include "run/WholeFile.h"

#include "run/ReportStream.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string Directory(const std::string& path)
{
   std::string::size_type slash = path.rfind('/');
   if (slash == std::string::npos)
      return ".";
   return slash == 0 ? "/" : path.substr(0, slash);
}

bool Failed(std::string& error, const std::string& what, const std::string& path)
{
   error = "cannot " + what + " '" + path + "': " + std::strerror(errno);
   return false;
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
   struct stat st;
   if (stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
      int fd = open(path.c_str(), O_WRONLY | O_CLOEXEC);
      if (fd < 0)
         return Failed(error, "open", path);
      bool ok = write(fd);
      int saved = errno;
      close(fd);
      errno = saved;
      return ok || Failed(error, "write", path);
   }
   std::string name = path + ".XXXXXX";
   std::vector<char> temp(name.begin(), name.end());
   temp.push_back('\0');
   int fd = mkstemp(temp.data());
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
   if (ok && rename(temp.data(), path.c_str()) == 0)
      return true;
   if (ok)
      saved = errno;
   unlink(temp.data());
   errno = saved;
   return Failed(error, "write", path);
}

bool CanReplaceFile(const std::string& path, std::string& error)
{
   struct stat st;
   if (stat(path.c_str(), &st) == 0) {
      if (S_ISDIR(st.st_mode)) {
         error = "'" + path + "' is a directory";
         return false;
      }
      if (!S_ISREG(st.st_mode))
         return access(path.c_str(), W_OK) == 0 || Failed(error, "write", path);
   }
   const std::string dir = Directory(path);
   if (access(dir.c_str(), W_OK | X_OK) != 0)
      return Failed(error, "write in the directory of", path);
   return true;
}

bool SameFile(const std::string& a, const std::string& b)
{
   struct stat x, y;
   if (a == b)
      return true;
   return stat(a.c_str(), &x) == 0 && stat(b.c_str(), &y) == 0 && x.st_dev == y.st_dev &&
          x.st_ino == y.st_ino;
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
