// The bar chart text: one row of '#' marks per frame, for all items or one.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "analysis/items.h"
#include "analysis/store.h"

namespace murelka {

// Every graphable item that the file holds, in menu order, a blank line between.
std::string BuildAllItemsChart(const TelemetryStore& store);
// One graphable item's chart (its heading, a blank line, one line per frame).
std::string BuildItemChart(const TelemetryStore& store, const ItemInfo& item);

// Marks for one value text: the item's rule, rounded with halves to even.
// 0 when the text is not a number or the count does not fit in 16 bits.
int MarkCount(std::string_view valueText, const ItemInfo& item);

}  // namespace murelka
