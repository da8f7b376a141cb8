/*
 * Shows a window and runs events for about half a second (20 rounds of 25 ms) so it gets painted.
 * Then it grabs its framed area on screen into `path`, prints the path and hides the window.
 */
#include "window_shot.h"

#include <QApplication>
#include <QPixmap>
#include <QScreen>
#include <QThread>
#include <QWidget>

#include <cstdio>

namespace murelka {

void ShootWindow(QWidget& window, const QString& path) {
  window.show();
  window.raise();
  window.activateWindow();
  for (int i = 0; i < 20; ++i) {
    QApplication::processEvents();
    QThread::msleep(25);
  }
  const QRect frame = window.frameGeometry();
  window.screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height()).save(path);
  std::printf("%s\n", path.toLocal8Bit().constData());
  window.hide();
}

}  // namespace murelka
