// The named temporary files of the saves under way, and what removes them
// when a signal ends the program: an interrupted save leaves the old file and
// nothing beside it. (Where the file system allows it a save's temporary file
// has no name until it is complete: atomic_write.cpp.)
#pragma once

#include <string>
#include <sys/types.h>

namespace murelka {

// From the call on, every signal whose default action ends the program
// (SIGINT, SIGTERM, SIGHUP, SIGPIPE, SIGQUIT, SIGUSR1, SIGALRM, the real-time
// ones...; not those of the program's own faults) first removes the named
// temporary files of the saves under way (a batch's included), then ends the
// program as the signal would have. For the command-line programs.
void RemoveTemporaryFilesOnSignals();

// Creates "<path>.XXXXXX" (six random letters and digits) that did not exist,
// for writing, with `mode` less the creation mask; -1 with errno set when it
// cannot. Listed for the signal handler from the moment it exists.
int CreateTemporary(const std::string& path, mode_t mode, std::string& temp);
// Links the complete unnamed file `fd` (O_TMPFILE) as "<path>.XXXXXX", listed
// as CreateTemporary lists its files: through /proc/self/fd, or else by
// AT_EMPTY_PATH. False with errno when neither may be used.
bool LinkTemporary(int fd, const std::string& path, std::string& temp);
// The file is renamed or removed: no longer the handler's (an empty name: none).
void ForgetTemporary(const std::string& temp);
void ForgetTemporaries();

}  // namespace murelka
