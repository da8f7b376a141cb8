#include "drawing/graph_drawing.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPen>
#include <QStringList>

#include <cmath>
#include <cstdio>

#include "analysis/textcell.h"
#include "analysis/translation.h"
#include "drawing/japanese_fonts.h"

namespace murelka {

namespace {

// The graph's own coordinates mapped to pixels: x grows to the right from
// -0.1 N to 1.1 N (frame f at x = f), y grows upward from -0.2 at the bottom to
// 1.1 at the top.
class GraphCoordinates {
 public:
  GraphCoordinates(int lastFrame, QSize size)
      : left_(-0.1 * lastFrame), right_(lastFrame + 0.1 * lastFrame), width_(size.width()), height_(size.height()) {}

  double PixelX(double x) const { return (x - left_) * width_ / (right_ - left_); }
  double PixelY(double y) const { return (kTop - y) * height_ / (kTop - kBottom); }
  QPointF Pixel(double x, double y) const { return {PixelX(x), PixelY(y)}; }
  // The pixel that a point of the frame falls on.
  QPoint FramePixel(double x, double y) const {
    return {static_cast<int>(std::lround(PixelX(x))), static_cast<int>(std::lround(PixelY(y)))};
  }
  // A length along x, in pixels.
  double PixelLengthX(double dx) const { return dx * width_ / (right_ - left_); }

 private:
  static constexpr double kTop = 1.1;
  static constexpr double kBottom = -0.2;
  double left_, right_;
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

void DrawGraphFrame(QPainter& painter, QSize size, const TelemetryStore& store, GraphState& state) {
  if (!DrawableFrameCount(store)) return;
  const int n = store.LastFrame;
  const GraphCoordinates coords(n, size);

  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setPen(QPen(kGraphInk, 1));
  painter.setBrush(Qt::NoBrush);
  painter.setFont(GraphFont(state.labelPoints, false));

  // Levels 1, .9, ... .1: the tenth subtraction of 0.1 leaves a value just above
  // 0.1, which still counts.
  for (double v = 1; v >= 0.1; v -= 0.1) {
    const QString label = GraphNumberText(v);
    DrawTextAt(painter, coords.FramePixel(-0.1 * n, v + 0.02), label);
    DrawFrameLine(painter, coords, -0.02 * n, v, 0, v);
    DrawFrameLine(painter, coords, n, v, n + 0.02 * n, v);
    DrawTextAt(painter, coords.FramePixel(n + 0.025 * n, v + 0.02), label);
  }
  DrawFrameLine(painter, coords, 0, 0, n, 0);
  for (int i = 1; i <= n + 1; ++i) {
    DrawFrameLine(painter, coords, i - 1, 0, i - 1, 0.04);
    DrawTextAt(painter, coords.FramePixel((i - 1) - 0.02 * n, -0.02), GraphNumberText(i));
  }
  const std::string_view axes = Tr("縦軸：最大値に対する比率、　横軸：データ数");
  DrawTextAt(painter, coords.FramePixel(0.1 * n, -0.1), QString::fromUtf8(axes.data(), static_cast<int>(axes.size())));
}

void PlotGraphItem(QPainter& painter, QSize size, const TelemetryStore& store, const ItemInfo& item,
                   GraphState& state) {
  if (!DrawableFrameCount(store)) return;
  const int n = store.LastFrame;
  const GraphCoordinates coords(n, size);

  painter.setPen(QPen(kGraphInk, 1));
  painter.setFont(GraphFont(kTitlePoints, true));
  DrawTextAt(painter, coords.FramePixel(n / 2.0 - 0.2 * n, 1.08),
             QString::fromUtf8(Tr(item.title).data(), static_cast<int>(Tr(item.title).size())));
  state.labelPoints = kLaterLabelPoints;
  painter.setFont(GraphFont(state.labelPoints, false));

  // A maximum of 0 (or a text that is no number) gives no ratio, nor does a
  // value that the file does not give: such points, and the segments that end
  // in them, are left out.
  const double maximum = NumericValue(store.ItemMax[item.k]);
  auto ratio = [&](int f) {
    return HoldsValue(store, item, f) ? NumericValue(ItemValueText(store, item, f)) / maximum : std::nan("");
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
  DrawGraphFrame(painter, size, store, state);
  if (const ItemInfo* item = FindItemByTitle(title)) PlotGraphItem(painter, size, store, *item, state);
}

void RedrawGraph(QPainter& painter, QSize size, const TelemetryStore& store, int k, GraphState& state) {
  painter.fillRect(QRect(QPoint(0, 0), size), kGraphBackground);
  DrawGraphFrame(painter, size, store, state);
  if (k < 0 || k >= kItemCount || !IsGraphable(kItems[k])) return;
  PlotGraphItem(painter, size, store, kItems[k], state);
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
