// The smallest Qt Widgets program: an empty QMainWindow, shown until it is
// exposed. Prints its peak resident size (KiB) on stdout.
#include <QApplication>
#include <QMainWindow>

#include <cstdio>

#include "peak.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QMainWindow window;
  bench::ShowUntilPainted(window);
  std::printf("peak_rss_kib %ld\n", bench::PeakRssKib());
  return 0;
}
