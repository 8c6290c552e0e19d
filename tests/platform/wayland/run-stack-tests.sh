#!/usr/bin/env bash
# The Wayland tests in their stacks: the two outputs at mixed scale, then each
# output size alone (only the tests about one output), then the two outputs with
# the desktop's services (only the tests about them).
# usage: run-stack-tests.sh TEST-PROGRAM...
set -u
stack=$(cd "$(dirname "$0")/../../.." && pwd)/scripts/with-wayland-stack.sh
programs=("$@")
rc=0
run() {
  "$stack" "$@" sh -c 'rc=0; for t in "$@"; do "$t" || rc=1; done; exit $rc' sh \
    "${programs[@]}" || rc=1
}
run
for single in 1920x1080 1280x800@1.5; do
  GTEST_FILTER='*OneOutput*:*DesktopOutput*' run --single "$single"
done
GTEST_FILTER='WaylandServices*' run --with mako,waybar
exit $rc
