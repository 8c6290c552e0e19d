# Sourced by the benchmark scripts that compare Kapto with other screen-shot tools.
# Those tools serve only as yardsticks: they are installed here, not dependencies.

# install_yardsticks program...: installs the Debian packages of the missing ones.
install_yardsticks() {
  local missing=() p
  for p in "$@"; do command -v "$p" >/dev/null || missing+=("$p"); done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  "${sudo[@]}" apt-get -o DPkg::Lock::Timeout=600 install -y -q --no-install-recommends "${missing[@]}"
}

# flameshot_config dir: settings for a flameshot run with XDG_CONFIG_HOME=dir: no
# welcome message, no help overlay, no desktop notification.
flameshot_config() {
  mkdir -p "$1/flameshot"
  printf '[General]\nshowStartupLaunchMessage=false\nshowHelp=false\nshowDesktopNotification=false\n' \
    >"$1/flameshot/flameshot.ini"
}

# ksnip_config dir: settings for a ksnip run with XDG_CONFIG_HOME=dir that go straight
# to its editor and leave nothing behind: no tray icon, no single-instance server, no
# question about unsaved captures, no automatic copy or save.
ksnip_config() {
  mkdir -p "$1/ksnip"
  printf '%s\n' '[Application]' 'UseTrayIcon=false' 'UseSingleInstance=false' \
    'PromptSaveBeforeExit=false' 'AutoCopyToClipboardNewCaptures=false' 'AutoSaveNewCaptures=false' \
    >"$1/ksnip/ksnip.conf"
}
