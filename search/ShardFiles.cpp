/*
 * Vets the paths of a merge with stat alone, so no file is opened. Each shard is checked for its
 * type, then against the output, then against the shards before it, and the first refusal met in
 * that order is the one reported.
 */
#include "search/ShardFiles.h"

#include "run/Fatal.h"

#include <sys/stat.h>

bool CheckShardFiles(std::string& error, const char* out, const std::vector<const char*>& paths)
{
   struct stat o;
   const bool haveOut = stat(out, &o) == 0;
   std::vector<struct stat> ids(paths.size());
   std::vector<bool> found(paths.size());
   for (size_t i = 0; i < paths.size(); i++) {
      const std::string path = paths[i];
      found[i] = stat(paths[i], &ids[i]) == 0;   // else the reader says why
      if (found[i] && !S_ISREG(ids[i].st_mode))
         return Fail(error, "report '" + path + "' is not a regular file");
      // Device and inode together identify a file, so links match whatever they are called.
      auto same = [&](const struct stat& a) {
         return found[i] && a.st_dev == ids[i].st_dev && a.st_ino == ids[i].st_ino;
      };
      // Names are compared as well, since an output that does not exist yet has no inode to match.
      if (path == out || (haveOut && same(o)))
         return Fail(error,
                     "the output report '" + std::string(out) + "' is the shard '" + path + "'");
      for (size_t j = 0; j < i; j++)
         if (path == paths[j] || (found[j] && same(ids[j])))
            return Fail(error, "shards '" + std::string(paths[j]) + "' and '" + path +
                                  "' are the same file");
   }
   return true;
}
