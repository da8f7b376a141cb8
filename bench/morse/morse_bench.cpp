// The Morse decoder's benchmark (not run by ctest; scripts/bench-morse runs it):
//   morse_bench case [options]          one made signal: its copy and character error rate
//   morse_bench cer DIR [--frames N] [--from DB] [--to DB]
//                                       error rate against SNR, ours and multimon-ng's,
//                                       on the same raw 16-bit 22,050 Hz files (made in DIR)
//   morse_bench speed [--minutes M]     decoding speed on a 48 kHz recording, in real time
//   morse_bench memory [--minutes M]    peak memory decoding a 48 kHz recording streamed
//   morse_bench latency [options]       how soon each frame's last character is handed out
//   morse_bench ideal [options]         the character search alone, fed ideal likelihoods
//   morse_bench ideal-coherent [options]  the same, the carrier's phase known too
// Options of a signal: --rate --tone --wpm --snr --amplitude --drift --fade --fade-period
//   --frames --seed --dropout START:LENGTH --fixed (the decoder is given the
//   tone and the speed) --live (decoded as live listening, not as a recording)
//   --decision S (the live decoder's delay)
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "beacon_signal.h"
#include "morse/beacon_decoder.h"
#include "morse/character_trellis.h"
#include <complex>
#include <numbers>

namespace {

using namespace murelka;

struct Options {
  BeaconSignalSettings signal;
  int frames = 2;
  double decisionSeconds = 1.0;
  double fromDb = 10, toDb = -16;
  double minutes = 10;
  bool fixed = false;
  bool live = false;  // decoded as live listening does (else as a recording)
  std::string dir;
};

Options Parse(int argc, char** argv, int first) {
  Options o;
  o.signal.amplitude = 0.015;  // room for the noise of -16 dB at 22,050 Hz in 16 bits
  for (int i = first; i < argc; ++i) {
    const std::string a = argv[i];
    auto value = [&]() { return i + 1 < argc ? argv[++i] : (std::fprintf(stderr, "%s needs a value\n", a.c_str()), std::exit(2), ""); };
    if (a == "--rate") o.signal.sampleRateHz = std::atof(value());
    else if (a == "--tone") o.signal.toneHz = std::atof(value());
    else if (a == "--wpm") o.signal.wpm = std::atof(value());
    else if (a == "--snr") o.signal.snrDb = std::atof(value());
    else if (a == "--amplitude") o.signal.amplitude = std::atof(value());
    else if (a == "--drift") o.signal.driftHz = std::atof(value());
    else if (a == "--fade") o.signal.fadeDbPeakToPeak = std::atof(value());
    else if (a == "--fade-period") o.signal.fadePeriodSeconds = std::atof(value());
    else if (a == "--seed") o.signal.seed = std::strtoull(value(), nullptr, 10);
    else if (a == "--frames") o.frames = std::atoi(value());
    else if (a == "--decision") o.decisionSeconds = std::atof(value());
    else if (a == "--from") o.fromDb = std::atof(value());
    else if (a == "--to") o.toDb = std::atof(value());
    else if (a == "--minutes") o.minutes = std::atof(value());
    else if (a == "--fixed") o.fixed = true;
    else if (a == "--live") o.live = true;
    else if (a == "--dropout") {
      SignalDropout d;
      std::sscanf(value(), "%lf:%lf", &d.startSeconds, &d.lengthSeconds);
      o.signal.dropouts.push_back(d);
    } else if (o.dir.empty() && a[0] != '-') o.dir = a;
    else {
      std::fprintf(stderr, "morse_bench: unknown option %s\n", a.c_str());
      std::exit(2);
    }
  }
  return o;
}

struct Result {
  std::string copy;
  BeaconSummary summary;
  std::size_t errors = 0, keyed = 0;
  std::size_t wrongDigits = 0;  // characters written as sure that are wrong or were never keyed
};

Result Decode(BeaconSignal& signal, const BeaconSignalSettings& s, const Options& o,
              std::FILE* raw = nullptr) {
  BeaconDecoderSettings settings;
  settings.sampleRateHz = s.sampleRateHz;
  settings.decisionSeconds = o.decisionSeconds;
  settings.recording = !o.live;
  if (o.fixed) {
    settings.toneHz = s.toneHz;
    settings.wpm = s.wpm;
  }
  BeaconDecoder decoder(settings);
  std::vector<float> block(4096);
  std::vector<short> pcm(block.size());
  std::vector<CopiedCharacter> characters;
  for (std::size_t n; (n = signal.Generate(block.data(), block.size())) > 0;) {
    decoder.Push(block.data(), n);
    if (raw) {
      for (std::size_t i = 0; i < n; ++i) pcm[i] = static_cast<short>(std::lround(std::clamp(block[i], -1.0f, 1.0f) * 32767));
      std::fwrite(pcm.data(), sizeof(short), n, raw);
    }
    for (auto& c : decoder.TakeCharacters()) characters.push_back(c);
  }
  decoder.Finish();
  for (auto& c : decoder.TakeCharacters()) characters.push_back(c);
  Result r;
  r.copy = CopyText(characters);
  r.summary = decoder.Summary();
  r.keyed = signal.KeyedText().size();
  r.errors = CharacterErrors(signal.KeyedText(), r.copy);
  r.wrongDigits = UnmarkedErrors(signal.KeyedText(), r.copy);
  return r;
}

int RunCase(const Options& o) {
  const std::string text = BeaconFrames(o.frames, o.signal.seed);
  BeaconSignal signal(text, o.signal);
  const auto t0 = std::chrono::steady_clock::now();
  const Result r = Decode(signal, o.signal, o);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  std::printf("%s---\n%s", text.c_str(), r.copy.c_str());
  std::printf("CER %.2f %% (%zu of %zu), wrong unmarked %.2f %% (%zu); found %d tone %.1f (%.1f..%.1f) wpm %.2f "
              "snr %.1f dB; %.2f s\n",
              100.0 * r.errors / r.keyed, r.errors, r.keyed, 100.0 * r.wrongDigits / r.keyed, r.wrongDigits,
              r.summary.found, r.summary.toneHz,
              r.summary.toneLowHz, r.summary.toneHighHz, r.summary.wpm, r.summary.snrDb, seconds);
  return 0;
}

// multimon-ng's copy: the text after "MORSE_CW: " on its lines.
// With a band: the file through sox's band-pass filter first (what a user of
// a general decoder would do against the noise of the whole audio band).
std::string Multimon(const std::string& raw, const char* band = nullptr) {
  std::string input = "'" + raw + "'";
  if (band)
    input = "<(sox -t raw -r 22050 -e signed -b 16 -c 1 '" + raw + "' -t raw - sinc " + band + " 2>/dev/null) ";
  const std::string command = "bash -c \"multimon-ng -q -c -a MORSE_CW -t raw " + input + " 2>/dev/null\"";
  std::FILE* p = popen(command.c_str(), "r");
  if (!p) return {};
  std::string out;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, p)) > 0;) out.append(buffer, n);
  pclose(p);
  std::string text;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) {
    const std::string tag = "MORSE_CW: ";
    const std::size_t at = line.find(tag);
    text += at == std::string::npos ? line : line.substr(at + tag.size());
  }
  return text;
}

