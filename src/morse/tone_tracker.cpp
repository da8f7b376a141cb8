#include "morse/tone_tracker.h"

#include <algorithm>
#include <cmath>

namespace murelka {

namespace {

// Smoothing of the spectra from step to step (time constant 0.5 s at 0.1 s steps).
constexpr double kSmoothing = 0.2;
// The peak is looked for this far either side of where the tone is expected:
// 2 Hz/s of drift moves it 0.2 Hz a step.
constexpr double kSearchHz = 5;
// The noise floor around the tone is measured over this span either side.
constexpr double kFloorSpanHz = 100;
// A peak this far above the floor is the tone (a keyed carrier at -19 dB in
// 2,500 Hz stands about 8 dB above it in 2 Hz bins).
constexpr double kPeakOverFloor = 4;
// Alpha-beta gains: the tone follows a measurement by a third, the rate learns slowly.
constexpr double kToneGain = 0.15;
constexpr double kRateGain = 0.005;
constexpr double kMaxRateHzPerSecond = 10;
// Without a peak the rate fades away (time constant 10 s).
constexpr double kRateDecayPerStep = 0.99;

}  // namespace

ToneTracker::ToneTracker(double startHz, double rateHzPerSecond, double binHz, double stepSeconds)
    : toneHz_(startHz), rateHzPerSecond_(rateHzPerSecond), binHz_(binHz), stepSeconds_(stepSeconds) {}

void ToneTracker::Update(const std::vector<float>& power) {
  if (smoothed_.empty()) smoothed_.assign(power.begin(), power.end());
  for (std::size_t i = 0; i < power.size(); ++i) smoothed_[i] += kSmoothing * (power[i] - smoothed_[i]);

  const double predicted = toneHz_ + rateHzPerSecond_ * stepSeconds_;
  // What the smoothed spectrum shows lies behind by the half window of the
  // spectrum and the smoothing's delay; the measurement is read as of then.
  const double delaySeconds = 0.25 + stepSeconds_ * (1 - kSmoothing) / kSmoothing;
  const double expected = predicted - rateHzPerSecond_ * delaySeconds;
  const int bins = static_cast<int>(smoothed_.size());
  const int lo = std::clamp(static_cast<int>(std::floor((expected - kSearchHz) / binHz_)), 1, bins - 2);
  const int hi = std::clamp(static_cast<int>(std::ceil((expected + kSearchHz) / binHz_)), 1, bins - 2);
  int peak = lo;
  for (int i = lo; i <= hi; ++i)
    if (smoothed_[i] > smoothed_[peak]) peak = i;
  const int flo = std::clamp(static_cast<int>((expected - kFloorSpanHz) / binHz_), 0, bins - 1);
  const int fhi = std::clamp(static_cast<int>((expected + kFloorSpanHz) / binHz_), 0, bins - 1);
  std::vector<float> around(smoothed_.begin() + flo, smoothed_.begin() + fhi + 1);
  std::nth_element(around.begin(), around.begin() + around.size() / 2, around.end());
  const double floor = around[around.size() / 2];

  toneHz_ = predicted;
  if (smoothed_[peak] > kPeakOverFloor * floor && smoothed_[peak] > 0) {
    // A Gaussian through the three bins at the peak (Hann window).
    const double a = std::log(std::max(smoothed_[peak - 1], 1e-30f));
    const double b = std::log(smoothed_[peak]);
    const double c = std::log(std::max(smoothed_[peak + 1], 1e-30f));
    const double denominator = a - 2 * b + c;
    const double offset = denominator < 0 ? std::clamp(0.5 * (a - c) / denominator, -0.5, 0.5) : 0;
    const double measured = (peak + offset) * binHz_ + rateHzPerSecond_ * delaySeconds;
    const double residual = measured - predicted;
    toneHz_ = predicted + kToneGain * residual;
    rateHzPerSecond_ = std::clamp(rateHzPerSecond_ + kRateGain * residual / stepSeconds_, -kMaxRateHzPerSecond,
                                  kMaxRateHzPerSecond);
    stepsSincePeak_ = 0;
  } else {
    ++stepsSincePeak_;
    if (!Locked()) rateHzPerSecond_ *= kRateDecayPerStep;
  }
}

}  // namespace murelka
