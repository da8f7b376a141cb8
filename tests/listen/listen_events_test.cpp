// The event lines between murelka-listen and the listening window: each kind
// written and read back, and lines the window must not take for events.
#include "listen/listen_events.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace murelka {
namespace {

using Kind = ListenEvent::Kind;

// Each event must be written by ListenEventLine as exactly its expected line, and parsing that
// line back must restore every field, including the fields the kind leaves at their defaults.
TEST(ListenEvents, EachKindReadsBackAsWritten) {
  // events and lines are paired by index, so the two vectors must stay the same length and in the
  // same order.
  std::vector<ListenEvent> events(9);
  events[0].kind = Kind::Recording, events[0].text = "/home/op/Music/FO-29_2026-12-13T07-12-03Z.flac";
  // When both startsFrame and startsGroup are set, only "frame" is written. A group start alone
  // gives "group", and neither gives a bare "char F".
  events[1].kind = Kind::Character, events[1].character = 'H', events[1].startsFrame = events[1].startsGroup = true;
  events[2].kind = Kind::Character, events[2].character = '?', events[2].startsGroup = true;
  events[3].kind = Kind::Character, events[3].character = 'F';
  events[4].kind = Kind::Frame, events[4].text = "HI HI 8A ?3 88";
  // seconds is written with two decimals ("12.30"), and each level as two uppercase hex digits, so
  // {0, 1, 0x7F, 0xFF} becomes "00017FFF".
  events[5].kind = Kind::Column, events[5].seconds = 12.3, events[5].levels = {0, 1, 0x7F, 0xFF};
  // The tone has one decimal, and keyDown is written as 1 or 0.
  events[6].kind = Kind::Track, events[6].seconds = 7.1, events[6].toneHz = 801.5, events[6].keyDown = true;
  // All three values get one decimal, so 800 becomes "800.0".
  events[7].kind = Kind::Estimate, events[7].toneHz = 800, events[7].wpm = 25.5, events[7].snrDb = -3.5;
  // A path with a line end, a percent sign and bytes that are no UTF-8 stays one line.
  events[8].kind = Kind::Copy, events[8].text = "/tmp/a\nb%41\x93\xfa.txt\x7f";
  // In the copy line, the newline becomes %0A, '%' becomes %25 and 0x7F becomes %7F, while the
  // bytes above 0x7F pass through unchanged.
  const std::vector<std::string> lines = {
      "recording /home/op/Music/FO-29_2026-12-13T07-12-03Z.flac\n",
      "char H frame\n", "char ? group\n", "char F\n",
      "frame HI HI 8A ?3 88\n",
      "column 12.30 00017FFF\n",
      "track 7.10 801.5 1\n",
      "estimate 800.0 25.5 -3.5\n",
      "copy /tmp/a%0Ab%2541\x93\xfa.txt%7F\n",
  };
  for (std::size_t i = 0; i < events.size(); ++i) {
    SCOPED_TRACE(lines[i]);
    EXPECT_EQ(ListenEventLine(events[i]), lines[i]);
    ListenEvent read;
    // The parser is given the line without its trailing '\n'.
    ASSERT_TRUE(ParseListenEvent(std::string_view(lines[i]).substr(0, lines[i].size() - 1), read));
    EXPECT_EQ(read.kind, events[i].kind);
    EXPECT_EQ(read.text, events[i].text);
    EXPECT_EQ(read.character, events[i].character);
    EXPECT_EQ(read.startsFrame, events[i].startsFrame);
    EXPECT_EQ(read.startsGroup, events[i].startsGroup);
    EXPECT_DOUBLE_EQ(read.seconds, events[i].seconds);
    EXPECT_EQ(read.levels, events[i].levels);
    EXPECT_DOUBLE_EQ(read.toneHz, events[i].toneHz);
    EXPECT_EQ(read.keyDown, events[i].keyDown);
    EXPECT_DOUBLE_EQ(read.wpm, events[i].wpm);
    EXPECT_DOUBLE_EQ(read.snrDb, events[i].snrDb);
  }
}

TEST(ListenEvents, MalformedLinesAreNoEvents) {
  // Rejected lines include lowercase hex, doubled, leading or trailing blanks, tabs, an odd count
  // of hex digits, more than kMostColumnLevels levels, keyDown other than 0 or 1, a negative,
  // exponent, inf or nan time, and incomplete percent escapes.
  const std::vector<std::string> lines = {
      "", "char", "char ", "chars H", "CHAR H", "char h", "char J", "char HI", "char H frame extra", "char H start",
      "char H ", "frame", "frame ", "frame HI  HI", "frame HI HI ", " frame HI", "frame HI hi", "frame HI\tHI",
      "column", "column 1.0", "column 1.0 ", "column 1.0 0", "column 1.0 0G", "column 1.0 ff", "column -1 00",
      "column 1e3 00", "column inf 00", "column nan 00", "column 1.0 00 00", "column 0x10 00",
      "column 1.0 " + std::string(2 * (kMostColumnLevels + 1), '0'),
      "track 1.0 800", "track 1.0 800 2", "track 1.0 -5 1", "track 1.0 800 1 1", "track 1.0 96000.5 1",
      "track 1,0 800 1", "track  1.0 800 1", "track +1.0 800 1",
      "estimate 800 25", "estimate 800 25 x", "estimate 800 -1 10", "estimate 800 25 10 1",
      "recording", "recording ", "copy /a%", "copy /a%4", "copy /a%4g", "copy /a\tb", "problem \x1b[31m",
      "copy /a\x7f", "something else", "# recording: /a.flac", "HI HI 8A 03",
  };
  for (const std::string& line : lines) {
    ListenEvent event;
    EXPECT_FALSE(ParseListenEvent(line, event)) << line;
  }
}

// ParseInputLine splits at the tab, with the id before it and the description after it.
TEST(ListenEvents, InputLinesGiveTheIdAndTheDescription) {
  std::string id, description;
  ASSERT_TRUE(ParseInputLine("alsa_input.usb-0d8c.mono\tUSB Audio Device: Mono", id, description));
  EXPECT_EQ(id, "alsa_input.usb-0d8c.mono");
  EXPECT_EQ(description, "USB Audio Device: Mono");
  // A tab followed by nothing still parses, giving an empty description.
  ASSERT_TRUE(ParseInputLine("receiver\t", id, description));
  EXPECT_EQ(description, "");
  // These lines are refused because there is no tab or the id is empty.
  for (const char* line : {"", "receiver", "\tno id", " receiver no tab"}) EXPECT_FALSE(ParseInputLine(line, id, description)) << line;
}

}  // namespace
}  // namespace murelka
