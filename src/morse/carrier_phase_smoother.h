// The carrier's phase at each unit, read from the units keyed around it, both
// before and after: a machine-keyed beacon's carrier keeps its phase across
// its elements, so the units keyed down near a unit tell its phase, and the
// unit can then be decided on the in-phase part of its sum alone (half the
// noise of its energy). A Kalman filter of the phase and its turn rate runs
// forward over the units before a unit and another backward over those after
// it (up to lookAheadUnits); their estimates together, without the unit's
// own, are its phase prior: a direction and how sure it is.
#pragma once

#include <complex>
#include <deque>

namespace murelka {

struct PhasedUnit {
  std::complex<double> sum;  // the unit's complex sum, in the frame the phase is read in
  double seconds = 0;        // its centre
  // How much it tells of the phase: the concentration of the phase's
  // likelihood from this unit alone (2 A |sum| / noise, times the
  // probability it is keyed down), 0 for none.
  double concentration = 0;
};

struct PhasePrior {
  PhasedUnit unit;
  // kappa e^{i mu}: the phase is mu, with the concentration kappa of a von
  // Mises distribution (0: not known at all).
  std::complex<double> prior;
};

class CarrierPhaseSmoother {
 public:
  explicit CarrierPhaseSmoother(int lookAheadUnits);

  void Push(const PhasedUnit& unit);
  // The oldest unit has lookAheadUnits after it (or `all`: whatever follows).
  bool Ready() const { return static_cast<int>(pending_.size()) > lookAheadUnits_; }
  bool Empty() const { return pending_.empty(); }
  PhasePrior TakeOldest();

 private:
  struct Estimate {
    double phase = 0, rate = 0;              // radians, radians a second
    double p00 = 0, p01 = 0, p11 = 0;        // covariance
    void Predict(double dt);
    void Update(const PhasedUnit& unit);
  };
  struct Pending {
    PhasedUnit unit;
    Estimate forward;  // from the units before it alone, predicted to its centre
  };
  int lookAheadUnits_;
  bool started_ = false;
  Estimate forward_;  // after the last unit pushed
  double lastSeconds_ = 0;
  std::deque<Pending> pending_;
};

}  // namespace murelka
