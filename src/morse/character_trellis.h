// Decides whole characters from the units' soft decisions: a Viterbi search
// over every way the beacon can key its words ("HI", or two hexadecimal
// digits, 3 units apart, words at least 7 units apart), unit by unit. A
// character is decided once the best path has gone a set number of units past
// it; its margin is how much less likely the best path is that puts another
// character there (from the forward and backward metrics), in natural log units.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace murelka {

struct TrellisCharacter {
  char character = 0;        // on the best path
  bool firstOfWord = false;  // the word's first character (H of "HI", a group's first digit)
  long startUnit = 0;        // its first unit
  long endUnit = 0;          // one past its last unit
  double marginNats = 0;     // log-likelihood over the best other character there, or none at all
};

class CharacterTrellis {
 public:
  // Characters decided with at least this margin bind the search from then on.
  explicit CharacterTrellis(double commitMarginNats);

  // The next unit's log-likelihood ratio, key-down over key-up.
  void Push(double llr);
  long UnitCount() const { return count_; }
  // The characters of the best path that end at least lagUnits before the
  // last unit pushed and were not handed out before, in order; then those
  // after them that end at least earlyLagUnits before it, as long as each is
  // already sure (its margin at least earlyMarginNats).
  std::vector<TrellisCharacter> TakeDecided(int lagUnits, int earlyLagUnits = 0, double earlyMarginNats = 0);
  // Key-down or not on today's best path, for the unit `back` units before the last.
  bool BestPathKeyDown(int back) const;

 private:
  struct Predecessor {
    int state;
    float logProbability;
  };
  struct State {
    bool keyDown = false;
    int chain = -1;     // the character chain it belongs to, or -1 for a gap
    int position = 0;   // within the chain
    std::vector<Predecessor> predecessors;
  };
  struct Chain {
    char character;
    bool firstOfWord;
    int firstState;
    int length;
  };
  int AddState(bool keyDown, int chain, int position);
  int AddChain(char character, bool firstOfWord, std::vector<Predecessor> entry);
  int Slot(long unit) const { return static_cast<int>(unit % kHistoryUnits); }
  double Alpha(long unit, int state) const {
    return alpha_[Slot(unit)][state] + offset_[Slot(unit)];
  }
  std::vector<int> BestPath(long from) const;  // states from `from` to the last unit
  void Step(long unit);
  void Commit(const TrellisCharacter& c);

  static constexpr int kHistoryUnits = 256;
  std::vector<State> states_;
  std::vector<Chain> chains_;
  std::vector<int> wordGap_;  // the word gap's states
  std::vector<std::vector<float>> alpha_;       // per slot, per state (less offset_)
  std::vector<std::vector<std::int16_t>> back_;  // best predecessor
  std::vector<double> offset_;
  std::vector<float> llr_;
  std::vector<float> scratch_;
  long count_ = 0;
  long emittedEnd_ = 0;
  double commitMarginNats_;  // one past the last unit of the last character handed out
};

}  // namespace murelka
