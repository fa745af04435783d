#!/usr/bin/env bash
# Two headless games in a "race" room; mid-race the host's network goes dark long enough for the
# server to let its connection go. The other game keeps its car, held where it was (away, not gone);
# the host shows "RECONNECTING...", gets its place back and drives on in the same car, its gates kept.
# The host's car stands while its network is dark, so its race state must be exactly as it was.
set -uo pipefail
game=$1
source "$(dirname "$0")/lib/server.sh"
start_server

{
    online_player Alice InterceptorSUV
    host_room Race-R RaceModeButton
    cat <<S
wait until scene City timeout $forever
wait until flag InterceptorSUV(Clone) controllable true timeout 60
autopilot on
wait seconds 15
autopilot off
netdrop 8
wait until text InfoDisplayerCanvas/Informer/Text "RECONNECTING..." timeout 20
wait until active InfoDisplayerCanvas/Informer false timeout 40
expect exists InterceptorSUV(Clone)
expect flag InterceptorSUV(Clone) controllable true
expect players 2
autopilot on
wait seconds 3
expect speed InterceptorSUV(Clone) above 5
S
} >"$work/a.gxs"
{
    online_player Bravo PatrolSedan
    join_room Race-R
    cat <<S
wait until scene City timeout $forever
wait until flag PatrolSedan(Clone) controllable true timeout 60
wait until away 1 timeout 30
expect exists InterceptorSUV(Clone)
expect players 2
wait until away 0 timeout 40
expect exists InterceptorSUV(Clone)
expect players 2
S
} >"$work/b.gxs"

run_games a b || exit 1

grep -q "connection lost mid-match at gate" "$work/a.out" || { echo "FAIL: the host never lost its connection"; show_outputs a b; exit 1; }
before=$(sed -n 's/.*connection lost mid-match at gate \([0-9]*\)\/.*/\1/p' "$work/a.out" | head -1)
after=$(sed -n 's/.*back in the room as actor [0-9]*: car [0-9]* re-attached at gate \([0-9]*\)\/.*/\1/p' "$work/a.out" | head -1)
[ -n "$after" ] || { echo "FAIL: the host never got back into its room"; show_outputs a b; exit 1; }
[ "$after" = "$before" ] || { echo "FAIL: the host's race moved from gate $before to $after while it stood"; exit 1; }
grep -q "player Alice is away: car [0-9]* held where it was" "$work/b.out" || { echo "FAIL: the other game did not hold the car"; show_outputs a b; exit 1; }
grep -q "player Alice is back" "$work/b.out" || { echo "FAIL: the other game never saw the host back"; show_outputs a b; exit 1; }
grep -q "rejoin room" "$work/server.log" || { echo "FAIL: the server logged no rejoin"; show_outputs a b; exit 1; }
echo "gates: $before before the drop, $after after"
echo "race rejoin: ok"
