// The picture files that murelka writes: the line graph's (BMP, or PNG for a
// name that asks for it) and the trend's (PNG, SVG or BMP).
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include <string>
#include <string_view>

namespace murelka {

enum class PictureFormat { Bmp, Png, Svg };

// The line graph's: PNG for a name ending in ".png" (any case), BMP for every other.
PictureFormat GraphPictureFormat(std::string_view name);
// The trend's: SVG for ".svg", BMP for ".bmp" (any case), PNG for every other name.
PictureFormat TrendPictureFormat(std::string_view name);

// The file bytes of `image` as BMP (24 bits) or PNG.
std::string EncodePicture(const QImage& image, PictureFormat format);

// Writes the line graph picture in the format its name asks for, through a
// temporary file that replaces `path` only when it is whole. On failure returns
// false with the reason and leaves `path` as it was.
bool WriteGraphPicture(const QString& path, const QImage& image, QString& reason);
// The same for a path given by its bytes on disk.
bool WriteGraphPicture(const QByteArray& diskPath, const QImage& image, QString& reason);

}  // namespace murelka
