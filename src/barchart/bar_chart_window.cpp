/*
 * A modal dialog shows a chart from BuildAllItemsChart or BuildItemChart in chartTextEdit, while
 * chartText_ keeps the exact text for saving and printing. itemTitle refers to a QString owned by
 * WireBarChart's closure, so the last chosen item survives from one opening of the window to the
 * next within a run. Back and the all-items menu entry clear it. LineGraph checks the frame count
 * and the chosen item before opening the line graph, and ShowItem offers the graph straight after
 * drawing an item. Saving and printing refuse while chartText_ is empty.
 */
#include "barchart/bar_chart_window.h"

#include <QAction>
#include <QCursor>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

#include "analysis/items.h"
#include "analysis/chart_text.h"
#include "ui/item_menu.h"
#include "linegraph/line_graph_window.h"
#include "ui/path_label.h"
#include "ui/app_context.h"
#include "ui/chooser.h"
#include "ui/controls.h"
#include "ui/printing.h"
#include "ui/window_rules.h"
#include "ui/window_text.h"

namespace murelka {

namespace {

const char* const kChooseItemFirst = QT_TRANSLATE_NOOP("murelka", "項目選択をして下さい。");
const char* const kTwoFramesNeeded = QT_TRANSLATE_NOOP("murelka", "データ数が２個以上のファイルを選択して下さい。");
const char* const kChooseItemForGraph = QT_TRANSLATE_NOOP("murelka", "項目別の選択を先にして下さい。");
const char* const kAskLineGraph = QT_TRANSLATE_NOOP("murelka", "折れ線グラフ表示をしますか？");

// The buttons stand in a column at the right, each `topTwips` down.
QPushButton* MakeColumnButton(QWidget* parent, const char* name, const QString& text, int topTwips) {
  // The column stands at 8400 twips. Tops step by 720 twips and buttons are 705 high, which leaves
  // 15 twips between them.
  QPushButton* button = MakeButton(parent, name, text, TwipsRect(8400, topTwips, 1095, 705));
  button->setFont(JapaneseFixedFont(11.25, true));
  // With autoDefault off, Enter does not press whichever column button has focus.
  button->setAutoDefault(false);
  return button;
}

}  // namespace

BarChartWindow::BarChartWindow(AppContext& ctx, QString& title, QWidget* opener)
    : QDialog(opener), itemTitle(title), ctx_(ctx) {
  setObjectName(QStringLiteral("BarChartWindow"));
  setFont(JapaneseFixedFont(9.75));

  menuBar = new QMenuBar(this);
  menuBar->setObjectName(QStringLiteral("menuBar"));
  allItemsAction = menuBar->addAction(tr("   全項目表示(&A)"));
  allItemsAction->setObjectName(QStringLiteral("allItemsAction"));
  itemMenu = menuBar->addMenu(tr("項目別選択(&S)"));
  itemMenu->setObjectName(QStringLiteral("itemMenu"));
  // Each entry of the item menu calls ShowItem with its own item.
  AddItemEntries(*itemMenu, ItemMenuNames::BarChart, ctx_.store, [this](const ItemInfo& item) { ShowItem(item); });
  lineGraphAction = menuBar->addAction(tr("折れ線(&L)"));
  lineGraphAction->setObjectName(QStringLiteral("lineGraphAction"));

  // The controls stand in the client area under the menu bar.
  auto* client = new QWidget(this);
  client->setObjectName(QStringLiteral("client"));
  client->setFixedSize(TwipsSize(9885, 7320));

  dumpPathLabel = new PathLabel(client);
  dumpPathLabel->setObjectName(QStringLiteral("dumpPathLabel"));
  dumpPathLabel->setGeometry(TwipsRect(480, 240, 4635, 615));
  dumpPathLabel->setFrameStyle(QFrame::Box | QFrame::Plain);
  dumpPathLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);

  fileNameLabel = new QLabel(tr("：ファイル名"), client);
  fileNameLabel->setObjectName(QStringLiteral("fileNameLabel"));
  fileNameLabel->setGeometry(TwipsRect(5340, 420, 1935, 315));
  fileNameLabel->setFont(JapaneseFixedFont(11.25, true));

  chartTextEdit = new QPlainTextEdit(client);
  chartTextEdit->setObjectName(QStringLiteral("chartTextEdit"));
  chartTextEdit->setGeometry(TwipsRect(420, 1200, 7515, 5715));
  chartTextEdit->setReadOnly(true);
  chartTextEdit->setLineWrapMode(QPlainTextEdit::NoWrap);
  chartTextEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  chartTextEdit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  QPalette blue = chartTextEdit->palette();
  blue.setColor(QPalette::Text, QColor(0, 0, 255));
  chartTextEdit->setPalette(blue);

  allItemsButton = MakeColumnButton(client, "allItemsButton", tr("全項目"), 1920);
  chooseItemButton = MakeColumnButton(client, "chooseItemButton", tr("項目別"), 2640);
  saveButton = MakeColumnButton(client, "saveButton", tr("保存"), 3360);
  printButton = MakeColumnButton(client, "printButton", tr("印刷"), 4080);
  lineGraphButton = MakeColumnButton(client, "lineGraphButton", tr("折れ線"), 4800);
  backButton = MakeColumnButton(client, "backButton", tr("戻る"), 5520);
  endButton = MakeColumnButton(client, "endButton", tr("終了"), 6240);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->setMenuBar(menuBar);
  layout->addWidget(client);

