// The waterfall of a recording: its spectrogram (time across, 200 to 3,000 Hz
// up), the track of the tone the decoder followed drawn over it, and the
// characters it copied written along the time axis ('?' in red), so that one
// sees where the beacon was, where it faded and why a character is '?'. One
// routine on a QPainter for the screen, a picture file and the printer.
#pragma once

#include <QColor>
#include <QSize>

#include <string>
#include <vector>

#include "morse/beacon_decoder.h"
#include "recording/waterfall_columns.h"

class QPainter;

namespace murelka {

struct WaterfallContent {
  std::string title;  // the recording's name and what was found
  SpectrogramData spectrogram;
  std::vector<TrackPoint> track;
  std::vector<CopiedCharacter> characters;
  double seconds = 0;  // the recording's length
};

// The picture's size: a pixel a spectrogram column (kSpectrogramColumnSeconds)
// up to kWaterfallMostWidthPixels, a pixel a bin up, and the margins.
inline constexpr int kWaterfallMostWidthPixels = 30000;  // a 25-minute pass at one pixel a column
QSize WaterfallSize(const WaterfallContent& content);

// The colour of a spectrogram level (0 the floor, 255 kSpectrogramRangeDb
// above it), shared by the listening window's live waterfall.
QRgb WaterfallLevelColour(int level);

// Draws the waterfall into `size` (WaterfallSize, or a printer's page scaled to it).
void DrawWaterfall(QPainter& painter, QSize size, const WaterfallContent& content);

}  // namespace murelka
