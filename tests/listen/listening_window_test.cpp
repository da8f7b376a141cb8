// The listening window with real parts, run by listen_test.sh inside its
// private PulseAudio server (a null sink "test", its monitor remapped to the
// input "receiver"): a made beacon played into the sink with paplay is copied
// live, its frames' values shown, and the copy opened in the result window;
// stopped in the middle, the recording still opens; the input unloaded, the
// message and the recording kept. Without a server: no audio input, said.
// The beacons come from the script: LISTEN_FULL_WAV (a frame of 24 groups and
// the start of the next), LISTEN_SHORT_WAV (two frames of 6 groups), and
// their keyed texts LISTEN_FULL_KEYED, LISTEN_SHORT_KEYED.
#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTimer>

#include <functional>
#include <string>

#include "analysis/cw.h"
#include "analysis/items.h"
#include "listening/frame_values_table.h"
#include "listening/listening_window.h"
#include "listening/live_waterfall.h"
#include "recording/recording_reader.h"
#include "result/result_window.h"
#include "ui/path_label.h"
#include "ui/window_text.h"
#include "window_fixture.h"

namespace murelka {
namespace {

// Runs the events (the helper's lines, paplay) until `done` or the time is up.
bool WaitFor(const std::function<bool()>& done, int milliseconds) {
  QElapsedTimer timer;
  timer.start();
  while (!done() && timer.elapsed() < milliseconds) {
    // The window's own event loop, as when it is shown: it waits for events
    // instead of spinning (the window's cost can then be measured).
    QEventLoop loop;
    QTimer::singleShot(50, &loop, &QEventLoop::quit);
    loop.exec();
  }
  return done();
}

void Pause(int milliseconds) {
  WaitFor([] { return false; }, milliseconds);
}

QString FromEnvironment(const char* name) { return qEnvironmentVariable(name); }

QString Bare(QString text) {
  return text.remove(QLatin1Char(' ')).remove(QLatin1Char('\n')).remove(QLatin1Char('\r'));
}

QString KeyedText(const char* variable) {
  QFile file(FromEnvironment(variable));
  return file.open(QIODevice::ReadOnly) ? Bare(QString::fromUtf8(file.readAll())) : QString();
}

// Samples in a recording, -1 when it does not open.
std::int64_t SamplesIn(const QString& path) {
  RecordingReader reader;
  std::string problem;
  if (!reader.Open(path.toStdString(), 0, problem)) return -1;
  while (!reader.NextBlock().empty()) {
  }
  return reader.SamplesRead();
}

struct ResultSeen {
  bool shown = false;
  QString caption, rawText, report;
};

class ListeningWindowTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    if (FromEnvironment("LISTEN_FULL_WAV").isEmpty()) GTEST_SKIP() << "run by listen_test.sh";
    ctx.recordingFolder = scratch.path();
  }

  // The window's steps: the input "receiver" chosen, `play` while listening,
  // then the result window's texts kept.
  void Listen(const std::function<void(ListeningWindow&)>& play, ResultSeen& result, bool wav = false) {
    ui.modalSteps.push_back([&, play, wav](QDialog& d) {
      auto& window = As<ListeningWindow>(d);
      const int receiver = window.inputCombo->findData(QByteArray("receiver"));
      ASSERT_GE(receiver, 0) << "the remapped monitor is listed";
      window.inputCombo->setCurrentIndex(receiver);
      window.wavButton->setChecked(wav);
      EXPECT_EQ(window.folderPathLabel->path(), scratch.path());
      window.startButton->click();
      ASSERT_TRUE(WaitFor([&] { return window.stateLabel->text().contains(QStringLiteral(".flac")) ||
                                       window.stateLabel->text().contains(QStringLiteral(".wav")); },
                          20000))
          << window.stateLabel->text().toStdString();
      EXPECT_FALSE(window.startButton->isEnabled());
      ui.modalSteps.push_front([&](QDialog& r) {
        auto& shown = As<ResultWindow>(r);
        result.shown = true;
        result.caption = shown.fileCaption();
        result.rawText = shown.rawText();
        result.report = shown.report();
      });
      play(window);
      EXPECT_TRUE(WaitFor([&] { return !window.listening(); }, 30000)) << "the helper ends";
      EXPECT_TRUE(window.startButton->isEnabled());
      window.backButton->click();
    });
    OpenListening(ctx, opener);
  }

