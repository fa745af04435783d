#!/usr/bin/env bash
# Two headless games race one lap of the City's course in a "race" room, each car driven by the
# autopilot from gate to gate: both finish, both list the same places, and each is paid the prize of
# its place (the table times two players times 125).
set -uo pipefail
game=$1
source "$(dirname "$0")/lib/server.sh"
start_server

race() {  # CAR
    cat <<S
wait until scene City timeout $forever
wait until flag $1(Clone) controllable true timeout 60
autopilot on
wait until active HudCanvas/RaceFinishedPanel true timeout 240
wait until exists HudCanvas/RaceFinishedPanel/PlayersStats/ResultRow_1 timeout 240
wait until exists HudCanvas/RaceFinishedPanel/PlayersStats/ResultRow_2 timeout 240
wallet add 0
S
}
{
    online_player Alice InterceptorSUV
    host_room Race-2 RaceModeButton
    race InterceptorSUV
} >"$work/a.gxs"
{
    online_player Bravo PatrolSedan
    join_room Race-2
    race PatrolSedan
} >"$work/b.gxs"

run_games a b || exit 1

results() { sed -n 's/.*race result: place \([0-9]*\) \([A-Za-z]*\) in.*/\1 \2/p' "$work/$1.out" | sort; }
ra=$(results a)
rb=$(results b)
[ "$ra" = "$rb" ] || { echo "FAIL: the games list different places: [$ra] and [$rb]"; show_outputs a b; exit 1; }
[ "$(echo "$ra" | cut -d' ' -f1 | tr '\n' ' ')" = "1 2 " ] || { echo "FAIL: places are not 1 and 2: [$ra]"; exit 1; }
[ "$(echo "$ra" | cut -d' ' -f2 | sort -u | wc -l)" = 2 ] || { echo "FAIL: one player holds both places: [$ra]"; exit 1; }
for g in a b; do
    place=$(sed -n 's/.*race finished in place \([0-9]*\) of 2: prize \([0-9]*\).*/\1/p' "$work/$g.out" | head -1)
    prize=$(sed -n 's/.*race finished in place \([0-9]*\) of 2: prize \([0-9]*\).*/\2/p' "$work/$g.out" | head -1)
    want=$([ "$place" = 1 ] && echo 2500 || echo 1500)
    [ "$prize" = "$want" ] || { echo "FAIL: game $g in place $place was paid $prize, not $want"; exit 1; }
    grep -q "coins $((10000 + want))," "$work/$g.out" || { echo "FAIL: game $g's wallet does not hold the prize"; show_outputs "$g"; exit 1; }
done
echo "places: $(echo "$ra" | tr '\n' ' ')"
echo "race with the autopilot: ok"
