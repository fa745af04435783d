# The playtest check shared by the modes: the autopilot plays every mission of the mode and wins each
# with 10-40% of the clock left. Usage: playtest_check GAME MODE
playtest_check() {
  local game=$1 mode=$2
  local work out status=0
  work=$(mktemp -d)
  out="$work/table.txt"
  "$game" --headless --seed 1 --profile "$work/prefs.sqlite" --playtest "$mode" >"$out" 2>&1 || status=$?
  grep -v '^\[info\]' "$out"
  local runs won
  runs=$(grep -cE '^[0-9]+ ' "$out" || true)
  won=$(grep -cE '^[0-9]+ .* won$' "$out" || true)
  if [ "$status" -ne 0 ] || [ "$runs" -eq 0 ] || [ "$runs" -ne "$won" ]; then
    echo "playtest $mode: exit $status, $won of $runs missions won" >&2
    rm -rf "$work"
    return 1
  fi
  # The share of the clock left is the fifth column ("27%").
  local badly_timed
  badly_timed=$(grep -E '^[0-9]+ .* won$' "$out" | awk '{ share = $5 + 0; if (share < 10 || share > 40) print $1 " (" $5 ")" }')
  rm -rf "$work"
  if [ -n "$badly_timed" ]; then
    echo "playtest $mode: missions won outside 10-40% of the clock left: $badly_timed" >&2
    return 1
  fi
  echo "playtest $mode: all $runs missions won with 10-40% of the clock left"
}
