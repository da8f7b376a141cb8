// Turns a capture of a dump's numbers in another layout (any blanks, tabs or
// commas between them, any count a line, any line ends, lower case, a byte
// order mark, blank lines between frames, lines of text among them) into a
// dump: ten upper-case numbers a line with single blanks, CR LF, six lines a
// frame, in the order read. It never reorders, drops or invents a number.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "analysis/findings.h"

namespace murelka {

struct TidyOutcome {
  bool ok = false;
  std::string dump;  // the tidied dump (ASCII) when ok; empty otherwise
  // At the lines of the capture: the lines skipped because they hold no
  // number (warnings) and, when not ok, why it cannot be tidied (errors).
  std::vector<Finding> findings;
};

// `bytes` as a dump file holds them (code page 932). Refuses a data line with
// a token that is not a two-digit hexadecimal number, numbers that do not
// make whole frames of 60, and a result that the frame check would reject.
TidyOutcome TidyDump(std::string_view bytes);

}  // namespace murelka