int RunCer(Options o) {
  if (o.dir.empty()) o.dir = "/tmp";
  o.signal.sampleRateHz = 22050;  // multimon-ng's own rate
  o.signal.toneHz = 800;
  std::printf("# SNR_dB  murelka_CER_%%  multimon_CER_%%  multimon_bandpass_CER_%%  murelka_wrong_unmarked_%%  "
              "characters  murelka_live_CER_%%  murelka_live_wrong_unmarked_%%\n");
  for (double snr = o.fromDb; snr >= o.toDb - 1e-9; snr -= 1) {
    BeaconSignalSettings s = o.signal;
    s.snrDb = snr;
    // The same level for every ratio: signal and noise together at 0.2 of full
    // scale (RMS), which multimon-ng's level detector takes (it copies nothing
    // from a quiet file) and 16 bits hold without clipping.
    const double noisePerCarrierPower = NoisePerCarrierPower(snr, s.sampleRateHz);
    s.amplitude = 0.2 * std::sqrt(2 / (noisePerCarrierPower + 0.45));
    s.seed = o.signal.seed + static_cast<std::uint64_t>(std::lround(100 - snr));
    const std::string text = BeaconFrames(o.frames, s.seed);
    BeaconSignal signal(text, s);
    const std::string raw = o.dir + "/morse-bench.raw";
    std::FILE* f = std::fopen(raw.c_str(), "wb");
    const Result r = Decode(signal, s, o, f);
    std::fclose(f);
    // The same signal decoded as live listening does.
    Options live = o;
    live.live = true;
    BeaconSignal again(text, s);
    const Result l = Decode(again, s, live);
    const std::size_t theirErrors = CharacterErrors(signal.KeyedText(), Multimon(raw));
    // A 200 Hz band around the tone.
    const std::string band = std::to_string(static_cast<int>(s.toneHz - 100)) + "-" + std::to_string(static_cast<int>(s.toneHz + 100));
    const std::size_t bandErrors = CharacterErrors(signal.KeyedText(), Multimon(raw, band.c_str()));
    std::remove(raw.c_str());
    std::printf("%6.1f  %8.3f  %8.3f  %8.3f  %8.3f  %zu  %8.3f  %8.3f\n", snr, 100.0 * r.errors / r.keyed,
                100.0 * theirErrors / r.keyed, 100.0 * bandErrors / r.keyed, 100.0 * r.wrongDigits / r.keyed, r.keyed,
                100.0 * l.errors / l.keyed, 100.0 * l.wrongDigits / l.keyed);
    std::fflush(stdout);
  }
  return 0;
}

