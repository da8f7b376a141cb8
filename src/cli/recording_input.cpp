#include "cli/recording_input.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "analysis/translation.h"
#include "cli/command_line.h"
#include "cli/helper_path.h"
#include "cli/output.h"
#include "cli/output_plan.h"
#include "recording/recording_kind.h"

namespace murelka {

namespace {

std::vector<std::string>& DecoderOptions() {
  static std::vector<std::string> options;
  return options;
}

std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

}  // namespace

void UseRecordingOptions(const CommandLine& line) {
  std::vector<std::string>& options = DecoderOptions();
  options.clear();
  if (line.toneHz > 0) options.insert(options.end(), {"--tone", Number(line.toneHz)});
  if (line.wpm > 0) options.insert(options.end(), {"--wpm", Number(line.wpm)});
  if (line.channel > 0) options.insert(options.end(), {"--channel", std::to_string(line.channel)});
  if (line.rawRateHz > 0) options.insert(options.end(), {"--raw-rate", Number(line.rawRateHz)});
}

// The audio libraries (libsndfile and its eight codec libraries, liquid-dsp,
// FFTW) cost about 1.3 ms at every start of a program that links them, as
// much as a whole report: murelka-cli and murelka start murelka-morse for a
// recording instead, and read its copy from a pipe.
DumpLoad CopyOfRecording(const std::string& name) {
  DumpLoad load;
  std::string helper, problem;
  if (!FindHelper("murelka-morse", helper, problem)) {
    Err(PathLine(name, Fill(Tr("cannot start %1: %2"), {"murelka-morse", problem})));
    load.status = kWriteFailed;
    return load;
  }
  std::vector<std::string> args{helper, "--lang", std::string(CurrentLanguage())};
  for (const std::string& option : DecoderOptions()) args.push_back(option);
  args.push_back("--");
  args.push_back(name);
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);

  int out[2];
  if (pipe2(out, O_CLOEXEC) != 0) {
    Err(PathLine(name, Fill(Tr("cannot start %1: %2"), {"murelka-morse", std::strerror(errno)})));
    load.status = kWriteFailed;
    return load;
  }
  const pid_t child = fork();
  if (child == 0) {
    dup2(out[1], STDOUT_FILENO);
    execv(helper.c_str(), argv.data());
    const std::string line = PathLine(name, Fill(Tr("cannot start %1: %2"), {helper, std::strerror(errno)}));
    Err(line);
    _exit(kWriteFailed);
  }
  close(out[1]);
  if (child < 0) {
    close(out[0]);
    Err(PathLine(name, Fill(Tr("cannot start %1: %2"), {"murelka-morse", std::strerror(errno)})));
    load.status = kWriteFailed;
    return load;
  }
  // The copy of an hour's recording is some ten kilobytes; a copy longer than
  // a dump may be is cut there (the reader would refuse it).
  char buffer[65536];
  for (;;) {
    const ssize_t n = read(out[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    if (load.bytes.size() < kMaxDumpBytes) load.bytes.append(buffer, static_cast<std::size_t>(n));
  }
  close(out[0]);
  int wait = 0;
  while (waitpid(child, &wait, 0) < 0 && errno == EINTR) {
  }
  if (WIFSIGNALED(wait)) {
    Err(PathLine(name, Fill(Tr("%1 ended by a signal: %2"), {"murelka-morse", strsignal(WTERMSIG(wait))})));
    load.status = kUnreadable;
    return load;
  }
  const int status = WEXITSTATUS(wait);
  if (status != 0) {
    load.status = status == kUsageError ? kWriteFailed : status;
    return load;
  }
  struct stat st;
  if ((name == "-" ? fstat(STDIN_FILENO, &st) : stat(name.c_str(), &st)) == 0) load.modified = st.st_mtime;
  load.ok = true;
  return load;
}

}  // namespace murelka

namespace murelka {

namespace {

// `morse -` from a pipe to the standard output: the helper takes this
// process's place (its signals, its output), prints each frame as it is
// complete and ends at Ctrl-C with what it copied. Returns only on failure.
int RunLiveMorse() {
  std::string helper, problem;
  if (!FindHelper("murelka-morse", helper, problem)) {
    Err(PathLine("-", Fill(Tr("cannot start %1: %2"), {"murelka-morse", problem})));
    return kWriteFailed;
  }
  std::vector<std::string> args{helper, "--lang", std::string(CurrentLanguage()), "--live"};
  for (const std::string& option : DecoderOptions()) args.push_back(option);
  args.insert(args.end(), {"--", "-"});
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  execv(helper.c_str(), argv.data());
  Err(PathLine("-", Fill(Tr("cannot start %1: %2"), {helper, std::strerror(errno)})));
  return kWriteFailed;
}

}  // namespace

int RunMorse(const CommandLine& line, const std::vector<std::string>& recordings) {
  struct stat in;
  if (recordings.size() == 1 && recordings[0] == "-" && (line.output.empty() || line.output == "-") &&
      fstat(STDIN_FILENO, &in) == 0 && !S_ISREG(in.st_mode) && (line.rawRateHz > 0 || IsRecordingFile("-")))
    return RunLiveMorse();
  int worst = kDone;
  std::string copies;
  bool any = false;
  for (const std::string& name : recordings) {
    if (line.rawRateHz == 0 && !IsRecordingInput(name)) {
      // A dump or a copy is read by the other commands; here it is a mistake.
      struct stat st;
      const bool missing = name != "-" && stat(name.c_str(), &st) != 0;
      Err(PathLine(name,
                   UnreadableMessage(missing ? std::strerror(errno)
                                             : std::string(Tr("not a recording: neither WAV, FLAC, Ogg nor MP3 by its first bytes")))));
      worst = std::max<int>(worst, kUnreadable);
      continue;
    }
    const DumpLoad copy = CopyOfRecording(name);
    if (!copy.ok) {
      worst = std::max(worst, copy.status);
      continue;
    }
    copies += copy.bytes;
    any = true;
  }
  if (!any) return worst;
  return std::max(worst, WriteOutput(line.output, copies));
}

}  // namespace murelka
