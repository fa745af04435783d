#!/usr/bin/env bash
# The autopilot plays every checkpoint run and wins each with 10-40% of the clock left (the runs'
# times are tuned against it): the playtest table has a line per run and the command exits 0.
set -euo pipefail
game=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
out="$work/table.txt"
status=0
"$game" --headless --seed 1 --profile "$work/prefs.sqlite" --playtest checkpoint >"$out" 2>&1 || status=$?
cat "$out" | grep -v '^\[info\]'
runs=$(grep -cE '^[0-9]+ ' "$out" || true)
won=$(grep -cE '^[0-9]+ .* won$' "$out" || true)
if [ "$status" -ne 0 ] || [ "$runs" -eq 0 ] || [ "$runs" -ne "$won" ]; then
  echo "playtest: exit $status, $won of $runs runs won" >&2
  exit 1
fi
# The share of the clock left is the fifth column ("27%").
badly_timed=$(grep -E '^[0-9]+ .* won$' "$out" | awk '{ share = $5 + 0; if (share < 10 || share > 40) print $1 " (" $5 ")" }')
if [ -n "$badly_timed" ]; then
  echo "playtest: runs won outside 10-40% of the clock left: $badly_timed" >&2
  exit 1
fi
echo "playtest: all $runs runs won with 10-40% of the clock left"
