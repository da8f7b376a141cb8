// murelka-cli waterfall RECORDING -o PICTURE, carried out by murelka-graph
// (waterfall_command.cpp; waterfall_command_windows.cpp in the Windows
// build, which reads no recordings).
#pragma once

#include "cli/command_line.h"

namespace murelka {

int RunWaterfall(const CommandLine& line);

}  // namespace murelka
