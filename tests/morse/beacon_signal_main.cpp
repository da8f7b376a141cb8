// murelka-beacon-signal: writes a made beacon as a 16-bit mono WAV file, for
// trying the decoder by hand and for comparing with other decoders.
//   murelka-beacon-signal [options] OUT.wav
//   --rate HZ --tone HZ --wpm N --snr DB --amplitude A --drift HZ
//   --fade DB --fade-period S --dropout START:LENGTH --frames N --groups N
//   --text "HI HI 8A ..." --seed N --lead S --tail S --keyed FILE (the keyed text)
#include <sndfile.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "beacon_signal.h"

int main(int argc, char** argv) {
  murelka::BeaconSignalSettings s;
  std::string text, out, keyedPath;
  int frames = 1, groups = 24;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto value = [&]() -> const char* {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "murelka-beacon-signal: %s needs a value\n", a.c_str());
        std::exit(2);
      }
      return argv[++i];
    };
    if (a == "--rate") s.sampleRateHz = std::atof(value());
    else if (a == "--tone") s.toneHz = std::atof(value());
    else if (a == "--wpm") s.wpm = std::atof(value());
    else if (a == "--snr") s.snrDb = std::atof(value());
    else if (a == "--amplitude") s.amplitude = std::atof(value());
    else if (a == "--drift") s.driftHz = std::atof(value());
    else if (a == "--fade") s.fadeDbPeakToPeak = std::atof(value());
    else if (a == "--fade-period") s.fadePeriodSeconds = std::atof(value());
    else if (a == "--lead") s.leadSeconds = std::atof(value());
    else if (a == "--tail") s.tailSeconds = std::atof(value());
    else if (a == "--seed") s.seed = std::strtoull(value(), nullptr, 10);
    else if (a == "--frames") frames = std::atoi(value());
    else if (a == "--groups") groups = std::atoi(value());
    else if (a == "--text") text = value();
    else if (a == "--keyed") keyedPath = value();
    else if (a == "--dropout") {
      murelka::SignalDropout d;
      if (std::sscanf(value(), "%lf:%lf", &d.startSeconds, &d.lengthSeconds) != 2) {
        std::fprintf(stderr, "murelka-beacon-signal: --dropout START:LENGTH in seconds\n");
        return 2;
      }
      s.dropouts.push_back(d);
    } else if (!a.empty() && a[0] != '-' && out.empty()) out = a;
    else {
      std::fprintf(stderr, "usage: murelka-beacon-signal [options] OUT.wav (see the source for the options)\n");
      return 2;
    }
  }
  if (out.empty()) {
    std::fprintf(stderr, "usage: murelka-beacon-signal [options] OUT.wav\n");
    return 2;
  }
  if (text.empty()) text = murelka::BeaconFrames(frames, s.seed, groups);
  murelka::BeaconSignal signal(text, s);

  SF_INFO info{};
  info.samplerate = static_cast<int>(s.sampleRateHz);
  info.channels = 1;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  SNDFILE* file = sf_open(out.c_str(), SFM_WRITE, &info);
  if (!file) {
    std::fprintf(stderr, "murelka-beacon-signal: %s: %s\n", out.c_str(), sf_strerror(nullptr));
    return 1;
  }
  // Clipped rather than wrapped when the noise reaches full scale.
  sf_command(file, SFC_SET_CLIPPING, nullptr, SF_TRUE);
  std::vector<float> block(65536);
  for (std::size_t n; (n = signal.Generate(block.data(), block.size())) > 0;) {
    if (sf_write_float(file, block.data(), static_cast<sf_count_t>(n)) != static_cast<sf_count_t>(n)) {
      std::fprintf(stderr, "murelka-beacon-signal: %s: %s\n", out.c_str(), sf_strerror(file));
      sf_close(file);
      return 1;
    }
  }
  if (sf_close(file) != 0) {
    std::fprintf(stderr, "murelka-beacon-signal: %s: cannot finish the file\n", out.c_str());
    return 1;
  }
  if (!keyedPath.empty()) {
    std::ofstream keyed(keyedPath);
    keyed << signal.KeyedText() << '\n';
    if (!keyed) {
      std::fprintf(stderr, "murelka-beacon-signal: %s: cannot write\n", keyedPath.c_str());
      return 1;
    }
  }
  return 0;
}
