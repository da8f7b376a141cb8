/*
 * Builds the version window: the distributor's "version" lines in a sunken box that takes all
 * spare height, with the ＯＫ button below.
 */
#include "help/version_window.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "help/help_window_parts.h"
#include "ui/window_rules.h"

namespace murelka {

VersionWindow::VersionWindow(QWidget* opener) : QDialog(opener) {
  setObjectName(QStringLiteral("VersionWindow"));
  setFont(JapaneseFixedFont(9));
  auto* layout = new QVBoxLayout(this);
  auto* frame = new QFrame;
  frame->setFrameStyle(QFrame::Box | QFrame::Sunken);
  auto* inner = new QVBoxLayout(frame);
  QLabel* history = AddLabel(inner, DistributorLines(QStringLiteral("version")).join(QLatin1Char('\n')));
  history->setObjectName(QStringLiteral("historyLabel"));
  history->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  // Stretch factor 1 gives the framed history any height the window has beyond the button's.
  layout->addWidget(frame, 1);
  okButton = AddOk(this, layout);

  SetUpSubWindow(*this, tr("murelka バージョン情報"), 7380, 6105);
}

}  // namespace murelka
