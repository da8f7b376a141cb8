/*
 * Collects one point per usable dump for the item named on the command line, then draws them as a
 * trend chart and writes it in the format the output name asks for: vector SVG, or a PNG or BMP
 * raster. Statuses from reading the dumps and from writing are combined by taking the larger.
 */
#include "cli/trend_command.h"

#include <QPainter>

#include <algorithm>
#include <string>

#include "analysis/store.h"
#include "analysis/translation.h"
#include "cli/many_dumps.h"
#include "cli/output.h"
#include "cli/output_plan.h"
#include "cli/svg_picture.h"
#include "drawing/graph_drawing.h"
#include "drawing/picture_file.h"
#include "drawing/trend_drawing.h"

namespace murelka {

int RunTrend(const CommandLine& line, const std::vector<std::string>& dumps) {
  const ItemInfo& item = *line.item;
  TrendChart chart;
  chart.title = Tr(item.title);
  chart.unit = item.unit;
  TelemetryStore& store = TheStore();
  std::size_t used = 0;
  int status = ForEachDump(
      dumps,
      [&](const std::string&, std::int64_t modified) {
        TrendPoint point;
        if (SummariseItem(store, item, modified, point)) chart.points.push_back(point);
      },
      used);
  if (chart.points.empty()) {
    // No dump could be used at all; the status from ForEachDump is returned as it stands, with no
    // further message.
    if (used == 0) return status;
    Err("murelka-cli: " + Fill(Tr("no dump holds a value of %1"), {item.barChartName}) + "\n");
    return std::max(status, static_cast<int>(kNoFrame));
  }
  const PictureFormat format = TrendPictureFormat(line.output);
  const std::string bytes = format == PictureFormat::Svg
                                ? SvgPicture(TrendImageSize(), chart.title,
                                             [&](QPainter& painter) { DrawTrend(painter, TrendImageSize(), chart); })
                                : EncodePicture(TrendImage(chart), format);
  return std::max(status, WriteOutput(line.output, bytes));
}

}  // namespace murelka
