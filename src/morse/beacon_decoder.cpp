#include "morse/beacon_decoder.h"

// <complex> first: liquid-dsp then takes std::complex<float> for its complex type.
#include <complex>
#include <fftw3.h>
#include <liquid/liquid.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <numbers>
#include <utility>

#include "morse/beacon_alphabet.h"
#include "morse/carrier_phase_smoother.h"
#include "morse/character_trellis.h"
#include "morse/keying_grid.h"
#include "morse/tone_tracker.h"

namespace murelka {

namespace {

// Everything after the first resampler runs at 8,000 Hz: the tone search
// band ends at 3,000 Hz, below its 4,000 Hz.
constexpr double kWorkRateHz = 8000;
constexpr long kStepSamples = 800;  // one track step, kTrackStepSeconds
// Short spectra: 4,096 samples (0.512 s), bins 1.95 Hz, kept up to 3,125 Hz.
constexpr int kFftSize = 4096;
constexpr double kBinHz = kWorkRateHz / kFftSize;
constexpr int kSpectrumBins = 1600;
// The tone mixed down to 0 Hz and decimated by 8 to 1,000 Hz: 30 samples in
// the shortest unit (40 wpm), 150 in the longest (8 wpm).
constexpr int kDecimation = 8;
constexpr double kBasebandRateHz = kWorkRateHz / kDecimation;
constexpr unsigned kDecimatorSemiLength = 6;  // filter of 2*8*6+1 taps, delay 48 samples
// Then the channel: 100 Hz either side holds the keying of 40 wpm (its
// first sidelobes at 33 Hz) and keeps strong neighbours (a DC offset mixed to
// -200 Hz, music) out of the unit sums. 61 taps, delay 30 samples.
constexpr unsigned kChannelTaps = 61;
constexpr double kChannelHz = 100;
constexpr float kStopBandDb = 60;

// Acquisition: 6 s looked at together (40 units at 8 wpm), tried again every 2 s.
constexpr long kAcquireSteps = 60;
constexpr long kMinAcquireSteps = 20;  // at the end of a shorter recording
constexpr long kAcquireEverySteps = 20;
// The tone candidate: the strongest bin of the averaged spectra, this far over
// the band's median (estimated: noise alone about 2.4, a -14 dB beacon about 20).
constexpr double kAcquireProminence = 4;
constexpr double kMinCarrierPower = 1e-10;  // -97 dB of full scale: rounding noise is no beacon
constexpr double kMinCarrierShare = 1e-6;   // nor is the rounding of a large DC offset or hum (-60 dB)
constexpr long kEdgeSteps = 15;             // the window's first and last 1.5 s show where the tone drifts
constexpr double kEdgeProminence = 6;  // estimated: a -8 dB beacon about 15 times over the floor there
constexpr double kFixedToneSearchHz = 30;  // a given tone is looked for this far either side
constexpr double kMaxStartRateHzPerSecond = 5;
constexpr double kSnrFloorDb = -60;

// Unit timing: an early-late detector at each edge moves the next unit's
// start by a tenth of the error it measures, and the unit's length slowly.
constexpr double kTimingGain = 0.1;
constexpr double kUnitGain = 0.0005;
// A recording's loop is five times slower: it converges later (its first
// characters wait anyway) and jitters less. Measured at -11 dB (seeds 112, 7
// and 3, with the phase read around each unit): 0.1/0.0005 gave 82
// characters wrong, 0.05 68, 0.02/0.0001 63, 0.01/0.00003 65; 0.01/0.00001
// 76 (the unit's length is learnt too slowly).
constexpr double kRecordingTimingGain = 0.02;
constexpr double kRecordingUnitGain = 0.0001;
// Levels: the key-down energy follows the best path's units this far back
// (time constant 1 s of key-down time); the noise is measured over the last
// 128 units.
constexpr int kLevelLagUnits = 8;
constexpr double kKeyDownSeconds = 1;
constexpr int kNoiseUnits = 128;

// A character is written only when the best path is this much (natural log)
// more likely than any with another character there.
constexpr double kDecisionMarginNats = 3;
// A recording's likelihoods know the carrier's phase (a Gaussian on the
// in-phase part, not a Rice on the energy): its margin is 2.5 where a unit's
// carrier energy stands at least kSureUnitRatio over the noise's density
// (-11.8 dB and better at 20 wpm), 3 at kUnsureUnitRatio and below (-13 dB),
// and in between between. The weaker the signal, the more its levels, timing
// and phase, all read from it, are off, and the less exact the likelihoods.
// Measured (20 frames, 8 kHz): at -11 dB, seeds 112, 7, 3, 11, 21 and 31,
// CER 1.65 % and 0.19 % wrong unmarked (at 3 throughout: 1.99 % and 0.13 %;
// live: 4.97 % and 0.10 % on the first three); at -15 and -16 dB (seeds 113,
// 114, 117, 118) 1.52 % wrong unmarked, live 1.62 %, but 2.89 % with 2.5
// throughout.
constexpr double kRecordingMarginNats = 2.5;
constexpr double kSureUnitRatio = 10;     // A^2 T / N0: -11.8 dB in 2,500 Hz at 20 wpm (T = 60 ms)
constexpr double kUnsureUnitRatio = 7.5;  // -13.0 dB
// A character this much more likely than any other this many units after
// its end is handed out then, not after the whole decision delay (a frame's
// line comes sooner). Measured at -11 and -13 dB (20 frames, 8 kHz, seeds
// 112 and 7): 5 units and 6 nats gave the copy of no early decisions (CER
// 4.04/5.67 % and 21.4/23.6 %, wrong unmarked 0-0.19 % and 0.38-0.67 %);
// 3 nats let 1.7 % of the characters at -13 dB through wrong and unmarked,
// and 3 units with 3 nats 1.7-2.3 % already at -11 dB.
constexpr double kEarlyMarginNats = 6;
constexpr int kEarlyLagUnits = 5;
// A beacon is found once this many characters were decided, of at least so
// many kinds ("HI HI 8A"; a tone that comes and goes at random, as in music,
// makes E after E). Until then the characters wait, up to kConfirmSeconds,
// and are written as '?' if it does not come.
constexpr int kFoundCharacters = 5;
constexpr int kFoundKinds = 3;
constexpr double kConfirmSeconds = 12;
// A recording: each unit's phase is read from the units up to this far after
// it (and all before it), against a reference tone that follows the tracked
// tone smoothly (the tracker's tone jumps a little from step to step; the
// phase filters follow what is left of it): an alpha-beta filter with this
// time constant, which follows a steady drift without lag (a lag of a few
// hertz would turn the phase by more than half a turn a unit, which the
// units, one phase reading each, cannot tell from less).
// (Measured at -11 dB: a look-ahead of 1, 3 or 5 s and a time constant of
// 2 or 8 s gave the same copies within 3 characters of 3,120.)
constexpr double kPhaseLookAheadSeconds = 2;
constexpr double kReferenceSeconds = 4;
// Without a decided character this long, the tone is given up and looked for again.
constexpr double kLostSeconds = 30;
// A recording's copy, sure of a character more often, is also given up when
// fewer than this share of its last characters (about a frame) were sure: a
// wrong speed found in the noise (-15 dB, 38 wpm for 20) once went on
// making a few sure characters out of noise (16 % of the copy wrong
// unmarked); the beacon, held, gives over 60 % sure characters down to
// -16 dB.
constexpr int kRecentCharacters = 50;
constexpr double kLeastSureShare = 0.3;

// Lost groups: a gap that could hold a whole word within a frame is filled
// with "??" groups, as many as would fit on average (two digits of 11.4
// units each and 3 between, 7 after).
constexpr long kShortestWordUnits = 5;  // "EE"
constexpr double kMeanWordUnits = 25.75;
constexpr int kGroupsPerFrame = 24;

// Samples with absolute indexes, the oldest dropped when no longer needed.
template <typename T>
class History {
 public:
  void Push(const T& v) { data_.push_back(v); }
  long Begin() const { return first_; }
  long End() const { return first_ + static_cast<long>(data_.size()); }
  const T& operator[](long index) const { return data_[index - first_]; }
  void DropBefore(long index) {
    const long n = std::clamp(index - first_, 0L, static_cast<long>(data_.size()));
    if (n > 4096 && n > static_cast<long>(data_.size()) / 2) {
      data_.erase(data_.begin(), data_.begin() + n);
      first_ += n;
    }
  }
  void Clear(long first) {
    data_.clear();
    first_ = first;
  }

