// A recording named where a dump or a copy may be: told by its first bytes,
// handed to the helper murelka-morse, and its copy read as a copy of the beacon.
#pragma once

#include <string>
#include <vector>

#include "files/dump_file.h"

namespace murelka {

struct CommandLine;

// The decoder's options of the command line (--tone, --wpm, --channel), for
// every recording the command reads.
void UseRecordingOptions(const CommandLine& line);

// The copy of the recording `name` ("-": the standard input), as the helper
// writes it. Not ok when it gives none: `status` is then 2 (not a recording
// that can be read), 4 (no beacon) or 5 (the helper cannot be started), and
// the reason has been said on stderr.
DumpLoad CopyOfRecording(const std::string& name);

}  // namespace murelka

namespace murelka {

// murelka-cli morse RECORDING... [-o FILE]: the copies of the recordings one
// after the other, on the standard output or into FILE (written only when one
// gave a copy). A file that is not a recording: status 2. The worst status.
int RunMorse(const CommandLine& line, const std::vector<std::string>& recordings);

}  // namespace murelka
