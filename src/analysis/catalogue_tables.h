// The catalogues of the translations, one per po/LANG.po, generated at build
// time by po/po_tables.py: each a table of the Japanese texts and their
// translations, sorted by the Japanese text's bytes.
#pragma once

#include <cstddef>
#include <string_view>

namespace murelka {

struct CatalogueEntry {
  std::string_view japanese;
  std::string_view translated;
};

struct Catalogue {
  std::string_view language;  // the .po file's name without ".po"
  const CatalogueEntry* entries;
  std::size_t size;
};

extern const Catalogue kCatalogues[];
extern const std::size_t kCatalogueCount;
extern const std::string_view kCatalogueLanguages[];

}  // namespace murelka