 private:
  std::vector<T> data_;
  long first_ = 0;
};

double LogBesselI0(double x) {
  if (x < 30) return std::log(std::cyl_bessel_i(0.0, x));
  return x - 0.5 * std::log(2 * std::numbers::pi * x) + std::log1p(1 / (8 * x) + 9 / (128 * x * x));
}

}  // namespace

struct BeaconDecoder::State {
  BeaconDecoderSettings settings;
  // The first resampler to kWorkRateHz (none at 8,000 Hz).
  msresamp_rrrf resampler = nullptr;
  double resamplerDelay = 0;  // work samples
  std::vector<float> resampled;
  long pushed = 0;            // samples pushed, at the input rate
  History<float> work;        // at kWorkRateHz
  long steps = 0;             // steps whose spectrum is made
  std::deque<std::vector<float>> spectra;  // of steps steps - spectra.size() .. steps - 1
  std::vector<float> window;
  float* fftIn = nullptr;
  fftwf_complex* fftOut = nullptr;
  fftwf_plan plan = nullptr;

  // Acquisition.
  long lastAttempt = -kAcquireEverySteps;
  long windowStart = 0;  // the first step whose samples are all kept
  bool candidateSeen = false;
  double candidateSnrDb = kSnrFloorDb;

  // The chain, once acquired: oscillator, decimator, tracker.
  bool acquired = false;
  std::unique_ptr<ToneTracker> tracker;
  nco_crcf nco = nullptr;
  firdecim_crcf decimator = nullptr;
  firfilt_crcf channel = nullptr;
  long chainStep = 0;  // the next step to mix down
  History<std::complex<float>> baseband;  // index = work index / kDecimation
  // The tone each step was mixed down with, and against a smooth reference
  // tone: the oscillator's phase less the reference's at the step's start,
  // and the tone less the reference's.
  struct StepTone {
    long step;
    double toneHz;
    double residualPhase;
    double residualHz;
  };
  std::deque<StepTone> stepTones;
  double referenceHz = 0, referenceRateHzPerStep = 0, residualPhase = 0;
  std::unique_ptr<CarrierPhaseSmoother> smoother;
  std::deque<std::pair<double, double>> phased;  // (energy, start) of the units in the smoother

