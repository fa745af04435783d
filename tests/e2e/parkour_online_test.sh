#!/usr/bin/env bash
# Two headless games drive a parkour course together, on the course picked in the lobby:
#   - Alice makes a parkour room on the second course; both cars start on its start deck;
#   - Alice drives it through, reaches the finish and is paid the course prize;
#   - Bravo drives off the side of the first respawn deck into the dead zone, is put back at that
#     deck's place of his slot, closes the advert that follows the fall, drives on from there and
#     is paid too.
set -uo pipefail
game=$1
source "$(dirname "$0")/lib/server.sh"
start_server

course="Parkour Courses/Parkour 1"
prize_paid=19090  # the start balance and the course prize

{
    online_player Alice PatrolSedan
    cat <<S
press LobbyCanvas/SelectionPanel/CreateRoomMenuButton
press LobbyCanvas/CreateRoomPanel/GameModeButton
press LobbyCanvas/GameModePanel/ParkourModeButton
wait frames 2
press LobbyCanvas/CreateRoomPanel/CourseButton
expect text LobbyCanvas/CreateRoomPanel/CourseButton/Text "COURSE: SKYLINE STEPS"
type LobbyCanvas/CreateRoomPanel/RoomNameInput "Parkour-1"
press LobbyCanvas/CreateRoomPanel/CreateRoomButton
wait until exists LobbyCanvas/$content/PlayerListLine_1 timeout $forever
press LobbyCanvas/PlayerListPanel/ReadyButton
wait until shown LobbyCanvas/PlayerListPanel/StartGameButton true timeout $forever
press LobbyCanvas/PlayerListPanel/StartGameButton
wait until scene City timeout $forever
wait until players 2 timeout 30
expect active "$course" true
expect active "Parkour Courses/Parkour 0" false
expect active "Parkour Courses/Parkour 2" false
wait until flag PatrolSedan(Clone) controllable true timeout 20
expect distance PatrolSedan(Clone) "$course/SpawnPoints/SpawnPoint 0" below 1.5
expect active HudCanvas/GamePlayPanel/RespawnButton true
keep-course on
key down W
wait until coins $prize_paid timeout 90
key up W
expect active HudCanvas/ParkourFinishedPanel true
wait until text HudCanvas/ParkourFinishedPanel/Reward "9090" timeout 5
log alice-finished
wait until players 1 timeout 120
S
} >"$work/a.gxs"

{
    online_player Bravo CityCompact
    join_free_room Parkour-1
    cat <<S
expect active "$course" true
wait until flag CityCompact(Clone) controllable true timeout 20
expect distance CityCompact(Clone) "$course/SpawnPoints/SpawnPoint 1" below 1.5
# Alice goes first, so the two cars do not meet on the course.
wait until distance PatrolSedan(Clone) CityCompact(Clone) above 40 timeout 30
keep-course on
key down W
wait until distance CityCompact(Clone) "$course/Respawn Areas/SpawnPoints 0/SpawnPoint 1" below 8 timeout 60
keep-course off
key down D
wait until flag CityCompact(Clone) controllable false timeout 20
key up D
expect distance CityCompact(Clone) "$course/Respawn Areas/SpawnPoints 0/SpawnPoint 1" below 1.5
log bravo-put-back
wait until advert showing true timeout 10
wait seconds 3.5
advert close
expect advert showing false
key up W
key down W
keep-course on
wait until coins $prize_paid timeout 90
key up W
wait until text HudCanvas/ParkourFinishedPanel/Reward "9090" timeout 5
log bravo-finished
press HudCanvas/ParkourFinishedPanel/ReturnMainMenuButton
wait until scene Start timeout 30
S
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
wait_for a "log alice-finished" 110 || fail "Alice did not finish the course"
wait_for b "log bravo-put-back" 110 || fail "Bravo was not put back at the respawn place"
wait_for b "log bravo-finished" 110 || fail "Bravo did not finish after the respawn"
codes=""
for pid in "$a_pid" "$b_pid"; do
    wait "$pid"
    codes="$codes $?"
done
[ "$codes" = " 0 0" ] || fail "exit codes$codes"
grep -q "parkour finished" "$work/a.out" || fail "Alice's prize was not logged"
grep -q "car put back at respawn area 0, place 1" "$work/b.out" || fail "Bravo's fall was not caught by the dead zone"
grep -q "car put back" "$work/a.out" && fail "Alice was put back without falling"
[ -n "${GX_SHOW:-}" ] && show_outputs a b
echo "parkour online: ok"
