// murelka-morse: the copy of the CW beacon in a recording, for murelka-cli and
// murelka, which run it from their helper folder rather than load the audio
// libraries themselves (see recording_input.cpp).
//   murelka-morse [--live] [--tone HZ] [--wpm N] [--channel N] [--raw-rate HZ] [--progress] RECORDING
// (the windows give the recording as --path-hex HEX: see helper_arguments.h).
// --progress: "progress N" lines (N percent of the recording read) on stderr,
// for the windows' progress window, when the recording's length is known.
// Writes the copy (code page 932, LF, a heading line beginning with '#') on the
// standard output. Status 0 copied; 1 usage; 2 not a recording that can be
// read; 4 no beacon in it (what was searched said on stderr).
// --live (a receiver's audio through a pipe): each frame's line is written and
// flushed as soon as the frame is complete, and the '#' line comes last.
// SIGINT, SIGTERM and SIGHUP end the reading: what was heard is decided and
// written as at the end of the input, with status 0.
#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/language_choice.h"
#include "analysis/printable.h"
#include "recording/frame_lines.h"
#include "recording/helper_arguments.h"
#include "recording/recording_copy.h"

namespace {

using namespace murelka;

void Say(const std::string& name, const std::string& message) {
  const std::string line = "murelka-cli: " + PrintableName(name) + ": " + message + "\n";
  std::fwrite(line.data(), 1, line.size(), stderr);
}

volatile std::sig_atomic_t stopRequested = 0;

void RequestStop(int) { stopRequested = 1; }

// Without SA_RESTART: a read waiting for audio returns, and the flag is seen.
void StopOnSignals() {
  struct sigaction action{};
  action.sa_handler = RequestStop;
  sigemptyset(&action.sa_mask);
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal, &action, nullptr);
}

bool Write(const std::string& text) {
  return std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0;
}

bool Number(const char* text, double low, double high, double& value) {
  char* end = nullptr;
  value = std::strtod(text, &end);
  return end != text && *end == '\0' && value >= low && value <= high;
}

}  // namespace

int main(int rawArgc, char** rawArgv) {
  const HelperArguments helperArguments = ReadHelperArguments(rawArgc, rawArgv, false);
  if (!helperArguments.problem.empty()) {
    std::fprintf(stderr, "murelka-morse: %s\n", helperArguments.problem.c_str());
    return 1;
  }
  std::vector<char*> arguments;
  for (const std::string& a : helperArguments.arguments) arguments.push_back(const_cast<char*>(a.c_str()));
  int argc = static_cast<int>(arguments.size());
  char** argv = arguments.data();
  // The windows and murelka-cli put their language first (--lang CODE).
  if (std::string problem; !TakeLanguageOption(argc, argv, problem)) {
    std::fprintf(stderr, "murelka-morse: %s\n", problem.c_str());
    return 1;
  }
  RecordingCopyOptions options;
  std::string name;
  bool optionsEnded = false, live = false, progress = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    double value = 0;
    if (arg == "--" && !optionsEnded) {
      optionsEnded = true;
    } else if (arg == "--progress" && !optionsEnded) {
      progress = true;
    } else if (optionsEnded && name.empty()) {
      name = arg;
    } else if (arg == "--live" && !optionsEnded) {
      live = true;
    } else if ((arg == "--tone" || arg == "--wpm" || arg == "--channel" || arg == "--raw-rate") && i + 1 < argc) {
      const char* text = argv[++i];
      const bool ok = arg == "--tone"       ? Number(text, kToneSearchLowHz, kToneSearchHighHz, options.toneHz)
                      : arg == "--wpm"      ? Number(text, kSpeedLowWpm, kSpeedHighWpm, options.wpm)
                      : arg == "--raw-rate" ? Number(text, kRecordingLowestRateHz, kRecordingHighestRateHz, options.rawRateHz)
                                            : Number(text, 1, kRecordingMostChannels, value);
      if (arg == "--channel") options.channel = static_cast<int>(value);
      if (!ok || (arg == "--channel" && value != options.channel)) {
        std::fprintf(stderr, "murelka-morse: %s %s: out of range\n", argv[i - 1], text);
        return 1;
      }
    } else if (name.empty() && (arg == "-" || arg.empty() || arg[0] != '-')) {
      name = arg;
    } else {
      std::fputs("usage: murelka-morse [--live] [--tone HZ] [--wpm N] [--channel N] [--raw-rate HZ] RECORDING\n", stderr);
      return 1;
    }
  }
  if (name.empty()) {
    std::fputs("usage: murelka-morse [--live] [--tone HZ] [--wpm N] [--channel N] [--raw-rate HZ] RECORDING\n", stderr);
    return 1;
  }
  FrameLines lines;
  bool written = true;
  if (live) {
    StopOnSignals();
    options.stop = &stopRequested;
    options.eachCharacters = [&](const std::vector<CopiedCharacter>& characters) {
      if (written) written = Write(lines.Add(characters));
    };
  }
  double rateHz = 0;
  std::int64_t samples = 0;
  int percent = -1;
  std::int64_t expectedSamples = 0;
  const RecordingCopy copy = CopyRecording(
      name, options,
      [&](const float*, std::size_t count) {
        samples += static_cast<std::int64_t>(count);
        if (progress && expectedSamples > 0) {
          const int now = static_cast<int>(std::min<std::int64_t>(100, samples * 100 / expectedSamples));
          if (now != percent) std::fprintf(stderr, "progress %d\n", percent = now);
        }
        return true;
      },
      &rateHz, &expectedSamples);
  const std::string shownName = name == "-" ? "(standard input)" : name;
  if (live && copy.status != RecordingCopyStatus::Unreadable && (stopRequested || copy.status == RecordingCopyStatus::Copied)) {
    // Ended by a signal: what was copied, whatever it is, and status 0.
    if (!written || !Write(lines.Finish() + CopyHeading(shownName, copy))) {
      std::perror("murelka-morse: standard output");
      return 5;
    }
    return 0;
  }
  if (copy.status != RecordingCopyStatus::Copied) {
    Say(name, NoCopyMessage(copy, options));
    return copy.status == RecordingCopyStatus::Unreadable ? 2 : 4;
  }
  const std::string text = CopyFileText(shownName, copy);
  if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0) {
    std::perror("murelka-morse: standard output");
    return 5;
  }
  return 0;
}
