/*
 * Builds the chart windows' item menu from the item table. The four group submenus are made first.
 * Each item in kMenuOrder then goes into the submenu of its group, or onto the menu itself when no
 * submenu matches that group.
 */
#include "ui/item_menu.h"

#include <QAction>
#include <QMenu>
#include <QString>

#include <array>

#include "analysis/translation.h"
#include "ui/window_text.h"

namespace murelka {

namespace {

struct GroupMenu {
  ItemGroup group;
  const char* name;
  const char* caption;
};

constexpr std::array<GroupMenu, 4> kGroupMenus{{
    {ItemGroup::Amp, "Amp", QT_TRANSLATE_NOOP("murelka", "電流")},
    {ItemGroup::Vol, "Vol", QT_TRANSLATE_NOOP("murelka", "電圧")},
    {ItemGroup::Watt, "Watt", QT_TRANSLATE_NOOP("murelka", "電力")},
    {ItemGroup::Temp, "Temp", QT_TRANSLATE_NOOP("murelka", "温度")},
}};

// A string_view need not end in a null, so its length is passed explicitly.
QString FromView(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

}  // namespace

void AddItemEntries(QMenu& menu, ItemMenuNames names, const TelemetryStore& store,
                    const std::function<void(const ItemInfo&)>& chosen) {
  std::array<QMenu*, kGroupMenus.size()> submenus{};
  for (std::size_t i = 0; i < kGroupMenus.size(); ++i) {
    submenus[i] = menu.addMenu(WindowText(kGroupMenus[i].caption));
    submenus[i]->setObjectName(QString::fromLatin1(kGroupMenus[i].name));
  }
  for (int k : kMenuOrder) {
    const ItemInfo& item = kItems[k];
    QMenu* into = &menu;
    for (std::size_t i = 0; i < kGroupMenus.size(); ++i)
      if (kGroupMenus[i].group == item.group) into = submenus[i];
    const bool lineGraph = names == ItemMenuNames::LineGraph;
    // Both windows build their menus from the same table; only the caption and the control name
    // differ between them.
    QAction* entry = into->addAction(FromView(Tr(lineGraph ? item.lineGraphCaption : item.title)));
    entry->setObjectName(FromView(lineGraph ? item.lineGraphName : item.barChartName));
    entry->setEnabled(store.ItemHeld[k]);
    // The menu is the connection's context, so the connection goes when the menu does. chosen is
    // copied into the lambda.
    QObject::connect(entry, &QAction::triggered, &menu, [chosen, &item] { chosen(item); });
  }
}

}  // namespace murelka
