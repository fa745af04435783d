#!/usr/bin/env bash
# A failed expectation, an unknown step or a missing control ends the run with exit code 1 and says why.
set -uo pipefail
game=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
check() {
    local name=$1 expected=$2 script=$3
    printf '%s\n' "$script" >"$work/$name.gxs"
    "$game" --headless --profile "$work/prefs.sqlite" --script "$work/$name.gxs" >"$work/$name.out" 2>&1
    local code=$?
    if [ "$code" -ne 1 ] || ! grep -q "FAILED: $expected" "$work/$name.out"; then
        echo "FAIL: $name exited $code"; cat "$work/$name.out"; exit 1
    fi
}
check wrong_scene 'active scene is "Start"' 'expect scene City'
check unknown_step 'unknown step "fly"' 'fly away'
check missing_button 'no object at "Canvas/HomePanel/Nowhere"' 'press Canvas/HomePanel/Nowhere'
check timeout 'timed out' 'wait until scene Dealer timeout 0.2'
# A step whose save does not reach the profile (another game holds it) is not ok.
exec {held}>"$work/prefs.sqlite.lock"
flock -x "$held"
check unsaved 'not saved: .*in use by another game' 'wallet add 5'
exec {held}>&-
echo "script failures: ok"
