#!/usr/bin/env bash
# The Debian package as a user's system meets it: built by scripts/package, passed by Debian's
# and the desktop's own checkers, unpacked, and asked what a desktop asks of it.
#   package_test.sh <source-folder> <application-id> <version>
set -euo pipefail
root="$1"
app_id="$2"
version="$3"

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() {
  echo "FAILED: $*" >&2
  failures=$((failures + 1))
}
# expect <what> <expected> <actual>
expect() {
  if [ "$2" != "$3" ]; then fail "$1: expected '$2', got '$3'"; fi
}
# Runs a checker that must say nothing and succeed; shows what it said otherwise.
quiet() {
  local said
  if ! said="$("$@" 2>&1)" || [ -n "$said" ]; then fail "$*"$'\n'"$said"; fi
}
elapsed() {
  echo "$1: $((SECONDS - started)) s"
  started=$SECONDS
}

started=$SECONDS
# scripts/test hands over its Release build, made with the package's settings; run alone, the
# test builds the package's own.
if [ -n "${QUILLFORGE_PACKAGE_BUILD:-}" ]; then
  deb="$("$root/scripts/package" --build "$QUILLFORGE_PACKAGE_BUILD" "$scratch" | tail -n 1)"
else
  deb="$("$root/scripts/package" "$scratch" | tail -n 1)"
fi
elapsed "building the package"
expect "the package's name" "quillforge_${version}_$(dpkg --print-architecture).deb" \
  "$(basename "$deb")"

# Lintian as root says so on standard error; the tags are on standard output. Of the copyright
# file it says nothing at all, not even a pedantic or experimental hint.
if ! tags="$(lintian --fail-on error,warning "$deb" 2>/dev/null)"; then
  fail "lintian"$'\n'"$tags"
fi
copyright_tags="$(lintian --display-info --pedantic --display-experimental "$deb" 2>/dev/null |
  grep -i copyright || true)"
[ -z "$copyright_tags" ] || fail "lintian on the copyright file"$'\n'"$copyright_tags"
elapsed "lintian"
# The dependencies resolve on this system, as a real install would need.
apt-get install --simulate --quiet=2 "$deb" >/dev/null 2>"$scratch/apt.err" ||
  fail "apt-get install --simulate"$'\n'"$(cat "$scratch/apt.err")"
elapsed "apt-get install --simulate"

tree="$scratch/tree"
dpkg-deb -x "$deb" "$tree"
share="$tree/usr/share"
program="$tree/usr/bin/quillforge"

# Every library the program links comes from a package it depends on, and the dependencies on
# libraries are exactly those dpkg-shlibdeps finds, version bounds included.
depends="$(dpkg-deb -f "$deb" Depends)"
depends_list="$(tr ',' '\n' <<<"$depends" | sed 's/^ *//;s/ *$//' | sort)"
package_names="$(sed 's/ .*//' <<<"$depends_list")"
while read -r library; do
  # "libfoo.so.1 => /lib/libfoo.so.1 (...)", or the dynamic loader by its path alone.
  resolved="$(ldd "$program" | awk -v lib="$library" \
    '$1 == lib { print $3 } substr($1, length($1) - length(lib)) == "/" lib { print $1 }')"
  # dpkg knows a library by the path its package installed, which may be the link's or its
  # target's.
  owner=""
  for candidate in "$resolved" "$(readlink -f "$resolved")"; do
    [ -n "$owner" ] || owner="$( (dpkg -S "$candidate" 2>/dev/null || true) | head -n 1 | cut -d: -f1)"
  done
  if [ -z "$owner" ]; then
    fail "no package holds $library ($resolved)"
  elif ! grep -qx "$owner" <<<"$package_names"; then
    fail "the program links $library of $owner, which the package does not depend on: $depends"
  fi
done < <(objdump -p "$program" | awk '$1 == "NEEDED" { print $2 }')
mkdir -p "$scratch/shlibs/debian"
touch "$scratch/shlibs/debian/control"
shlibdeps="$(cd "$scratch/shlibs" && dpkg-shlibdeps -O -e "$program" 2>/dev/null |
  sed -n 's/^shlibs:Depends=//p' | tr ',' '\n' | sed 's/^ *//;s/ *$//' | sort)"
