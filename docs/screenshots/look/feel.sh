#!/usr/bin/env bash
# Renders the driving-feel pictures of this folder offscreen: a handbrake turn in free drive (smoke,
# tyre marks, the camera swung out), the first ram of a chase (sparks) and a car parked at night with
# its police lights on (the siren's light wash).
set -euo pipefail
cd "$(dirname "$0")/../../.."
BUILD_DIR=${GX_BUILD_DIR:-$PWD/build}
profile=$(mktemp -d)
trap 'rm -rf "$profile"' EXIT
# A script that fails shows its steps.
shoot() {
  local name=$1
  shift
  SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$BUILD_DIR/bin/gx-game" --seed 1 "$@" \
    --profile "$profile/$name.sqlite" --script "docs/screenshots/look/$name.gxs" >"$profile/$name.log" 2>&1 ||
    { grep '^\[script\]' "$profile/$name.log" | tail -n 5; return 1; }
}
shoot drift
shoot crash
shoot siren --scene City