  // paplay of `wav` into the test sink, waited for.
  static void Play(const QString& wav) {
    QProcess player;
    player.start(QStringLiteral("paplay"), {QStringLiteral("-d"), QStringLiteral("test"), wav});
    EXPECT_TRUE(WaitFor([&] { return player.state() == QProcess::NotRunning; }, 120000));
    EXPECT_EQ(player.exitCode(), 0) << player.readAllStandardError().toStdString();
  }
};

TEST_F(ListeningWindowTest, CopiesAPlayedBeaconLiveAndOpensTheCopy) {
  const QString keyed = KeyedText("LISTEN_FULL_KEYED");
  ASSERT_FALSE(keyed.isEmpty());
  QString copy, estimate;
  QImage waterfall;
  std::vector<QStringList> table;  // the table's columns
  ResultSeen result;
  Listen(
      [&](ListeningWindow& window) {
        Play(FromEnvironment("LISTEN_FULL_WAV"));
        Pause(2000);
        if (const QString shot = FromEnvironment("LISTEN_SCREENSHOT"); !shot.isEmpty())
          QProcess::execute(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), shot});
        copy = window.copyText();
        estimate = window.estimateLabel->text();
        waterfall = window.waterfall->picture();
        for (int c = 0; c < window.frameTable->columnCount(); ++c) {
          QStringList values;
          for (int r = 0; r < window.frameTable->rowCount(); ++r) values << window.frameTable->item(r, c)->text();
          table.push_back(values);
        }
        window.stopButton->click();
      },
      result);
  EXPECT_TRUE(ui.textsOf(UiCall::Message).empty()) << Describe(ui.calls).toStdString();
  EXPECT_EQ(ModalWindows(ui), (std::vector<QString>{"ListeningWindow", "ResultWindow"}));

  // The copy as it grew is the played text ('?' nowhere at 20 dB).
  EXPECT_EQ(Bare(copy), keyed.left(Bare(copy).size())) << copy.toStdString();
  EXPECT_TRUE(Bare(copy).startsWith(keyed.left(52))) << "the whole first frame";
  EXPECT_TRUE(copy.startsWith(QStringLiteral("HI HI 8A 03 88 D5 41"))) << "groups split by blanks";
  // The first frame's values are the report's.
  ASSERT_GE(table.size(), 1U);
  TelemetryStore expected;
  RunCwAnalysis(expected, "HI HI 8A 03 88 D5 41 7C 20 9E 55 60 63 5B 2C 7A 8E 80 9A 3A 94 9C A0 9B A3 24\n");
  QStringList values;
  for (const ItemInfo& item : kItems)
    if (expected.ItemHeld[item.k]) values << QString::fromStdString(ItemValueText(expected, item, 0)).trimmed();
  EXPECT_EQ(table[0], values);
  EXPECT_EQ(values.size(), 13);
  EXPECT_TRUE(estimate.startsWith(QStringLiteral("音調 70"))) << estimate.toStdString();
  const QRegularExpressionMatch speed = QRegularExpression(QStringLiteral("速さ ([0-9.]+) wpm")).match(estimate);
  EXPECT_NEAR(speed.captured(1).toDouble(), 35, 1) << estimate.toStdString();
  // The waterfall: the tone bright at 700 Hz, the track red just under it.
  const int row700 = waterfall.height() - 1 - (700 - 200) / 10;
  int bright = 0, red = 0;
  for (int x = 0; x < waterfall.width(); ++x) {
    if (qGreen(waterfall.pixel(x, row700)) > 200) ++bright;
    for (int y = row700 + 1; y < row700 + 8; ++y) {
      const QRgb p = waterfall.pixel(x, y);
      if (qRed(p) > 200 && qGreen(p) < 120 && qBlue(p) < 120) {
        ++red;
        break;
      }
    }
  }
  EXPECT_GT(bright, 50);
  EXPECT_GT(red, 200);

  // Stopped: the copy saved beside the recording, opened in the result window.
  ASSERT_TRUE(result.shown);
  EXPECT_TRUE(result.caption.startsWith(scratch.path() + QStringLiteral("/FO-29_"))) << result.caption.toStdString();
  EXPECT_TRUE(result.caption.endsWith(QStringLiteral("Z.txt"))) << result.caption.toStdString();
  QFile saved(result.caption);
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  const QString savedText = QString::fromUtf8(saved.readAll());
  EXPECT_EQ(Bare(savedText.mid(savedText.indexOf(QLatin1Char('\n')) + 1)), keyed);
  EXPECT_TRUE(result.rawText.contains(QStringLiteral("HI HI 8A 03 88 D5 41 7C 20 9E 55 60 63 5B 2C 7A 8E 80 9A 3A 94 9C A0 9B A3 24")))
      << result.rawText.toStdString();
  EXPECT_TRUE(result.report.contains(QStringLiteral("バッテリ端子電圧")));
  const QString recording = result.caption.left(result.caption.size() - 4) + QStringLiteral(".flac");
  EXPECT_GT(SamplesIn(recording), 30 * 48000);
}

