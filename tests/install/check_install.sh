#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build into a temporary prefix and checks the installed tree:
# every program runs from there, the desktop program finds its language files
# there, the desktop entry and the AppStream metadata validate, every manual
# page renders without a warning, and the copyright file and changelog are
# there.
# Usage: check_install.sh BUILD-FOLDER VERSION
set -euo pipefail
build="$1"
version="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
prefix="$work/prefix"
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

cmake --install "$build" --prefix "$prefix" >/dev/null

# Nothing of the build tree, the source tree or the user's settings and data
# may be found: run from an empty folder with a settings store of its own and
# no shared data folders.
mkdir -p "$work/run" "$work/config" "$work/data"
cd "$work/run"
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_DATA_DIRS="$work/data"
unset TELVORIN_BIN_DIR TELVORIN_SOURCE_DIR

for program in telvorin-controller telvorin telvorin-pdu telvorin-phonesim; do
  [ -x "$prefix/bin/$program" ] || { fail "$program is not installed in bin/"; continue; }
  got="$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$prefix/bin/$program" --version 2>&1)" ||
    fail "$program --version ended with an error: $got"
  [ "$(head -1 <<<"$got")" = "$program $version" ] ||
    fail "$program --version printed '$got', not '$program $version' first"
  grep -q "GPL-3.0-or-later" <<<"$got" || fail "$program --version does not name its licence: '$got'"
done
"$prefix/bin/telvorin" --help >/dev/null || fail "telvorin --help ended with an error"

for lang in CZ EN DE; do
  [ -s "$prefix/share/telvorin-controller/LNG/$lang.txt" ] || fail "language file $lang.txt is not installed"
done

# The desktop program without its language files would stop at a message box,
# so a run that ends in time with every picture has found them.
if QT_QPA_PLATFORM=offscreen timeout 120 "$prefix/bin/telvorin-controller" --lang DE \
    --screenshot "$work/pictures" >"$work/pictures.txt" 2>"$work/pictures.err"; then
  count="$(find "$work/pictures" -name '*.png' -size +1k | wc -l)"
  [ "$count" -ge 4 ] || fail "--screenshot saved $count pictures, not one of each tab"
else
  fail "the installed telvorin-controller --screenshot did not finish: $(tail -3 "$work/pictures.err")"
fi

app=org.telvorin.Controller
desktop="$prefix/share/applications/$app.desktop"
metainfo="$prefix/share/metainfo/$app.metainfo.xml"
[ -f "$desktop" ] && desktop-file-validate "$desktop" || fail "desktop entry $desktop is missing or not valid"
[ -f "$metainfo" ] && appstreamcli validate --no-net --no-color "$metainfo" >"$work/appstream.txt" 2>&1 ||
  fail "AppStream metadata is missing or not valid: $(cat "$work/appstream.txt" 2>/dev/null)"
[ -f "$prefix/share/icons/hicolor/scalable/apps/$app.svg" ] || fail "the scalable icon is not installed"
for size in 48 128 256; do
  png="$prefix/share/icons/hicolor/${size}x${size}/apps/$app.png"
  if [ ! -f "$png" ]; then
    fail "the $size px icon is not installed"
  elif [ "$(file -b "$png" | grep -o "$size x $size")" != "$size x $size" ]; then
    fail "the $size px icon is $(file -b "$png")"
  fi
done

for program in telvorin-controller telvorin telvorin-pdu telvorin-phonesim; do
  page="$prefix/share/man/man1/$program.1.gz"
  if [ ! -f "$page" ]; then
    fail "manual page $program.1 is not installed"
    continue
  fi
  warnings="$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings=w -E UTF-8 -l "$page" 2>&1 >/dev/null)"
  [ -z "$warnings" ] || fail "manual page $program.1 renders with warnings: $warnings"
done

# Each manual page keeps in step with its program: every option its --help
# names is described, and so is every command of telvorin.
for program in telvorin-controller telvorin telvorin-pdu telvorin-phonesim; do
  page="$prefix/share/man/man1/$program.1.gz"
  [ -f "$page" ] || continue
  text="$(LC_ALL=C.UTF-8 MANWIDTH=1000 man -l "$page" 2>/dev/null)"
  help="$(env -u DISPLAY -u WAYLAND_DISPLAY "$prefix/bin/$program" --help 2>&1)"
  for option in $(grep -oE -- '--[a-z][a-z0-9-]*' <<<"$help" | sort -u); do
    grep -qE -- "(^|[^a-z-])$option([^a-z-]|\$)" <<<"$text" ||
      fail "$program --help names $option, which data/man/$program.1 does not describe"
  done
done
commands="$("$prefix/bin/telvorin" --help | sed -n '/^Commands:/,$p' | grep -E '^  [a-z]' |
  awk '{ name = $1; if ($2 ~ /^[a-z]+$/) name = name " " $2; print name }')"
telvorin_text="$(LC_ALL=C.UTF-8 MANWIDTH=1000 man -l "$prefix/share/man/man1/telvorin.1.gz" 2>/dev/null)"
while IFS= read -r command; do
  [ -n "$command" ] || continue
  grep -qE "^ +$command( |$)" <<<"$telvorin_text" ||
    fail "telvorin --help lists the command '$command', which data/man/telvorin.1 does not describe"
done <<<"$commands"

# The licence and history a packager looks for.
doc="$prefix/share/doc/telvorin-controller"
grep -q "^License: GPL-3.0-or-later" "$doc/copyright" 2>/dev/null || fail "the copyright file is missing or names no licence"
gzip -dc "$doc/changelog.Debian.gz" 2>/dev/null | head -1 | grep -q "^telvorin-controller ($version-" ||
  fail "changelog.Debian.gz is missing or does not begin with this release"

[ "$failures" -eq 0 ] || exit 1
echo "The installed tree is complete."
