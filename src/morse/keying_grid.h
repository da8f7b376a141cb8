// The beacon is keyed by a machine: every element and gap is a whole number
// of units, so its key-down edges lie on one grid. This finds that grid (the
// unit's length and where a unit starts) in a few seconds of the tone mixed
// down to 0 Hz, and tells whether the tone is keyed at all.
#pragma once

#include <complex>
#include <cstddef>

namespace murelka {

struct KeyingGrid {
  bool found = false;
  double unitSamples = 0;   // one unit, in samples
  double phaseSamples = 0;  // a unit starts here (from the first sample)
  // Per unit, the sum of the samples over one unit: its key-down part
  // squared (a^2) and the noise's mean square (sigma^2).
  double keyDownEnergy = 0;
  double noiseEnergy = 0;
  double dutyCycle = 0;     // the fraction of units keyed down
};

// unitLowSamples..unitHighSamples: the lengths to look at (one length for a
// known speed is looked at within 3 %).
KeyingGrid FindKeyingGrid(const std::complex<float>* x, std::size_t count, double unitLowSamples,
                          double unitHighSamples);

}  // namespace murelka
