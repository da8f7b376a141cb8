#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "analysis/store.h"

namespace murelka {

// A header line, then one line per present frame: the frame number and the 23
// items in item-number order (an empty cell where the file holds no value).
// UTF-8, comma-separated, CR LF line ends.
std::string BuildCsv(const TelemetryStore& store);

// The table of many dumps: the header with the leading columns `dump` and
// `dump_modified`, then for each dump its rows of BuildCsv, each opened by
// the dump's name and modification time (AppendDumpCsvRows).
std::string DumpCsvHeader();
void AppendDumpCsvRows(const TelemetryStore& store, std::string_view dump, std::int64_t modified, std::string& out);

// 2026-12-13T05:25:06Z: seconds since 1970 as ISO 8601 date and time in UTC.
std::string UtcTimestamp(std::int64_t seconds);

}  // namespace murelka
