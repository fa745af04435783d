#!/usr/bin/env bash
# The autopilot plays every checkpoint run and wins each with 10-40% of the clock left (the runs'
# times are tuned against it): the playtest table has a line per run and the command exits 0.
set -euo pipefail
source "$(dirname "$0")/lib/playtest.sh"
playtest_check "$1" checkpoint
