// Follows the beacon's tone from one short spectrum to the next: the peak of
// the smoothed spectrum near where the tone is expected, through an alpha-beta
// filter that learns the drift rate (Doppler left after tuning), so that a
// steady drift is followed without lag. Coasts on the rate where no peak
// stands out (key-up, fades, dropouts).
#pragma once

#include <vector>

namespace murelka {

class ToneTracker {
 public:
  // startHz: the tone at the first spectrum's time; rateHzPerSecond its drift.
  ToneTracker(double startHz, double rateHzPerSecond, double binHz, double stepSeconds);

  // One step's power spectrum, bin 0 at 0 Hz.
  void Update(const std::vector<float>& power);
  // The tone for the samples of the next step.
  double ToneHz() const { return toneHz_ + rateHzPerSecond_ * stepSeconds_ / 2; }
  // A peak stood out in the last few seconds.
  bool Locked() const { return stepsSincePeak_ * stepSeconds_ < kCoastSeconds; }

 private:
  static constexpr double kCoastSeconds = 3;
  double toneHz_, rateHzPerSecond_, binHz_, stepSeconds_;
  std::vector<float> smoothed_;
  int stepsSincePeak_ = 0;
};

}  // namespace murelka
