// A recording opened in the windows: decoded by the helper murelka-morse in
// a process of its own (the windows load no audio library: see
// cli/recording_input.cpp), with the progress window counting the percent
// read and its cancel button stopping the helper.
#pragma once

#include <QByteArray>
#include <QString>

class QWidget;

namespace murelka {

struct AppContext;

struct RecordingDecode {
  enum class Result { Copied, Failed, Cancelled } result = Result::Failed;
  QByteArray copy;  // Copied: the copy as a file holds it (code page 932)
  QString reason;   // Failed: what the helper said (no beacon, not readable), or why it did not start
};

// The helper from the program's own location (libexec/murelka beside bin, or
// beside the program as the build leaves it); empty when it is in neither.
QString MorseHelperPath();

// Decodes the recording at `diskPath` (its bytes on disk), the progress window
// shown modally over `owner` through ctx.ui.showModal until the helper ends.
RecordingDecode DecodeRecordingForWindows(AppContext& ctx, QWidget* owner, const QByteArray& diskPath);

// Why the helpers that read recordings and listen are missing: on a build
// without them (Windows) that this build has none, else where they were sought.
QString MissingRecordingHelperReason(const QString& helper);

// "録音を解読できませんでした。", followed by the path and the reason.
extern const char* const kCannotDecodeMessage;

}  // namespace murelka
