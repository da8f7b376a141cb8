#include "drawing/graph_drawing.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPen>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "analysis/textcell.h"
#include "analysis/translation.h"
#include "drawing/japanese_fonts.h"

namespace murelka {

namespace {

// The graph's own coordinates mapped to pixels: x grows to the right from
// -0.1 N to 1.1 N (frame f at x = f), y grows upward from -0.2 at the bottom to
// 1.1 at the top (from -1.3 for values of both signs).
class GraphCoordinates {
 public:
  GraphCoordinates(int lastFrame, QSize size, bool bothSigns)
      : left_(-0.1 * lastFrame),
        right_(lastFrame + 0.1 * lastFrame),
        bottom_(bothSigns ? -1.3 : -0.2),
        width_(size.width()),
        height_(size.height()) {}

  double PixelX(double x) const { return (x - left_) * width_ / (right_ - left_); }
  double PixelY(double y) const { return (kTop - y) * height_ / (kTop - bottom_); }
  QPointF Pixel(double x, double y) const { return {PixelX(x), PixelY(y)}; }
  // The pixel that a point of the frame falls on.
  QPoint FramePixel(double x, double y) const {
    return {static_cast<int>(std::lround(PixelX(x))), static_cast<int>(std::lround(PixelY(y)))};
  }
  // A length along x, in pixels.
  double PixelLengthX(double dx) const { return dx * width_ / (right_ - left_); }

