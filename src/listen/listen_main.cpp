// murelka-listen: the CW beacon copied live from a sound card's input, the
// audio kept beside the copy. A helper of its own, so that murelka-cli and
// murelka load neither Qt Multimedia nor the audio libraries at their start.
//   murelka-listen --inputs
//   murelka-listen [--input ID] [--folder DIR] [--wav] [--rate HZ] [--tone HZ] [--wpm N] [--events]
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
// --events (for the listening window) writes instead the event lines of
// listen/listen_events.h on stdout: every character as it is decided, each
// frame, the waterfall's columns and the tone's track, the estimates, the
// helper's own messages, the recording's and the copy's paths.
// Qt's PulseAudio backend says "pa_stream_peek() failed" many times over when
// a source is removed under it: that noise is kept off stderr.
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
#include "analysis/translation.h"
#include "listen/listen_events.h"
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

void PrintEvent(const ListenEvent& event) { Print(ListenEventLine(event)); }

void PrintEvent(ListenEvent::Kind kind, std::string text) {
  ListenEvent event;
  event.kind = kind;
  event.text = std::move(text);
  PrintEvent(event);
}

int Usage() {
  const std::string_view usage =
      Tr("usage: murelka-cli listen --inputs\n"
         "       murelka-cli listen [--input ID] [--folder DIR] [--wav] [--rate HZ] [--tone HZ] [--wpm N]\n");
  std::fwrite(usage.data(), 1, usage.size(), stderr);
  return 1;
}

// What Qt's PulseAudio backend says of a stream whose source has been removed
// (Qt 6.4: "pa_stream_peek() failed: ..." at every read, "Stream error: ...").
// The helper says itself that the input has gone.
bool PulseAudioStreamNoise(const QString& text) {
  QStringView bare(text);
  if (bare.startsWith(u'"')) bare = bare.mid(1);  // qWarning() << "..." quotes it
  return bare.startsWith(u"pa_stream_") || bare.startsWith(u"Stream error:");
}

QtMessageHandler qtHandler = nullptr;

