// Recordings in the Windows build: murelka-morse (libsndfile and its codecs,
// liquid-dsp, FFTW) is not built for Windows, so a recording is told by its
// first bytes and refused with that reason; its copy made on Linux is read
// as any copy.
#include "cli/recording_input.h"

#include <string_view>

#include "cli/command_line.h"
#include "analysis/translation.h"
#include "cli/output.h"
#include "cli/recording_input.h"

namespace murelka {

namespace {

constexpr std::string_view kNoRecordings =
    N_("recordings are not read by the Windows build of murelka: make the copy with murelka-cli morse on Linux");

}  // namespace

void UseRecordingOptions(const CommandLine&) {}

DumpLoad CopyOfRecording(const std::string& name) {
  Err(PathLine(name, UnreadableMessage(std::string(Tr(kNoRecordings)))));
  DumpLoad load;
  load.status = kUnreadable;
  return load;
}

int RunMorse(const CommandLine&, const std::vector<std::string>& recordings) {
  for (const std::string& name : recordings) Err(PathLine(name, UnreadableMessage(std::string(Tr(kNoRecordings)))));
  return kUnreadable;
}

}  // namespace murelka
