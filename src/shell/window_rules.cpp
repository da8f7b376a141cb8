/*
 * Converts layout sizes in twips into pixels for the primary screen, and gives the windows their
 * common font, centring and dialog frame. SetUpSubWindow fixes a dialog's size before centring it,
 * so the centring uses the final size.
 */
#include "shell/window_rules.h"

#include <QDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QStringList>
#include <QWidget>
#include <cmath>

namespace murelka {

namespace {

// Without a primary screen the conversion assumes 96 dots per inch.
double LogicalDpi() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen != nullptr ? screen->logicalDotsPerInchX() : 96.0;
}

}  // namespace

// 1440 twips make an inch, so at 96 dpi 360 twips give 360 × 96 / 1440 = 24 pixels and 735 give
// 49. lround rounds halves away from zero.
int TwipsToPixels(int twips) { return static_cast<int>(std::lround(twips * LogicalDpi() / 1440.0)); }

QSize TwipsSize(int widthTwips, int heightTwips) {
  return {TwipsToPixels(widthTwips), TwipsToPixels(heightTwips)};
}

QRect TwipsRect(int leftTwips, int topTwips, int widthTwips, int heightTwips) {
  return {TwipsToPixels(leftTwips), TwipsToPixels(topTwips), TwipsToPixels(widthTwips),
          TwipsToPixels(heightTwips)};
}

QFont JapaneseFixedFont(double points, bool bold) {
  QFont font;
  font.setFamilies({QStringLiteral("ＭＳ ゴシック"), QStringLiteral("MS Gothic"),
                    QStringLiteral("IPAGothic"), QStringLiteral("Noto Sans Mono CJK JP")});
  font.setStyleHint(QFont::TypeWriter);
  font.setFixedPitch(true);
  // Full horizontal hinting would round half-width advances away from half a
  // full-width one and break the columns.
  font.setHintingPreference(QFont::PreferVerticalHinting);
  font.setPointSizeF(points);
  font.setBold(bold);
  return font;
}

void CentreOnScreen(QWidget& window) {
  QScreen* screen = window.screen();
  if (screen == nullptr) screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return;
  const QRect area = screen->geometry();
  // expandedTo keeps the larger of the frame and client sizes in each direction. A 459 × 333
  // window on a 1920 × 1080 screen is moved to 730, 373.
  const QSize size = window.frameGeometry().size().expandedTo(window.size());
  window.move(area.left() + (area.width() - size.width()) / 2,
              area.top() + (area.height() - size.height()) / 2);
}

void SetUpSubWindow(QDialog& dialog, const QString& caption, int widthTwips, int heightTwips) {
  dialog.setWindowTitle(caption);
  dialog.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                        Qt::WindowCloseButtonHint);
  dialog.setFixedSize(TwipsSize(widthTwips, heightTwips));
  CentreOnScreen(dialog);
}

}  // namespace murelka
