// The windows' translations, one per translations/murelka_LANG.ts, compiled
// by lrelease and built into the program by translations/qm_tables.py.
#pragma once

#include <cstddef>
#include <string_view>

namespace murelka {

struct WindowTranslation {
  std::string_view language;  // the file name's LANG
  const unsigned char* qm;    // lrelease's output, for QTranslator::load
  std::size_t size;
};

extern const WindowTranslation kWindowTranslations[];
extern const std::size_t kWindowTranslationCount;

}  // namespace murelka
