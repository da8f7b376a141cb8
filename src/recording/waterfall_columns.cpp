/*
 * Turns mono samples into waterfall columns: Push keeps a ring of the last FFT-length samples, and
 * every hop_ samples Column windows it oldest first, runs a real FFT and appends one byte per bin,
 * measured from that column's median.
 */
#include "recording/waterfall_columns.h"

#include <fftw3.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace murelka {

struct WaterfallColumns::Fft {
  int size = 0;
  float* in = nullptr;
  fftwf_complex* out = nullptr;
  fftwf_plan plan = nullptr;
  explicit Fft(int n) : size(n) {
    in = fftwf_alloc_real(n);
    out = fftwf_alloc_complex(n / 2 + 1);
    plan = fftwf_plan_dft_r2c_1d(n, in, out, FFTW_ESTIMATE);
  }
  ~Fft() {
    fftwf_destroy_plan(plan);
    fftwf_free(in);
    fftwf_free(out);
  }
};

WaterfallColumns::WaterfallColumns(double sampleRateHz) {
  // At 48 kHz this gives 4800 samples, so the bins are 10 Hz apart; 16 is the floor for very low
  // rates.
  const int n = std::max(16, static_cast<int>(std::lround(sampleRateHz / kSpectrogramBinHz)));
  fft_ = std::make_unique<Fft>(n);
  window_.resize(n);
  for (int i = 0; i < n; ++i) window_[i] = static_cast<float>(0.5 - 0.5 * std::cos(2 * std::numbers::pi * i / n));
  history_.assign(n, 0.0f);
  // At 48 kHz there are 2400 samples between columns; the ring starts as zeros, so the first
  // columns see silence before the real samples.
  hop_ = std::max<std::size_t>(1, static_cast<std::size_t>(std::lround(sampleRateHz * kSpectrogramColumnSeconds)));
  const double binHz = sampleRateHz / n;
  lowBin_ = static_cast<int>(std::lround(kSpectrogramLowHz / binHz));
  // At 48 kHz lowBin_ is 20 and highBin is 300, so there are 281 rows; highBin is capped at the
  // Nyquist bin n/2.
  const int highBin = std::min(n / 2, static_cast<int>(std::lround(kSpectrogramHighHz / binHz)));
  data_.rows = std::max(1, highBin - lowBin_ + 1);
}

WaterfallColumns::~WaterfallColumns() = default;

void WaterfallColumns::Push(const float* samples, std::size_t count) {
  const std::size_t n = history_.size();
  for (std::size_t i = 0; i < count; ++i) {
    // A ring of the last n samples: filled_ is where the next one goes.
    history_[filled_] = samples[i];
    filled_ = filled_ + 1 == n ? 0 : filled_ + 1;
    if (++sinceColumn_ == hop_) {
      sinceColumn_ = 0;
      Column();
    }
  }
}

void WaterfallColumns::Column() {
  const std::size_t n = history_.size();
  // filled_ points at the oldest sample, so the windowed copy starts there.
  for (std::size_t i = 0; i < n; ++i) fft_->in[i] = history_[(filled_ + i) % n] * window_[i];
  fftwf_execute(fft_->plan);
  std::vector<float> db(data_.rows);
  for (int r = 0; r < data_.rows; ++r) {
    const fftwf_complex& c = fft_->out[lowBin_ + r];
    // The tiny addend keeps log10 off zero for a silent bin.
    db[r] = 10 * std::log10(c[0] * c[0] + c[1] * c[1] + 1e-20f);
  }
  // The floor: the column's median, so that a carrier stands out whatever the gain.
  std::vector<float> sorted = db;
  std::nth_element(sorted.begin(), sorted.begin() + sorted.size() / 2, sorted.end());
  const float floor = sorted[sorted.size() / 2];
  for (float v : db) {
    // For example, 20 dB above the floor gives 0.5, stored as 128; anything below the floor gives
    // 0.
    const double level = std::clamp((v - floor) / kSpectrogramRangeDb, 0.0, 1.0);
    data_.cells.push_back(static_cast<std::uint8_t>(std::lround(level * 255)));
  }
}

}  // namespace murelka
