/*
 * Writes and reads the event lines of the listening helper. ListenEventLine builds one line from
 * an event: it escapes paths and messages, prints numbers in fixed point and writes levels as hex.
 * ParseListenEvent splits a line at its first blank into a word and the rest, resets the event,
 * and then checks each field's count, characters and range while filling it. Both directions share
 * the same upper-case hex digits and the same %XX escape.
 */
#include "listen/listen_events.h"

#include <charconv>
#include <cstdio>

namespace murelka {

namespace {

// The ranges a reader takes: a listening of up to 100 days, a tone below the
// highest rate's Nyquist frequency (192 kHz), speeds and ratios far beyond
// what the decoder measures (8-40 wpm; an SNR of tens of dB).
constexpr double kMostSeconds = 100 * 86400.0;
constexpr double kMostToneHz = 96000;
constexpr double kMostWpm = 1000;
constexpr double kMostSnrDb = 1000;

// Upper-case only: HexDigit rejects a-f, so written and read hex agree.
constexpr char kHexDigits[] = "0123456789ABCDEF";

std::string Escaped(std::string_view bytes) {
  std::string text;
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    // '%' itself is escaped so that a literal percent sign is not taken as the start of an escape;
    // for example, a tab becomes %09 and '%' becomes %25.
    if (byte < 0x20 || byte == 0x7F || c == '%') {
      text += '%';
      text += kHexDigits[byte >> 4];
      text += kHexDigits[byte & 15];
    } else {
      text += c;
    }
  }
  return text;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool Unescaped(std::string_view text, std::string& bytes) {
  bytes.clear();
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    // A raw control character or DEL is refused here, since Escaped writes every one of them as
    // %XX.
    if (byte < 0x20 || byte == 0x7F) return false;
    if (text[i] != '%') {
      bytes += text[i];
      continue;
    }
    // Two characters must follow the '%'. For "ab%4", at i = 2 the value i + 2 = 4 is not below
    // the size 4, so the line is refused.
    if (i + 2 >= text.size()) return false;
    const int high = HexDigit(text[i + 1]), low = HexDigit(text[i + 2]);
    if (high < 0 || low < 0) return false;
    // Example: %2F gives 2 × 16 + 15 = 47, the byte '/'.
    bytes += static_cast<char>(high * 16 + low);
    i += 2;
  }
  return true;
}

std::string Number(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

// A fixed-point number (no exponent, no "inf") within [low, high].
bool ParseNumber(std::string_view text, double low, double high, double& value) {
  if (text.empty()) return false;
  // The fixed format refuses exponents, and from_chars takes no leading '+' or blank, so "1e3",
  // "+5" and " 5" all fail.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
  // The whole text must be consumed: "12.5x" stops before 'x' and is refused.
  return error == std::errc() && end == text.data() + text.size() && value >= low && value <= high;
}

// The fields after the event's word, split at single blanks.
std::vector<std::string_view> Fields(std::string_view rest) {
  std::vector<std::string_view> fields;
  std::size_t start = 0;
  for (;;) {
    const std::size_t blank = rest.find(' ', start);
    // Every blank splits, so two blanks in a row give an empty field, and an empty rest gives one
    // empty field.
    fields.push_back(rest.substr(start, blank == std::string_view::npos ? std::string_view::npos : blank - start));
    if (blank == std::string_view::npos) return fields;
    start = blank + 1;
  }
}

// These are the beacon's characters as the header lists them; lower-case hex is not among them.
bool BeaconCharacter(char c) { return c == 'H' || c == 'I' || c == '?' || HexDigit(c) >= 0; }

}  // namespace

std::string ListenEventLine(const ListenEvent& event) {
  using Kind = ListenEvent::Kind;
  std::string line;
  switch (event.kind) {
    case Kind::Recording: line = "recording " + Escaped(event.text); break;
    case Kind::Character:
      line = std::string("char ") + event.character;
      // A character that opens a frame also opens a group, but only "frame" is written; the reader
      // sets both flags from it.
      if (event.startsFrame) line += " frame";
      else if (event.startsGroup) line += " group";
      break;
    case Kind::Frame: line = "frame " + event.text; break;
    case Kind::Column:
      line = "column " + Number(event.seconds, 2) + " ";
      // Each level is written as two hex digits with no separator: the levels 0, 171 and 255 give
      // 00ABFF.
      for (const std::uint8_t level : event.levels) {
        line += kHexDigits[level >> 4];
        line += kHexDigits[level & 15];
      }
      break;
    case Kind::Track:
      line = "track " + Number(event.seconds, 2) + " " + Number(event.toneHz, 1) + (event.keyDown ? " 1" : " 0");
      break;
    case Kind::Estimate:
      line = "estimate " + Number(event.toneHz, 1) + " " + Number(event.wpm, 1) + " " + Number(event.snrDb, 1);
      break;
    case Kind::Problem: line = "problem " + Escaped(event.text); break;
    case Kind::Copy: line = "copy " + Escaped(event.text); break;
  }
  return line + "\n";
}

bool ParseListenEvent(std::string_view line, ListenEvent& event) {
  using Kind = ListenEvent::Kind;
  // The word ends at the first blank, so a line with no blank at all is not an event.
  const std::size_t blank = line.find(' ');
  if (blank == std::string_view::npos) return false;
  const std::string_view word = line.substr(0, blank), rest = line.substr(blank + 1);
  // The event is reset so that no field from an earlier event survives into this one.
  event = ListenEvent{};
  if (word == "recording" || word == "problem" || word == "copy") {
    event.kind = word == "recording" ? Kind::Recording : word == "copy" ? Kind::Copy : Kind::Problem;
    // Each of these three kinds must carry a text, so an empty rest is refused.
    return !rest.empty() && Unescaped(rest, event.text);
  }
  if (word == "frame") {
    // The copy's line: characters of the beacon, groups split by single blanks.
    if (rest.empty() || rest.front() == ' ' || rest.back() == ' ' || rest.find("  ") != std::string_view::npos)
      return false;
    for (const char c : rest)
      if (c != ' ' && !BeaconCharacter(c)) return false;
    event.kind = Kind::Frame;
    event.text = rest;
    return true;
  }
  const std::vector<std::string_view> fields = Fields(rest);
  if (word == "char") {
    event.kind = Kind::Character;
    // Fields always returns at least one field, so fields[0] exists; an empty rest gives one empty
    // field, which the size check refuses.
    if (fields.size() > 2 || fields[0].size() != 1 || !BeaconCharacter(fields[0][0])) return false;
    event.character = fields[0][0];
    if (fields.size() == 1) return true;
    event.startsFrame = fields[1] == "frame";
    event.startsGroup = fields[1] == "group" || event.startsFrame;
    // A second field other than "frame" or "group" leaves startsGroup false, so the line is
    // refused.
    return event.startsGroup;
  }
  if (word == "column") {
    event.kind = Kind::Column;
    if (fields.size() != 2 || !ParseNumber(fields[0], 0, kMostSeconds, event.seconds)) return false;
    const std::string_view hex = fields[1];
    // The hex must hold whole bytes, at most kMostColumnLevels of them: 6 hex digits give 3
    // levels.
    if (hex.empty() || hex.size() % 2 != 0 || hex.size() / 2 > kMostColumnLevels) return false;
    for (std::size_t i = 0; i < hex.size(); i += 2) {
      const int high = HexDigit(hex[i]), low = HexDigit(hex[i + 1]);
      if (high < 0 || low < 0) return false;
      event.levels.push_back(static_cast<std::uint8_t>(high * 16 + low));
    }
    return true;
  }
  if (word == "track") {
    event.kind = Kind::Track;
    if (fields.size() != 3 || !ParseNumber(fields[0], 0, kMostSeconds, event.seconds) ||
        !ParseNumber(fields[1], 0, kMostToneHz, event.toneHz) || (fields[2] != "0" && fields[2] != "1"))
      return false;
    event.keyDown = fields[2] == "1";
    return true;
  }
  if (word == "estimate") {
    event.kind = Kind::Estimate;
    // Only the SNR may be negative.
    return fields.size() == 3 && ParseNumber(fields[0], 0, kMostToneHz, event.toneHz) &&
           ParseNumber(fields[1], 0, kMostWpm, event.wpm) && ParseNumber(fields[2], -kMostSnrDb, kMostSnrDb, event.snrDb);
  }
  return false;
}

bool ParseInputLine(std::string_view line, std::string& id, std::string& description) {
  const std::size_t tab = line.find('\t');
  // A tab at position 0 means an empty ID. Only the first tab splits, so the description may be
  // empty or hold further tabs.
  if (tab == 0 || tab == std::string_view::npos) return false;
  id = line.substr(0, tab);
  description = line.substr(tab + 1);
  return true;
}

}  // namespace murelka
