// The three print commands of the program (the result window's 印刷, the bar
// chart window's 印刷 and the line graph window's 印刷 menu command), run on
// windows loaded from one analysed dump, with the texts and the picture that
// each of them prints.
#pragma once

#include <QImage>
#include <QPushButton>
#include <QAction>
#include <QString>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "analysis/analysis.h"
#include "files/dump_file.h"
#include "analysis/items.h"
#include "analysis/chart_text.h"
#include "barchart/bar_chart_window.h"
#include "linegraph/line_graph_window.h"
#include "ui/app_context.h"
#include "scripted_ui_services.h"
#include "result/result_window.h"

namespace murelka::testing {

// Twenty frames whose values wander: the line graph has twenty markers.
inline const std::string kPrintDump = MURELKA_SOURCE_DIR "/tests/data/twenty_frames.txt";

struct PrintedMatter {
  QString report;     // the result window's report
  QString chartText;  // the bar chart window's text (every item)
  QImage graph;       // the line graph window's picture (battery voltage)
};

struct PrintCommand {
  const char* name;
  // Loads the window over `opener` from ctx.store and runs its print command.
  std::function<void(AppContext& ctx, const PrintedMatter& matter, QWidget& opener)> run;
};

inline QString GraphTitle() {
  return QString::fromUtf8(kItems[5].title.data(), static_cast<qsizetype>(kItems[5].title.size()));
}

// Analyses the dump into ctx.store and gathers what the commands print.
inline PrintedMatter Analysed(AppContext& ctx, QWidget& opener) {
  PrintedMatter matter;
  const DumpLoad load = LoadDumpFile(kPrintDump);
  EXPECT_TRUE(load.ok) << load.reason;
  matter.report = QString::fromStdString(RunAnalysis(ctx.store, load.bytes).report);
  matter.chartText = QString::fromStdString(BuildAllItemsChart(ctx.store));
  LineGraphWindow graph(ctx, GraphTitle(), &opener);
  matter.graph = graph.image();
  return matter;
}

inline std::vector<PrintCommand> PrintCommands() {
  return {
      {"result window",
       [](AppContext& ctx, const PrintedMatter& matter, QWidget& opener) {
         ResultWindow window(ctx, &opener);
         window.setReport(matter.report);
         window.printButton->click();
       }},
      {"bar chart window",
       [](AppContext& ctx, const PrintedMatter& matter, QWidget& opener) {
         QString title;
         BarChartWindow window(ctx, title, &opener);
         window.setChartText(matter.chartText);
         window.printButton->click();
       }},
      {"line graph window",
       [](AppContext& ctx, const PrintedMatter&, QWidget& opener) {
         LineGraphWindow window(ctx, GraphTitle(), &opener);
         window.printAction->trigger();
       }},
  };
}

}  // namespace murelka::testing
