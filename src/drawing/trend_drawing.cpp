/*
 * Lays out and paints the trend picture of one item over many dumps. TrendLayout is built first
 * from the chart and the surface size: it fixes the plot rectangle inside fixed margins, scans
 * every point for the time and value extremes, and asks TimeScale and ValueScale for as many
 * labelled ticks as fit. DrawTrend then paints in layers: the title, unit and legend above; the
 * grid, ticks and labels; the frame; and finally the dumps, clipped to the plot. TrendImage runs
 * the same painting on an image of the picture's fixed size.
 */
#include "drawing/trend_drawing.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPen>
#include <QString>

#include <algorithm>
#include <cmath>

#include "analysis/translation.h"
#include "drawing/graph_drawing.h"

namespace murelka {

namespace {

// Margins in pixels around the plot. On the 960 x 600 picture they leave a plot of 848 x 462.
constexpr double kLeftMargin = 84, kRightMargin = 28, kTopMargin = 64, kBottomMargin = 74;
constexpr double kLabelPoints = 9;
// Room that one label of each axis needs, in pixels.
constexpr double kTimeLabelSpacing = 110, kValueLabelSpacing = 48;

const QColor kGridColour{225, 225, 225};

// Passes the byte count explicitly, so the whole UTF-8 string is converted even if it holds a zero
// byte.
QString Text(const std::string& utf8) { return QString::fromUtf8(utf8.data(), static_cast<int>(utf8.size())); }

}  // namespace

// Each plot side is kept at least 1 pixel, so a surface smaller than the margins still gives the
// scales and X and Y a non-empty area.
TrendLayout::TrendLayout(const TrendChart& chart, QSize size)
    : plot_(kLeftMargin, kTopMargin, std::max(1.0, size.width() - kLeftMargin - kRightMargin),
            std::max(1.0, size.height() - kTopMargin - kBottomMargin)) {
  // An empty chart leaves all four extremes at 0, and the scales are built from that.
  std::int64_t first = 0, last = 0;
  double low = 0, high = 0;
  for (std::size_t i = 0; i < chart.points.size(); ++i) {
    const TrendPoint& p = chart.points[i];
    // The first point seeds each extreme, so there is no need for sentinel values such as the
    // numeric limits.
    first = i == 0 ? p.time : std::min(first, p.time);
    last = i == 0 ? p.time : std::max(last, p.time);
    low = i == 0 ? p.low : std::min(low, p.low);
    high = i == 0 ? p.high : std::max(high, p.high);
  }
  // The number of labels that fit: 848 / 110 gives 7 time labels and 462 / 48 gives 9 value
  // labels.
  times_ = TimeScale(first, last, static_cast<int>(plot_.width() / kTimeLabelSpacing));
  values_ = ValueScale(low, high, static_cast<int>(plot_.height() / kValueLabelSpacing));
  // The plot width shared out among the dumps; std::max keeps an empty chart from dividing by
  // zero.
  const double spacing = plot_.width() / std::max<std::size_t>(1, chart.points.size());
  // A third of each dump's share, kept between 1.5 and 4. With 100 dumps, 8.48 / 3 gives 2.83;
  // with 20 dumps, 42.4 / 3 gives 14, which becomes 4.
  radius_ = std::clamp(spacing / 3, 1.5, 4.0);
}

double TrendLayout::X(double time) const {
  // Linear from the time scale's low end at the plot's left to its high end at the right. The
  // result depends on the scale's two ends differing.
  return plot_.left() + (time - times_.low) / (times_.high - times_.low) * plot_.width();
}

double TrendLayout::Y(double value) const {
  // Inverted: the scale's low end sits at the plot's bottom and its high end at the top.
  return plot_.bottom() - (value - values_.low) / (values_.high - values_.low) * plot_.height();
}

void DrawTrend(QPainter& painter, QSize size, const TrendChart& chart) {
  const TrendLayout layout(chart, size);
  const QRectF plot = layout.Plot();
  painter.save();
  // Antialiasing is off so that the 1-pixel lines placed on pixel centres (+0.5) stay sharp. It is
  // switched on only for the round marks.
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setBrush(Qt::NoBrush);

  // Title, unit and legend above the plot.
  painter.setPen(QPen(kGraphInk, 1));
  painter.setFont(GraphFont(kTitlePoints, true));
  painter.drawText(QRectF(0, 8, size.width(), 28), Qt::AlignHCenter | Qt::AlignVCenter, Text(chart.title));
  painter.setFont(GraphFont(kLabelPoints, false));
  // The metrics are taken for the painter's device, so the sizes match on an image as well as on
  // SVG.
  const QFontMetricsF metrics(painter.font(), painter.device());
  const double lineHeight = metrics.height();
  painter.drawText(QRectF(8, plot.top() - lineHeight - 8, kLeftMargin + 200, lineHeight),
                   Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("[%1]").arg(Text(chart.unit)));
  {
    const QString mean = Text(std::string(Tr("平均"))), range = Text(std::string(Tr("最小〜最大")));
    const QString count = Text(Fill(Tr("ダンプ %1 個"), {std::to_string(chart.points.size())}));
    const double y = plot.top() - lineHeight / 2 - 8;
    // The legend is right-aligned to the plot. Besides the three text widths, the 80 covers the
    // gaps after the dot, the mean, the bar and the range (12 + 16 + 12 + 24 = 64), leaving 16 to
    // spare.
    double x = plot.right() - metrics.horizontalAdvance(count) - metrics.horizontalAdvance(mean) -
               metrics.horizontalAdvance(range) - 80;
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kTrendMeanColour);
    painter.drawEllipse(QPointF(x + 4, y), 4, 4);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(kGraphInk, 1));
    x += 12;
    // Half the ascent below the marker's centre puts the text's baseline so that the letters are
    // centred on the marker.
    painter.drawText(QPointF(x, y + metrics.ascent() / 2 - 1), mean);
    x += metrics.horizontalAdvance(mean) + 16;
    painter.setPen(QPen(kTrendRangeColour, 2));
    painter.drawLine(QPointF(x + 3, y - 6), QPointF(x + 3, y + 6));
    painter.setPen(QPen(kGraphInk, 1));
    x += 12;
    painter.drawText(QPointF(x, y + metrics.ascent() / 2 - 1), range);
    x += metrics.horizontalAdvance(range) + 24;
    painter.drawText(QPointF(x, y + metrics.ascent() / 2 - 1), count);
    painter.setRenderHint(QPainter::Antialiasing, false);
  }

  // Grid, ticks and labels of both scales.
  for (const Tick& tick : layout.Values().ticks) {
    // Rounding and then adding 0.5 puts a 1-pixel line on the middle of a pixel row, so it does
    // not blur across two rows.
    const double y = std::round(layout.Y(tick.at)) + 0.5;
    painter.setPen(QPen(kGridColour, 1));
    painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
    painter.setPen(QPen(kGraphInk, 1));
    painter.drawLine(QPointF(plot.left() - 5, y), QPointF(plot.left(), y));
    painter.drawText(QRectF(0, y - lineHeight / 2, plot.left() - 8, lineHeight), Qt::AlignRight | Qt::AlignVCenter,
                     Text(tick.label));
  }
  for (const Tick& tick : layout.Times().ticks) {
    const double x = std::round(layout.X(tick.at)) + 0.5;
    painter.setPen(QPen(kGridColour, 1));
    painter.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
    painter.setPen(QPen(kGraphInk, 1));
    painter.drawLine(QPointF(x, plot.bottom()), QPointF(x, plot.bottom() + 5));
    // Centred under its tick, but inside the picture (a tick at the right edge).
    QRectF label(x - kTimeLabelSpacing / 2, plot.bottom() + 8, kTimeLabelSpacing, lineHeight);
    // A label whose centred box would pass the picture's right edge is pulled back to end 2 pixels
    // inside it.
    if (label.right() > size.width() - 2) label.moveRight(size.width() - 2);
    painter.drawText(label, Qt::AlignHCenter | Qt::AlignTop, Text(tick.label));
  }
  painter.drawText(QRectF(plot.left(), plot.bottom() + 12 + lineHeight, plot.width(), lineHeight),
                   Qt::AlignHCenter | Qt::AlignTop, Text(std::string(Tr("ダンプの更新日時 (UTC)"))));
  painter.setPen(QPen(kGraphInk, 1));
  // Pulled in by half a pixel so the 1-pixel frame falls on whole pixels inside the plot.
  painter.drawRect(plot.adjusted(0.5, 0.5, -0.5, -0.5));

  // The dumps: range bars first, the mean points over them.
  painter.setClipRect(plot);
  painter.setRenderHint(QPainter::Antialiasing, true);
  const double radius = layout.PointRadius();
  // Only at the full radius of 4 do the bars get 2-pixel width and end caps as wide as a point.
  // Crowded dumps get thin, lighter bars with no caps.
  const bool roomy = radius >= 4;
  QPen rangePen(roomy ? kTrendRangeColour : kTrendCrowdedRangeColour, roomy ? 2 : 1);
  rangePen.setCapStyle(Qt::FlatCap);
  painter.setPen(rangePen);
  for (const TrendPoint& p : chart.points) {
    // A dump whose frames all have one value has no spread to show, so only its mean point is
    // drawn.
    if (p.high <= p.low) continue;
    const double x = layout.X(static_cast<double>(p.time));
    painter.drawLine(QPointF(x, layout.Y(p.low)), QPointF(x, layout.Y(p.high)));
    if (roomy) {
      painter.drawLine(QPointF(x - radius, layout.Y(p.low)), QPointF(x + radius, layout.Y(p.low)));
      painter.drawLine(QPointF(x - radius, layout.Y(p.high)), QPointF(x + radius, layout.Y(p.high)));
    }
  }
  painter.setPen(Qt::NoPen);
  painter.setBrush(kTrendMeanColour);
  // The means are drawn in a second pass so that every point lies over every bar, including its
  // neighbours' bars.
  for (const TrendPoint& p : chart.points)
    painter.drawEllipse(layout.At(static_cast<double>(p.time), p.mean), radius, radius);
  painter.restore();
}

QImage TrendImage(const TrendChart& chart) {
  QImage image = NewPictureImage(TrendImageSize());
  QPainter painter(&image);
  DrawTrend(painter, image.size(), chart);
  // Ending the painter finishes drawing into the image before the image is returned.
  painter.end();
  return image;
}

}  // namespace murelka
