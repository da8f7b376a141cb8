// Every print command: a cancelled print dialog prints nothing and says
// nothing; a print job that cannot start is reported, with the beep and
// "印刷できませんでした。" with what is known, never silence.
#include <QDir>
#include <QTemporaryDir>

#include "print_windows.h"

namespace murelka {
namespace {

using testing::PrintCommands;

TEST(PrintFailures, EveryPrintCommandSaysWhyNothingWasPrinted) {
  QTemporaryDir scratch;
  ASSERT_TRUE(scratch.isValid());
  // The parent folder "missing" is never created, so a PDF written here cannot be opened, and the
  // check after the loops confirms no file appeared.
  const QString unwritable = QDir(scratch.path()).filePath("missing/out.pdf");
  struct Case {
    const char* what;
    QString printerName;
    QString pdfPath;
    QString expected;
  };
  // Each case stops the print job in a different way, and the expected message adds the detail
  // known for that case after the fixed first line.
  const Case cases[] = {
      {"a printer the print system does not know",
       "murelka-no-such-printer",
       {},
       "印刷できませんでした。\nプリンタがありません。"},
      {"a file that cannot be written", {}, unwritable, "印刷できませんでした。\nファイル：" + unwritable},
  };
  ScriptedUiServices ui;
  TelemetryStore store;
  AppContext ctx{ui, store};
  QWidget opener;
  const testing::PrintedMatter matter = testing::Analysed(ctx, opener);
  for (const auto& command : PrintCommands()) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(command.name) + ", " + c.what);
      // ui is shared by every run, so the recorded calls are cleared to judge each command and
      // case alone.
      ui.calls.clear();
      // Both fields are set on each run, so the empty value in a case clears what the previous
      // case set.
      ui.printerName = c.printerName;
      ui.pdfPath = c.pdfPath;
      command.run(ctx, matter, opener);
      // Only this exact sequence passes: dialog asked, beep, then the message, with nothing more.
      EXPECT_EQ(ui.calls,
                (std::vector<UiCall>{{UiCall::AskPrint, {}}, {UiCall::Beep, {}}, {UiCall::Message, c.expected}}))
          << Describe(ui.calls).toStdString();
    }
  }
  EXPECT_FALSE(QFile::exists(unwritable));
}

TEST(PrintFailures, ACancelledPrintDialogPrintsNothing) {
  QTemporaryDir scratch;
  ASSERT_TRUE(scratch.isValid());
  ScriptedUiServices ui;
  TelemetryStore store;
  AppContext ctx{ui, store};
  QWidget opener;
  const testing::PrintedMatter matter = testing::Analysed(ctx, opener);
  ui.pdfPath = QDir(scratch.path()).filePath("printed.pdf");
  for (const auto& command : PrintCommands()) {
    SCOPED_TRACE(command.name);
    ui.calls.clear();
    // The scripted dialog answers false, meaning cancel, so the command must stop after asking.
    ui.printAnswers = {false};
    command.run(ctx, matter, opener);
    EXPECT_EQ(ui.calls, (std::vector<UiCall>{{UiCall::AskPrint, {}}})) << Describe(ui.calls).toStdString();
    // The PDF path set above would be written by a print, so its absence shows nothing printed.
    EXPECT_FALSE(QFile::exists(ui.pdfPath));
  }
}

}  // namespace
}  // namespace murelka
