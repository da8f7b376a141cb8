// The frame decoders: the bits of the status bytes, the spin period, the sun
// angle and the analogue channels, read from frame f's byte cells.
#pragma once

#include <cstdint>
#include <string>

#include "analysis/store.h"

namespace murelka {

// The bits of byte (frameRow, column) of frame f: bit k of a byte's value is
// the integer part of value / 2^k, taken modulo 2 (Bit).
std::uint64_t ByteBits(const TelemetryStore& store, int f, int frameRow, int column);
inline bool Bit(std::uint64_t bits, int k) { return (bits >> k) & 1U; }

// The value decoders: each sets its cell in the store, offers it as the item's
// maximum and returns it.
const std::string& SpinPeriodCell(TelemetryStore& store, int f);
const std::string& SunAngleCell(TelemetryStore& store, int f);
// Sets the cells of every analogue channel of frame f; cells[c] is channel c's.
void AnalogCells(TelemetryStore& store, int f, const std::string** cells);

}  // namespace murelka
