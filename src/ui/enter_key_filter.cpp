/*
 * Lets Enter click the focused push button where Qt would not act on it: every other event passes
 * on, and the key is swallowed only when this filter clicked.
 */
#include "ui/enter_key_filter.h"

#include <QDialog>
#include <QKeyEvent>
#include <QPushButton>
#include <algorithm>

namespace murelka {

namespace {

bool HasDefaultButton(const QWidget& window) {
  const QList<QPushButton*> buttons = window.findChildren<QPushButton*>();
  return std::any_of(buttons.begin(), buttons.end(), [](const QPushButton* b) { return b->isDefault(); });
}

}  // namespace

bool EnterKeyFilter::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return false;
  const auto* key = static_cast<QKeyEvent*>(event);
  if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return false;
  // The keypad Enter carries KeypadModifier and still counts; Enter with Shift, Ctrl or Alt is
  // left to the widget.
  if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
  auto* button = qobject_cast<QPushButton*>(watched);
  if (button == nullptr || !button->isEnabled()) return false;
  // Qt's dialog handling already acts on Enter for these buttons and windows.
  if (button->autoDefault() || button->isDefault() || HasDefaultButton(*button->window())) return false;
  button->click();
  return true;
}

}  // namespace murelka
