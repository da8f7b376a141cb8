// murelka-icons: the desktop icons, drawn from the program's own satellite
// artwork: a scalable SVG and the PNG sizes of the icon theme.
//   murelka-icons FOLDER   writes FOLDER/murelka.svg, FOLDER/48/murelka.png, FOLDER/256/murelka.png
#include <QDir>
#include <QGuiApplication>
#include <QPainter>
#include <QSvgGenerator>
#include <cstdio>

#include "drawing/satellite_drawing.h"

int main(int argc, char* argv[]) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: murelka-icons FOLDER\n");
    return 1;
  }
  qputenv("QT_QPA_PLATFORM", "offscreen");  // draws into files only: no screen needed
  QGuiApplication app(argc, argv);
  const QDir folder(QString::fromLocal8Bit(argv[1]));

  constexpr int kSvgSide = 256;
  QSvgGenerator svg;
  svg.setFileName(folder.filePath(QStringLiteral("murelka.svg")));
  svg.setSize(QSize(kSvgSide, kSvgSide));
  svg.setViewBox(QRect(0, 0, kSvgSide, kSvgSide));
  svg.setTitle(QStringLiteral("murelka"));
  svg.setDescription(QStringLiteral("FO-29 telemetry"));
  {
    QPainter painter(&svg);
    murelka::DrawSatellitePicture(painter, QRectF(0, 0, kSvgSide, kSvgSide));
  }

  for (int side : {48, 256}) {
    const QString sub = QString::number(side);
    if (!folder.mkpath(sub) ||
        !murelka::DrawSatelliteImage(side, side).save(folder.filePath(sub + QStringLiteral("/murelka.png")), "PNG")) {
      std::fprintf(stderr, "murelka-icons: cannot write the %d pixel icon in %s\n", side, argv[1]);
      return 1;
    }
  }
  return 0;
}