  // Units.
  double boundary = 0;  // the next unit's start, in baseband samples
  double unit = 0;      // its length
  double keyDownEnergy = 0, noiseEnergy = 0;
  std::deque<double> differences;  // of the units' halves, for the noise
  std::vector<double> sorted;
  double previousAmplitude = 0;
  bool havePrevious = false;
  std::unique_ptr<CharacterTrellis> trellis;
  std::deque<double> unitEnergies, unitStarts;  // of units unitBase..
  long unitBase = 0;
  int lagUnits = 3;
  long nextTrackStep = 0;
  double lastDecidedSeconds = 0;
  std::deque<bool> recentSure;  // of the last kRecentCharacters decided

  // The words handed out.
  bool haveWord = false;
  bool lastWordHi = false;
  long lastWordEnd = 0;  // unit
  int groupsInFrame = -1;  // -1: not known
  int charactersInWord = 0;
  std::vector<CopiedCharacter> characters;
  std::vector<TrackPoint> track;

  // Summary.
  int decided = 0;
  bool confirmed = false;
  std::string kinds;
  std::deque<CopiedCharacter> waiting;  // until confirmed
  bool everAcquired = false;
  double firstToneHz = 0, toneLowHz = 0, toneHighHz = 0;
  double keyDownSum = 0, keyUpSum = 0;
  long keyDownCount = 0, keyUpCount = 0;

  explicit State(const BeaconDecoderSettings& s) : settings(s) {
    if (std::abs(settings.sampleRateHz - kWorkRateHz) > 1e-9) {
      resampler = msresamp_rrrf_create(static_cast<float>(kWorkRateHz / settings.sampleRateHz), kStopBandDb);
      resamplerDelay = msresamp_rrrf_get_delay(resampler);
    }
    window.resize(kFftSize);
    for (int i = 0; i < kFftSize; ++i) window[i] = 0.5f - 0.5f * std::cos(2 * std::numbers::pi * i / kFftSize);
    fftIn = fftwf_alloc_real(kFftSize);
    fftOut = fftwf_alloc_complex(kFftSize / 2 + 1);
    plan = fftwf_plan_dft_r2c_1d(kFftSize, fftIn, fftOut, FFTW_ESTIMATE);
  }
  ~State() {
    DropChain();
    if (resampler) msresamp_rrrf_destroy(resampler);
    fftwf_destroy_plan(plan);
    fftwf_free(fftIn);
    fftwf_free(fftOut);
  }

  double WorkSeconds(double workIndex) const { return (workIndex - resamplerDelay) / kWorkRateHz; }
  double BasebandSeconds(double index) const {
    const double delay = kDecimation * kDecimatorSemiLength + kDecimation * (kChannelTaps - 1) / 2.0;
    return WorkSeconds(index * kDecimation + kDecimation - 1 - delay);
  }
  double UnitSeconds() const { return unit / kBasebandRateHz; }
  // Characters decided with this margin bind the search.
  double MarginNats() const { return settings.recording ? kRecordingMarginNats : kDecisionMarginNats; }
  // The margin a character needs to be written as sure (at least MarginNats()).
  double SureMarginNats() const {
    if (!settings.recording) return kDecisionMarginNats;
    const double ratio = keyDownEnergy / std::max(noiseEnergy, 1e-30);
    const double weak = std::clamp((kSureUnitRatio - ratio) / (kSureUnitRatio - kUnsureUnitRatio), 0.0, 1.0);
    return kRecordingMarginNats + (kDecisionMarginNats - kRecordingMarginNats) * weak;
  }

  void AddWork(const float* x, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
      work.Push(x[i]);
      if (work.End() % kStepSamples == 0) EndStep();
    }
  }

  // A step of samples is complete: its spectrum, then the chain or an attempt to acquire.
  void EndStep() {
    const long end = work.End();
    // Less the mean: the window's leakage from a DC offset would stand over
    // the band's low end (the tone search starts at 200 Hz).
    double mean = 0;
    const long from = std::max(end - kFftSize, work.Begin());
    for (long index = from; index < end; ++index) mean += work[index];
    mean /= std::max(1L, end - from);
    for (int i = 0; i < kFftSize; ++i) {
      const long index = end - kFftSize + i;
      fftIn[i] = index >= work.Begin() ? static_cast<float>((work[index] - mean) * window[i]) : 0.0f;
    }
    fftwf_execute(plan);
    std::vector<float> power(kSpectrumBins);
    for (int k = 0; k < kSpectrumBins; ++k) power[k] = fftOut[k][0] * fftOut[k][0] + fftOut[k][1] * fftOut[k][1];
    spectra.push_back(std::move(power));
    ++steps;
    while (static_cast<long>(spectra.size()) > kAcquireSteps) spectra.pop_front();

    if (acquired) {
      RunChain();
    } else if (steps - windowStart >= kAcquireSteps && steps - lastAttempt >= kAcquireEverySteps) {
      TryAcquire();
    }
    // Keep what the spectra and a new acquisition need.
    const long keep = acquired ? end - kFftSize : end - kAcquireSteps * kStepSamples - kFftSize;
    work.DropBefore(keep);
    baseband.DropBefore(static_cast<long>(boundary) - 2 * static_cast<long>(kBasebandRateHz));
  }

