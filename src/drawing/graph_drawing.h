// The line graph of one item across the analysed frames: every value divided by
// the item's maximum, drawn into the line graph window's persistent image. The
// same routines paint for the screen, the BMP file and the printer.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QSize>
#include <QString>

#include <string_view>

#include "analysis/items.h"
#include "analysis/store.h"

class QPainter;

namespace murelka {

// The client area of the line graph window, 9885 x 7320 twips, in pixels at
// 96 dots per inch (15 twips to the pixel).
inline constexpr int kGraphWidthTwips = 9885;
inline constexpr int kGraphHeightTwips = 7320;
inline constexpr int kGraphWidthPixels = kGraphWidthTwips / 15;    // 659
inline constexpr int kGraphHeightPixels = kGraphHeightTwips / 15;  // 488
inline QSize GraphImageSize() { return {kGraphWidthPixels, kGraphHeightPixels}; }

// Point sizes of the drawn texts.
inline constexpr double kFirstLabelPoints = 9.75;  // labels until the first title is drawn
inline constexpr double kLaterLabelPoints = 10.0;  // labels from then on
inline constexpr double kTitlePoints = 12.0;       // the title, bold

inline const QColor kGraphBackground{255, 255, 255};
inline const QColor kGraphInk{0, 0, 0};
inline const QColor kGraphLineColour{255, 0, 0};

// What one drawing leaves for the next: the label font size. A window starts
// with a fresh state; the first title switches the labels to 10 point for good.
struct GraphState {
  double labelPoints = kFirstLabelPoints;
};

// The graph's font: the fixed-pitch Japanese gothic face, or the nearest one
// installed.
QFont GraphFont(double points, bool bold);

// A white image of `size` pixels at 96 dots per inch, for a picture to draw.
QImage NewPictureImage(QSize size);
// A white image of the window's client area, at 96 dots per inch.
QImage NewGraphImage();

// " 1 ", " .9 ", " 20 ": the number in its shortest form (15 significant
// digits), without the zero before the decimal point, a blank before for the
// sign and one after.
QString GraphNumberText(double value);

// What one item's values are divided by, and whether they hold both signs.
// Values all of one sign are divided by the item's maximum (its greatest value
// text: for values all below 0 the one of largest magnitude) and drawn from 0
// to 1. Values of both signs (a battery current that charges and discharges, a
// temperature across 0 °C) are divided by the one of largest magnitude and
// drawn on an axis from -1 to 1, the 0 line marked, the greatest value highest.
struct GraphScale {
  double unit = 0;
  bool bothSigns = false;
};
GraphScale ItemGraphScale(const TelemetryStore& store, const ItemInfo& item);

// The drawing routines. `size` is the pixel size of the surface that `painter`
// paints on (the image). N, the index of the last analysed frame, is read from
// `store`; with N outside 1..19 nothing is drawn.

// Sets the coordinate window and draws levels, ticks, axis, labels and caption
// over whatever the surface holds; with `bothSigns`, the axis from -1 to 1.
void DrawGraphFrame(QPainter& painter, QSize size, const TelemetryStore& store, GraphState& state,
                    bool bothSigns = false);
// The item's title and its polyline with the frame markers.
void PlotGraphItem(QPainter& painter, QSize size, const TelemetryStore& store, const ItemInfo& item, GraphState& state);
// The drawing at opening: the frame, and the item whose title text is `title`
// (only the frame when no item has that title).
void DrawInitialGraph(QPainter& painter, QSize size, const TelemetryStore& store, std::string_view title,
                      GraphState& state);
// The picture the line graph window shows (and saves) right after opening on
// `title`: a new image with DrawInitialGraph's drawing.
QImage InitialGraphImage(const TelemetryStore& store, std::string_view title);
// An item command's drawing: clears the surface, then frame and item k.
void RedrawGraph(QPainter& painter, QSize size, const TelemetryStore& store, int k, GraphState& state);

}  // namespace murelka
