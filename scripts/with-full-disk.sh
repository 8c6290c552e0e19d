#!/usr/bin/env bash
# Runs a command with a small full-disk test file system: a 256 KiB tmpfs, named to the
# tests in KAPTO_TEST_FULL_DISK and unmounted when the command ends. Mounting needs
# root (as in CI); without it the command runs alone and the full-disk tests skip.
# usage: scripts/with-full-disk.sh command...
set -uo pipefail
dir=$(mktemp -d /tmp/kapto-full-disk.XXXXXX)
if [ "$(id -u)" = 0 ] && mount -t tmpfs -o size=256k,mode=0755 kapto-full-disk "$dir"; then
  export KAPTO_TEST_FULL_DISK="$dir"
  trap 'umount -l "$dir"; rmdir "$dir"' EXIT
else
  echo "with-full-disk: cannot mount a tmpfs (not root): the full-disk tests skip" >&2
  trap 'rmdir "$dir"' EXIT
fi
trap 'exit 130' INT TERM
"$@"
