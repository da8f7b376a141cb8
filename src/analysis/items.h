// The 23 telemetry items by item number k (the index into ItemMax): where a
// frame keeps each one, its calibration and every text the program shows of
// it. The one table that the report, both charts, the line graph, the item
// menus and the CSV export read.
#pragma once

#include <array>
#include <cmath>
#include <string>
#include <string_view>

#include "analysis/store.h"
#include "analysis/translation.h"

namespace murelka {

// Where the value text of an item stands in the store.
enum class ValueList { Spin, Sun, Grid };

// How an analogue channel's byte becomes its value (spin period and sun angle
// have decoders of their own: Own).
enum class Formula {
  Own,
  Linear,   // raw * scalePerCount + offset
  Decibel,  // 10 ^ ((raw * scalePerCount + offset) / 10): a level in dBm given in mW
};

// How a value becomes '#' marks in the bar chart: value / unitsPerMark, or its
// magnitude / unitsPerMark (a negative unitsPerMark gives negative readings bars).
enum class MarkRule { Divide, AbsDivide };

// Submenu of the item menus on the bar chart and line graph windows.
enum class ItemGroup { Amp, Vol, Watt, Temp, None };

struct ItemInfo {
  int k;  // item number
  // Position (the satellite's telemetry format: which byte of the frame holds what).
  ValueList list;
  int frameRow;  // byte and value cell: grid row 6f + frameRow ...
  int column;    // ... and this column (Grid items only)
  // Calibration (the satellite's telemetry calibration: engineering unit per count).
  Formula formula;
  double scalePerCount;   // unit per count (Decibel: dBm per count)
  double offset;          // in the unit (Decibel: dBm)
  std::string_view unit;  // as the report writes it: " [unit]"; the bar chart: "[unit] : "
  // The analysis report's line (the program's own report layout).
  std::string_view reportLabel;  // full-width padded to 28 display columns
  // Bar chart (the program's own chart layout); empty heading: no bar chart.
  std::string_view title;       // line graph title; bar chart menu caption
  std::string_view barHeading;  // the title and the amount one mark stands for
  MarkRule barRule;
  double unitsPerMark;            // in the unit
  std::string_view allItemsUnit;  // the unit in the all-items chart, at most 2 characters
  // Item menus of both chart windows and the line graph (-1: not graphable).
  int menuPosition;  // place in the menus and the all-items chart
  ItemGroup group;
  std::string_view barChartName;      // menu control on the bar chart window; the item's name on the command line
  std::string_view lineGraphName;     // menu control on the line graph window
  std::string_view lineGraphCaption;  // menu caption on the line graph window
  // CSV export (the program's own column names, unit last).
  std::string_view csvName;
};

// clang-format off
inline constexpr std::array<ItemInfo, kItemCount> kItems{{
 // k  position                calibration                        unit    report label
 //    title / bar heading / rule / units per mark / all-items unit
 //    menu position / group / bar chart name / line graph name / line graph caption / CSV column
 {0, ValueList::Spin, 0, 0, Formula::Own, 0, 0, "msec", N_("　スピン周期　　　　　　　　"),
  N_("スピン周期"), N_("スピン周期 (# 1sec)"), MarkRule::Divide, 1000, "ms",
  19, ItemGroup::None, "Spin", "Spin", N_("スピン周期"), "spin_period_ms"},
 {1, ValueList::Sun, 0, 0, Formula::Own, 0, 0, "deg", N_("　太陽角(サンアングル)　　　"),
  N_("太陽角"), N_("太陽角 (# 5deg)"), MarkRule::Divide, 5, "d",
  20, ItemGroup::None, "SunAngle", "SunAngle", N_("太陽角"), "sun_angle_deg"},
 {2, ValueList::Grid, 1, 5, Formula::Linear, 9.804, 0, "mA", N_("　太陽電池発生電流　　　　　"),
  N_("太陽電池発生電流"), N_("太陽電池発生電流 (# 50mA)"), MarkRule::Divide, 50, "mA",
  0, ItemGroup::Amp, "SunAmp", "SunAmp", N_("太陽電池発生電流"), "solar_cell_current_mA"},
 {3, ValueList::Grid, 1, 6, Formula::Linear, 19.6, -2000, "mA", N_("　バッテリ充放電電流　　　　"),
  N_("バッテリ充放電電流"), N_("バッテリ充放電電流 (# -20mA)"), MarkRule::Divide, -20, "mA",
  1, ItemGroup::Amp, "BatAmp", "BatAmp", N_("バッテリー充放電電流"), "battery_current_mA"},
 {4, ValueList::Grid, 1, 7, Formula::Linear, 0.10761, 0, "V", N_("　バッテリ端子電圧　　　　　"),
  N_("バッテリ端子電圧"), N_("バッテリ端子電圧 (# 1V)"), MarkRule::Divide, 1, "V",
  2, ItemGroup::Vol, "BatAVol", "BatAVol", N_("バッテリ端子電圧"), "battery_voltage_V"},
 {5, ValueList::Grid, 1, 8, Formula::Linear, 0.04817, 0, "V", N_("　バッテリ中間端子電圧　　　"),
  N_("バッテリ中間端子電圧"), N_("バッテリ中間端子電圧 (# 1V)"), MarkRule::Divide, 1, "V",
  3, ItemGroup::Vol, "BatBVol", "BatBVol", N_("バッテリ中間端子電圧"), "battery_middle_voltage_V"},
 {6, ValueList::Grid, 1, 9, Formula::Linear, 0.09804, 0, "V", N_("　バス電圧　　　　　　　　　"),
  N_("バス電圧"), N_("バス電圧 (# 1V)"), MarkRule::Divide, 1, "V",
  4, ItemGroup::Vol, "BusVol", "BusVol", N_("バス電圧"), "bus_voltage_V"},
 {7, ValueList::Grid, 2, 0, Formula::Linear, 0.02978, 0, "V", N_("　＋５Ｖ安定化電圧　　　　　"),
  N_("＋５Ｖ安定化電圧"), N_("＋５Ｖ安定化電圧 (# 1V)"), MarkRule::Divide, 1, "V",
  5, ItemGroup::Vol, "Vol5", "Vol5", N_("＋５Ｖ安定化電圧"), "plus5V_regulated_V"},
 // The negated scale writes "-(raw * scale)" as the same IEEE operation; the
 // mark count v / -1 is -v exactly.
 {8, ValueList::Grid, 2, 1, Formula::Linear, -0.05956, 0, "V", N_("　－５Ｖ安定化電圧　　　　　"),
  N_("－５Ｖ安定化電圧"), N_("－５Ｖ安定化電圧 (# -1V)"), MarkRule::Divide, -1, "V",
  6, ItemGroup::Vol, "Vol_5", "Vol_5", N_("－５Ｖ安定化電圧"), "minus5V_regulated_V"},
 {9, ValueList::Grid, 2, 2, Formula::Linear, 0.059881, 0, "V", N_("　＋10Ｖ安定化電圧　　　　　"),
  N_("＋10Ｖ安定化電圧"), N_("＋10Ｖ安定化電圧 (# 1V)"), MarkRule::Divide, 1, "V",
  7, ItemGroup::Vol, "Vol10", "Vol10", N_("＋10Ｖ安定化電圧"), "plus10V_regulated_V"},
 {10, ValueList::Grid, 2, 3, Formula::Linear, 6.4997, -98.0863, "mW", N_("　アナログ送信電力　　　　　"),
  N_("アナログ送信電力"), N_("アナログ送信電力 (# 20mW)"), MarkRule::AbsDivide, 20, "mW",
  8, ItemGroup::Watt, "AnalWatt", "AnalWatt", N_("アナログ送信電力"), "analog_tx_power_mW"},
 {11, ValueList::Grid, 2, 4, Formula::Decibel, 0.04586, 21.865, "mW", N_("　デジタル送信電力　　　　　"),
  N_("デジタル送信電力"), N_("デジタル送信電力 (# 50mW)"), MarkRule::Divide, 50, "mW",
  9, ItemGroup::Watt, "DegiWatt", "DegiWatt", N_("デジタル送信電力"), "digital_tx_power_mW"},
 // Temperatures with a negative scale: "offset - raw * scale" as the same IEEE operations.
 {12, ValueList::Grid, 2, 5, Formula::Linear, -0.388375, 81.883, "C", N_("　バッテリセル温度　　　　　"),
  N_("バッテリセル温度"), N_("バッテリセル温度 (# 1C)"), MarkRule::Divide, 1, "C",
  10, ItemGroup::Temp, "BatTemp", "ButTemp", N_("バッテリセル温度"), "battery_cell_temp_C"},
 {13, ValueList::Grid, 2, 6, Formula::Linear, -0.388375, 81.883, "C", N_("　構体温度１　　　　　　　　"),
  N_("構体温度１"), N_("構体温度１ (# 1C)"), MarkRule::Divide, 1, "C",
  11, ItemGroup::Temp, "KouTemp1", "KouTemp1", N_("構体温度１"), "structure_temp1_C"},
 {14, ValueList::Grid, 2, 7, Formula::Linear, -0.388375, 81.883, "C", N_("　構体温度２　　　　　　　　"),
  N_("構体温度２"), N_("構体温度２ (# 1C)"), MarkRule::Divide, 1, "C",
  12, ItemGroup::Temp, "KouTemp2", "KouTemp2", N_("構体温度２"), "structure_temp2_C"},
 {15, ValueList::Grid, 2, 8, Formula::Linear, -0.388375, 81.883, "C", N_("　構体温度３　　　　　　　　"),
  N_("構体温度３"), N_("構体温度３ (# 1C)"), MarkRule::Divide, 1, "C",
  13, ItemGroup::Temp, "KouTemp3", "KouTemp3", N_("構体温度３"), "structure_temp3_C"},
 {16, ValueList::Grid, 2, 9, Formula::Linear, -0.388375, 81.883, "C", N_("　構体温度４　　　　　　　　"),
  N_("構体温度４"), N_("構体温度４ (# 1C)"), MarkRule::Divide, 1, "C",
  14, ItemGroup::Temp, "KouTemp4", "KouTemp4", N_("構体温度４"), "structure_temp4_C"},
 // The magnetometer is reported and exported, never charted.
 {17, ValueList::Grid, 4, 2, Formula::Linear, 490.196, 0, "nT", N_("　地磁気センサーＸ軸　　　　"),
  N_("地磁気センサーＸ軸"), "", MarkRule::Divide, 1, "",
  -1, ItemGroup::None, "", "", "", "magnetometer_x_nT"},
 {18, ValueList::Grid, 4, 3, Formula::Linear, 490.196, 0, "nT", N_("　地磁気センサーＺ軸　　　　"),
  N_("地磁気センサーＺ軸"), "", MarkRule::Divide, 1, "",
  -1, ItemGroup::None, "", "", "", "magnetometer_z_nT"},
 {19, ValueList::Grid, 4, 8, Formula::Linear, 2.26778, -283.67, "C", N_("　太陽電池パネル温度１　　　"),
  N_("太陽電池パネル温度１"), N_("太陽電池パネル温度１ (# 1C)"), MarkRule::Divide, 1, "C",
  15, ItemGroup::Temp, "SunTemp1", "SunTemp1", N_("太陽電池パネル温度１"), "solar_panel_temp1_C"},
 {20, ValueList::Grid, 4, 9, Formula::Linear, 2.26778, -283.67, "C", N_("　太陽電池パネル温度２　　　"),
  N_("太陽電池パネル温度２"), N_("太陽電池パネル温度２ (# 1C)"), MarkRule::Divide, 1, "C",
  16, ItemGroup::Temp, "SunTemp2", "SunTemp2", N_("太陽電池パネル温度２"), "solar_panel_temp2_C"},
 {21, ValueList::Grid, 5, 4, Formula::Linear, 2.26778, -283.67, "C", N_("　太陽電池パネル温度３　　　"),
  N_("太陽電池パネル温度３"), N_("太陽電池パネル温度３ (# 1C)"), MarkRule::Divide, 1, "C",
  17, ItemGroup::Temp, "SunTemp3", "SunTemp3", N_("太陽電池パネル温度３"), "solar_panel_temp3_C"},
 {22, ValueList::Grid, 5, 3, Formula::Linear, -0.388375, 81.883, "C", N_("　デジタル送信機温度　　　　"),
  N_("デジタル送信機温度"), N_("デジタル送信機温度 (# 1C)"), MarkRule::Divide, 1, "C",
  18, ItemGroup::Temp, "DegiTemp", "DegiTemp", N_("デジタル送信機温度"), "digital_tx_temp_C"},
}};
// clang-format on

constexpr bool IsGraphable(const ItemInfo& item) { return item.menuPosition >= 0; }

// The analogue channels are the items from kFirstChannel on, each decoded by
// its formula into its grid cell, in item (and report) order.
inline constexpr int kFirstChannel = 2;
inline constexpr int kChannelCount = kItemCount - kFirstChannel;

constexpr bool ItemTableIsSound() {
  int graphable = 0;
  for (int k = 0; k < kItemCount; ++k) {
    const ItemInfo& item = kItems[k];
    if (item.k != k) return false;
    // Spin period and sun angle first, with decoders of their own; then the channels.
    const ValueList list = k == 0 ? ValueList::Spin : k == 1 ? ValueList::Sun : ValueList::Grid;
    if (item.list != list || (item.formula == Formula::Own) != (k < kFirstChannel)) return false;
    if (item.frameRow < 0 || item.frameRow >= kRowsPerFrame || item.column < 0 || item.column >= kGridColumns)
      return false;
    // A graphable item has every chart and menu text; the all-items units line up in 7 characters.
    if (IsGraphable(item) != !item.barHeading.empty() || IsGraphable(item) != !item.barChartName.empty() ||
        item.allItemsUnit.size() > 2 || item.unitsPerMark == 0)
      return false;
    graphable += IsGraphable(item);
  }
  // The menu positions are 0 .. graphable-1, each once.
  for (int position = 0; position < graphable; ++position) {
    int holders = 0;
    for (const ItemInfo& item : kItems) holders += item.menuPosition == position;
    if (holders != 1) return false;
  }
  return true;
}
static_assert(ItemTableIsSound());

constexpr int CountGraphable() {
  int n = 0;
  for (const ItemInfo& item : kItems) n += IsGraphable(item);
  return n;
}

// The item numbers of the graphable items in menu order (currents, voltages,
// powers, temperatures, then spin and sun angle): the item menus and the
// all-items bar chart.
inline constexpr std::array<int, CountGraphable()> kMenuOrder = [] {
  std::array<int, CountGraphable()> order{};
  for (const ItemInfo& item : kItems)
    if (IsGraphable(item)) order[item.menuPosition] = item.k;
  return order;
}();

// The stored value text of item `k` for frame `f` (the store const or not).
template <typename Store>
auto& ValueCell(Store& store, const ItemInfo& item, int f) {
  switch (item.list) {
    case ValueList::Spin: return store.SpinData[f];
    case ValueList::Sun: return store.SunData[f];
    case ValueList::Grid: break;
  }
  return store.valueCells[f * kRowsPerFrame + item.frameRow][item.column];
}
inline const std::string& ItemValueText(const TelemetryStore& store, const ItemInfo& item, int f) {
  return ValueCell(store, item, f);
}

// The value cell of an item whose value the file does not give (a CW channel
// copied garbled or not at all): no number, so it gets no marks, no point of
// a graph and an empty CSV cell.
inline constexpr std::string_view kUnknownValueCell = "      --";
static_assert(kUnknownValueCell.size() == kCellWidth);

// Whether frame f gives a value of the item: the file holds the item and the
// value was not lost on the way.
inline bool HoldsValue(const TelemetryStore& store, const ItemInfo& item, int f) {
  return store.ItemHeld[item.k] && ItemValueText(store, item, f) != kUnknownValueCell;
}

// An analogue channel's value for its byte `raw` (Linear and Decibel items).
inline double EngineeringValue(const ItemInfo& channel, double raw) {
  const double linear = raw * channel.scalePerCount + channel.offset;
  return channel.formula == Formula::Decibel ? std::pow(10.0, linear / 10.0) : linear;
}

// The item whose title text equals `title` exactly, among the graphable items in
// item-number order; nullptr when none does.
const ItemInfo* FindItemByTitle(std::string_view title);
// The graphable item whose bar chart menu control is `name` (or, with
// `lineGraphNames`, whose line graph menu control is `name`); nullptr when none.
const ItemInfo* FindItemByName(std::string_view name, bool lineGraphNames = false);

}  // namespace murelka
