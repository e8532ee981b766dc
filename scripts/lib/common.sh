# Shared by scripts/run, scripts/test and scripts/package: install what is missing, then build.
set -euo pipefail

QF_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"

# What the editor needs to build and run.
QF_BUILD_PACKAGES=(build-essential cmake ninja-build pkg-config qt6-base-dev libgl-dev libx11-dev
  zlib1g-dev qt6-translations-l10n fonts-ipafont-gothic libgtest-dev libgmock-dev libbenchmark-dev)
# What building the Debian package needs on top: dpkg-buildflags, dpkg-shlibdeps, and file (which
# CPack asks what each installed file is).
QF_PACKAGE_PACKAGES=(dpkg-dev file)
# What the tests need on top: a real X server, a window manager and the tools that drive them;
# the package and the desktop's own checkers of what it installs.
QF_TEST_PACKAGES=(xvfb xauth xdotool xclip x11-utils x11-xserver-utils imagemagick openbox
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

# Configures (once) and builds the folder $1 below the project; further arguments go to the
# configure step.
qf_build() {
  local dir="$QF_ROOT/$1"
  shift
  if [ ! -f "$dir/build.ninja" ]; then
    cmake -S "$QF_ROOT" -B "$dir" -G Ninja "$@"
  fi
  cmake --build "$dir"
}