void FilterQtMessages(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type != QtFatalMsg && PulseAudioStreamNoise(text)) return;
  qtHandler(type, context, text);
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
  qtHandler = qInstallMessageHandler(FilterQtMessages);
  // murelka-cli puts its language first (--lang CODE).
  if (std::string problem; !TakeLanguageOption(argc, argv, problem)) {
    std::fprintf(stderr, "murelka-cli: %s\n", problem.c_str());
    return Usage();
  }
  QCoreApplication app(argc, argv);
  LiveListenerSettings settings;
  settings.folder = DefaultFolder();
  std::string inputId;
  bool list = false, events = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    auto number = [&](double low, double high, double& value) {
      if (i + 1 >= argc) return false;
      char* end = nullptr;
      value = std::strtod(argv[++i], &end);
      return *end == '\0' && value >= low && value <= high;
    };
    if (arg == "--inputs") list = true;
    else if (arg == "--wav") settings.wav = true;
    else if (arg == "--events") events = settings.waterfall = true;
    else if (arg == "--input" && i + 1 < argc) inputId = argv[++i];
    else if (arg == "--folder" && i + 1 < argc) settings.folder = argv[++i];
    else if (arg == "--rate" && number(8000, 192000, settings.rateHz)) continue;
    else if (arg == "--tone" && number(200, 3000, settings.toneHz)) continue;
    else if (arg == "--wpm" && number(8, 40, settings.wpm)) continue;
    else return Usage();
  }
  // Said on stderr, and with --events as a problem line too.
  auto say = [events](const std::string& text) {
    std::fprintf(stderr, "murelka-cli: %s\n", text.c_str());
    if (events) PrintEvent(ListenEvent::Kind::Problem, text);
  };
  const QList<QAudioDevice> inputs = QMediaDevices::audioInputs();
  if (inputs.isEmpty()) {
    say(std::string(Tr("no audio input (connect the receiver to the sound card's input)")));
    return 4;
  }
  if (list) {
    const QAudioDevice standard = QMediaDevices::defaultAudioInput();
    std::string text = standard.id().toStdString() + "\t" + standard.description().toStdString() + "\n";
    for (const QAudioDevice& input : inputs)
      if (input.id() != standard.id()) text += input.id().toStdString() + "\t" + input.description().toStdString() + "\n";
    Print(text);
    return 0;
  }
  QAudioDevice input = QMediaDevices::defaultAudioInput();
  if (!inputId.empty()) {
    input = {};
    for (const QAudioDevice& candidate : inputs)
      if (candidate.id().toStdString() == inputId) input = candidate;
    if (input.isNull()) {
      say(Fill(Tr("no audio input %1 (murelka-cli listen --inputs lists them)"), {inputId}));
      return 4;
    }
  }
  struct sigaction action{};
  action.sa_handler = RequestStop;
  sigemptyset(&action.sa_mask);
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal, &action, nullptr);

  LiveListener listener(settings);
  int status = 0;
  QObject::connect(&listener, &LiveListener::problem, [&](const QString& text) { say(text.toStdString()); });
  QObject::connect(&listener, &LiveListener::stopped, [&](bool saved) {
    if (events && !listener.SavedCopyPath().empty()) PrintEvent(ListenEvent::Kind::Copy, listener.SavedCopyPath());
    status = saved ? 0 : 5;
    app.quit();
  });
  QTimer estimates;
  if (events) {
    // Each frame's line; the "#" lines at the end are the plain output's (a
    // path in them may hold a line end: nothing after the first is taken).
    QObject::connect(&listener, &LiveListener::lines, [](const QString& text) {
      const qsizetype heading = text.startsWith(u'#') ? 0 : text.indexOf(u"\n#");
      for (const QString& line : text.left(heading).split(u'\n', Qt::SkipEmptyParts))
        PrintEvent(ListenEvent::Kind::Frame, line.toStdString());
    });
    QObject::connect(&listener, &LiveListener::decided, [](const std::vector<CopiedCharacter>& characters) {
      std::string text;
      for (const CopiedCharacter& c : characters) {
        ListenEvent event;
        event.kind = ListenEvent::Kind::Character;
        event.character = c.character;
        event.startsFrame = c.startsFrame;
        event.startsGroup = c.startsGroup;
        text += ListenEventLine(event);
      }
      Print(text);
    });
    QObject::connect(&listener, &LiveListener::column, [](double seconds, const std::vector<std::uint8_t>& levels) {
      ListenEvent event;
      event.kind = ListenEvent::Kind::Column;
      event.seconds = seconds;
      event.levels = levels;
      PrintEvent(event);
    });
    QObject::connect(&listener, &LiveListener::tracked, [](const std::vector<TrackPoint>& points) {
      std::string text;
      for (const TrackPoint& p : points) {
        ListenEvent event;
        event.kind = ListenEvent::Kind::Track;
        event.seconds = p.seconds;
        event.toneHz = p.toneHz;
        event.keyDown = p.keyDown;
        text += ListenEventLine(event);
      }
      Print(text);
    });
    QObject::connect(&estimates, &QTimer::timeout, [&] {
      const BeaconSummary summary = listener.Summary();
      if (!summary.found) return;
      ListenEvent event;
      event.kind = ListenEvent::Kind::Estimate;
      event.toneHz = summary.toneHz;
      event.wpm = summary.wpm;
      event.snrDb = summary.snrDb;
      PrintEvent(event);
    });
  } else {
    QObject::connect(&listener, &LiveListener::lines, [](const QString& text) { Print(text.toStdString()); });
  }
  std::string problem;
  if (!listener.Start(input, std::time(nullptr), problem)) {
    say(problem);
    return 5;
  }
  if (events) {
    PrintEvent(ListenEvent::Kind::Recording, listener.RecordingPath());
    estimates.start(1000);
  } else {
    Print("# recording: " + listener.RecordingPath() + "\n");
  }
  QTimer stopCheck;
  QObject::connect(&stopCheck, &QTimer::timeout, [&] {
    if (stopRequested) listener.Stop();
  });
  stopCheck.start(100);
  app.exec();
  return status;
}
