// murelka-cli waterfall RECORDING -o PICTURE, carried out by murelka-graph
// (waterfall_command.cpp; waterfall_command_windows.cpp in the Windows
// build, which reads no recordings).
#pragma once

#include "cli/command_line.h"

namespace murelka {

// progress: "progress N" lines on stderr (N percent read), for the windows.
int RunWaterfall(const CommandLine& line, bool progress);

}  // namespace murelka
