// The temporary files of the saves under way, and what removes them when an
// ending signal (SIGINT, SIGTERM, SIGHUP) comes: an interrupted save leaves
// the old file and nothing beside it.
#pragma once

#include <string>
#include <sys/types.h>

namespace murelka {

// From the call on, SIGINT, SIGTERM and SIGHUP first remove the temporary
// files of the saves under way (a batch's included), then end the program as
// the signal would have. For the command-line programs.
void RemoveTemporaryFilesOnSignals();

// Creates "<path>.XXXXXX" (six random letters and digits) that did not exist,
// for writing, with `mode` less the creation mask; -1 with errno set when it
// cannot. Listed for the signal handler from the moment it exists.
int CreateTemporary(const std::string& path, mode_t mode, std::string& temp);
// The file is renamed or removed: no longer the handler's.
void ForgetTemporary(const std::string& temp);
void ForgetTemporaries();

}  // namespace murelka
