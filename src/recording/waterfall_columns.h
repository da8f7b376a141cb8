// The spectrogram of a recording for its waterfall picture: 200 to 3,000 Hz
// in bins of kSpectrogramBinHz, one column every kSpectrogramColumnSeconds,
// each cell a level from 0 (the column's noise floor) to 255 (40 dB above
// it). Fed block by block; holds one FFT's window of samples and the columns
// (an hour of 48 kHz audio: 72,000 columns of 281 bytes, 20 MiB). No Qt.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace murelka {

inline constexpr double kSpectrogramLowHz = 200;    // the beacon's tone is searched for from here
inline constexpr double kSpectrogramHighHz = 3000;  // to here (beacon_decoder.h)
inline constexpr double kSpectrogramBinHz = 10;     // narrower than a 40 wpm dot's spectrum (about 30 Hz)
inline constexpr double kSpectrogramColumnSeconds = 0.05;  // under a 20 wpm dot (60 ms)
inline constexpr double kSpectrogramRangeDb = 40;   // from the floor to the top of the colour scale

struct SpectrogramData {
  int rows = 0;                   // bins from kSpectrogramLowHz up
  std::vector<std::uint8_t> cells;  // column by column, `rows` levels each, lowest frequency first
  int Columns() const { return rows ? static_cast<int>(cells.size() / rows) : 0; }
  std::uint8_t Level(int column, int row) const { return cells[static_cast<std::size_t>(column) * rows + row]; }
};

class WaterfallColumns {
 public:
  explicit WaterfallColumns(double sampleRateHz);
  ~WaterfallColumns();
  WaterfallColumns(const WaterfallColumns&) = delete;
  WaterfallColumns& operator=(const WaterfallColumns&) = delete;

  void Push(const float* samples, std::size_t count);
  const SpectrogramData& Data() const { return data_; }
  // Drops the columns made so far (a live waterfall that has drawn them).
  void ForgetColumns() { data_.cells.clear(); }

 private:
  void Column();
  struct Fft;
  std::unique_ptr<Fft> fft_;
  SpectrogramData data_;
  std::vector<float> window_, history_;  // the Hann window and the last FFT's worth of samples
  std::size_t filled_ = 0, sinceColumn_ = 0, hop_ = 0;
  int lowBin_ = 0;
};

}  // namespace murelka
