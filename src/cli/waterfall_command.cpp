/*
 * Decodes one recording while feeding every block of samples into a spectrogram, then draws the
 * spectrogram, the decoded track and the characters into one picture. CopyRecording drives the
 * single pass through its sample callback, which also reports progress. The picture content is
 * only put together after that call returns, so the drawing sees the whole recording.
 */
#include "cli/waterfall_command.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>

#include "analysis/translation.h"
#include "cli/output.h"
#include "cli/output_plan.h"
#include "cli/svg_picture.h"
#include "cli/trend_command.h"
#include "drawing/picture_file.h"
#include "drawing/waterfall_drawing.h"
#include "recording/recording_copy.h"
#include "recording/recording_kind.h"
#include "recording/waterfall_columns.h"

namespace murelka {

// murelka-cli waterfall RECORDING -o PICTURE: the recording decoded and its
// spectrogram made in one pass, then drawn as the waterfall window draws it.
// A recording without a beacon still gets its picture (it shows why), with
// the decoder's message on stderr.
int RunWaterfall(const CommandLine& line, bool progress) {
  const std::string& name = line.dumps.front();
  // The input is checked by its first bytes before any decoding, so a file of another kind ends
  // with kUnreadable and nothing is written.
  if (!IsRecordingInput(name)) {
    Err(PathLine(name, UnreadableMessage(std::string(Tr("not a recording: neither WAV, FLAC, Ogg nor MP3 by its first bytes")))));
    return kUnreadable;
  }
  RecordingCopyOptions options;
  options.toneHz = line.toneHz, options.wpm = line.wpm, options.channel = line.channel;
  std::unique_ptr<WaterfallColumns> spectrogram;
  double rateHz = 0;
  std::int64_t expectedSamples = 0, samplesRead = 0;
  int percent = -1;
  RecordingCopy copy = CopyRecording(name, options, [&](const float* samples, std::size_t count) {
    // Made at the first block rather than before the call: rateHz starts at 0 and is filled
    // through the pointer handed to CopyRecording.
    if (!spectrogram) spectrogram = std::make_unique<WaterfallColumns>(rateHz);
    spectrogram->Push(samples, count);
    samplesRead += static_cast<std::int64_t>(count);
    // With no expected length no progress is shown, which also keeps the division away from zero.
    // Example: 50,000 of 200,000 samples gives 25. A line is printed only when the percentage
    // changes, and reading more samples than expected still stops at 100.
    if (progress && expectedSamples > 0) {
      const int now = static_cast<int>(std::min<std::int64_t>(100, samplesRead * 100 / expectedSamples));
      if (now != percent) std::fprintf(stderr, "progress %d\n", percent = now);
    }
    return true;
  }, &rateHz, &expectedSamples);
  if (copy.status == RecordingCopyStatus::Unreadable) {
    Err(PathLine(name, NoCopyMessage(copy, options)));
    return kUnreadable;
  }
  WaterfallContent content;
  content.title = WaterfallTitle(name == "-" ? "(standard input)" : name, copy);
  if (copy.status != RecordingCopyStatus::Copied) Err(PathLine(name, NoCopyMessage(copy, options)));
  if (spectrogram) content.spectrogram = spectrogram->Data();
  content.track = std::move(copy.track);
  content.characters = std::move(copy.characters);
  content.seconds = copy.summary.seconds;
  const QSize size = WaterfallSize(content);
  if (TrendPictureFormat(line.output) == PictureFormat::Svg)
    return WriteOutput(line.output, SvgPicture(size, content.title, [&](QPainter& painter) {
                         DrawWaterfall(painter, size, content);
                       }));
  QImage image(size, QImage::Format_RGB32);
  QPainter painter(&image);
  DrawWaterfall(painter, size, content);
  painter.end();
  return WriteOutput(line.output, EncodePicture(image, PictureFormat::Png));
}

}  // namespace murelka
