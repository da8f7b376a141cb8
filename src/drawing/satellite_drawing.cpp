/*
 * Paints a fixed scene of a satellite over the Earth into any rectangle. Every shape is placed on
 * a 200 by 180 plan that is translated and scaled onto the area, so a rectangle of another shape
 * stretches the scene. Layers go back to front: sky and stars, the Earth's glow, sea, land and
 * clouds, the satellite, then a glint. Nested save and restore pairs keep each layer's transform
 * and clip from reaching the next, and leave the caller's painter as it was.
 */
#include "drawing/satellite_drawing.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>

namespace murelka {

void DrawSatellitePicture(QPainter& painter, const QRectF& area) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.translate(area.topLeft());
  painter.scale(area.width() / 200.0, area.height() / 180.0);  // drawn on a 200 x 180 plan
  // The clip keeps the Earth, whose circle reaches far below and beside the plan, inside the area.
  painter.setClipRect(QRectF(0, 0, 200, 180));

  // Night sky with a few fixed stars.
  QLinearGradient sky(0, 0, 0, 180);
  sky.setColorAt(0, QColor(4, 6, 24));
  sky.setColorAt(1, QColor(16, 26, 70));
  painter.fillRect(QRectF(0, 0, 200, 180), sky);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(230, 230, 255));
  static const int kStars[][2] = {{14, 12}, {40, 30}, {75, 9},   {120, 22}, {170, 14}, {186, 48},
                                  {22, 64}, {60, 58}, {150, 70}, {105, 52}, {8, 104},  {190, 96}};
  for (const auto& star : kStars) painter.drawEllipse(QPointF(star[0], star[1]), 0.9, 0.9);

  // The Earth below, lit from the upper left, with a thin blue air glow.
  const QPointF earthCentre(70, 330);
  const double earthRadius = 230;
  painter.setBrush(QColor(90, 150, 255, 70));
  // The glow is a translucent disc 6 units larger; the sea drawn over it leaves only a ring
  // showing.
  painter.drawEllipse(earthCentre, earthRadius + 6, earthRadius + 6);
  QRadialGradient sea(earthCentre + QPointF(-60, -150), earthRadius * 1.3);
  sea.setColorAt(0, QColor(70, 140, 230));
  sea.setColorAt(1, QColor(10, 40, 110));
  painter.setBrush(sea);
  painter.drawEllipse(earthCentre, earthRadius, earthRadius);
  QPainterPath earth;
  earth.addEllipse(earthCentre, earthRadius, earthRadius);
  painter.save();
  // Land and clouds are clipped to the globe, so the island path can run past its edge.
  painter.setClipPath(earth, Qt::IntersectClip);
  painter.setBrush(QColor(70, 130, 60));
  QPainterPath land;  // an island chain along the horizon
  land.moveTo(20, 150);
  land.cubicTo(40, 128, 70, 140, 92, 126);
  land.cubicTo(110, 116, 122, 124, 118, 134);
  land.cubicTo(100, 146, 70, 150, 50, 162);
  land.closeSubpath();
  painter.drawPath(land);
  painter.setBrush(QColor(240, 240, 250, 150));  // clouds
  painter.drawEllipse(QPointF(140, 140), 26, 5);
  painter.drawEllipse(QPointF(30, 170), 20, 4);
  painter.restore();

  // The satellite: a many-sided drum covered with solar cells, its antennas
  // reaching out, on its way from lower left to upper right.
  painter.save();
  painter.translate(128, 62);
  // A negative angle turns counterclockwise on screen, raising the right side.
  painter.rotate(-12);
  painter.setPen(QPen(QColor(200, 200, 210), 1.2));
  painter.drawLine(QPointF(0, 24), QPointF(0, 44));  // antenna below
  painter.drawLine(QPointF(-26, 0), QPointF(-44, -10));
  painter.drawLine(QPointF(26, 0), QPointF(44, 10));
  painter.setPen(QPen(QColor(60, 60, 70), 0.8));
  QPolygonF drum;
  for (int i = 0; i < 8; ++i) {
    // Eight corners at 22.5 + 45i degrees on a 26 by 24 ellipse: i = 0 gives about (24.0, 9.2).
    const double angle = (22.5 + 45.0 * i) * M_PI / 180.0;
    drum << QPointF(26 * std::cos(angle), 24 * std::sin(angle));
  }
  QLinearGradient cells(-26, -24, 26, 24);
  cells.setColorAt(0, QColor(80, 90, 170));
  cells.setColorAt(1, QColor(25, 30, 80));
  painter.setBrush(cells);
  painter.drawPolygon(drum);
  painter.setPen(QPen(QColor(150, 160, 220, 160), 0.6));  // cell rows
  for (int row = -18; row <= 18; row += 6) painter.drawLine(QPointF(-24, row), QPointF(24, row));
  for (int col = -16; col <= 16; col += 8) painter.drawLine(QPointF(col, -22), QPointF(col, 22));
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(220, 190, 90));  // a gilded band
  painter.drawRect(QRectF(-25, -3, 50, 6));
  painter.restore();

  // Sunlight glint.
  painter.setBrush(QColor(255, 255, 220, 180));
  // After the restore this sits in plan coordinates, not the satellite's rotated ones.
  painter.drawEllipse(QPointF(112, 46), 2.2, 2.2);
  painter.restore();
}

QImage DrawSatelliteImage(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(Qt::black);
  QPainter painter(&image);
  DrawSatellitePicture(painter, QRectF(0, 0, width, height));
  return image;
}

}  // namespace murelka
