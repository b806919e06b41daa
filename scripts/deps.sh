#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the editor need, when missing.
# Safe to run again: it asks apt for nothing when everything is there.
set -euo pipefail

# Each line says who needs it.
PACKAGES=(
  build-essential cmake ninja-build ccache pkg-config      # the build
  qt6-base-dev qt6-base-dev-tools libgl-dev libxkbcommon-dev libcurl4-openssl-dev
  ca-certificates                                          # downloads over https
  libgtest-dev                                             # the tests
  fonts-dejavu-core                                        # a fixed font for widget tests
  xvfb xauth                                               # primary selection tests on X11
  poppler-utils                                            # printing tests read the PDF back
  librsvg2-bin desktop-file-utils appstream man-db dpkg-dev # install tests and the icons
  python3 mawk hyperfine time locales                      # the benchmarks
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
