// The result window's commands: the guard, printing, the graph door, end.
#include <QFile>
#include <QFontMetricsF>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QPushButton>
#include <QLineEdit>

#include "analysis/analysis.h"
#include "shell/printing.h"
#include "shell/tlmdecd.h"
#include "shell/tlmopsv.h"
#include "window_fixture.h"
#include "../full_disk.h"

namespace murelka {
namespace {

// Each test starts from the report that RunAnalysis writes into the fixture's own store for the
// bundled sample dump. A window can then be given a real report without its start command being
// run.
class ResultWindowTest : public WindowTest {
 protected:
  void SetUp() override {
    // Must run first: it checks the scratch folder and makes it the current directory.
    WindowTest::SetUp();
    const AnalysisOutcome outcome = RunAnalysis(store, SampleBytes().toStdString());
    report = QString::fromStdString(outcome.report);
  }
  QString report;
};

// No setReport here. SAVE, PRINT and GRAPH must each refuse with a beep and the same message, and
// the bar-chart hook on ctx must never run.
TEST_F(ResultWindowTest, CommandsNeedAReport) {
  TlmDecd result(ctx, &opener);
  bool graphOpened = false;
  ctx.openBarChart = [&](QWidget&, const QString&) { graphOpened = true; };
  for (QPushButton* command : {result.SaveComd, result.PrntComd, result.GraphComd}) {
    SCOPED_TRACE(command->objectName().toStdString());
    // Cleared for each command, so each command's calls are compared on their own.
    ui.calls.clear();
    command->click();
    EXPECT_EQ(ui.calls, (std::vector<UiCall>{{UiCall::Beep, {}}, {UiCall::Message, "開始ボタンを先に押して下さい。"}}));
  }
  EXPECT_FALSE(graphOpened);
}

TEST_F(ResultWindowTest, PrintsTheReportThroughTheChosenPrinter) {
  if (!HavePoppler()) GTEST_SKIP() << "pdftotext is not installed";
  TlmDecd result(ctx, &opener);
  result.setReport(report);
  ui.pdfPath = PathOf("report.pdf");

  // The first askPrint is answered No: no PDF may appear and the dialog is the only call. The
  // second click finds printAnswers empty, so askPrint confirms and points the printer at pdfPath.
  ui.printAnswers = {false};
  result.PrntComd->click();
  EXPECT_FALSE(QFile::exists(ui.pdfPath));
  EXPECT_EQ(ui.calls, (std::vector<UiCall>{{UiCall::AskPrint, {}}}));

  result.PrntComd->click();
  const QString text = PdfText(ui.pdfPath);
  // One printed line per report line, across the pages it needs.
  QStringList printed;
  for (const QString& line : text.split('\n')) {
    QString clean = line;
    // pdftotext ends each page with a form feed that can lead a line; it is removed before
    // trimming so page ends do not change the lines.
    clean.remove('\f');
    if (!clean.trimmed().isEmpty()) printed << clean.trimmed();
  }
  QStringList expected;
  // The report uses CR LF. Blank lines are dropped on both sides and runs of spaces are collapsed,
  // so only words and their order are compared, not spacing.
  for (const QString& line : report.split("\r\n")) {
    if (!line.trimmed().isEmpty()) expected << line.simplified();
  }
  QStringList simplified;
  for (const QString& line : printed) simplified << line.simplified();
  EXPECT_EQ(simplified, expected);
  EXPECT_GE(text.count('\f'), 2) << "the two blocks do not fit on one page";
  EXPECT_EQ(ui.count(UiCall::Message), 0);
}

// Row "a name that cannot be written" of the README's bad-input table, for the
// report: SAVE into a missing folder, under a file, onto a full disk holding a
// report of that name. Each is reported, the result window keeps naming its
// dump, and every byte that was there stays.
TEST_F(ResultWindowTest, ASaveThatCannotBeWrittenIsReportedAndLosesNothing) {
  TlmDecd result(ctx, &opener);
  // Set only for the loop and cleared after it, before the window on the stack goes away.
  ctx.resultWindow = &result;
  result.setReport(report);
  result.setFileCaption(PathOf("dump.txt"));
  WriteFile("plain", "a file, not a folder");
  const std::string oldReport = "old report\r\n";
  // Holds report.txt with oldReport before it is filled. Without the right to mount, this name is
  // left out, the two other names are still tried, and the test skips at the end.
  testing::FullFolder full("report.txt", oldReport);
  QStringList names{PathOf("missing/report.txt"), PathOf("plain/report.txt")};
  if (full.available()) names << QString::fromStdString(full.PathOf("report.txt"));
  for (const QString& name : names) {
    SCOPED_TRACE(name.toStdString());
    ui.calls.clear();
    // The failed save must leave the chooser open, so the step clicks NoFile afterwards to leave
    // it.
    ui.modalSteps.push_back([&](QDialog& d) {
      auto& chooser = As<TlmOpSv>(d);
      chooser.NowFile->setText(name);
      chooser.OkFile->click();
      EXPECT_TRUE(chooser.isVisible());
      chooser.NoFile->click();
    });
    result.SaveComd->click();
    // The chooser's Modal call comes first, then the beep, then the message. Only the start of the
    // message, naming the failing path, is checked.
    ASSERT_EQ(ui.calls.size(), 3u) << Describe(ui.calls).toStdString();
    EXPECT_EQ(ui.calls[1], (UiCall{UiCall::Beep, {}}));
    EXPECT_TRUE(ui.calls[2].text.startsWith("ファイルを保存できませんでした。\n" + name + "\n"))
        << ui.calls[2].text.toStdString();
    EXPECT_EQ(result.fileCaption(), PathOf("dump.txt"));
  }
  ctx.resultWindow = nullptr;
  EXPECT_EQ(ReadFile("plain"), "a file, not a folder");
  // Only `plain` may remain: no missing folder was made and no file was left in scratch.
  EXPECT_EQ(QDir(scratch.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"plain"});
  if (!full.available()) GTEST_SKIP() << "full disk case not run: " << full.why();
  EXPECT_EQ(full.Read("report.txt"), oldReport);
  EXPECT_EQ(full.Names(), std::vector<std::string>{"report.txt"});
}

TEST_F(ResultWindowTest, PrintDialogPresets) {
  QPrinter printer;
  // Three copies, so that PresetPrintDialog's reset to one can be seen.
  printer.setCopyCount(3);
  QPrintDialog dialog(&printer);
  PresetPrintDialog(dialog);
  EXPECT_FALSE(dialog.testOption(QAbstractPrintDialog::PrintToFile));
  EXPECT_FALSE(dialog.testOption(QAbstractPrintDialog::PrintSelection));
  EXPECT_EQ(printer.copyCount(), 1);
}

TEST_F(ResultWindowTest, GraphCommandHandsTheFileNameToTheBarChart) {
  TlmDecd result(ctx, &opener);
  result.setReport(report);
  result.setFileCaption("/data/sample2.txt");
  QWidget* openedOver = nullptr;
  QString caption;
  ctx.openBarChart = [&](QWidget& over, const QString& fileCaption) {
    openedOver = &over;
    caption = fileCaption;
  };
  result.GraphComd->click();
  // The chart must open over the result window and get the caption as set, with its full path.
  EXPECT_EQ(openedOver, &result);
  EXPECT_EQ(caption, "/data/sample2.txt");
}

TEST_F(ResultWindowTest, LooksAsItShould) {
  TlmDecd result(ctx, &opener);
  struct Control {
    QWidget* widget;
    const char* name;
    const char* text;
  };
  for (const Control& c : {Control{result.Label1, "Label1", "ファイル名："}, Control{result.Label2, "Label2", "元データ："},
                           Control{result.Label3, "Label3", "解析結果："}, Control{result.SaveComd, "SaveComd", "保存"},
                           Control{result.PrntComd, "PrntComd", "印刷"}, Control{result.GraphComd, "GraphComd", "グラフ"},
                           Control{result.NoFile, "NoFile", "戻る"}, Control{result.Command2, "Command2", "終了"}}) {
    EXPECT_EQ(c.widget->objectName(), c.name);
    // Read through the "text" property, so labels and buttons are checked the same way.
    const QString text = c.widget->property("text").toString();
    EXPECT_EQ(text, QString::fromUtf8(c.text)) << c.name;
  }
  EXPECT_TRUE(result.Text1->isReadOnly());
  EXPECT_TRUE(result.Text2->isReadOnly());
  EXPECT_EQ(result.Text1->palette().color(QPalette::Text), QColor(0, 0, 255));
  // Half-width characters take exactly half a full-width one, so that labels
  // mixing both (＋10Ｖ...) end where all-full-width ones do.
  const QFontMetricsF metrics(result.Text1->font());
  // "＋10Ｖ" has two half-width digits where "＋１Ｖ" has one full-width digit. The widths match only
  // if two half-widths equal one full-width; "(1)" is three half-widths, so 1.5 full-widths.
  EXPECT_DOUBLE_EQ(metrics.horizontalAdvance("＋10Ｖ安定化電圧"), metrics.horizontalAdvance("＋１Ｖ安定化電圧"));
  EXPECT_DOUBLE_EQ(metrics.horizontalAdvance("(1)"), 1.5 * metrics.horizontalAdvance("ア"));
}

TEST_F(ResultWindowTest, EndCommandEndsWithoutGoingBack) {
  TlmDecd result(ctx, &opener);
  result.setReport(report);
  // Command2 reaches endProgram, which throws ProgramEnded. The window must not also ask to go
  // back, and ending must leave frame 0 in the store.
  EXPECT_THROW(result.Command2->click(), ProgramEnded);
  EXPECT_FALSE(result.backRequested());
  EXPECT_TRUE(store.FramePresent(0));
}

}  // namespace
}  // namespace murelka
