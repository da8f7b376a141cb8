/*
 * Wraps the pixel arrays baked by the build in QImages without copying them. The picture widget
 * paints the baked image only when its size matches exactly at a device pixel ratio of 1. Any
 * other case, such as a ratio of 2 on a high-density screen, is drawn afresh through
 * DrawSatellitePicture.
 */
#include "app/picture.h"

#include <QPainter>
#include <QPixmap>
#include <cstdint>

#include "app/satellite_artwork.h"  // made by the build

namespace murelka {

namespace {

// The artwork as the build drew it (read-only, not copied).
QImage Baked(const std::uint32_t* pixels, int width, int height) {
  // The stride is 4 bytes per RGB32 pixel. The image points at the static array, which outlives
  // every image made from it.
  return QImage(reinterpret_cast<const uchar*>(pixels), width, height, width * 4, QImage::Format_RGB32);
}

}  // namespace

QImage BakedSatellitePicture() { return Baked(kPictureBakedPixels, kPictureBakedWidth, kPictureBakedHeight); }

QImage BakedIcon() { return Baked(kIconBakedPixels, kIconBakedSize, kIconBakedSize); }

QIcon SatelliteIcon() { return QIcon(QPixmap::fromImage(BakedIcon())); }

SatellitePicture::SatellitePicture(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("satellitePicture"));
}

void SatellitePicture::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QImage baked = BakedSatellitePicture();
  if (size() == baked.size() && devicePixelRatioF() == 1.0) {
    painter.drawImage(0, 0, baked);
  } else {
    DrawSatellitePicture(painter, QRectF(rect()));
  }
}

}  // namespace murelka
