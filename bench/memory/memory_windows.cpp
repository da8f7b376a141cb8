// The program's memory, measured the way a user meets it.
//
//   memory_windows windows DUMP   main window, the dump analysed into the result
//                                 window, the bar chart window (all items) and
//                                 the line graph window open; prints the peak
//                                 resident size (KiB).
//   memory_windows repeat DUMP N  the same road, then the dump analysed N times
//                                 more into the result window, each time with
//                                 the bar chart's all-items text and a redraw of
//                                 the line graph; prints the peak resident size
//                                 before and after the N analyses.
// The windows use the scripted services, so that nothing waits for a person.
#include <QAction>
#include <QApplication>
#include <QPushButton>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "peak.h"

#include "analysis/store.h"
#include "barchart/bar_chart_window.h"
#include "app/app_setup.h"
#include "linegraph/line_graph_window.h"
#include "result/analyse_dump.h"
#include "ui/app_context.h"
#include "scripted_ui_services.h"
#include "app/main_window.h"
#include "result/result_window.h"

int main(int argc, char* argv[]) {
  if (argc < 3 || (std::strcmp(argv[1], "windows") != 0 && std::strcmp(argv[1], "repeat") != 0)) {
    std::fprintf(stderr, "usage: memory_windows windows DUMP | repeat DUMP N\n");
    return 1;
  }
  const bool repeat = std::strcmp(argv[1], "repeat") == 0;
  const int runs = repeat && argc > 3 ? std::atoi(argv[3]) : 0;
  QApplication app(argc, argv);
  murelka::SetUpApplication(app);

  murelka::ScriptedUiServices ui;
  murelka::AppContext ctx(ui, murelka::TheStore());
  murelka::MainWindow main(ctx);
  bench::ShowUntilPainted(main);

  murelka::ResultWindow result(ctx, &main);
  result.setFileCaption(QString::fromLocal8Bit(argv[2]));
  murelka::AnalyseIntoResultWindow(ctx, result);
  if (result.report().isEmpty()) {
    std::fprintf(stderr, "memory_windows: %s was not analysed\n", argv[2]);
    return 2;
  }
  bench::ShowUntilPainted(result);

  QString title = QStringLiteral("太陽電池発生電流");
  murelka::BarChartWindow chart(ctx, title, &result);
  chart.allItemsButton->click();
  bench::ShowUntilPainted(chart);
  murelka::LineGraphWindow graph(ctx, title, &chart);
  bench::ShowUntilPainted(graph);

  const long before = bench::PeakRssKib();
  std::printf("peak_rss_kib %ld\n", before);
  if (!repeat) return 0;

  // Two items of the line graph's menu, drawn in turn.
  QAction* items[] = {graph.findChild<QAction*>(QStringLiteral("BatAmp")),
                      graph.findChild<QAction*>(QStringLiteral("SunAmp"))};
  if (!items[0] || !items[1]) {
    std::fprintf(stderr, "memory_windows: the line graph's item menu has changed\n");
    return 2;
  }
  for (int i = 0; i < runs; ++i) {
    ui.calls.clear();  // the scripted services' own record, not the program's memory
    murelka::AnalyseIntoResultWindow(ctx, result);
    chart.allItemsButton->click();
    items[i % 2]->trigger();
    QApplication::processEvents();
  }
  const long after = bench::PeakRssKib();
  std::printf("peak_rss_kib_after %ld runs %d growth_kib %ld\n", after, runs, after - before);
  return 0;
}
