// The line graph picture as a Windows bitmap file: 24 bits per pixel, rows
// bottom-up, each row padded to a multiple of four bytes.
#pragma once

#include <QImage>
#include <QString>

#include <string>

namespace murelka {

// The complete BMP file of `image` (its alpha, if any, is dropped).
std::string EncodeBmp24(const QImage& image);

// Writes the BMP of `image` to `path` whatever its extension, through a
// temporary file that replaces `path` only when it is whole. On failure returns
// false with the reason and leaves `path` as it was.
bool WriteBmpFile(const QString& path, const QImage& image, QString& reason);
// The same for a path given by its bytes on disk.
bool WriteBmpFile(const QByteArray& diskPath, const QImage& image, QString& reason);

}  // namespace murelka
