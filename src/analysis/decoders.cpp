// The frame decoders: status flags, spin period, sun angle and the analogue channels.
#include <array>
#include <cmath>
#include <cstring>
#include <cstdint>
#include <string>

#include "analysis/analysis.h"
#include "analysis/textcell.h"

namespace murelka {

namespace {

constexpr std::string_view kCrLf = "\r\n";

// The whole part of a byte value's magnitude, whose bits the decoders read: bit k
// of a value is the integer part of value / 2^k, taken modulo 2.
std::uint64_t BitSource(double value) {
  const double magnitude = std::fabs(value);
  return magnitude < 9.0e18 ? static_cast<std::uint64_t>(magnitude) : 0;
}
bool Bit(std::uint64_t bits, int k) { return (bits >> k) & 1U; }

std::uint64_t ByteBits(const TelemetryStore& store, int f, int frameRow, int column) {
  return BitSource(NumericValue(store.TlmByte[f * kRowsPerFrame + frameRow][column]));
}

// ---------------------------------------------------------------- status words

enum class FlagKind {
  Left,      // left half of a line: no line end
  Right,     // right half: ends the line
  PairLow,   // lower bit of a two-bit rule: its text and a line end when set
  PairHigh,  // higher bit: its text when set; the "both clear" text when neither is
};

struct StatusFlag {
  int frameRow, column, bit;
  FlagKind kind;
  std::string_view setText;    // chosen when the bit is set
  std::string_view clearText;  // chosen when the bit is clear (PairHigh: both bits clear)
};

// The on-board status flags, in report order: four status bytes at the start of
// the frame and the CW telemetry flag in the second half-frame.
constexpr std::array<StatusFlag, 23> kStatusFlags{{
    {0, 0, 1, FlagKind::Left, "　メインリレー　　　OFF   :  ", "　メインリレー　　　ON    :  "},
    {0, 0, 2, FlagKind::Right, "ＤＣＭ　　　　　　ON", "ＤＣＭ　　　　　　OFF"},
    {0, 0, 3, FlagKind::Left, "　ＳＲＡＭ　　　　　ON    :  ", "　ＳＲＡＭ　　　　　OFF   :  "},
    {0, 0, 4, FlagKind::PairLow, "パケット　　　　　1200bps", ""},
    {0, 0, 5, FlagKind::PairHigh, "パケット　　　　　9600bps", "パケット　　　　　OFF"},
    {0, 0, 6, FlagKind::Left, "　ＪＴＡ　　　　　　ON    :  ", "　ＪＴＡ　　　　　　OFF   :  "},
    {0, 0, 7, FlagKind::Right, "ＪＴＤ　　　　　　ON", "ＪＴＤ　　　　　　OFF"},
    {0, 1, 0, FlagKind::Left, "　地磁気センサー　　ON    :  ", "　地磁気センサー　　OFF   :  "},
    {0, 1, 1, FlagKind::Right, "太陽センサー　　　ON", "太陽センサー　　　OFF"},
    {0, 2, 0, FlagKind::Left, "　ＵＶＣ　　　　　　ON    :  ", "　ＵＶＣ　　　　　　OFF   :  "},
    {0, 2, 1, FlagKind::Right, "ＵＶＣレベル　　　2", "ＵＶＣレベル　　　1"},
    {0, 2, 2, FlagKind::Left, "　ＰＣＵモード　　　MANU  :  ", "　ＰＣＵモード　　　AUTO  :  "},
    {0, 2, 3, FlagKind::PairLow, "ＰＣＵレベル　　　2", ""},
    {0, 2, 4, FlagKind::PairHigh, "ＰＣＵレベル　　　3", "ＰＣＵレベル　　　1"},
    {0, 2, 5, FlagKind::Left, "　バッテリモード　　TRIC  :  ", "　バッテリモード　　FULL  :  "},
    {0, 2, 6, FlagKind::Right, "バッテリロジック　TRIC", "バッテリロジック　FULL"},
    {0, 3, 0, FlagKind::Left, "　データ収集モード　ON    :  ", "　データ収集モード　---   :  "},
    {0, 3, 1, FlagKind::Right, "データ再生モード　ON", "データ再生モード　---"},
    {0, 3, 2, FlagKind::Left, "　パケットモード　　HK    :  ", "　パケットモード　　---   :  "},
    {0, 3, 3, FlagKind::Right, "パケットモード　　DATA", "パケットモード　　---"},
    {0, 3, 4, FlagKind::Left, "　デジトーカモード　ON    :  ", "　デジトーカモード　OFF   :  "},
    {0, 3, 5, FlagKind::Right, "デジタル送信機　　FM", "デジタル送信機　　---"},
    {3, 2, 2, FlagKind::Left, "　ＣＷテレメトリ　　ON    :  ", "　ＣＷテレメトリ　　OFF   :  "},
}};

// ---------------------------------------------------------------- sun angle

struct SunAngleEntry {
  int code;           // 7-bit reflected Gray code of n
  int angleTenths;    // (n + 16.5) degrees, in tenths
};

// Entry n (1 to 127): the sensor reads the Gray code of n at a nominal angle of
// n + 26.5 degrees, less the fixed correction of 10 degrees.
constexpr std::array<SunAngleEntry, 127> MakeSunAngleTable() {
  std::array<SunAngleEntry, 127> table{};
  for (int n = 1; n <= 127; ++n) table[n - 1] = {n ^ (n >> 1), n * 10 + 165};
  return table;
}
constexpr auto kSunAngleTable = MakeSunAngleTable();

// Angle in tenths by code (0 where no entry matches).
constexpr std::array<int, 128> MakeSunAngleByCode() {
  std::array<int, 128> byCode{};
  for (const auto& entry : kSunAngleTable) byCode[entry.code] = entry.angleTenths;
  return byCode;
}
constexpr auto kSunAngleByCode = MakeSunAngleByCode();

// ---------------------------------------------------------------- analogue channels

enum class Formula {
  Linear,   // v * scalePerCount + offset
  Decibel,  // 10 ^ ((v * scalePerCount + offset) / 10): a level in dBm given in mW
};

struct AnalogChannel {
  std::string_view label;  // full-width padded to 28 display columns
  int frameRow, column;    // raw byte and value cell
  Formula formula;
  double scalePerCount;
  double offset;
  std::string_view unit;
  int item;                // ItemMax entry
};

// Calibrations of the satellite's telemetry channels. The negated scales write
// "offset - v * scale" and "-(v * scale)" as the same IEEE operations.
constexpr std::array<AnalogChannel, 21> kAnalogChannels{{
    {"　太陽電池発生電流　　　　　", 1, 5, Formula::Linear, 9.804, 0, " [mA]", 2},
    {"　バッテリ充放電電流　　　　", 1, 6, Formula::Linear, 19.6, -2000, " [mA]", 3},
    {"　バッテリ端子電圧　　　　　", 1, 7, Formula::Linear, 0.10761, 0, " [V]", 4},
    {"　バッテリ中間端子電圧　　　", 1, 8, Formula::Linear, 0.04817, 0, " [V]", 5},
    {"　バス電圧　　　　　　　　　", 1, 9, Formula::Linear, 0.09804, 0, " [V]", 6},
    {"　＋５Ｖ安定化電圧　　　　　", 2, 0, Formula::Linear, 0.02978, 0, " [V]", 7},
    {"　－５Ｖ安定化電圧　　　　　", 2, 1, Formula::Linear, -0.05956, 0, " [V]", 8},
    {"　＋10Ｖ安定化電圧　　　　　", 2, 2, Formula::Linear, 0.059881, 0, " [V]", 9},
    {"　アナログ送信電力　　　　　", 2, 3, Formula::Linear, 6.4997, -98.0863, " [mW]", 10},
    {"　デジタル送信電力　　　　　", 2, 4, Formula::Decibel, 0.04586, 21.865, " [mW]", 11},
    {"　バッテリセル温度　　　　　", 2, 5, Formula::Linear, -0.388375, 81.883, " [C]", 12},
    {"　構体温度１　　　　　　　　", 2, 6, Formula::Linear, -0.388375, 81.883, " [C]", 13},
    {"　構体温度２　　　　　　　　", 2, 7, Formula::Linear, -0.388375, 81.883, " [C]", 14},
    {"　構体温度３　　　　　　　　", 2, 8, Formula::Linear, -0.388375, 81.883, " [C]", 15},
    {"　構体温度４　　　　　　　　", 2, 9, Formula::Linear, -0.388375, 81.883, " [C]", 16},
    {"　地磁気センサーＸ軸　　　　", 4, 2, Formula::Linear, 490.196, 0, " [nT]", 17},
    {"　地磁気センサーＺ軸　　　　", 4, 3, Formula::Linear, 490.196, 0, " [nT]", 18},
    {"　太陽電池パネル温度１　　　", 4, 8, Formula::Linear, 2.26778, -283.67, " [C]", 19},
    {"　太陽電池パネル温度２　　　", 4, 9, Formula::Linear, 2.26778, -283.67, " [C]", 20},
    {"　太陽電池パネル温度３　　　", 5, 4, Formula::Linear, 2.26778, -283.67, " [C]", 21},
    {"　デジタル送信機温度　　　　", 5, 3, Formula::Linear, -0.388375, 81.883, " [C]", 22},
}};

double EngineeringValue(const AnalogChannel& channel, double raw) {
  const double linear = raw * channel.scalePerCount + channel.offset;
  return channel.formula == Formula::Decibel ? std::pow(10.0, linear / 10.0) : linear;
}

void AppendValueLine(std::string& report, std::string_view label, std::string_view cell,
                     std::string_view unit) {
  report.append(label).append(cell).append(unit).append(kCrLf);
}

}  // namespace

void DecodeStatusWords(const TelemetryStore& store, int f, std::string& report) {
  int row = -1, column = -1;
  std::uint64_t value = 0;
  for (const StatusFlag& flag : kStatusFlags) {
    if (flag.frameRow != row || flag.column != column) {  // flags of one byte stand together
      row = flag.frameRow;
      column = flag.column;
      value = ByteBits(store, f, row, column);
    }
    const bool set = Bit(value, flag.bit);
    switch (flag.kind) {
      case FlagKind::Left:
        report.append(set ? flag.setText : flag.clearText);
        break;
      case FlagKind::Right:
        report.append(set ? flag.setText : flag.clearText).append(kCrLf);
        break;
      case FlagKind::PairLow:
        if (set) report.append(flag.setText).append(kCrLf);
        break;
      case FlagKind::PairHigh:
        if (set)
          report.append(flag.setText).append(kCrLf);
        else if (!Bit(value, flag.bit - 1))
          report.append(flag.clearText).append(kCrLf);
        break;
    }
  }
  report.append(kCrLf);  // ends the CW telemetry line, which has no right half
}

void DecodeSpinPeriod(TelemetryStore& store, int f, std::string& report) {
  // A is the high byte; within each byte bit 0 carries the highest weight.
  const std::uint64_t a = ByteBits(store, f, 4, 1);
  const std::uint64_t b = ByteBits(store, f, 4, 0);
  std::int16_t whole = 0;
  for (int k = 0; k < 8; ++k) {
    if (Bit(a, k)) whole = static_cast<std::int16_t>(whole + (16384 >> k));
    if (k < 7 && Bit(b, k)) whole = static_cast<std::int16_t>(whole + (64 >> k));
  }
  const double milliseconds = whole + (Bit(b, 7) ? 0.5 : 0.0);
  std::string& cell = store.SpinData[f];
  cell = FormatCell(milliseconds);
  AppendValueLine(report, "　スピン周期　　　　　　　　", cell, " [msec]");
  store.OfferItemMax(0, f, cell);
}

void DecodeSunAngle(TelemetryStore& store, int f, std::string& report) {
  // The pattern text: the bits of the sun byte as decimal digits, bit 7 leftmost.
  const std::uint64_t s = ByteBits(store, f, 4, 4);
  std::int64_t pattern = 0, digit = 1;
  int code = 0;
  for (int k = 0; k < 8; ++k, digit *= 10) {
    if (!Bit(s, k)) continue;
    pattern += digit;
    if (k < 7) code |= 1 << k;
  }
  std::string& cell = store.SunData[f];
  if (const int tenths = kSunAngleByCode[code]; tenths != 0)
    cell = FormatCell(tenths / 10.0);
  else
    cell = LeftJustify(std::to_string(pattern));
  AppendValueLine(report, "　太陽角(サンアングル)　　　", cell, " [deg]");
  store.OfferItemMax(1, f, cell);
}

void DecodeAnalogChannels(TelemetryStore& store, int f, std::string& report) {
  for (const AnalogChannel& channel : kAnalogChannels) {
    const int row = f * kRowsPerFrame + channel.frameRow;
    const double raw = NumericValue(store.TlmByte[row][channel.column]);
    std::string& cell = store.TlmData[row][channel.column];
    cell = FormatCell(EngineeringValue(channel, raw));
    AppendValueLine(report, channel.label, cell, channel.unit);
    store.OfferItemMax(channel.item, f, cell);
  }
}

}  // namespace murelka
