// The bar chart window: the bar chart text of all items or of one, saved and
// printed; the door to the line graph of the chosen item.
#pragma once

#include <QDialog>
#include <QString>

#include "shell/path_label.h"

class QAction;
class QLabel;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QPushButton;

namespace murelka {



struct AppContext;
struct ItemInfo;

class TlmGrph : public QDialog {
  Q_OBJECT

 public:
  // `title` is the window's Title: the title text of the chosen item, or
  // empty. It is kept by the opener, so it outlives the window.
  TlmGrph(AppContext& ctx, QString& title, QWidget* opener);

  QString& Title;

  QMenuBar* menuBar;
  QAction* A;       // all items
  QMenu* S;         // the item menu
  QAction* Oresen;  // line graph
  PathLabel* TlmFile;  // the path cut in the middle when long; the whole path as tool tip
  QLabel* Label1;
  QPlainTextEdit* Text1;
  QPushButton* AllComd;
  QPushButton* SeleComd;
  QPushButton* SaveComd;
  QPushButton* PrntComd;
  QPushButton* OresenComd;
  QPushButton* NoFile;
  QPushButton* EndComd;

  // The chart text exactly as held (lines ending in CR LF); Text1 shows it.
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
  void GoBack();

  AppContext& ctx_;
  QString chartText_;
};

// Sets the result window's graph command (ctx.openBarChart) to open this
// window, with a Title that lasts for the run.
void WireBarChart(AppContext& ctx);

}  // namespace murelka
