// The lines by which murelka-listen --events tells the listening window what
// it hears, one event a line (LF), written by the helper and read back by the
// window, which thereby loads no audio library. The window takes these lines
// as outside input: a line that is not one of these is not an event.
//   recording PATH        the recording made (the first line)
//   char C [frame|group]  a decided character (H, I, 0-9, A-F or ?); "frame":
//                         it opens a frame, "group": it opens a group
//   frame LINE            a frame complete: its line of the copy
//   column SECONDS HEX    a waterfall column ending at SECONDS: a level 00-FF
//                         (2 hex digits) a bin from kSpectrogramLowHz up
//   track SECONDS HZ 0|1  the tone the decoder follows (1: the carrier is on)
//   estimate HZ WPM DB    the beacon's tone, speed and SNR, once it is heard
//   problem TEXT          a message of the helper's own
//   copy PATH             the copy saved (the last line)
// PATH and TEXT are bytes, with '%', the control characters and DEL written
// as %XX, so that any file name stays on its line. No Qt.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace murelka {

// A live waterfall column: two spectrogram columns (each bin's greater), so
// that the last minute fits in 600 pixels.
inline constexpr double kLiveColumnSeconds = 0.1;
// The most levels a column may hold: 200-3,000 Hz in 10 Hz bins is 281.
inline constexpr std::size_t kMostColumnLevels = 1024;

struct ListenEvent {
  enum class Kind { Recording, Character, Frame, Column, Track, Estimate, Problem, Copy };
  Kind kind = Kind::Problem;
  std::string text;  // Recording, Copy: the path; Frame: the line; Problem: the message
  char character = '?';
  bool startsFrame = false, startsGroup = false;
  double seconds = 0;                // Column, Track
  std::vector<std::uint8_t> levels;  // Column
  double toneHz = 0;                 // Track, Estimate
  bool keyDown = false;              // Track
  double wpm = 0, snrDb = 0;         // Estimate
};

// The event's line, with its LF.
std::string ListenEventLine(const ListenEvent& event);

// Reads one line (without its LF). False when it is not an event as above:
// an unknown word, a missing or extra field, a number out of its range, a
// character the beacon never sends, a broken %XX.
bool ParseListenEvent(std::string_view line, ListenEvent& event);

// One line of murelka-listen --inputs: ID, a tab, the description. False for
// a line without a tab or with an empty ID.
bool ParseInputLine(std::string_view line, std::string& id, std::string& description);

}  // namespace murelka
