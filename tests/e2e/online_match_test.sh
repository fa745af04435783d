#!/usr/bin/env bash
# A free-roam match of three headless games on one gx-server, a fourth who joins it late, one who
# crashes, and the server going away:
#   - every car starts at its own spawn point and every game has the others' cars with name tags;
#   - Alice switches her police lights and siren on and the others see and hear them;
#   - Dave joins the running match and finds every car where it is;
#   - Charlie's game is killed: his car waits, away, then leaves the others' match when his place
#     is given up (a short grace here; a crash looks like any dropped connection);
#   - the server stops: every game is back in the menu, told why.
set -uo pipefail
game=$1
source "$(dirname "$0")/lib/server.sh"
GX_SERVER_FLAGS="--rejoin-grace 2" start_server

join() {  # joins "Patrol-3" from the room list
    cat <<S
press LobbyCanvas/SelectionPanel/ShowRoomsButton
wait until text $rooms/RoomListLine_0/RoomNameText "Patrol-3" timeout $forever
press $rooms/RoomListLine_0
S
}
# After the match: the server goes away and the game is back in the menu with the reason.
back_to_menu() {
    cat <<S
wait until scene Start timeout 60
expect contains InformerCanvas/InfoText "Lost the connection to the server"
S
}

{
    online_player Alice InterceptorSUV
    cat <<S
press LobbyCanvas/SelectionPanel/CreateRoomMenuButton
type LobbyCanvas/CreateRoomPanel/RoomNameInput "Patrol-3"
press LobbyCanvas/CreateRoomPanel/CreateRoomButton
wait until exists LobbyCanvas/$content/PlayerListLine_2 timeout $forever
press LobbyCanvas/PlayerListPanel/ReadyButton
wait until shown LobbyCanvas/PlayerListPanel/StartGameButton true timeout $forever
press LobbyCanvas/PlayerListPanel/StartGameButton
wait until scene City timeout $forever
wait until players 3 timeout 30
wait until nametag Bravo timeout 10
wait until nametag Charlie timeout 10
expect distance InterceptorSUV(Clone) PatrolSedan(Clone) above 3
expect distance InterceptorSUV(Clone) CityCompact(Clone) above 3
expect distance PatrolSedan(Clone) CityCompact(Clone) above 3
wait until flag InterceptorSUV(Clone) controllable true timeout 10
key down Q
wait frames 2
key up Q
key down E
wait frames 2
key up E
expect flag InterceptorSUV(Clone) lights true
expect flag InterceptorSUV(Clone) siren true
hold W 2
log drove-off
wait until players 4 timeout 60
wait until missing CityCompact(Clone) timeout 20
wait until players 3 timeout 20
log charlie-gone
S
    back_to_menu
} >"$work/a.gxs"

rider() {  # NAME CAR: a player of the first three who is not the host
    online_player "$1" "$2"
    join
    cat <<S
wait until shown LobbyCanvas/PlayerListPanel true timeout $forever
press LobbyCanvas/PlayerListPanel/ReadyButton
wait until scene City timeout $forever
wait until players 3 timeout 30
wait until nametag Alice timeout 10
wait until flag InterceptorSUV(Clone) lights true timeout 20
wait until flag InterceptorSUV(Clone) siren true timeout 20
wait until sound "InterceptorSUV(Clone)/All Audio Sources/Siren Sound AudioSource" playing true timeout 10
S
}
{
    rider Bravo PatrolSedan
    echo "expect nametag Charlie"
    echo "wait until players 4 timeout 60"
    echo "wait until missing CityCompact(Clone) timeout 20"
    echo "wait until players 3 timeout 20"
    echo "log charlie-gone"
    back_to_menu
} >"$work/b.gxs"
{
    rider Charlie CityCompact
    echo "expect nametag Bravo"
    echo "wait seconds 1000000"
} >"$work/c.gxs"
{
    online_player Dave TacticalVan
    join
    cat <<S
wait until scene City timeout $forever
wait until players 4 timeout 30
wait until exists InterceptorSUV(Clone) timeout 10
wait until exists PatrolSedan(Clone) timeout 10
wait until exists CityCompact(Clone) timeout 10
wait until distance InterceptorSUV(Clone) "SpawnPoints/SpawnPoint 0" above 10 timeout 10
wait until flag InterceptorSUV(Clone) lights true timeout 10
wait until nametag Alice timeout 10
log dave-sees-all
wait until away 1 timeout 20
expect exists CityCompact(Clone)
wait until missing CityCompact(Clone) timeout 20
wait until players 3 timeout 20
log charlie-gone
S
    back_to_menu
} >"$work/d.gxs"

run_game a &
a_pid=$!
run_game b &
b_pid=$!
run_game c &
c_pid=$!

fail() {
    echo "FAIL: $1"
    show_outputs a b c d
    exit 1
}
wait_for a "log drove-off" 90 || fail "the match did not get going"
run_game d &
d_pid=$!
wait_for d "log dave-sees-all" 90 || fail "the late joiner did not find every car"
grep -q "leave room 'Patrol-3'" "$work/server.log" && fail "a player left before the crash"
pkill -9 -P "$c_pid"  # the game itself, as a crash would end it
wait "$c_pid" 2>/dev/null
for g in a b d; do wait_for "$g" "log charlie-gone" 40 || fail "$g still has the crashed player's car"; done
stop_server
codes=""
for pid in "$a_pid" "$b_pid" "$d_pid"; do
    wait "$pid"
    codes="$codes $?"
done
[ "$codes" = " 0 0 0" ] || fail "exit codes$codes"
[ -n "${GX_SHOW:-}" ] && show_outputs a b c d
echo "online match: ok"
