#include "analysis/printable.h"

#include <cstdio>

#include "analysis/codepage.h"

namespace murelka {

std::string PrintableName(std::string_view name) { return Printable(NameAsUtf8(name)); }

std::string Printable(std::string_view text, bool keepLineEnds) {
  std::string out;
  out.reserve(text.size());
  char escaped[8];
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    // A CR counts as a line end only when LF follows it, so a lone CR is still escaped even with
    // keepLineEnds.
    const bool lineEnd = byte == '\n' || byte == '\t' || (byte == '\r' && i + 1 < text.size() && text[i + 1] == '\n');
    if (keepLineEnds && lineEnd) {
      out.push_back(text[i]);
    } else if (byte < 0x20 || byte == 0x7F) {
      std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
      out.append(escaped);
    } else if (byte == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) < 0xA0 &&
               static_cast<unsigned char>(text[i + 1]) >= 0x80) {
      std::snprintf(escaped, sizeof escaped, "\\u%04X", static_cast<unsigned char>(text[++i]));
      out.append(escaped);
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

}  // namespace murelka
