/*
 * Runs a recording through RecordingReader and BeaconDecoder block by block, collecting characters
 * and track points whose times are shifted past skipped digital silence. It ends with a status of
 * Copied, NoBeacon, Cancelled or Unreadable. CopyHeading, CopyFileText, NoCopyMessage and
 * WaterfallTitle then turn that RecordingCopy into text, using the same rounding and length
 * format.
 */
#include "recording/recording_copy.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "analysis/codepage.h"
#include "analysis/printable.h"
#include "analysis/translation.h"

namespace murelka {

namespace {

std::string Rounded(double value) {
  char text[32];
  // "%.0f" rounds to a whole number: 1234.7 gives "1235".
  std::snprintf(text, sizeof text, "%.0f", value);
  return text;
}

}  // namespace

RecordingCopy CopyRecording(const std::string& path, const RecordingCopyOptions& options,
                            const std::function<bool(const float*, std::size_t)>& eachBlock, double* rateHz,
                            std::int64_t* frames) {
  RecordingCopy copy;
  RecordingReader reader;
  reader.StopWhen(options.stop);
  // If the reader cannot open the path, the copy keeps its default status Unreadable, with the
  // reader's problem.
  if (!reader.Open(path, options.channel, copy.problem, options.rawRateHz)) return copy;
  copy.format = reader.Format();
  if (rateHz) *rateHz = copy.format.sampleRateHz;
  if (frames) *frames = copy.format.frames;
  BeaconDecoderSettings settings;
  settings.sampleRateHz = copy.format.sampleRateHz;
  settings.toneHz = options.toneHz;
  settings.wpm = options.wpm;
  // A live copy is waited for; a recording is decided with the long look-ahead.
  settings.recording = !options.eachCharacters;
  BeaconDecoder decoder(settings);
  // Digital silence (every sample exactly 0) comes from no receiver: it is a
  // file's hole (a sparse or preallocated file) or a recorder that was not
  // listening. Past its first kKeptSilenceSeconds it is not decoded but
  // counted, so that gigabytes of it take the time of reading them, and the
  // times after it are moved on by what was skipped.
  constexpr double kKeptSilenceSeconds = 2;  // longer than a word gap at 8 wpm (7 units of 0.15 s)
  // At 8000 Hz, for example, this is 16000 zero samples decoded before skipping begins.
  const auto keptSilenceSamples = static_cast<std::int64_t>(kKeptSilenceSeconds * settings.sampleRateHz);
  std::int64_t silentRun = 0, skipped = 0;
  double skippedSeconds = 0;
  auto take = [&] {
    std::vector<CopiedCharacter> decided = decoder.TakeCharacters();
    for (CopiedCharacter& c : decided) {
      // Shifting each character by the seconds skipped so far keeps its times those of the file.
      c.startSeconds += skippedSeconds, c.endSeconds += skippedSeconds;
      copy.characters.push_back(c);
    }
    // The callback sees only non-empty batches, and only after they have been appended to the
    // copy.
    if (options.eachCharacters && !decided.empty()) options.eachCharacters(decided);
    for (TrackPoint& p : decoder.TakeTrack()) {
      p.seconds += skippedSeconds;
      copy.track.push_back(p);
    }
  };
  for (;;) {
    const std::vector<float>& block = reader.NextBlock();
    if (block.empty()) break;
    if (eachBlock && !eachBlock(block.data(), block.size())) {
      // Cancelling returns at once: the decoder is not finished and the summary stays at its
      // defaults.
      copy.status = RecordingCopyStatus::Cancelled;
      return copy;
    }
    const bool silent = std::all_of(block.begin(), block.end(), [](float v) { return v == 0; });
    // Skipping starts only once the run already holds the kept length, so the block that crosses
    // it is still decoded. Any sound resets the run to 0.
    if (silent && silentRun >= keptSilenceSamples) {
      skipped += static_cast<std::int64_t>(block.size());
      skippedSeconds = skipped / settings.sampleRateHz;
      continue;
    }
    silentRun = silent ? silentRun + static_cast<std::int64_t>(block.size()) : 0;
    decoder.Push(block.data(), block.size());
    take();
  }
  // A read error after opening ends here, with status still Unreadable and the reader's reason.
  if (!reader.Problem().empty()) {
    copy.problem = reader.Problem();
    return copy;
  }
  // Finish decides what the decoder still holds, and the take after it collects those last
  // characters.
  decoder.Finish();
  take();
  copy.summary = decoder.Summary();
  // The decoder counted only the samples pushed to it, so the skipped silence is added back for
  // the full length.
  copy.summary.seconds += skippedSeconds;
  const bool anything = !copy.characters.empty();
  // A beacon that was found but decided no character still counts as NoBeacon.
  copy.status = copy.summary.found && anything ? RecordingCopyStatus::Copied : RecordingCopyStatus::NoBeacon;
  // An empty recording stays NoBeacon with this problem, which NoCopyMessage puts before "no
  // beacon".
  if (reader.SamplesRead() == 0) copy.problem = Tr("the recording holds no samples");
  return copy;
}

std::string RecordingLength(double seconds) {
  // The length is rounded to whole seconds first: 125.4 gives "2:05", and 3725 gives "1:02:05".
  const long total = std::lround(seconds);
  char text[32];
  if (total >= 3600)
    std::snprintf(text, sizeof text, "%ld:%02ld:%02ld", total / 3600, total / 60 % 60, total % 60);
  else
    std::snprintf(text, sizeof text, "%ld:%02ld", total / 60, total % 60);
  return text;
}

std::string CopyHeading(const std::string& name, const RecordingCopy& copy) {
  const BeaconSummary& s = copy.summary;
  // The file's name without its folders; ASCII but for the name, which code
  // page 932 holds as the reader reads it.
  const std::string file = name.substr(name.find_last_of('/') + 1);
  // With no '/', npos + 1 is 0 and the whole name is kept. It is made printable before conversion
  // to code page 932.
  return "# " + Utf8ToCp932(PrintableName(file)) + ", " + RecordingLength(s.seconds) + ", tone " +
                     Rounded(s.toneHz) + " Hz (drift " + Rounded(s.toneLowHz) + "-" + Rounded(s.toneHighHz) +
                     " Hz), " + Rounded(s.wpm) + " wpm, SNR " + Rounded(s.snrDb) + " dB in 2,500 Hz\n";
}

std::string CopyFileText(const std::string& name, const RecordingCopy& copy) {
  return CopyHeading(name, copy) + CopyText(copy.characters);
}

std::string NoCopyMessage(const RecordingCopy& copy, const RecordingCopyOptions& options) {
  if (copy.status == RecordingCopyStatus::Unreadable)
    return Fill(Tr("not a recording that can be read (%1)"), {copy.problem});
  // This check comes after Unreadable, so it covers a readable recording with a reader problem,
  // such as one with zero samples.
  if (!copy.problem.empty()) return Fill(Tr("%1; no beacon"), {copy.problem});
  // A tone or speed fixed in the options is reported as that value; otherwise the searched range
  // is.
  const std::string tones = options.toneHz > 0
                                ? Fill(Tr("at %1 Hz"), {Rounded(options.toneHz)})
                                : Fill(Tr("%1-%2 Hz"), {Rounded(kToneSearchLowHz), Rounded(kToneSearchHighHz)});
  const std::string speeds = options.wpm > 0 ? Fill(Tr("at %1 wpm"), {Rounded(options.wpm)})
                                             : Fill(Tr("%1-%2 wpm"), {Rounded(kSpeedLowWpm), Rounded(kSpeedHighWpm)});
  return Fill(Tr("no beacon found (tones %1, speeds %2, %3 searched; the best candidate's SNR %4 dB in 2,500 Hz)"),
              {tones, speeds, RecordingLength(copy.summary.seconds), Rounded(copy.summary.snrDb)});
}

}  // namespace murelka

namespace murelka {

std::string WaterfallTitle(const std::string& name, const RecordingCopy& copy) {
  const BeaconSummary& s = copy.summary;
  // Unlike CopyHeading, the title keeps the name's folders and is not converted to code page 932.
  std::string title = PrintableName(name) + ", " + RecordingLength(s.seconds) + ": ";
  if (copy.status != RecordingCopyStatus::Copied)
    return title + Fill(Tr("no beacon found (the best candidate's SNR %1 dB in 2,500 Hz)"), {Rounded(s.snrDb)});
  return title + Fill(Tr("tone %1 Hz (drift %2-%3 Hz), %4 wpm, SNR %5 dB in 2,500 Hz"),
                      {Rounded(s.toneHz), Rounded(s.toneLowHz), Rounded(s.toneHighHz), Rounded(s.wpm), Rounded(s.snrDb)});
}

}  // namespace murelka
