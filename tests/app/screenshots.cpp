// chart_screenshots [--lang ja|en] DIR: shows the bar chart and line graph windows for the
// sample dump and a twenty-frame dump, one after another, and saves each as
// DIR/<name>.png, for looking at them as a user would (run it under Xvfb).
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScreen>
#include <QThread>

#include <cstdio>
#include <string>
#include <utility>

#include "analysis/items.h"
#include "analysis/chart_text.h"
#include "analysis/language_choice.h"
#include "barchart/bar_chart_window.h"
#include "ui/path_label.h"
#include "chart_fixture.h"
#include "linegraph/line_graph_window.h"
#include "app/app_setup.h"
#include "ui/app_context.h"
#include "ui/services.h"
#include "window_shot.h"

using namespace murelka;

int main(int argc, char** argv) {
  if (std::string problem; !TakeLanguageOption(argc, argv, problem)) {
    std::fprintf(stderr, "chart_screenshots: %s\n", problem.c_str());
    return 1;
  }
  QApplication app(argc, argv);
  SetUpApplication(app);  // as the program looks: its style, font and language
  const QDir out(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath());
  QtUiServices ui;
  const std::pair<const char*, std::string> dumps[] = {{"sample", murelka::testing::kSampleDump},
                                                       {"twenty", murelka::testing::kTwentyFrameDump},
                                                       {"cw", murelka::testing::kCwCopy}};
  for (const auto& [tag, dump] : dumps) {
    TelemetryStore store;
    murelka::testing::Analyse(store, dump);
    AppContext ctx(ui, store);
    QString title;
    {
      BarChartWindow chart(ctx, title, nullptr);
      chart.dumpPathLabel->setPath(QString::fromStdString(dump));
      chart.setChartText(QString::fromStdString(BuildAllItemsChart(store)));
      ShootWindow(chart, out.filePath(QStringLiteral("bar_chart_all_%1.png").arg(tag)));
      chart.setChartText(QString::fromStdString(BuildItemChart(store, kItems[kMenuOrder[0]])));
      ShootWindow(chart, out.filePath(QStringLiteral("bar_chart_item_%1.png").arg(tag)));
      // The item menu open on the temperatures (greyed entries: items the file lacks).
      chart.show();
      QMenu* temperatures = chart.itemMenu->findChild<QMenu*>(QStringLiteral("Temp"));
      chart.itemMenu->popup(chart.mapToGlobal(QPoint(120, 30)));
      chart.itemMenu->setActiveAction(temperatures->menuAction());
      temperatures->popup(chart.itemMenu->geometry().topRight());
      ShootWindow(chart, out.filePath(QStringLiteral("bar_chart_menu_%1.png").arg(tag)));
      temperatures->hide();
      chart.itemMenu->hide();
    }
    for (int k : {2, 3, 8, 1, 13}) {
      const QString itemTitle = QString::fromUtf8(kItems[k].title.data(), kItems[k].title.size());
      LineGraphWindow graph(ctx, itemTitle, nullptr);
      ShootWindow(graph, out.filePath(QStringLiteral("line_graph_%1_%2.png").arg(tag).arg(k)));
    }
  }
  return 0;
}
