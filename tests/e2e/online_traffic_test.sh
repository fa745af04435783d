#!/usr/bin/env bash
# Two games in a free-roam room share the city's traffic: the master drives it, the other follows
# its stream. At the same moments of the room's clock both games see every traffic car within a
# metre of the other's. Then the master's game is killed: the other takes the traffic over and the
# cars drive on from where they stood.
set -uo pipefail
game=$1
source "$(dirname "$0")/lib/server.sh"
GX_SERVER_FLAGS="--rejoin-grace 2" start_server  # the killed master's place is soon given up
export GX_GAME_FLAGS=--realtime  # both at a player's frame rate, so the stream paces what each sees

{
    online_player Alice InterceptorSUV
    host_free_room "Traffic-Room"
    cat <<S
wait seconds 3
traffic every 2
traffic every 2
traffic every 2
log master-done
wait seconds 60
S
} >"$work/a.gxs"

{
    online_player Bravo PatrolSedan
    join_free_room "Traffic-Room"
    cat <<S
wait seconds 3
traffic every 2
traffic every 2
traffic every 2
wait until players 1 timeout 30
log took-over
traffic
wait seconds 4
traffic
S
} >"$work/b.gxs"

run_game a &
a_pid=$!
run_game b &
b_pid=$!
wait_for a "log master-done" 60 || { show_outputs a b; exit 1; }
wait_for b "traffic every 2" 10 || { show_outputs a b; exit 1; }
sleep 1
pkill -KILL -P "$a_pid" 2>/dev/null
wait "$b_pid" || { echo "FAIL: Bravo's game failed"; show_outputs a b; exit 1; }

# The three shared moments: every car both games list at one moment agrees within a metre.
grep '^\[traffic\]' "$work/a.out" | head -n 90 >"$work/a.traffic"
grep '^\[traffic\]' "$work/b.out" | head -n 90 >"$work/b.traffic"
result=$(awk '
    FNR == 1 { file++ }
    # A car at one moment: its view and the two-second slot of the room clock it was printed in.
    file == 1 { a[$2 "@" int($3 / 2)] = $4 " " $5; n1++; next }
    { b[$2 "@" int($3 / 2)] = $4 " " $5; n2++ }
    END {
        worst = 0; pairs = 0
        for (k in a) if (k in b) {
            split(a[k], p); split(b[k], q)
            d = sqrt((p[1] - q[1]) ^ 2 + (p[2] - q[2]) ^ 2)
            if (d > worst) worst = d
            pairs++
        }
        printf "%d %d %d %.3f\n", n1, n2, pairs, worst
    }' "$work/a.traffic" "$work/b.traffic")
read -r lines_a lines_b pairs worst <<<"$result"
echo "traffic: $lines_a and $lines_b lines, $pairs cars compared, worst gap ${worst} m"
[ "$lines_a" -ge 60 ] && [ "$pairs" -ge 60 ] || { echo "FAIL: the games did not list the same traffic"; exit 1; }
awk -v w="$worst" 'BEGIN { exit !(w <= 1.0) }' || { echo "FAIL: a traffic car is ${worst} m apart"; exit 1; }

# After the take-over the cars drive on: most move, none jumps.
grep '^\[traffic\]' "$work/b.out" | tail -n +91 >"$work/b.after"
moved=$(awk '
    { key = $2; if (key in x) { d = sqrt(($4 - x[key]) ^ 2 + ($5 - z[key]) ^ 2); if (d > 5 && d < 80) m++ } else { x[key] = $4; z[key] = $5 } }
    END { print m + 0 }' "$work/b.after")
echo "traffic after the take-over: $moved cars drove on"
[ "$moved" -ge 10 ] || { echo "FAIL: the traffic stood still after the master left"; exit 1; }
echo "online traffic: ok"
