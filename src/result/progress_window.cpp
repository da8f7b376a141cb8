/*
 * Builds the analysis progress dialog from fixed twip rectangles and then only updates it. The
 * constructor lays out a message, a percentage, a white boxed frame and a dark bar that starts at
 * zero width inside the frame. ShowStep changes only the percentage text and the bar's width, and
 * it measures against the frame's pixel width. OfferCancel adds the hidden cancel row beneath the
 * bar.
 */
#include "result/progress_window.h"

#include <QLabel>
#include <QPushButton>

#include "analysis/analysis.h"
#include "ui/window_rules.h"

namespace murelka {

ProgressWindow::ProgressWindow(QWidget* opener) : QDialog(opener) {
  setObjectName(QStringLiteral("ProgressWindow"));
  setFont(JapaneseFixedFont(9.75));
  // The frame and the bar share this origin. The bar starts 20 twips further in, so it sits inside
  // the frame's border.
  const int frameLeft = 240, frameTop = 840;

  messageLabel = new QLabel(tr("解析中。しばらくお待ち下さい。"), this);
  messageLabel->setObjectName(QStringLiteral("messageLabel"));
  messageLabel->setGeometry(TwipsRect(frameLeft, 120, 3000, 330));
  messageLabel->setAlignment(Qt::AlignCenter);
  percentLabel = new QLabel(this);
  percentLabel->setObjectName(QStringLiteral("percentLabel"));
  percentLabel->setGeometry(TwipsRect(frameLeft, 480, 3000, 300));
  percentLabel->setAlignment(Qt::AlignCenter);
  barFrameLabel = new QLabel(this);
  barFrameLabel->setObjectName(QStringLiteral("barFrameLabel"));
  barFrameLabel->setGeometry(TwipsRect(frameLeft, frameTop, 3000, 255));
  barFrameLabel->setFrameStyle(QFrame::Box | QFrame::Plain);
  barFrameLabel->setAutoFillBackground(true);
  QPalette white = barFrameLabel->palette();
  white.setColor(QPalette::Window, Qt::white);
  barFrameLabel->setPalette(white);
  barLabel = new QLabel(this);
  barLabel->setObjectName(QStringLiteral("barLabel"));
  const QRect bar = TwipsRect(frameLeft + 20, frameTop + 20, 0, 215);
  // Only the position and height come from the twip rectangle. The width is zero, so the bar stays
  // empty until the first ShowStep.
  barLabel->setGeometry(bar.x(), bar.y(), 0, bar.height());
  barLabel->setAutoFillBackground(true);
  QPalette blue = barLabel->palette();
  blue.setColor(QPalette::Window, QColor(0, 0, 64));
  barLabel->setPalette(blue);

  cancelButton = new QPushButton(tr("中止"), this);
  cancelButton->setObjectName(QStringLiteral("cancelButton"));
  cancelButton->setGeometry(TwipsRect(frameLeft + 1000, 1275, 1000, 375));
  // Hidden at first because its row ends at 1275 + 375 = 1650 twips, below the base height of
  // 1395.
  cancelButton->hide();
  connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);

  SetUpSubWindow(*this, QStringLiteral("Indicator"), 3480, 1395);
}

void ProgressWindow::OfferCancel() {
  cancelButton->show();
  // 1395 + 465 = 1860 twips, enough for the button row that ends at 1650.
  setFixedSize(TwipsSize(3480, 1395 + 465));
}

void ProgressWindow::ShowStep(int frameIndex, int frameCount) {
  // Uses the frame's width as laid out in pixels, so the full bar matches the frame.
  const ProgressStep step = ComputeProgressStep(frameIndex, frameCount, barFrameLabel->width());
  percentLabel->setText(QString::number(step.percent) + QStringLiteral(" %"));
  barLabel->resize(step.barWidth, barLabel->height());
}

}  // namespace murelka
