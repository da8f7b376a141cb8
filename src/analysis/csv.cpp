#include "analysis/csv.h"

#include <ctime>

#include "analysis/codepage.h"
#include "analysis/items.h"
#include "analysis/textcell.h"
#include "platform/system.h"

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

void AppendHeader(std::string& out) {
  out.append("frame");
  for (const ItemInfo& item : kItems) out.append(",").append(item.csvName);
  out.append("\r\n");
}

// Every present frame's row, each opened by `prefix`.
void AppendRows(const TelemetryStore& store, std::string_view prefix, std::string& out) {
  for (int f = 0; f < kMaxFrames && store.FramePresent(f); ++f) {
    out.append(prefix);
    out.append(std::to_string(f + 1));
    for (const ItemInfo& item : kItems) {
      out.push_back(',');
      // An item the file does not hold, or a value it does not give: an empty cell.
      if (HoldsValue(store, item, f)) AppendField(out, TrimBlanks(ItemValueText(store, item, f)));
    }
    out.append("\r\n");
  }
}
}  // namespace

std::string BuildCsv(const TelemetryStore& store) {
  std::string out;
  AppendHeader(out);
  AppendRows(store, "", out);
  return out;
}

std::string DumpCsvHeader() {
  std::string out = "dump,dump_modified,";
  AppendHeader(out);
  return out;
}

void AppendDumpCsvRows(const TelemetryStore& store, std::string_view dump, std::int64_t modified, std::string& out) {
  std::string prefix;
  AppendField(prefix, NameAsUtf8(dump));  // the table is UTF-8, whatever the name's bytes
  prefix.append(",").append(UtcTimestamp(modified)).append(",");
  AppendRows(store, prefix, out);
}

std::string UtcTimestamp(std::int64_t seconds) {
  std::tm parts{};
  char text[64];
  if (!platform::UtcTime(seconds, parts) || std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts) == 0)
    return std::to_string(seconds);
  return text;
}

}  // namespace murelka
