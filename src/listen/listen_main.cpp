// murelka-listen: the CW beacon copied live from a sound card's input, the
// audio kept beside the copy. A helper of its own, so that murelka-cli and
// murelka load neither Qt Multimedia nor the audio libraries at their start.
//   murelka-listen --inputs
//   murelka-listen [--input ID] [--folder DIR] [--wav] [--rate HZ] [--tone HZ] [--wpm N]
// --inputs lists the audio inputs, one a line: ID, a tab, the description
// (the default input first). Listening writes "# recording: PATH", then each
// frame's line as soon as the frame is complete, flushed, as `murelka-cli
// morse -` does. SIGINT, SIGTERM or SIGHUP ends the listening, as does an
// input that disappears ("murelka-cli: the input ... has gone" on stderr):
// what was heard is decided, the last lines and the "#" line are written, the
// copy is saved beside the recording (NAME.txt) and "# copy: PATH" ends the
// output. Status 0 listened (also after the input disappeared); 1 usage; 4 no
// audio input at all, or not the one named; 5 the recording or the copy cannot
// be written.
#include <QAudioDevice>
#include <QCoreApplication>
#include <QMediaDevices>
#include <QTimer>

#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <string_view>

#include "analysis/language_choice.h"
#include "listen/live_listener.h"
#include "listen/recording_writer.h"

namespace {

using namespace murelka;

volatile std::sig_atomic_t stopRequested = 0;

void RequestStop(int) { stopRequested = 1; }

void Print(const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

int Usage() {
  std::fputs(
      "usage: murelka-cli listen --inputs\n"
      "       murelka-cli listen [--input ID] [--folder DIR] [--wav] [--rate HZ] [--tone HZ] [--wpm N]\n",
      stderr);
  return 1;
}

// The user's Music folder, else the home folder, else the current one.
std::string DefaultFolder() {
  const char* home = std::getenv("HOME");
  if (home == nullptr || *home == '\0') return ".";
  const std::string music = std::string(home) + "/Music";
  return access(music.c_str(), W_OK) == 0 ? music : home;
}

}  // namespace

int main(int argc, char** argv) {
  // murelka-cli puts its language first (--lang CODE).
  if (std::string problem; !TakeLanguageOption(argc, argv, problem)) {
    std::fprintf(stderr, "murelka-cli: %s\n", problem.c_str());
    return Usage();
  }
  QCoreApplication app(argc, argv);
  LiveListenerSettings settings;
  settings.folder = DefaultFolder();
  std::string inputId;
  bool list = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    auto number = [&](double low, double high, double& value) {
      if (i + 1 >= argc) return false;
      char* end = nullptr;
      value = std::strtod(argv[++i], &end);
      return *end == '\0' && value >= low && value <= high;
    };
    if (arg == "--inputs")
      list = true;
    else if (arg == "--wav")
      settings.wav = true;
    else if (arg == "--input" && i + 1 < argc)
      inputId = argv[++i];
    else if (arg == "--folder" && i + 1 < argc)
      settings.folder = argv[++i];
    else if (arg == "--rate" && number(8000, 192000, settings.rateHz))
      continue;
    else if (arg == "--tone" && number(200, 3000, settings.toneHz))
      continue;
    else if (arg == "--wpm" && number(8, 40, settings.wpm))
      continue;
    else
      return Usage();
  }
  const QList<QAudioDevice> inputs = QMediaDevices::audioInputs();
  if (inputs.isEmpty()) {
    std::fputs("murelka-cli: no audio input (connect the receiver to the sound card's input)\n", stderr);
    return 4;
  }
  if (list) {
    const QAudioDevice standard = QMediaDevices::defaultAudioInput();
    std::string text = standard.id().toStdString() + "\t" + standard.description().toStdString() + "\n";
    for (const QAudioDevice& input : inputs)
      if (input.id() != standard.id())
        text += input.id().toStdString() + "\t" + input.description().toStdString() + "\n";
    Print(text);
    return 0;
  }
  QAudioDevice input = QMediaDevices::defaultAudioInput();
  if (!inputId.empty()) {
    input = {};
    for (const QAudioDevice& candidate : inputs)
      if (candidate.id().toStdString() == inputId) input = candidate;
    if (input.isNull()) {
      std::fprintf(stderr, "murelka-cli: no audio input %s (murelka-cli listen --inputs lists them)\n",
                   inputId.c_str());
      return 4;
    }
  }
  struct sigaction action {};
  action.sa_handler = RequestStop;
  sigemptyset(&action.sa_mask);
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal, &action, nullptr);

  LiveListener listener(settings);
  int status = 0;
  QObject::connect(&listener, &LiveListener::lines, [](const QString& text) { Print(text.toStdString()); });
  QObject::connect(&listener, &LiveListener::problem,
                   [](const QString& text) { std::fprintf(stderr, "murelka-cli: %s\n", text.toUtf8().constData()); });
  QObject::connect(&listener, &LiveListener::stopped, [&](bool saved) {
    status = saved ? 0 : 5;
    app.quit();
  });
  std::string problem;
  if (!listener.Start(input, std::time(nullptr), problem)) {
    std::fprintf(stderr, "murelka-cli: %s\n", problem.c_str());
    return 5;
  }
  Print("# recording: " + listener.RecordingPath() + "\n");
  QTimer stopCheck;
  QObject::connect(&stopCheck, &QTimer::timeout, [&] {
    if (stopRequested) listener.Stop();
  });
  stopCheck.start(100);
  app.exec();
  return status;
}
