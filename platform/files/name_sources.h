#pragma once
// The sources the system's name service asks for the records that decide who is in a group: the
// users, the groups, and a user's groups at login (which asks the groups' sources where it names
// none of its own), as its configuration file names them, in its order. A database the file
// does not name, or a file that is not there, has the C library's default: the machine's files.

#include <string>
#include <vector>

namespace platform {

// 0 with the sources of every such database, once each; else the system's number for why the
// file could not be read.
int ReadNameSources(const std::string& path, std::vector<std::string>& sources);

// Whether a walk through a source's records lists every record it has: the machine's files and
// the sources kept as files are read whole, while a network directory answers lookups of a name
// or a number and may list few of its records or none (as it does by default).
bool ListsEveryRecord(const std::string& source);

}  // namespace platform
