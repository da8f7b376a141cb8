// The controls the windows are built of: a push button or a label by its
// object name, text and place; and a text as a text box shows it.
#pragma once

#include <QRect>
#include <QString>

class QLabel;
class QPushButton;
class QWidget;

namespace murelka {

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& text, const QRect& where);
QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, const QRect& where);

// The windows hold their texts with lines ending in CR LF; a text box shows
// them with LF.
QString ForDisplay(QString text);

}  // namespace murelka