 private:
  static constexpr double kTop = 1.1;
  double left_, right_, bottom_;
  double width_, height_;
};

bool DrawableFrameCount(const TelemetryStore& store) { return store.LastFrame >= 1 && store.LastFrame < kMaxFrames; }

// Text with the top-left corner of its first character at `topLeft`.
void DrawTextAt(QPainter& painter, QPoint topLeft, const QString& text) {
  const QFontMetricsF metrics(painter.font(), painter.device());
  painter.drawText(QPointF(topLeft.x(), topLeft.y() + metrics.ascent()), text);
}

void DrawFrameLine(QPainter& painter, const GraphCoordinates& coords, double x1, double y1, double x2, double y2) {
  painter.drawLine(coords.FramePixel(x1, y1), coords.FramePixel(x2, y2));
}

// Cuts the segment p-q to the rectangle `box` (Liang-Barsky); false when nothing
// of it lies inside. Keeps far-off points of a wild ratio away from the rasteriser.
bool ClipSegment(QPointF& p, QPointF& q, const QRectF& box) {
  double t0 = 0.0, t1 = 1.0;
  const double dx = q.x() - p.x(), dy = q.y() - p.y();
  const double edges[4][2] = {
      {-dx, p.x() - box.left()}, {dx, box.right() - p.x()}, {-dy, p.y() - box.top()}, {dy, box.bottom() - p.y()}};
  for (const auto& [denominator, distance] : edges) {
    if (denominator == 0.0) {
      if (distance < 0.0) return false;
      continue;
    }
    const double t = distance / denominator;
    if (denominator < 0.0) {
      if (t > t1) return false;
      if (t > t0) t0 = t;
    } else {
      if (t < t0) return false;
      if (t < t1) t1 = t;
    }
  }
  const QPointF start = p;
  p = QPointF(start.x() + t0 * dx, start.y() + t0 * dy);
  q = QPointF(start.x() + t1 * dx, start.y() + t1 * dy);
  return true;
}

}  // namespace

QFont GraphFont(double points, bool bold) {
  QFont font;
  font.setFamilies(JapaneseFixedFamilies());
  font.setStyleHint(QFont::TypeWriter);
  font.setPointSizeF(points);
  font.setBold(bold);
  return font;
}

QImage NewGraphImage() { return NewPictureImage(GraphImageSize()); }

QImage NewPictureImage(QSize size) {
  QImage image(size, QImage::Format_RGB32);
  constexpr int kDotsPerMeterAt96Dpi = 3780;
  image.setDotsPerMeterX(kDotsPerMeterAt96Dpi);
  image.setDotsPerMeterY(kDotsPerMeterAt96Dpi);
  image.fill(kGraphBackground);
  return image;
}

QString GraphNumberText(double value) {
  char digits[32];
  std::snprintf(digits, sizeof digits, "%.15g", std::fabs(value));
  QString number = QString::fromLatin1(digits);
  if (number.startsWith(QLatin1String("0."))) number.remove(0, 1);
  const QString sign = value < 0 ? QStringLiteral("-") : QStringLiteral(" ");
  return sign + number + QLatin1Char(' ');
}

GraphScale ItemGraphScale(const TelemetryStore& store, const ItemInfo& item) {
  bool positive = false, negative = false;
  double largest = 0;
  for (int f = 0; f <= store.LastFrame && f < kMaxFrames; ++f) {
    if (!HoldsValue(store, item, f)) continue;
    const double value = NumericValue(ItemValueText(store, item, f));
    if (!std::isfinite(value)) continue;
    positive |= value > 0, negative |= value < 0;
    largest = std::max(largest, std::fabs(value));
  }
  if (positive && negative) return {largest, true};
  return {NumericValue(store.ItemMax[item.k]), false};
}

void DrawGraphFrame(QPainter& painter, QSize size, const TelemetryStore& store, GraphState& state, bool bothSigns) {
  if (!DrawableFrameCount(store)) return;
  const int n = store.LastFrame;
  const GraphCoordinates coords(n, size, bothSigns);

  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setPen(QPen(kGraphInk, 1));
  painter.setBrush(Qt::NoBrush);
  painter.setFont(GraphFont(state.labelPoints, false));

  // Levels 1, .9, ... .1: the tenth subtraction of 0.1 leaves a value just above
  // 0.1, which still counts.
  auto level = [&](double v) {
    const QString label = GraphNumberText(v);
    DrawTextAt(painter, coords.FramePixel(-0.1 * n, v + 0.02), label);
    DrawFrameLine(painter, coords, -0.02 * n, v, 0, v);
    DrawFrameLine(painter, coords, n, v, n + 0.02 * n, v);
    DrawTextAt(painter, coords.FramePixel(n + 0.025 * n, v + 0.02), label);
  };
  for (double v = 1; v >= 0.1; v -= 0.1) level(v);
  DrawFrameLine(painter, coords, 0, 0, n, 0);
  for (int i = 1; i <= n + 1; ++i) DrawFrameLine(painter, coords, i - 1, 0, i - 1, 0.04);
  // Values of both signs: levels 0 to -1 below the 0 line, the frame numbers
  // and the caption under the -1 line, which is drawn across too.
  const double bottom = bothSigns ? -1 : 0;
  if (bothSigns) {
    for (int tenths = 0; tenths <= 10; ++tenths) level(-tenths / 10.0);
    DrawFrameLine(painter, coords, 0, bottom, n, bottom);
  }
  for (int i = 1; i <= n + 1; ++i) {
    DrawTextAt(painter, coords.FramePixel((i - 1) - 0.02 * n, bottom - 0.02), GraphNumberText(i));
  }
  const std::string_view axes = bothSigns ? Tr("縦軸：絶対値の最大値に対する比率、　横軸：データ数")
                                          : Tr("縦軸：最大値に対する比率、　横軸：データ数");
  DrawTextAt(painter, coords.FramePixel(0.1 * n, bottom - 0.1),
             QString::fromUtf8(axes.data(), static_cast<int>(axes.size())));
}

void PlotGraphItem(QPainter& painter, QSize size, const TelemetryStore& store, const ItemInfo& item,
                   GraphState& state) {
  if (!DrawableFrameCount(store)) return;
  const int n = store.LastFrame;
  const GraphScale scale = ItemGraphScale(store, item);
  const GraphCoordinates coords(n, size, scale.bothSigns);

  painter.setPen(QPen(kGraphInk, 1));
  painter.setFont(GraphFont(kTitlePoints, true));
  DrawTextAt(painter, coords.FramePixel(n / 2.0 - 0.2 * n, 1.08),
             QString::fromUtf8(Tr(item.title).data(), static_cast<int>(Tr(item.title).size())));
  state.labelPoints = kLaterLabelPoints;
  painter.setFont(GraphFont(state.labelPoints, false));

  // A maximum of 0 (or a text that is no number) gives no ratio, nor does a
  // value that the file does not give: such points, and the segments that end
  // in them, are left out.
  auto ratio = [&](int f) {
    return HoldsValue(store, item, f) ? NumericValue(ItemValueText(store, item, f)) / scale.unit : std::nan("");
  };

  const double radius = coords.PixelLengthX(0.01 * n);
  // Everything outside this box is off the image; cutting there changes no pixel.
  const double margin = radius + 4;
  const QRectF box(-margin, -margin, size.width() + 2 * margin, size.height() + 2 * margin);

  painter.setRenderHint(QPainter::Antialiasing, true);
  QPen linePen(kGraphLineColour, 3);
  linePen.setCapStyle(Qt::RoundCap);
  auto marker = [&](double x, double y) {
    if (!std::isfinite(y)) return;
    const QPointF centre = coords.Pixel(x, y);
    if (!box.contains(centre)) return;
    // The red outline lies inside the circle and the fill is the same red: a red disc.
    painter.setPen(Qt::NoPen);
    painter.setBrush(kGraphLineColour);
    painter.drawEllipse(centre, radius, radius);
  };
  for (int i = 1; i <= n; ++i) {
    const double y0 = ratio(i - 1);
    const double y1 = ratio(i);
    marker(i - 1, y0);
    if (std::isfinite(y0) && std::isfinite(y1)) {
      QPointF p = coords.Pixel(i - 1, y0), q = coords.Pixel(i, y1);
      if (ClipSegment(p, q, box)) {
        painter.setPen(linePen);
        painter.setBrush(Qt::NoBrush);
        painter.drawLine(p, q);
      }
    }
    marker(i, y1);
  }
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setPen(linePen);
}

void DrawInitialGraph(QPainter& painter, QSize size, const TelemetryStore& store, std::string_view title,
                      GraphState& state) {
  const ItemInfo* item = FindItemByTitle(title);
  DrawGraphFrame(painter, size, store, state, item && ItemGraphScale(store, *item).bothSigns);
  if (item) PlotGraphItem(painter, size, store, *item, state);
}

void RedrawGraph(QPainter& painter, QSize size, const TelemetryStore& store, int k, GraphState& state) {
  painter.fillRect(QRect(QPoint(0, 0), size), kGraphBackground);
  const bool drawn = k >= 0 && k < kItemCount && IsGraphable(kItems[k]);
  DrawGraphFrame(painter, size, store, state, drawn && ItemGraphScale(store, kItems[k]).bothSigns);
  if (drawn) PlotGraphItem(painter, size, store, kItems[k], state);
}

QImage InitialGraphImage(const TelemetryStore& store, std::string_view title) {
  QImage image = NewGraphImage();
  QPainter painter(&image);
  GraphState state;
  DrawInitialGraph(painter, image.size(), store, title, state);
  painter.end();
  return image;
}

}  // namespace murelka
