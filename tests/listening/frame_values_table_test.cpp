// The listening window's table of frames: a column for each line that holds a
// frame, the report's values in it; pieces of the copy without a frame (what
// was heard before the first HI, groups beyond a frame's 24th) add none.
#include <QHeaderView>
#include <QTableWidgetItem>
#include <gtest/gtest.h>

#include "analysis/cw.h"
#include "analysis/items.h"
#include "analysis/store.h"
#include "listening/frame_values_table.h"

namespace murelka {
namespace {

TEST(FrameValuesTable, AColumnForEachFrameWithTheReportsValues) {
  const std::string frame = "HI HI 8A 03 88 D5 41 7C 20 9E 55 60 63 5B 2C 7A 8E 80 9A 3A 94 9C A0 9B A3 24";
  const std::string cut = "HI HI 8B 03 87 ?4 42";
  TelemetryStore expected;
  RunCwAnalysis(expected, frame + "\n" + cut + "\n");
  FrameValuesTable table;
  for (const std::string& line : {std::string("?I"), frame, std::string("?? E3 24"), cut}) table.AddFrame(line);
  ASSERT_EQ(table.columnCount(), 2);
  EXPECT_EQ(table.horizontalHeaderItem(1)->text(), "2");
  ASSERT_EQ(table.rowCount(), 13);
  int row = 0;
  for (const ItemInfo& item : kItems) {
    if (!expected.ItemHeld[item.k]) continue;
    SCOPED_TRACE(item.barChartName.data());
    EXPECT_TRUE(table.verticalHeaderItem(row)->text().endsWith(QString::fromUtf8(item.unit.data(), item.unit.size()) + "]"));
    for (int f = 0; f < 2; ++f)
      EXPECT_EQ(table.item(row, f)->text().toStdString(), std::string(ItemValueText(expected, item, f)).substr(
                                                              ItemValueText(expected, item, f).find_first_not_of(' ')));
    ++row;
  }
  EXPECT_EQ(table.item(0, 1)->text(), "--") << "a channel the cut frame lacks";
  table.Clear();
  EXPECT_EQ(table.columnCount(), 0);
}

}  // namespace
}  // namespace murelka
