// The road of a dump through the windows: main window, chooser, analysis with
// the progress window, result window, save, back; and the dumps that go wrong.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "analysis/analysis.h"
#include "analysis/codepage.h"
#include "result/analyse_dump.h"
#include "app/main_window.h"
#include "result/result_window.h"
#include "result/progress_window.h"
#include "ui/file_chooser.h"
#include "window_fixture.h"

namespace murelka {
namespace {

QString RejectText() { return QString::fromUtf8(kRejectMessage.data(), kRejectMessage.size()); }

// The report of the sample as the engine makes it, independently of the windows.
std::string ExpectedReport(const QByteArray& bytes) {
  TelemetryStore fresh;
  return RunAnalysis(fresh, bytes.toStdString()).report;
}

class RoadTest : public WindowTest {};

TEST_F(RoadTest, WholeRoadOfADump) {
  const QByteArray sample = SampleBytes();
  WriteFile("sample2.txt", sample);
  WriteFile("notes", "no extension");
  MainWindow main(ctx);
  main.show();

  std::vector<QString> progress;
  std::vector<int> barWidths;
  int frameWidth = 0;
  bool progressModal = true;
  ui.onProcessEvents = [&] {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      if (auto* indicator = qobject_cast<ProgressWindow*>(widget); indicator && indicator->isVisible()) {
        progress.push_back(indicator->percentLabel->text());
        barWidths.push_back(indicator->barLabel->width());
        frameWidth = indicator->barFrameLabel->width();
        progressModal = indicator->isModal();
        EXPECT_EQ(indicator->windowTitle(), "Indicator");
        EXPECT_EQ(indicator->messageLabel->text(), "解析中。しばらくお待ち下さい。");
      }
    }
  };

  const QString folder = scratch.path();
  // 1. File type "*.*": every file is listed; back to the main window.
  ui.modalSteps.push_back([&](QDialog& d) {
    auto& chooser = As<FileChooser>(d);
    EXPECT_EQ(chooser.windowTitle(), "murelka データ加工ファイルの選択");
    EXPECT_EQ(chooser.property("chooserMode").toString(), "OpenDump");
    EXPECT_EQ(chooser.dirPath(), folder);
    EXPECT_EQ(Names(chooser.fileList), QStringList({"notes", "sample2.txt"}));
    chooser.backButton->click();
  });
  main.openButton->click();

  // 2. File type "*.txt": the sample, OK.
  main.fileTypeCombo->setCurrentIndex(1);
  ui.modalSteps.push_back([&](QDialog& d) {
    auto& chooser = As<FileChooser>(d);
    EXPECT_EQ(Names(chooser.fileList), QStringList({"sample2.txt"}));
    Pick(chooser.fileList, "sample2.txt");
    EXPECT_EQ(chooser.nameEdit->text(), "sample2.txt");
    chooser.okButton->click();
    EXPECT_FALSE(chooser.isVisible());  // gone before the analysis runs
  });
  // 3. The result window.
  const std::string report = ExpectedReport(sample);
  ui.modalSteps.push_back([&](QDialog& d) {
    auto& result = As<ResultWindow>(d);
    EXPECT_EQ(result.windowTitle(), "murelka ＰＳＫテレメトリ解析");
    EXPECT_EQ(result.dumpPathLabel->path(), folder + "/sample2.txt");
    EXPECT_EQ(result.rawText().toStdString(), sample.toStdString());
    EXPECT_EQ(result.rawTextEdit->toPlainText().split('\n', Qt::SkipEmptyParts).size(), 12);
    EXPECT_EQ(result.report().toStdString(), report);
    EXPECT_EQ(result.report().count(" データ "), 2);
    EXPECT_TRUE(result.reportTextEdit->toPlainText().startsWith("-----------\n データ 1\n"));
    EXPECT_EQ(store.LastFrame, 1);
    EXPECT_TRUE(store.FramePresent(1));

    // Save under a new name: written without a question.
    ui.modalSteps.push_back([&](QDialog& c) {
      auto& chooser = As<FileChooser>(c);
      EXPECT_EQ(chooser.windowTitle(), "murelka 解析ファイルに名前を付けて保存");
      EXPECT_EQ(chooser.nameEdit->text(), "");
      chooser.nameEdit->setText("report.txt");
      chooser.okButton->click();
      EXPECT_FALSE(chooser.isVisible());
    });
    result.saveButton->click();
    EXPECT_EQ(ReadFile("report.txt").toStdString(), Utf8ToCp932(report + "\r\n"));
    EXPECT_TRUE(ReadFile("report.txt").endsWith("\r\n\r\n\r\n"));
    EXPECT_EQ(result.dumpPathLabel->path(), folder + "/report.txt");

    // Save onto the file selected in the list: the question; No keeps the
    // chooser open, Yes writes.
    WriteFile("report.txt", "old");
    ui.answers = {false, true};
    ui.modalSteps.push_back([&](QDialog& c) {
      auto& chooser = As<FileChooser>(c);
      Pick(chooser.fileList, "report.txt");
      chooser.okButton->click();
      EXPECT_TRUE(chooser.isVisible());
      EXPECT_EQ(chooser.nameEdit->text(), "report.txt");
      EXPECT_EQ(ReadFile("report.txt"), "old");
      chooser.okButton->click();
      EXPECT_FALSE(chooser.isVisible());
    });
    result.saveButton->click();
    EXPECT_EQ(ui.textsOf(UiCall::Ask), std::vector<QString>({"上書き保存しますか？", "上書き保存しますか？"}));
    EXPECT_EQ(ReadFile("report.txt").toStdString(), Utf8ToCp932(report + "\r\n"));

    // Back (Esc): the grids are emptied and the chooser opens in mode OpenDump.
    ui.modalSteps.push_back([&](QDialog& c) {
      auto& chooser = As<FileChooser>(c);
      EXPECT_EQ(chooser.property("chooserMode").toString(), "OpenDump");
      EXPECT_EQ(chooser.windowTitle(), "murelka データ加工ファイルの選択");
      EXPECT_EQ(Names(chooser.fileList), QStringList({"report.txt", "sample2.txt"}));
      EXPECT_FALSE(store.FramePresent(0));
      EXPECT_EQ(store.valueCells[0][0], "        ");
      EXPECT_FALSE(ctx.showDumpPath);  // the result window is gone
      chooser.backButton->click();
    });
    QTest::keyClick(&result, Qt::Key_Escape);
    EXPECT_FALSE(result.isVisible());
  });
  main.openButton->click();

