#!/usr/bin/env bash
# scripts/run on a machine without a screen: it installs and builds first, and only then says that there
# is no display, naming the two ways that work now (the window under xvfb-run, and scripts/demo).
set -euo pipefail
source_dir=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mkdir -p "$work/scripts" "$work/build/src/app"
cp "$source_dir/scripts/run" "$work/scripts/run"
# Stand-ins that record the order of the steps instead of installing, building or opening a window.
for step in install-deps build; do
  printf '#!/usr/bin/env bash\necho %s "$@" >> "%s/steps"\n' "$step" "$work" > "$work/scripts/$step"
done
printf '#!/usr/bin/env bash\necho quennix "$@" >> "%s/steps"\n' "$work" > "$work/build/src/app/quennix"
chmod +x "$work/scripts/"* "$work/build/src/app/quennix"

fail() { echo "FAIL: $*"; exit 1; }

status=0
env -u DISPLAY "$work/scripts/run" 2> "$work/err" || status=$?
[ "$status" -eq 1 ] || fail "exit code $status without a display, expected 1"
grep -qx "install-deps" "$work/steps" || fail "the dependencies were not installed first"
grep -q "^build build" "$work/steps" || fail "the program was not built first"
! grep -q quennix "$work/steps" || fail "the window was started without a display"
grep -q "xvfb-run -a" "$work/err" || fail "no xvfb-run line: $(cat "$work/err")"
grep -q "scripts/demo" "$work/err" || fail "scripts/demo not named: $(cat "$work/err")"

# The command mode needs no display and runs the program with its arguments.
rm "$work/steps"
env -u DISPLAY "$work/scripts/run" connect json || fail "command mode refused without a display"
grep -qx "quennix connect json" "$work/steps" || fail "command mode did not run: $(cat "$work/steps")"

# With a display the window opens after the build.
rm "$work/steps"
DISPLAY=:99 "$work/scripts/run" || fail "refused with a display"
[ "$(tail -1 "$work/steps")" = "quennix" ] || fail "window not started: $(cat "$work/steps")"
echo "scripts/run: 3 roads passed"
