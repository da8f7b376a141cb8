// The bar chart text: one row of '#' marks per frame, for all items or one.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "analysis/items.h"
#include "analysis/store.h"

namespace murelka {

enum class MarkRule { Divide, Negate, AbsDivide };

struct BarItem {
  int k;                          // item number (see kItems)
  std::string_view heading;       // name and scale legend
  MarkRule rule;
  double divisor;                 // marks = rule(v) / divisor before rounding
  std::string_view unitAllItems;  // 7 characters, so all bars start in one column
  std::string_view unitSingle;
};

// In the order of the all-items chart and of the item menus.
extern const std::array<BarItem, 21> kBarItems;

// The bar item of item number k, or nullptr.
const BarItem* FindBarItem(int k);

std::string BuildAllItemsChart(const TelemetryStore& store);
std::string BuildItemChart(const TelemetryStore& store, const BarItem& item);

// Marks for one value text: the item's rule, rounded with halves to even.
// 0 when the text is not a number or the count does not fit in 16 bits.
int MarkCount(std::string_view valueText, const BarItem& item);

}  // namespace murelka
