#!/usr/bin/env bash
# The autopilot plays every checkpoint run and wins each: the playtest table has a line per run and
# the command exits 0.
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
echo "playtest: all $runs runs won"
