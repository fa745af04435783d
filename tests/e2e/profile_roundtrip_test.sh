#!/usr/bin/env bash
# A profile written by one run is read back exactly by the next; a garbage file in its place starts
# a fresh profile and is kept beside it, byte for byte.
set -euo pipefail
game=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
profile="$work/profile/prefs.sqlite"

cat >"$work/write.gxs" <<'S'
expect coins 10000
wallet spend 300
wallet add-diamonds 4
set pref color PatrolSedan(Clone)BodyColor 1 0.5 0 1
set pref float MasterVolume 0.3
S
cat >"$work/read.gxs" <<'S'
expect coins 9700
expect pref int SpentCoin 300
expect pref int Diamond 4
expect pref color PatrolSedan(Clone)BodyColor 1 0.5 0 1
expect pref float MasterVolume 0.3
S
cat >"$work/fresh.gxs" <<'S'
expect coins 10000
expect pref absent SpentCoin
S

"$game" --headless --profile "$profile" --script "$work/write.gxs"
"$game" --headless --profile "$profile" --script "$work/read.gxs"

head -c 4096 /dev/urandom >"$profile"
rm -f "$profile-wal" "$profile-shm"
cp "$profile" "$work/garbage.bin"
"$game" --headless --profile "$profile" --script "$work/fresh.gxs" 2>"$work/stderr.txt"
cat "$work/stderr.txt"
moved=$(find "$work/profile" -name 'prefs.sqlite.corrupt-*' | head -n 1)
[ -n "$moved" ] || { echo "FAIL: the garbage file was not kept beside the profile"; exit 1; }
cmp "$moved" "$work/garbage.bin" || { echo "FAIL: the kept file differs from the garbage"; exit 1; }
grep -q "$moved" "$work/stderr.txt" || { echo "FAIL: no message names the kept file"; exit 1; }
echo "profile round trip: ok"
