// The artwork of the main window's picture (satellitePicture) and of the windows' icon:
// a satellite above the Earth, drawn at whatever size it is asked for. Needs
// Qt's drawing only, so that the build can draw it ahead (artwork_main.cpp).
#pragma once

#include <QImage>
#include <QRectF>

class QPainter;

namespace murelka {

// Draws the picture stretched into `area`.
void DrawSatellitePicture(QPainter& painter, const QRectF& area);

// The picture at `width` x `height` pixels, opaque (Format_RGB32).
QImage DrawSatelliteImage(int width, int height);

// The sizes drawn ahead by the build: satellitePicture on a 96 dpi screen, and the icon.
inline constexpr int kPictureBakedWidth = 187, kPictureBakedHeight = 167;
inline constexpr int kIconBakedSize = 64;

}  // namespace murelka
