#!/usr/bin/env bash
# Horn and siren are heard: the game records its sound through SDL's disk driver, once driving in
# silence and once with the horn held and the siren on; the second recording is clearly louder. The
# driver keeps real time, so a slow machine records no more than the seconds it ran.
set -euo pipefail
game=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

record() {
    local name=$1 script=$2
    printf '%s\n' "$script" >"$work/$name.gxs"
    SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/$name.raw" \
        timeout 120 "$game" --profile "$work/$name.sqlite" --scene City --width 320 --height 240 \
        --script "$work/$name.gxs" >"$work/$name.out" 2>&1 || { cat "$work/$name.out"; exit 1; }
}
quiet='wait until exists PatrolSedan(Clone)
wait seconds 2'
loud='wait until exists PatrolSedan(Clone)
key down E
hold H 2
expect flag PatrolSedan(Clone) siren true'
record quiet "$quiet"
record loud "$loud"

# Mean absolute sample (float32 output) of each recording.
level() { od -An -v -f "$1" | awk '{ for (i = 1; i <= NF; i++) { s += ($i < 0 ? -$i : $i); n++ } } END { printf "%.6f", n ? s / n : 0 }'; }
q=$(level "$work/quiet.raw")
l=$(level "$work/loud.raw")
echo "quiet $q, horn and siren $l"
awk -v q="$q" -v l="$l" 'BEGIN { exit !(l > 0.001 && l > 1.5 * q) }' || { echo "FAIL: the horn and siren were not heard"; exit 1; }
echo "horn and siren: heard"
