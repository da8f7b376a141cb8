#include "ui/window_rules.h"

#include <QDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QStringList>
#include <QWidget>
#include <cmath>

#include "drawing/japanese_fonts.h"

namespace murelka {

namespace {

double LogicalDpi() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen != nullptr ? screen->logicalDotsPerInchX() : 96.0;
}

}  // namespace

int TwipsToPixels(int twips) { return static_cast<int>(std::lround(twips * LogicalDpi() / 1440.0)); }

QSize TwipsSize(int widthTwips, int heightTwips) { return {TwipsToPixels(widthTwips), TwipsToPixels(heightTwips)}; }

QRect TwipsRect(int leftTwips, int topTwips, int widthTwips, int heightTwips) {
  return {TwipsToPixels(leftTwips), TwipsToPixels(topTwips), TwipsToPixels(widthTwips), TwipsToPixels(heightTwips)};
}

QFont JapaneseFixedFont(double points, bool bold) {
  QFont font;
  font.setFamilies(JapaneseFixedFamilies());
  font.setStyleHint(QFont::TypeWriter);
  font.setFixedPitch(true);
  // Unhinted outlines keep a half-width advance exactly half a full-width one
  // (full hinting rounds them apart and breaks the columns), and they are the
  // quickest to load at start-up.
  font.setHintingPreference(QFont::PreferNoHinting);
  font.setPointSizeF(points);
  font.setBold(bold);
  return font;
}

void CentreOnScreen(QWidget& window) {
  QScreen* screen = window.screen();
  if (screen == nullptr) screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return;
  const QRect area = screen->geometry();
  const QSize size = window.frameGeometry().size().expandedTo(window.size());
  window.move(area.left() + (area.width() - size.width()) / 2, area.top() + (area.height() - size.height()) / 2);
}

void SetUpSubWindow(QDialog& dialog, const QString& caption, int widthTwips, int heightTwips) {
  dialog.setWindowTitle(caption);
  dialog.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  dialog.setFixedSize(TwipsSize(widthTwips, heightTwips));
  CentreOnScreen(dialog);
}

bool PressCancelOnEscape(const QKeyEvent& event, QAbstractButton& cancel) {
  if (event.key() != Qt::Key_Escape || event.modifiers() != Qt::NoModifier) return false;
  cancel.click();
  return true;
}

}  // namespace murelka
