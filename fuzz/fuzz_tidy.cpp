// Any bytes as a capture to tidy: the dump it gives holds exactly the capture's
// two-digit numbers in their order (none reordered, dropped or invented), in
// the dump's layout, and passes the frame check; or it refuses with a reason.
// One line may be skipped as a note, with a warning that says so: the last
// line of numbers, when it holds a lone number and the numbers before it make
// whole frames.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/analysis.h"
#include "analysis/tidy.h"
#include "fuzz_support.h"

namespace {

using namespace murelka;

bool Hex(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }

// A capture with a UTF-16 byte order mark as the words see it: each code unit
// below 0x80 as that character, any other character as 'x' (never a blank
// nor a digit, as the character it stands for).
std::string FromUtf16(std::string_view bytes) {
  const bool little = bytes.starts_with("\xFF\xFE");
  std::string text;
  for (std::size_t i = 2; i < bytes.size(); i += 2) {
    if (i + 1 == bytes.size()) {  // an odd byte at the end
      text += 'x';
      break;
    }
    const unsigned unit = little ? static_cast<unsigned char>(bytes[i]) | static_cast<unsigned char>(bytes[i + 1]) << 8
                                 : static_cast<unsigned char>(bytes[i]) << 8 | static_cast<unsigned char>(bytes[i + 1]);
    if (unit >= 0xDC00 && unit < 0xE000 && !text.empty() && text.back() == 'h') {
      text.back() = 'x';  // the second half of a surrogate pair
      continue;
    }
    text += unit < 0x80 ? static_cast<char>(unit) : unit >= 0xD800 && unit < 0xDC00 ? 'h' : 'x';
  }
  for (char& c : text) c = c == 'h' ? 'x' : c;  // a lone first half
  return text;
}

struct CaptureLine {
  int number;  // from 1
  std::vector<std::string> numbers;
};

// The words of the lines that hold a two-digit number, upper case, in order.
std::vector<CaptureLine> CaptureNumbers(std::string_view bytes) {
  std::string utf16;
  if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) bytes = utf16 = FromUtf16(bytes);
  if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
  std::vector<CaptureLine> lines;
  int number = 0;
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    std::size_t end = bytes.find_first_of("\r\n", pos);
    if (end == std::string_view::npos) end = bytes.size();
    const std::string_view line = bytes.substr(pos, end - pos);
    pos = end + (bytes.substr(end, 2) == "\r\n" ? 2 : 1);
    ++number;
    std::vector<std::string> tokens;
    std::string token;
    for (std::size_t i = 0; i <= line.size(); ++i) {
      if (i == line.size() || line[i] == ' ' || line[i] == '\t' || line[i] == ',') {
        if (!token.empty()) tokens.push_back(token);
        token.clear();
      } else {
        token += line[i];
      }
    }
    bool data = false;
    for (const std::string& t : tokens) data = data || (t.size() == 2 && Hex(t[0]) && Hex(t[1]));
    if (!data) continue;
    lines.push_back({number, {}});
    for (std::string t : tokens) {
      for (char& c : t) c = static_cast<char>(c >= 'a' && c <= 'f' ? c - 32 : c);
      lines.back().numbers.push_back(t);
    }
  }
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view capture(reinterpret_cast<const char*>(data), size);
  const TidyOutcome tidy = TidyDump(capture);
  if (!tidy.ok) {
    Require(tidy.dump.empty() && HasErrors(tidy.findings), "a refusal writes nothing and says why");
    return 0;
  }
  Require(!HasErrors(tidy.findings), "a tidied capture has no errors");
  // Ten numbers a line with single blanks, CR LF, whole frames of six lines.
  std::vector<std::string> numbers;
  const std::string& dump = tidy.dump;
  Require(dump.size() % (31 * 6) == 0 && !dump.empty(), "whole frames of six 31-byte lines");
  for (std::size_t line = 0; line < dump.size(); line += 31) {
    for (int c = 0; c < 10; ++c) {
      const char* cell = dump.data() + line + 3 * c;
      Require(Hex(cell[0]) && Hex(cell[1]) && !(cell[0] >= 'a') && !(cell[1] >= 'a'), "upper-case numbers");
      Require(cell[2] == (c < 9 ? ' ' : '\r'), "single blanks, CR LF");
      numbers.emplace_back(cell, 2);
    }
    Require(dump[line + 30] == '\n', "CR LF line ends");
  }
  std::vector<CaptureLine> lines = CaptureNumbers(capture);
  const bool noted = std::any_of(tidy.findings.begin(), tidy.findings.end(), [](const Finding& f) {
    return f.text.starts_with("データの後の短い行を飛ばしました");
  });
  if (noted) {
    std::size_t before = 0;
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) before += lines[i].numbers.size();
    Require(!lines.empty() && lines.back().numbers.size() == 1 && before % 60 == 0,
            "only a lone number after whole frames is skipped as a note");
    lines.pop_back();
  }
  std::vector<std::string> expected;
  for (const CaptureLine& line : lines) expected.insert(expected.end(), line.numbers.begin(), line.numbers.end());
  Require(numbers == expected, "the capture's numbers, in order, none dropped or invented");
  TelemetryStore store;
  Require(RunAnalysis(store, dump).accepted, "the tidied dump passes the frame check");
  return 0;
}
