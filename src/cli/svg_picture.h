// The SVG pictures of murelka-graph: a drawing routine painted onto an SVG
// generator instead of an image, so that lines and texts stay lines and texts.
#pragma once

#include <QSize>

#include <functional>
#include <string>
#include <string_view>

class QPainter;

namespace murelka {

// The SVG document of `draw` on a white page of `size` pixels at 96 dpi, with
// `title` as its title.
std::string SvgPicture(QSize size, std::string_view title, const std::function<void(QPainter&)>& draw);

}  // namespace murelka
