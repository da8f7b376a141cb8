// Any bytes as murelka-listen's event lines (what the listening window
// reads): a line taken for an event writes back as one line that reads back
// to the same event, and writes the same again.
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "listen/listen_events.h"

namespace {

using namespace murelka;

// Checks one line without its LF, two ways: if it reads as an event, its fields must be in range
// and it must write and read back the same; separately, if it reads as an input line, the ID and
// description must cover the whole line.
void CheckLine(std::string_view line) {
  ListenEvent event;
  if (ParseListenEvent(line, event)) {
    Require(event.levels.size() <= kMostColumnLevels, "a column holds at most kMostColumnLevels levels");
    Require(event.kind != ListenEvent::Kind::Column || !event.levels.empty(), "a column holds levels");
    Require(std::isfinite(event.seconds) && event.seconds >= 0, "times are finite, not negative");
    Require(std::isfinite(event.toneHz) && std::isfinite(event.wpm) && std::isfinite(event.snrDb), "numbers are finite");
    const std::string written = ListenEventLine(event);
    Require(!written.empty() && written.back() == '\n', "an event line ends in LF");
    // The last byte is the LF, so it alone is left out of the control-character check.
    for (std::size_t i = 0; i + 1 < written.size(); ++i) {
      const auto byte = static_cast<unsigned char>(written[i]);
      Require(byte >= 0x20 && byte != 0x7F, "an event line holds no control character");
    }
    ListenEvent again;
    // The LF is cut off before reading back, as the lines given to the parser never hold one.
    Require(ParseListenEvent(std::string_view(written).substr(0, written.size() - 1), again), "a written event reads back");
    Require(again.kind == event.kind && again.text == event.text && again.character == event.character &&
                again.startsFrame == event.startsFrame && again.startsGroup == event.startsGroup &&
                again.levels == event.levels && again.keyDown == event.keyDown,
            "a written event reads back the same");
    // Each number may differ by half its last written digit (a hundredth for seconds, a tenth for
    // the rest), plus 1e-9 for binary rounding.
    Require(std::fabs(again.seconds - event.seconds) <= 0.005 + 1e-9 && std::fabs(again.toneHz - event.toneHz) <= 0.05 + 1e-9 &&
                std::fabs(again.wpm - event.wpm) <= 0.05 + 1e-9 && std::fabs(again.snrDb - event.snrDb) <= 0.05 + 1e-9,
            "numbers read back within their written decimals");
    // The second write must match byte for byte, so rounding settles after one write.
    Require(ListenEventLine(again) == written, "writing is stable");
  }
  std::string id, description;
  if (ParseInputLine(line, id, description))
    Require(!id.empty() && id.find('\t') == std::string::npos && id.size() + 1 + description.size() == line.size(),
            "an input line is its ID, a tab and its description");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::size_t start = 0;
  // `<=` also checks the piece after the last LF: "a\n" gives "a" then "", and empty input gives
  // one empty line.
  while (start <= text.size()) {
    const std::size_t end = text.find('\n', start);
    // With no LF left, npos as the length takes the rest of the text.
    CheckLine(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return 0;
}
