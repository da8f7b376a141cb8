/*
 * Builds a whole 24-bit BMP file in memory: a 14-byte file header and a 40-byte info header, then
 * the pixel rows from the bottom row up in blue-green-red order. A small helper writes each header
 * field as little-endian bytes at its fixed offset.
 */
#include "drawing/bmp_file.h"

#include <cstdint>

namespace murelka {

namespace {

constexpr int kFileHeaderBytes = 14;
constexpr int kInfoHeaderBytes = 40;
constexpr int kBitsPerPixel = 24;

// Writes the low `width` bytes of value, lowest first: 0x1234 with width 2 gives 0x34 then 0x12.
void PutLittleEndian(std::string& bytes, std::size_t at, std::uint32_t value, int width) {
  for (int i = 0; i < width; ++i) bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

}  // namespace

std::string EncodeBmp24(const QImage& source) {
  // RGB32 lets each scanline be read as QRgb words.
  const QImage image = source.format() == QImage::Format_RGB32 ? source : source.convertToFormat(QImage::Format_RGB32);
  const int width = image.width();
  const int height = image.height();
  // Rows are padded to a multiple of four bytes: 659 pixels take 1977 bytes, rounded up to 1980.
  const std::size_t rowBytes = (static_cast<std::size_t>(width) * 3 + 3) / 4 * 4;
  const std::size_t pixelBytes = rowBytes * height;
  const std::size_t offset = kFileHeaderBytes + kInfoHeaderBytes;

  // The string starts zero-filled, so the reserved header fields and the row padding need no
  // writes of their own.
  std::string bytes(offset + pixelBytes, '\0');
  bytes[0] = 'B';
  bytes[1] = 'M';
  PutLittleEndian(bytes, 2, static_cast<std::uint32_t>(bytes.size()), 4);
  PutLittleEndian(bytes, 10, static_cast<std::uint32_t>(offset), 4);
  PutLittleEndian(bytes, 14, kInfoHeaderBytes, 4);
  PutLittleEndian(bytes, 18, static_cast<std::uint32_t>(width), 4);
  PutLittleEndian(bytes, 22, static_cast<std::uint32_t>(height), 4);  // positive: bottom-up
  PutLittleEndian(bytes, 26, 1, 2);                                   // planes
  PutLittleEndian(bytes, 28, kBitsPerPixel, 2);
  PutLittleEndian(bytes, 30, 0, 4);  // no compression
  PutLittleEndian(bytes, 34, static_cast<std::uint32_t>(pixelBytes), 4);
  PutLittleEndian(bytes, 38, static_cast<std::uint32_t>(image.dotsPerMeterX()), 4);
  PutLittleEndian(bytes, 42, static_cast<std::uint32_t>(image.dotsPerMeterY()), 4);
  // Colours used and important colours stay 0: a true-colour picture has no palette.

  char* out = bytes.data() + offset;
  for (int y = height - 1; y >= 0; --y) {
    const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    char* p = out;
    for (int x = 0; x < width; ++x) {
      *p++ = static_cast<char>(qBlue(line[x]));
      *p++ = static_cast<char>(qGreen(line[x]));
      *p++ = static_cast<char>(qRed(line[x]));
    }
    out += rowBytes;
  }
  return bytes;
}

}  // namespace murelka
