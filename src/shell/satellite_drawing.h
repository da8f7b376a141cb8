// The artwork of the main window's picture (Image1) and of the windows' icon:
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

// The sizes drawn ahead by the build: Image1 on a 96 dpi screen, and the icon.
inline constexpr int kImage1BakedWidth = 187, kImage1BakedHeight = 167;
inline constexpr int kIconBakedSize = 64;

}  // namespace murelka