expect "the dependencies on libraries against dpkg-shlibdeps" "$shlibdeps" \
  "$(grep -v '^fonts-ipafont-gothic$' <<<"$depends_list")"

# Every file that the desktop finds by name carries the application id.
for file in "applications/$app_id.desktop" "mime/packages/$app_id.xml" \
  "metainfo/$app_id.metainfo.xml"; do
  [ -f "$share/$file" ] || fail "missing /usr/share/$file"
done
for size in 16 24 32 48 64 128 256; do
  icon="$share/icons/hicolor/${size}x$size/apps/$app_id.png"
  if [ -f "$icon" ]; then
    expect "the $size-pixel icon" "PNG image data, $size x $size" "$(file -b "$icon" | cut -d, -f1,2)"
  else
    fail "no $size-pixel icon"
  fi
done
desktop="$share/applications/$app_id.desktop"
expect "the desktop entry's Icon" "$app_id" "$(sed -n 's/^Icon=//p' "$desktop")"
expect "the desktop entry's Exec" "quillforge %f" "$(sed -n 's/^Exec=//p' "$desktop")"

quiet desktop-file-validate "$desktop"
appstreamcli validate --no-net "$share/metainfo/$app_id.metainfo.xml" >"$scratch/as.out" 2>&1 ||
  fail "appstreamcli validate"$'\n'"$(cat "$scratch/as.out")"
appstreamcli validate-tree --no-net "$tree" >"$scratch/as.out" 2>&1 ||
  fail "appstreamcli validate-tree"$'\n'"$(cat "$scratch/as.out")"
expect "the newest release in the metainfo" "$version" \
  "$(grep -o -m 1 '<release version="[^"]*"' "$share/metainfo/$app_id.metainfo.xml" | cut -d'"' -f2)"

# The chart type: known by the package's own MIME database alone, a text file underneath, the
# desktop entry its default application; other text stays text.
chart_type="$(sed -n 's/^MimeType=\([^;]*\);$/\1/p' "$desktop")"
quiet env XDG_DATA_DIRS="$share" update-mime-database "$share/mime"
grep -qx "$chart_type text/plain" "$share/mime/subclasses" || fail "$chart_type is no text/plain"
quiet env XDG_DATA_DIRS="$share" update-desktop-database "$share/applications"
desk() {
  env -i PATH="$PATH" HOME="$scratch/home" XDG_DATA_DIRS="$share:/usr/share" "$@"
}
printf '#001:4000\r\n' >"$scratch/song.vlk"
cp "$scratch/song.vlk" "$scratch/LOUD.VLK"
cp "$scratch/song.vlk" "$scratch/notes.txt"
expect "the type of a .vlk" "$chart_type" "$(desk xdg-mime query filetype "$scratch/song.vlk")"
expect "the type of a .VLK" "$chart_type" "$(desk xdg-mime query filetype "$scratch/LOUD.VLK")"
expect "the type of a .txt" "text/plain" "$(desk xdg-mime query filetype "$scratch/notes.txt")"
expect "the default for $chart_type" "$app_id.desktop" "$(desk xdg-mime query default "$chart_type")"

expect "the unpacked program's version" "quillforge $version" "$("$program" --version | head -n 1)"
"$program" --version | grep -q "GPLv3+" || fail "--version does not name the licence"
expect "the licence in the software centre" "GPL-3.0-or-later" \
  "$(sed -n 's:.*<project_license>\(.*\)</project_license>.*:\1:p' "$share/metainfo/$app_id.metainfo.xml")"

page="$share/man/man1/quillforge.1.gz"
LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" >"$scratch/man.out" 2>"$scratch/man.err" ||
  fail "man -l"
[ ! -s "$scratch/man.err" ] || fail "man -l warns"$'\n'"$(cat "$scratch/man.err")"
grep -q "quillforge export" "$scratch/man.out" || fail "the manual page has no export"
expect "the manual page's version" "quillforge $version" \
  "$(zcat "$page" | sed -n 's/^\.TH [^"]*"\([^"]*\)".*/\1/p')"
elapsed "the other checks"

if [ "$failures" -gt 0 ]; then
  echo "$failures check(s) failed" >&2
  exit 1
fi
echo "The package passes every check."
