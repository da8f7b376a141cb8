// The listening window's waterfall: the last minute of the sound card's input
// from 200 to 3,000 Hz, newest at the right, with the tone the decoder follows
// drawn in red just under it. One persistent picture, scrolled left by a
// pixel at each column that comes and drawn on; paintEvent only copies it.
#pragma once

#include <QImage>
#include <QWidget>

#include <cstdint>
#include <vector>

namespace murelka {

// How much the waterfall shows: a minute, a pixel a live column (0.1 s).
inline constexpr double kLiveWaterfallSeconds = 60;

class LiveWaterfall : public QWidget {
  Q_OBJECT

 public:
  explicit LiveWaterfall(QWidget* parent = nullptr);

  // A column of levels (listen_events.h) ending at `seconds` of the listening.
  void AddColumn(double seconds, const std::vector<std::uint8_t>& levels);
  // A point of the tone's track, drawn where its time stands now (tone 0: none).
  void AddTrackPoint(double seconds, double toneHz);
  // Empty again (the floor's colour), for a new listening.
  void Clear();

  const QImage& picture() const { return image_; }
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QRect Area() const;
  int RowOf(double hz) const;

  QImage image_;
  double lastSeconds_ = 0;  // the time of the rightmost column
  double trackSeconds_ = -1, trackHz_ = 0;  // the last point drawn
};

}  // namespace murelka
