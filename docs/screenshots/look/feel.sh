#!/usr/bin/env bash
# Renders the driving-feel pictures of this folder offscreen: a handbrake turn in free drive (smoke,
# tyre marks, the camera swung out), the first ram of a chase (sparks) and a car parked at night with
# its police lights on (the siren's light wash).
set -euo pipefail
cd "$(dirname "$0")/../../.."
BUILD_DIR=${GX_BUILD_DIR:-$PWD/build}
profile=$(mktemp -d)
trap 'rm -rf "$profile"' EXIT
for name in drift crash; do
  SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$BUILD_DIR/bin/gx-game" --seed 1 \
    --profile "$profile/$name.sqlite" --script "docs/screenshots/look/$name.gxs" >/dev/null
done
SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$BUILD_DIR/bin/gx-game" --scene City --seed 1 \
  --profile "$profile/siren.sqlite" --script docs/screenshots/look/siren.gxs >/dev/null
