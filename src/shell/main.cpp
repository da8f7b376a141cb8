// murelka: the desktop program. Starts in the main window.
#include <QApplication>

#include "analysis/store.h"
#include "shell/app_context.h"
#include "shell/app_setup.h"
#include "shell/services.h"
#include "shell/tlmcntr.h"
#include "shell/wiring.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  murelka::SetUpApplication(app);

  murelka::QtUiServices ui;
  murelka::AppContext ctx(ui, murelka::TheStore());
  murelka::WireWindows(ctx);

  // The services and the context live on main's stack until exec returns, and so outlast the main
  // window, which keeps a reference to ctx.
  murelka::TlmCntr main(ctx);
  main.show();
  return QApplication::exec();
}
