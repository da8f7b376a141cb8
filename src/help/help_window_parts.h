// What the three windows of the Help menu share: the distributor's text, and
// their labels, rules and ＯＫ button.
#pragma once

#include <QString>
#include <QStringList>
#include <Qt>

class QDialog;
class QFrame;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace murelka {

// The lines of one section ("version" or "contact") of the distributor's text
// (distributor.txt, built into the program): the version history and the
// contact lines, which whoever distributes the program fills in.
QStringList DistributorLines(const QString& section);

// A label of `text` added to `layout`.
QLabel* AddLabel(QVBoxLayout* layout, const QString& text, Qt::Alignment alignment = Qt::AlignLeft);
// A sunken horizontal rule added to `layout`.
QFrame* AddRule(QVBoxLayout* layout);
// The default button "ＯＫ", centred in `layout`, that accepts `dialog`.
QPushButton* AddOk(QDialog* dialog, QVBoxLayout* layout);

}  // namespace murelka
