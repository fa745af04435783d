#!/usr/bin/env bash
# Renders the city pictures offscreen: ./make.sh after (or before, from an older build). The street
# pictures come from a free-drive script; the landmark pictures from the landmarks picture test.
set -euo pipefail
suffix=${1:-after}
cd "$(dirname "$0")/../../.."
BUILD_DIR=${GX_BUILD_DIR:-$PWD/build}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
sed "s/@SUFFIX@/$suffix/g" docs/screenshots/look/city.gxs.in >"$work/city.gxs"
SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$BUILD_DIR/bin/gx-game" --scene City --seed 1 \
  --width 1280 --height 720 --profile "$work/prefs.sqlite" --script "$work/city.gxs"
if [ "$suffix" = after ]; then
  SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy GX_CITY_PICTURES_DIR="$PWD/docs/screenshots/look" \
    "$BUILD_DIR/bin/gx_desktop_tests" --gtest_filter='CityLandmarksTest.*'
fi
