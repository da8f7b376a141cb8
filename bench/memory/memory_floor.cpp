// The least any program with murelka's windows can hold: the four windows that
// are on screen together after a dump is analysed and both charts are open
// (main, result, bar chart, line graph), at their client sizes and otherwise
// empty, the line graph's persistent picture, and one line of Japanese text in
// the windows' bold fixed-pitch font. No menu, button, text box or report.
//   memory_floor            as above
//   memory_floor controls   and one empty control of each kind the windows
//                           are made of (menu bar, button, drop-down box,
//                           text box), all in the first window
// Prints its peak resident size (KiB) on stdout, as memory_windows does; its
// ratio to memory_minimal is a floor under the windows' own ratio.
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QWidget>

#include <array>
#include <cstdio>
#include <cstring>
#include <memory>

#include "peak.h"

#include "ui/window_rules.h"
#include "version.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  // Client sizes in twips of MainWindow, ResultWindow, BarChartWindow and LineGraphWindow (the chart
  // windows' menu bars left out: a floor may only be too low).
  const std::array<QSize, 4> sizes = {murelka::TwipsSize(6885, 4995), murelka::TwipsSize(9885, 7605),
                                      murelka::TwipsSize(9885, 7320), murelka::TwipsSize(9885, 7320)};
  std::array<QWidget, 4> windows;
  for (std::size_t i = 0; i < windows.size(); ++i) windows[i].setFixedSize(sizes[i]);

  QLabel caption(QStringLiteral("衛星FO-29 ＰＳＫテレメトリ解析 Ver" MURELKA_VERSION), &windows[0]);
  caption.setFont(murelka::JapaneseFixedFont(11.25, true));
  caption.adjustSize();

  std::unique_ptr<QMenuBar> menuBar;
  std::unique_ptr<QPushButton> button;
  std::unique_ptr<QComboBox> box;
  std::unique_ptr<QPlainTextEdit> text;
  if (argc > 1 && std::strcmp(argv[1], "controls") == 0) {
    menuBar = std::make_unique<QMenuBar>(&windows[0]);
    menuBar->addMenu(QStringLiteral("ファイル"));
    button = std::make_unique<QPushButton>(QStringLiteral("開始"), &windows[0]);
    button->setGeometry(20, 60, 120, 40);
    box = std::make_unique<QComboBox>(&windows[0]);
    box->addItem(QStringLiteral("*.txt"));
    box->setGeometry(20, 110, 120, 24);
    text = std::make_unique<QPlainTextEdit>(&windows[0]);
    text->setReadOnly(true);
    text->setGeometry(160, 60, 200, 150);
  }

  QImage picture(sizes[3], QImage::Format_RGB32);  // what the line graph window keeps drawn
  picture.fill(Qt::white);

  for (QWidget& window : windows) bench::ShowUntilPainted(window);
  std::printf("peak_rss_kib %ld\n", bench::PeakRssKib());
  return 0;
}
