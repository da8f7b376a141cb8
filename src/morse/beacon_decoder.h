// The satellite's CW beacon copied from audio: "HI HI" and then two-digit
// hexadecimal groups in Morse, machine-keyed at one speed, repeated. The
// decoder takes mono samples block by block (a file read in pieces, or a
// sound card), finds the tone and the speed by itself, follows the tone as it
// drifts and decides whole characters from the beacon's own alphabet. What it
// cannot decide it writes as '?', never as a guess.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace murelka {

struct BeaconDecoderSettings {
  double sampleRateHz = 8000;  // 8,000 to 192,000
  double toneHz = 0;           // 0: searched for in kToneSearchLowHz..kToneSearchHighHz
  double wpm = 0;              // 0: measured in kSpeedLowWpm..kSpeedHighWpm
  // How long after its last element a character is decided: the longer, the
  // more of what follows helps to decide it (low signal-to-noise ratios).
  double decisionSeconds = 1.0;
  // A recording decoded as a whole, where no one waits for the copy: each
  // unit's carrier phase is read from the units on both sides of it (a few
  // seconds ahead) and characters are decided kRecordingDecisionSeconds after
  // their end, without early decisions (decisionSeconds is then not used).
  // Live listening leaves it false.
  bool recording = false;
};

// Measured at -11 dB (20 frames, seeds 112, 7 and 3): 2 and 5 s gave the
// copies of 3 s, 1 s 13 characters wrong more of 3,120.
inline constexpr double kRecordingDecisionSeconds = 3.0;

inline constexpr double kToneSearchLowHz = 200;
inline constexpr double kToneSearchHighHz = 3000;
inline constexpr double kSpeedLowWpm = 8;
inline constexpr double kSpeedHighWpm = 40;

// One decided character: 'H', 'I', '0'-'9', 'A'-'F' or '?' (not decided).
// A frame begins with the H of its first "HI".
struct CopiedCharacter {
  char character = '?';
  bool startsFrame = false;  // the H of the "HI HI" that opens a frame
  bool startsGroup = false;  // the first character of a word ("HI" or a group)
  double startSeconds = 0;   // from the first sample pushed
  double endSeconds = 0;
};

// The tone where the decoder heard it: one point every kTrackStepSeconds.
inline constexpr double kTrackStepSeconds = 0.1;
struct TrackPoint {
  double seconds = 0;
  double toneHz = 0;
  bool keyDown = false;  // the carrier was on there
};

struct BeaconSummary {
  bool found = false;     // a beacon was heard (its tone and speed are then known)
  double toneHz = 0;      // where it was found first
  double toneLowHz = 0;   // the range it drifted over
  double toneHighHz = 0;
  double wpm = 0;
  double snrDb = 0;       // key-down carrier over the noise in 2,500 Hz (one-sided); when not
                          // found, the best candidate's
  double seconds = 0;     // the length of what was pushed
};

class BeaconDecoder {
 public:
  explicit BeaconDecoder(const BeaconDecoderSettings& settings);
  ~BeaconDecoder();
  BeaconDecoder(const BeaconDecoder&) = delete;
  BeaconDecoder& operator=(const BeaconDecoder&) = delete;

  // Mono samples, full scale ±1, any count (blocks of any size give the same copy).
  void Push(const float* samples, std::size_t count);
  // The end of the audio: decides what is still pending.
  void Finish();

  // The characters decided since the last call, in order. A character is
  // handed out at most about decisionSeconds (a recording: about
  // kRecordingDecisionSeconds and 2 s of phase look-ahead) after its last element ended;
  // at the start the look-ahead (6 s) and the first characters (until 5
  // decided ones of 3 kinds show it is the beacon) wait longer.
  std::vector<CopiedCharacter> TakeCharacters();
  // The track points since the last call (from where the beacon was first
  // heard on; none while no beacon is heard).
  std::vector<TrackPoint> TakeTrack();
  BeaconSummary Summary() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// The copy as the CW reader reads it: one frame a line ("HI HI 8A 03 ..."),
// groups separated by single blanks, LF line ends.
std::string CopyText(const std::vector<CopiedCharacter>& characters);

}  // namespace murelka
