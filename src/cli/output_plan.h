// Where murelka-cli's outputs go, worked out and checked before any dump is
// read or any file written.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "cli/command_line.h"

namespace murelka {

struct OutputPlan {
  // A report into a folder (several dumps, or one with -o naming a folder):
  // each dump's report goes to FOLDER/NAME.report.txt.
  bool intoFolder = false;
  std::vector<std::string> dumps;  // each file once, in the order given
  std::vector<std::string> files;  // intoFolder: the report of each dump; else -o (none: stdout)
};

// False with the problem (for UsageError) when an output would replace one of
// the dumps, or the reports of two different dumps would share one file.
// A file named twice is taken once, under its first name; when true, a later
// name of it that differs (`-` and the file's name, a link) is said on stderr
// to be left out.
bool PlanOutputs(const CommandLine& line, OutputPlan& plan, std::string& problem);

// Writes `bytes` to `output` (empty or "-": the standard output) whole or not
// at all; says why not on stderr. Returns the exit status.
int WriteOutput(const std::string& output, std::string_view bytes);

}  // namespace murelka
