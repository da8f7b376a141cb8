/*
 * Builds a made Morse beacon and scores copies of it. The constructor lays the text on a grid of
 * units, giving key-down intervals and character spans. Generate then makes samples on request,
 * multiplying a raised-cosine envelope by a continuous-phase carrier with drift, fading and
 * dropouts, and adding Gaussian noise sized from the SNR. Envelope and Generate share forward-only
 * cursors (next_, keyIndex_), so samples come out strictly in time order. BeaconFrames draws frame
 * texts from a seed. Align compares a copy with the keyed text, counting edit errors and wrong
 * characters written as sure.
 */
#include "beacon_signal.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numbers>

namespace murelka {

namespace {

// International Morse code (ITU-R M.1677-1), '.' a dot and '-' a dash.
const char* MorseOf(char c) {
  // Lowercase maps like uppercase; any character not listed gives nullptr, and the constructor
  // skips it without keying or counting a gap.
  switch (std::toupper(static_cast<unsigned char>(c))) {
    case 'A': return ".-";
    case 'B': return "-...";
    case 'C': return "-.-.";
    case 'D': return "-..";
    case 'E': return ".";
    case 'F': return "..-.";
    case 'G': return "--.";
    case 'H': return "....";
    case 'I': return "..";
    case 'J': return ".---";
    case 'K': return "-.-";
    case 'L': return ".-..";
    case 'M': return "--";
    case 'N': return "-.";
    case 'O': return "---";
    case 'P': return ".--.";
    case 'Q': return "--.-";
    case 'R': return ".-.";
    case 'S': return "...";
    case 'T': return "-";
    case 'U': return "..-";
    case 'V': return "...-";
    case 'W': return ".--";
    case 'X': return "-..-";
    case 'Y': return "-.--";
    case 'Z': return "--..";
    case '0': return "-----";
    case '1': return ".----";
    case '2': return "..---";
    case '3': return "...--";
    case '4': return "....-";
    case '5': return ".....";
    case '6': return "-....";
    case '7': return "--...";
    case '8': return "---..";
    case '9': return "----.";
    case '/': return "-..-.";
    default: return nullptr;
  }
}

// Standard timing in units: dot 1, dash 3, 1 between elements, 3 between
// characters, 7 between words.
constexpr int kDotUnits = 1, kDashUnits = 3, kElementGapUnits = 1, kCharacterGapUnits = 3, kWordGapUnits = 7;

}  // namespace

BeaconSignal::BeaconSignal(std::string_view text, const BeaconSignalSettings& settings)
    : settings_(settings), random_(settings.seed) {
  const double unit = UnitSeconds();
  // Counted without the lead, which is added only when a unit count is turned into seconds.
  long units = 0;     // from the first element
  bool wordOpen = false;   // a character was keyed in the current word
  bool anyKeyed = false;
  bool gapPending = false;  // a blank or line break since the last character
  for (char c : text) {
    if (std::isspace(static_cast<unsigned char>(c))) {
      // Runs of blanks or line breaks still give a single word gap, and blanks before the first
      // character give none, since wordOpen starts false.
      gapPending = wordOpen || gapPending;
      wordOpen = false;
      continue;
    }
    const char* code = MorseOf(c);
    if (!code) continue;
    // The first character starts at unit 0. Later ones wait 3 units after a letter or 7 after a
    // word break, so "PARIS PARIS" puts the second P 50 units after the first.
    if (anyKeyed) units += gapPending ? kWordGapUnits : kCharacterGapUnits;
    gapPending = false;
    KeyedCharacter keyed{static_cast<char>(std::toupper(static_cast<unsigned char>(c))),
                         settings_.leadSeconds + units * unit, 0};
    for (const char* e = code; *e; ++e) {
      // A 1-unit gap between elements: "A" (.-) keys 0–1 and 2–5, so the character ends at unit 5.
      if (e != code) units += kElementGapUnits;
      const int length = *e == '.' ? kDotUnits : kDashUnits;
      keyDowns_.push_back({settings_.leadSeconds + units * unit, settings_.leadSeconds + (units + length) * unit});
      units += length;
    }
    keyed.endSeconds = settings_.leadSeconds + units * unit;
    characters_.push_back(keyed);
    anyKeyed = wordOpen = true;
  }
  // For example, "PARIS PARIS" at 20 wpm is 93 units of 0.06 s plus 1 s of lead and 1 s of tail,
  // 7.58 s. ceil rounds up to whole samples.
  const double seconds = settings_.leadSeconds + units * unit + settings_.tailSeconds;
  sampleCount_ = static_cast<std::size_t>(std::ceil(seconds * settings_.sampleRateHz));
  // kNoNoise is infinite, so noiseSigma_ stays 0 and Generate adds no noise. At A = 0.1, 48 kHz
  // and -10 dB the variance is 0.005 × 96 = 0.48.
  if (std::isfinite(settings_.snrDb)) {
    const double carrierPower = settings_.amplitude * settings_.amplitude / 2;
    const double noiseVariance = carrierPower * NoisePerCarrierPower(settings_.snrDb, settings_.sampleRateHz);
    noiseSigma_ = std::sqrt(noiseVariance);
  }
}

// The keying envelope at t: 0 or 1, raised-cosine edges centred on each
// element's start and end. Elements are at least a unit apart, longer than an edge.
double BeaconSignal::Envelope(double t) {
  const double half = settings_.edgeSeconds / 2;
  while (keyIndex_ < keyDowns_.size() && t > keyDowns_[keyIndex_].end + half) ++keyIndex_;
  if (keyIndex_ == keyDowns_.size()) return 0;
  const KeyDown& k = keyDowns_[keyIndex_];
  if (t < k.start - half) return 0;
  if (half <= 0) return t < k.start || t >= k.end ? 0 : 1;
  // The rising edge runs from start − half to start + half and passes 0.5 at start, so the keyed
  // length is kept on average.
  if (t < k.start + half) return 0.5 - 0.5 * std::cos(std::numbers::pi * (t - (k.start - half)) / (2 * half));
  if (t <= k.end - half) return 1;
  return 0.5 + 0.5 * std::cos(std::numbers::pi * (t - (k.end - half)) / (2 * half));
}

std::size_t BeaconSignal::Generate(float* out, std::size_t count) {
  const double fs = settings_.sampleRateHz;
  const double total = Seconds();
  std::size_t made = 0;
  for (; made < count && next_ < sampleCount_; ++made, ++next_) {
    const double t = next_ / fs;
    double carrier = 0;
    const double envelope = Envelope(t);
    bool dropped = false;
    for (const SignalDropout& d : settings_.dropouts)
      dropped = dropped || (t >= d.startSeconds && t < d.startSeconds + d.lengthSeconds);
    if (envelope > 0 && !dropped) {
      double gain = 1;
      // The gain swings ±fade/2 dB over each period: 8 dB peak to peak gives gains from about 0.63
      // to 1.58.
      if (settings_.fadeDbPeakToPeak > 0)
        gain = std::pow(10.0, settings_.fadeDbPeakToPeak / 2 *
                                  std::sin(2 * std::numbers::pi * t / settings_.fadePeriodSeconds) / 20);
      carrier = settings_.amplitude * gain * envelope * std::cos(phase_);
    }
    // The phase advances on every sample, keyed or not, so the carrier keeps one continuous phase
    // across elements and dropouts. The drift is linear over the whole length, lead and tail
    // included.
    const double tone = settings_.toneHz + settings_.driftHz * (total > 0 ? t / total : 0);
    phase_ = std::fmod(phase_ + 2 * std::numbers::pi * tone / fs, 2 * std::numbers::pi);
    const double noise = noiseSigma_ > 0 ? noiseSigma_ * gauss_(random_) : 0;
    out[made] = static_cast<float>(carrier + noise);
  }
  return made;
}

std::vector<float> BeaconSignal::GenerateAll() {
  // Sized from next_, so after earlier Generate calls only the rest is returned.
  std::vector<float> samples(sampleCount_ - next_);
  samples.resize(Generate(samples.data(), samples.size()));
  return samples;
}

std::string BeaconSignal::KeyedText() const {
  std::string text;
  for (const KeyedCharacter& k : characters_) text += k.character;
  return text;
}

std::string BeaconFrames(int frames, std::uint64_t seed, int groups) {
  std::mt19937_64 random(seed);
  const char* hex = "0123456789ABCDEF";
  std::string text;
  for (int f = 0; f < frames; ++f) {
    text += "HI HI";
    for (int g = 0; g < groups; ++g) {
      text += ' ';
      text += hex[random() % 16];
      text += hex[random() % 16];
    }
    text += '\n';
  }
  return text;
}

namespace {

std::string Stripped(std::string_view s) {
  std::string out;
  for (char c : s)
    if (!std::isspace(static_cast<unsigned char>(c))) out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

struct Alignment {
  std::size_t errors = 0, unmarked = 0;
};

// Levenshtein distance with '?' never matching, and along one best
// alignment the copy's sure characters that are substituted or inserted.
Alignment Align(std::string_view keyed, std::string_view copy) {
  const std::string a = Stripped(keyed), b = Stripped(copy);
  const std::size_t n = a.size(), m = b.size();
  std::vector<std::size_t> cost((n + 1) * (m + 1));
  // A row-major (n+1) × (m+1) table. cost(i, j) is the distance between the first i keyed
  // characters and the first j copied ones.
  auto at = [&](std::size_t i, std::size_t j) -> std::size_t& { return cost[i * (m + 1) + j]; };
  for (std::size_t i = 0; i <= n; ++i) at(i, 0) = i;
  for (std::size_t j = 0; j <= m; ++j) at(0, j) = j;
  // '?' never matches, so a marked character always costs a substitution.
  auto same = [&](std::size_t i, std::size_t j) { return a[i - 1] == b[j - 1] && b[j - 1] != '?'; };
  for (std::size_t i = 1; i <= n; ++i)
    for (std::size_t j = 1; j <= m; ++j)
      at(i, j) = std::min({at(i - 1, j) + 1, at(i, j - 1) + 1, at(i - 1, j - 1) + (same(i, j) ? 0 : 1)});
  Alignment result{at(n, m), 0};
  // The backtrack prefers the diagonal, then an extra copied character, then a missing keyed one.
  // Only the copy's sure characters are counted: keyed "8A03" against copy "8A0" gives one
  // deletion and 0 unmarked.
  for (std::size_t i = n, j = m; i > 0 || j > 0;) {
    if (i > 0 && j > 0 && at(i, j) == at(i - 1, j - 1) + (same(i, j) ? 0 : 1)) {
      result.unmarked += !same(i, j) && b[j - 1] != '?';
      --i, --j;
    } else if (j > 0 && at(i, j) == at(i, j - 1) + 1) {
      result.unmarked += b[j - 1] != '?';
      --j;
    } else {
      --i;
    }
  }
  return result;
}

}  // namespace

std::size_t CharacterErrors(std::string_view keyed, std::string_view copy) { return Align(keyed, copy).errors; }

std::size_t UnmarkedErrors(std::string_view keyed, std::string_view copy) { return Align(keyed, copy).unmarked; }

}  // namespace murelka
