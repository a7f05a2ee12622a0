// The files of a merge: every shard a regular file given once, none of them
// the output.
#ifndef GRID_SEARCH_SHARDFILES_H
#define GRID_SEARCH_SHARDFILES_H

#include <string>
#include <vector>

// Refuses an argument that is not a regular file (a FIFO would block the
// reader, a device could never end), one file given twice (by name, hard
// link or symbolic link), and the output among the shards, before anything
// is read or written; false with the reason.
bool CheckShardFiles(std::string& error, const char* out, const std::vector<const char*>& paths);

#endif
