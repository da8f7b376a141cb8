/*
 * Builds the analysis progress window: a fixed caption, a percentage label, and a bar that grows
 * inside a white frame. ShowStep is called for each reported frame. It takes the percentage and
 * the bar's width from ComputeProgressStep, measured against the frame's width in pixels.
 */
#include "shell/progress_window.h"

#include <QLabel>

#include "analysis/analysis.h"
#include "shell/window_rules.h"

namespace murelka {

Tlmindi::Tlmindi(QWidget* opener) : QDialog(opener) {
  setObjectName(QStringLiteral("Tlmindi"));
  setFont(JapaneseFixedFont(9.75));
  const int frameLeft = 240, frameTop = 840;

  Label1 = new QLabel(QStringLiteral("解析中。しばらくお待ち下さい。"), this);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setGeometry(TwipsRect(frameLeft, 120, 3000, 330));
  Label1->setAlignment(Qt::AlignCenter);
  Label2 = new QLabel(this);
  Label2->setObjectName(QStringLiteral("Label2"));
  Label2->setGeometry(TwipsRect(frameLeft, 480, 3000, 300));
  Label2->setAlignment(Qt::AlignCenter);
  Label3 = new QLabel(this);
  Label3->setObjectName(QStringLiteral("Label3"));
  Label3->setGeometry(TwipsRect(frameLeft, frameTop, 3000, 255));
  Label3->setFrameStyle(QFrame::Box | QFrame::Plain);
  Label3->setAutoFillBackground(true);
  QPalette white = Label3->palette();
  white.setColor(QPalette::Window, Qt::white);
  Label3->setPalette(white);
  Label4 = new QLabel(this);
  Label4->setObjectName(QStringLiteral("Label4"));
  // The bar starts 20 twips inside the frame's left and top edges with no width; only its position
  // and height are taken from this rect. At 96 dpi it sits at 17, 57 and is 14 pixels high.
  const QRect bar = TwipsRect(frameLeft + 20, frameTop + 20, 0, 215);
  Label4->setGeometry(bar.x(), bar.y(), 0, bar.height());
  Label4->setAutoFillBackground(true);
  QPalette blue = Label4->palette();
  blue.setColor(QPalette::Window, QColor(0, 0, 64));
  Label4->setPalette(blue);

  SetUpSubWindow(*this, QStringLiteral("Indicator"), 3480, 1395);
}

void Tlmindi::ShowStep(int frameIndex, int frameCount) {
  const ProgressStep step = ComputeProgressStep(frameIndex, frameCount, Label3->width());
  Label2->setText(QString::number(step.percent) + QStringLiteral(" %"));
  Label4->resize(step.barWidth, Label4->height());
}

}  // namespace murelka
