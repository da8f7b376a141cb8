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
#include "barchart/chart_text.h"
#include "linegraph/item_menu.h"
#include "linegraph/line_graph_window.h"
#include "shell/path_label.h"
#include "shell/app_context.h"
#include "shell/chooser.h"
#include "shell/printing.h"
#include "shell/window_rules.h"

namespace murelka {

namespace {

const char* const kChooseItemFirst = "項目選択をして下さい。";
const char* const kTwoFramesNeeded = "データ数が２個以上のファイルを選択して下さい。";
const char* const kChooseItemForGraph = "項目別の選択を先にして下さい。";
const char* const kAskLineGraph = "折れ線グラフ表示をしますか？";

QString ForDisplay(QString text) {
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return text;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& text, int topTwips) {
  auto* button = new QPushButton(text, parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setGeometry(TwipsRect(8400, topTwips, 1095, 705));
  button->setFont(JapaneseFixedFont(11.25, true));
  button->setAutoDefault(false);
  return button;
}

}  // namespace

TlmGrph::TlmGrph(AppContext& ctx, QString& title, QWidget* opener)
    : QDialog(opener), Title(title), ctx_(ctx) {
  setObjectName(QStringLiteral("TlmGrph"));
  setFont(JapaneseFixedFont(9.75));

  menuBar = new QMenuBar(this);
  menuBar->setObjectName(QStringLiteral("menuBar"));
  A = menuBar->addAction(QStringLiteral("   全項目表示(&A)"));
  A->setObjectName(QStringLiteral("A"));
  S = menuBar->addMenu(QStringLiteral("項目別選択(&S)"));
  S->setObjectName(QStringLiteral("S"));
  AddItemEntries(*S, ItemMenuNames::BarChart, ctx_.store, [this](const ItemInfo& item) { ShowItem(item); });
  Oresen = menuBar->addAction(QStringLiteral("折れ線(&L)"));
  Oresen->setObjectName(QStringLiteral("Oresen"));

  // The controls stand in the client area under the menu bar.
  auto* client = new QWidget(this);
  client->setObjectName(QStringLiteral("client"));
  client->setFixedSize(TwipsSize(9885, 7320));

  TlmFile = new PathLabel(client);
  TlmFile->setObjectName(QStringLiteral("TlmFile"));
  TlmFile->setGeometry(TwipsRect(480, 240, 4635, 615));
  TlmFile->setFrameStyle(QFrame::Box | QFrame::Plain);
  TlmFile->setTextInteractionFlags(Qt::TextSelectableByMouse);

  Label1 = new QLabel(QStringLiteral("：ファイル名"), client);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setGeometry(TwipsRect(5340, 420, 1935, 315));
  Label1->setFont(JapaneseFixedFont(11.25, true));

  Text1 = new QPlainTextEdit(client);
  Text1->setObjectName(QStringLiteral("Text1"));
  Text1->setGeometry(TwipsRect(420, 1200, 7515, 5715));
  Text1->setReadOnly(true);
  Text1->setLineWrapMode(QPlainTextEdit::NoWrap);
  Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Text1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  QPalette blue = Text1->palette();
  blue.setColor(QPalette::Text, QColor(0, 0, 255));
  Text1->setPalette(blue);

  AllComd = MakeButton(client, "AllComd", QStringLiteral("全項目"), 1920);
  SeleComd = MakeButton(client, "SeleComd", QStringLiteral("項目別"), 2640);
  SaveComd = MakeButton(client, "SaveComd", QStringLiteral("保存"), 3360);
  PrntComd = MakeButton(client, "PrntComd", QStringLiteral("印刷"), 4080);
  OresenComd = MakeButton(client, "OresenComd", QStringLiteral("折れ線"), 4800);
  NoFile = MakeButton(client, "NoFile", QStringLiteral("戻る"), 5520);
  EndComd = MakeButton(client, "EndComd", QStringLiteral("終了"), 6240);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->setMenuBar(menuBar);
  layout->addWidget(client);

  connect(AllComd, &QPushButton::clicked, this, &TlmGrph::ShowAllItems);
  connect(A, &QAction::triggered, this, [this] {
    Title.clear();
    ShowAllItems();
  });
  connect(SeleComd, &QPushButton::clicked, this, [this] { S->popup(QCursor::pos()); });
  connect(SaveComd, &QPushButton::clicked, this, &TlmGrph::SaveChart);
  connect(PrntComd, &QPushButton::clicked, this, &TlmGrph::PrintChart);
  connect(OresenComd, &QPushButton::clicked, this, &TlmGrph::LineGraph);
  connect(Oresen, &QAction::triggered, this, &TlmGrph::LineGraph);
  connect(NoFile, &QPushButton::clicked, this, &TlmGrph::GoBack);
  connect(EndComd, &QPushButton::clicked, this, [this] { ctx_.ui.endProgram(); });

  SetUpSubWindow(*this, QStringLiteral("murelka 棒グラフ表示"), 9885, 7320);
  setFixedSize(client->width(), client->height() + menuBar->sizeHint().height());
  CentreOnScreen(*this);
}

void TlmGrph::setChartText(const QString& text) {
  chartText_ = text;
  Text1->setPlainText(ForDisplay(text));
}

void TlmGrph::keyPressEvent(QKeyEvent* event) {
  if (!PressCancelOnEscape(*event, *NoFile)) QDialog::keyPressEvent(event);
}

void TlmGrph::ShowAllItems() {
  ctx_.ui.setBusy(true);
  setChartText(QString());
  setChartText(QString::fromStdString(BuildAllItemsChart(ctx_.store)));
  ctx_.ui.setBusy(false);
}

void TlmGrph::ShowItem(const ItemInfo& item) {
  Title = QString::fromUtf8(item.title.data(), static_cast<qsizetype>(item.title.size()));
  setChartText(QString());
  setChartText(QString::fromStdString(BuildItemChart(ctx_.store, item)));
  if (ctx_.store.LastFrame == 0) return;
  if (ctx_.ui.ask(this, QString::fromUtf8(kAskLineGraph))) OpenLineGraph();
}

bool TlmGrph::GuardChart() {
  if (!chartText_.isEmpty()) return true;
  ctx_.ui.complain(this, QString::fromUtf8(kChooseItemFirst));
  return false;
}

void TlmGrph::SaveChart() {
  if (!GuardChart()) return;
  ShowChooser(ctx_, *this, ChooserMode::GRAPH, {.text = [this] { return chartText_; }});
}

void TlmGrph::PrintChart() {
  if (!GuardChart()) return;
  PrintTextAfterDialog(ctx_.ui, this, chartText_);
}

void TlmGrph::LineGraph() {
  // Title lives on from an earlier chart, maybe of an item this file lacks.
  const ItemInfo* item = FindItemByTitle(Title.toStdString());
  const bool lacked = item != nullptr && !ctx_.store.ItemHeld[item->k];
  const char* refusal = ctx_.store.LastFrame == 0    ? kTwoFramesNeeded
                        : Title.isEmpty() || lacked ? kChooseItemForGraph
                                                    : nullptr;
  if (refusal != nullptr) {
    ctx_.ui.complain(this, QString::fromUtf8(refusal));
    return;
  }
  OpenLineGraph();
}

void TlmGrph::OpenLineGraph() {
  TlmOres graph(ctx_, Title, this);
  ctx_.ui.showModal(graph);
}

void TlmGrph::GoBack() {
  Title.clear();
  done(QDialog::Rejected);
}

void WireBarChart(AppContext& ctx) {
  auto title = std::make_shared<QString>();
  ctx.openBarChart = [&ctx, title](QWidget& opener, const QString& fileCaption) {
    TlmGrph window(ctx, *title, &opener);
    window.setChartText(QString());
    window.TlmFile->setPath(fileCaption);
    ctx.ui.showModal(window);
  };
}

}  // namespace murelka
