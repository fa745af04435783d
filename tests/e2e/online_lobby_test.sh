#!/usr/bin/env bash
# Two headless games and one gx-server on loopback: A creates "Patrol-1", B finds it in the room
# list and joins, both press ready, A starts, and both load "City".
set -uo pipefail
game=$1
source "$(dirname "$0")/lib/server.sh"
start_server
cat >"$work/a.gxs" <<S
set pref string Nickname Alice
set pref int InterceptorSUVOwned 1
set pref string SelectedVehicle InterceptorSUV(Clone)
wait until active Canvas/HomePanel true timeout 10
press Canvas/HomePanel/OnlineButton
wait until text LobbyCanvas/ConnectionStatusText "Connection Status: JoinedLobby" timeout $forever
press LobbyCanvas/SelectionPanel/CreateRoomMenuButton
type LobbyCanvas/CreateRoomPanel/RoomNameInput "Patrol-1"
press LobbyCanvas/CreateRoomPanel/CreateRoomButton
wait until shown LobbyCanvas/PlayerListPanel true timeout $forever
wait until exists LobbyCanvas/$content/PlayerListLine_1 timeout $forever
expect text LobbyCanvas/$content/PlayerListLine_1/PlayerNameText "1. Bravo"
press LobbyCanvas/PlayerListPanel/ReadyButton
wait until shown LobbyCanvas/PlayerListPanel/StartGameButton true timeout $forever
press LobbyCanvas/PlayerListPanel/StartGameButton
wait until scene City timeout $forever
wait until exists InterceptorSUV(Clone) timeout 20
wait until exists PatrolSedan(Clone) timeout 20
hold W 4
wait until missing PatrolSedan(Clone) timeout 20
wait seconds 1
S
cat >"$work/b.gxs" <<S
set pref string Nickname Bravo
wait until active Canvas/HomePanel true timeout 10
press Canvas/HomePanel/OnlineButton
wait until text LobbyCanvas/ConnectionStatusText "Connection Status: JoinedLobby" timeout $forever
press LobbyCanvas/SelectionPanel/ShowRoomsButton
wait until text $rooms/RoomListLine_0/RoomNameText "Patrol-1" timeout $forever
press $rooms/RoomListLine_0
wait until shown LobbyCanvas/PlayerListPanel true timeout $forever
press LobbyCanvas/PlayerListPanel/ReadyButton
wait until scene City timeout $forever
wait until exists PatrolSedan(Clone) timeout 20
wait until exists InterceptorSUV(Clone) timeout 20
wait until speed InterceptorSUV(Clone) above 10 timeout 20
key down Escape
wait frames 2
key up Escape
press HudCanvas/OptionsPanel/Window/QuitButton
wait until scene Start timeout 20
S

run_games a b || exit 1
grep -q 'create room "Patrol-1"\|create room .Patrol-1.' "$work/server.log" || { echo "FAIL: no room in the server log"; cat "$work/server.log"; exit 1; }
for f in a b; do grep -E "^\[gx-game\]" "$work/$f.out"; done
echo "online lobby: ok"
