#include "ui/path_label.h"

#include <QEvent>
#include <QFontMetrics>

#include <algorithm>

namespace murelka {

PathLabel::PathLabel(QWidget* parent) : QLabel(parent) {}

void PathLabel::setPath(const QString& path) {
  path_ = path;
  setToolTip(path);
  ShowPath();
}

int PathLabel::textWidth() const {
  // A framed label indents its text by half an "x" on either side (QLabel's
  // own rule when no indent is set).
  const int textIndent =
      indent() >= 0 ? indent() : (frameWidth() > 0 ? fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2 : 0);
  return contentsRect().width() - 2 * (textIndent + margin());
}

void PathLabel::resizeEvent(QResizeEvent* event) {
  QLabel::resizeEvent(event);
  ShowPath();
}

void PathLabel::changeEvent(QEvent* event) {
  QLabel::changeEvent(event);
  if (event->type() == QEvent::FontChange) ShowPath();
}

void PathLabel::ShowPath() {
  const QFontMetrics metrics = fontMetrics();
  const int width = textWidth();
  if (metrics.horizontalAdvance(path_) <= width) {
    setText(path_);
    return;
  }
  // The folders are cut in the middle, the file name is kept whole; a file
  // name too wide by itself is cut in its own middle.
  const qsizetype slash = std::max(path_.lastIndexOf(QLatin1Char('/')), path_.lastIndexOf(QLatin1Char('\\')));
  const QString name = path_.mid(slash);
  const QString folders = path_.left(slash);
  const int foldersWidth = width - metrics.horizontalAdvance(name);
  if (slash <= 0 || foldersWidth < metrics.horizontalAdvance(folders.left(1) + QChar(0x2026))) {
    setText(metrics.elidedText(path_, Qt::ElideMiddle, width));
    return;
  }
  setText(metrics.elidedText(folders, Qt::ElideMiddle, foldersWidth) + name);
}

}  // namespace murelka
