#!/usr/bin/env bash
# Renders the car pictures of this folder offscreen: the seven showroom cars, a dressed car, two
# frames of the police lights in free drive, the six wheel models, the dashboard, the city at night
# and the car-select screen.
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD_DIR=${GX_BUILD_DIR:-$PWD/build}
SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy GX_CAR_PICTURES_DIR="$PWD/docs/screenshots" \
  "$BUILD_DIR/bin/gx_desktop_tests" --gtest_filter='CarPicturesTest.*'
# The dashboard while driving and the city at night with its lamps lit.
profile=$(mktemp -d)
trap 'rm -rf "$profile"' EXIT
SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$BUILD_DIR/bin/gx-game" --scene City --seed 1 \
  --profile "$profile/prefs.sqlite" --script docs/screenshots/driving.gxs >/dev/null
# The car-select screen on a car that is for sale.
SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$BUILD_DIR/bin/gx-game" --seed 1 \
  --profile "$profile/carselect.sqlite" --script docs/screenshots/car-select.gxs >/dev/null
