#!/usr/bin/env bash
# The bench table reads what the benchmarks left: Google Benchmark JSON (the median of repetitions,
# times in ms whatever the unit) and SUMMARY lines (the last one of a key counts), and says for each
# figure whether it meets its goal; a figure nobody measured shows as not run.
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cat >"$work/city_scene.json" <<'J'
{"benchmarks": [
 {"name": "BM_CityHeadlessFrame/64", "run_name": "BM_CityHeadlessFrame/64", "run_type": "iteration",
  "cpu_time": 900.0, "time_unit": "us", "meanKmh": 3.0},
 {"name": "BM_CityHeadlessFrame/64_mean", "run_name": "BM_CityHeadlessFrame/64", "run_type": "aggregate",
  "aggregate_name": "mean", "cpu_time": 700.0, "time_unit": "us", "meanKmh": 30.0},
 {"name": "BM_CityHeadlessFrame/64_median", "run_name": "BM_CityHeadlessFrame/64", "run_type": "aggregate",
  "aggregate_name": "median", "cpu_time": 450.0, "time_unit": "us", "meanKmh": 41.0},
 {"name": "BM_CityHeadlessFrame/16", "run_name": "BM_CityHeadlessFrame/16", "run_type": "iteration",
  "cpu_time": 0.2, "time_unit": "ms", "meanKmh": 20.0}
]}
J
cat >"$work/net_load.log" <<'L'
players 1000 ...
SUMMARY p99_ms_1000 3.5
SUMMARY p99_ms_1000 1.5
SUMMARY lost_4000 two
SUMMARY downstream_kbps_per_client 80
L

table=$(python3 "$root/bench/summary.py" "$work" 2>"$work/err") || {
    echo "FAIL: summary.py failed"
    cat "$work/err"
    exit 1
}
fail=0
expect() {  # FIGURE PATTERN: the figure's row reads like PATTERN
    local row
    row=$(grep -F "$1" <<<"$table" | head -n 1)
    if ! grep -Eq "$2" <<<"$row"; then
        echo "FAIL: \"$1\" reads \"$row\", expected /$2/"
        fail=1
    fi
}
expect "64 player cars + 30 traffic" '0\.45 ms +\| <= 0\.5 ms +\| yes'
expect "16 player cars + 30 traffic" '0\.2 ms +\| reported'
expect "64 player cars: mean speed" '41(\.0)? km/h +\| >= 15 km/h +\| yes'
expect "1000 players" '1\.5 ms +\| <= 2 ms +\| yes'
expect "full room of 16" '80 kbit/s +\| <= 64 kbit/s +\| NO'
expect "messages lost" 'not run +\| == 0 +\| -'
expect "1 player car + 30" 'not run'
grep -q 'lost_4000' "$work/err" || {
    echo "FAIL: a value that is not a number is not reported"
    fail=1
}
[ "$fail" = 0 ] || {
    echo "$table"
    exit 1
}
echo "bench summary: ok"
