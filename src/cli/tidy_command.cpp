/*
 * Loads the one named dump, tidies it, reports what the tidying found and writes the result to the
 * output only when the tidying succeeded; an unreadable dump ends early.
 */
#include "analysis/tidy.h"
#include "cli/command_line.h"
#include "cli/dump_input.h"
#include "cli/output.h"
#include "cli/output_plan.h"

namespace murelka {

int RunTidy(const CommandLine& line) {
  const std::string& name = line.dumps.front();
  const DumpLoad capture = LoadNamedDump(name);
  if (!capture.ok) {
    Err(PathLine(name, UnreadableMessage(capture.reason)));
    return kUnreadable;
  }
  const TidyOutcome tidy = TidyDump(capture.bytes);
  SayFindings(name, tidy.findings);
  if (!tidy.ok) return kRejected;  // nothing written
  return WriteOutput(line.output, tidy.dump);
}

}  // namespace murelka
