// The trend of one item across many dumps, without Qt: each dump summed up by
// its frames' values, and the two scales of the picture (the dumps' times
// along x, the item's engineering values along y) with their labelled ticks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "analysis/items.h"
#include "analysis/store.h"

namespace murelka {

// One dump in the trend.
struct TrendPoint {
  std::int64_t time = 0;               // the dump's modification time, seconds since 1970 (UTC)
  double low = 0, mean = 0, high = 0;  // of the item's values over the dump's frames
  int values = 0;                      // frames that gave a value
};

// Sums up the item's values in the frames the store holds. False when no frame
// gives a value: a sun angle cell holds the sensor's bit pattern instead of an
// angle while the sun is out of its view, and that is no angle.
bool SummariseItem(const TelemetryStore& store, const ItemInfo& item, std::int64_t time, TrendPoint& point);

struct Tick {
  double at;          // value (or seconds since 1970) of the tick
  std::string label;  // its text
};

// A scale from `low` to `high` with its ticks, all inside it.
struct Scale {
  double low = 0, high = 1;
  std::vector<Tick> ticks;
};

// The y scale: ticks at 1, 2 or 5 times a power of ten, at most `wanted` + 1
// intervals, the scale widened to the ticks around `low`..`high` (a single
// value gets a span around it). Labels with as many decimals as the step needs.
Scale ValueScale(double low, double high, int wanted);

// The x scale: the times `first`..`last` with a margin on both sides, ticks
// at round times of the calendar (minutes, hours, days, weeks, months, years;
// at most `wanted` + 1 of them) labelled with the date, and the time of day when
// the ticks are less than a day apart ("2026-12-13", "12-13 06:00", "2026-12").
Scale TimeScale(std::int64_t first, std::int64_t last, int wanted);

}  // namespace murelka
