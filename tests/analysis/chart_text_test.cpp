/*
 * Tests the text bar charts drawn from a TelemetryStore: one item's chart, the chart of all items,
 * the mark count per value, the frame labels, and what happens when a frame is missing or there
 * are no frames. StoreWith builds each store. It marks a frame present through column 1 of the
 * frame's first byte row. It puts the value where the item's list keeps it: SpinData, SunData or a
 * value cell. The expected texts show the two layouts. An item chart puts a blank line between its
 * heading and its bars. In the all-items chart each heading is followed directly by its bars, and
 * a blank line separates the sections.
 */
#include <gtest/gtest.h>

#include "analysis/chart_text.h"
#include "test_support.h"

namespace murelka {
namespace {

using testing::Lines;

// A store with `frames` present frames and the given text in one item's cells.
TelemetryStore StoreWith(int frames, int k, const std::string& value) {
  TelemetryStore store;
  for (int f = 0; f < frames; ++f) {
    // Frame presence is read from this cell; SectionsStopAtTheFirstMissingFrame clears it to
    // remove one frame.
    store.byteCells[f * kRowsPerFrame][1] = "3";
    const ItemInfo& item = kItems[k];
    // The spin and sun items keep one text per frame in their own arrays, not in the value grid.
    if (item.list == ValueList::Spin)
      store.SpinData[f] = value;
    else if (item.list == ValueList::Sun)
      store.SunData[f] = value;
    else
      store.valueCells[f * kRowsPerFrame + item.frameRow][item.column] = value;
  }
  return store;
}

// A value of 1235.3 mA at 50 mA per mark is 24.7 marks, which rounds to 25.
TEST(BarChart, SingleItemSample) {
  const auto store = StoreWith(1, 2, "  1235.3");
  EXPECT_EQ(BuildItemChart(store, kItems[2]),
            "太陽電池発生電流 (# 50mA)\r\n\r\n ( Data 1 )  1235.3[mA] : #########################\r\n");
}

TEST(BarChart, AllItemsSample) {
  auto store = StoreWith(1, 2, "  1235.3");
  store.valueCells[1][6] = "  -118.4";
  store.valueCells[1][7] = "    15.8";
  const auto lines = Lines(BuildAllItemsChart(store));
  // The first three sections: a heading, one bar and a blank line each. Here -118.4 / -20 = 5.92
  // gives 6 marks, and 15.8 / 1 gives 16.
  const std::vector<std::string> start(lines.begin(), lines.begin() + 8);
  EXPECT_EQ(start, (std::vector<std::string>{"太陽電池発生電流 (# 50mA)",
                                             " ( Data 1 )  1235.3[mA] : #########################", "",
                                             "バッテリ充放電電流 (# -20mA)", " ( Data 1 )  -118.4[mA] : ######", "",
                                             "バッテリ端子電圧 (# 1V)", " ( Data 1 )    15.8 [V] : ################"}));
  // Twenty-one sections of three lines each, less one line.
  EXPECT_EQ(lines.size(), 21u * 3 - 1);
}

// Frames 1 to 9 get a blank before the digit, so " ( Data 9 )" and " ( Data10 )" are both 11
// characters wide.
TEST(BarChart, FrameLabelsStayElevenCharactersWide) {
  const auto lines = Lines(BuildItemChart(StoreWith(20, 2, "    98.0"), kItems[2]));
  // A heading, a blank line and 20 bars. Each bar has 2 marks, since 98.0 / 50 = 1.96.
  ASSERT_EQ(lines.size(), 22u);
  EXPECT_EQ(lines[2 + 8], " ( Data 9 )    98.0[mA] : ##");
  EXPECT_EQ(lines[2 + 9], " ( Data10 )    98.0[mA] : ##");
  EXPECT_EQ(lines[2 + 19].substr(0, 11), " ( Data20 )");
}

// Each case gives an item index, a cell text and the marks it should give. Halves go to even:
// 125/50 = 2.5 gives 2 and 175/50 = 3.5 gives 4. A negative quotient gives none, as with 118.4 /
// -20. So do texts that are not numbers and the sun's bit-pattern cells "0       " and "10000000".
TEST(BarChart, MarkRules) {
  const struct {
    int k;
    const char* value;
    int marks;
  } cases[] = {
      {2, "   125.0", 2},
      {2, "   175.0", 4},
      {2, "    24.9", 0},
      {1, "    22.5", 4},
      {1, "    27.5", 6},
      {12, "    22.5", 22},
      {12, "    23.5", 24},
      {19, "    -5.0", 0},
      {3, "   118.4", 0},
      {3, "  -118.4", 6},
      {8, "    -4.9", 5},
      {10, "   -91.6", 5},
      {0, " 25274.0", 25},
      {1, "    19.5", 4},
      {1, "0       ", 0},
      {1, "10000000", 0},
      {12, "  abc   ", 0},
      {16, "99999999", 0},
      // Halves to even, and the edge of 16 bits.
      {3, "   -10.0", 0},
      {3, "   -30.0", 2},
      {3, "   -50.0", 2},
      {12, " 32766.5", 32766},
      {12, " 32767.4", 32767},
      {12, " 32767.5", 0},
      {12, "    -0.0", 0},
      // Texts that are not quite a value cell are read as numbers all the same, or not.
      {2, "  125.0 ", 2},
      {2, "\t 125.0", 2},
      {2, " 125.00", 2},
      {2, "    125.", 2},
      {2, " 1 125.0", 0},
      {2, "-  125.0", 0},
      {2, "  --12.3", 0},
      {2, "     .5", 0},
      {2, "   +125.0", 2},
      {2, "125", 2},
  };
  for (const auto& c : cases) {
    const ItemInfo& bar = kItems[c.k];
    EXPECT_EQ(MarkCount(c.value, bar), c.marks) << "item " << c.k << " value '" << c.value << "'";
    // The line is written in full whatever the count.
    const auto lines = Lines(BuildItemChart(StoreWith(1, c.k, c.value), bar));
    EXPECT_EQ(lines[2],
              std::string(" ( Data 1 )") + c.value + "[" + std::string(bar.unit) + "] : " + std::string(c.marks, '#'));
  }
}

// Frame 4 is missing, so only frames 1 to 3 are drawn and the present frame 5 is ignored. Each
// item chart has 2 + 3 lines, and each all-items section has a heading, 3 bars and a blank line.
TEST(BarChart, SectionsStopAtTheFirstMissingFrame) {
  auto store = StoreWith(5, 2, "   100.0");
  store.byteCells[18][1].clear();  // frame 4 missing, frame 5 present
  for (int k : kMenuOrder) EXPECT_EQ(Lines(BuildItemChart(store, kItems[k])).size(), 5u) << k;
  const auto all = Lines(BuildAllItemsChart(store));
  EXPECT_EQ(all.size(), 21u * 5 - 1);
}

// With no frame, each section is just its heading and the blank line after it. That gives 21 × 2 −
// 1 lines, with the text still ending in CRLF.
TEST(BarChart, NoFrameGivesHeadingsOnly) {
  TelemetryStore store;
  EXPECT_EQ(BuildItemChart(store, kItems[1]), "太陽角 (# 5deg)\r\n\r\n");
  const auto all = BuildAllItemsChart(store);
  EXPECT_EQ(Lines(all).size(), 41u);
  EXPECT_EQ(all.substr(all.size() - 2), "\r\n");
}

}  // namespace
}  // namespace murelka
