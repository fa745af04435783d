#!/usr/bin/env bash
# Two games in a free-roam room: Bravo sees Alice's patrol sedan with her paint, wheel set, spoiler,
# neon and light bar, although Bravo's own profile holds other choices for that car model.
set -uo pipefail
game=$1
source "$(dirname "$0")/lib/server.sh"
start_server

car="PatrolSedan(Clone)"
# choices SPOILER NEON SIREN WHEELS R G B: saved choices for the patrol sedan
choices() {
    printf 'set pref int %sSelectedSpoiler %s\nset pref int %sSelectedNeon %s\n' "$car" "$1" "$car" "$2"
    printf 'set pref int %sSelectedSiren %s\nset pref int %sSelectedWheel %s\n' "$car" "$3" "$car" "$4"
    printf 'set pref color %sBodyColor %s %s %s 1\n' "$car" "$5" "$6" "$7"
}
# As each game shows the patrol sedan dressed with Alice's choices (paint shaded as on her screen);
# the chosen wheels are fitted a physics step after the parts show, so they are waited for.
alices_car() {
    cat <<S
wait until active $car/Spoilers/Spoiler_3 true timeout 20
expect active $car/Spoilers/Spoiler_1 false
expect active $car/Neon/Neon_Orange true
expect active $car/Neon/Neon_Green false
expect active $car/Sirens/Siren_2 true
expect active $car/Sirens/Siren_3 false
wait until wheels $car Wheel_4(Clone) timeout 20
expect paint $car/Body 0 0.35 0.7 0.7
expect paint $car/Spoilers/Spoiler_3/Wing 0 0.5 1 1
S
}

{
    online_player Alice PatrolSedan
    choices 2 4 1 3 0 0.5 1
    host_free_room "Dressing"
    alices_car
    echo "log alice-dressed"
    echo "wait until scene Start timeout 60"
} >"$work/a.gxs"
{
    online_player Bravo CityCompact
    choices 0 1 2 1 1 0 0
    join_free_room "Dressing"
    cat <<S
wait until exists $car timeout 20
S
    alices_car
    echo "expect active $car/Bullbars/Bullbar_1 false"
    echo "log bravo-sees-alice"
    echo "wait until scene Start timeout 60"
} >"$work/b.gxs"

run_game a &
a_pid=$!
run_game b &
b_pid=$!
fail() {
    echo "FAIL: $1"
    show_outputs a b
    exit 1
}
wait_for a "log alice-dressed" 90 || fail "Alice's own car is not dressed"
wait_for b "log bravo-sees-alice" 90 || fail "Bravo does not see Alice's choices"
stop_server
wait "$a_pid" || fail "Alice's game failed"
wait "$b_pid" || fail "Bravo's game failed"
[ -n "${GX_SHOW:-}" ] && show_outputs a b
echo "online dressing: ok"
