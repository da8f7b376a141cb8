// Copies of the satellite's CW beacon: the lines that radio amateurs copy by
// ear or with a decoding program, "HI HI" and then 24 two-digit hexadecimal
// channels, 1A to 6D. Thirteen channels are the same quantities as items of
// the PSK frame and are decoded with their calibration; the others are shown
// as read.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/analysis.h"
#include "analysis/findings.h"

namespace murelka {

inline constexpr int kCwChannelCount = 24;

struct CwChannel {
  std::string_view name;  // as the beacon's telemetry format names it
  int item;               // the PSK item (kItems) of the same quantity; -1: not decoded
};

// clang-format off
inline constexpr std::array<CwChannel, kCwChannelCount> kCwChannels{{
  {"1A", -1}, {"1B", -1}, {"1C", -1}, {"1D", -1},
  {"2A", -1}, {"2B", -1}, {"2C", -1}, {"2D", -1},
  {"3A", -1}, {"3B", -1}, {"3C", 18}, {"3D", 17},  // magnetometer Z, X
  {"4A", 2},  {"4B", 3},  {"4C", 4},  {"4D", 5},    // solar cell current, battery current, voltages
  {"5A", 6},  {"5B", 10}, {"5C", 13}, {"5D", 14},   // bus voltage, analog power, structure 1, 2
  {"6A", 15}, {"6B", 16}, {"6C", 12}, {"6D", -1},   // structure 3, 4, battery cell
}};
// clang-format on

// A channel's byte as copied: 0 to 255, or kCwUnknown when the copy does not
// give two hexadecimal digits for it.
inline constexpr int kCwUnknown = -1;

struct CwFrame {
  int line = 0;  // of the HI before its first channel
  std::array<int, kCwChannelCount> bytes{};
};

struct CwCopy {
  std::vector<CwFrame> frames;  // at most kMaxFrames
  std::vector<Finding> findings;
};

// True when the first line of numbers (more than half of its words two
// characters long, at most a quarter longer) that begins with HI (any case)
// or with a number begins with HI. Notes of neither kind (headings, dates, call signs)
// may stand before it. `bytes` as read from the file (code page 932 keeps
// ASCII as it is and never puts a CR or LF inside a character).
bool IsCwCopy(std::string_view bytes);

// Reads the frames of a CW copy (UTF-8 or ASCII text); what it finds on the
// way are warnings.
CwCopy ReadCwCopy(std::string_view text);

// RunAnalysis for a CW copy (`bytes` as read from the file). Each frame goes
// into the store as a dump's would: its channel bytes into the first cells of
// its byte rows, the value of each decoded channel into its item's value cell
// (kUnknownValueCell when the copy does not give it), and ItemHeld says which
// items a CW copy holds. Every other value cell is blank.
AnalysisOutcome RunCwAnalysis(TelemetryStore& store, std::string_view bytes, ProgressSink* progress = nullptr,
                              ReportEncoding encoding = ReportEncoding::Utf8);

}  // namespace murelka
