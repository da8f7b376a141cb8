#pragma once

#include <string>

#include "analysis/store.h"

namespace murelka {

// A header line, then one line per present frame: the frame number and the 23
// items in item-number order. UTF-8, comma-separated, CR LF line ends.
std::string BuildCsv(const TelemetryStore& store);

}  // namespace murelka
