#!/usr/bin/env bash
# Runs a command beside KDE's desktop portal: a headless KWin (kwin_wayland --virtual,
# which carries the KDE global-shortcut service), xdg-desktop-portal-kde and
# xdg-desktop-portal on a private session bus, with KAPTO_REAL_PORTAL=1 set so that
# the portal hotkey tests use this portal. Needs the packages kwin-wayland and
# xdg-desktop-portal-kde. Started as root, runs as the unprivileged user kapto-wl, like
# scripts/with-wayland-stack.sh (which gives that user its way to the checkout).
# usage: tests/platform/wayland/with-kde-portal.sh command...
# e.g.   tests/platform/wayland/with-kde-portal.sh build/tests/kapto_tests_platform \
#          --gtest_filter='PortalGlobalHotkeys.*'
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
if [ "$(id -u)" -eq 0 ]; then
  id kapto-wl >/dev/null 2>&1 || "$here/../../../scripts/with-wayland-stack.sh" true >/dev/null ||
    { echo "cannot prepare the user kapto-wl"; exit 1; }
  exec runuser -u kapto-wl -- env -u XDG_RUNTIME_DIR -u DBUS_SESSION_BUS_ADDRESS \
    HOME="$(getent passwd kapto-wl | cut -d: -f6)" "$here/with-kde-portal.sh" "$@"
fi
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
dir=$(mktemp -d /tmp/kapto-kde.XXXXXX)
chmod 700 "$dir"
pids=()
cleanup() {
  for ((i=${#pids[@]}-1; i>=0; i--)); do kill "${pids[i]}" 2>/dev/null; done
  for p in "${pids[@]}"; do wait "$p" 2>/dev/null; done
  rm -rf "$dir"
}
trap cleanup EXIT
trap 'exit 130' INT TERM
# A home of its own: Plasma keeps the keys given to programs in its configuration.
export XDG_RUNTIME_DIR="$dir/run" XDG_CURRENT_DESKTOP=KDE XDG_SESSION_TYPE=wayland HOME="$dir/home"
unset XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME
mkdir -m 700 "$XDG_RUNTIME_DIR" "$HOME"
wait_for() { local n=$1; shift; for _ in $(seq "$n"); do "$@" >/dev/null 2>&1 && return 0; sleep 0.05; done; return 1; }

dbus-daemon --session --nofork --address="unix:path=$XDG_RUNTIME_DIR/bus" >"$dir/dbus.log" 2>&1 &
pids+=($!)
export DBUS_SESSION_BUS_ADDRESS="unix:path=$XDG_RUNTIME_DIR/bus"
wait_for 200 test -S "$XDG_RUNTIME_DIR/bus" || { echo "no session bus"; exit 1; }

# kwin_wayland carries file capabilities, and a program started without the right to
# gain privileges (as in a user namespace) fails to start with EPERM: a copy has none.
cp /usr/bin/kwin_wayland "$dir/kwin_wayland"
"$dir/kwin_wayland" --virtual --no-lockscreen --socket wayland-kde --width 1280 --height 800 \
  >"$dir/kwin.log" 2>&1 &
pids+=($!)
wait_for 200 test -S "$XDG_RUNTIME_DIR/wayland-kde" || { echo "KWin did not start"; cat "$dir/kwin.log"; exit 1; }
export WAYLAND_DISPLAY=wayland-kde
dbus-update-activation-environment WAYLAND_DISPLAY XDG_CURRENT_DESKTOP XDG_RUNTIME_DIR XDG_SESSION_TYPE
/usr/lib/x86_64-linux-gnu/libexec/xdg-desktop-portal-kde >"$dir/portal-kde.log" 2>&1 &
pids+=($!)
wait_for 200 dbus-send --session --print-reply --dest=org.freedesktop.DBus / \
  org.freedesktop.DBus.GetNameOwner string:org.freedesktop.impl.portal.desktop.kde ||
  { echo "xdg-desktop-portal-kde did not start"; cat "$dir/portal-kde.log"; exit 1; }
/usr/libexec/xdg-desktop-portal -v >"$dir/portal.log" 2>&1 &
pids+=($!)
wait_for 200 gdbus call --session -d org.freedesktop.portal.Desktop -o /org/freedesktop/portal/desktop \
  -m org.freedesktop.DBus.Properties.Get org.freedesktop.portal.GlobalShortcuts version ||
  { echo "the portal offers no global shortcuts"; cat "$dir/portal.log"; exit 1; }

KAPTO_REAL_PORTAL=1 "$@"
rc=$?
[ -n "${KAPTO_KDE_LOGS:-}" ] && cp "$dir"/*.log "$KAPTO_KDE_LOGS"/ 2>/dev/null
exit $rc
