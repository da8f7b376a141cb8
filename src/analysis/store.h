// The one telemetry store that the analysis fills and the views read.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "analysis/textcell.h"

namespace murelka {

inline constexpr int kMaxFrames = 20;
inline constexpr int kRowsPerFrame = 6;
inline constexpr int kGridRows = kMaxFrames * kRowsPerFrame;  // 120
inline constexpr int kGridColumns = 10;
inline constexpr int kItemCount = 23;

using Grid = std::array<std::array<std::string, kGridColumns>, kGridRows>;

struct TelemetryStore {
  TelemetryStore();

  // Byte grid: as read, then the decimal text of each byte. Cells of any length.
  Grid byteCells;
  // Value grid: every cell exactly 8 characters.
  Grid valueCells;
  // Per frame: spin period [ms] and sun angle [deg] (or the sun sensor's bit pattern).
  std::array<std::string, kMaxFrames> SpinData;
  std::array<std::string, kMaxFrames> SunData;
  // Greatest value text per item number (see OfferItemMax).
  std::array<std::string, kItemCount> ItemMax;
  // Per item number: whether the file analysed last holds the item at all. A
  // dump holds every item; a CW beacon copy only the items of its channels.
  std::array<bool, kItemCount> ItemHeld;
  std::int16_t FrameCount = 0;  // frames the dump holds by its line count (progress only)
  std::int16_t LastFrame = 0;   // index of the last reported frame

  // Frame f is present while its first row's column-1 byte cell is not empty.
  bool FramePresent(int f) const { return !byteCells[f * kRowsPerFrame][1].empty(); }

  // Empties every byte cell (of the rows from `fromByteRow` on) and sets every
  // value cell to 8 blanks; the rest stays.
  void ClearGrids(int fromByteRow = 0);

  // Frame 0 sets entry k; a later frame replaces it only with a greater text
  // (compared as text, character code by character code).
  void OfferItemMax(int k, int f, std::string_view valueText) {
    if (k < 0 || k >= kItemCount) return;
    std::string& entry = ItemMax[k];
    if (valueText.size() != kCellWidth || entry.size() != kCellWidth) return OfferOtherItemMax(entry, f, valueText);
    // Two texts of 8 bytes compare as their bytes read as big-endian numbers.
    std::uint64_t offered, held;
    std::memcpy(&offered, valueText.data(), sizeof offered);
    std::memcpy(&held, entry.data(), sizeof held);
    if (f == 0 || __builtin_bswap64(offered) > __builtin_bswap64(held))
      std::memcpy(entry.data(), valueText.data(), kCellWidth);
  }

 private:
  static void OfferOtherItemMax(std::string& entry, int f, std::string_view valueText);
};

// The store of the running program, shared by every window.
TelemetryStore& TheStore();

}  // namespace murelka
