// A window as the user sees it, title bar and all, saved as a PNG file (for
// the screenshot programs, to look at).
#pragma once

#include <QString>

class QWidget;

namespace murelka {

// Shows `window`, lets it settle, saves its frame's part of the screen to
// `path`, prints the path and hides the window again.
void ShootWindow(QWidget& window, const QString& path);

}  // namespace murelka
