// The 23 telemetry items by item number k (the index into ItemMax), and where
// each item's value text of a frame is kept. One table serves the report's
// maxima, the bar chart, the line graph, the CSV export and every item menu.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "analysis/store.h"

namespace murelka {

enum class ValueList { Spin, Sun, Grid };

// Submenu of the item menus on the bar chart and line graph windows.
enum class ItemGroup { Amp, Vol, Watt, Temp, None };

struct ItemInfo {
  int k;                       // item number
  std::string_view title;      // title text; also the menu caption (but see oresCaption)
  std::string_view grphName;   // menu control on the bar chart window ("" when not graphable)
  std::string_view oresName;   // menu control on the line graph window
  std::string_view oresCaption;// menu caption on the line graph window
  ItemGroup group;
  std::string_view unit;       // engineering unit, for the CSV header
  std::string_view csvName;    // CSV column name
  ValueList list;
  int frameRow;                // value cell: grid row 6f + frameRow ...
  int column;                  // ... and this column (Grid items only)
};

// Figures from the satellite's telemetry format: which byte of the frame holds what.
inline constexpr std::array<ItemInfo, kItemCount> kItems{{
    {0, "スピン周期", "Spin", "Spin", "スピン周期", ItemGroup::None, "ms", "spin_period_ms", ValueList::Spin, 0, 0},
    {1, "太陽角", "SunAngle", "SunAngle", "太陽角", ItemGroup::None, "deg", "sun_angle_deg", ValueList::Sun, 0, 0},
    {2, "太陽電池発生電流", "SunAmp", "SunAmp", "太陽電池発生電流", ItemGroup::Amp, "mA", "solar_cell_current_mA", ValueList::Grid, 1, 5},
    {3, "バッテリ充放電電流", "BatAmp", "BatAmp", "バッテリー充放電電流", ItemGroup::Amp, "mA", "battery_current_mA", ValueList::Grid, 1, 6},
    {4, "バッテリ端子電圧", "BatAVol", "BatAVol", "バッテリ端子電圧", ItemGroup::Vol, "V", "battery_voltage_V", ValueList::Grid, 1, 7},
    {5, "バッテリ中間端子電圧", "BatBVol", "BatBVol", "バッテリ中間端子電圧", ItemGroup::Vol, "V", "battery_middle_voltage_V", ValueList::Grid, 1, 8},
    {6, "バス電圧", "BusVol", "BusVol", "バス電圧", ItemGroup::Vol, "V", "bus_voltage_V", ValueList::Grid, 1, 9},
    {7, "＋５Ｖ安定化電圧", "Vol5", "Vol5", "＋５Ｖ安定化電圧", ItemGroup::Vol, "V", "plus5V_regulated_V", ValueList::Grid, 2, 0},
    {8, "－５Ｖ安定化電圧", "Vol_5", "Vol_5", "－５Ｖ安定化電圧", ItemGroup::Vol, "V", "minus5V_regulated_V", ValueList::Grid, 2, 1},
    {9, "＋10Ｖ安定化電圧", "Vol10", "Vol10", "＋10Ｖ安定化電圧", ItemGroup::Vol, "V", "plus10V_regulated_V", ValueList::Grid, 2, 2},
    {10, "アナログ送信電力", "AnalWatt", "AnalWatt", "アナログ送信電力", ItemGroup::Watt, "mW", "analog_tx_power_mW", ValueList::Grid, 2, 3},
    {11, "デジタル送信電力", "DegiWatt", "DegiWatt", "デジタル送信電力", ItemGroup::Watt, "mW", "digital_tx_power_mW", ValueList::Grid, 2, 4},
    {12, "バッテリセル温度", "BatTemp", "ButTemp", "バッテリセル温度", ItemGroup::Temp, "C", "battery_cell_temp_C", ValueList::Grid, 2, 5},
    {13, "構体温度１", "KouTemp1", "KouTemp1", "構体温度１", ItemGroup::Temp, "C", "structure_temp1_C", ValueList::Grid, 2, 6},
    {14, "構体温度２", "KouTemp2", "KouTemp2", "構体温度２", ItemGroup::Temp, "C", "structure_temp2_C", ValueList::Grid, 2, 7},
    {15, "構体温度３", "KouTemp3", "KouTemp3", "構体温度３", ItemGroup::Temp, "C", "structure_temp3_C", ValueList::Grid, 2, 8},
    {16, "構体温度４", "KouTemp4", "KouTemp4", "構体温度４", ItemGroup::Temp, "C", "structure_temp4_C", ValueList::Grid, 2, 9},
    {17, "地磁気センサーＸ軸", "", "", "", ItemGroup::None, "nT", "magnetometer_x_nT", ValueList::Grid, 4, 2},
    {18, "地磁気センサーＺ軸", "", "", "", ItemGroup::None, "nT", "magnetometer_z_nT", ValueList::Grid, 4, 3},
    {19, "太陽電池パネル温度１", "SunTemp1", "SunTemp1", "太陽電池パネル温度１", ItemGroup::Temp, "C", "solar_panel_temp1_C", ValueList::Grid, 4, 8},
    {20, "太陽電池パネル温度２", "SunTemp2", "SunTemp2", "太陽電池パネル温度２", ItemGroup::Temp, "C", "solar_panel_temp2_C", ValueList::Grid, 4, 9},
    {21, "太陽電池パネル温度３", "SunTemp3", "SunTemp3", "太陽電池パネル温度３", ItemGroup::Temp, "C", "solar_panel_temp3_C", ValueList::Grid, 5, 4},
    {22, "デジタル送信機温度", "DegiTemp", "DegiTemp", "デジタル送信機温度", ItemGroup::Temp, "C", "digital_tx_temp_C", ValueList::Grid, 5, 3},
}};

constexpr bool IsGraphable(const ItemInfo& item) { return !item.grphName.empty(); }

// The 21 graphable items in the order of the item menus and the all-items bar
// chart (currents, voltages, powers, temperatures, then spin and sun angle).
inline constexpr std::array<int, 21> kMenuOrder{2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12,
                                                13, 14, 15, 16, 19, 20, 21, 22, 0, 1};

// The stored value text of item `k` for frame `f`.
inline const std::string& ItemValueText(const TelemetryStore& store, const ItemInfo& item, int f) {
  switch (item.list) {
    case ValueList::Spin: return store.SpinData[f];
    case ValueList::Sun: return store.SunData[f];
    case ValueList::Grid: break;
  }
  return store.TlmData[f * kRowsPerFrame + item.frameRow][item.column];
}

// The item whose title text equals `title` exactly, among the graphable items in
// item-number order; nullptr when none does.
const ItemInfo* FindItemByTitle(std::string_view title);
// The graphable item whose bar chart menu control is `name` (or, with
// `lineGraphNames`, whose line graph menu control is `name`); nullptr when none.
const ItemInfo* FindItemByName(std::string_view name, bool lineGraphNames = false);

}  // namespace murelka
