/*
 * Builds a trend's per-dump summaries and the chart's two scales. SummariseItem reduces one dump's
 * frames to low, mean and high. ValueScale pads the range and rounds it out to a 1, 2 or 5 step.
 * TimeScale takes the first calendar step from a table, shortest first, that fits `wanted`
 * intervals. It then places ticks on UTC boundaries or month starts and labels them with strftime
 * through platform::UtcTime.
 */
#include "analysis/trend_scale.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "analysis/textcell.h"
#include "platform/system.h"

namespace murelka {

bool SummariseItem(const TelemetryStore& store, const ItemInfo& item, std::int64_t time, TrendPoint& point) {
  point = TrendPoint{};
  point.time = time;
  double sum = 0;
  // Frames are visited from 0 and the loop stops at the first absent frame, so frames after a gap
  // are not counted.
  for (int f = 0; f < kMaxFrames && store.FramePresent(f); ++f) {
    if (!HoldsValue(store, item, f)) continue;
    const std::string& text = ItemValueText(store, item, f);
    // An angle always has its half degree; the sensor's pattern is a whole number.
    if (item.list == ValueList::Sun && text.find('.') == std::string::npos) continue;
    const double value = NumericValue(text);
    if (!std::isfinite(value)) continue;
    point.low = point.values == 0 ? value : std::min(point.low, value);
    point.high = point.values == 0 ? value : std::max(point.high, value);
    sum += value;
    ++point.values;
  }
  // With no value, point keeps only its time and zeros elsewhere.
  if (point.values == 0) return false;
  point.mean = sum / point.values;
  return true;
}

Scale ValueScale(double low, double high, int wanted) {
  wanted = std::max(wanted, 1);
  if (!std::isfinite(low) || !std::isfinite(high)) low = 0, high = 1;
  if (low > high) std::swap(low, high);
  if (high - low <= 1e-9 * std::max(1.0, std::fabs(high))) {
    const double pad = std::max(std::fabs(high) * 0.05, 0.5);
    low -= pad;
    high += pad;
  }
  // A little room so that the extremes do not sit on the plot's edge.
  const double room = (high - low) * 0.02;
  low -= room;
  high += room;
  // Example: low = high = 20, wanted 4. The pad of 1 gives 19..21, and the room gives
  // 18.96..21.04. raw is 0.52 and norm is 5.2, so the step is 1. The ticks run 18 to 22 with no
  // decimals.
  const double raw = (high - low) / wanted;
  const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
  const double norm = raw / magnitude;
  const double step = (norm <= 1 ? 1 : norm <= 2 ? 2 : norm <= 5 ? 5 : 10) * magnitude;
  const double first = std::floor(low / step), last = std::ceil(high / step);
  // Decimals follow the step's power of ten: a step of 0.5 gives one decimal, and a step of 20
  // gives none.
  const int decimals = std::max(0, static_cast<int>(-std::floor(std::log10(step) + 1e-9)));
  Scale scale;
  scale.low = first * step;
  scale.high = last * step;
  for (double k = first; k <= last; ++k) {
    double at = k * step;
    if (std::fabs(at) < step / 2) at = 0;  // no "-0"
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, at);
    scale.ticks.push_back({at, text});
  }
  return scale;
}

