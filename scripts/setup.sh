#!/usr/bin/env bash
# Installs on Debian 12 every package that building, running and testing Kelvaro needs.
# Packages already present are skipped, so a second run does nothing.
set -euo pipefail

packages=(
  cmake g++ make pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev libgl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-ipafont-gothic fonts-urw-base35
  emf2svg libwmf-bin imagemagick poppler-utils
  xvfb xauth python3 python3-numpy ccache
  cups cups-client cups-bsd printer-driver-cups-pdf libcups2-dev qt6-translations-l10n
  libqpdf-dev qpdf libharfbuzz-dev libfontconfig-dev zlib1g-dev pkg-config librsvg2-bin libxml2-utils
  clang libclang-rt-14-dev desktop-file-utils appstream man-db dpkg-dev file xdotool openbox xclip
  libreoffice-draw-nogui inkscape
  libmuparser-dev libgsl-dev clang-tidy clang-format nlohmann-json3-dev shared-mime-info
  liborcus-dev libreoffice-calc-nogui
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_cmd=""
  if [ "$(id -u)" != 0 ]; then sudo_cmd="sudo"; fi
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
