#include "morse/character_trellis.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "morse/beacon_alphabet.h"

namespace murelka {

namespace {

// A word gap longer than 7 units (between frames, or a lost group) costs a
// little per unit, so that the search prefers the standard gap where the
// evidence is even; each word costs log(1 - kStayInGap) over one of
// staying, so that noise does not make words.
constexpr float kStayInGap = 0.9f;
constexpr float kNegativeInfinity = -std::numeric_limits<float>::infinity();

}  // namespace

int CharacterTrellis::AddState(bool keyDown, int chain, int position) {
  states_.push_back({keyDown, chain, position, {}});
  return static_cast<int>(states_.size()) - 1;
}

int CharacterTrellis::AddChain(char character, bool firstOfWord, std::vector<Predecessor> entry) {
  const std::string_view units = KeyingUnits(character);
  const int chain = static_cast<int>(chains_.size());
  int first = -1;
  for (std::size_t i = 0; i < units.size(); ++i) {
    const int s = AddState(units[i] == '1', chain, static_cast<int>(i));
    if (i == 0) {
      first = s;
      states_[s].predecessors = std::move(entry);
    } else {
      states_[s].predecessors = {{s - 1, 0}};
    }
  }
  chains_.push_back({character, firstOfWord, first, static_cast<int>(units.size())});
  return chain;
}

CharacterTrellis::CharacterTrellis(double commitMarginNats) : commitMarginNats_(commitMarginNats) {
  // The word gap: 7 units key-up, the last repeated for longer gaps.
  int wordGap[kWordGapUnits];
  for (int i = 0; i < kWordGapUnits; ++i) {
    wordGap[i] = AddState(false, -1, i);
    wordGap_.push_back(wordGap[i]);
    if (i > 0) states_[wordGap[i]].predecessors = {{wordGap[i - 1], 0}};
  }
  const int gapEnd = wordGap[kWordGapUnits - 1];
  states_[gapEnd].predecessors.push_back({gapEnd, std::log(kStayInGap)});

  // First characters: H (of HI) or a digit.
  const int firstChoices = 1 + static_cast<int>(kBeaconHexDigits.size());
  const float enterWord = std::log((1 - kStayInGap) / firstChoices);
  const int h = AddChain('H', true, {{gapEnd, enterWord}});
  std::vector<int> firstDigits;
  for (char c : kBeaconHexDigits) firstDigits.push_back(AddChain(c, true, {{gapEnd, enterWord}}));

  // The gaps between a word's characters: after H, after a first digit.
  auto gapAfter = [&](std::vector<Predecessor> entry) {
    int last = -1;
    for (int i = 0; i < kCharacterGapUnits; ++i) {
      const int s = AddState(false, -1, i);
      states_[s].predecessors = i == 0 ? entry : std::vector<Predecessor>{{last, 0}};
      last = s;
    }
    return last;
  };
  auto lastOf = [&](int chain) { return chains_[chain].firstState + chains_[chain].length - 1; };
  const int afterH = gapAfter({{lastOf(h), 0}});
  std::vector<Predecessor> fromDigits;
  for (int chain : firstDigits) fromDigits.push_back({lastOf(chain), 0});
  const int afterDigit = gapAfter(fromDigits);

  // Second characters: I after H, a digit after a digit; then the word gap.
  std::vector<int> seconds{AddChain('I', false, {{afterH, 0}})};
  const float digitChoice = std::log(1.0f / kBeaconHexDigits.size());
  for (char c : kBeaconHexDigits) seconds.push_back(AddChain(c, false, {{afterDigit, digitChoice}}));
  for (int chain : seconds) states_[wordGap[0]].predecessors.push_back({lastOf(chain), 0});

  alpha_.assign(kHistoryUnits, std::vector<float>(states_.size(), 0));
  back_.assign(kHistoryUnits, std::vector<std::int16_t>(states_.size(), -1));
  offset_.assign(kHistoryUnits, 0);
  llr_.assign(kHistoryUnits, 0);
}

void CharacterTrellis::Push(double llr) {
  llr_[Slot(count_)] = static_cast<float>(llr);
  Step(count_);
  ++count_;
}

// The forward metrics at a unit from those of the unit before.
void CharacterTrellis::Step(long unit) {
  const int slot = Slot(unit);
  const float llr = llr_[slot];
  std::vector<float>& alpha = alpha_[slot];
  std::vector<std::int16_t>& back = back_[slot];
  float top = kNegativeInfinity;
  if (unit == 0) {
    // The first unit may be anywhere in a word.
    for (std::size_t s = 0; s < states_.size(); ++s) {
      alpha[s] = states_[s].keyDown ? llr : 0.0f;
      back[s] = -1;
      top = std::max(top, alpha[s]);
    }
    offset_[slot] = top;
  } else {
    const int previous = Slot(unit - 1);
    const std::vector<float>& before = alpha_[previous];
    for (std::size_t s = 0; s < states_.size(); ++s) {
      float best = kNegativeInfinity;
      int from = -1;
      for (const Predecessor& p : states_[s].predecessors) {
        const float v = before[p.state] + p.logProbability;
        if (v > best) {
          best = v;
          from = p.state;
        }
      }
      alpha[s] = best + (states_[s].keyDown ? llr : 0.0f);
      back[s] = static_cast<std::int16_t>(from);
      top = std::max(top, alpha[s]);
    }
    offset_[slot] = offset_[previous] + top;
  }
  for (float& a : alpha) a -= top;
}

// Every path from now on goes through the character handed out: the other
// states at its last unit are struck out and the units since searched again.
void CharacterTrellis::Commit(const TrellisCharacter& c) {
  const long end = c.endUnit - 1;
  if (end < count_ - kHistoryUnits + 1) return;
  int keep = -1;
  for (const Chain& chain : chains_)
    if (chain.character == c.character && chain.firstOfWord == c.firstOfWord) keep = chain.firstState + chain.length - 1;
  std::vector<float>& alpha = alpha_[Slot(end)];
  for (std::size_t s = 0; s < alpha.size(); ++s)
    if (static_cast<int>(s) != keep) alpha[s] = kNegativeInfinity;
  for (long unit = end + 1; unit < count_; ++unit) Step(unit);
}

std::vector<int> CharacterTrellis::BestPath(long from) const {
  const long last = count_ - 1;
  const std::vector<float>& alpha = alpha_[Slot(last)];
  int state = static_cast<int>(std::max_element(alpha.begin(), alpha.end()) - alpha.begin());
  std::vector<int> path(last - from + 1);
  for (long unit = last; unit >= from; --unit) {
    path[unit - from] = state;
    if (unit > from) state = back_[Slot(unit)][state];
  }
  return path;
}

bool CharacterTrellis::BestPathKeyDown(int back) const {
  if (back >= count_ || back >= kHistoryUnits) return false;
  return states_[BestPath(count_ - 1 - back).front()].keyDown;
}

std::vector<TrellisCharacter> CharacterTrellis::TakeDecided(int lagUnits, int earlyLagUnits, double earlyMarginNats) {
  std::vector<TrellisCharacter> decided;
  if (count_ == 0) return decided;
  const long last = count_ - 1;
  const long from = std::max({emittedEnd_, count_ - kHistoryUnits + 1, 0L});
  const std::vector<int> path = BestPath(from);
  for (long unit = from; unit <= last; ++unit) {
    const State& s = states_[path[unit - from]];
    if (s.chain < 0 || s.position != 0) continue;
    const Chain& chain = chains_[s.chain];
    const long end = unit + chain.length;
    if (end - 1 > last - std::min(lagUnits, earlyLagUnits > 0 ? earlyLagUnits : lagUnits)) break;
    decided.push_back({chain.character, chain.firstOfWord, unit, end, 0});
  }
  if (decided.empty()) return decided;

  // Backward metrics from the last unit (whatever follows it is free) down
  // to the first decided character's start.
  const long low = decided.front().startUnit;
  const std::size_t n = states_.size();
  std::vector<std::vector<float>> beta(last - low + 1, std::vector<float>(n, 0));
  for (long unit = last - 1; unit >= low; --unit) {
    std::vector<float>& b = beta[unit - low];
    std::fill(b.begin(), b.end(), kNegativeInfinity);
    const std::vector<float>& next = beta[unit + 1 - low];
    const float llr = llr_[Slot(unit + 1)];
    for (std::size_t s = 0; s < n; ++s) {
      const float gain = next[s] + (states_[s].keyDown ? llr : 0.0f);
      for (const Predecessor& p : states_[s].predecessors)
        b[p.state] = std::max(b[p.state], gain + p.logProbability);
    }
  }
  const std::vector<float>& lastAlpha = alpha_[Slot(last)];
  const double bestTotal = *std::max_element(lastAlpha.begin(), lastAlpha.end()) + offset_[Slot(last)];

  for (TrellisCharacter& c : decided) {
    // The best path that ends another character within reach of this one's
    // units (overlapping them): at each unit, the metric through that
    // character's last state.
    double other = -std::numeric_limits<double>::infinity();
    for (const Chain& chain : chains_) {
      if (chain.character == c.character) continue;
      const int lastState = chain.firstState + chain.length - 1;
      const long endLimit = std::min(last, c.endUnit - 1 + chain.length - 1);
      for (long e = c.startUnit; e <= endLimit; ++e) {
        const double v = Alpha(e, lastState) + beta[e - low][lastState];
        other = std::max(other, v);
      }
      // One still being keyed at the last unit, begun within this one's units.
      for (int position = 0; position < chain.length - 1; ++position)
        if (last - position <= c.endUnit - 1) other = std::max(other, Alpha(last, chain.firstState + position));
    }
    // Against no word at all there: the best path through a word gap at one of its units.
    for (long e = c.startUnit; e < c.endUnit; ++e)
      for (int state : wordGap_) other = std::max(other, Alpha(e, state) + beta[e - low][state]);
    c.marginNats = bestTotal - other;
  }
  // Those decided early: only while sure.
  std::size_t kept = 0;
  while (kept < decided.size() &&
         (decided[kept].endUnit - 1 <= last - lagUnits || decided[kept].marginNats >= earlyMarginNats))
    ++kept;
  decided.resize(kept);
  if (decided.empty()) return decided;
  emittedEnd_ = decided.back().endUnit;
  // The last sure one binds what follows; an unsure one does not (a wrong
  // character committed would make the next ones look sure).
  for (auto it = decided.rbegin(); it != decided.rend(); ++it) {
    if (it->marginNats >= commitMarginNats_) {
      Commit(*it);
      break;
    }
  }
  return decided;
}

}  // namespace murelka
