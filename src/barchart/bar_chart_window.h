// The bar chart window: the bar chart text of all items or of one, saved and
// printed; the door to the line graph of the chosen item.
#pragma once

#include <QDialog>
#include <QString>

#include "ui/path_label.h"

class QAction;
class QLabel;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QPushButton;

namespace murelka {

struct AppContext;
struct ItemInfo;

class BarChartWindow : public QDialog {
  Q_OBJECT

 public:
  // `title` is the window's itemTitle: the title text of the chosen item, or
  // empty. It is kept by the opener, so it outlives the window.
  BarChartWindow(AppContext& ctx, QString& title, QWidget* opener);

  QString& itemTitle;

  QMenuBar* menuBar;
  QAction* allItemsAction;   // all items
  QMenu* itemMenu;           // the item menu
  QAction* lineGraphAction;  // line graph
  PathLabel* dumpPathLabel;  // the path cut in the middle when long; the whole path as tool tip
  QLabel* fileNameLabel;
  QPlainTextEdit* chartTextEdit;
  QPushButton* allItemsButton;
  QPushButton* chooseItemButton;
  QPushButton* saveButton;
  QPushButton* printButton;
  QPushButton* lineGraphButton;
  QPushButton* backButton;
  QPushButton* endButton;

  // The chart text exactly as held (lines ending in CR LF); chartTextEdit shows it.
  QString chartText() const { return chartText_; }
  void setChartText(const QString& text);

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void ShowAllItems();
  void ShowItem(const ItemInfo& item);
  bool GuardChart();
  void SaveChart();
  void PrintChart();
  void LineGraph();
  void OpenLineGraph();
  void Back();

  AppContext& ctx_;
  QString chartText_;
};

// Sets the result window's graph command (ctx.openBarChart) to open this
// window, with an itemTitle that lasts for the run.
void WireBarChart(AppContext& ctx);

}  // namespace murelka
