// Start-up time of the program's first window against a minimal Qt Widgets
// program built the same way. Each binary creates the application, shows its
// window and quits as soon as the window has been exposed (and painted).
// STARTUP_MAIN_WINDOW selects TlmCntr; without it an empty QMainWindow.
#include <QApplication>
#include <QMainWindow>
#include <QTimer>
#include <QWindow>

#ifdef STARTUP_MAIN_WINDOW
#include "analysis/store.h"
#include "shell/app_context.h"
#include "shell/app_setup.h"
#include "shell/services.h"
#include "shell/tlmcntr.h"
#endif

namespace {

// Quits once the window is on screen: after its first exposure has been handled.
class QuitWhenExposed : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed()) {
      QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    }
    return false;
  }
};

}  // namespace

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
#ifdef STARTUP_MAIN_WINDOW
  murelka::SetUpApplication(app);
  murelka::QtUiServices ui;
  murelka::AppContext ctx(ui, murelka::TheStore());
  murelka::TlmCntr window(ctx);
#else
  QMainWindow window;
#endif
  QuitWhenExposed quitter;
  window.winId();  // creates the native window, so that its exposure can be watched
  window.windowHandle()->installEventFilter(&quitter);
  window.show();
  return QApplication::exec();
}
