#include "app/wiring.h"

#include "barchart/bar_chart_window.h"
#include "ui/app_context.h"

namespace murelka {

void WireWindows(AppContext& ctx) {
  // The bar chart folder sets ctx.openBarChart here: empty BarChartWindow's chartTextEdit, put
  // the caption into its dumpPathLabel, show it modally over the opener.
  WireBarChart(ctx);
}

}  // namespace murelka