  const std::vector<float>& Spectrum(long step) const {
    return spectra[spectra.size() - (steps - step)];
  }

  // The strongest bin between lo and hi with a Gaussian through its neighbours.
  static double PeakHz(const std::vector<double>& power, int lo, int hi) {
    int peak = lo;
    for (int i = lo; i <= hi; ++i)
      if (power[i] > power[peak]) peak = i;
    if (peak <= 0 || peak + 1 >= static_cast<int>(power.size())) return peak * kBinHz;
    const double a = std::log(std::max(power[peak - 1], 1e-30)), b = std::log(std::max(power[peak], 1e-30)),
                 c = std::log(std::max(power[peak + 1], 1e-30));
    const double d = a - 2 * b + c;
    return (peak + (d < 0 ? std::clamp(0.5 * (a - c) / d, -0.5, 0.5) : 0.0)) * kBinHz;
  }

  std::vector<double> AverageSpectrum(long fromStep, long toStep) const {
    std::vector<double> average(kSpectrumBins, 0);
    for (long s = fromStep; s < toStep; ++s) {
      const std::vector<float>& p = Spectrum(s);
      for (int k = 0; k < kSpectrumBins; ++k) average[k] += p[k];
    }
    for (double& a : average) a /= std::max(1L, toStep - fromStep);
    return average;
  }

  void TryAcquire() {
    lastAttempt = steps;
    const long count = std::min<long>(steps - windowStart, static_cast<long>(spectra.size()));
    const long first = steps - count;
    const std::vector<double> average = AverageSpectrum(first, steps);
    const int bandLo = static_cast<int>(std::ceil(kToneSearchLowHz / kBinHz));
    const int bandHi = static_cast<int>(std::floor(kToneSearchHighHz / kBinHz));
    std::vector<double> band(average.begin() + bandLo, average.begin() + bandHi + 1);
    std::nth_element(band.begin(), band.begin() + band.size() / 2, band.end());
    const double floor = band[band.size() / 2];
    int lo = bandLo, hi = bandHi;
    if (settings.toneHz > 0) {
      lo = std::clamp(static_cast<int>((settings.toneHz - kFixedToneSearchHz) / kBinHz), 1, kSpectrumBins - 2);
      hi = std::clamp(static_cast<int>((settings.toneHz + kFixedToneSearchHz) / kBinHz), 1, kSpectrumBins - 2);
    }
    int peak = lo;
    for (int i = lo; i <= hi; ++i)
      if (average[i] > average[peak]) peak = i;
    // The candidate's power: its bins less the floor. With the Hann window's
    // sum of squares K, a carrier of power P gives N K P / 2 over its bins,
    // and noise of one-sided density N0 gives fs K N0 / 2 a bin (the noise in
    // 2,500 Hz counted as in the summary: 2,500 N0).
    double sum = 0;
    for (int i = std::max(0, peak - 3); i <= std::min(kSpectrumBins - 1, peak + 3); ++i) sum += average[i] - floor;
    double windowSquares = 0;
    for (float w : window) windowSquares += static_cast<double>(w) * w;
    const double carrierPower = std::max(sum, 0.0) * 2 / (kFftSize * windowSquares);
    const double snr = floor > 0 ? std::max(sum, 0.0) * kWorkRateHz / (kFftSize * floor * 2500) : 0;
    const double snrDb = snr > 0 ? std::max(10 * std::log10(snr), kSnrFloorDb) : kSnrFloorDb;
    if (!candidateSeen || snrDb > candidateSnrDb) candidateSnrDb = snrDb;
    candidateSeen = true;
    double total = 0;
    for (double a : average) total += a;
    const double totalPower = total * 2 / (kFftSize * windowSquares);
    if (!(average[peak] > kAcquireProminence * floor) || carrierPower < kMinCarrierPower ||
        carrierPower < kMinCarrierShare * totalPower)
      return;

    // Where the tone starts and how fast it drifts: the peaks of the window's
    // first and last seconds near the peak of the whole, where they stand out
    // (at a low SNR a second and a half may show only noise there: no drift then).
    const double peakHz = PeakHz(average, peak, peak);
    const long edge = std::min(kEdgeSteps, count / 2);
    const double span = (count - edge) * kTrackStepSeconds;
    const double reachHz = kMaxStartRateHzPerSecond * span / 2 + kBinHz;
    auto near = [&](const std::vector<double>& p, double* hz) {
      const int a = std::max(1, static_cast<int>((peakHz - reachHz) / kBinHz));
      const int b = std::min(kSpectrumBins - 2, static_cast<int>((peakHz + reachHz) / kBinHz));
      int top = a;
      for (int i = a; i <= b; ++i)
        if (p[i] > p[top]) top = i;
      *hz = PeakHz(p, a, b);
      return p[top] > kEdgeProminence * floor;
    };
    double startHz = peakHz, endHz = peakHz;
    double rate = 0;
    if (near(AverageSpectrum(first, first + edge), &startHz) && near(AverageSpectrum(steps - edge, steps), &endHz)) {
      rate = std::clamp((endHz - startHz) / span, -kMaxStartRateHzPerSecond, kMaxStartRateHzPerSecond);
    } else {
      startHz = peakHz;
    }
    // A step's spectrum shows the half second before its end.
    StartChain(rate != 0 ? startHz - rate * (edge * kTrackStepSeconds / 2) : peakHz, rate, first);
    RunChain();

    const double unitLow = 1.2 / (settings.wpm > 0 ? settings.wpm * 1.03 : kSpeedHighWpm) * kBasebandRateHz;
    const double unitHigh = 1.2 / (settings.wpm > 0 ? settings.wpm / 1.03 : kSpeedLowWpm) * kBasebandRateHz;
    std::vector<std::complex<float>> x;
    for (long i = baseband.Begin(); i < baseband.End(); ++i) x.push_back(baseband[i]);
    const KeyingGrid grid = FindKeyingGrid(x.data(), x.size(), unitLow, unitHigh);
    if (!grid.found) {
      DropChain();
      return;
    }
    acquired = true;
    unit = grid.unitSamples;
    boundary = baseband.Begin() + grid.phaseSamples;
    keyDownEnergy = grid.keyDownEnergy;
    noiseEnergy = grid.noiseEnergy;
    differences.clear();
    trellis = std::make_unique<CharacterTrellis>(MarginNats());
    unitEnergies.clear();
    unitStarts.clear();
    unitBase = 0;
    havePrevious = false;
    // Decided once the search has gone the rest of decisionSeconds past a
    // character's end (less the step the samples come in and the unit and a
    // half a unit waits for the timing).
    const double decisionSeconds = settings.recording ? kRecordingDecisionSeconds : settings.decisionSeconds;
    lagUnits = std::max(3, static_cast<int>((decisionSeconds - kTrackStepSeconds) / UnitSeconds() - 1.5));
    if (settings.recording)
      smoother = std::make_unique<CarrierPhaseSmoother>(static_cast<int>(kPhaseLookAheadSeconds / UnitSeconds()));
    phased.clear();
    lastDecidedSeconds = BasebandSeconds(boundary);
    if (!everAcquired) firstToneHz = toneLowHz = toneHighHz = stepTones.front().toneHz;
    everAcquired = true;
    RunUnits();
  }

