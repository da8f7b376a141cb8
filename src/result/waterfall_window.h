// The waterfall window: the picture of a recording that murelka-cli waterfall
// draws (its spectrogram, the tone's track, the characters copied; one
// drawing routine, linegraph/waterfall_drawing, run by the picture helper so
// that the windows load no audio or FFT library), scrolled across, saved as
// PNG (or BMP) through the chooser and printed, like the line graph.
#pragma once

#include <QByteArray>
#include <QDialog>
#include <QImage>

class QLabel;
class QPushButton;
class QScrollArea;

namespace murelka {

struct AppContext;

class WaterfallWindow : public QDialog {
  Q_OBJECT

 public:
  WaterfallWindow(AppContext& ctx, QWidget* opener, const QImage& picture);

  QScrollArea* scrollArea;
  QLabel* pictureLabel;
  QPushButton* saveButton;
  QPushButton* printButton;
  QPushButton* backButton;

  const QImage& picture() const { return picture_; }

 private:
  void Save();

  AppContext& ctx_;
  QImage picture_;
};

// The waterfall of the recording at `diskPath`, drawn by murelka-graph with
// the progress window (its cancel button stops it: no window then), shown
// modally over `opener`; a message when it cannot be drawn.
void ShowWaterfall(AppContext& ctx, QWidget& opener, const QByteArray& diskPath);

// The helper program `name` from the program's own location (libexec/murelka
// beside bin, or beside the program as the build leaves it); empty when none.
QString HelperProgramPath(const QString& name);

}  // namespace murelka
