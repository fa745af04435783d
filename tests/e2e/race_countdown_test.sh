#!/usr/bin/env bash
# Two headless games in a "race" room: both count 3-2-1 off the shared clock, showing each digit
# within 100 ms of the other, and their cars become drivable together.
set -uo pipefail
game=$1
source "$(dirname "$0")/lib/server.sh"
start_server

countdown() {  # CAR: the digits come, the car waits for the last one, then it drives
    cat <<S
wait until scene City timeout $forever
wait until text HudCanvas/StartingCountdownPanel/CountdownText "3" timeout 30
expect flag $1(Clone) controllable false
wait until text HudCanvas/StartingCountdownPanel/CountdownText "2" timeout 5
wait until text HudCanvas/StartingCountdownPanel/CountdownText "1" timeout 5
expect flag $1(Clone) controllable false
wait until flag $1(Clone) controllable true timeout 5
hold W 2
expect speed $1(Clone) above 5
S
}
{
    online_player Alice InterceptorSUV
    host_room Race-1 RaceModeButton
    countdown InterceptorSUV
} >"$work/a.gxs"
{
    online_player Bravo PatrolSedan
    join_room Race-1
    countdown PatrolSedan
} >"$work/b.gxs"

run_games a b || exit 1

# Each game logs the wall-clock moment it shows a digit; the two games run on this one machine.
for digit in 3 2 1; do
    ta=$(sed -n "s/.*race countdown $digit at .*(wall \([0-9]*\) ms).*/\1/p" "$work/a.out" | head -1)
    tb=$(sed -n "s/.*race countdown $digit at .*(wall \([0-9]*\) ms).*/\1/p" "$work/b.out" | head -1)
    [ -n "$ta" ] && [ -n "$tb" ] || { echo "FAIL: digit $digit not logged"; show_outputs a b; exit 1; }
    gap=$((ta > tb ? ta - tb : tb - ta))
    echo "digit $digit: ${gap} ms apart"
    [ "$gap" -le 100 ] || { echo "FAIL: digit $digit shown ${gap} ms apart"; exit 1; }
done
echo "race countdown: ok"
