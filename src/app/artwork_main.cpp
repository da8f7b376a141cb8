// murelka-artwork: draws the satellite artwork at the sizes the program shows
// (satellitePicture on a 96 dpi screen, the icon) and writes the pixels as C++ arrays.
// Run by the build because filling the picture's gradients while the program
// starts (Qt starts paint threads for them) shows the main window markedly
// later than copying these pixels does; any other size is drawn when shown.
//   murelka-artwork OUTPUT.h
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstdio>

#include "drawing/satellite_drawing.h"

namespace {

void WriteArray(std::FILE* out, const char* name, const QImage& image) {
  std::fprintf(out, "alignas(16) inline constexpr std::uint32_t %s[%d] = {", name, image.width() * image.height());
  int n = 0;
  for (int y = 0; y < image.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x, ++n) {
      std::fprintf(out, "%s0x%08x,", n % 8 == 0 ? "\n    " : " ", static_cast<unsigned>(line[x]));
    }
  }
  std::fprintf(out, "\n};\n");
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: murelka-artwork OUTPUT.h\n");
    return 1;
  }
  qputenv("QT_QPA_PLATFORM", "offscreen");  // draws into images only: no screen needed
  QGuiApplication app(argc, argv);
  const QString path = QString::fromLocal8Bit(argv[1]);
  const QString temp = path + QStringLiteral(".part");
  std::FILE* out = std::fopen(temp.toLocal8Bit().constData(), "w");
  if (out == nullptr) {
    std::perror(argv[1]);
    return 1;
  }
  std::fprintf(out,
               "// Made by murelka-artwork from DrawSatellitePicture during the build.\n"
               "#pragma once\n#include <cstdint>\nnamespace murelka {\n");
  WriteArray(out, "kPictureBakedPixels",
             murelka::DrawSatelliteImage(murelka::kPictureBakedWidth, murelka::kPictureBakedHeight));
  WriteArray(out, "kIconBakedPixels", murelka::DrawSatelliteImage(murelka::kIconBakedSize, murelka::kIconBakedSize));
  std::fprintf(out, "}  // namespace murelka\n");
  if (std::fclose(out) != 0 || std::rename(temp.toLocal8Bit().constData(), argv[1]) != 0) {
    std::perror(argv[1]);
    return 1;
  }
  return 0;
}