  void StartChain(double toneHz, double rate, long firstStep) {
    tracker = std::make_unique<ToneTracker>(toneHz, rate, kBinHz, kTrackStepSeconds);
    nco = nco_crcf_create(LIQUID_NCO);
    decimator = firdecim_crcf_create_kaiser(kDecimation, kDecimatorSemiLength, kStopBandDb);
    channel = firfilt_crcf_create_kaiser(kChannelTaps, static_cast<float>(kChannelHz / kBasebandRateHz), kStopBandDb, 0);
    chainStep = firstStep;
    baseband.Clear(firstStep * kStepSamples / kDecimation);
    stepTones.clear();
    referenceHz = toneHz;
    referenceRateHzPerStep = rate * kTrackStepSeconds;
    residualPhase = 0;
  }

  void DropChain() {
    if (nco) nco_crcf_destroy(nco);
    if (decimator) firdecim_crcf_destroy(decimator);
    if (channel) firfilt_crcf_destroy(channel);
    nco = nullptr;
    decimator = nullptr;
    channel = nullptr;
    tracker.reset();
    acquired = false;
  }

  // Mixes the steps not yet mixed down, following the tone from step to step.
  void RunChain() {
    for (; chainStep < steps; ++chainStep) {
      const double toneHz = tracker->ToneHz();
      nco_crcf_set_frequency(nco, static_cast<float>(2 * std::numbers::pi * toneHz / kWorkRateHz));
      std::complex<float> block[kDecimation];
      const long start = chainStep * kStepSamples;
      for (long i = 0; i < kStepSamples; ++i) {
        nco_crcf_mix_down(nco, std::complex<float>(work[start + i], 0), &block[i % kDecimation]);
        nco_crcf_step(nco);
        if (i % kDecimation == kDecimation - 1) {
          std::complex<float> y, z;
          firdecim_crcf_execute(decimator, block, &y);
          firfilt_crcf_push(channel, y);
          firfilt_crcf_execute(channel, &z);
          baseband.Push(z);
        }
      }
      stepTones.push_back({chainStep, toneHz, residualPhase, toneHz - referenceHz});
      residualPhase = std::remainder(residualPhase + 2 * std::numbers::pi * (toneHz - referenceHz) * kTrackStepSeconds,
                                     2 * std::numbers::pi);
      // (Critically damped: beta = alpha^2 / (2 - alpha).)
      constexpr double alpha = kTrackStepSeconds / kReferenceSeconds, beta = alpha * alpha / (2 - alpha);
      const double error = toneHz - referenceHz;
      referenceHz += referenceRateHzPerStep + alpha * error;
      referenceRateHzPerStep += beta * error;
      while (stepTones.size() > 100) stepTones.pop_front();
      if (acquired && tracker->Locked()) {
        toneLowHz = std::min(toneLowHz, toneHz);
        toneHighHz = std::max(toneHighHz, toneHz);
      }
      tracker->Update(Spectrum(chainStep));
    }
    if (acquired) RunUnits();
  }

