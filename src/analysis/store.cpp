#include "analysis/store.h"

#include <cstring>

namespace murelka {

namespace {
const std::string kBlankCell(kCellWidth, ' ');

bool IsBlankCell(const std::string& cell) {
  if (cell.size() != kCellWidth) return false;
  std::uint64_t bytes;
  std::memcpy(&bytes, cell.data(), sizeof bytes);
  return bytes == 0x2020202020202020ULL;
}
}

TelemetryStore::TelemetryStore() {
  for (auto& row : TlmData) row.fill(kBlankCell);
}

void TelemetryStore::ClearGrids(int fromByteRow) {
  for (int r = fromByteRow < 0 ? 0 : fromByteRow; r < kGridRows; ++r)
    for (auto& cell : TlmByte[r]) cell.clear();
  for (auto& row : TlmData)
    for (auto& cell : row)
      if (!IsBlankCell(cell)) SetCellText8(cell, kBlankCell.data());  // most cells are blank already
}

void TelemetryStore::OfferItemMax(int k, int f, std::string_view valueText) {
  if (k < 0 || k >= kItemCount) return;
  std::string& entry = ItemMax[k];
  if (valueText.size() == kCellWidth && entry.size() == kCellWidth) {
    // Two texts of 8 bytes compare as their bytes read as big-endian numbers.
    std::uint64_t offered, held;
    std::memcpy(&offered, valueText.data(), sizeof offered);
    std::memcpy(&held, entry.data(), sizeof held);
    if (f == 0 || __builtin_bswap64(offered) > __builtin_bswap64(held))
      std::memcpy(entry.data(), valueText.data(), kCellWidth);
    return;
  }
  // std::string_view compares as unsigned char codes, a proper prefix being smaller.
  if (f == 0 || valueText > std::string_view(entry)) entry.assign(valueText);
}

TelemetryStore& TheStore() {
  static TelemetryStore store;
  return store;
}

}  // namespace murelka
