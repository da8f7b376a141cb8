/*
 * Builds the bar chart text. For each bar item it writes the heading, then one line for each
 * present frame: a fixed-width frame label, the item's value text, the unit, and as many '#' marks
 * as MarkCount gives. Lines end in CR LF. Frames are taken from the first one and stop at the
 * first frame that is absent.
 */
#include "barchart/chart_text.h"

#include <cmath>

#include "analysis/textcell.h"

namespace murelka {

// Scale legends: one mark stands for the amount in the heading; a negative
// amount counts the negated value, so that negative readings get bars.
const std::array<BarItem, 21> kBarItems{{
    {2, "太陽電池発生電流 (# 50mA)", MarkRule::Divide, 50, "[mA] : ", "[mA] : "},
    {3, "バッテリ充放電電流 (# -20mA)", MarkRule::Divide, -20, "[mA] : ", "[mA] : "},
    {4, "バッテリ端子電圧 (# 1V)", MarkRule::Divide, 1, " [V] : ", "[V] : "},
    {5, "バッテリ中間端子電圧 (# 1V)", MarkRule::Divide, 1, " [V] : ", "[V] : "},
    {6, "バス電圧 (# 1V)", MarkRule::Divide, 1, " [V] : ", "[V] : "},
    {7, "＋５Ｖ安定化電圧 (# 1V)", MarkRule::Divide, 1, " [V] : ", "[V] : "},
    {8, "－５Ｖ安定化電圧 (# -1V)", MarkRule::Negate, 1, " [V] : ", "[V] : "},
    {9, "＋10Ｖ安定化電圧 (# 1V)", MarkRule::Divide, 1, " [V] : ", "[V] : "},
    {10, "アナログ送信電力 (# 20mW)", MarkRule::AbsDivide, 20, "[mW] : ", "[mW] : "},
    {11, "デジタル送信電力 (# 50mW)", MarkRule::Divide, 50, "[mW] : ", "[mW] : "},
    {12, "バッテリセル温度 (# 1C)", MarkRule::Divide, 1, " [C] : ", "[C] : "},
    {13, "構体温度１ (# 1C)", MarkRule::Divide, 1, " [C] : ", "[C] : "},
    {14, "構体温度２ (# 1C)", MarkRule::Divide, 1, " [C] : ", "[C] : "},
    {15, "構体温度３ (# 1C)", MarkRule::Divide, 1, " [C] : ", "[C] : "},
    {16, "構体温度４ (# 1C)", MarkRule::Divide, 1, " [C] : ", "[C] : "},
    {19, "太陽電池パネル温度１ (# 1C)", MarkRule::Divide, 1, " [C] : ", "[C] : "},
    {20, "太陽電池パネル温度２ (# 1C)", MarkRule::Divide, 1, " [C] : ", "[C] : "},
    {21, "太陽電池パネル温度３ (# 1C)", MarkRule::Divide, 1, " [C] : ", "[C] : "},
    {22, "デジタル送信機温度 (# 1C)", MarkRule::Divide, 1, " [C] : ", "[C] : "},
    {0, "スピン周期 (# 1sec)", MarkRule::Divide, 1000, "[ms] : ", "[msec] : "},
    {1, "太陽角 (# 5deg)", MarkRule::Divide, 5, " [d] : ", "[deg] : "},
}};

const BarItem* FindBarItem(int k) {
  // The search is linear over the 21 entries and returns the first whose item number matches.
  for (const BarItem& item : kBarItems)
    if (item.k == k) return &item;
  return nullptr;
}

int MarkCount(std::string_view valueText, const BarItem& item) {
  const auto value = StrictNumber(valueText);
  // The text is parsed with StrictNumber; text it does not parse gets no marks.
  if (!value) return 0;  // not a number: the line is written without marks
  double marks = *value;
  switch (item.rule) {
    // For example, "275" on the solar current item gives 275 / 50 = 5.5, which rounds to 6 marks.
    // "-45" on the battery current item gives -45 / -20 = 2.25, which rounds to 2.
    case MarkRule::Divide: marks = marks / item.divisor; break;
    // Negate ignores the divisor. For example, "-4.9" becomes 4.9 and rounds to 5 marks.
    case MarkRule::Negate: marks = -marks; break;
    // AbsDivide counts the magnitude, so "-60" on the analog power item gives 3 marks.
    case MarkRule::AbsDivide: marks = std::fabs(marks) / item.divisor; break;
  }
  marks = RoundHalfEven(marks);
  // The negated test also sends NaN to 0, because NaN fails both comparisons.
  if (!(marks >= -32768 && marks <= 32767)) return 0;  // does not fit in 16 bits
  // Counts that fit but are zero or negative give no marks.
  return marks > 0 ? static_cast<int>(marks) : 0;
}

namespace {

// " ( Data 1 )" to " ( Data20 )": always 11 characters, a blank before a single digit.
struct FrameLabels {
  std::array<std::string, kMaxFrames> text;
  FrameLabels() {
    for (int f = 0; f < kMaxFrames; ++f)
      text[f] = (f + 1 < 10 ? " ( Data " : " ( Data") + std::to_string(f + 1) + " )";
  }
  const std::string& operator[](int f) const { return text[f]; }
};
const FrameLabels kFrameLabels;

void AppendFrameLines(std::string& out, const TelemetryStore& store, const BarItem& bar,
                      bool allItems) {
  // kItems is indexed directly by the bar item's number k.
  const ItemInfo& item = kItems[bar.k];
  const std::string_view unit = allItems ? bar.unitAllItems : bar.unitSingle;
  // The loop stops at the first absent frame, so frames after a gap are never charted.
  for (int f = 0; f < kMaxFrames && store.FramePresent(f); ++f) {
    const std::string& value = ItemValueText(store, item, f);
    out.append(kFrameLabels[f]).append(value).append(unit);
    out.append(static_cast<std::size_t>(MarkCount(value, bar)), '#');
    out.append("\r\n");
  }
}

}  // namespace

std::string BuildItemChart(const TelemetryStore& store, const BarItem& item) {
  std::string out;
  out.reserve(1024);
  // A single-item chart puts a blank line after its heading. The all-items chart does not.
  out.append(item.heading).append("\r\n\r\n");
  AppendFrameLines(out, store, item, false);
  return out;
}

std::string BuildAllItemsChart(const TelemetryStore& store) {
  std::string out;
  out.reserve(16 * 1024);
  bool first = true;
  for (const BarItem& item : kBarItems) {
    // A blank line separates items, with none before the first item.
    if (!first) out.append("\r\n");
    first = false;
    out.append(item.heading).append("\r\n");
    AppendFrameLines(out, store, item, true);
  }
  return out;
}

}  // namespace murelka
