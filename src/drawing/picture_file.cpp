/*
 * Chooses a picture format from a file name's extension and turns a QImage into file bytes: PNG
 * through Qt's image writer into a memory buffer, BMP through EncodeBmp24. The line graph's
 * writers encode in the chosen format and hand the bytes to an atomic file write.
 */
#include "drawing/picture_file.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>

#include <cctype>

#include "files/atomic_write.h"
#include "drawing/bmp_file.h"

namespace murelka {

namespace {
// Only the name is lowered, so `extension` has to be given in lower case; "Graph.PNG" matches
// ".png".
bool EndsWith(std::string_view name, std::string_view extension) {
  if (name.size() < extension.size()) return false;
  const std::string_view tail = name.substr(name.size() - extension.size());
  for (std::size_t i = 0; i < tail.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(tail[i])) != extension[i]) return false;
  return true;
}
}  // namespace

PictureFormat GraphPictureFormat(std::string_view name) {
  return EndsWith(name, ".png") ? PictureFormat::Png : PictureFormat::Bmp;
}

PictureFormat TrendPictureFormat(std::string_view name) {
  if (EndsWith(name, ".svg")) return PictureFormat::Svg;
  return EndsWith(name, ".bmp") ? PictureFormat::Bmp : PictureFormat::Png;
}

std::string EncodePicture(const QImage& image, PictureFormat format) {
  // Every format but Png, Svg included, gets the BMP encoding; SVG pictures are drawn through
  // SvgPicture instead.
  if (format != PictureFormat::Png) return EncodeBmp24(image);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes.toStdString();
}

bool WriteGraphPicture(const QString& path, const QImage& image, QString& reason) {
  return WriteGraphPicture(QFile::encodeName(path), image, reason);
}

bool WriteGraphPicture(const QByteArray& diskPath, const QImage& image, QString& reason) {
  if (diskPath.isEmpty()) {
    reason = QStringLiteral("no file name");
    return false;
  }
  const std::string name = diskPath.toStdString();
  std::string why;
  if (!WriteFileAtomically(name, EncodePicture(image, GraphPictureFormat(name)), why)) {
    reason = QString::fromStdString(why);
    return false;
  }
  return true;
}

}  // namespace murelka
