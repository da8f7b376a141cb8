// An analogue channel's value cell depends on nothing but the channel and its
// raw byte, and formatting it (a calibrated value's decimal text) is the
// dearest step of the analysis: once made, a cell is kept per channel and byte
// value for the rest of the run (relaxed atomics, so that analyses on several
// threads may share one table).
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <string>

#include "analysis/textcell.h"

namespace murelka {

template <std::size_t Channels>
class KeptCells {
 public:
  // Sets `cell` to channel c's kept cell for `byte`; false when none is kept yet.
  bool Take(std::size_t c, unsigned byte, std::string& cell) const {
    if (byte >= 256) return false;
    const std::uint64_t text = cells_[c][byte].load(std::memory_order_relaxed);
    if (text == 0) return false;  // not made yet
    SetFullCellText(cell, reinterpret_cast<const char*>(&text));
    return true;
  }

  // Keeps `cell` as channel c's cell for `byte` (only full 8-character cells).
  void Keep(std::size_t c, unsigned byte, const std::string& cell) {
    if (byte >= 256 || cell.size() != kCellWidth) return;
    std::uint64_t text;
    std::memcpy(&text, cell.data(), sizeof text);
    cells_[c][byte].store(text, std::memory_order_relaxed);
  }

 private:
  std::array<std::array<std::atomic<std::uint64_t>, 256>, Channels> cells_{};
};

}  // namespace murelka
