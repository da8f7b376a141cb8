// The item menu of the two chart windows: the submenus of currents, voltages,
// powers and temperatures, then the spin period and the sun angle, one entry
// per graphable item, all built from the item table.
#pragma once

#include <functional>

#include "analysis/items.h"

class QMenu;

namespace murelka {

enum class ItemMenuNames { BarChart, LineGraph };

// Adds the 21 entries to `menu` in menu order. Each entry's objectName is the
// item's menu control name on that window and its text the caption there;
// choosing it calls `chosen` with the item. The entries of items that the
// analysed file does not hold (`store`'s ItemHeld) are disabled.
void AddItemEntries(QMenu& menu, ItemMenuNames names, const TelemetryStore& store,
                    const std::function<void(const ItemInfo&)>& chosen);

}  // namespace murelka
