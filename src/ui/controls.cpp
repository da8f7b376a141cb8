/*
 * Creates the windows' push buttons and labels under a parent, each with its object name and fixed
 * place, and turns CR LF texts into the LF form a text box shows.
 */
#include "ui/controls.h"

#include <QLabel>
#include <QPushButton>

namespace murelka {

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& text, const QRect& where) {
  auto* button = new QPushButton(text, parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setGeometry(where);
  return button;
}

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, const QRect& where) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setGeometry(where);
  return label;
}

QString ForDisplay(QString text) {
  // Only CR LF pairs change; a lone CR or LF stays as it is.
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return text;
}

}  // namespace murelka
