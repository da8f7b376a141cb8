/*
 * Builds the information window from top to bottom: a boxed heading, the program's name in a
 * larger face, its version, a wrapped description, and the distributor's contact lines between two
 * rules, with the ＯＫ button below.
 */
#include "help/information_window.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "help/help_window_parts.h"
#include "ui/window_rules.h"
#include "version.h"

namespace murelka {

InformationWindow::InformationWindow(QWidget* opener) : QDialog(opener) {
  setObjectName(QStringLiteral("InformationWindow"));
  setFont(JapaneseFixedFont(11.25, true));
  auto* layout = new QVBoxLayout(this);

  QLabel* heading = AddLabel(layout, tr("衛星FO-29 ＰＳＫテレメトリ解析プログラム"), Qt::AlignCenter);
  heading->setFrameStyle(QFrame::Box | QFrame::Plain);
  heading->setContentsMargins(6, 4, 6, 4);
  QLabel* name = AddLabel(layout, QStringLiteral("murelka"), Qt::AlignCenter);
  QFont big = JapaneseFixedFont(14.25, true);
  name->setFont(big);
  AddLabel(layout, QStringLiteral("Ver " MURELKA_VERSION), Qt::AlignCenter);
  QLabel* about = AddLabel(
      layout,
      tr("1996年(平成8年)8月17日に打ち上げられた、日本の人工衛星FO-29 から送信されるＰＳＫテレメトリ（太陽電池パネルの温度、発生電流、送信電力、姿勢などの衛星の状態を表すデータ)を自動的に解析するプログラムです。 "));
  about->setWordWrap(true);
  AddRule(layout);
  // The contact text is the distributor's "contact" lines, one to a line, and its object name lets
  // the label be found with findChild.
  QLabel* contact = AddLabel(layout, DistributorLines(QStringLiteral("contact")).join(QLatin1Char('\n')));
  contact->setObjectName(QStringLiteral("contactLabel"));
  AddRule(layout);
  // The stretch takes any spare height, which keeps the labels at the top and the button at the
  // bottom.
  layout->addStretch();
  okButton = AddOk(this, layout);

  SetUpSubWindow(*this, tr("murelka について"), 7380, 6105);
}

}  // namespace murelka
