// What the memory programs share: showing a window until its first paint, and
// the peak resident size of the process.
#pragma once

#include <QApplication>
#include <QWidget>
#include <QWindow>
#include <sys/resource.h>

namespace bench {

inline void ShowUntilPainted(QWidget& window) {
  window.show();
  while (!window.windowHandle() || !window.windowHandle()->isExposed()) QApplication::processEvents();
  QApplication::processEvents();  // the first paint
}

// KiB.
inline long PeakRssKib() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

}  // namespace bench
