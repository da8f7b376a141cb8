#!/usr/bin/env bash
# What an installation holds beside the programs: the manual pages render
# without a warning and murelka-cli's page names the commands and options of
# its --help, no more and no fewer; the desktop entry and the AppStream data
# pass their validators; the code page 932 copy of the user guide is the guide.
set -u
cli="$1"; root="$2"; dist="$3"  # dist: the build folder of dist/
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
export LC_ALL=C.UTF-8 MANWIDTH=100

for page in "$root"/dist/*.1; do
  man --warnings -l "$page" >/dev/null 2>"$dist/man.err" || fail "man -l $page"
  [ -s "$dist/man.err" ] && { fail "man -l $page warns:"; cat "$dist/man.err"; }
done

# Options: every word that starts with - or --; commands: the words after
# "murelka-cli" in the usage lines and in the page's SYNOPSIS.
options() { grep -oE '(^|[^[:alnum:]_-])--?[a-z][a-z0-9-]*' | sed -E 's/^[^-]+//' | sort -u; }
commands() { grep -oE 'murelka-cli +[a-z]+' | awk '{print $2}' | sort -u; }
help="$("$cli" --help)"
page="$(man -l "$root/dist/murelka-cli.1" | col -b)"
synopsis="$(printf '%s\n' "$page" | sed -n '/^SYNOPSIS/,/^DESCRIPTION/p')"
if [ "$(printf '%s\n' "$help" | options)" != "$(printf '%s\n' "$page" | options)" ]; then
  fail "the options of murelka-cli --help and of murelka-cli.1 differ (< --help, > page):"
  diff <(printf '%s\n' "$help" | options) <(printf '%s\n' "$page" | options)
fi
if [ "$(printf '%s\n' "$help" | commands)" != "$(printf '%s\n' "$synopsis" | commands)" ]; then
  fail "the commands of murelka-cli --help and of murelka-cli.1's SYNOPSIS differ (< --help, > page):"
  diff <(printf '%s\n' "$help" | commands) <(printf '%s\n' "$synopsis" | commands)
fi
for command in $(printf '%s\n' "$help" | commands); do
  printf '%s\n' "$page" | sed -n '/^COMMANDS/,/^OPTIONS/p' | grep -qE "^ +$command( |\$)" \
    || fail "murelka-cli.1 does not describe the command $command under COMMANDS"
done

desktop-file-validate "$root/dist/org.murelka.Murelka.desktop" || fail "desktop-file-validate"
# Installing murelka does not change which program opens text files: in a
# private XDG data folder, beside a text editor's entry (named to sort after
# murelka's, as the first entry of the cache is taken when no default is set),
# text/plain still opens the editor.
if command -v xdg-mime >/dev/null && command -v update-desktop-database >/dev/null; then
  xdg="$(mktemp -d)"
  mkdir -p "$xdg/data/applications" "$xdg/config"
  cp "$root/dist/org.murelka.Murelka.desktop" "$xdg/data/applications/"
  printf '[Desktop Entry]\nType=Application\nName=Editor\nExec=xed %%f\nMimeType=text/plain;\n' \
    >"$xdg/data/applications/xed.desktop"
  update-desktop-database "$xdg/data/applications"
  default="$(env -u XDG_CURRENT_DESKTOP -u DESKTOP_SESSION -u KDE_FULL_SESSION -u GNOME_DESKTOP_SESSION_ID \
    XDG_DATA_HOME="$xdg/data" XDG_DATA_DIRS="$xdg/data" XDG_CONFIG_HOME="$xdg/config" XDG_CONFIG_DIRS="$xdg/config" \
    xdg-mime query default text/plain)"
  [ "$default" = xed.desktop ] || fail "installing murelka makes $default the default program for text files"
  rm -rf "$xdg"
else
  echo "docs_test: xdg-mime or update-desktop-database missing: the default program for text files is not checked"
fi
for metainfo in "$dist"/*.metainfo.xml; do
  appstreamcli validate --no-net "$metainfo" >"$dist/appstream.log" 2>&1 \
    || { fail "appstreamcli validate $metainfo"; cat "$dist/appstream.log"; }
done
iconv -f CP932 -t UTF-8 "$dist/murelka-cp932.txt" | tr -d '\r' | cmp -s - "$root/dist/murelka.txt" \
  || fail "murelka-cp932.txt is not the user guide in code page 932"
grep -q $'\r$' "$dist/murelka-cp932.txt" || fail "murelka-cp932.txt lacks CR LF line ends"
exit "$failures"
