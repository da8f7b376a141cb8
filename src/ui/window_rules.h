// Rules that every window of the program follows: sizes in twips, centring on
// the screen when a window loads, the Japanese fixed-pitch font, and the
// window flags of the sub-windows (modal over their opener, off the task bar).
#pragma once

#include <QFont>
#include <QKeyEvent>
#include <QAbstractButton>
#include <QRect>
#include <QSize>

class QDialog;
class QWidget;

namespace murelka {

// 1440 twips to the inch at the screen's logical resolution: 15 twips a pixel
// at 96 dpi. Rounds to the nearest pixel.
int TwipsToPixels(int twips);
QSize TwipsSize(int widthTwips, int heightTwips);
// Left, top, width, height in twips.
QRect TwipsRect(int leftTwips, int topTwips, int widthTwips, int heightTwips);

// "ＭＳ ゴシック" at `points`, falling back to the metric-compatible Japanese
// fixed-pitch faces IPAGothic and then Noto Sans Mono CJK JP: half-width
// characters half as wide as full-width ones, so that the values of the report
// and of the bar charts stand in one column whichever face is installed.
QFont JapaneseFixedFont(double points, bool bold = false);

// Top = (screen height - window height) / 2, left = (screen width - window
// width) / 2, on the screen the window is on (the primary one before it is
// shown). Call when the window loads (in its constructor, after its size is set).
// A window larger than the available screen (a high scale factor on a small
// screen) is fitted first (FitOnScreen).
void CentreOnScreen(QWidget& window);

// A fixed-size window that does not fit the available screen keeps its layout
// as it is inside a scroll area, and the window shrinks to fit: its client
// widget (the one beside a menu bar, a main window's central widget) or, in a
// window whose controls are placed by hand, all of them. A window that fits is
// left as it is. Calling it again fits the window's size anew.
void FitOnScreen(QWidget& window);

// Makes `dialog` a fixed-size sub-window of `clientSizeTwips`, with the given
// caption, a title bar without minimise/maximise buttons and off the task bar
// (it is a dialog of its opener, its parent), then centres it.
void SetUpSubWindow(QDialog& dialog, const QString& caption, int widthTwips, int heightTwips);

// The Esc key presses a window's cancel button (which runs its back command)
// instead of closing the dialog behind the command's back. True when it did.
bool PressCancelOnEscape(const QKeyEvent& event, QAbstractButton& cancel);

}  // namespace murelka
