// murelka: the desktop program. Starts in the main window; `murelka DUMP`
// starts with the dump analysed and its result window shown.
#include <QApplication>
#include <QTimer>
#include <cstdio>
#include <cstring>
#include <string>

#include "analysis/language_choice.h"
#include "platform/program_entry.h"
#include "analysis/store.h"
#include "ui/app_context.h"
#include "app/app_setup.h"
#include "result/open_dump.h"
#include "ui/file_names.h"
#include "ui/services.h"
#include "app/main_window.h"
#include "app/wiring.h"
#include "version.h"

namespace {

constexpr const char* kUsage =
    "usage: murelka [--lang ja|en] [DUMP]\n"
    "       murelka --help | --version\n";

constexpr const char* kHelp =
    "\n"
    "  DUMP       start with this dump analysed and its result window shown\n"
    "  --lang     ja or en: the language of the windows and reports; without it\n"
    "             LANGUAGE, LC_ALL, LC_MESSAGES and LANG choose (Japanese for ja,\n"
    "             C, POSIX or none, English for any other)\n"
    "  --help     show this help\n"
    "  --version  show the version\n";

int UsageError(const char* problem, const char* what) {
  std::fprintf(stderr, "murelka: %s%s\n%s", problem, what, kUsage);
  return 1;
}

}  // namespace

int ProgramMain(int argc, char* argv[]) {
  // A failed language option ends the run with its problem text and the usage line, before --help,
  // --version or any dump name is looked at.
  if (std::string problem; !murelka::TakeLanguageOption(argc, argv, problem)) return UsageError(problem.c_str(), "");
  // Answered before any window is made, so that they need no display.
  if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
    std::fputs(kUsage, stdout);
    std::fputs(kHelp, stdout);
    return 0;
  }
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    std::puts("murelka " MURELKA_VERSION);
    return 0;
  }
  QApplication app(argc, argv);  // takes Qt's own options out of argv
  QString dump;
  for (int i = 1; i < argc; ++i) {
    // "--" takes the next argument as the dump even when it starts with '-', but only when that
    // argument is the last. For example, `murelka -- -x.dmp` opens "-x.dmp", while `murelka -- a
    // b` falls to the next branch and is refused as "unknown option --".
    if (std::strcmp(argv[i], "--") == 0 && i + 1 == argc - 1) {
      dump = murelka::ShownName(QByteArray(argv[++i]));
    } else if (argv[i][0] == '-') {
      return UsageError("unknown option ", argv[i]);
    } else if (dump.isEmpty()) {
      dump = murelka::ShownName(QByteArray(argv[i]));
    } else {
      return UsageError("one dump at a time", "");
    }
  }
  // The setup runs only after the arguments pass, so a usage error exits without setting up the
  // style, fonts or translations.
  murelka::SetUpApplication(app);

  murelka::QtUiServices ui;
  murelka::AppContext ctx(ui, murelka::TheStore());
  murelka::WireWindows(ctx);

  murelka::MainWindow main(ctx);
  main.show();
  if (!dump.isEmpty()) {
    // With a zero delay, the dump is opened once the event loop runs and the main window is
    // already shown. The lambda holds ctx and main by reference, and both live until exec returns.
    QTimer::singleShot(0, &main, [&] { murelka::OpenDump(ctx, main, dump); });
  }
  return QApplication::exec();
}
