#include "shell/wiring.h"

#include "barchart/bar_chart_window.h"
#include "shell/app_context.h"

namespace murelka {

void WireWindows(AppContext& ctx) {
  // The bar chart folder sets ctx.openBarChart here: empty TlmGrph's Text1, put
  // the caption into its TlmFile, show it modally over the opener.
  WireBarChart(ctx);
}

}  // namespace murelka
