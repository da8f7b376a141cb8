// SvgPicture where Qt Svg is not built (the Windows build when Debian's
// qt6-svg source cannot be had): the command ends, saying so, before
// anything is written.
#include <cstdlib>

#include "analysis/translation.h"
#include "cli/output.h"
#include "cli/svg_picture.h"

namespace murelka {

std::string SvgPicture(QSize, std::string_view, const std::function<void(QPainter&)>&) {
  Err("murelka-graph: " +
      std::string(Tr("SVG pictures are not in this build (it has no Qt Svg): give a .png or .bmp name")) + "\n");
  std::exit(kWriteFailed);
}

}  // namespace murelka
