// Reading the dump text into the byte grid, converting the hexadecimal cells,
// and the frame check that puts every frame's half-frames in order.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cmath>
#include <cstring>

#include "analysis/reader.h"
#include "analysis/codepage.h"
#include "analysis/findings.h"
#include "analysis/textcell.h"
#include "analysis/usual_line.h"

namespace murelka {

namespace {

// Characters `start`, `start`+1 (0-based) of the line; fewer where the line ends.
std::string_view TwoChars(std::string_view line, bool ascii, std::size_t start) {
  if (ascii) return start < line.size() ? line.substr(start, 2) : std::string_view();
  return CharSlice(line, start, 2);
}

// The decimal texts of the byte values 0 to 255, packed for writing: up to
// three digits and zero bytes after them.
struct PackedByteText {
  char chars[4];
  std::uint32_t length;
};
constexpr std::array<PackedByteText, 256> MakePackedByteTexts() {
  std::array<PackedByteText, 256> texts{};
  for (int v = 0; v < 256; ++v) {
    PackedByteText& t = texts[v];
    if (v >= 100) t.chars[t.length++] = static_cast<char>('0' + v / 100);
    if (v >= 10) t.chars[t.length++] = static_cast<char>('0' + v / 10 % 10);
    t.chars[t.length++] = static_cast<char>('0' + v % 10);
  }
  return texts;
}
constexpr auto kPackedByteTexts = MakePackedByteTexts();

// Sets a cell to the decimal text of byte value v without a library call: a
// cell of the same length has its characters overwritten in place; another
// cell is emptied and given the characters one by one.
[[gnu::noinline]] void SetByteTextByChars(std::string& cell, const PackedByteText& t) {
  cell.clear();
  for (std::uint32_t i = 0; i < t.length; ++i) cell.push_back(t.chars[i]);
}
inline void SetByteText(std::string& cell, int v) {
  const PackedByteText& t = kPackedByteTexts[v];
  if (cell.size() == t.length) {
    char* out = cell.data();
    out[0] = t.chars[0];
    if (t.length > 1) out[1] = t.chars[1];
    if (t.length > 2) out[2] = t.chars[2];
  } else
    SetByteTextByChars(cell, t);
}

// A digit's value: A to F in either case are 10 to 15, 0 to 9 their own value,
// any other character 0.
constexpr std::array<std::uint8_t, 256> MakeHexDigits() {
  std::array<std::uint8_t, 256> digits{};
  for (int c = '0'; c <= '9'; ++c) digits[c] = static_cast<std::uint8_t>(c - '0');
  for (int c = 'A'; c <= 'F'; ++c) digits[c] = digits[c + 32] = static_cast<std::uint8_t>(c - 'A' + 10);
  return digits;
}
constexpr auto kHexDigit = MakeHexDigits();

int DigitValue(std::string_view digit) {
  // A character outside ASCII, and the empty text, count 0.
  return digit.size() == 1 ? kHexDigit[static_cast<unsigned char>(digit[0])] : 0;
}

// The first and the last character of a cell (the same one for a one-character cell).
std::string_view FirstChar(std::string_view cell) { return CharSlice(cell, 0, 1); }
std::string_view LastChar(std::string_view cell) {
  std::size_t i = cell.size();
  while (i > 0 && (static_cast<unsigned char>(cell[i - 1]) & 0xC0) == 0x80) --i;
  return i > 0 ? cell.substr(i - 1) : std::string_view();
}

// The value of a byte cell: its first and last characters as hexadecimal digits.
int HexCellValue(std::string_view cell) {
  if (cell.empty()) return 0;
  const auto first = static_cast<unsigned char>(cell.front());
  const auto last = static_cast<unsigned char>(cell.back());
  if (cell.size() <= 2 && first < 0x80 && last < 0x80)  // the usual two hexadecimal digits
    return 16 * kHexDigit[first] + kHexDigit[last];
  return 16 * DigitValue(FirstChar(cell)) + DigitValue(LastChar(cell));
}

// Blanks and tabs at the end of a line are not data (pasted text often has
// them): the cells, column 9 above all, come from the line without them.
std::string_view WithoutTrailingBlanks(std::string_view line) {
  std::size_t n = line.size();
  while (n > 0 && (line[n - 1] == ' ' || line[n - 1] == '\t')) --n;
  return line.substr(0, n);
}

// Stores one line's cells into its row; with `convert`, as the decimal texts of
// their hexadecimal values, else as read. Returns false when the row has no
// column-1 cell: conversion stops there. `ascii`: the line is plain ASCII.
bool StoreCells(std::array<std::string, kGridColumns>& row, std::string_view line, bool ascii, bool convert) {
  if (ascii && convert && line.size() >= 26) {
    // The usual line: columns 0 to 8 are all two characters long, three apart,
    // and column 9 is the last two characters.
    const auto* s = reinterpret_cast<const unsigned char*>(line.data());
    for (int c = 0; c < 9; ++c) SetByteText(row[c], 16 * kHexDigit[s[3 * c]] + kHexDigit[s[3 * c + 1]]);
    const std::size_t n = line.size();
    SetByteText(row[9], 16 * kHexDigit[s[n - 2]] + kHexDigit[s[n - 1]]);
    return true;
  }
  std::array<std::string_view, kGridColumns> cells;
  // Columns 0 to 8 stand at fixed places, three characters apart.
  for (int c = 0; c < 9; ++c) cells[c] = TwoChars(line, ascii, static_cast<std::size_t>(3 * c));
  // Column 9 is always the last two characters, wherever the line ends.
  const std::size_t chars = ascii ? line.size() : CharCount(line);
  cells[9] = TwoChars(line, ascii, chars >= 2 ? chars - 2 : 0);
  convert = convert && !cells[1].empty();
  for (int c = 0; c < kGridColumns; ++c) {
    if (convert)
      SetByteText(row[c], HexCellValue(cells[c]));
    else
      row[c].assign(cells[c]);
  }
  return !cells[1].empty();
}

// Splits the text into lines (CR LF, a CR alone or a LF alone end a line),
// stores the cells of the first kGridRows lines (converting them up to the first
// row without a column-1 cell) and sets FrameCount. Returns the raw text.
std::string ReadLines(TelemetryStore& store, std::string_view text, int& rowsStored, bool knownAscii,
                      FindingRecorder* findings) {
  bool convert = true;                                 // until a row without its column-1 cell
  const bool ascii = knownAscii || IsAsciiText(text);  // then every line is
  // The raw text is every line with CR LF after it: the text itself while every
  // line so far ended with CR LF, built line by line from the first that did not.
  std::string raw;
  bool rawIsText = true;
  long lines = 0;
  std::size_t pos = 0;
  while (pos < text.size()) {
    // A line ends at CR LF, at a CR alone or at a LF alone (as files written
    // on Linux end their lines).
    const std::size_t cr = text.find('\r', pos);
    std::size_t end = cr == std::string_view::npos ? text.size() : cr;
    // A line of ten numbers holds no LF.
    bool usual = IsUsualDumpLine(text.substr(pos, end - pos));
    if (const std::size_t lf = usual ? end : text.substr(0, end).find('\n', pos); lf < end) {
      end = lf;
      usual = IsUsualDumpLine(text.substr(pos, end - pos));
    }
    const std::string_view line = text.substr(pos, end - pos);
    if (end == cr && end + 1 < text.size() && text[end + 1] == '\n') {
      if (!rawIsText) raw.append(text.substr(pos, end + 2 - pos));  // the line as it stands, with its CR LF
      pos = end + 2;
    } else {
      if (rawIsText) {
        raw.reserve(text.size() + 16);
        raw.assign(text.substr(0, pos));
        rawIsText = false;
      }
      raw.append(line).append("\r\n");
      pos = end < text.size() ? end + 1 : end;
    }
    const std::string_view data = usual ? line : WithoutTrailingBlanks(line);
    const int number = static_cast<int>(lines) + 1;  // a dump of at most 1 MiB has fewer lines than that
    if (lines < kGridRows) {
      auto& row = store.byteCells[lines];
      const bool lineAscii = usual || ascii || IsAsciiText(line);
      convert = StoreCells(row, data, lineAscii, convert) && convert;
      if (findings) findings->NoteLine(number, data, usual, convert, row);
    } else if (findings) {
      findings->NoteLineBeyondGrid(number, data);
    }
    ++lines;
  }
  if (findings) findings->NoteLineCount(static_cast<int>(lines));
  if (rawIsText) raw.assign(text);
  rowsStored = static_cast<int>(lines < kGridRows ? lines : kGridRows);
  // Frames by line count, halves to even; only the progress display uses it.
  const double frames = RoundHalfEven(static_cast<double>(lines) / kRowsPerFrame);
  store.FrameCount = static_cast<std::int16_t>(frames > 32767 ? 32767 : frames);
  return raw;
}

// The parity used by the frame check: the cell's number rounded with halves to
// even, modulo 2 (negative numbers keep their sign, as -1).
double Parity(const std::string& cell) {
  if (unsigned byte; SmallDecimal(cell, byte)) return byte & 1;  // the usual byte text
  return std::fmod(RoundHalfEven(NumericValue(cell)), 2.0);
}

bool CharIsBlank(std::string_view text, std::size_t index) { return CharSlice(text, index, 1) == " "; }

}  // namespace

std::string ReadAndConvertDumpText(TelemetryStore& store, std::string_view text, int& rowsStored, bool knownAscii,
                                   FindingRecorder* findings) {
  return ReadLines(store, text, rowsStored, knownAscii, findings);
}

bool CheckFrames(TelemetryStore& store, std::string_view rawText, FindingRecorder* findings) {
  auto& bytes = store.byteCells;
  // The first line of the file must have blanks between its numbers, and the
  // first frame must begin both halves with a byte.
  const bool firstLineLaidOut =
      CharIsBlank(rawText, 2) && CharIsBlank(rawText, 5) && !bytes[0][0].empty() && !bytes[3][0].empty();
  bool passed = true;
  for (int f = 0; f < kMaxFrames; ++f) {
    const int top = f * kRowsPerFrame;
    if (bytes[top][1].empty() && bytes[top + 1][2].empty()) return passed;  // no more frames
    // After a rejection the later frames are looked at only to name their
    // faults too, as far as their rows were read as numbers.
    if (!passed && findings->StopRow() >= 0 && findings->StopRow() < top) return false;
    const double p0 = Parity(bytes[top][0]);
    const double p3 = Parity(bytes[top + 3][0]);
    if (p0 == p3 || !firstLineLaidOut) {
      if (!findings) return false;
      if (!firstLineLaidOut) findings->NoteFirstLineRejected(store, rawText);
      if (p0 == p3) findings->NoteFrameRejected(f, p0);
      passed = false;
      continue;
    }
    if (!passed) continue;
    if (p0 != 1) {
      if (findings) findings->NoteFramePassed(store, f);
      continue;
    }
    // The half-frame that begins with an odd byte comes second: exchange the halves,
    // holding the first half in the value grid on the way.
    for (int r = 0; r < 3; ++r) {
      for (int c = 0; c < kGridColumns; ++c) {
        std::string& upper = bytes[top + r][c];
        std::string& lower = bytes[top + 3 + r][c];
        std::string& hold = store.valueCells[top + r][c];
        hold = LeftJustify(upper);
        upper = lower;
        lower = hold;
        hold.assign(kCellWidth, ' ');
      }
    }
    if (findings) findings->NoteFramePassed(store, f);
  }
  return passed;
}

}  // namespace murelka
