#!/usr/bin/env bash
# The autopilot parks in the bay of every parking mission, backing into those that want it, and wins
# each with 10-40% of the clock left (the missions' times are tuned against it).
set -euo pipefail
source "$(dirname "$0")/lib/playtest.sh"
playtest_check "$1" parking
