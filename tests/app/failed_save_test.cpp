// Every save command of the windows under a name that cannot be written: a
// missing folder, a folder of that name, a folder that is a file, a full disk.
// Each gets the beep and the message naming the file, and nothing that was
// there changes; the text saves keep the chooser open for another name.
#include <QAction>
#include <QLineEdit>
#include <QPushButton>

#include "analysis/analysis.h"
#include "analysis/codepage.h"
#include "analysis/items.h"
#include "analysis/chart_text.h"
#include "barchart/bar_chart_window.h"
#include "linegraph/line_graph_window.h"
#include "result/result_window.h"
#include "ui/file_chooser.h"
#include "window_fixture.h"
#include "full_disk.h"

namespace murelka {
namespace {

class FailedSave : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    report = QString::fromStdString(RunAnalysis(store, SampleBytes().toStdString()).report);
  }
  QString report;
};

TEST_F(FailedSave, EverySaveCommandSaysSoAndLosesNothing) {
  ResultWindow result(ctx, &opener);
  result.setReport(report);
  result.setFileCaption(PathOf("dump.txt"));
  QString title;
  BarChartWindow chart(ctx, title, &opener);
  chart.allItemsButton->click();
  LineGraphWindow graph(ctx, testing::Q(kItems[5].title), &opener);
  const QImage picture = graph.image();

  struct SaveCommand {
    const char* window;
    QString file;                // the name the user would save under
    std::function<void()> save;  // the command
    bool textSave;               // the chooser writes, and stays open after a failure
    std::string savedBytes;      // what a good name then holds (text saves)
  };
  const SaveCommand commands[] = {
      {"result window", "report.txt", [&] { result.saveButton->click(); }, true, SavedText(report.toStdString())},
      {"bar chart", "chart.txt", [&] { chart.saveButton->click(); }, true, SavedText(BuildAllItemsChart(store))},
      {"line graph", "graph.bmp", [&] { graph.saveAction->trigger(); }, false, {}},
  };
  WriteFile("plain", "a file, not a folder");
  QString caption = PathOf("dump.txt");  // the result window's file name
  for (const SaveCommand& command : commands) {
    SCOPED_TRACE(command.window);
    ASSERT_TRUE(QDir(scratch.path()).mkdir(command.file));  // a folder of that name
    const std::string oldFile = "old " + command.file.toStdString();
    testing::FullFolder full(command.file.toStdString(), oldFile);
    // Relative names are shown as the full path the chooser writes to.
    QStringList names{"nowhere/" + command.file, command.file, PathOf("plain/" + command.file)};
    if (full.available()) names << QString::fromStdString(full.PathOf(command.file.toStdString()));
    for (const QString& name : names) {
      SCOPED_TRACE(name.toStdString());
      ui.calls.clear();
      ui.modalSteps.push_back([&](QDialog& d) {
        auto& chooser = As<FileChooser>(d);
        chooser.nameEdit->setText(name);
        chooser.okButton->click();
        if (!command.textSave) return;  // the line graph writes once the chooser has closed
        EXPECT_TRUE(chooser.isVisible());
        chooser.backButton->click();
      });
      command.save();
      ASSERT_GE(ui.calls.size(), 3u) << Describe(ui.calls).toStdString();
      EXPECT_EQ(ModalWindows(ui), std::vector<QString>{"FileChooser"});
      const std::size_t n = ui.calls.size();
      EXPECT_EQ(ui.calls[n - 2], (UiCall{UiCall::Beep, {}})) << Describe(ui.calls).toStdString();
      EXPECT_EQ(ui.calls[n - 1].kind, UiCall::Message);
      EXPECT_TRUE(ui.calls[n - 1].text.startsWith("ファイルを保存できませんでした。\n" +
                                                  QDir(scratch.path()).absoluteFilePath(name) + "\n"))
          << ui.calls[n - 1].text.toStdString();
      // The windows are as they were.
      if (command.textSave) {
        EXPECT_EQ(result.fileCaption().toStdString(), caption.toStdString());
      }
      EXPECT_EQ(graph.image(), picture);
    }
    EXPECT_TRUE(QFileInfo(PathOf(command.file)).isDir());
    EXPECT_EQ(ReadFile("plain"), "a file, not a folder");
    if (full.available()) {
      EXPECT_EQ(full.Read(command.file.toStdString()), oldFile);
      EXPECT_EQ(full.Names(), std::vector<std::string>{command.file.toStdString()});
    }
    if (!command.textSave) continue;
    // After a failure, another name in the same chooser works.
    ui.modalSteps.push_back([&](QDialog& d) {
      auto& chooser = As<FileChooser>(d);
      chooser.nameEdit->setText("nowhere/" + command.file);
      chooser.okButton->click();
      EXPECT_TRUE(chooser.isVisible());
      chooser.nameEdit->setText("saved.txt");
      chooser.okButton->click();
      EXPECT_FALSE(chooser.isVisible());
    });
    command.save();
    EXPECT_EQ(ReadFile("saved.txt").toStdString(), command.savedBytes);
    ASSERT_TRUE(QFile::remove(PathOf("saved.txt")));
    caption = PathOf("saved.txt");  // the result window names the file saved
    EXPECT_EQ(result.fileCaption().toStdString(), caption.toStdString());
  }
  EXPECT_EQ(QDir(scratch.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
            (QStringList{"chart.txt", "graph.bmp", "plain", "report.txt"}));
}

}  // namespace
}  // namespace murelka