int RunSpeed(const Options& o) {
  BeaconSignalSettings s = o.signal;
  s.sampleRateHz = 48000;
  if (!std::isfinite(s.snrDb)) s.snrDb = -5;
  const int frames = static_cast<int>(std::ceil(o.minutes * 60 / 45));
  BeaconSignal signal(BeaconFrames(frames, s.seed), s);
  std::vector<float> samples = signal.GenerateAll();
  samples.resize(std::min<std::size_t>(samples.size(), static_cast<std::size_t>(o.minutes * 60 * s.sampleRateHz)));
  BeaconDecoderSettings settings;
  settings.sampleRateHz = s.sampleRateHz;
  settings.recording = !o.live;
  double best = 1e300;
  for (int run = 0; run < 3; ++run) {
    BeaconDecoder decoder(settings);
    const auto t0 = std::chrono::steady_clock::now();
    for (std::size_t i = 0; i < samples.size(); i += 4096)
      decoder.Push(samples.data() + i, std::min<std::size_t>(4096, samples.size() - i));
    decoder.Finish();
    best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    if (!decoder.Summary().found) std::printf("(not found)\n");
  }
  const double audio = samples.size() / s.sampleRateHz;
  std::printf("speed: %.0f s of 48 kHz audio in %.2f s (best of 3): %.0f x real time\n", audio, best, audio / best);
  return 0;
}

int RunMemory(const Options& o) {
  BeaconSignalSettings s = o.signal;
  s.sampleRateHz = 48000;
  if (!std::isfinite(s.snrDb)) s.snrDb = -5;
  const int frames = static_cast<int>(std::ceil(o.minutes * 60 / 45));
  BeaconSignal signal(BeaconFrames(frames, s.seed), s);
  BeaconDecoderSettings settings;
  settings.sampleRateHz = s.sampleRateHz;
  settings.recording = !o.live;
  BeaconDecoder decoder(settings);
  std::vector<float> block(4096);
  std::size_t characters = 0;
  for (std::size_t n; (n = signal.Generate(block.data(), block.size())) > 0;) {
    decoder.Push(block.data(), n);
    characters += decoder.TakeCharacters().size();
    decoder.TakeTrack();
  }
  decoder.Finish();
  characters += decoder.TakeCharacters().size();
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("memory: %.0f s of 48 kHz audio streamed, %zu characters, peak resident %.1f MiB\n", signal.Seconds(),
              characters, usage.ru_maxrss / 1024.0);
  return 0;
}