  std::complex<double> Sum(double from, double to) const {
    std::complex<double> sum = 0;
    for (long i = std::max(baseband.Begin(), std::lround(from)); i < std::lround(to); ++i) sum += baseband[i];
    return sum;
  }

  // The noise's and the key-down carrier's energy a unit, as the likelihoods
  // take them. (A clean signal's noise is taken 40 dB under its carrier, to
  // keep the numbers finite.)
  struct UnitLevels {
    double noise, keyDown;
  };
  UnitLevels Levels() const {
    const double n = std::max(noiseEnergy, 1e-4 * keyDownEnergy);
    return {n, std::max(keyDownEnergy, 0.05 * n)};
  }

  double Llr(double energy) const {
    const auto [n, a2] = Levels();
    return -a2 / n + LogBesselI0(2 * std::sqrt(a2 * energy) / n);
  }

  const StepTone* StepToneAt(long step) const {
    for (auto it = stepTones.rbegin(); it != stepTones.rend(); ++it)
      if (it->step <= step) return &*it;
    return stepTones.empty() ? nullptr : &stepTones.front();
  }
  double ToneAt(long step) const {
    const StepTone* t = StepToneAt(step);
    return t ? t->toneHz : 0;
  }
  // The oscillator's phase less the reference's where baseband sample
  // `index` was mixed down (the filters' delay back).
  double ResidualPhaseAt(double index) const {
    const double delay = kDecimation * kDecimatorSemiLength + kDecimation * (kChannelTaps - 1) / 2.0;
    const double workIndex = index * kDecimation + kDecimation - 1 - delay;
    const long step = static_cast<long>(std::floor(workIndex / kStepSamples));
    const StepTone* t = StepToneAt(step);
    if (!t) return 0;
    return t->residualPhase + 2 * std::numbers::pi * t->residualHz * (workIndex - t->step * kStepSamples) / kWorkRateHz;
  }

  // Every unit whose samples (and half the next, for the timing) are in.
  void RunUnits() {
    while (acquired && boundary + 1.5 * unit + 2 < baseband.End()) {
      const double start = boundary;
      const std::complex<double> first = Sum(start, start + unit / 2), second = Sum(start + unit / 2, start + unit);
      const double energy = std::norm(first + second);
      MeasureNoise(std::norm(first - second));
      const double amplitude = std::sqrt(energy);
      double error = 0;
      if (havePrevious) {
        // Early-late: the sum over the unit centred on this start sits halfway
        // between its neighbours' amplitudes only when the edge is there.
        const double middle = std::abs(Sum(start - unit / 2, start + unit / 2));
        const double e = (middle - (previousAmplitude + amplitude) / 2) * (previousAmplitude - amplitude);
        error = std::clamp(2 * unit * e / std::max(keyDownEnergy, 1e-30), -unit / 2, unit / 2);
      }
      boundary = start + unit + (settings.recording ? kRecordingTimingGain : kTimingGain) * error;
      unit += (settings.recording ? kRecordingUnitGain : kUnitGain) * error;
      previousAmplitude = amplitude;
      havePrevious = true;

      if (smoother) {
        PhaseUnit(first + second, energy, start);
      } else {
        DecideUnit(Llr(energy), energy, start);
      }
      if (BasebandSeconds(boundary) - lastDecidedSeconds > kLostSeconds || FewSure()) {
        FlushPhased();
        Decide(0);
        DropChain();
        recentSure.clear();
        windowStart = steps;  // only the FFT's samples are kept while acquired
      }
    }
  }

  // A recording's unit waits in the phase smoother for the units after it;
  // those that have them are decided against the phase read around them.
  void PhaseUnit(std::complex<double> sum, double energy, double start) {
    const auto [n, a2] = Levels();
    const double a = std::sqrt(a2);
    const double keyDown = 1 / (1 + std::exp(-std::clamp(Llr(energy), -50.0, 50.0)));
    const std::complex<double> turned = sum * std::polar(1.0, ResidualPhaseAt(start + unit / 2));
    smoother->Push({turned, BasebandSeconds(start + unit / 2), keyDown * 2 * a * std::abs(sum) / n});
    phased.emplace_back(energy, start);
    while (smoother->Ready()) DecidePhased();
  }

  void FlushPhased() {
    while (smoother && !smoother->Empty()) DecidePhased();
  }

  // The likelihood of a carrier of amplitude a and a phase known as far as
  // the prior tells (a von Mises distribution): with no prior, that of the
  // energy alone (Llr).
  void DecidePhased() {
    const PhasePrior p = smoother->TakeOldest();
    const auto [energy, start] = phased.front();
    phased.pop_front();
    const auto [n, a2] = Levels();
    const double llr = -a2 / n + LogBesselI0(std::abs(2 * std::sqrt(a2) * p.unit.sum / n + p.prior)) -
                       LogBesselI0(std::abs(p.prior));
    DecideUnit(llr, energy, start);
  }

