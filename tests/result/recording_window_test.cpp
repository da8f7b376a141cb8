// A recording opened in the windows: decoded by murelka-morse with the
// progress window, then shown as its copy; cancelled, nothing changes; with no
// beacon, the helper's reason in the message.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cstdint>
#include <fstream>
#include <string>

#include "analysis/analysis.h"
#include "analysis/codepage.h"
#include "beacon_signal.h"
#include "result/open_dump.h"
#include "ui/chooser.h"
#include "ui/file_chooser.h"
#include "app/main_window.h"
#include "result/progress_window.h"
#include "result/recording_decode.h"
#include "result/result_window.h"
#include "result/waterfall_window.h"
#include "window_fixture.h"

namespace murelka {
namespace {

// The samples as a 16-bit mono WAV file.
QByteArray Wav(const std::vector<float>& samples, int rateHz) {
  QByteArray data;
  for (float v : samples) {
    const auto s = static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767));
    data.append(static_cast<char>(s & 0xFF)).append(static_cast<char>((s >> 8) & 0xFF));
  }
  auto u32 = [](std::uint32_t v) { return QByteArray(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [](std::uint16_t v) { return QByteArray(reinterpret_cast<const char*>(&v), 2); };
  return "RIFF" + u32(36 + data.size()) + "WAVEfmt " + u32(16) + u16(1) + u16(1) + u32(rateHz) + u32(rateHz * 2) +
         u16(2) + u16(16) + "data" + u32(data.size()) + data;
}

// Lets the helper run until the progress window closes (or a minute passes).
void WaitUntilClosed(QDialog& d) {
  QElapsedTimer timer;
  timer.start();
  while (d.isVisible() && timer.elapsed() < 60000) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
}

TEST_F(WindowTest, ARecordingOpensAsItsCopyOrIsCancelledLeavingEverythingAsItWas) {
  if (MorseHelperPath().isEmpty()) GTEST_SKIP() << "murelka-morse is not built beside the tests";
  const std::string keyed =
      "HI HI 8E AE 89 49 00 0B 53 C9 1A 38 F7 4B 3A B1 8A 75 14 EC 23 5C 00 0D BA FF\n"
      "HI HI E2 B4 41 67 B7 69 BF C0 F5 DF 2A 8C E3 7F 95 31 A9 D1 EC CA 3C 33 A6 F0\n";
  BeaconSignalSettings settings;
  settings.snrDb = 10;
  WriteFile("pass.wav", Wav(BeaconSignal(keyed, settings).GenerateAll(), 8000));
  BeaconSignalSettings noise = settings;
  noise.amplitude = 0;
  noise.snrDb = 0;  // the noise of a 0.1 carrier at 0 dB, without the carrier
  WriteFile("noise.wav", Wav(BeaconSignal("HI HI", noise).GenerateAll(), 8000));
  TelemetryStore expected;
  const std::string expectedReport = RunAnalysis(expected, keyed).report;

  // Decoded: the progress window, then the result window with the copy.
  QString rawText, report, progressMessage;
  bool cancelOffered = false;
  ui.modalSteps.push_back([&](QDialog& d) {
    auto& progress = As<ProgressWindow>(d);
    progressMessage = progress.messageLabel->text();
    cancelOffered = progress.cancelButton->isVisible();
    WaitUntilClosed(d);
  });
  // The result window offers the waterfall; it shows the picture, saves it
  // as PNG through the chooser and prints it.
  QImage shown;
  QByteArray saved;
  bool printed = false;
  QString waterfallProgressMessage;
  bool waterfallCancelOffered = false;
  ui.modalSteps.push_back([&](QDialog& d) {
    auto& result = As<ResultWindow>(d);
    rawText = result.rawText(), report = result.report();
    EXPECT_TRUE(result.waterfallButton->isVisible());
    // The waterfall is made with the progress window too.
    ui.modalSteps.push_front([&](QDialog& d) {
      auto& progress = As<ProgressWindow>(d);
      waterfallProgressMessage = progress.messageLabel->text();
      waterfallCancelOffered = progress.cancelButton->isVisible();
      WaitUntilClosed(d);
    });
    ui.modalSteps.insert(ui.modalSteps.begin() + 1, [&](QDialog& w) {
      auto& waterfall = As<WaterfallWindow>(w);
      shown = waterfall.picture();
      ui.modalSteps.push_front([](QDialog& chooser) {
        chooser.findChild<QLineEdit*>("nameEdit")->setText("waterfall.png");
        chooser.findChild<QPushButton*>("okButton")->click();
      });
      waterfall.saveButton->click();
      saved = ReadFile("waterfall.png");
      ui.pdfPath = PathOf("waterfall.pdf");
      ui.printAnswers = {true};
      waterfall.printButton->click();
      printed = QFile(ui.pdfPath).size() > 0;
      waterfall.backButton->click();
    });
    result.waterfallButton->click();
    result.backButton->click();
  });
  ui.modalSteps.push_back([&](QDialog& d) { As<FileChooser>(d).backButton->click(); });
  MainWindow main(ctx);
  OpenDump(ctx, main, PathOf("pass.wav"));
  EXPECT_EQ(ModalWindows(ui),
            (std::vector<QString>{"ProgressWindow", "ResultWindow", "ProgressWindow", "WaterfallWindow", "FileChooser",
                                  "FileChooser"}))
      << Describe(ui.calls).toStdString();
  // A pixel every 50 ms across (100 s), a pixel every 10 Hz up, and the margins.
  EXPECT_GT(shown.width(), 2000);
  EXPECT_EQ(shown.height(), 361);
  EXPECT_EQ(QImage::fromData(saved, "PNG").convertToFormat(QImage::Format_RGB32), shown.convertToFormat(QImage::Format_RGB32));
  EXPECT_TRUE(printed);
  EXPECT_EQ(progressMessage, "録音を解読中。お待ち下さい。");
  EXPECT_TRUE(cancelOffered);
  EXPECT_EQ(waterfallProgressMessage, "ウォーターフォールを作成中。お待ち下さい。");
  EXPECT_TRUE(waterfallCancelOffered);
  EXPECT_TRUE(rawText.startsWith("# pass.wav, 1:4")) << rawText.toStdString();
  EXPECT_TRUE(rawText.contains(QString::fromStdString(keyed.substr(0, 77)))) << rawText.toStdString();
  EXPECT_EQ(report.toStdString(), expectedReport);
  EXPECT_TRUE(ui.textsOf(UiCall::Message).empty()) << Describe(ui.calls).toStdString();

  // Cancelled: no result window, no message, the store and the dump's identity as they were.
  const int lastFrame = ctx.store.LastFrame;
  const auto dumpFile = ctx.dumpFile;
  ui.calls.clear();
  ui.modalSteps.push_back([&](QDialog& d) { As<ProgressWindow>(d).cancelButton->click(); });
  OpenDump(ctx, main, PathOf("pass.wav"));
  EXPECT_EQ(ModalWindows(ui), (std::vector<QString>{"ProgressWindow"})) << Describe(ui.calls).toStdString();
  EXPECT_TRUE(ui.textsOf(UiCall::Message).empty());
  EXPECT_EQ(ctx.store.LastFrame, lastFrame);
  EXPECT_EQ(ctx.dumpFile.inode, dumpFile.inode);

  // No beacon: the helper's reason, and no result window.
  ui.calls.clear();
  ui.modalSteps.push_back(WaitUntilClosed);
  OpenDump(ctx, main, PathOf("noise.wav"));
  EXPECT_EQ(ModalWindows(ui), (std::vector<QString>{"ProgressWindow"})) << Describe(ui.calls).toStdString();
  const auto messages = ui.textsOf(UiCall::Message);
  ASSERT_EQ(messages.size(), 1U) << Describe(ui.calls).toStdString();
  EXPECT_TRUE(messages[0].startsWith("録音を解読できませんでした。\n" + PathOf("noise.wav") + "\nno beacon found (tones 200-3000 Hz"))
      << messages[0].toStdString();
}


// A recording whose name on disk is not UTF-8 (code page 932, as a Windows
// disk or an old archive keeps it) reaches both helpers by its own bytes; the
// waterfall's progress window cancelled shows no waterfall and no message.
TEST_F(WindowTest, ARecordingNamedInCodePage932ReachesTheHelpersAndItsWaterfallCanBeCancelled) {
  if (MorseHelperPath().isEmpty() || HelperProgramPath("murelka-graph").isEmpty())
    GTEST_SKIP() << "the helpers are not built beside the tests";
  const std::string keyed = "HI HI 8E AE 89 49 00 0B 53 C9 1A 38 F7 4B 3A B1 8A 75 14 EC 23 5C 00 0D BA FF\n";
  BeaconSignalSettings settings;
  settings.snrDb = 10;
  const QByteArray wav = Wav(BeaconSignal(keyed, settings).GenerateAll(), 8000);
  const std::string diskName = QFile::encodeName(PathOf("")).toStdString() + "/" + Utf8ToCp932("受信.wav");
  std::ofstream(diskName, std::ios::binary).write(wav.constData(), wav.size());

  QString rawText;
  QImage shown;
  ui.modalSteps.push_back(WaitUntilClosed);
  ui.modalSteps.push_back([&](QDialog& d) {
    auto& result = As<ResultWindow>(d);
    rawText = result.rawText();
    ui.modalSteps.push_front([](QDialog& p) { As<ProgressWindow>(p).cancelButton->click(); });
    result.waterfallButton->click();
    ui.modalSteps.push_front(WaitUntilClosed);
    ui.modalSteps.insert(ui.modalSteps.begin() + 1, [&](QDialog& w) {
      shown = As<WaterfallWindow>(w).picture();
      As<WaterfallWindow>(w).backButton->click();
    });
    result.waterfallButton->click();
    result.backButton->click();
  });
  ui.modalSteps.push_back([&](QDialog& d) { As<FileChooser>(d).backButton->click(); });
  MainWindow main(ctx);
  OpenDump(ctx, main, PathOf("受信.wav"));
  EXPECT_EQ(ModalWindows(ui), (std::vector<QString>{"ProgressWindow", "ResultWindow", "ProgressWindow", "ProgressWindow",
                                                    "WaterfallWindow", "FileChooser"}))
      << Describe(ui.calls).toStdString();
  EXPECT_TRUE(ui.textsOf(UiCall::Message).empty()) << Describe(ui.calls).toStdString();
  EXPECT_TRUE(rawText.contains(QString::fromStdString(keyed.substr(0, 77)))) << rawText.toStdString();
  EXPECT_GT(shown.width(), 500);
}

}  // namespace
}  // namespace murelka
