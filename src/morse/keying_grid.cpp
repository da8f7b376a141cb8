#include "morse/keying_grid.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace murelka {

namespace {

// Unit lengths are tried 0.3 % apart (a grid 0.15 % off slips a sixth of a
// unit over the 100 units of a 6-second window at 20 wpm), then 0.1 % apart
// within 0.6 %, starts 1/16 unit apart; then refined 0.03 % and one sample apart.
constexpr double kCoarseUnitStep = 0.003;
constexpr double kUnitStep = 0.001;
constexpr double kUnitSpan = 0.006;
constexpr int kPhasesPerUnit = 16;
// On the beacon's grid, a grid half a unit off loses the units next to every
// edge (all of a dot, a third of a dash): noise and a steady tone lose nothing.
constexpr double kMaxHalfUnitShare = 0.7;
// The keyed units must stand out of the noise (unit SNR 0 dB; a -14 dB beacon
// at 20 wpm is at 11 dB) and be keyed part of the time (the beacon about 45 %).
constexpr double kMinUnitSnr = 1;
constexpr double kMinDutyCycle = 0.15;
constexpr double kMaxDutyCycle = 0.75;

class PrefixSums {
 public:
  PrefixSums(const std::complex<float>* x, std::size_t count) : sums_(count + 1) {
    for (std::size_t i = 0; i < count; ++i) sums_[i + 1] = sums_[i] + std::complex<double>(x[i]);
  }
  std::complex<double> Sum(double from, double to) const {
    const auto a = static_cast<std::size_t>(std::llround(from));
    const auto b = static_cast<std::size_t>(std::llround(to));
    return sums_[std::min(b, sums_.size() - 1)] - sums_[std::min(a, sums_.size() - 1)];
  }
  double Count() const { return static_cast<double>(sums_.size() - 1); }

 private:
  std::vector<std::complex<double>> sums_;
};

// How well a grid fits: over each unit, the product of its two halves' sums
// (the noise of one half is independent of the other's, so only the carrier
// keyed down through the whole unit adds up), per sample of the unit.
double Fit(const PrefixSums& s, double unit, double phase, double end) {
  double fit = 0;
  for (double start = phase; start + unit <= end; start += unit) {
    const std::complex<double> a = s.Sum(start, start + unit / 2), b = s.Sum(start + unit / 2, start + unit);
    fit += (a * std::conj(b)).real();
  }
  return fit / unit;
}

// The grid's contrast: its fit less the fit of the grid half a unit off. On
// the beacon's grid the half-unit grid loses a unit at every key-down run
// (a run of 1 or 3 units); on the grid of half the unit it loses only half a
// unit a run, and on a longer grid the edges fall anywhere: the beacon's unit
// stands out (while every fraction of it fits as well).
struct Best {
  double contrast = -1e300, fit = 0, phase = 0;
};

Best BestPhase(const PrefixSums& s, double unit, double end) {
  double fits[kPhasesPerUnit];
  for (int i = 0; i < kPhasesPerUnit; ++i) fits[i] = Fit(s, unit, unit * i / kPhasesPerUnit, end);
  Best best;
  for (int i = 0; i < kPhasesPerUnit; ++i) {
    const double contrast = fits[i] - fits[(i + kPhasesPerUnit / 2) % kPhasesPerUnit];
    if (contrast > best.contrast) best = {contrast, fits[i], unit * i / kPhasesPerUnit};
  }
  return best;
}

}  // namespace

KeyingGrid FindKeyingGrid(const std::complex<float>* x, std::size_t count, double unitLowSamples,
                          double unitHighSamples) {
  KeyingGrid grid;
  if (count < 4 * unitHighSamples) return grid;
  const PrefixSums s(x, count);

  const double end = s.Count();
  Best best;
  double unit = 0;
  auto search = [&](double from, double to, double step, double until) {
    for (double u = from; u <= to; u *= 1 + step) {
      const Best b = BestPhase(s, u, until);
      if (b.contrast > best.contrast) {
        best = b;
        unit = u;
      }
    }
  };
  search(unitLowSamples, unitHighSamples, kCoarseUnitStep, end);
  if (!(best.contrast > 0)) return grid;
  const double coarseUnit = unit;
  best = Best();
  search(coarseUnit * (1 - kUnitSpan), coarseUnit * (1 + kUnitSpan), kUnitStep, end);
  // Refined: lengths 0.05 % apart around it, starts one sample apart.
  const Best coarse = best;
  const double mediumUnit = unit;
  for (double u = mediumUnit * (1 - kUnitStep); u <= mediumUnit * (1 + kUnitStep); u *= 1 + kUnitStep / 3) {
    for (double phase = coarse.phase - u / kPhasesPerUnit; phase <= coarse.phase + u / kPhasesPerUnit; phase += 1) {
      const double p = phase < 0 ? phase + u : std::fmod(phase, u);
      const double fit = Fit(s, u, p, end);
      const double contrast = fit - Fit(s, u, std::fmod(p + u / 2, u), end);
      if (contrast > best.contrast) {
        best = {contrast, fit, p};
        unit = u;
      }
    }
  }
  grid.unitSamples = unit;
  grid.phaseSamples = best.phase;
  const double halfUnitOff = Fit(s, unit, std::fmod(best.phase + unit / 2, unit), end);

  // Each unit's energy, split into key-down and key-up by two means.
  std::vector<double> energies;
  for (double start = best.phase; start + unit <= s.Count(); start += unit)
    energies.push_back(std::norm(s.Sum(start, start + unit)));
  if (energies.size() < 8) return grid;
  double low = *std::min_element(energies.begin(), energies.end());
  double high = *std::max_element(energies.begin(), energies.end());
  std::size_t keyed = 0;
  for (int iteration = 0; iteration < 20; ++iteration) {
    const double threshold = (low + high) / 2;
    double sumLow = 0, sumHigh = 0;
    std::size_t nLow = 0;
    keyed = 0;
    for (double e : energies) {
      if (e > threshold) {
        sumHigh += e;
        ++keyed;
      } else {
        sumLow += e;
        ++nLow;
      }
    }
    if (nLow == 0 || keyed == 0) break;
    low = sumLow / nLow;
    high = sumHigh / keyed;
  }
  grid.noiseEnergy = std::max(low, 1e-30);
  grid.keyDownEnergy = high - low;
  grid.dutyCycle = static_cast<double>(keyed) / energies.size();
  grid.found = grid.keyDownEnergy >= kMinUnitSnr * grid.noiseEnergy && grid.dutyCycle >= kMinDutyCycle &&
               grid.dutyCycle <= kMaxDutyCycle && halfUnitOff <= kMaxHalfUnitShare * best.fit;
  return grid;
}

}  // namespace murelka
