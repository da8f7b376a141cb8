/*
 * Translates the program's Japanese texts through one catalogue pointer shared by every call and
 * changed only by SetLanguage; null means texts are returned as written. Tr looks a text up by
 * binary search, and Fill puts a message's arguments into the translated pattern.
 */
#include "analysis/translation.h"

#include <algorithm>

#include "analysis/catalogue_tables.h"

namespace murelka {

namespace {

const Catalogue* gCatalogue = nullptr;  // nullptr: the own language

}  // namespace

std::string_view Tr(std::string_view japanese) {
  if (gCatalogue == nullptr) return japanese;
  const CatalogueEntry* const end = gCatalogue->entries + gCatalogue->size;
  // lower_bound requires the catalogue's entries sorted by their Japanese text in byte order; a
  // text not found comes back as itself.
  const CatalogueEntry* const found =
      std::lower_bound(gCatalogue->entries, end, japanese,
                       [](const CatalogueEntry& e, std::string_view key) { return e.japanese < key; });
  return found != end && found->japanese == japanese ? found->translated : japanese;
}

std::string Fill(std::string_view pattern, std::initializer_list<std::string_view> arguments) {
  std::string out;
  out.reserve(pattern.size() + 16);
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    // "%1" takes the first argument; a "%" before any other character, or a digit with no argument
    // for it, is copied as it stands, so Fill("%3 %1", {"a"}) gives "%3 a".
    if (c == '%' && i + 1 < pattern.size() && pattern[i + 1] >= '1' && pattern[i + 1] <= '9') {
      const std::size_t n = static_cast<std::size_t>(pattern[i + 1] - '1');
      if (n < arguments.size()) {
        out.append(arguments.begin()[n]);
        ++i;
        continue;
      }
    }
    out.push_back(c);
  }
  return out;
}

std::string_view CurrentLanguage() { return gCatalogue ? gCatalogue->language : kOwnLanguage; }

bool InOwnLanguage() { return gCatalogue == nullptr; }

bool SetLanguage(std::string_view code) {
  if (code == kOwnLanguage) {
    gCatalogue = nullptr;
    return true;
  }
  for (std::size_t i = 0; i < kCatalogueCount; ++i)
    if (kCatalogues[i].language == code) {
      gCatalogue = &kCatalogues[i];
      return true;
    }
  return false;
}

std::span<const std::string_view> CatalogueLanguages() { return {kCatalogueLanguages, kCatalogueCount}; }

}  // namespace murelka
