// A made beacon: a text keyed in Morse at a tone, with noise at a known
// signal-to-noise ratio, a drifting tone, spin fading and dropouts, made
// sample by sample with a fixed seed. For the decoder's tests, its benchmark
// and listening by hand (murelka-beacon-signal writes it as a WAV file).
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace murelka {

// No noise at all.
inline constexpr double kNoNoise = std::numeric_limits<double>::infinity();
// The bandwidth the signal-to-noise ratio is given in: carrier power over the
// noise power in 2,500 Hz (a voice channel's width) of the one-sided spectrum.
inline constexpr double kSnrBandwidthHz = 2500;

// The white noise's variance per sample over the carrier's power A^2/2 at a
// signal-to-noise ratio of snrDb, sampled at sampleRateHz. The variance
// sigma^2 spreads over 0 to fs/2 (one-sided), so kSnrBandwidthHz of it hold
// sigma^2 * kSnrBandwidthHz / (fs/2), what a band-pass of that width followed
// by a power meter reads; hence sigma^2 = (A^2/2) / SNR * fs / (2 * 2,500).
inline double NoisePerCarrierPower(double snrDb, double sampleRateHz) {
  return sampleRateHz / (2 * kSnrBandwidthHz) / std::pow(10.0, snrDb / 10);
}

struct SignalDropout {
  double startSeconds = 0;
  double lengthSeconds = 0;
};

struct BeaconSignalSettings {
  double sampleRateHz = 8000;
  double toneHz = 1000;
  double wpm = 20;                  // 1 unit = 1.2 / wpm seconds (PARIS timing)
  double amplitude = 0.1;           // A, the carrier's peak amplitude (full scale 1)
  double snrDb = kNoNoise;          // (A^2/2) over the noise power in kSnrBandwidthHz
  double driftHz = 0;               // the tone moves linearly by this much from the first sample to the last
  double fadeDbPeakToPeak = 0;      // sinusoidal spin fading of the carrier
  double fadePeriodSeconds = 20;
  std::vector<SignalDropout> dropouts;  // the carrier is absent there (the noise stays)
  double edgeSeconds = 0.005;       // raised-cosine keying edges, centred on the element's ends
  double leadSeconds = 1;           // noise alone before the first element
  double tailSeconds = 1;           // and after the last
  std::uint64_t seed = 1;
};

// One keyed character and where it lies.
struct KeyedCharacter {
  char character = 0;
  double startSeconds = 0;  // its first element's start
  double endSeconds = 0;    // its last element's end
};

class BeaconSignal {
 public:
  // Words are separated by blanks; a line break is a word gap too (frames
  // follow each other at the standard gap). Letters, digits and '/' are keyed.
  BeaconSignal(std::string_view text, const BeaconSignalSettings& settings);

  std::size_t SampleCount() const { return sampleCount_; }
  double Seconds() const { return sampleCount_ / settings_.sampleRateHz; }
  // The next samples, up to count; 0 once all are made.
  std::size_t Generate(float* out, std::size_t count);
  std::vector<float> GenerateAll();

  const std::vector<KeyedCharacter>& Characters() const { return characters_; }
  // The keyed characters in order, without blanks.
  std::string KeyedText() const;
  double UnitSeconds() const { return 1.2 / settings_.wpm; }

 private:
  struct KeyDown {
    double start, end;  // seconds
  };
  double Envelope(double t);

  BeaconSignalSettings settings_;
  std::vector<KeyDown> keyDowns_;
  std::vector<KeyedCharacter> characters_;
  std::size_t sampleCount_ = 0;
  std::size_t next_ = 0;
  std::size_t keyIndex_ = 0;
  double phase_ = 0;
  double noiseSigma_ = 0;
  std::mt19937_64 random_;
  std::normal_distribution<double> gauss_{0.0, 1.0};
};

// A text of beacon frames, one a line: "HI HI" and `groups` two-digit
// hexadecimal groups drawn with the seed.
std::string BeaconFrames(int frames, std::uint64_t seed, int groups = 24);

// The edit distance between the keyed characters and a copy, blanks and line
// breaks left out of both ('?' in the copy counts as an error).
std::size_t CharacterErrors(std::string_view keyed, std::string_view copy);
// Of those errors, the characters written as sure (not '?') that are wrong or
// were never keyed, along the same alignment.
std::size_t UnmarkedErrors(std::string_view keyed, std::string_view copy);

}  // namespace murelka
