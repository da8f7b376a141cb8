/*
 * Turns a drawing into SVG text in memory: a QPainter paints on a QSvgGenerator that writes into a
 * byte array, the background is filled first, the caller's callback draws over it, and the bytes
 * are returned.
 */
#include "cli/svg_picture.h"

#include <QBuffer>
#include <QByteArray>
#include <QPainter>
#include <QSvgGenerator>

#include "drawing/graph_drawing.h"

namespace murelka {

std::string SvgPicture(QSize size, std::string_view title, const std::function<void(QPainter&)>& draw) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QSvgGenerator svg;
  svg.setOutputDevice(&buffer);
  svg.setSize(size);
  // The view box matches the size, so one drawing unit is one pixel of the picture.
  svg.setViewBox(QRect(QPoint(0, 0), size));
  svg.setResolution(96);
  svg.setTitle(QString::fromUtf8(title.data(), static_cast<qsizetype>(title.size())));
  QPainter painter(&svg);
  painter.fillRect(QRect(QPoint(0, 0), size), kGraphBackground);
  draw(painter);
  // Ending the painter finishes the SVG document; before this the bytes are not yet complete.
  painter.end();
  return bytes.toStdString();
}

}  // namespace murelka
