/*
 * Paints the waterfall of a recording in four layers: a white page, the spectrogram image, the
 * decoder's tone track, and the axes and copied characters. WaterfallSize gives the natural size,
 * one pixel per spectrogram column (within limits) and one per row, plus fixed margins.
 * DrawWaterfall maps times and frequencies into the area left inside those margins. When there are
 * more columns than pixels, the spectrogram is squeezed by taking the loudest column of each
 * group. WaterfallLevelColour turns a 0..255 level into the colour ramp, and the live waterfall
 * uses it too.
 */
#include "drawing/waterfall_drawing.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace murelka {

namespace {

constexpr int kLeftPixels = 64;     // the frequency labels
constexpr int kTopPixels = 28;      // the title
constexpr int kBottomPixels = 52;   // the time labels and the characters
constexpr int kRightPixels = 16;
// 30000 - 64 - 16 = 29920 pixel columns at most for the spectrogram itself.
constexpr int kMostSpectrumWidth = kWaterfallMostWidthPixels - kLeftPixels - kRightPixels;

std::string Clock(double seconds) {
  const long s = std::lround(seconds);
  return std::to_string(s / 60) + ":" + (s % 60 < 10 ? "0" : "") + std::to_string(s % 60);
}

}  // namespace

// Dark blue (the floor) through green and yellow to white (40 dB above it).
QRgb WaterfallLevelColour(int level) {
  // Each channel is a clamped straight line in t. At 0 this gives (0, 0, 89), dark blue. At 0.5 it
  // gives (102, 178, 51), green. At 1 all three channels clamp to 255, giving white.
  const double t = level / 255.0;
  const int r = static_cast<int>(255 * std::clamp(2 * t - 0.6, 0.0, 1.0));
  const int g = static_cast<int>(255 * std::clamp(1.6 * t - 0.1, 0.0, 1.0));
  const int b = static_cast<int>(255 * std::clamp(0.35 + t * (t > 0.7 ? 2 : -0.3), 0.0, 1.0));
  return qRgb(r, g, b);
}

QSize WaterfallSize(const WaterfallContent& content) {
  // At least 200 columns wide, so a short recording still has room for its labels. For example,
  // 600 columns and 100 rows give 680 x 180.
  const int columns = std::clamp(content.spectrogram.Columns(), 200, kMostSpectrumWidth);
  return {kLeftPixels + columns + kRightPixels, kTopPixels + std::max(1, content.spectrogram.rows) + kBottomPixels};
}

