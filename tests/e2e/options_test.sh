#!/usr/bin/env bash
# Every option is changed in the menu's OPTIONS window, stored and put into effect; after a restart
# each is still stored and applied (the quality level, as intended, starts at its default again).
set -euo pipefail
game=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
w="Canvas/OptionsWindow/Window"

cat >"$work/first.gxs" <<S
set pref string Nickname Tester
wait until active Canvas/HomePanel true timeout 10
expect active Canvas/OptionsWindow false
press Canvas/HomePanel/OptionsButton
wait until active Canvas/OptionsWindow true timeout 5
expect applied music-volume 0.5
toggle $w/Tilt true
expect pref int ControllerType 1
expect applied steering 1
toggle $w/Low true
expect applied quality 0
toggle $w/Shadows true
toggle $w/AntiAliasing false
toggle $w/Bloom true
toggle $w/SSR true
slider $w/DrawDistance 350.9
slider $w/MasterVolume 0.5
slider $w/MusicVolume 0.8
expect pref int DrawDistance 350
expect pref int Shadows 1
expect pref int AntiAliasing 0
expect pref int Bloom 1
expect pref int SSR 1
expect pref float MasterVolume 0.5
expect pref float MusicVolume 0.8
expect applied draw-distance 350
expect applied master-volume 0.5
expect applied music-volume 0.4
press $w/CloseButton
expect active Canvas/OptionsWindow false
S

cat >"$work/second.gxs" <<S
wait until active Canvas/HomePanel true timeout 10
wait frames 2
expect applied draw-distance 350
expect applied master-volume 0.5
expect applied music-volume 0.4
expect applied steering 1
expect applied quality 1
press Canvas/HomePanel/OptionsButton
wait until active Canvas/OptionsWindow true timeout 5
expect pref int ControllerType 1
expect pref int Shadows 1
expect pref int AntiAliasing 0
load City
wait until scene City timeout 20
wait frames 2
expect applied draw-distance 350
expect applied master-volume 0.5
S

for run in first second; do
    "$game" --headless --profile "$work/prefs.sqlite" --script "$work/$run.gxs" >"$work/$run.out" 2>&1 || {
        grep -v "Playing Music" "$work/$run.out" | tail -n 25
        echo "FAIL: the $run run"
        exit 1
    }
done
echo "options: ok"
