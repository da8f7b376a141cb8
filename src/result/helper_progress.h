// A helper program (murelka-morse, murelka-graph) run over a recording with
// the progress window: its "progress N" lines on stderr move the bar, the
// cancel button stops it, and nothing it made is used then.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class QWidget;

namespace murelka {

struct AppContext;

struct HelperRun {
  enum class Result { Finished, Failed, Cancelled } result = Result::Failed;
  QByteArray output;  // Finished: its standard output
  QString said;       // Failed: what it said besides its progress, or why it did not start
};

// Runs `helper` with `options` and then the recording at `diskPath` (its
// bytes on disk, given as --path-hex so that a name that is not UTF-8 reaches
// it intact), `message` in the progress window shown modally over `owner`.
HelperRun RunHelperWithProgress(AppContext& ctx, QWidget* owner, const QString& message, const QString& helper,
                                const QStringList& options, const QByteArray& diskPath);

}  // namespace murelka