  EXPECT_EQ(progress, std::vector<QString>({"50 %", "100 %"}));
  EXPECT_EQ(barWidths, std::vector<int>({frameWidth / 2, frameWidth}));
  EXPECT_FALSE(progressModal);
  EXPECT_EQ(ModalWindows(ui), std::vector<QString>({"FileChooser", "FileChooser", "ResultWindow", "FileChooser",
                                                    "FileChooser", "FileChooser"}))
      << Describe(ui.calls).toStdString();
  EXPECT_EQ(ui.count(UiCall::Message), 0) << Describe(ui.calls).toStdString();
  EXPECT_EQ(ui.busyDepth, 0);
  EXPECT_TRUE(ui.modalSteps.empty());
  for (QWidget* widget : QApplication::topLevelWidgets()) EXPECT_EQ(qobject_cast<ProgressWindow*>(widget), nullptr);
}

// Opens `name` in mode OpenDump from the main window's open command.
class OpenFailureTest : public WindowTest {
 protected:
  void OpenThroughChooser(const QString& name) {
    MainWindow main(ctx);
    ui.modalSteps.push_back([name](QDialog& d) {
      auto& chooser = As<FileChooser>(d);
      chooser.nameEdit->setText(name);
      chooser.okButton->click();
    });
    ui.onMessage = [this, &main](const QString&) {
      const auto* result = main.findChild<ResultWindow*>();
      ASSERT_NE(result, nullptr);
      textsAtMessage = {result->report(), result->rawText()};
      framePresentAtMessage = store.FramePresent(0);
    };
    main.openButton->click();
  }
  std::vector<QString> textsAtMessage;
  bool framePresentAtMessage = true;
};

TEST_F(OpenFailureTest, RejectedDumpBeepsSaysSoAndShowsNoResult) {
  // A previous good analysis leaves its frames; the rejection clears them.
  WriteFile("good.txt", SampleBytes());
  OpenThroughChooser("good.txt");
  ui.calls.clear();
  QByteArray bad = SampleBytes();
  bad.replace("D5 02 00", "D4 02 00");  // both half-frames of frame 0 begin with an even byte
  WriteFile("bad.txt", bad);
  OpenThroughChooser("bad.txt");

  EXPECT_EQ(ui.calls, (std::vector<UiCall>{{UiCall::Modal, "FileChooser"},
                                           {UiCall::Busy, {}},
                                           {UiCall::Idle, {}},
                                           {UiCall::Beep, {}},
                                           {UiCall::Message, RejectText()}}))
      << Describe(ui.calls).toStdString();
  EXPECT_EQ(textsAtMessage, std::vector<QString>({"", ""}));
  EXPECT_FALSE(framePresentAtMessage);
  EXPECT_FALSE(store.FramePresent(1));
}

TEST_F(OpenFailureTest, UnreadableDumpSaysWhichFileAndWhy) {
  WriteFile("huge.txt", QByteArray(2 * 1024 * 1024, 'A'));
  struct Case {
    const char* name;
  };
  // (A missing file is said by the chooser, which stays open:
  // ChooserTest.AMistypedDumpNameKeepsTheChooserOpenWithTheName.)
  for (const Case& c : {Case{"huge.txt"}}) {
    SCOPED_TRACE(c.name);
    ui.calls.clear();
    OpenThroughChooser(QString::fromUtf8(c.name));
    const auto messages = ui.textsOf(UiCall::Message);
    ASSERT_EQ(messages.size(), 1u) << Describe(ui.calls).toStdString();
    const QStringList lines = messages[0].split('\n');
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], QString::fromUtf8(kCannotReadMessage));
    EXPECT_EQ(lines[1], PathOf(QString::fromUtf8(c.name)));
    EXPECT_FALSE(lines[2].trimmed().isEmpty());  // the reason
    EXPECT_EQ(ui.count(UiCall::Beep), 1);
    EXPECT_EQ(ModalWindows(ui), std::vector<QString>({"FileChooser"}));
    EXPECT_EQ(ui.busyDepth, 0);
  }
}

