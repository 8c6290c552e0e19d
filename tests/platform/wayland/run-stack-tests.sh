#!/usr/bin/env bash
# The Wayland tests in their stacks: the two outputs at mixed scale, then each
# output size alone.
# usage: run-stack-tests.sh TEST-PROGRAM
set -u
stack=$(cd "$(dirname "$0")/../../.." && pwd)/scripts/with-wayland-stack.sh
rc=0
"$stack" "$1" || rc=1
for single in 1920x1080 1280x800@1.5; do
  "$stack" --single "$single" "$1" --gtest_filter='*OneOutput*' || rc=1
done
exit $rc
