#!/usr/bin/env bash
# Every text the user is shown has a translation in every catalogue:
#   - the core (po/LANG.po): each text marked Tr or N_ in the sources, as
#     xgettext finds it, is in every .po file, translated and not fuzzy;
#   - the windows (translations/murelka_LANG.ts): lupdate, run over the
#     sources, finds no text that is new or unfinished.
set -u
root="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0
mapfile -t sources < <(cd "$root" && find src -name '*.cpp' -o -name '*.h' | sort)
(cd "$root" && xgettext --from-code=UTF-8 --language=C++ --keyword= --keyword=Tr --keyword=N_ \
  -o "$work/core.pot" "${sources[@]}") || { echo "FAIL: xgettext"; exit 1; }
count="$(grep -c '^msgid ' "$work/core.pot")"
[ "$count" -gt 100 ] || { echo "FAIL: xgettext found only $count texts"; failures=$((failures + 1)); }
for po in "$root"/po/*.po; do
  if ! msgcmp "$po" "$work/core.pot" 2>"$work/err"; then
    echo "FAIL: $(basename "$po") lacks translations:"; cat "$work/err"; failures=$((failures + 1))
  fi
done
lupdate="$(command -v lupdate || echo /usr/lib/qt6/bin/lupdate)"
for ts in "$root"/translations/*.ts; do
  [ -e "$ts" ] || continue
  cp "$ts" "$work/check.ts"
  (cd "$root" && "$lupdate" -silent -locations none -no-obsolete src -ts "$work/check.ts") >/dev/null 2>&1 ||
    { echo "FAIL: lupdate on $(basename "$ts")"; failures=$((failures + 1)); continue; }
  unfinished="$(grep -c 'type="unfinished"' "$work/check.ts")"
  if [ "$unfinished" -ne 0 ]; then
    echo "FAIL: $(basename "$ts"): $unfinished texts of the windows without a finished translation:"
    grep -B3 'type="unfinished"' "$work/check.ts" | grep '<source>' | head -20
    failures=$((failures + 1))
  fi
done
[ "$failures" -eq 0 ] && echo "catalogues: every text translated" || exit 1
