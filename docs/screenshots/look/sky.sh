#!/usr/bin/env bash
# The City at dawn, noon, dusk and night: the sky from the crossing at the park
# (docs/screenshots/look/sky-<hour>-<tag>.png, taken by the sky picture test) and the street from the
# chase camera of a free-drive car standing at the start (drive-<hour>-<tag>.png); tag "after" unless
# given.
set -euo pipefail
cd "$(dirname "$0")/../../.."
BUILD_DIR=${GX_BUILD_DIR:-$PWD/build}
tag=${1:-after}
SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy GX_LOOK_PICTURES_DIR="$PWD/docs/screenshots/look" \
  GX_LOOK_PICTURES_TAG="$tag" "$BUILD_DIR/bin/gx_desktop_tests" --gtest_filter='SkyPictureTest.*' >/dev/null ||
  echo "sky.sh: the sky picture test failed (pictures written anyway)" >&2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for shot in dawn:0.2667 noon:0.5 dusk:0.7625 night:0.9375; do
  name=${shot%%:*} timeline=${shot#*:}
  lights=""
  [ "$name" = night ] && lights=$'key down L\nwait frames 2\nkey up L'
  cat >"$work/$name.gxs" <<GXS
wait until flag PatrolSedan(Clone) controllable true timeout 20
press HudCanvas/GamePlayPanel/PauseButton
wait frames 3
slider HudCanvas/OptionsPanel/Window/TimeOfDay $timeline
wait frames 3
press HudCanvas/OptionsPanel/Window/ResumeButton
$lights
wait frames 30
screenshot docs/screenshots/look/drive-$name-$tag.png
GXS
  SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$BUILD_DIR/bin/gx-game" --scene City --seed 1 \
    --profile "$work/$name.sqlite" --script "$work/$name.gxs" >/dev/null
done