// Stopped in the middle of the second frame: the WAV recording opens, and
// the copy so far is in the result window.
TEST_F(ListeningWindowTest, StoppedInTheMiddleLeavesARecordingThatOpens) {
  const QString keyed = KeyedText("LISTEN_SHORT_KEYED");
  QString copy;
  ResultSeen result;
  Listen(
      [&](ListeningWindow& window) {
        QProcess player;
        player.start(QStringLiteral("paplay"), {QStringLiteral("-d"), QStringLiteral("test"), FromEnvironment("LISTEN_SHORT_WAV")});
        EXPECT_TRUE(WaitFor([&] { return window.frameTable->columnCount() >= 1; }, 60000)) << "the first frame";
        window.stopButton->click();
        WaitFor([&] { return !window.listening(); }, 20000);
        copy = window.copyText();
        player.kill();
        player.waitForFinished();
      },
      result, true);
  EXPECT_TRUE(ui.textsOf(UiCall::Message).empty()) << Describe(ui.calls).toStdString();
  EXPECT_TRUE(Bare(copy).startsWith(keyed.left(16))) << copy.toStdString();
  EXPECT_LT(Bare(copy).size(), keyed.size()) << "stopped before the end";
  ASSERT_TRUE(result.shown);
  EXPECT_TRUE(result.rawText.contains(QStringLiteral("HI HI"))) << result.rawText.toStdString();
  const QString recording = result.caption.left(result.caption.size() - 4) + QStringLiteral(".wav");
  EXPECT_GT(SamplesIn(recording), 3 * 48000) << recording.toStdString();
}

// Nothing heard (started before the pass, stopped again): said with the
// recording's path, and no result window.
TEST_F(ListeningWindowTest, NothingCopiedIsSaidWithTheRecordingKept) {
  ResultSeen result;
  QString recording;
  Listen(
      [&](ListeningWindow& window) {
        Pause(3000);
        EXPECT_TRUE(window.copyText().isEmpty());
        window.stopButton->click();
      },
      result);
  EXPECT_FALSE(result.shown);
  const auto messages = ui.textsOf(UiCall::Message);
  ASSERT_EQ(messages.size(), 1U) << Describe(ui.calls).toStdString();
  const QString prefix = WindowText(kNothingCopiedMessage) + QStringLiteral("\n") + scratch.path() + "/FO-29_";
  EXPECT_TRUE(messages[0].startsWith(prefix)) << messages[0].toStdString();
  EXPECT_GT(SamplesIn(messages[0].mid(messages[0].indexOf(QLatin1Char('\n')) + 1)), 48000);
}

