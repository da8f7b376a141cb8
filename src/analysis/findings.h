// What the reader and the frame check find in a dump, in the user's terms:
// why a dump is rejected (errors) and what an accepted dump holds that the
// user would want to know (warnings), each at its line and column.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/store.h"

namespace murelka {

enum class Severity { Error, Warning };

struct Finding {
  int line = 0;    // from 1
  int column = 0;  // character position in the line from 1; 0 where none applies
  Severity severity = Severity::Warning;
  std::string text;  // UTF-8: what is wrong and what to do
  friend bool operator==(const Finding&, const Finding&) = default;
};

// "FILE:LINE:COLUMN: error: TEXT" (or "FILE:LINE: warning: TEXT" where no
// column applies), the form compilers use, so that editors can jump to it.
std::string FindingLine(std::string_view file, const Finding& finding);

bool HasErrors(const std::vector<Finding>& findings);

// Gathers the findings while the dump is read and checked. A line in the
// usual form costs nothing more.
class FindingRecorder {
 public:
  // The reader, for every line in order (from 1): the line without its line end
  // and without blanks and tabs at its end; `usual`: IsUsualDumpLine(data);
  // `converted`: its cells were stored as the values of hexadecimal numbers
  // (then `row` holds them).
  void NoteLine(int number, std::string_view data, bool usual, bool converted,
                const std::array<std::string, kGridColumns>& row) {
    if (!data.empty()) lastNonBlank_ = number;
    if (usual && converted) return;
    NoteOtherLine(number, data, converted, row);
  }
  // Lines past the 120th, which are not stored.
  void NoteLineBeyondGrid(int number, std::string_view data);
  void NoteLineCount(int lines) { lines_ = lines; }

  // The frame check. Frame f failed: its halves begin with bytes of the same
  // parity p0 (or a line that should begin one is blank or missing).
  void NoteFrameRejected(int f, double p0);
  // The first line does not have blanks as 3rd and 6th character, or the first
  // frame lacks a first byte of either half.
  void NoteFirstLineRejected(const TelemetryStore& store, std::string_view rawText);
  // Frame f passed (its halves in order by now): says so when it is the last
  // frame and has fewer than six lines.
  void NoteFramePassed(const TelemetryStore& store, int f) {
    if (f == (lastNonBlank_ - 1) / kRowsPerFrame && lastNonBlank_ > 0) NoteShortLastFrame(store, f);
  }
  // The first row that was not converted (a blank or short line), -1 when every row was.
  int StopRow() const { return stopLine_ - 1; }

  // Every finding, by line and column.
  std::vector<Finding> Take();

 private:
  void NoteOtherLine(int number, std::string_view data, bool converted,
                     const std::array<std::string, kGridColumns>& row);
  void NoteShortLastFrame(const TelemetryStore& store, int f);
  void Add(int line, int column, Severity severity, std::string text);

  std::vector<Finding> findings_;
  int lines_ = 0;
  int lastNonBlank_ = 0;
  int stopLine_ = 0;  // the first line not converted, 0: none
  bool stopBlank_ = false;
  int firstBeyond_ = 0;  // the first line past the 120th that holds anything
  bool firstLineNoted_ = false;
};

}  // namespace murelka
