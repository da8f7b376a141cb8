// The line graph window: the graph of one item across the analysed frames,
// other items from its menu, the picture saved as BMP or printed.
#pragma once

#include <QDialog>
#include <QImage>

#include <functional>
#include <QString>

#include "drawing/graph_drawing.h"

class QAction;
class QPainter;
class QMenu;
class QMenuBar;

namespace murelka {

struct AppContext;

class LineGraphWindow : public QDialog {
  Q_OBJECT

 public:
  // Draws, while it loads, the item whose title text is `title` (the bar chart
  // window's itemTitle); only the frame when no item has that title.
  LineGraphWindow(AppContext& ctx, const QString& title, QWidget* opener);

  QMenuBar* menuBar;
  QMenu* itemMenu;  // the item menu
  QAction* saveAction;
  QAction* printAction;
  QAction* backAction;
  QAction* endAction;

  // The persistent picture: what the window shows, saves and prints.
  const QImage& image() const { return image_; }
  // The client area under the menu bar, where the picture is shown.
  QWidget* canvas() const { return canvas_; }

 private:
  // Runs one drawing on the picture and, drawn the same way, on the screen's.
  void Paint(const std::function<void(QPainter&, QSize, GraphState&)>& draw);
  void Redraw(const ItemInfo& item);
  void SaveGraph();
  void PrintGraph();

  AppContext& ctx_;
  QImage image_;
  // The picture as the canvas shows it, drawn at the screen's device pixel
  // ratio (null at a ratio of 1, where the canvas shows image_).
  QImage screen_;
  GraphState state_;
  QWidget* canvas_;
};

// "BMP画像形式で保存します。ファイル名の拡張子を BMPにして下さい。"
extern const char* const kSaveBmpNotice;

}  // namespace murelka
