/*
 * Looks up graphable telemetry items in the item table by title or by menu control name, returning
 * the first match in item-number order.
 */
#include "analysis/items.h"

namespace murelka {

const ItemInfo* FindItemByTitle(std::string_view title) {
  for (const ItemInfo& item : kItems)
    if (IsGraphable(item) && item.title == title) return &item;
  return nullptr;
}

const ItemInfo* FindItemByName(std::string_view name, bool lineGraphNames) {
  for (const ItemInfo& item : kItems)
    if (IsGraphable(item) && (lineGraphNames ? item.lineGraphName : item.barChartName) == name) return &item;
  return nullptr;
}

}  // namespace murelka
