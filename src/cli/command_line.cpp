#include "cli/command_line.h"

#include <algorithm>
#include <array>

#include "analysis/findings.h"
#include "analysis/language_choice.h"
#include "analysis/printable.h"
#include "cli/output.h"

namespace murelka {

const std::string_view kUsage =
    N_("usage: murelka-cli report DUMP... [-o FILE|DIR] [--utf8]\n"
       "       murelka-cli chart  DUMP [--item NAME] [-o FILE] [--utf8]\n"
       "       murelka-cli csv    DUMP... [--with-dump] [-o FILE]\n"
       "       murelka-cli graph  DUMP --item NAME -o FILE\n"
       "       murelka-cli trend  DUMP... --item NAME -o FILE\n"
       "       murelka-cli check  DUMP...\n"
       "       murelka-cli tidy   CAPTURE [-o FILE]\n"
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
       "  --utf8  write UTF-8 instead of code page 932; report and chart write UTF-8\n"
       "          anyway to a terminal when no -o is given\n"
       "  --item  an item by its name in the windows' menus or by its CSV column,\n"
       "          with or without the unit, in any case (the list below)\n"
       "  --lang  ja or en: the language of the reports, charts and messages; without it\n"
       "          LANGUAGE, LC_ALL, LC_MESSAGES and LANG choose (Japanese for ja, C,\n"
       "          POSIX or none, English for any other)\n"
       "  DUMP    \"-\" reads the standard input\n"
       "  --      ends the options: the names after it are dumps, even if they begin with -\n"
       "\n"
       "The lines of check also go to stderr: the errors after a rejected dump's\n"
       "message, the warnings of a dump that is analysed.\n"
       "\n"
       "exit status: 0 done, 1 usage error, 2 the dump cannot be read,\n"
       "             3 the dump is not valid, 4 the dump holds no frame (graph: fewer than two),\n"
       "             5 the output cannot be written; several dumps: the worst of them\n");

std::string HelpText() {
  std::string text = std::string(Tr(kUsage)).append(Tr(kHelp));
  text.append(Tr("\nitems (--item NAME):\n"));
  for (int k : kMenuOrder) {
    const ItemInfo& item = kItems[k];
    std::string line = "  " + std::string(item.barChartName);
    line.resize(std::max<std::size_t>(line.size() + 1, 12), ' ');
    line.append(item.csvName);
    line.resize(std::max<std::size_t>(line.size() + 1, 40), ' ');
    text.append(line).append(Tr(item.title)).append("\n");
  }
  return text;
}

std::string UnreadableMessage(const std::string& reason) { return Fill(Tr("ファイルを読み込めません (%1)"), {reason}); }

std::string PathLine(const std::string& path, std::string_view message) {
  return "murelka-cli: " + PrintableName(path) + ": " + std::string(message) + "\n";
}

int UsageError(std::string_view problem) {
  Err("murelka-cli: ");
  Err(problem);
  Err("\n");
  Err(Tr(kUsage));
  return kUsageError;
}

namespace {

std::string ItemNames() {
  std::string names;
  for (int k : kMenuOrder) names.append(names.empty() ? "" : " ").append(kItems[k].barChartName);
  return names;
}

bool SameInAnyCase(std::string_view a, std::string_view b) {
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

// An item by its menu name, its CSV column or its CSV column without the unit
// ("battery_voltage_V", "battery_voltage"), in any case: "spin" is Spin.
const ItemInfo* FindItemInAnyCase(std::string_view name) {
  for (const ItemInfo& item : kItems) {
    if (!IsGraphable(item)) continue;
    const std::string_view column = item.csvName;
    const std::string_view withoutUnit = column.substr(0, column.rfind('_'));
    if (SameInAnyCase(item.barChartName, name) || SameInAnyCase(column, name) || SameInAnyCase(withoutUnit, name))
      return &item;
  }
  return nullptr;
}

struct CommandRule {
  std::string_view name;
  bool manyDumps;     // more than one dump allowed
  bool utf8;          // --utf8 allowed
  bool item;          // --item allowed
  bool needsPicture;  // --item and -o FILE required
  bool withDump;      // --with-dump allowed
};

constexpr std::array<CommandRule, 7> kCommands{{
    {"report", true, true, false, false, false},
    {"chart", false, true, true, false, false},
    {"csv", true, false, false, false, true},
    {"graph", false, false, true, true, false},
    {"trend", true, false, true, true, false},
    {"check", true, false, false, false, false},
    {"tidy", false, false, false, false, false},
}};

}  // namespace

bool ParseCommandLine(int argc, char** argv, CommandLine& line, std::string& problem) {
  if (argc < 2) {
    problem = "a command is missing";
    return false;
  }
  line.command = argv[1];
  const CommandRule* rule = nullptr;
  for (const CommandRule& candidate : kCommands)
    if (candidate.name == line.command) rule = &candidate;
  if (rule == nullptr) {
    problem = "unknown command '" + line.command + "'";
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
      bool& seen = output ? haveOutput : haveItem;
      if (seen) {
        problem = std::string(arg) + " is given twice";
        return false;
      }
      if (++i >= argc || argv[i][0] == '\0') {
        problem = output ? "-o needs a file name" : "--item needs an item name";
        return false;
      }
      (output ? line.output : itemName) = argv[i];
      seen = true;
    } else if (arg == "--utf8" && rule->utf8) {
      line.utf8 = true;
    } else if (arg == "--with-dump" && rule->withDump) {
      line.withDump = true;
    } else if (arg.size() > 1 && arg[0] == '-') {
      problem = "unknown option '" + std::string(arg) + "'";
      return false;
    } else {
      line.dumps.emplace_back(arg);
    }
  }
  if (line.dumps.empty()) {
    problem = "the dump file is missing";
    return false;
  }
  if (line.dumps.size() > 1 && !rule->manyDumps) {
    problem = "one dump at a time";
    return false;
  }
  if (rule->needsPicture && !haveItem) {
    problem = "--item NAME is missing";
    return false;
  }
  if (rule->needsPicture && line.output.empty()) {
    problem = haveOutput ? "-o needs a file name" : "-o FILE is missing";
    return false;
  }
  if (haveItem) {
    line.item = FindItemInAnyCase(itemName);
    if (line.item == nullptr) {
      problem = "unknown item '" + itemName + "'; valid names: " + ItemNames() + " (or the CSV columns: see --help)";
      return false;
    }
  }
  return true;
}

}  // namespace murelka
