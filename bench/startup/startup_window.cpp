// Start-up time of the program's first window against a minimal Qt Widgets
// program built the same way. Each binary creates the application, shows its
// window and quits as soon as the window has been exposed (and painted).
// STARTUP_MAIN_WINDOW selects MainWindow; STARTUP_FLOOR a plain window of
// MainWindow's size showing the main window's texts in one label, in its bold
// Japanese font (what any window with these texts pays: a floor under
// MainWindow's figure); without either an empty QMainWindow.
#include <QApplication>
#include <QMainWindow>
#include <QTimer>
#include <QWindow>

#ifdef STARTUP_MAIN_WINDOW
#include "analysis/store.h"
#include "ui/app_context.h"
#include "app/app_setup.h"
#include "ui/services.h"
#include "app/main_window.h"
#endif
#ifdef STARTUP_FLOOR
#include <QLabel>

#include "ui/window_rules.h"
#include "version.h"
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
  murelka::MainWindow window(ctx);
#elif defined(STARTUP_FLOOR)
  QWidget window;
  window.setFixedSize(murelka::TwipsSize(6885, 4995));
  window.setFont(murelka::JapaneseFixedFont(11.25, true));
  QLabel texts(
      QStringLiteral("murelka Ver" MURELKA_VERSION " Help データファイルの選択 終　了 Help ファイルの種類：*.*"),
      &window);
  texts.move(10, 10);
#else
  QMainWindow window;
#endif
  QuitWhenExposed quitter;
  window.winId();  // creates the native window, so that its exposure can be watched
  window.windowHandle()->installEventFilter(&quitter);
  window.show();
  return QApplication::exec();
}
