#include "morse/carrier_phase_smoother.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace murelka {

namespace {

// At first the phase is unknown (a variance of many turns) and its rate known
// to about 2 Hz (what is left of the tone after the tracker).
constexpr double kUnknownPhaseVariance = 1e4;
constexpr double kStartRateVariance = (2 * std::numbers::pi * 2) * (2 * std::numbers::pi * 2);
// The rate wanders as a random walk of this density ((rad/s)^2 a second):
// about 0.1 Hz in a second.
// (Measured at -11 dB, seeds 112, 7 and 3: 0.02 to 0.2 Hz gave the same copies within 2 characters.)
constexpr double kRateNoise = (2 * std::numbers::pi * 0.1) * (2 * std::numbers::pi * 0.1);
// Units that tell less than this of the phase are left out of the filters.
constexpr double kLeastConcentration = 0.05;

double Wrap(double a) { return std::remainder(a, 2 * std::numbers::pi); }

// The von Mises concentration whose mean resultant length is r (Best and Fisher's approximation).
double ConcentrationOf(double r) {
  if (r < 0.53) return 2 * r + r * r * r + 5 * std::pow(r, 5) / 6;
  if (r < 0.85) return -0.4 + 1.39 * r + 0.43 / (1 - r);
  return 1 / (r * r * r - 4 * r * r + 3 * r);
}

// A Gaussian estimate of a phase as a von Mises one: the same mean resultant
// length, exp(-variance / 2) for a wrapped normal.
std::complex<double> AsVonMises(double phase, double variance) {
  if (!(variance < 50)) return 0;
  const double r = std::min(std::exp(-variance / 2), 1 - 1e-9);
  return std::polar(ConcentrationOf(r), phase);
}

}  // namespace

void CarrierPhaseSmoother::Estimate::Predict(double dt) {
  phase += rate * dt;
  // (Backward, dt < 0: the noise grows with the time gone over either way.)
  const double q = kRateNoise, ad = std::abs(dt);
  const double a00 = p00 + 2 * dt * p01 + dt * dt * p11 + q * ad * ad * ad / 3;
  const double a01 = p01 + dt * p11 + q * dt * ad / 2;
  const double a11 = p11 + q * ad;
  p00 = a00, p01 = a01, p11 = a11;
}

void CarrierPhaseSmoother::Estimate::Update(const PhasedUnit& unit) {
  if (unit.concentration < kLeastConcentration) return;
  const double r = 1 / unit.concentration;
  const double s = p00 + r;
  const double k0 = p00 / s, k1 = p01 / s;
  const double innovation = Wrap(std::arg(unit.sum) - phase);
  phase = Wrap(phase + k0 * innovation);
  rate += k1 * innovation;
  const double n00 = (1 - k0) * p00, n01 = (1 - k0) * p01, n11 = p11 - k1 * p01;
  p00 = n00, p01 = n01, p11 = n11;
}

CarrierPhaseSmoother::CarrierPhaseSmoother(int lookAheadUnits) : lookAheadUnits_(lookAheadUnits) {}

void CarrierPhaseSmoother::Push(const PhasedUnit& unit) {
  if (!started_) {
    forward_.p00 = kUnknownPhaseVariance;
    forward_.p11 = kStartRateVariance;
    started_ = true;
  } else {
    forward_.Predict(unit.seconds - lastSeconds_);
  }
  lastSeconds_ = unit.seconds;
  pending_.push_back({unit, forward_});
  forward_.Update(unit);
}

PhasePrior CarrierPhaseSmoother::TakeOldest() {
  const Pending oldest = pending_.front();
  pending_.pop_front();
  // Backward from the last unit in: its phase unknown, its rate as the
  // forward filter knows it at the oldest unit.
  std::complex<double> backward = 0;
  if (!pending_.empty()) {
    Estimate b;
    b.rate = oldest.forward.rate;
    b.p00 = kUnknownPhaseVariance;
    b.p11 = oldest.forward.p11;
    double seconds = pending_.back().unit.seconds;
    for (auto it = pending_.rbegin(); it != pending_.rend(); ++it) {
      b.Predict(it->unit.seconds - seconds);
      seconds = it->unit.seconds;
      b.Update(it->unit);
    }
    b.Predict(oldest.unit.seconds - seconds);
    backward = AsVonMises(b.phase, b.p00);
  }
  return {oldest.unit, AsVonMises(oldest.forward.phase, oldest.forward.p00) + backward};
}

}  // namespace murelka
