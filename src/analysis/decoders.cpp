#include "analysis/decoders.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <string>

#include "analysis/items.h"
#include "analysis/kept_cells.h"
#include "analysis/textcell.h"

namespace murelka {

namespace {

// The whole part of a byte value's magnitude, whose bits the decoders read: bit k
// of a value is the integer part of value / 2^k, taken modulo 2.
std::uint64_t BitSource(double value) {
  const double magnitude = std::fabs(value);
  return magnitude < 9.0e18 ? static_cast<std::uint64_t>(magnitude) : 0;
}

// ---------------------------------------------------------------- sun angle

struct SunAngleEntry {
  int code;         // 7-bit reflected Gray code of n
  int angleTenths;  // (n + 16.5) degrees, in tenths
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

KeptCells<kChannelCount> gKeptCells;

}  // namespace

std::uint64_t ByteBits(const TelemetryStore& store, int f, int frameRow, int column) {
  const std::string& cell = store.byteCells[f * kRowsPerFrame + frameRow][column];
  unsigned value;
  return SmallDecimal(cell, value) ? value : BitSource(NumericValue(cell));
}

const std::string& SpinPeriodCell(TelemetryStore& store, int f) {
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
  FormatCell(milliseconds, cell);
  store.OfferItemMax(0, f, cell);
  return cell;
}

const std::string& SunAngleCell(TelemetryStore& store, int f) {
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
    FormatCell(tenths / 10.0, cell);
  else
    cell = LeftJustify(std::to_string(pattern));
  store.OfferItemMax(1, f, cell);
  return cell;
}

void AnalogCells(TelemetryStore& store, int f, const std::string** cells) {
  for (std::size_t c = 0; c < kChannelCount; ++c) {
    const ItemInfo& channel = kItems[kFirstChannel + c];
    const int row = f * kRowsPerFrame + channel.frameRow;
    const std::string& byteCell = store.byteCells[row][channel.column];
    std::string& cell = store.valueCells[row][channel.column];
    unsigned byte;
    const bool plainByte = SmallDecimal(byteCell, byte);
    if (!plainByte || !gKeptCells.Take(c, byte, cell)) {
      FormatCell(EngineeringValue(channel, CellValue(byteCell)), cell);
      if (plainByte) gKeptCells.Keep(c, byte, cell);
    }
    store.OfferItemMax(channel.k, f, cell);
    cells[c] = &cell;
  }
}

}  // namespace murelka
