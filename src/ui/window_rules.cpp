/*
 * Holds the layout rules the windows share. Sizes are given in twips and turned into pixels at the
 * primary screen's logical DPI. SetUpSubWindow fixes a dialog's size and flags, then centres it.
 * CentreOnScreen first lets FitOnScreen wrap an oversized window in a scroll area and shrink it.
 */
#include "ui/window_rules.h"

#include <QDialog>
#include <QLayout>
#include <QMainWindow>
#include <QMenuBar>
#include <QScrollArea>
#include <QFontDatabase>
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
  // With no screen, the conversion assumes 96 dpi.
  return screen != nullptr ? screen->logicalDotsPerInchX() : 96.0;
}

}  // namespace

// At 120 dpi, 4800 twips give 4800 × 120 / 1440 = 400 pixels. At 96 dpi, 100 twips give 6.67,
// rounded to 7.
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

void FitOnScreen(QWidget& window) {
  const QScreen* screen = window.screen();
  if (screen == nullptr) screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return;
  // The title bar and the borders, which the window's size leaves out.
  constexpr int kWindowFramePixels = 48;
  const QSize room = screen->availableGeometry().size() - QSize(kWindowFramePixels, kWindowFramePixels);
  const QSize full = window.size();
  if (full.width() <= room.width() && full.height() <= room.height()) return;
  auto newArea = [&window] {
    auto* area = new QScrollArea(&window);
    area->setObjectName(QStringLiteral("screenFitArea"));
    area->setFrameShape(QFrame::NoFrame);
    return area;
  };
  // The named scroll area marks a window that is already wrapped, so a second call only sets the
  // size again.
  if (window.findChild<QScrollArea*>(QStringLiteral("screenFitArea"), Qt::FindDirectChildrenOnly) == nullptr) {
    if (auto* main = qobject_cast<QMainWindow*>(&window)) {
      QScrollArea* area = newArea();
      QWidget* client = main->takeCentralWidget();
      // The client keeps the full layout size, less the menu bar, which stays outside the scroll
      // area.
      client->setFixedSize(full - QSize(0, main->menuBar()->sizeHint().height()));
      area->setWidget(client);
      main->setCentralWidget(area);
    } else if (QLayout* layout = window.layout()) {
      for (int i = 0; i < layout->count(); ++i) {
        QWidget* client = layout->itemAt(i)->widget();
        if (client == nullptr) continue;
        QScrollArea* area = newArea();
        // replaceWidget hands back the old layout item, which is no longer in the layout, so it is
        // deleted here. Only the first widget item is wrapped.
        delete layout->replaceWidget(client, area);
        area->setWidget(client);
        break;
      }
    } else {
      auto* client = new QWidget;
      client->setFixedSize(full);
      for (QWidget* child : window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child->isWindow()) continue;
        const bool hidden = child->isHidden();
        // setParent hides a widget, so each child's hidden state is put back after the move.
        child->setParent(client);
        child->setHidden(hidden);
      }
      QScrollArea* area = newArea();
      area->setWidget(client);
    }
  }
  // A 1200x900 window in a room of 1232x672 becomes 1200x672, and the scroll area shows the rest.
  const QSize fitted = full.boundedTo(room);
  window.setFixedSize(fitted);
  // With no layout, nothing sizes the scroll area, so it is set here to cover the fitted window.
  if (window.layout() == nullptr && qobject_cast<QMainWindow*>(&window) == nullptr) {
    window.findChild<QScrollArea*>(QStringLiteral("screenFitArea"), Qt::FindDirectChildrenOnly)
        ->setGeometry(QRect(QPoint(0, 0), fitted));
  }
}

void CentreOnScreen(QWidget& window) {
  FitOnScreen(window);
  QScreen* screen = window.screen();
  if (screen == nullptr) screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return;
  const QRect area = screen->geometry();
  // The larger of the frame size and the client size is the one centred.
  const QSize size = window.frameGeometry().size().expandedTo(window.size());
  // On a 1920x1080 screen, an 800x600 window moves to 560, 240.
  window.move(area.left() + (area.width() - size.width()) / 2, area.top() + (area.height() - size.height()) / 2);
}

void SetUpSubWindow(QDialog& dialog, const QString& caption, int widthTwips, int heightTwips) {
  dialog.setWindowTitle(caption);
  // CustomizeWindowHint with only the title and close hints leaves out the minimise and maximise
  // buttons.
  dialog.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  // The size is fixed before centring because centring reads it.
  dialog.setFixedSize(TwipsSize(widthTwips, heightTwips));
  CentreOnScreen(dialog);
}

bool PressCancelOnEscape(const QKeyEvent& event, QAbstractButton& cancel) {
  // Only a bare Esc counts. Shift+Esc and other combinations return false and are left to the
  // caller.
  if (event.key() != Qt::Key_Escape || event.modifiers() != Qt::NoModifier) return false;
  cancel.click();
  return true;
}

}  // namespace murelka
