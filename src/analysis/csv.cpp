#include "analysis/csv.h"

#include "analysis/items.h"
#include "analysis/textcell.h"

namespace murelka {

namespace {
// RFC 4180: a field with a comma, a quote or a line break goes in quotes.
void AppendField(std::string& out, std::string_view field) {
  if (field.find_first_of(",\"\r\n") == std::string_view::npos) {
    out.append(field);
    return;
  }
  out.push_back('"');
  for (char c : field) {
    if (c == '"') out.push_back('"');
    out.push_back(c);
  }
  out.push_back('"');
}
}  // namespace

std::string BuildCsv(const TelemetryStore& store) {
  std::string out = "frame";
  for (const ItemInfo& item : kItems) out.append(",").append(item.csvName);
  out.append("\r\n");
  for (int f = 0; f < kMaxFrames && store.FramePresent(f); ++f) {
    out.append(std::to_string(f + 1));
    for (const ItemInfo& item : kItems) {
      out.push_back(',');
      AppendField(out, TrimBlanks(ItemValueText(store, item, f)));
    }
    out.append("\r\n");
  }
  return out;
}

}  // namespace murelka
