// The main window's picture (satellitePicture) and the windows' icon: a satellite above
// the Earth. The build draws them ahead at the usual sizes (artwork_main.cpp
// says why); any other size is drawn when it is shown.
#pragma once

#include <QIcon>
#include <QImage>
#include <QWidget>

#include "drawing/satellite_drawing.h"

namespace murelka {

// The pictures the build drew: satellitePicture at 96 dpi, and the icon.
QImage BakedSatellitePicture();
QImage BakedIcon();

QIcon SatelliteIcon();

class SatellitePicture : public QWidget {
 public:
  explicit SatellitePicture(QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace murelka
