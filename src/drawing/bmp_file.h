// The line graph picture as a Windows bitmap file: 24 bits per pixel, rows
// bottom-up, each row padded to a multiple of four bytes.
#pragma once

#include <QImage>

#include <string>

namespace murelka {

// The complete BMP file of `image` (its alpha, if any, is dropped).
std::string EncodeBmp24(const QImage& image);

}  // namespace murelka
