# Shared by scripts/run, scripts/test and scripts/package: install what is missing, then build.
set -euo pipefail

QF_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"

# What the editor needs to build and run.
QF_BUILD_PACKAGES=(build-essential cmake ninja-build pkg-config qt6-base-dev libgl-dev libx11-dev
  zlib1g-dev libfontconfig-dev qt6-translations-l10n fonts-ipafont-gothic libgtest-dev libgmock-dev
  libbenchmark-dev libsndfile1-dev libsamplerate0-dev libpulse-dev libaubio-dev
  librubberband-dev)
# What building the Debian package needs on top: dpkg-buildflags, dpkg-shlibdeps, and file (which
# CPack asks what each installed file is).
QF_PACKAGE_PACKAGES=(dpkg-dev file)
# What the tests need on top: a real X server, a window manager and the tools that drive them;
# a sound server with a null sink and its recorder, and the encoders that make test songs;
# the songs of known tempo that the tempo search is measured on (sox, fluidsynth and its General
# MIDI soundfont, the script's python3) and the speech it must find no tempo in (espeak-ng); the
# package and the desktop's own checkers of what it installs.
QF_TEST_PACKAGES=(xvfb xauth xdotool xclip x11-utils x11-xserver-utils x11-xkb-utils imagemagick
  openbox pulseaudio pulseaudio-utils flac vorbis-tools lame
  sox fluidsynth fluid-soundfont-gm python3 espeak-ng
  clang libfuzzer-14-dev libclang-rt-14-dev
  "${QF_PACKAGE_PACKAGES[@]}" lintian desktop-file-utils appstream shared-mime-info xdg-utils
  libfile-mimeinfo-perl man-db)

qf_as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# Installs the Debian packages that are not installed yet; does nothing when all are there.
qf_ensure_packages() {
  local missing=()
  local pkg
  for pkg in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$pkg")
    fi
  done
  if [ "${#missing[@]}" -eq 0 ]; then return 0; fi
  echo "Installing: ${missing[*]}"
  qf_as_root env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  qf_as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
    "${missing[@]}"
}

# Whether the CMake cache of folder $1 already holds each of the settings that follow
# (-DNAME=VALUE).
qf_cache_has() {
  local cache="$1/CMakeCache.txt"
  shift
  local setting name value
  for setting in "$@"; do
    setting="${setting#-D}"
    name="${setting%%=*}"
    value="${setting#*=}"
    grep -qx "$name:[A-Z]*=$value" "$cache" 2>/dev/null || return 1
  done
}

# Configures the folder $1 below the project (again when a setting is not in its cache yet) and
# builds it, or with --target NAME after the folder only that target; further arguments are
# settings for the configure step. Our builds stop on any compiler warning.
qf_build() {
  local dir="$QF_ROOT/$1"
  shift
  local target=()
  if [ "${1:-}" = "--target" ]; then
    target=(--target "$2")
    shift 2
  fi
  local settings=(-DQUILLFORGE_WERROR=ON "$@")
  if [ ! -f "$dir/build.ninja" ] || ! qf_cache_has "$dir" "${settings[@]}"; then
    cmake -S "$QF_ROOT" -B "$dir" -G Ninja "${settings[@]}"
  fi
  cmake --build "$dir" "${target[@]}"
}

# The settings of a Release build that the Debian package is made from: Debian's hardening flags
# and optimisation level (-O2; CMake's Release would add -O3 after them) into the array
# QF_PACKAGE_SETTINGS. Debug information is left out: the package strips it anyway, and it only
# makes the build slower. Installing does not wait for the tests and benchmarks: such a folder
# builds the program alone (QF_PACKAGE_TARGET).
qf_package_settings() {
  local cppflags cxxflags ldflags
  cppflags="$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get CPPFLAGS)"
  cxxflags="$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get CXXFLAGS)"
  ldflags="$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get LDFLAGS)"
  cxxflags="$(sed 's/\(^\| \)-g\( \|$\)/ /g; s/^ *//; s/ *$//' <<<"$cxxflags")"
  QF_PACKAGE_SETTINGS=(-DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS=$cppflags $cxxflags"
    -DCMAKE_CXX_FLAGS_RELEASE=-DNDEBUG "-DCMAKE_EXE_LINKER_FLAGS=$ldflags"
    -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON)
}
QF_PACKAGE_TARGET=quillforge

# Prints how long each stage of a script took, once it ends: qf_stage NAME starts a stage.
QF_STAGES=()
qf_stage() {
  local now=$SECONDS
  if [ -n "${QF_STAGE_NAME:-}" ]; then QF_STAGES+=("$((now - QF_STAGE_START)) s  $QF_STAGE_NAME"); fi
  QF_STAGE_NAME="${1:-}"
  QF_STAGE_START=$now
}
qf_print_stages() {
  qf_stage
  echo "Stages:"
  printf '  %s\n' "${QF_STAGES[@]}"
}

