#!/usr/bin/env bash
# Plays one script through the headless game with a throwaway profile.
# A script may name a profile to reuse between runs with a first line "#profile NAME".
set -euo pipefail
game=$1
script=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
profile="$work/prefs.sqlite"
"$game" --headless --seed 1 --profile "$profile" --script "$script"
