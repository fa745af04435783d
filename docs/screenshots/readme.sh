#!/usr/bin/env bash
# Takes the README's pictures with the game's own screenshot step, offscreen (no display needed):
# the main menu, free drive by day, a chase at night with the police lights on, the garage, and an
# online race (a local gx-server on free loopback ports, a windowed game hosting a race room and a
# headless one joining it), with the room's lobby on the way.
#   docs/screenshots/readme.sh [OUT_DIR]      (default docs/screenshots/pictures)
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
BUILD_DIR=${GX_BUILD_DIR:-$root/build}
game="$BUILD_DIR/bin/gx-game"
out=$(mkdir -p "${1:-docs/screenshots/pictures}" && cd "${1:-docs/screenshots/pictures}" && pwd)
work=$(mktemp -d)
server_pid=""
cleanup() {
    [ -n "$server_pid" ] && kill -TERM "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null
    jobs -p | xargs -r kill 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy

# Runs one windowed game on a fresh profile: shoot NAME [gx-game flags]; script on stdin.
shoot() {
    local name=$1
    shift
    cat >"$work/$name.gxs"
    if ! timeout 180 "$game" --seed 1 --width 1280 --height 720 --profile "$work/$name.sqlite" "$@" \
        --script "$work/$name.gxs" >"$work/$name.out" 2>&1; then
        echo "readme.sh: the $name picture failed:" >&2
        tail -n 20 "$work/$name.out" >&2
        exit 1
    fi
    echo "$name: ok"
}

shoot main-menu <<S
set pref string Nickname "Officer Dana"
load Start
wait until active Canvas/HomePanel true timeout 10
wait frames 30
screenshot $out/main-menu.png
quit
S

shoot free-drive --scene City <<S
set pref string Nickname "Officer Dana"
wait until flag PatrolSedan(Clone) controllable true timeout 90
key down W
wait seconds 3
screenshot $out/free-drive.png
quit
S

# The chase's own siren is on from the start; night falls through the pause window's clock.
shoot night-chase <<S
set pref string Nickname "Officer Dana"
load Start
wait until active Canvas/HomePanel true timeout 10
press Canvas/HomePanel/SinglePlayerButton
wait until active Canvas/SinglePlayerPanel/SPWindow/ModesPanel true timeout 5
press Canvas/SinglePlayerPanel/SPWindow/ModesPanel/ChaseButton
wait until scene City timeout 10
wait until flag PatrolSedan(Clone) controllable true timeout 90
press HudCanvas/GamePlayPanel/PauseButton
wait frames 3
slider HudCanvas/OptionsPanel/Window/TimeOfDay 0.93
wait frames 3
press HudCanvas/OptionsPanel/Window/ResumeButton
key down L
wait frames 2
key up L
autopilot on
wait seconds 5
screenshot $out/night-chase.png
quit
S

shoot garage <<S
set pref string Nickname "Officer Dana"
load Start
wait until active Canvas/HomePanel true timeout 10
press Canvas/HomePanel/GarageButton
wait until scene Dealer timeout 10
wait until active Canvas/GarageCanvas/Panels/HomePanel true timeout 10
wait frames 60
screenshot $out/garage.png
quit
S

# The online race: the server's version and app id come from the settings asset, as the game's do.
version=$(sed -n 's/.*"networkVersion": *"\([^"]*\)".*/\1/p' assets/Settings.json)
app_id=$(sed -n 's/.*"networkAppId": *"\([^"]*\)".*/\1/p' assets/Settings.json)
for _ in 1 2 3 4 5; do
    port=$((20000 + RANDOM % 40000))
    "$BUILD_DIR/bin/gx-server" --room-port "$port" --chat-port $((port + 1)) --app-id "$app_id" \
        --app-version "$version" >"$work/server.log" 2>&1 &
    server_pid=$!
    for _ in $(seq 30); do
        grep -q "room service listening" "$work/server.log" && break
        sleep 0.1
    done
    grep -q "room service listening" "$work/server.log" && break
    kill -TERM "$server_pid" 2>/dev/null
    wait "$server_pid" 2>/dev/null || true
    server_pid=""
done
[ -n "$server_pid" ] || { echo "readme.sh: gx-server did not start" >&2; exit 1; }

content="PlayerListPanel/PlayerList/Viewport/Content"
rooms="LobbyCanvas/RoomListPanel/RoomList/Viewport/Content"
online() {  # NAME CAR
    printf 'set pref string Nickname %s\nset pref int %sOwned 1\nset pref string SelectedVehicle %s(Clone)\n' \
        "$1" "$2" "$2"
    printf 'wait until active Canvas/HomePanel true timeout 10\npress Canvas/HomePanel/OnlineButton\n'
    printf 'wait until text LobbyCanvas/ConnectionStatusText "Connection Status: JoinedLobby" timeout 30\n'
}
{
    online Bravo PatrolSedan
    cat <<S
press LobbyCanvas/SelectionPanel/ShowRoomsButton
wait until text $rooms/RoomListLine_0/RoomNameText "Harbour Sprint" timeout 60
press $rooms/RoomListLine_0
wait until shown LobbyCanvas/PlayerListPanel true timeout 30
press LobbyCanvas/PlayerListPanel/ReadyButton
wait until scene City timeout 60
wait until flag PatrolSedan(Clone) controllable true timeout 90
autopilot on
wait seconds 40
quit
S
} >"$work/guest.gxs"
timeout 180 "$game" --headless --realtime --seed 2 --server "127.0.0.1:$port" \
    --profile "$work/guest.sqlite" --script "$work/guest.gxs" >"$work/guest.out" 2>&1 &
{
    online Alice InterceptorSUV
    cat <<S
press LobbyCanvas/SelectionPanel/CreateRoomMenuButton
type LobbyCanvas/CreateRoomPanel/RoomNameInput "Harbour Sprint"
press LobbyCanvas/CreateRoomPanel/GameModeButton
press LobbyCanvas/GameModePanel/RaceModeButton
press LobbyCanvas/CreateRoomPanel/CreateRoomButton
wait until exists LobbyCanvas/$content/PlayerListLine_1 timeout 60
press LobbyCanvas/PlayerListPanel/ReadyButton
wait until shown LobbyCanvas/PlayerListPanel/StartGameButton true timeout 30
wait frames 10
screenshot $out/lobby.png
press LobbyCanvas/PlayerListPanel/StartGameButton
wait until scene City timeout 60
wait until flag InterceptorSUV(Clone) controllable true timeout 90
autopilot on
wait seconds 6
screenshot $out/online-race.png
quit
S
} | shoot online-race --server "127.0.0.1:$port"
echo "pictures in $out"
