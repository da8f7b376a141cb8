/*
 * Shows one item's line graph in a dialog whose client area is a fixed-size picture under a menu
 * bar. Every drawing goes through Paint. Paint runs the drawing on the persistent image, and on a
 * high-resolution screen runs it again on a screen-resolution copy from the same starting
 * GraphState, so that both come out alike. Only the image's drawing updates the kept state. Menu
 * entries redraw with another item. Saving and printing both use the persistent image, never the
 * screen copy.
 */
#include "linegraph/line_graph_window.h"

#include <QAction>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QVBoxLayout>

#include "drawing/picture_file.h"
#include "ui/item_menu.h"
#include "ui/app_context.h"
#include "ui/chooser.h"
#include "ui/file_names.h"
#include "ui/messages.h"
#include "ui/printing.h"
#include "ui/window_rules.h"
#include "ui/window_text.h"

namespace murelka {

const char* const kSaveBmpNotice = QT_TRANSLATE_NOOP("murelka", "BMP画像形式で保存します。ファイル名の拡張子を BMPにして下さい。");

namespace {

// The client area: copies the persistent picture, nothing else.
class GraphCanvas : public QWidget {
 public:
  // `screen`: the picture at the screen's pixel ratio, when it is not 1.
  GraphCanvas(const QImage& image, const QImage& screen, QWidget* parent)
      : QWidget(parent), image_(image), screen_(screen) {
    setObjectName(QStringLiteral("GraphCanvas"));
    setFixedSize(image.size());
    // Each paint event covers the whole widget with the picture, so Qt need not clear the
    // background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.drawImage(0, 0, screen_.isNull() ? image_ : screen_);
  }

 private:
  // These are references, not copies, so the canvas always paints the window's current pictures;
  // both are window members and the window is the canvas's parent.
  const QImage& image_;
  const QImage& screen_;
};

QAction* AddCommand(QMenuBar* bar, const char* name, const QString& caption) {
  QAction* action = bar->addAction(caption);
  action->setObjectName(QString::fromLatin1(name));
  return action;
}

}  // namespace

LineGraphWindow::LineGraphWindow(AppContext& ctx, const QString& title, QWidget* opener)
    : QDialog(opener), ctx_(ctx), image_(NewGraphImage()) {
  setObjectName(QStringLiteral("LineGraphWindow"));
  setFont(JapaneseFixedFont(9.75));  // the menus in the face and size the drawing starts with
  QPalette white = palette();
  white.setColor(QPalette::Window, kGraphBackground);
  setPalette(white);

  menuBar = new QMenuBar(this);
  menuBar->setObjectName(QStringLiteral("menuBar"));
  itemMenu = menuBar->addMenu(tr("折れ線項目選択(&L)"));
  itemMenu->setObjectName(QStringLiteral("itemMenu"));
  AddItemEntries(*itemMenu, ItemMenuNames::LineGraph, ctx_.store, [this](const ItemInfo& item) { Redraw(item); });
  saveAction = AddCommand(menuBar, "saveAction", tr("保存(&S)"));
  printAction = AddCommand(menuBar, "printAction", tr("印刷(&P)"));
  backAction = AddCommand(menuBar, "backAction", tr("戻る(&C)"));
  endAction = AddCommand(menuBar, "endAction", tr("終了(&E)"));
  connect(saveAction, &QAction::triggered, this, &LineGraphWindow::SaveGraph);
  connect(printAction, &QAction::triggered, this, &LineGraphWindow::PrintGraph);
  connect(backAction, &QAction::triggered, this, [this] { done(QDialog::Rejected); });
  connect(endAction, &QAction::triggered, this, [this] { ctx_.ui.endProgram(); });

  // On a high-resolution screen (a device pixel ratio above 1) the canvas
  // shows a picture drawn at the screen's own resolution, sharp; the picture
  // that is saved and printed keeps its 96 dpi size.
  if (const qreal ratio = devicePixelRatioF(); ratio != 1.0) {
    // Example: a 640×480 picture at ratio 1.5 gives a 960×720 screen picture, and its device pixel
    // ratio makes it paint as 640×480 logical pixels.
    screen_ = QImage((QSizeF(image_.size()) * ratio).toSize(), image_.format());
    screen_.setDevicePixelRatio(ratio);
    screen_.fill(kGraphBackground);
  }
  canvas_ = new GraphCanvas(image_, screen_, this);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->setMenuBar(menuBar);
  layout->addWidget(canvas_);

  // The client area is the picture; the menu bar comes on top of it.
  SetUpSubWindow(*this, tr("murelka 折れ線グラフ表示"), kGraphWidthTwips, kGraphHeightTwips);
  // Applied after SetUpSubWindow, so the final size is the picture's pixels plus the menu bar's
  // height.
  setFixedSize(image_.width(), image_.height() + menuBar->sizeHint().height());
  CentreOnScreen(*this);

  // The lambda captures this string by reference; Paint runs the lambda before the constructor
  // returns.
  const std::string heading = title.toStdString();
  Paint([&](QPainter& painter, QSize size, GraphState& state) {
    DrawInitialGraph(painter, size, ctx_.store, heading, state);
  });
}

void LineGraphWindow::Paint(const std::function<void(QPainter&, QSize, GraphState&)>& draw) {
  // Both drawings must start from the same state; the screen drawing works on a copy that is
  // thrown away afterwards.
  const GraphState before = state_;
  {
    QPainter painter(&image_);
    draw(painter, image_.size(), state_);
  }
  if (!screen_.isNull()) {
    GraphState state = before;
    QPainter painter(&screen_);
    // This passes image_'s size, not screen_'s: the device pixel ratio set on screen_ scales the
    // logical coordinates up.
    draw(painter, image_.size(), state);  // in the picture's own coordinates
  }
  canvas_->update();
}

void LineGraphWindow::Redraw(const ItemInfo& item) {
  Paint(
      [&](QPainter& painter, QSize size, GraphState& state) { RedrawGraph(painter, size, ctx_.store, item.k, state); });
}

void LineGraphWindow::SaveGraph() {
  ctx_.ui.message(this, WindowText(kSaveBmpNotice));
  const QString name = ShowChooser(ctx_, *this, ChooserMode::GraphPicture);
  // An empty name means no file was chosen, so nothing is written.
  if (name.isEmpty()) return;
  // A relative name is taken within the current folder; absoluteFilePath leaves an absolute name
  // as it is.
  const QString path = QDir(CurrentFolder()).absoluteFilePath(name);
  QString reason;
  if (!WriteGraphPicture(DiskPath(path), image_, reason))
    ctx_.ui.complain(this, SaveFailedMessage(QDir::toNativeSeparators(path), reason));
}

// This prints image_, the 96 dpi picture, not the screen copy.
void LineGraphWindow::PrintGraph() { PrintImageAfterDialog(ctx_.ui, this, image_); }

}  // namespace murelka
