// The main window's picture (Image1) and the windows' icon: a satellite above
// the Earth, drawn by this program at whatever size it is shown.
#pragma once

#include <QIcon>
#include <QWidget>

class QPainter;

namespace murelka {

// Draws the picture stretched into `area`.
void DrawSatellitePicture(QPainter& painter, const QRectF& area);

QIcon SatelliteIcon();

class SatellitePicture : public QWidget {
 public:
  explicit SatellitePicture(QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace murelka