void DrawWaterfall(QPainter& painter, QSize size, const WaterfallContent& content) {
  const SpectrogramData& data = content.spectrogram;
  painter.save();
  painter.fillRect(QRect(QPoint(0, 0), size), Qt::white);
  const QRect area(kLeftPixels, kTopPixels, size.width() - kLeftPixels - kRightPixels,
                   size.height() - kTopPixels - kBottomPixels);
  QFont font = painter.font();
  font.setPixelSize(12);
  painter.setFont(font);
  painter.setPen(Qt::black);
  painter.drawText(QRect(kLeftPixels, 4, area.width(), kTopPixels - 6), Qt::AlignLeft | Qt::AlignVCenter,
                   QString::fromStdString(content.title));

  // The spectrogram, its columns squeezed when there are more than pixels.
  const double seconds = std::max(content.seconds, 1e-3);
  auto xOf = [&](double t) { return area.left() + area.width() * std::clamp(t / seconds, 0.0, 1.0); };
  auto yOf = [&](double hz) {
    // QRect::bottom() is the last row inside the area, so adding 1 gives its lower edge. The low
    // frequency maps there and the high one to the top, with anything outside clamped.
    return area.bottom() + 1 - area.height() * std::clamp((hz - kSpectrogramLowHz) / (kSpectrogramHighHz - kSpectrogramLowHz), 0.0, 1.0);
  };
  if (data.Columns() > 0 && data.rows > 0) {
    QImage image(std::min(data.Columns(), kMostSpectrumWidth), data.rows, QImage::Format_RGB32);
    for (int x = 0; x < image.width(); ++x) {
      // The pixel column takes source columns from first up to, but not including, last. With
      // 60000 columns in 29920 pixels, pixel 0 takes columns 0 and 1. std::max always gives it at
      // least one column.
      const int first = static_cast<int>(static_cast<long long>(x) * data.Columns() / image.width());
      const int last = std::max(first + 1, static_cast<int>(static_cast<long long>(x + 1) * data.Columns() / image.width()));
      for (int r = 0; r < data.rows; ++r) {
        int level = 0;
        // The loudest of the squeezed columns wins, so a short tone survives the squeezing.
        for (int c = first; c < last; ++c) level = std::max<int>(level, data.Level(c, r));
        // Rows are flipped so that bin 0, the lowest frequency, is drawn at the bottom.
        image.setPixel(x, data.rows - 1 - r, WaterfallLevelColour(level));
      }
    }
    const double shown = data.Columns() * kSpectrogramColumnSeconds;
    // The image covers only the fraction of the recording's length that its columns span, and it
    // is one row taller to match yOf's lower edge.
    painter.drawImage(QRectF(area.left(), area.top(), area.width() * std::min(1.0, shown / seconds), area.height() + 1), image);
  } else {
    painter.fillRect(area, QColor::fromRgb(WaterfallLevelColour(0)));
  }

  // The tone the decoder followed: a red line, broken where the track is.
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setPen(QPen(QColor(255, 40, 40, 200), 1.2));
  QPainterPath path;
  double lastSeconds = -1;
  for (const TrackPoint& p : content.track) {
    if (p.toneHz <= 0) continue;
    const QPointF point(xOf(p.seconds), yOf(p.toneHz) + 6);  // just under the tone, not over it
    // A new stroke starts at the first point and after any gap longer than three track steps, so a
    // fade shows as a break rather than a bridging line.
    if (lastSeconds < 0 || p.seconds - lastSeconds > 3 * kTrackStepSeconds) path.moveTo(point);
    else path.lineTo(point);
    lastSeconds = p.seconds;
  }
  painter.drawPath(path);
  painter.setRenderHint(QPainter::Antialiasing, false);

  // The axes: frequencies every 500 Hz, times every 10 s (every minute past 10 minutes).
  painter.setPen(Qt::black);
  painter.drawRect(area.adjusted(0, 0, -1, 0));
  for (int hz = 500; hz <= 3000; hz += 500) {
    const int y = static_cast<int>(std::lround(yOf(hz)));
    painter.drawLine(area.left() - 4, y, area.left(), y);
    painter.drawText(QRect(0, y - 8, kLeftPixels - 8, 16), Qt::AlignRight | Qt::AlignVCenter,
                     QString::number(hz) + " Hz");
  }
  const double pixelsPerSecond = area.width() / seconds;
  // Takes the shortest of 10 s, 1 minute and 10 minutes that still leaves at least 60 pixels
  // between ticks. For example, 1000 pixels for 300 s is 3.33 pixels per second: 10 s is only 33
  // pixels, but a minute is 200, so the step is 60.
  const double step = pixelsPerSecond * 10 >= 60 ? 10 : pixelsPerSecond * 60 >= 60 ? 60 : 600;
  // The small tolerance still draws the last tick when the length is an exact multiple of the
  // step.
  for (double t = 0; t <= seconds + 1e-9; t += step) {
    const int x = static_cast<int>(std::lround(xOf(t)));
    painter.drawLine(x, area.bottom() + 1, x, area.bottom() + 5);
    painter.drawText(QRect(x - 30, area.bottom() + 4, 60, 16), Qt::AlignCenter, QString::fromStdString(Clock(t)));
  }

  // The characters along the time axis, each under its own time; a frame's
  // first marked by a tick across the spectrogram's foot.
  font.setBold(true);
  painter.setFont(font);
  const int textY = area.bottom() + 22;
  // The right edge of the last character drawn. Each character claims 8 pixels, from x - 4 to x +
  // 4.
  double lastRight = -1e9;
  for (const CopiedCharacter& c : content.characters) {
    const double x = xOf((c.startSeconds + c.endSeconds) / 2);
    if (c.startsFrame) {
      painter.setPen(QColor(255, 255, 255, 180));
      // The frame tick is drawn before the room check, so it still shows when its character's
      // letter is skipped.
      painter.drawLine(QPointF(xOf(c.startSeconds), area.bottom() - 12), QPointF(xOf(c.startSeconds), area.bottom()));
    }
    if (x - 4 < lastRight) continue;  // no room: the picture is squeezed
    painter.setPen(c.character == '?' ? Qt::red : Qt::black);
    painter.drawText(QRectF(x - 6, textY, 12, 16), Qt::AlignCenter, QString(QChar(c.character)));
    lastRight = x + 4;
  }
  painter.restore();
}

}  // namespace murelka
