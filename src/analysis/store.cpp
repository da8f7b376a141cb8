/*
 * Holds the one TelemetryStore of the program, built on the first call of TheStore. Value cells
 * start as eight blanks and every item is marked held; ClearGrids empties the byte rows and blanks
 * the value cells between analyses.
 */
#include "analysis/store.h"

#include <cstring>

namespace murelka {

namespace {
const std::string kBlankCell(kCellWidth, ' ');

bool IsBlankCell(const std::string& cell) {
  if (cell.size() != kCellWidth) return false;
  std::uint64_t bytes;
  std::memcpy(&bytes, cell.data(), sizeof bytes);
  // The size check above guarantees eight bytes to read; all blanks is 0x20 in every byte, so the
  // word matches in either byte order.
  return bytes == 0x2020202020202020ULL;
}
}  // namespace

TelemetryStore::TelemetryStore() {
  for (auto& row : valueCells) row.fill(kBlankCell);
  ItemHeld.fill(true);
}

void TelemetryStore::ClearGrids(int fromByteRow) {
  // A negative start clears from row 0.
  for (int r = fromByteRow < 0 ? 0 : fromByteRow; r < kGridRows; ++r)
    for (auto& cell : byteCells[r]) cell.clear();
  for (auto& row : valueCells)
    for (auto& cell : row)
      if (!IsBlankCell(cell)) SetFullCellText(cell, kBlankCell.data());  // most cells are blank already
}

void TelemetryStore::OfferOtherItemMax(std::string& entry, int f, std::string_view valueText) {
  // std::string_view compares as unsigned char codes, a proper prefix being smaller.
  if (f == 0 || valueText > std::string_view(entry)) entry.assign(valueText);
}

TelemetryStore& TheStore() {
  static TelemetryStore store;
  return store;
}

}  // namespace murelka
