// The result window's commands: the guard, printing, the graph door, end.
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QSpinBox>
#include <QTimer>
#include <QFontMetricsF>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QPushButton>
#include <QRadioButton>
#include <QLineEdit>

#include "analysis/analysis.h"
#include "ui/printing.h"
#include "ui/services.h"
#include "result/result_window.h"
#include "ui/file_chooser.h"
#include "window_fixture.h"

namespace murelka {
namespace {

// Fixture that runs the analysis on the sample bytes once per test, so tests that need a report
// can hand its text to the window.
class ResultWindowTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    // Only the report text of the outcome is kept. The store and the sample dump come from
    // WindowTest.
    const AnalysisOutcome outcome = RunAnalysis(store, SampleBytes().toStdString());
    report = QString::fromStdString(outcome.report);
  }
  QString report;
};

TEST_F(ResultWindowTest, CommandsNeedAReport) {
  ResultWindow result(ctx, &opener);
  bool graphOpened = false;
  ctx.openBarChart = [&](QWidget&, const QString&) { graphOpened = true; };
  // Each command is clicked on a window that was never given a report. Each must beep and show the
  // same message, and the bar chart hook must never run.
  for (QPushButton* command : {result.saveButton, result.printButton, result.barChartButton}) {
    SCOPED_TRACE(command->objectName().toStdString());
    // Clearing before each click limits the expectation to that one command's calls.
    ui.calls.clear();
    command->click();
    EXPECT_EQ(ui.calls, (std::vector<UiCall>{{UiCall::Beep, {}}, {UiCall::Message, "開始ボタンを先に押して下さい。"}}));
  }
  EXPECT_FALSE(graphOpened);
}

TEST_F(ResultWindowTest, PrintsTheReportThroughTheChosenPrinter) {
  // The printed PDF is read back as text through pdftotext, so without it there is nothing to
  // compare.
  if (!HavePoppler()) GTEST_SKIP() << "pdftotext is not installed";
  ResultWindow result(ctx, &opener);
  result.setReport(report);
  // The ui object is given this path for the PDF, which PdfText reads back after the click.
  ui.pdfPath = PathOf("report.pdf");
  result.printButton->click();
  const QString text = PdfText(ui.pdfPath);
  // One printed line per report line, across the pages it needs.
  QStringList printed;
  // Form feeds in pdftotext output mark page breaks. They are stripped before comparing lines and
  // counted separately below.
  for (const QString& line : text.split('\n')) {
    QString clean = line;
    clean.remove('\f');
    if (!clean.trimmed().isEmpty()) printed << clean.trimmed();
  }
  QStringList expected;
  // Report lines end in CRLF. Blank lines leave no text in the PDF, and simplified() folds runs of
  // spaces that text extraction may not keep.
  for (const QString& line : report.split("\r\n")) {
    if (!line.trimmed().isEmpty()) expected << line.simplified();
  }
  QStringList simplified;
  for (const QString& line : printed) simplified << line.simplified();
  EXPECT_EQ(simplified, expected);
  // At least two form feeds means the report ran onto more than one page.
  EXPECT_GE(text.count('\f'), 2) << "the two blocks do not fit on one page";
  EXPECT_EQ(ui.count(UiCall::Message), 0);
}

// What the user gets from the print command: the platform's print dialog with
// one copy whatever the printer held, no printing to a file and no selection.
TEST_F(ResultWindowTest, ThePrintDialogOffersOneCopyNoFileNoSelection) {
  // QtUiServices is used directly rather than the fixture's ui, so the platform print dialog is
  // really shown.
  QtUiServices real;
  QPrinter printer;
  // The printer holds three copies beforehand, yet the dialog must offer 1.
  printer.setCopyCount(3);
  bool seen = false;
  // askPrint blocks in the modal dialog, so the checks run from a zero-delay timer that fires
  // inside the dialog's event loop.
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    seen = true;
    const auto* copies = dialog->findChild<QSpinBox*>("copies");
    ASSERT_NE(copies, nullptr);
    EXPECT_EQ(copies->value(), 1);
    const auto* printers = dialog->findChild<QComboBox*>("printers");
    ASSERT_NE(printers, nullptr);
    // The entry text is translated the same way QPrintDialog does, so the check holds under any
    // locale.
    const QString toFile = QCoreApplication::translate("QPrintDialog", "Print to File (PDF)");
    EXPECT_EQ(printers->findText(toFile), -1) << toFile.toStdString();
    const auto* selection = dialog->findChild<QRadioButton*>("printSelection");
    ASSERT_NE(selection, nullptr);
    EXPECT_TRUE(selection->isHidden());
    // Rejecting the dialog is what makes askPrint return false below.
    dialog->reject();
  });
  EXPECT_FALSE(real.askPrint(&opener, printer));
  // Confirms the timer ran, so the checks inside it were not silently skipped.
  EXPECT_TRUE(seen);
}

TEST_F(ResultWindowTest, GraphCommandHandsTheFileNameToTheBarChart) {
  ResultWindow result(ctx, &opener);
  result.setReport(report);
  result.setFileCaption("/data/sample2.txt");
  QWidget* openedOver = nullptr;
  QString caption;
  // Records both the widget the chart opens over and the caption it receives.
  ctx.openBarChart = [&](QWidget& over, const QString& fileCaption) {
    openedOver = &over;
    caption = fileCaption;
  };
  result.barChartButton->click();
  EXPECT_EQ(openedOver, &result);
  EXPECT_EQ(caption, "/data/sample2.txt");
}

TEST_F(ResultWindowTest, LooksAsItShould) {
  ResultWindow result(ctx, &opener);
  struct Control {
    QWidget* widget;
    const char* name;
    const char* text;
  };
  // Text is read through the "text" property so that labels and buttons can share one loop.
  for (const Control& c :
       {Control{result.fileNameLabel, "fileNameLabel", "ファイル名："},
        Control{result.rawTextLabel, "rawTextLabel", "元データ："},
        Control{result.reportLabel, "reportLabel", "解析結果："}, Control{result.saveButton, "saveButton", "保存"},
        Control{result.printButton, "printButton", "印刷"}, Control{result.barChartButton, "barChartButton", "グラフ"},
        Control{result.backButton, "backButton", "戻る"}, Control{result.endButton, "endButton", "終了"}}) {
    EXPECT_EQ(c.widget->objectName(), c.name);
    const QString text = c.widget->property("text").toString();
    EXPECT_EQ(text, QString::fromUtf8(c.text)) << c.name;
  }
  EXPECT_TRUE(result.reportTextEdit->isReadOnly());
  EXPECT_TRUE(result.rawTextEdit->isReadOnly());
  // Report text must be drawn in pure blue, RGB 0, 0, 255.
  EXPECT_EQ(result.reportTextEdit->palette().color(QPalette::Text), QColor(0, 0, 255));
  // Half-width characters take exactly half a full-width one, so that labels
  // mixing both (＋10Ｖ...) end where all-full-width ones do.
  const QFontMetricsF metrics(result.reportTextEdit->font());
  EXPECT_DOUBLE_EQ(metrics.horizontalAdvance("＋10Ｖ安定化電圧"), metrics.horizontalAdvance("＋１Ｖ安定化電圧"));
  // "(1)" is three half-width characters, so its width must be 1.5 times one full-width character.
  EXPECT_DOUBLE_EQ(metrics.horizontalAdvance("(1)"), 1.5 * metrics.horizontalAdvance("ア"));
}

}  // namespace
}  // namespace murelka