  // A unit's key-down likelihood into the search, then what it decides.
  void DecideUnit(double llr, double energy, double start) {
    trellis->Push(llr);
    unitEnergies.push_back(energy);
    unitStarts.push_back(start);
    while (unitEnergies.size() > 64) {
      unitEnergies.pop_front();
      unitStarts.pop_front();
      ++unitBase;
    }
    // Track points at each step time this unit covers.
    const double t0 = BasebandSeconds(start), t1 = BasebandSeconds(start + unit);
    if (nextTrackStep * kTrackStepSeconds < t0) nextTrackStep = static_cast<long>(std::ceil(t0 / kTrackStepSeconds));
    for (; nextTrackStep * kTrackStepSeconds < t1; ++nextTrackStep) {
      const double t = nextTrackStep * kTrackStepSeconds;
      const long step = static_cast<long>(std::floor((t * kWorkRateHz + resamplerDelay) / kStepSamples));
      track.push_back({t, ToneAt(step), llr > 0});
    }
    UpdateLevels();
    Decide(lagUnits);
  }

  // The noise from each unit's two halves' difference: the carrier, steady
  // over the unit, cancels out of it (but at an edge), and the noise's
  // energy over the unit stays. Its median over the last units (the
  // difference is exponentially distributed: median ln 2 times the mean)
  // leaves the edges out and needs no decision.
  void MeasureNoise(double difference) {
    differences.push_back(difference);
    if (static_cast<int>(differences.size()) > kNoiseUnits) differences.pop_front();
    if (static_cast<int>(differences.size()) < kNoiseUnits / 4) return;
    sorted.assign(differences.begin(), differences.end());
    std::nth_element(sorted.begin(), sorted.begin() + sorted.size() / 2, sorted.end());
    noiseEnergy = std::max(sorted[sorted.size() / 2] / std::numbers::ln2, 1e-30);
  }

  // Key-down energy from the best path a few units back.
  void UpdateLevels() {
    const long count = trellis->UnitCount();
    const long u = count - 1 - kLevelLagUnits;
    if (u < unitBase || u < 1) return;
    const double energy = unitEnergies[u - unitBase];
    const double unitSeconds = UnitSeconds();
    if (trellis->BestPathKeyDown(kLevelLagUnits)) {
      keyDownEnergy += std::min(1.0, unitSeconds / kKeyDownSeconds) * (energy - noiseEnergy - keyDownEnergy);
      keyDownSum += energy;
      ++keyDownCount;
    } else if (!trellis->BestPathKeyDown(kLevelLagUnits - 1) && !trellis->BestPathKeyDown(kLevelLagUnits + 1)) {
      keyUpSum += energy;
      ++keyUpCount;
    }
  }

  double SecondsOfUnit(long u) const {
    if (u >= unitBase && u - unitBase < static_cast<long>(unitStarts.size()))
      return BasebandSeconds(unitStarts[u - unitBase]);
    if (unitStarts.empty()) return 0;
    return BasebandSeconds(unitStarts.back() + (u - (unitBase + static_cast<long>(unitStarts.size()) - 1)) * unit);
  }

  // A recording whose last characters are nearly all '?' has lost the
  // keying (see kRecentCharacters).
  bool FewSure() const {
    if (!settings.recording || static_cast<int>(recentSure.size()) < kRecentCharacters) return false;
    return std::count(recentSure.begin(), recentSure.end(), true) < kLeastSureShare * kRecentCharacters;
  }

  void Decide(int lag) {
    // (A recording hands out nothing early: no one is waiting.)
    const int earlyLag = settings.recording ? 0 : kEarlyLagUnits;
    for (const TrellisCharacter& c : trellis->TakeDecided(lag, earlyLag, kEarlyMarginNats)) Hand(c);
  }

  void Hand(const TrellisCharacter& c) {
    const double start = SecondsOfUnit(c.startUnit), end = SecondsOfUnit(c.endUnit);
    const bool sure = c.marginNats >= SureMarginNats();
    bool startsFrame = false;
    // Two characters a word, whatever the search changed its mind about
    // between them: a missing one is written as '?'.
    if (c.firstOfWord && charactersInWord == 1) Write({'?', false, false, start, start});
    if (!c.firstOfWord && charactersInWord != 1) Write({'?', false, true, start, start});
    charactersInWord = c.firstOfWord ? 1 : 2;
    if (c.firstOfWord) {
      const bool hi = c.character == 'H';
      const long gap = c.startUnit - lastWordEnd;
      if (haveWord && gap >= 2 * kWordGapUnits + kShortestWordUnits) {
        // Whole groups lost in a fade or dropout keep their places.
        long lost = std::max(1L, std::lround((gap - kWordGapUnits) / (kMeanWordUnits + kWordGapUnits)));
        if (hi && groupsInFrame >= 0) lost = std::min<long>(lost, std::max(0, kGroupsPerFrame - groupsInFrame));
        for (long g = 0; g < lost; ++g) {
          const double t = SecondsOfUnit(lastWordEnd + kWordGapUnits) + g * (kMeanWordUnits + kWordGapUnits) * UnitSeconds();
          Write({'?', false, true, t, t});
          Write({'?', false, false, t, t});
          if (groupsInFrame >= 0) ++groupsInFrame;
        }
      }
      startsFrame = hi && !lastWordHi;
      if (startsFrame) groupsInFrame = 0;
      else if (!hi && groupsInFrame >= 0) ++groupsInFrame;
      lastWordHi = hi;
      haveWord = true;
    } else {
      lastWordEnd = c.endUnit;
    }
    Write({sure ? c.character : '?', startsFrame, c.firstOfWord, start, end});
    if (sure) lastDecidedSeconds = end;
    recentSure.push_back(sure);
    if (static_cast<int>(recentSure.size()) > kRecentCharacters) recentSure.pop_front();
  }

