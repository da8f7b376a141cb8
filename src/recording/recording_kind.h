// Telling a recording from a text file by its first bytes, not its name:
// RIFF/WAVE (and RF64), FLAC, Ogg, MP3 (an ID3 tag or an MPEG layer III
// frame header). Needs no audio library: murelka-cli and murelka ask it of
// every file they open, and load the decoder only for a recording.
#pragma once

#include <string>
#include <string_view>

namespace murelka {

// The bytes a file must offer to be told (the longest signature: RIFF....WAVE).
inline constexpr std::size_t kRecordingSignatureBytes = 12;

// True when `head` (a file's first bytes, at least kRecordingSignatureBytes
// when the file has them) begins as a recording does. A dump or a copy of the
// beacon (text in code page 932 or UTF-8, with or without a byte order mark)
// never does.
bool LooksLikeRecording(std::string_view head);

// True when the file `path` ("-": the standard input) begins as a recording.
// The standard input is looked at without taking its bytes: a regular file is
// read at its offset with pread, a pipe is copied with tee(2) (waiting for
// the first bytes as long as the writer keeps the pipe open); a terminal or
// anything else is never a recording. A file that cannot be opened is not one
// (its reader says why). A pipe named by its path is not opened (the windows
// never wait on one).
bool IsRecordingFile(const std::string& path);

// The same for murelka-cli's inputs, which may be pipes named by their paths
// (a FIFO, or `<(...)`, /dev/fd/N): such a pipe is opened, waiting for its
// writer as its reader would, looked at with tee(2) without taking its bytes,
// and held open until the program ends (see recording_reader.cpp and
// files/dump_file.cpp for how its reader then opens it).
bool IsRecordingInput(const std::string& path);

}  // namespace murelka
