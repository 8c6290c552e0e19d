#!/usr/bin/env bash
# Installs the Debian 12 packages Kapto needs (idempotent).
# usage: scripts/deps.sh run|test
set -euo pipefail

build=(cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev qt6-multimedia-dev qtkeychain-qt6-dev libgl-dev
  libx11-dev libxext-dev libxfixes-dev libxrandr-dev libxcursor-dev libxi-dev
  libxcb-xfixes0-dev libxcb-shm0-dev libxcb-keysyms1-dev libx11-xcb-dev
  libwayland-dev libwayland-bin wayland-protocols libpixman-1-dev
  libcurl4-openssl-dev libgif-dev libpng-dev libjpeg62-turbo-dev libdeflate-dev zlib1g-dev
  libgtest-dev libgmock-dev libbenchmark-dev libtesseract-dev tesseract-ocr-eng
  fonts-dejavu-core xdg-utils)
runtime=(libqt6svg6 libqt6multimedia6 gnome-keyring qt6-wayland)
testing=(xvfb x11-utils x11-xserver-utils openbox trayer xdotool xclip dbus dbus-x11
  imagemagick libpng-tools python3 sox clang libclang-rt-14-dev
  cups cups-bsd printer-driver-cups-pdf poppler-utils python3-pyftpdlib python3-openssl openssl vsftpd
  libsecret-tools adwaita-icon-theme tesseract-ocr tesseract-ocr-eng fonts-urw-base35
  sway swaybg grim wtype flameshot pipewire xdg-desktop-portal xdg-desktop-portal-wlr
  xdg-desktop-portal-gtk acl kwin-wayland xdg-desktop-portal-kde foot wl-clipboard mako-notifier
  waybar)

want=("${build[@]}" "${runtime[@]}")
[ "${1:-run}" = test ] && want+=("${testing[@]}")

missing=()
for p in "${want[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get -o DPkg::Lock::Timeout=600 update -q
"${sudo[@]}" apt-get -o DPkg::Lock::Timeout=600 install -y -q --no-install-recommends "${missing[@]}"
