// The end command of every window ends the program at once, through the
// services: nothing is asked or shown first, and the analysed dump is left
// as it was (the result window does not go back first).
#include <QAction>
#include <QPushButton>
#include <functional>

#include "analysis/analysis.h"
#include "analysis/items.h"
#include "app/main_window.h"
#include "barchart/bar_chart_window.h"
#include "linegraph/line_graph_window.h"
#include "result/open_dump.h"
#include "result/result_window.h"
#include "ui/file_chooser.h"
#include "window_fixture.h"

namespace murelka {
namespace {

class EndCommandTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    report = QString::fromStdString(RunAnalysis(store, SampleBytes().toStdString()).report);
  }
  QString report;
};

TEST_F(EndCommandTest, EveryWindowsEndCommandEndsTheProgram) {
  WriteFile("a.txt", SampleBytes());
  MainWindow main(ctx);
  ResultWindow result(ctx, &opener);
  result.setReport(report);
  QString title;
  BarChartWindow chart(ctx, title, &opener);
  LineGraphWindow graph(ctx, testing::Q(kItems[5].title), &opener);
  struct Case {
    const char* window;
    std::function<void()> end;
    std::vector<UiCall> calls;
  };
  const Case cases[] = {
      {"main window", [&] { main.endButton->click(); }, {{UiCall::End, {}}}},
      {"result window", [&] { result.endButton->click(); }, {{UiCall::End, {}}}},
      {"bar chart window", [&] { chart.endButton->click(); }, {{UiCall::End, {}}}},
      {"line graph window", [&] { graph.endAction->trigger(); }, {{UiCall::End, {}}}},
      {"chooser, a dump picked",
       [&] {
         ui.modalSteps.push_back([](QDialog& d) {
           auto& chooser = As<FileChooser>(d);
           Pick(chooser.fileList, "a.txt");
           chooser.endButton->click();
         });
         ChooseAndOpenDump(ctx, opener);
       },
       {{UiCall::Modal, "FileChooser"}, {UiCall::End, {}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.window);
    ui.calls.clear();
    EXPECT_THROW(c.end(), ProgramEnded);
    EXPECT_EQ(ui.calls, c.calls) << Describe(ui.calls).toStdString();
    EXPECT_TRUE(store.FramePresent(0));
  }
  EXPECT_FALSE(result.backRequested());
}

}  // namespace
}  // namespace murelka
