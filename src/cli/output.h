// What murelka-cli says: its exit statuses and its lines on stderr.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "analysis/findings.h"
#include "analysis/translation.h"
#include "analysis/printable.h"
#include "platform/system.h"

namespace murelka {

enum Status { kDone = 0, kUsageError = 1, kUnreadable = 2, kRejected = 3, kNoFrame = 4, kWriteFailed = 5 };

// On a Windows console as UTF-16 (platform/system.h).
inline void Err(std::string_view text) { platform::WriteToStandardError(text); }

// The line said when `path` cannot be written.
inline std::string SaveFailedLine(const std::string& path, const std::string& reason) {
  return "murelka-cli: " + PrintableName(path) + ": " + Fill(Tr("ファイルを保存できません (%1)"), {reason}) + "\n";
}

inline void SaveFailed(const std::string& path, const std::string& reason) { Err(SaveFailedLine(path, reason)); }

}  // namespace murelka
