#include "morse/beacon_decoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "beacon_signal.h"

namespace murelka {
namespace {

struct Decoded {
  std::vector<CopiedCharacter> characters;
  std::string copy;
  BeaconSummary summary;
};

Decoded Decode(const std::vector<float>& samples, const BeaconDecoderSettings& settings, std::size_t block = 4096) {
  BeaconDecoder decoder(settings);
  Decoded d;
  for (std::size_t i = 0; i < samples.size(); i += block) {
    decoder.Push(samples.data() + i, std::min(block, samples.size() - i));
    for (const CopiedCharacter& c : decoder.TakeCharacters()) d.characters.push_back(c);
  }
  decoder.Finish();
  for (const CopiedCharacter& c : decoder.TakeCharacters()) d.characters.push_back(c);
  d.copy = CopyText(d.characters);
  d.summary = decoder.Summary();
  return d;
}

BeaconDecoderSettings SettingsFor(const BeaconSignalSettings& s, bool recording = false) {
  BeaconDecoderSettings settings;
  settings.sampleRateHz = s.sampleRateHz;
  settings.recording = recording;
  return settings;
}

// One made signal and what the decoder must reach on it.
struct DecoderCase {
  const char* name;
  double rateHz, wpm, toneHz, snrDb;
  double driftHz = 0, fadeDb = 0;
  bool fixed = false;  // tone and speed given
  double maxErrorRate = 0;
  bool checkSnr = false;  // the estimate within 2 dB of the made one
  double maxRecordingErrorRate = -1;  // decoded as a recording (-1: maxErrorRate)
};

TEST(BeaconDecoder, DecodesEachCaseWithinItsErrorRate) {
  const DecoderCase cases[] = {
      {"clean, 8 kHz, 20 wpm, 1000 Hz", 8000, 20, 1000, kNoNoise},
      {"clean, 44.1 kHz, 12 wpm, 300 Hz", 44100, 12, 300, kNoNoise},
      {"clean, 48 kHz, 30 wpm, 2900 Hz", 48000, 30, 2900, kNoNoise},
      {"+10 dB, 8 kHz, 20 wpm", 8000, 20, 1100, 10, 0, 0, false, 0.0, true},
      {"+5 dB, 22.05 kHz, 20 wpm", 22050, 20, 600, 5, 0, 0, false, 0.0, true},
      {"-3 dB, 8 kHz, 20 wpm, 1500 Hz", 8000, 20, 1500, -3, 0, 0, false, 0.0, true},
      {"-3 dB, 8 kHz, 12 wpm", 8000, 12, 700, -3, 0, 0, false, 0.0, true},
      {"-3 dB, 8 kHz, 30 wpm", 8000, 30, 2200, -3, 0, 0, false, 0.0, true},
      {"-8 dB, 48 kHz, 20 wpm", 48000, 20, 900, -8, 0, 0, false, 0.02, true},
      {"-11 dB, 8 kHz, 20 wpm", 8000, 20, 1200, -11, 0, 0, false, 0.1, true, 0.05},
      {"-6 dB, drift 2.4 Hz/s", 8000, 20, 1000, -6, 60},
      {"-3 dB, 8 dB spin fading every 20 s", 8000, 20, 800, -3, 0, 8},
      {"-8 dB, drift -2.4 Hz/s and 6 dB fading", 8000, 20, 1800, -8, -60, 6, false, 0.05},
      {"-8 dB, tone and speed given", 8000, 20, 1000, -8, 0, 0, true, 0.02},
  };
  for (const DecoderCase& c : cases) for (bool recording : {false, true}) {
    BeaconSignalSettings s;
    s.sampleRateHz = c.rateHz;
    s.wpm = c.wpm;
    s.toneHz = c.toneHz;
    s.snrDb = c.snrDb;
    s.driftHz = c.driftHz;
    s.fadeDbPeakToPeak = c.fadeDb;
    BeaconSignal signal(BeaconFrames(1, 7, 8), s);
    BeaconDecoderSettings settings = SettingsFor(s, recording);
    if (c.fixed) {
      settings.toneHz = c.toneHz + 7;  // a tuning error, found and followed
      settings.wpm = c.wpm;
    }
    const Decoded d = Decode(signal.GenerateAll(), settings);
    const double errorRate = static_cast<double>(CharacterErrors(signal.KeyedText(), d.copy)) /
                             signal.KeyedText().size();
    SCOPED_TRACE(recording ? "as a recording" : "live");
    const double maxErrorRate = recording && c.maxRecordingErrorRate >= 0 ? c.maxRecordingErrorRate : c.maxErrorRate;
    EXPECT_LE(errorRate, maxErrorRate) << c.name << ": copy\n" << d.copy;
    EXPECT_TRUE(d.summary.found) << c.name;
    EXPECT_NEAR(d.summary.wpm, c.wpm, 0.02 * c.wpm) << c.name;
    EXPECT_NEAR(d.summary.toneHz, c.toneHz + c.driftHz * 4 / signal.Seconds(), 5 + std::abs(c.driftHz) * 4 / signal.Seconds())
        << c.name;
    if (c.driftHz != 0) {
      // The range covers most of the drift.
      const double low = std::min(c.toneHz, c.toneHz + c.driftHz), high = std::max(c.toneHz, c.toneHz + c.driftHz);
      EXPECT_LE(d.summary.toneLowHz, low + 0.2 * (high - low)) << c.name;
      EXPECT_GE(d.summary.toneHighHz, high - 0.2 * (high - low)) << c.name;
    }
    if (c.checkSnr) {
      EXPECT_NEAR(d.summary.snrDb, c.snrDb, 2) << c.name;
    }
  }
}

// A recording is decided on each unit's carrier phase, read from the units
// keyed around it: at -11 dB it copies what the live decoder cannot
// (measured: CER 1.68, 0 and 5.53 % at 20, 12 and 30 wpm; live 5.29, 1.68
// and 13.7 %), at the short units of 30 wpm too and without losing the long
// ones of 12 wpm (which the look-ahead once cost).
TEST(BeaconDecoder, CopiesARecordingOnTheCarriersPhase) {
  const struct {
    double wpm, maxErrorRate;
  } cases[] = {{20, 0.03}, {12, 0.01}, {30, 0.08}};
  for (const auto& c : cases) {
    BeaconSignalSettings s;
    s.snrDb = -11;
    s.wpm = c.wpm;
    const std::string text = BeaconFrames(8, 5);
    BeaconSignal signal(text, s);
    const Decoded d = Decode(signal.GenerateAll(), SettingsFor(s, true));
    EXPECT_LE(static_cast<double>(CharacterErrors(text, d.copy)) / signal.KeyedText().size(), c.maxErrorRate)
        << c.wpm << " wpm:\n" << d.copy;
    EXPECT_LE(static_cast<double>(UnmarkedErrors(text, d.copy)) / signal.KeyedText().size(), 0.01)
        << c.wpm << " wpm:\n" << d.copy;
  }
}

// At a low signal-to-noise ratio most errors are '?': a hexadecimal digit
// written as sure is seldom wrong.
TEST(BeaconDecoder, MarksWhatItCannotDecide) {
  for (bool recording : {false, true}) {
  SCOPED_TRACE(recording ? "as a recording" : "live");
  BeaconSignalSettings s;
  s.snrDb = -12;
  s.toneHz = 1300;
  const std::string text = BeaconFrames(3, 11, 24);
  BeaconSignal signal(text, s);
  const Decoded d = Decode(signal.GenerateAll(), SettingsFor(s, recording));
  // Aligned by frame and group: the decoder keeps every group's place.
  std::size_t digits = 0, wrong = 0, marked = 0;
  std::istringstream keyedLines(text), copyLines(d.copy);
  std::vector<std::string> keyed, copied;
  for (std::string w; keyedLines >> w;) keyed.push_back(w);
  for (std::string w; copyLines >> w;) copied.push_back(w);
  ASSERT_EQ(copied.size(), keyed.size()) << d.copy;
  for (std::size_t i = 0; i < keyed.size(); ++i) {
    ASSERT_EQ(copied[i].size(), keyed[i].size()) << "word " << i << " of\n" << d.copy;
    for (std::size_t j = 0; j < keyed[i].size(); ++j) {
      ++digits;
      marked += copied[i][j] == '?';
      wrong += copied[i][j] != '?' && copied[i][j] != keyed[i][j];
    }
  }
  EXPECT_GT(marked, 0u) << "-12 dB leaves some characters undecided; the copy:\n" << d.copy;
  EXPECT_LE(static_cast<double>(wrong) / digits, 0.01) << d.copy;
  }
}

// A group lost entirely in a dropout keeps its place as "??".
TEST(BeaconDecoder, KeepsThePlaceOfAGroupLostInADropout) {
  BeaconSignalSettings s;
  s.snrDb = 3;
  const std::string text = "HI HI 12 34 56 78 9A BC\nHI HI 12 34 57 78 9A BC\n";
  const BeaconSignal plan(text, s);
  // Around the third group of the first frame ("56"), from the gap before it to the gap after.
  const auto& keyed = plan.Characters();
  const double unit = plan.UnitSeconds();
  s.dropouts = {{keyed[7].endSeconds + unit, keyed[9].endSeconds + 5 * unit - (keyed[7].endSeconds + unit)}};
  BeaconSignal signal(text, s);
  const std::vector<float> samples = signal.GenerateAll();
  for (bool recording : {false, true})
    EXPECT_EQ(Decode(samples, SettingsFor(s, recording)).copy, "HI HI 12 34 ?? 78 9A BC\nHI HI 12 34 57 78 9A BC\n")
        << (recording ? "as a recording" : "live");
}

// Blocks of any size, down to single samples, give the same characters at the same times.
TEST(BeaconDecoder, GivesTheSameCopyForAnyBlockSize) {
  BeaconSignalSettings s;
  s.sampleRateHz = 44100;
  s.snrDb = -9;
  s.toneHz = 640;
  s.driftHz = 40;
  BeaconSignal signal(BeaconFrames(1, 3, 6), s);
  const std::vector<float> samples = signal.GenerateAll();
  for (bool recording : {false, true}) {
  SCOPED_TRACE(recording ? "as a recording" : "live");
  const Decoded whole = Decode(samples, SettingsFor(s, recording), samples.size());
  ASSERT_FALSE(whole.characters.empty());
  for (std::size_t block : {1, 333, 4096}) {
    const Decoded d = Decode(samples, SettingsFor(s, recording), block);
    EXPECT_EQ(d.copy, whole.copy) << "blocks of " << block;
    ASSERT_EQ(d.characters.size(), whole.characters.size()) << "blocks of " << block;
    for (std::size_t i = 0; i < d.characters.size(); ++i)
      EXPECT_EQ(d.characters[i].startSeconds, whole.characters[i].startSeconds) << "blocks of " << block;
  }
  }
}

// Each character is handed out within about a second of its last element,
// once the beacon is known (after the first seconds' look-ahead, and its first
// characters, held until they show it is the beacon); one already sure five
// units after its end sooner (a frame's line within a second through the
// sound card's tenth of a second).
TEST(BeaconDecoder, HandsOutEachCharacterSoonAfterItEnds) {
  const struct {
    double wpm, worstSeconds;
  } cases[] = {{8, 1.3}, {20, 0.6}, {40, 0.6}};
  for (const auto& c : cases) {
    BeaconSignalSettings s;
    s.wpm = c.wpm;
    s.snrDb = 0;
    BeaconSignal signal(BeaconFrames(1, 5, c.wpm < 10 ? 4 : 10), s);
    const std::vector<float> samples = signal.GenerateAll();
    BeaconDecoder decoder(SettingsFor(s));
    const std::size_t block = 80;  // 10 ms
    double worst = 0;
    std::size_t handed = 0;
    for (std::size_t i = 0; i < samples.size(); i += block) {
      decoder.Push(samples.data() + i, std::min(block, samples.size() - i));
      const double now = (i + block) / s.sampleRateHz;
      for (const CopiedCharacter& copied : decoder.TakeCharacters()) {
        ++handed;
        if (copied.endSeconds > 15) worst = std::max(worst, now - copied.endSeconds);
      }
    }
    EXPECT_GT(handed, 10u) << c.wpm << " wpm";
    EXPECT_LE(worst, c.worstSeconds) << c.wpm << " wpm";
  }
}

// The track follows the drifting tone and tells key-down from key-up.
TEST(BeaconDecoder, TracksTheDriftingTone) {
  BeaconSignalSettings s;
  s.snrDb = -3;
  s.toneHz = 1000;
  s.driftHz = 60;
  BeaconSignal signal(BeaconFrames(1, 9, 8), s);
  const std::vector<float> samples = signal.GenerateAll();
  BeaconDecoder decoder(SettingsFor(s));
  decoder.Push(samples.data(), samples.size());
  decoder.Finish();
  const std::vector<TrackPoint> track = decoder.TakeTrack();
  ASSERT_GT(track.size(), 100u);
  std::size_t keyDown = 0, agree = 0;
  for (const TrackPoint& p : track) {
    const double made = s.toneHz + s.driftHz * p.seconds / signal.Seconds();
    EXPECT_NEAR(p.toneHz, made, 3) << "at " << p.seconds << " s";
    keyDown += p.keyDown;
    bool on = false;
    for (const KeyedCharacter& k : signal.Characters()) on = on || (p.seconds >= k.startSeconds && p.seconds < k.endSeconds);
    agree += on || !p.keyDown;  // key-down only within a character
  }
  EXPECT_GT(keyDown, track.size() / 5);
  EXPECT_GE(agree, track.size() * 95 / 100);
}

// Noise, silence, a DC offset, a steady tone and a wandering chord are no beacon.
TEST(BeaconDecoder, FindsNoBeaconWhereThereIsNone) {
  const double fs = 8000;
  const std::size_t n = static_cast<std::size_t>(20 * fs);
  std::mt19937_64 random(4);
  std::normal_distribution<float> gauss(0, 0.1f);
  // The best candidate's SNR: noise alone has none worth the name, silence
  // and DC none at all (the floor, -60 dB); the steady tone of amplitude 0.1
  // in noise of 0.1 at 8 kHz is at (0.1^2/2) / (0.1^2 * 2500/4000) = -1.0 dB.
  struct Case {
    const char* name;
    double lowSnrDb, highSnrDb;
    std::vector<float> samples;
  };
  std::vector<Case> cases(5);
  cases[0] = {"noise", -60, -15, {}};
  cases[1] = {"silence", -60, -60, {}};
  cases[2] = {"DC", -60, -60, {}};
  cases[3] = {"steady tone in noise", -2, 0, {}};
  cases[4] = {"chords changing at random", -60, 60, {}};
  std::uniform_real_distribution<double> pitch(200, 2000), length(0.05, 0.6);
  double nextChange = 0, f1 = 0, f2 = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const double t = i / fs;
    cases[0].samples.push_back(gauss(random));
    cases[1].samples.push_back(0);
    cases[2].samples.push_back(0.25f);
    cases[3].samples.push_back(0.1f * std::sin(2 * std::numbers::pi * 1000 * t) + gauss(random));
    if (t >= nextChange) {
      f1 = pitch(random);
      f2 = f1 * 1.5;
      nextChange = t + length(random);
    }
    cases[4].samples.push_back(0.1f * (std::sin(2 * std::numbers::pi * f1 * t) + std::sin(2 * std::numbers::pi * f2 * t)) +
                               0.3f * gauss(random));
  }
  for (const Case& c : cases) for (bool recording : {false, true}) {
    SCOPED_TRACE(recording ? "as a recording" : "live");
    BeaconDecoderSettings settings;
    settings.sampleRateHz = fs;
    settings.recording = recording;
    const Decoded d = Decode(c.samples, settings);
    EXPECT_FALSE(d.summary.found) << c.name;
    for (const CopiedCharacter& ch : d.characters) EXPECT_EQ(ch.character, '?') << c.name << ": " << d.copy;
    EXPECT_NEAR(d.summary.seconds, 20, 1e-9) << c.name;
    EXPECT_GE(d.summary.snrDb, c.lowSnrDb) << c.name;
    EXPECT_LE(d.summary.snrDb, c.highSnrDb) << c.name;
  }
}

TEST(BeaconDecoder, CopyTextHasOneFrameALine) {
  std::vector<CopiedCharacter> characters;
  auto add = [&](char c, bool frame, bool group) { characters.push_back({c, frame, group, 0, 0}); };
  add('8', false, true), add('A', false, false);  // the end of a frame heard from its middle
  add('H', true, true), add('I', false, false), add('H', false, true), add('I', false, false);
  add('0', false, true), add('?', false, false), add('?', false, true), add('?', false, false);
  EXPECT_EQ(CopyText(characters), "8A\nHI HI 0? ??\n");
  EXPECT_EQ(CopyText({}), "");
}

}  // namespace
}  // namespace murelka
