/*
 * Turns murelka-cli's arguments into a CommandLine, and supplies the usage text, the help text and
 * the messages about a dump. ParseCommandLine looks the command up in the kCommands table, whose
 * CommandRule flags decide which options the command accepts and which it requires. Numeric option
 * values are checked as they are read, by RecordingOption. The item name is resolved last, through
 * FindItemInAnyCase. At the first problem met, the parser puts a translated text in `problem` and
 * returns false, and the caller passes that text to UsageError.
 */
#include "cli/command_line.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "analysis/findings.h"
#include "analysis/language_choice.h"
#include "analysis/printable.h"
#include "cli/output.h"

namespace murelka {

// The text is marked with N_ and kept untranslated here; Tr translates it at the point where it is
// written.
const std::string_view kUsage =
    N_("usage: murelka-cli report DUMP... [-o FILE|DIR] [--utf8]\n"
       "       murelka-cli chart  DUMP [--item NAME] [-o FILE] [--utf8]\n"
       "       murelka-cli csv    DUMP... [--with-dump] [-o FILE]\n"
       "       murelka-cli graph  DUMP --item NAME -o FILE\n"
       "       murelka-cli trend  DUMP... --item NAME -o FILE\n"
       "       murelka-cli check  DUMP...\n"
       "       murelka-cli tidy   CAPTURE [-o FILE]\n"
       "       murelka-cli morse  RECORDING... [-o FILE] [--raw-rate HZ]\n"
       "       murelka-cli waterfall RECORDING -o PICTURE\n"
       "       murelka-cli listen [--input ID] [--folder DIR] [--wav] [--rate HZ] [--tone HZ] [--wpm N]\n"
       "       murelka-cli listen --inputs\n"
       "       (every DUMP may be a recording; with a recording: [--tone HZ] [--wpm N] [--channel N])\n"
       "       murelka-cli --help | --version\n"
       "       (any command may take --lang ja|en)\n");

const std::string_view kHelp =
    N_("\n"
       "  report  the analysis report, as the result window saves it (code page 932)\n"
       "          several dumps with -o DIR: one DIR/NAME.report.txt per dump\n"
       "  chart   the bar chart text of all items, or of one item with --item\n"
       "  csv     one line per frame with the 23 values (UTF-8); with several dumps\n"
       "          or --with-dump, each line opens with the dump's name and its\n"
       "          modification time (UTC)\n"
       "  graph   the line graph of one item as a picture: PNG for FILE.png, SVG for\n"
       "          FILE.svg, BMP otherwise\n"
       "  trend   one item across many dumps, over their modification times:\n"
       "          SVG for FILE.svg, BMP for FILE.bmp, PNG otherwise\n"
       "  check   what is wrong with each dump, one line each (FILE:LINE:COLUMN: error: TEXT),\n"
       "          and a summary line per dump; status 0 when every dump can be analysed\n"
       "  tidy    the numbers of a capture in another layout (any blanks, tabs or commas,\n"
       "          any count a line, lines of text among them) as a dump: ten a line,\n"
       "          six lines a frame, in the order read; status 3 and nothing written\n"
       "          when they do not make whole frames that pass the frame check\n"
       "  morse   the copy of the CW beacon in each recording (WAV, FLAC, Ogg Vorbis\n"
       "          or Opus, MP3): a line beginning with # (the recording, its length,\n"
       "          the tone and its drift, the speed, the SNR), then one frame a line;\n"
       "          from a pipe (morse -), each frame as soon as it is complete and the\n"
       "          # line at the end, also when ended by Ctrl-C (status 0)\n"
       "  --raw-rate HZ  morse: the recordings have no header, 16-bit little-endian\n"
       "          mono at HZ (arecord -t raw -f S16_LE -c 1 -r HZ)\n"
       "  waterfall the spectrogram of a recording (200-3,000 Hz over time) with the\n"
       "          tone's track and the characters copied: PNG, or SVG for PICTURE.svg\n"
       "  listen  the CW beacon live from a sound card's input (the default one, or\n"
       "          --input ID of those --inputs lists): each frame's line as soon as it\n"
       "          is complete; the audio kept in FOLDER/FO-29_<start, UTC>.flac\n"
       "          (--wav: .wav; --folder: ~/Music, else home), the copy beside it\n"
       "          (.txt); Ctrl-C ends it; --rate: the card's rate (48000)\n"
       "  --tone HZ  the beacon's tone (200 to 3,000 Hz) instead of searching for it\n"
       "  --wpm N    its speed (8 to 40 words a minute) instead of measuring it\n"
       "  --channel N  the channel of a stereo recording to decode (mixed otherwise)\n"
       "  --utf8  write UTF-8 instead of code page 932; report and chart write UTF-8\n"
       "          anyway to a terminal when no -o is given\n"
       "  --item  an item by its name in the windows' menus or by its CSV column,\n"
       "          with or without the unit, in any case (the list below)\n"
       "  --lang  ja or en: the language of the reports, charts and messages; without it\n"
       "          LANGUAGE, LC_ALL, LC_MESSAGES and LANG choose (Japanese for ja, C,\n"
       "          POSIX or none, English for any other)\n"
       "  DUMP    \"-\" reads the standard input; a recording (told by its content,\n"
       "          not its name) is decoded first and read as its copy\n"
       "  --      ends the options: the names after it are dumps, even if they begin with -\n"
       "\n"
       "The lines of check also go to stderr: the errors after a rejected dump's\n"
       "message, the warnings of a dump that is analysed.\n"
       "\n"
       "exit status: 0 done, 1 usage error, 2 the dump cannot be read,\n"
       "             3 the dump is not valid, 4 the dump holds no frame (graph: fewer than two;\n"
       "             a recording: no beacon found),\n"
       "             5 the output cannot be written; several dumps: the worst of them\n");

// Items are listed in kMenuOrder, one per line, in three columns: the menu name padded to column
// 12, the CSV column padded to column 40, then the translated title.
std::string HelpText() {
  std::string text = std::string(Tr(kUsage)).append(Tr(kHelp));
  text.append(Tr("\nitems (--item NAME):\n"));
  for (int k : kMenuOrder) {
    const ItemInfo& item = kItems[k];
    std::string line = "  " + std::string(item.barChartName);
    // Pads to 12 characters but always leaves at least one space. For example, "  Spin" (6
    // characters) becomes 12 wide, while a 13-character prefix grows to 14.
    line.resize(std::max<std::size_t>(line.size() + 1, 12), ' ');
    line.append(item.csvName);
    line.resize(std::max<std::size_t>(line.size() + 1, 40), ' ');
    text.append(line).append(Tr(item.title)).append("\n");
  }
  return text;
}

// Fill replaces %1 with `reason` after the Japanese text has been translated.
std::string UnreadableMessage(const std::string& reason) { return Fill(Tr("ファイルを読み込めません (%1)"), {reason}); }

// Ends with a newline, so each call gives one complete stderr line.
std::string PathLine(const std::string& path, std::string_view message) {
  return "murelka-cli: " + PrintableName(path) + ": " + std::string(message) + "\n";
}

// Writes the problem line, then the full translated usage text, to stderr; callers can return the
// result directly as the exit status.
int UsageError(std::string_view problem) {
  Err("murelka-cli: ");
  Err(problem);
  Err("\n");
  Err(Tr(kUsage));
  return kUsageError;
}

namespace {

// Gives the menu names in kMenuOrder, separated by spaces, for the unknown-item message; the CSV
// column names are left to --help.
std::string ItemNames() {
  std::string names;
  for (int k : kMenuOrder) names.append(names.empty() ? "" : " ").append(kItems[k].barChartName);
  return names;
}

bool SameInAnyCase(std::string_view a, std::string_view b) {
  // Only ASCII letters are folded to lower case; any other byte, including each byte of a
  // multibyte UTF-8 name, must match exactly.
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

// An item by its menu name, its CSV column or its CSV column without the unit
// ("battery_voltage_V", "battery_voltage"), in any case: "spin" is Spin.
const ItemInfo* FindItemInAnyCase(std::string_view name) {
  // Items that are not graphable are never matched, and the first match in kItems order is
  // returned.
  for (const ItemInfo& item : kItems) {
    if (!IsGraphable(item)) continue;
    const std::string_view column = item.csvName;
    // Cuts at the last underscore, so "battery_voltage_V" gives "battery_voltage"; with no
    // underscore, rfind returns npos and the whole column is kept.
    const std::string_view withoutUnit = column.substr(0, column.rfind('_'));
    if (SameInAnyCase(item.barChartName, name) || SameInAnyCase(column, name) || SameInAnyCase(withoutUnit, name))
      return &item;
  }
  return nullptr;
}

// One row of the command table: the options a command accepts, the ones it requires, and whether
// it takes several dumps.
struct CommandRule {
  std::string_view name;
  bool manyDumps;     // more than one dump allowed
  bool utf8;          // --utf8 allowed
  bool item;          // --item allowed
  bool needsItem;     // --item required
  bool needsOutput;   // -o FILE required
  bool withDump;      // --with-dump allowed
  bool recording;     // --tone, --wpm, --channel allowed
};

// The rows follow CommandRule's field order. For example, graph takes one dump and requires both
// --item and -o, while tidy accepts neither --utf8 nor the recording options. listen has no row
// because ProgramMain hands it to its helper before parsing.
constexpr std::array<CommandRule, 9> kCommands{{
    {"report", true, true, false, false, false, false, true},
    {"chart", false, true, true, false, false, false, true},
    {"csv", true, false, false, false, false, true, true},
    {"graph", false, false, true, true, true, false, true},
    {"trend", true, false, true, true, true, false, true},
    {"check", true, false, false, false, false, false, true},
    {"tidy", false, false, false, false, false, false, false},
    {"morse", true, false, false, false, false, false, true},
    {"waterfall", false, false, false, false, true, false, true},
}};

// A number of --tone, --wpm or --channel within its range.
bool RecordingOption(std::string_view option, const char* text, CommandLine& line, std::string& problem) {
  // strtod reports where it stopped; the text counts as a number only when at least one character
  // was consumed and the end was reached, so "12abc" and "" both fail.
  char* end = nullptr;
  const double value = std::strtod(text, &end);
  const bool number = end != text && *end == '\0';
  // The comma expression stores the value and yields true; a NaN fails every range comparison and
  // falls through to the error text.
  if (option == "--tone" && number && value >= 200 && value <= 3000) return line.toneHz = value, true;
  if (option == "--wpm" && number && value >= 8 && value <= 40) return line.wpm = value, true;
  // --raw-rate and --channel must also be whole numbers. The range test runs first, so the int
  // cast only sees values that fit: "2.5" for --channel fails, "2" gives channel 2.
  if (option == "--raw-rate" && number && value >= 8000 && value <= 192000 && value == static_cast<int>(value))
    return line.rawRateHz = value, true;
  if (option == "--channel" && number && value >= 1 && value <= 8 && value == static_cast<int>(value))
    return line.channel = static_cast<int>(value), true;
  // Every rejected value reaches this point and gets its option's allowed range; the final branch
  // of the chain serves --channel.
  problem = std::string(option) + " " + text + ": " +
            std::string(option == "--tone"       ? Tr("200 to 3000 Hz")
                        : option == "--wpm"      ? Tr("8 to 40 words a minute")
                        : option == "--raw-rate" ? Tr("8000 to 192000 samples a second")
                                                 : Tr("a channel from 1 to 8"));
  return false;
}

}  // namespace

// Reads the arguments after the command left to right, with options and dump names in any order.
// The dump count, the required options and the item name are checked only after the whole list has
// been read.
bool ParseCommandLine(int argc, char** argv, CommandLine& line, std::string& problem) {
  if (argc < 2) {
    problem = Tr("a command is missing");
    return false;
  }
  line.command = argv[1];
  const CommandRule* rule = nullptr;
  // There is no break here; command names are unique, so at most one row matches.
  for (const CommandRule& candidate : kCommands)
    if (candidate.name == line.command) rule = &candidate;
  if (rule == nullptr) {
    problem = Fill(Tr("unknown command '%1'"), {line.command});
    return false;
  }
  bool haveOutput = false, haveItem = false, optionsEnded = false;
  std::string itemName;
  for (int i = 2; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (optionsEnded) {
      line.dumps.emplace_back(arg);
    } else if (arg == "--") {
      optionsEnded = true;  // names after it may begin with '-'
    } else if (arg == "-o" || arg == "--output" || (arg == "--item" && rule->item)) {
      const bool output = arg != "--item";
      // `seen` refers to the flag of whichever option this is, so the given-twice test and the
      // mark below share one path.
      bool& seen = output ? haveOutput : haveItem;
      if (seen) {
        problem = Fill(Tr("%1 is given twice"), {arg});
        return false;
      }
      // Takes the next argument as the value; an empty string is refused, while "-o -" is taken as
      // a name.
      if (++i >= argc || argv[i][0] == '\0') {
        problem = output ? Tr("-o needs a file name") : Tr("--item needs an item name");
        return false;
      }
      (output ? line.output : itemName) = argv[i];
      seen = true;
    } else if (((arg == "--tone" || arg == "--wpm" || arg == "--channel") && rule->recording) ||
               (arg == "--raw-rate" && rule->name == "morse")) {
      // Only a missing value is caught here; an empty value reaches RecordingOption, which rejects
      // it as not a number.
      if (++i >= argc) {
        problem = Fill(Tr("%1 needs a number"), {arg});
        return false;
      }
      if (!RecordingOption(arg, argv[i], line, problem)) return false;
    } else if (arg == "--utf8" && rule->utf8) {
      line.utf8 = true;
    } else if (arg == "--with-dump" && rule->withDump) {
      line.withDump = true;
    } else if (arg.size() > 1 && arg[0] == '-') {
      problem = Fill(Tr("unknown option '%1'"), {arg});
      return false;
    } else {
      line.dumps.emplace_back(arg);
    }
  }
  // These checks run in this order, so a line with no dump reports the missing dump before a
  // missing --item or -o.
  if (line.dumps.empty()) {
    problem = Tr("the dump file is missing");
    return false;
  }
  if (line.dumps.size() > 1 && !rule->manyDumps) {
    problem = Tr("one dump at a time");
    return false;
  }
  if (rule->needsItem && !haveItem) {
    problem = Tr("--item NAME is missing");
    return false;
  }
  if (rule->needsOutput && line.output.empty()) {
    problem = haveOutput ? Tr("-o needs a file name") : Tr("-o FILE is missing");
    return false;
  }
  // The item name is resolved only after the other checks pass, so an unknown item is reported
  // only on an otherwise complete line.
  if (haveItem) {
    line.item = FindItemInAnyCase(itemName);
    if (line.item == nullptr) {
      problem =
          Fill(Tr("unknown item '%1'; valid names: %2 (or the CSV columns: see --help)"), {itemName, ItemNames()});
      return false;
    }
  }
  return true;
}

}  // namespace murelka