  connect(allItemsButton, &QPushButton::clicked, this, &BarChartWindow::ShowAllItems);
  connect(allItemsAction, &QAction::triggered, this, [this] {
    // The menu entry clears itemTitle, but the all-items button on the line above does not. After
    // that button, LineGraph still uses the earlier item.
    itemTitle.clear();
    ShowAllItems();
  });
  connect(chooseItemButton, &QPushButton::clicked, this, [this] { itemMenu->popup(QCursor::pos()); });
  connect(saveButton, &QPushButton::clicked, this, &BarChartWindow::SaveChart);
  connect(printButton, &QPushButton::clicked, this, &BarChartWindow::PrintChart);
  connect(lineGraphButton, &QPushButton::clicked, this, &BarChartWindow::LineGraph);
  connect(lineGraphAction, &QAction::triggered, this, &BarChartWindow::LineGraph);
  connect(backButton, &QPushButton::clicked, this, &BarChartWindow::Back);
  connect(endButton, &QPushButton::clicked, this, [this] { ctx_.ui.endProgram(); });

  SetUpSubWindow(*this, tr("murelka 棒グラフ表示"), 9885, 7320);
  // The layout puts the menu bar above the client, so the window's height is the client's plus the
  // menu bar's height.
  setFixedSize(client->width(), client->height() + menuBar->sizeHint().height());
  CentreOnScreen(*this);
}

void BarChartWindow::setChartText(const QString& text) {
  chartText_ = text;
  chartTextEdit->setPlainText(ForDisplay(text));
}

void BarChartWindow::keyPressEvent(QKeyEvent* event) {
  // When PressCancelOnEscape handles the key through backButton, QDialog's own Escape handling is
  // skipped. That handling would reject the dialog without clearing itemTitle.
  if (!PressCancelOnEscape(*event, *backButton)) QDialog::keyPressEvent(event);
}

void BarChartWindow::ShowAllItems() {
  ctx_.ui.setBusy(true);
  // The edit is emptied before the chart is built, so it stays blank while the busy state is on.
  setChartText(QString());
  setChartText(QString::fromStdString(BuildAllItemsChart(ctx_.store)));
  ctx_.ui.setBusy(false);
}

void BarChartWindow::ShowItem(const ItemInfo& item) {
  // The item's title bytes are read as UTF-8 and become the itemTitle that LineGraph looks up
  // again.
  itemTitle = QString::fromUtf8(item.title.data(), static_cast<qsizetype>(item.title.size()));
  setChartText(QString());
  setChartText(QString::fromStdString(BuildItemChart(ctx_.store, item)));
  // With LastFrame at 0, no line graph is offered; this is the same case in which LineGraph
  // refuses with kTwoFramesNeeded.
  if (ctx_.store.LastFrame == 0) return;
  if (ctx_.ui.ask(this, WindowText(kAskLineGraph))) OpenLineGraph();
}

bool BarChartWindow::GuardChart() {
  // An empty chartText_ means nothing is shown yet. This is the case after every opening, since
  // WireBarChart empties the chart.
  if (!chartText_.isEmpty()) return true;
  ctx_.ui.complain(this, WindowText(kChooseItemFirst));
  return false;
}

void BarChartWindow::SaveChart() {
  if (!GuardChart()) return;
  // The text is passed as a lambda, so the chooser reads chartText_ when it needs it, not at this
  // call.
  ShowChooser(ctx_, *this, ChooserMode::ChartText, {.text = [this] { return chartText_; }});
}

void BarChartWindow::PrintChart() {
  if (!GuardChart()) return;
  PrintTextAfterDialog(ctx_.ui, this, chartText_);
}

void BarChartWindow::LineGraph() {
  // itemTitle lives on from an earlier chart, maybe of an item this file lacks.
  const ItemInfo* item = FindItemByTitle(itemTitle.toStdString());
  // Only a title that names a known item can count as lacked. A title that names no item passes
  // this test.
  const bool lacked = item != nullptr && !ctx_.store.ItemHeld[item->k];
  // The checks go in order: too few frames wins over a missing item. For example, LastFrame 0 with
  // an empty title gives kTwoFramesNeeded.
  const char* refusal = ctx_.store.LastFrame == 0       ? kTwoFramesNeeded
                        : itemTitle.isEmpty() || lacked ? kChooseItemForGraph
                                                        : nullptr;
  if (refusal != nullptr) {
    ctx_.ui.complain(this, WindowText(refusal));
    return;
  }
  OpenLineGraph();
}

void BarChartWindow::OpenLineGraph() {
  LineGraphWindow graph(ctx_, itemTitle, this);
  ctx_.ui.showModal(graph);
}

void BarChartWindow::Back() {
  itemTitle.clear();
  // Rejecting the dialog ends the showModal call in WireBarChart's closure.
  done(QDialog::Rejected);
}

void WireBarChart(AppContext& ctx) {
  // The closure holds the shared pointer by value, so the title lives as long as ctx.openBarChart
  // does.
  auto title = std::make_shared<QString>();
  ctx.openBarChart = [&ctx, title](QWidget& opener, const QString& fileCaption) {
    BarChartWindow window(ctx, *title, &opener);
    // Each opening starts with an empty chart, so saving and printing refuse until a chart is
    // shown.
    window.setChartText(QString());
    window.dumpPathLabel->setPath(fileCaption);
    ctx.ui.showModal(window);
  };
}

}  // namespace murelka
