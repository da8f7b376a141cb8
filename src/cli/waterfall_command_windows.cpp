/*
 * Every call reports the first named input as unreadable, with a message pointing to the Linux
 * command, and returns kUnreadable without writing anything.
 */
#include "analysis/translation.h"
#include "cli/output.h"
#include "cli/waterfall_command.h"

namespace murelka {

int RunWaterfall(const CommandLine& line, bool) {
  Err(PathLine(
      line.dumps.front(),
      UnreadableMessage(std::string(Tr(
          "recordings are not read by the Windows build of murelka: make the copy with murelka-cli morse on Linux")))));
  return kUnreadable;
}

}  // namespace murelka
