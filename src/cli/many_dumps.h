// Reading and analysing the dumps of a command. Over many dumps each is taken
// in turn; one that cannot be used is named on stderr and left out, and the
// others go on.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "analysis/analysis.h"
#include "analysis/items.h"
#include "analysis/store.h"

namespace murelka {

// Reads and analyses `path` ("-": the standard input) into TheStore(), the
// report in `encoding`. A dump that cannot be read, that is rejected or that
// holds fewer than `minimumFrames` frames is named on stderr with the reason
// (and the reader's findings, as for every dump); its status is returned
// (kDone when the store holds it). `modified`, when given, gets the
// dump's modification time (seconds since 1970, UTC). A copy of the CW beacon
// is read as a dump is; given `item`, one that does not hold the item is
// named and refused (kNoFrame: nothing to chart).
int AnalyseDump(const std::string& path, AnalysisOutcome& outcome, ReportEncoding encoding = ReportEncoding::Utf8,
                int minimumFrames = 1, std::int64_t* modified = nullptr, const ItemInfo* item = nullptr);

// Every dump in turn through AnalyseDump; `use` gets each one that the store
// holds. Returns the worst status, and in `used` how many were handed over.
int ForEachDump(const std::vector<std::string>& dumps,
                const std::function<void(const std::string& path, std::int64_t modified)>& use, std::size_t& used);

// The CSV table of the dumps (DumpCsvHeader and their rows).
struct CsvTable {
  std::string text;
  int status = 0;         // the worst of the dumps
  std::size_t dumps = 0;  // how many dumps the table holds
};
CsvTable BuildCsvTable(const std::vector<std::string>& dumps);

}  // namespace murelka
