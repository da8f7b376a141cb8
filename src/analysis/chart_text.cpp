#include "analysis/chart_text.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "analysis/textcell.h"

namespace murelka {

namespace {

// The item's rule applied to a value, rounded with halves to even.
int MarksFor(double value, const ItemInfo& item) {
  const double marks = (item.barRule == MarkRule::AbsDivide ? std::fabs(value) : value) / item.unitsPerMark;
  // No marks for a count of zero or less (or not a number), nor for one that
  // rounds beyond 16 bits (32767.5 rounds to 32768).
  if (!(marks > 0) || marks >= 32767.5) return 0;
  // Adding and taking away 2^52 rounds to an integer, halves to even, as
  // RoundHalfEven does.
  return static_cast<int>((marks + 0x1p52) - 0x1p52);
}

bool IsDigit(char c) { return static_cast<unsigned>(c - '0') < 10U; }

// The number of a value cell as the analysis writes it: 8 characters, blanks,
// an optional minus, digits, a point and one digit; false for any other text.
// The value is the one StrictNumber gives: the tenths divided by ten, one
// rounding of an exact quotient.
bool TenthsCellValue(std::string_view text, double& value) {
  if (text.size() != kCellWidth) return false;
  const char* t = text.data();
  if (t[6] != '.' || !IsDigit(t[7])) return false;
  std::uint64_t tenths = static_cast<unsigned>(t[7] - '0');
  std::uint64_t scale = 10;
  int i = 5;
  for (; i >= 0 && IsDigit(t[i]); --i, scale *= 10) tenths += static_cast<unsigned>(t[i] - '0') * scale;
  if (i == 5) return false;  // no digit before the point
  const bool negative = i >= 0 && t[i] == '-';
  if (negative) --i;
  for (; i >= 0; --i)  // blanks before
    if (t[i] != ' ') return false;
  value = static_cast<double>(tenths) / 10.0;
  if (negative) value = -value;
  return true;
}

int CellMarkCount(std::string_view valueText, const ItemInfo& item) {
  double value;
  if (TenthsCellValue(valueText, value)) return MarksFor(value, item);
  return MarkCount(valueText, item);
}

}  // namespace

int MarkCount(std::string_view valueText, const ItemInfo& item) {
  const auto value = StrictNumber(valueText);
  if (!value) return 0;  // not a number: the line is written without marks
  return MarksFor(*value, item);
}

namespace {

// " ( Data 1 )" to " ( Data20 )": always 11 characters, a blank before a single digit.
constexpr std::size_t kFrameLabelWidth = 11;
struct FrameLabels {
  std::array<std::string, kMaxFrames> text;
  FrameLabels() {
    for (int f = 0; f < kMaxFrames; ++f) text[f] = (f + 1 < 10 ? " ( Data " : " ( Data") + std::to_string(f + 1) + " )";
  }
  const std::string& operator[](int f) const { return text[f]; }
};
const FrameLabels kFrameLabels;

// The lines of one item, one per present frame: label, value text, unit, marks.
// The marks are counted first, so that the room of the lines is known.
struct ItemLines {
  std::string_view unit;
  std::array<const std::string*, kMaxFrames> values;
  std::array<int, kMaxFrames> marks;
  std::size_t room = 0;  // bytes of all the lines
};

int PresentFrames(const TelemetryStore& store) {
  int frames = 0;
  while (frames < kMaxFrames && store.FramePresent(frames)) ++frames;
  return frames;
}

// The unit after each value: "[unit] : " in a single item's chart; in the
// all-items chart the short unit, right-justified to 7 characters so that all
// bars start in one column.
struct ChartUnits {
  std::array<std::string, kItemCount> single, allItems;
  ChartUnits() {
    for (const ItemInfo& item : kItems) {
      single[item.k] = "[" + std::string(item.unit) + "] : ";
      allItems[item.k] = RightJustify("[" + std::string(item.allItemsUnit) + "] : ", 7);
    }
  }
};
const ChartUnits kChartUnits;

void CountLines(const TelemetryStore& store, int frames, const ItemInfo& item, bool allItems, ItemLines& lines) {
  lines.unit = allItems ? kChartUnits.allItems[item.k] : kChartUnits.single[item.k];
  lines.room = 0;
  for (int f = 0; f < frames; ++f) {
    const std::string& value = ItemValueText(store, item, f);
    lines.values[f] = &value;
    lines.marks[f] = CellMarkCount(value, item);
    lines.room += kFrameLabelWidth + value.size() + lines.unit.size() + static_cast<std::size_t>(lines.marks[f]) + 2;
  }
}

// Makes the lines' room filled with marks and writes the rest of each line over it.
void AppendLines(std::string& out, int frames, const ItemLines& lines) {
  const std::size_t start = out.size();
  out.resize(start + lines.room, '#');
  char* p = out.data() + start;
  const std::string_view unit = lines.unit;
  for (int f = 0; f < frames; ++f) {
    std::memcpy(p, kFrameLabels[f].data(), kFrameLabelWidth);
    p += kFrameLabelWidth;
    const std::string& value = *lines.values[f];
    if (value.size() == kCellWidth)
      std::memcpy(p, value.data(), kCellWidth);
    else
      std::memcpy(p, value.data(), value.size());
    p += value.size();
    if (unit.size() == 7)  // every unit of the all-items chart
      std::memcpy(p, unit.data(), 7);
    else
      std::memcpy(p, unit.data(), unit.size());
    p += unit.size() + static_cast<std::size_t>(lines.marks[f]);
    std::memcpy(p, "\r\n", 2);
    p += 2;
  }
}

}  // namespace

std::string BuildItemChart(const TelemetryStore& store, const ItemInfo& item) {
  const int frames = PresentFrames(store);
  ItemLines lines;
  CountLines(store, frames, item, false, lines);
  std::string out;
  out.reserve(Tr(item.barHeading).size() + 4 + lines.room);
  out.append(Tr(item.barHeading)).append("\r\n\r\n");
  AppendLines(out, frames, lines);
  return out;
}

std::string BuildAllItemsChart(const TelemetryStore& store) {
  const int frames = PresentFrames(store);
  std::array<ItemLines, kMenuOrder.size()> items;
  std::size_t room = 0;
  for (std::size_t i = 0; i < kMenuOrder.size(); ++i) {
    if (!store.ItemHeld[kMenuOrder[i]]) continue;  // not in this file at all
    CountLines(store, frames, kItems[kMenuOrder[i]], true, items[i]);
    room += 2 + Tr(kItems[kMenuOrder[i]].barHeading).size() + 2 + items[i].room;
  }
  std::string out;
  out.reserve(room);
  for (std::size_t i = 0; i < kMenuOrder.size(); ++i) {
    if (!store.ItemHeld[kMenuOrder[i]]) continue;
    if (!out.empty()) out.append("\r\n");
    out.append(Tr(kItems[kMenuOrder[i]].barHeading)).append("\r\n");
    AppendLines(out, frames, items[i]);
  }
  return out;
}

}  // namespace murelka
