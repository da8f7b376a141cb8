#include "beacon_signal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <sstream>

namespace murelka {
namespace {

// PARIS timing: "PARIS PARIS" is 50 units a word including the 7-unit gap.
TEST(BeaconSignal, KeysStandardMorseTiming) {
  BeaconSignalSettings s;
  s.wpm = 20;  // 60 ms a unit
  s.leadSeconds = 1;
  BeaconSignal signal("PARIS PARIS", s);
  const auto& k = signal.Characters();
  ASSERT_EQ(signal.KeyedText(), "PARISPARIS");
  EXPECT_NEAR(k[0].startSeconds, 1.0, 1e-9);
  EXPECT_NEAR(k[0].endSeconds, 1.0 + 11 * 0.06, 1e-9);  // .--. : 1+1+3+1+3+1+1
  EXPECT_NEAR(k[1].startSeconds, k[0].endSeconds + 3 * 0.06, 1e-9);
  EXPECT_NEAR(k[5].startSeconds - k[0].startSeconds, 50 * 0.06, 1e-9);
  EXPECT_NEAR(signal.Seconds(), 1 + (2 * 50 - 7) * 0.06 + 1, 1e-3);
}

// The noise's variance per sample is (A^2/2) / SNR * fs / (2 * 2,500): the
// noise in 2,500 Hz of its one-sided spectrum is SNR times under the carrier.
TEST(BeaconSignal, AddsNoiseAtTheGivenRatio) {
  BeaconSignalSettings s;
  s.sampleRateHz = 48000;
  s.amplitude = 0.1;
  s.snrDb = -10;
  BeaconSignal signal("", s);  // the lead and tail alone: noise
  const std::vector<float> x = signal.GenerateAll();
  double power = 0;
  for (float v : x) power += static_cast<double>(v) * v;
  power /= x.size();
  EXPECT_NEAR(power, 0.005 / 0.1 * 48000 / 5000, 0.02 * 0.005 / 0.1 * 48000 / 5000);
}

// The carrier's amplitude and tone, and a dropout silences it.
TEST(BeaconSignal, KeysTheCarrierAtItsToneAndDropsItOut) {
  BeaconSignalSettings s;
  s.toneHz = 1000;
  s.amplitude = 0.5;
  s.wpm = 12;  // a dash of 0.3 s
  s.dropouts = {{2.0, 0.5}};
  BeaconSignal signal("T T T", s);  // dashes at 1.0, 2.0, 3.0 s
  const std::vector<float> x = signal.GenerateAll();
  auto peak = [&](double from, double to) {
    float p = 0;
    for (std::size_t i = static_cast<std::size_t>(from * 8000); i < static_cast<std::size_t>(to * 8000); ++i)
      p = std::max(p, std::abs(x[i]));
    return p;
  };
  EXPECT_NEAR(peak(1.05, 1.25), 0.5, 0.01);
  EXPECT_EQ(peak(0, 0.99), 0);
  EXPECT_EQ(peak(2.0, 2.5), 0);  // the dropout
  EXPECT_NEAR(peak(3.05, 3.25), 0.5, 0.01);
  // 1000 Hz: 200 zero crossings in 0.1 s.
  int crossings = 0;
  for (std::size_t i = 8400; i < 9200; ++i) crossings += (x[i] < 0) != (x[i + 1] < 0);
  EXPECT_NEAR(crossings, 200, 1);
}

TEST(BeaconSignal, CountsCharacterErrorsWithQuestionMarksAsErrors) {
  EXPECT_EQ(CharacterErrors("HI HI 8A 03", "HI HI 8A 03\n"), 0u);
  EXPECT_EQ(CharacterErrors("HIHI8A03", "HI HI 8? 03"), 1u);
  EXPECT_EQ(CharacterErrors("HIHI8A03", "HI HI 8A"), 2u);
  EXPECT_EQ(CharacterErrors("HIHI8A03", "HI HI 8A 03 55"), 2u);
  EXPECT_EQ(CharacterErrors("ABC", ""), 3u);
  EXPECT_EQ(CharacterErrors("ABC", "abc"), 0u);
}

TEST(BeaconSignal, CountsWrongCharactersWrittenAsSure) {
  EXPECT_EQ(UnmarkedErrors("HIHI8A03", "HI HI 8? 03"), 0u);   // marked
  EXPECT_EQ(UnmarkedErrors("HIHI8A03", "HI HI 8B 03"), 1u);   // wrong
  EXPECT_EQ(UnmarkedErrors("HIHI8A03", "HI HI 8A 03 5"), 1u);  // never keyed
  EXPECT_EQ(UnmarkedErrors("HIHI8A03", "HI HI 8A 0"), 0u);    // missing
  EXPECT_EQ(UnmarkedErrors("HIHI8A03", "HI HI 8A 03"), 0u);
}

TEST(BeaconSignal, MakesFramesOfHexadecimalGroups) {
  const std::string text = BeaconFrames(2, 1, 24);
  std::istringstream lines(text);
  int frames = 0;
  for (std::string line; std::getline(lines, line); ++frames) {
    std::istringstream words(line);
    std::string w;
    words >> w;
    EXPECT_EQ(w, "HI");
    words >> w;
    EXPECT_EQ(w, "HI");
    int groups = 0;
    for (; words >> w; ++groups) EXPECT_TRUE(w.size() == 2 && std::isxdigit(w[0]) && std::isxdigit(w[1])) << w;
    EXPECT_EQ(groups, 24);
  }
  EXPECT_EQ(frames, 2);
  EXPECT_EQ(BeaconFrames(2, 1), text);
  EXPECT_NE(BeaconFrames(2, 2), text);
}

}  // namespace
}  // namespace murelka
