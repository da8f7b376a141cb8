// Any bytes as a capture to tidy: the dump it gives holds exactly the capture's
// two-digit numbers in their order (none reordered, dropped or invented), in
// the dump's layout, and passes the frame check; or it refuses with a reason.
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

// The two-digit numbers of the lines that hold one, upper case, in order.
std::vector<std::string> CaptureNumbers(std::string_view bytes) {
  if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
  std::vector<std::string> numbers;
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    std::size_t end = bytes.find_first_of("\r\n", pos);
    if (end == std::string_view::npos) end = bytes.size();
    const std::string_view line = bytes.substr(pos, end - pos);
    pos = end + (bytes.substr(end, 2) == "\r\n" ? 2 : 1);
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
    for (std::string t : tokens) {
      for (char& c : t) c = static_cast<char>(c >= 'a' && c <= 'f' ? c - 32 : c);
      numbers.push_back(t);
    }
  }
  return numbers;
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
  Require(numbers == CaptureNumbers(capture), "the capture's numbers, in order, none dropped or invented");
  TelemetryStore store;
  Require(RunAnalysis(store, dump).accepted, "the tidied dump passes the frame check");
  return 0;
}
