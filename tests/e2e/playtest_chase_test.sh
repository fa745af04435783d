#!/usr/bin/env bash
# The autopilot rams the fleeing car of every chase mission until it stops, and wins each with 10-40%
# of the clock left (the missions' times are tuned against it).
set -euo pipefail
source "$(dirname "$0")/lib/playtest.sh"
playtest_check "$1" chase
