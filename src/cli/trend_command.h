// murelka-cli trend DUMP... --item NAME -o FILE, carried out by murelka-graph.
#pragma once

#include <string>
#include <vector>

#include "cli/command_line.h"

namespace murelka {

// Draws the item of `line` across the `dumps` that can be used (the others
// named on stderr) and writes the picture in the format its name asks for.
// Returns the worst status. Needs the Qt GUI application.
int RunTrend(const CommandLine& line, const std::vector<std::string>& dumps);

}  // namespace murelka
