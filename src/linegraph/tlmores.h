// The line graph window: the graph of one item across the analysed frames,
// other items from its menu, the picture saved as BMP or printed.
#pragma once

#include <QDialog>
#include <QImage>
#include <QString>
#include <string>

#include "linegraph/graph_drawing.h"

class QAction;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPainter;

namespace murelka {

struct AppContext;

class TlmOres : public QDialog {
  Q_OBJECT

 public:
  // Draws, while it loads, the item whose title text is `title` (the bar chart
  // window's Title); only the frame when no item has that title.
  TlmOres(AppContext& ctx, const QString& title, QWidget* opener);

  QMenuBar* menuBar;
  QMenu* Oresen;   // the item menu
  QAction* Save;
  QAction* Print;
  QAction* Back;
  QAction* End;
  QLineEdit* NowFile;  // never visible: the chooser puts the chosen name here

  // The persistent picture: what the window shows, saves and prints. Made
  // when it is asked for (saving, printing): the window keeps only what its
  // last drawing was, and the client area paints that straight onto the screen.
  QImage image() const;
  // Draws the persistent picture with `painter` onto a surface of the
  // picture's size that holds the background colour; returns the state that
  // the drawing leaves.
  GraphState PaintPicture(QPainter& painter) const;
  // The client area under the menu bar, where the picture is shown.
  QWidget* canvas() const { return canvas_; }

 private:
  // The last drawing: at opening the frame and the item titled `title`,
  // afterwards item `k`'s command; `stateBefore` is the state it started from.
  struct Drawing {
    bool opening = true;
    std::string title;
    int k = -1;
    GraphState stateBefore;
  };

  void Draw(bool opening, std::string title, int k);
  void Redraw(const ItemInfo& item);
  void SaveGraph();
  void PrintGraph();

  AppContext& ctx_;
  Drawing drawing_;
  GraphState state_;
  QWidget* canvas_;
};

// "BMP画像形式で保存します。ファイル名の拡張子を BMPにして下さい。"
extern const char* const kSaveBmpNotice;

}  // namespace murelka
