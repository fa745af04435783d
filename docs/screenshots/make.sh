#!/usr/bin/env bash
# Renders the car pictures of this folder offscreen: the seven showroom cars, a dressed car, two
# frames of the police lights in free drive, and the six wheel models.
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD_DIR=${GX_BUILD_DIR:-$PWD/build}
SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy GX_CAR_PICTURES_DIR="$PWD/docs/screenshots" \
  "$BUILD_DIR/bin/gx_desktop_tests" --gtest_filter='CarPicturesTest.*'
