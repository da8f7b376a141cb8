#include "listening/frame_values_table.h"

#include <QHeaderView>

#include "analysis/cw.h"
#include "analysis/items.h"
#include "analysis/store.h"
#include "analysis/translation.h"

namespace murelka {

namespace {

// The items a CW copy holds, in the report's order.
std::vector<const ItemInfo*> HeldItems() {
  std::vector<const ItemInfo*> items;
  for (const ItemInfo& item : kItems)
    for (const CwChannel& channel : kCwChannels)
      if (channel.item == item.k) items.push_back(&item);
  return items;
}

constexpr int kFrameColumnPixels = 72;  // "44607.8" and a margin

}  // namespace

FrameValuesTable::FrameValuesTable(QWidget* parent) : QTableWidget(parent) {
  setObjectName(QStringLiteral("frameTable"));
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionMode(QAbstractItemView::NoSelection);
  setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  const std::vector<const ItemInfo*> items = HeldItems();
  setRowCount(static_cast<int>(items.size()));
  QStringList labels;
  auto text = [](std::string_view view) { return QString::fromUtf8(view.data(), static_cast<qsizetype>(view.size())); };
  for (const ItemInfo* item : items) labels << text(Tr(item->title)) + QStringLiteral(" [") + text(item->unit) + QLatin1Char(']');
  setVerticalHeaderLabels(labels);
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 2);
  horizontalHeader()->setDefaultSectionSize(kFrameColumnPixels);
  horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
}

void FrameValuesTable::Clear() { setColumnCount(0); }

void FrameValuesTable::AddFrame(const std::string& line) {
  // The line analysed as a copy of one frame is: its values as the report's.
  TelemetryStore store;
  RunCwAnalysis(store, line + "\n");
  // A piece of the copy that holds no frame (the end of a frame cut short
  // before the first HI was heard, groups beyond a frame's 24th): no column.
  if (store.FrameCount == 0) return;
  const int column = columnCount();
  setColumnCount(column + 1);
  setHorizontalHeaderItem(column, new QTableWidgetItem(QString::number(column + 1)));
  const std::vector<const ItemInfo*> items = HeldItems();
  for (int row = 0; row < static_cast<int>(items.size()); ++row) {
    auto* cell = new QTableWidgetItem(QString::fromStdString(ItemValueText(store, *items[row], 0)).trimmed());
    cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setItem(row, column, cell);
  }
  scrollToItem(item(0, column));
}

}  // namespace murelka