// Rows of the table "What bad input gets" (docs/bad-input.md), as the windows answer them
// (too large files: UnreadableDumpSaysWhichFileAndWhy above; missing ones:
// ChooserTest.AMistypedDumpNameKeepsTheChooserOpenWithTheName). A
// rejected dump gets the beep and the message and no result window; a dump that
// passes the check gets its result window, whatever its values.
TEST_F(OpenFailureTest, WhatBadInputGets) {
  const QByteArray sample = SampleBytes();
  QByteArray binary;
  for (int i = 0; i < 1000; ++i) binary.append(static_cast<char>((i * 37) & 0xFF));
  QByteArray blankLine = sample;
  blankLine.insert(6 * 31, "\r\n");  // between the two frames
  QByteArray nine = sample;
  nine.replace("9C 03 63 08 01 5B 00 01 00 00", "9C 03 63 08 01 5B 00 01 00");
  QByteArray lfOnly = sample;
  lfOnly.replace("\r\n", "\n");
  const QByteArray tooMany = sample.repeated(11);  // 22 frames, 132 lines
  QFile cwSample(QStringLiteral(MURELKA_SOURCE_DIR "/samples/cw-sample.txt"));
  ASSERT_TRUE(cwSample.open(QIODevice::ReadOnly));
  const QByteArray cw = cwSample.readAll();

  struct Case {
    const char* row;
    QByteArray bytes;
    int frames;  // -1: rejected
    int rawLines;
  };
  const Case cases[] = {
      {"not a dump", "Dear friend,\r\nthis is a letter, not a dump.\r\n", -1, 0},
      {"a binary file", binary, -1, 0},
      {"a blank line", blankLine, -1, 0},
      {"blank lines at the end", sample + "\r\n\r\n", 2, 14},
      {"LF-only line ends", lfOnly, 2, 12},
      {"a line of nine numbers", nine, 2, 12},
      {"more than 20 frames", tooMany, 20, 132},
      {"a CW beacon copy", cw, 3, 11},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    WriteFile("dump.txt", c.bytes);
    ui.calls.clear();
    ui.answers = {false};  // a rejected dump that tidies is not taken tidied here
    QString report, rawText;
    MainWindow main(ctx);
    ui.modalSteps.push_back([](QDialog& d) {
      auto& chooser = As<FileChooser>(d);
      chooser.nameEdit->setText("dump.txt");
      chooser.okButton->click();
    });
    ui.modalSteps.push_back([&](QDialog& d) {
      auto& result = As<ResultWindow>(d);
      report = result.report();
      rawText = result.rawText();
    });
    main.openButton->click();
    if (c.frames < 0) {
      ui.modalSteps.clear();  // no result window came
      EXPECT_EQ(ModalWindows(ui), std::vector<QString>({"FileChooser"}));
      EXPECT_EQ(ui.textsOf(UiCall::Message), std::vector<QString>({RejectText()}));
      EXPECT_EQ(ui.count(UiCall::Beep), 1);
      EXPECT_FALSE(store.FramePresent(0));
      continue;
    }
    EXPECT_EQ(ModalWindows(ui), std::vector<QString>({"FileChooser", "ResultWindow"}));
    EXPECT_EQ(ui.count(UiCall::Message), 0);
    EXPECT_EQ(report.count("\r\n データ "), c.frames);
    EXPECT_EQ(report.toStdString(), ExpectedReport(c.bytes));
    EXPECT_EQ(rawText.count("\r\n"), c.rawLines);
  }
}

// A dump with nothing in it to analyse gets the command line's message, and the
// road goes back as after a rejected dump.
TEST_F(OpenFailureTest, DumpWithoutFramesSaysSo) {
  struct Case {
    const char* row;
    QByteArray bytes;
  };
  for (const Case& c : {Case{"an empty file", ""}, Case{"only blank lines", "\r\n\r\n\r\n"}}) {
    SCOPED_TRACE(c.row);
    WriteFile("good.txt", SampleBytes());
    OpenThroughChooser("good.txt");  // leaves frames behind
    ui.calls.clear();
    WriteFile("empty.txt", c.bytes);
    OpenThroughChooser("empty.txt");
    EXPECT_EQ(ui.calls, (std::vector<UiCall>{{UiCall::Modal, "FileChooser"},
                                             {UiCall::Busy, {}},
                                             {UiCall::Idle, {}},
                                             {UiCall::Beep, {}},
                                             {UiCall::Message, "解析できるデータがありません。"}}))
        << Describe(ui.calls).toStdString();
    EXPECT_EQ(textsAtMessage, std::vector<QString>({"", ""}));
    EXPECT_FALSE(store.FramePresent(0));
  }
}

}  // namespace
}  // namespace murelka