  void Write(const CopiedCharacter& c) {
    if (c.character != '?') {
      ++decided;
      if (kinds.find(c.character) == std::string::npos) kinds += c.character;
    }
    if (confirmed) {
      characters.push_back(c);
      return;
    }
    waiting.push_back(c);
    if (decided >= kFoundCharacters && static_cast<int>(kinds.size()) >= kFoundKinds) {
      confirmed = true;
      characters.insert(characters.end(), waiting.begin(), waiting.end());
      waiting.clear();
      return;
    }
    while (!waiting.empty() && c.endSeconds - waiting.front().endSeconds > kConfirmSeconds) GiveUpWaiting();
  }

  // The oldest waiting character, written as not decided.
  void GiveUpWaiting() {
    CopiedCharacter c = waiting.front();
    waiting.pop_front();
    c.character = '?';
    characters.push_back(c);
  }

  void Finish() {
    if (resampler) {
      // The resampler's own delay, flushed with silence.
      std::vector<float> zeros(static_cast<std::size_t>(std::ceil(resamplerDelay / kWorkRateHz * settings.sampleRateHz)) + 16, 0.0f);
      PushInput(zeros.data(), zeros.size(), false);
    }
    // The last partial step, completed with silence.
    if (work.End() % kStepSamples != 0) {
      const std::vector<float> zeros(kStepSamples - work.End() % kStepSamples, 0.0f);
      AddWork(zeros.data(), zeros.size());
    }
    if (!acquired && steps - windowStart >= kMinAcquireSteps && lastAttempt != steps) TryAcquire();
    if (acquired) {
      RunUnits();
      FlushPhased();
      Decide(0);
    }
    while (!waiting.empty()) GiveUpWaiting();
  }

  void PushInput(const float* x, std::size_t n, bool count) {
    if (count) pushed += static_cast<long>(n);
    if (!resampler) {
      AddWork(x, n);
      return;
    }
    constexpr std::size_t kChunk = 4096;
    for (std::size_t i = 0; i < n; i += kChunk) {
      const unsigned m = static_cast<unsigned>(std::min(kChunk, n - i));
      resampled.resize(2 * m + 16);
      unsigned made = 0;
      msresamp_rrrf_execute(resampler, const_cast<float*>(x + i), m, resampled.data(), &made);
      AddWork(resampled.data(), made);
    }
  }
};

BeaconDecoder::BeaconDecoder(const BeaconDecoderSettings& settings) : state_(std::make_unique<State>(settings)) {}
BeaconDecoder::~BeaconDecoder() = default;

void BeaconDecoder::Push(const float* samples, std::size_t count) { state_->PushInput(samples, count, true); }

void BeaconDecoder::Finish() { state_->Finish(); }

std::vector<CopiedCharacter> BeaconDecoder::TakeCharacters() { return std::exchange(state_->characters, {}); }

std::vector<TrackPoint> BeaconDecoder::TakeTrack() { return std::exchange(state_->track, {}); }

BeaconSummary BeaconDecoder::Summary() const {
  const State& s = *state_;
  BeaconSummary summary;
  summary.seconds = s.pushed / s.settings.sampleRateHz;
  summary.found = s.confirmed;
  if (summary.found) {
    summary.toneHz = s.firstToneHz;
    summary.toneLowHz = s.toneLowHz;
    summary.toneHighHz = s.toneHighHz;
    summary.wpm = 1.2 / s.UnitSeconds();
    // Per unit, a key-down unit holds the carrier's energy P T / N0 over the
    // noise's (N0 the one-sided density): the carrier over the noise in
    // 2,500 Hz, 2,500 N0 (what a 2,500 Hz band-pass and a power meter read;
    // white noise of variance sigma^2 sampled at fs has N0 = sigma^2 / (fs/2)),
    // is that over 2,500 T.
    const double keyDown = s.keyDownCount ? s.keyDownSum / s.keyDownCount : 0;
    const double keyUp = s.keyUpCount ? s.keyUpSum / s.keyUpCount : 0;
    const double snr = keyUp > 0 ? (keyDown - keyUp) / keyUp / (2500 * s.UnitSeconds()) : 0;
    summary.snrDb = snr > 0 ? 10 * std::log10(snr) : kSnrFloorDb;
  } else {
    summary.snrDb = s.candidateSnrDb;
  }
  return summary;
}

std::string CopyText(const std::vector<CopiedCharacter>& characters) {
  std::string text;
  for (std::size_t i = 0; i < characters.size(); ++i) {
    const CopiedCharacter& c = characters[i];
    if (i > 0 && c.startsFrame) text += '\n';
    else if (i > 0 && c.startsGroup) text += ' ';
    text += c.character;
  }
  if (!text.empty()) text += '\n';
  return text;
}

}  // namespace murelka
