/*
 * Keeps the live waterfall as one QImage, one pixel per column and one per spectrogram bin, with
 * the newest column at the right edge. AddColumn scrolls every row left by a pixel and paints the
 * new levels. AddTrackPoint draws the tone's red track into that same image, placed against the
 * rightmost column's time, so a point should come after the column that covers its time.
 * paintEvent only copies the image and draws the frequency and time scales around it.
 */
#include "listening/live_waterfall.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "drawing/waterfall_drawing.h"
#include "listen/listen_events.h"
#include "recording/waterfall_columns.h"

namespace murelka {

namespace {

constexpr int kLeftPixels = 64;    // the frequency labels, as in the waterfall picture
constexpr int kBottomPixels = 20;  // the time labels
constexpr int kTopPixels = 6;
// The track this far under its tone, so that it never hides the tone itself.
constexpr int kTrackBelowPixels = 4;
// Track points further apart than this are not joined (the beacon lost).
constexpr double kTrackGapSeconds = 0.35;

// The image's width is the shown minute divided into live columns, rounded; at the header's 0.1 s
// a column that is 600 pixels.
int Columns() { return static_cast<int>(std::lround(kLiveWaterfallSeconds / kLiveColumnSeconds)); }
// One row per bin from the low to the high edge, both included, hence the +1.
int Rows() { return static_cast<int>(std::lround((kSpectrogramHighHz - kSpectrogramLowHz) / kSpectrogramBinHz)) + 1; }

}  // namespace

LiveWaterfall::LiveWaterfall(QWidget* parent) : QWidget(parent), image_(Columns(), Rows(), QImage::Format_RGB32) {
  setObjectName(QStringLiteral("liveWaterfall"));
  Clear();
}

QSize LiveWaterfall::sizeHint() const {
  return {kLeftPixels + image_.width() + 2, kTopPixels + image_.height() + kBottomPixels};
}

QRect LiveWaterfall::Area() const { return {kLeftPixels, kTopPixels, image_.width(), image_.height()}; }

// Row 0 is the top, so the band's low edge maps to the bottom row (height - 1) and higher tones
// climb; the frequency is rounded to the nearest bin.
int LiveWaterfall::RowOf(double hz) const {
  return image_.height() - 1 - static_cast<int>(std::lround((hz - kSpectrogramLowHz) / kSpectrogramBinHz));
}

void LiveWaterfall::Clear() {
  image_.fill(WaterfallLevelColour(0));
  lastSeconds_ = 0;
  trackSeconds_ = -1;
  update();
}

void LiveWaterfall::AddColumn(double seconds, const std::vector<std::uint8_t>& levels) {
  // Every row one pixel to the left, the new column at the right.
  const int width = image_.width();
  for (int y = 0; y < image_.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image_.scanLine(y));
    std::memmove(line, line + 1, static_cast<std::size_t>(width - 1) * sizeof(QRgb));
    // levels[0] is the lowest bin and lands in the bottom row; a column shorter than the image
    // leaves its upper rows at level 0.
    const int level = static_cast<std::size_t>(image_.height() - 1 - y) < levels.size() ? levels[image_.height() - 1 - y] : 0;
    line[width - 1] = WaterfallLevelColour(level);
  }
  lastSeconds_ = seconds;
  update(Area());
}

void LiveWaterfall::AddTrackPoint(double seconds, double toneHz) {
  // A tone outside the shown band, including 0 for none, breaks the track, so the next point
  // starts afresh instead of being joined across the gap.
  if (toneHz < kSpectrogramLowHz || toneHz > kSpectrogramHighHz) {
    trackSeconds_ = -1;
    return;
  }
  // x is counted back from the rightmost column by the point's age: with 0.1 s columns, a point
  // 0.5 s older than the last column lands 5 pixels left of the right edge. Because the image has
  // scrolled since, the previous point's x is recomputed now as well.
  auto xOf = [&](double t) { return image_.width() - 1 - (lastSeconds_ - t) / kLiveColumnSeconds; };
  const QPointF point(xOf(seconds), RowOf(toneHz) + kTrackBelowPixels);
  QPainter painter(&image_);
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setPen(QPen(QColor(255, 40, 40), 1.5));
  // Joined only to a previous point that is earlier and at most 0.35 s away; otherwise drawn as a
  // lone point.
  if (trackSeconds_ >= 0 && seconds - trackSeconds_ <= kTrackGapSeconds && seconds > trackSeconds_)
    painter.drawLine(QPointF(xOf(trackSeconds_), RowOf(trackHz_) + kTrackBelowPixels), point);
  else
    painter.drawPoint(point);
  trackSeconds_ = seconds;
  trackHz_ = toneHz;
  update(Area());
}

void LiveWaterfall::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QRect area = Area();
  painter.drawImage(area.topLeft(), image_);
  painter.setPen(palette().color(QPalette::WindowText));
  painter.drawRect(area.adjusted(-1, -1, 0, 0));
  // Frequencies every 500 Hz; the time before now every 10 s.
  for (int hz = 500; hz <= static_cast<int>(kSpectrogramHighHz); hz += 500) {
    const int y = area.top() + RowOf(hz);
    painter.drawLine(area.left() - 5, y, area.left() - 1, y);
    painter.drawText(QRect(0, y - 8, kLeftPixels - 8, 16), Qt::AlignRight | Qt::AlignVCenter,
                     QString::number(hz) + QStringLiteral(" Hz"));
  }
  const int columns = image_.width();
  for (int s = 0; s <= static_cast<int>(kLiveWaterfallSeconds); s += 10) {
    // A mark s seconds back sits s / column-seconds pixels left of the rightmost column: 10 s at
    // 0.1 s a column is 100 pixels.
    const int x = area.left() + columns - 1 - static_cast<int>(std::lround(s / kLiveColumnSeconds));
    painter.drawLine(x, area.bottom() + 1, x, area.bottom() + 4);
    painter.drawText(QRect(x - 30, area.bottom() + 4, 60, kBottomPixels - 4), Qt::AlignCenter,
                     s == 0 ? QStringLiteral("0") : QStringLiteral("-%1 s").arg(s));
  }
}

}  // namespace murelka