// A folder that cannot take the recording: the helper's reason, nothing listened.
TEST_F(ListeningWindowTest, AFolderThatCannotTakeTheRecordingIsSaid) {
  ctx.recordingFolder = scratch.path() + QStringLiteral("/missing");
  ui.modalSteps.push_back([&](QDialog& d) {
    auto& window = As<ListeningWindow>(d);
    window.startButton->click();
    EXPECT_TRUE(WaitFor([&] { return !window.listening(); }, 20000));
    EXPECT_TRUE(window.startButton->isEnabled());
  });
  OpenListening(ctx, opener);
  const auto messages = ui.textsOf(UiCall::Message);
  ASSERT_EQ(messages.size(), 1U) << Describe(ui.calls).toStdString();
  EXPECT_EQ(messages[0], QStringLiteral("受信を始められませんでした。\n") + scratch.path() +
                             QStringLiteral("/missing: the recording cannot be created (No such file or directory)"));
  EXPECT_EQ(ModalWindows(ui), (std::vector<QString>{"ListeningWindow"}));
}

// The input disappears (the sink unloaded): the helper's message, the
// recording kept, the copy so far opened. Run last: the sink is gone after it.
TEST_F(ListeningWindowTest, InputThatDisappearsGivesAMessageAndKeepsTheRecording) {
  ResultSeen result;
  Listen(
      [&](ListeningWindow& window) {
        QProcess player;
        player.start(QStringLiteral("paplay"), {QStringLiteral("-d"), QStringLiteral("test"), FromEnvironment("LISTEN_SHORT_WAV")});
        EXPECT_TRUE(WaitFor([&] { return window.frameTable->columnCount() >= 1; }, 60000)) << "the first frame";
        EXPECT_EQ(QProcess::execute(QStringLiteral("pactl"), {QStringLiteral("unload-module"), QStringLiteral("module-null-sink")}), 0);
        EXPECT_TRUE(WaitFor([&] { return !window.listening(); }, 20000)) << "the helper ends by itself";
        player.waitForFinished();
      },
      result);
  const auto messages = ui.textsOf(UiCall::Message);
  ASSERT_EQ(messages.size(), 1U) << Describe(ui.calls).toStdString();
  EXPECT_TRUE(messages[0].startsWith(QStringLiteral("受信中に次のことがありました。\nthe input ")));
  EXPECT_TRUE(messages[0].endsWith(QStringLiteral("has gone; the recording so far is kept"))) << messages[0].toStdString();
  EXPECT_FALSE(messages[0].contains(QStringLiteral("pa_stream"))) << "only the helper's own messages";
  ASSERT_TRUE(result.shown) << "the copy so far";
  const QString recording = result.caption.left(result.caption.size() - 4) + QStringLiteral(".flac");
  EXPECT_GT(SamplesIn(recording), 3 * 48000) << recording.toStdString();
}

// No sound server, no sound card: the command says so, and no window opens.
TEST(ListeningWindowNoInput, TheCommandSaysThereIsNoAudioInput) {
  if (qEnvironmentVariable("LISTEN_NO_SERVER") != QStringLiteral("1")) GTEST_SKIP() << "run by listen_test.sh";
  ScriptedUiServices ui;
  TelemetryStore store;
  AppContext ctx(ui, store);
  QWidget opener;
  OpenListening(ctx, opener);
  EXPECT_EQ(ui.textsOf(UiCall::Message), (std::vector<QString>{WindowText(kNoAudioInputMessage)}));
  EXPECT_EQ(ui.count(UiCall::Beep), 1);
  EXPECT_TRUE(ModalWindows(ui).empty());
}

}  // namespace
}  // namespace murelka
