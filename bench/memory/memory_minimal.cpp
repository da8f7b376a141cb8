// The smallest Qt Widgets program: an empty QMainWindow, shown until it is
// exposed. Prints its peak resident size (KiB) on stdout.
#include <QApplication>
#include <QMainWindow>
#include <QWindow>
#include <sys/resource.h>

#include <cstdio>

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QMainWindow window;
  window.show();
  while (!window.windowHandle() || !window.windowHandle()->isExposed()) QApplication::processEvents();
  QApplication::processEvents();  // the first paint
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("peak_rss_kib %ld\n", usage.ru_maxrss);
  return 0;
}
