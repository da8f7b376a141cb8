/*
 * Builds the shared parts of the help windows. DistributorLines reads distributor.txt from the
 * program's Qt resources and returns one bracketed section of it, trying the current language's
 * section before the plain one. AddLabel, AddRule and AddOk each make a widget and add it to the
 * layout they are given, which takes ownership of it.
 */
#include "help/help_window_parts.h"

#include <QDialog>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/window_rules.h"
#include "analysis/translation.h"
#include "ui/window_text.h"

// Resources of a static library are registered by hand.
static void InitHelpResources() { Q_INIT_RESOURCE(help); }

namespace murelka {

namespace {

// Lines starting with '#' are skipped. A line "[name]" starts a section, and lines are kept only
// while the latest header matches exactly, so repeated headers of the same name are joined.
// Trailing blank lines are dropped. `found` becomes true for a matching header even when its
// section is empty.
QStringList SectionLines(const QString& text, const QString& section, bool& found) {
  QStringList lines;
  bool inSection = false;
  found = false;
  for (const QString& line : text.split(QLatin1Char('\n'))) {
    if (line.startsWith(QLatin1Char('#'))) continue;
    if (line.startsWith(QLatin1Char('[')) && line.trimmed().endsWith(QLatin1Char(']'))) {
      inSection = line.trimmed() == QLatin1Char('[') + section + QLatin1Char(']');
      found = found || inSection;
      continue;
    }
    if (inSection) lines << line;
  }
  while (!lines.isEmpty() && lines.back().trimmed().isEmpty()) lines.removeLast();
  return lines;
}

}  // namespace

QStringList DistributorLines(const QString& section) {
  InitHelpResources();
  QFile file(QStringLiteral(":/murelka/distributor.txt"));
  // A missing resource gives no lines at all.
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
  const QString text = QString::fromUtf8(file.readAll());
  bool found = false;
  // [section.LANG] in another language than Japanese, where the distributor wrote one.
  if (!InOwnLanguage()) {
    const std::string_view language = CurrentLanguage();
    const QStringList lines = SectionLines(
        text, section + QLatin1Char('.') + QString::fromLatin1(language.data(), static_cast<qsizetype>(language.size())),
        found);
    if (found) return lines;
  }
  return SectionLines(text, section, found);
}

QLabel* AddLabel(QVBoxLayout* layout, const QString& text, Qt::Alignment alignment) {
  auto* label = new QLabel(text);
  label->setAlignment(alignment);
  layout->addWidget(label);
  return label;
}

QFrame* AddRule(QVBoxLayout* layout) {
  auto* rule = new QFrame;
  rule->setFrameShape(QFrame::HLine);
  rule->setFrameShadow(QFrame::Sunken);
  layout->addWidget(rule);
  return rule;
}

QPushButton* AddOk(QDialog* dialog, QVBoxLayout* layout) {
  auto* ok = new QPushButton(WindowText(QT_TRANSLATE_NOOP("murelka", "ＯＫ")));
  ok->setObjectName(QStringLiteral("okButton"));
  ok->setDefault(true);
  // The width is given in twips and converted by TwipsToPixels.
  ok->setMinimumWidth(TwipsToPixels(1500));
  QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
  layout->addWidget(ok, 0, Qt::AlignHCenter);
  return ok;
}

}  // namespace murelka