namespace {

constexpr std::int64_t kMinute = 60, kHour = 3600, kDay = 86400;

// A tick interval: seconds, or whole months when `months` is not 0.
struct TimeStep {
  std::int64_t seconds;
  int months;
  const char* format;  // strftime format of the labels
};

constexpr const char* kTimeOfDay = "%m-%d %H:%M";
constexpr std::array<TimeStep, 29> kTimeSteps{{
    {kMinute, 0, kTimeOfDay},
    {2 * kMinute, 0, kTimeOfDay},
    {5 * kMinute, 0, kTimeOfDay},
    {10 * kMinute, 0, kTimeOfDay},
    {15 * kMinute, 0, kTimeOfDay},
    {30 * kMinute, 0, kTimeOfDay},
    {kHour, 0, kTimeOfDay},
    {2 * kHour, 0, kTimeOfDay},
    {3 * kHour, 0, kTimeOfDay},
    {6 * kHour, 0, kTimeOfDay},
    {12 * kHour, 0, kTimeOfDay},
    {kDay, 0, "%Y-%m-%d"},
    {2 * kDay, 0, "%Y-%m-%d"},
    {7 * kDay, 0, "%Y-%m-%d"},
    {14 * kDay, 0, "%Y-%m-%d"},
    {0, 1, "%Y-%m"},
    {0, 2, "%Y-%m"},
    {0, 3, "%Y-%m"},
    {0, 6, "%Y-%m"},
    {0, 12, "%Y"},
    {0, 24, "%Y"},
    {0, 60, "%Y"},
    {0, 120, "%Y"},
    {0, 240, "%Y"},
    {0, 600, "%Y"},
    {0, 1200, "%Y"},
    {0, 2400, "%Y"},
    {0, 6000, "%Y"},
    {0, 12000, "%Y"},
}};

// A Gregorian year over twelve months, used only to compare month steps with the width.
constexpr double kAverageMonthSeconds = 30.436875 * kDay;

// Rounds toward minus infinity: FloorDiv(-7, 2) is -4, where -7 / 2 is -3. Month and tick
// arithmetic needs this before 1970 or year 0.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  const std::int64_t q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

std::string Label(std::int64_t seconds, const char* format) {
  std::tm parts{};
  char text[64];
  if (!platform::UtcTime(seconds, parts) || std::strftime(text, sizeof text, format, &parts) == 0) return {};
  return text;
}

// The first of month number `month` (months since January of year 0).
std::int64_t MonthStart(std::int64_t month) {
  std::tm parts{};
  // Example: month 24309 gives year 2025 and tm_mon 9 (October).
  parts.tm_year = static_cast<int>(FloorDiv(month, 12) - 1900);
  parts.tm_mon = static_cast<int>(month - FloorDiv(month, 12) * 12);
  parts.tm_mday = 1;
  return platform::UtcSeconds(parts);
}

std::int64_t MonthOf(std::int64_t seconds) {
  std::tm parts{};
  // A time the platform cannot convert counts as month 0.
  if (!platform::UtcTime(seconds, parts)) return 0;
  return (parts.tm_year + 1900LL) * 12 + parts.tm_mon;
}

}  // namespace

Scale TimeScale(std::int64_t first, std::int64_t last, int wanted) {
  wanted = std::max(wanted, 2);
  if (first > last) std::swap(first, last);
  const double span = static_cast<double>(last) - static_cast<double>(first);
  // At least an hour in view, and a margin so that no dump sits on an edge.
  const double margin = span < kHour ? (kHour - span) / 2 : span * 0.04;
  Scale scale;
  scale.low = first - margin;
  scale.high = last + margin;
  const double width = scale.high - scale.low;
  const TimeStep* step = &kTimeSteps.back();
  for (const TimeStep& candidate : kTimeSteps) {
    const double length = candidate.months ? candidate.months * kAverageMonthSeconds : candidate.seconds;
    // Example: with a width of 3600 s and wanted 6, one minute gives 60 intervals, two give 30,
    // five give 12 and ten give 6. Ten minutes is chosen. When no step fits, the longest one is
    // used.
    if (width / length <= wanted) {
      step = &candidate;
      break;
    }
  }
  const auto low = static_cast<std::int64_t>(std::ceil(scale.low));
  const auto high = static_cast<std::int64_t>(std::floor(scale.high));
  if (step->months == 0) {
    // Weeks begin on Mondays (1970-01-05 was one); shorter steps at round times of UTC.
    const std::int64_t origin = step->seconds == 7 * kDay || step->seconds == 14 * kDay ? 4 * kDay : 0;
    // Rounds low up to the next multiple of the step from the origin: with a 3600 s step and low
    // 5000, the first tick is at 7200.
    for (std::int64_t t = origin + FloorDiv(low - origin + step->seconds - 1, step->seconds) * step->seconds; t <= high;
         t += step->seconds)
      scale.ticks.push_back({static_cast<double>(t), Label(t, step->format)});
  } else {
    std::int64_t month = MonthOf(low);
    // Rounds up to a multiple of the step counted from January of year 0, so 12-month steps fall
    // on Januaries. Example: October 2025 (24309) with a 6-month step becomes 24312, January 2026.
    month = FloorDiv(month + step->months - 1, step->months) * step->months;
    for (std::int64_t t = MonthStart(month); t <= high; month += step->months, t = MonthStart(month))
      if (t >= low) scale.ticks.push_back({static_cast<double>(t), Label(t, step->format)});
  }
  return scale;
}

}  // namespace murelka
