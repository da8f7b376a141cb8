// The trend picture: one item across many dumps over their modification
// times. Each dump is a red point at the mean of its frames' values with a bar
// from their least to their greatest; time along x with date labels, the
// item's engineering values along y with labelled ticks and the unit, the
// item's title above. One routine paints it on any QPainter (image or SVG).
#pragma once

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QSize>

#include <string>
#include <vector>

#include "analysis/trend_scale.h"

class QPainter;

namespace murelka {

// The picture's size in pixels at 96 dots per inch.
inline constexpr int kTrendWidthPixels = 960;
inline constexpr int kTrendHeightPixels = 600;
inline QSize TrendImageSize() { return {kTrendWidthPixels, kTrendHeightPixels}; }

inline const QColor kTrendMeanColour{255, 0, 0};
inline const QColor kTrendRangeColour{70, 110, 180};
inline const QColor kTrendCrowdedRangeColour{170, 195, 230};  // lighter, for the points to stand out

struct TrendChart {
  std::string title;  // the item's title text (UTF-8)
  std::string unit;   // its engineering unit
  std::vector<TrendPoint> points;
};

// Where things go on a surface of `size` for `chart`: the plot area and the
// two scales, and the pixel of a time and a value.
class TrendLayout {
 public:
  TrendLayout(const TrendChart& chart, QSize size);
  const QRectF& Plot() const { return plot_; }
  const Scale& Times() const { return times_; }
  const Scale& Values() const { return values_; }
  double X(double time) const;
  double Y(double value) const;
  QPointF At(double time, double value) const { return {X(time), Y(value)}; }
  // Radius of the mean points: smaller as the dumps crowd together.
  double PointRadius() const { return radius_; }

 private:
  QRectF plot_;
  Scale times_, values_;
  double radius_ = 4;
};

void DrawTrend(QPainter& painter, QSize size, const TrendChart& chart);

// A white image of the picture's size at 96 dots per inch with DrawTrend's drawing.
QImage TrendImage(const TrendChart& chart);

}  // namespace murelka
