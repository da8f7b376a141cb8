// Dumps for the tests: the twelve sample lines and ways to bend them.
#pragma once

#include <string>
#include <vector>

#include "analysis/analysis.h"
#include "analysis/store.h"

namespace murelka::testing {

inline const std::vector<std::string> kSampleLines{
    "9C 03 63 08 01 5B 00 01 00 00", "00 00 30 F7 78 7E 60 93 90 B0", "AB 52 A8 01 DA 88 8B 8B 8D 8D",
    "D5 02 00 0A 20 00 C8 40 00 00", "2E A3 EC 4E 02 08 0C 8A 89 8A", "00 00 00 83 89 B3 F7 00 00 00",
    "9C 03 63 08 00 5C 00 00 00 00", "00 00 30 F8 13 5B 60 92 90 B0", "AA 52 A9 01 C4 88 8B 8C 8D 8D",
    "55 02 00 0A 20 00 C8 40 00 00", "30 A9 31 7D 65 B6 BA 8A 85 86", "00 00 00 83 8A B3 F7 00 00 00"};

inline std::string Join(const std::vector<std::string>& lines, const std::string& end = "\r\n") {
  std::string out;
  for (const auto& line : lines) out += line + end;
  return out;
}

// `frames` frames made by repeating the sample's two frames.
inline std::vector<std::string> RepeatedFrames(int frames) {
  std::vector<std::string> lines;
  for (int f = 0; f < frames; ++f)
    for (int r = 0; r < 6; ++r) lines.push_back(kSampleLines[(f % 2) * 6 + r]);
  return lines;
}

// Splits a CR LF text into its lines (without the line ends).
inline std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t end = text.find("\r\n", pos);
    if (end == std::string::npos) {
      lines.push_back(text.substr(pos));
      break;
    }
    lines.push_back(text.substr(pos, end - pos));
    pos = end + 2;
  }
  return lines;
}

}  // namespace murelka::testing