// The character search fed with ideal per-unit likelihoods: the true tone,
// unit grid and levels (no drift, no fading), the decoder's decision delay and
// '?' rule. `coherent`: the carrier's phase known too. What the search and the
// '?' rule lose by themselves, against what the whole decoder loses.
int RunIdeal(const Options& o, bool coherent) {
  const BeaconSignalSettings& s = o.signal;
  BeaconSignal signal(BeaconFrames(o.frames, s.seed), s);
  const std::vector<float> x = signal.GenerateAll();
  const double fs = s.sampleRateHz, w = 2 * std::numbers::pi * s.toneHz / fs;
  const double sigma2 = s.amplitude * s.amplitude / 2 * NoisePerCarrierPower(s.snrDb, fs);
  constexpr double kMarginNats = 3;  // the decoder's '?' rule
  CharacterTrellis trellis(kMarginNats);
  // As the decoder: decided decisionSeconds after the end, less a step and a unit and a half.
  const int lag = std::max(3, static_cast<int>((o.decisionSeconds - 0.1) / signal.UnitSeconds() - 1.5));
  std::string copy;
  auto take = [&](int l) {
    for (const TrellisCharacter& c : trellis.TakeDecided(l)) {
      if (c.firstOfWord) copy += ' ';
      copy += c.marginNats >= kMarginNats ? c.character : '?';
    }
  };
  const double unitSamples = signal.UnitSeconds() * fs;
  for (long k = 0;; ++k) {
    const long a = std::lround(s.leadSeconds * fs + k * unitSamples);
    const long b = std::lround(s.leadSeconds * fs + (k + 1) * unitSamples);
    if (b > static_cast<long>(x.size())) break;
    // The carrier A cos(w n) mixed down gives A/2 a sample, at phase 0.
    std::complex<double> z = 0;
    for (long n = a; n < b; ++n) z += static_cast<double>(x[n]) * std::polar(1.0, -w * n);
    const double amplitude = s.amplitude / 2 * (b - a), noise = sigma2 * (b - a);
    double llr;
    if (coherent) {
      llr = (2 * z.real() * amplitude - amplitude * amplitude) / noise;
    } else {
      const double v = 2 * amplitude * std::abs(z) / noise;
      llr = -amplitude * amplitude / noise +
            (v < 30 ? std::log(std::cyl_bessel_i(0.0, v)) : v - 0.5 * std::log(2 * std::numbers::pi * v));
    }
    trellis.Push(llr);
    take(lag);
  }
  take(0);
  const std::size_t keyed = signal.KeyedText().size();
  const std::size_t errors = CharacterErrors(signal.KeyedText(), copy);
  const std::size_t wrong = UnmarkedErrors(signal.KeyedText(), copy);
  std::printf("ideal %s: CER %.2f %% (%zu of %zu), wrong unmarked %.2f %% (%zu)\n", coherent ? "coherent" : "noncoherent",
              100.0 * errors / keyed, errors, keyed, 100.0 * wrong / keyed, wrong);
  return 0;
}


// Each frame's last character (its 24th group's second digit): how long after
// it ended as keyed the decoder hands it out, the samples pushed 10 ms at a
// time as a sound card gives them (the decoder's part of a frame line's latency).
int RunLatency(const Options& o) {
  BeaconSignalSettings s = o.signal;
  const std::string text = BeaconFrames(o.frames, s.seed);
  BeaconSignal signal(text, s);
  const std::vector<float> samples = signal.GenerateAll();
  BeaconDecoderSettings settings;
  settings.sampleRateHz = s.sampleRateHz;
  settings.decisionSeconds = o.decisionSeconds;
  BeaconDecoder decoder(settings);
  const std::size_t block = static_cast<std::size_t>(s.sampleRateHz / 100);
  const std::vector<KeyedCharacter>& keyed = signal.Characters();
  const std::size_t perFrame = keyed.size() / o.frames;
  std::size_t handed = 0;
  for (std::size_t i = 0; i < samples.size(); i += block) {
    decoder.Push(samples.data() + i, std::min(block, samples.size() - i));
    const double now = static_cast<double>(std::min(i + block, samples.size())) / s.sampleRateHz;
    for (const CopiedCharacter& c : decoder.TakeCharacters()) {
      if (handed % perFrame == perFrame - 1 && handed < keyed.size())
        std::printf("frame %zu: its last character ended at %.2f s, handed out at %.2f s: %.2f s later ('%c')\n",
                    handed / perFrame + 1, keyed[handed].endSeconds, now, now - keyed[handed].endSeconds, c.character);
      ++handed;
    }
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: morse_bench case|cer|speed|memory [options]\n");
    return 2;
  }
  const std::string mode = argv[1];
  const Options o = Parse(argc, argv, 2);
  if (mode == "case") return RunCase(o);
  if (mode == "cer") return RunCer(o);
  if (mode == "latency") return RunLatency(o);
  if (mode == "ideal") return RunIdeal(o, false);
  if (mode == "ideal-coherent") return RunIdeal(o, true);
  if (mode == "speed") return RunSpeed(o);
  if (mode == "memory") return RunMemory(o);
  std::fprintf(stderr, "morse_bench: unknown mode %s\n", mode.c_str());
  return 2;
}
