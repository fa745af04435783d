# Shared by the online end-to-end tests: a gx-server on free loopback ports, stopped on exit.
# Sets: work (a temporary folder), server_pid, port. Needs: game (the gx-game binary).
bin=$(dirname "$game")
server_bin="$bin/gx-server"
source_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)
work=$(mktemp -d)
server_pid=""
cleanup() {
    if [ -n "$server_pid" ]; then
        kill -TERM "$server_pid" 2>/dev/null
        wait "$server_pid" 2>/dev/null
    fi
    jobs -p | xargs -r kill -9 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

# The server must serve the version the game presents (its settings asset).
version=$(sed -n 's/.*"networkVersion": *"\([^"]*\)".*/\1/p' "$source_dir/assets/Settings.json")
app_id=$(sed -n 's/.*"networkAppId": *"\([^"]*\)".*/\1/p' "$source_dir/assets/Settings.json")

start_server() {
    # Random high ports; another run may hold them, so try a few.
    for _ in 1 2 3 4 5; do
        port=$((20000 + RANDOM % 40000))
        "$server_bin" --room-port "$port" --chat-port $((port + 1)) --app-id "$app_id" \
            --app-version "$version" ${GX_SERVER_FLAGS:-} >"$work/server.log" 2>&1 &
        server_pid=$!
        for _ in $(seq 20); do
            grep -q "room service listening" "$work/server.log" && break
            kill -0 "$server_pid" 2>/dev/null || break
            sleep 0.1
        done
        grep -q "room service listening" "$work/server.log" && return 0
        kill -TERM "$server_pid" 2>/dev/null
        wait "$server_pid" 2>/dev/null
        server_pid=""
    done
    echo "FAIL: gx-server did not start"
    cat "$work/server.log"
    exit 1
}

stop_server() {
    kill -TERM "$server_pid" 2>/dev/null
    wait "$server_pid" 2>/dev/null
    server_pid=""
}

# Waits (real seconds) until a game's output shows a script line passed: wait_for NAME "TEXT" SECONDS
wait_for() {
    local name=$1 text=$2 limit=$3
    for _ in $(seq $((limit * 10))); do
        grep -qF -- "$text" "$work/$name.out" 2>/dev/null && grep -F -- "$text" "$work/$name.out" | grep -q "  ok" && return 0
        sleep 0.1
    done
    echo "FAIL: $name never passed \"$text\""
    return 1
}

# Runs one headless game on its own profile: run_game NAME (script in $work/NAME.gxs). Run it in the
# background: the job's pid is then the timeout's, whose child is the game.
run_game() {
    exec timeout 120 ${GX_WRAP:-} "$game" --headless ${GX_GAME_FLAGS:-} --server "127.0.0.1:$port" --profile "$work/$1.sqlite" \
        --script "$work/$1.gxs" >"$work/$1.out" 2>&1
}

# Headless frames run faster than real time: the waits are bounded by `timeout` instead.
forever=1000000
content="PlayerListPanel/PlayerList/Viewport/Content"
rooms="LobbyCanvas/RoomListPanel/RoomList/Viewport/Content"

# A script's opening for an online player: name, a car of its own (so scripts can tell the cars apart
# by name), and the lobby reached: online_player NAME CAR
online_player() {
    printf 'set pref string Nickname %s\nset pref int %sOwned 1\nset pref string SelectedVehicle %s(Clone)\n' \
        "$1" "$2" "$2"
    printf 'wait until active Canvas/HomePanel true timeout 10\npress Canvas/HomePanel/OnlineButton\n'
    printf 'wait until text LobbyCanvas/ConnectionStatusText "Connection Status: JoinedLobby" timeout %s\n' "$forever"
}

# The host's way into a match: creates room NAME (in the mode of MODE_BUTTON on the game-mode panel,
# free roam without one), waits for the other player, readies and starts: host_room NAME [MODE_BUTTON]
host_room() {
    printf 'press LobbyCanvas/SelectionPanel/CreateRoomMenuButton\ntype LobbyCanvas/CreateRoomPanel/RoomNameInput "%s"\n' "$1"
    [ -n "${2:-}" ] && printf 'press LobbyCanvas/CreateRoomPanel/GameModeButton\npress LobbyCanvas/GameModePanel/%s\n' "$2"
    cat <<S
press LobbyCanvas/CreateRoomPanel/CreateRoomButton
wait until exists LobbyCanvas/$content/PlayerListLine_1 timeout $forever
press LobbyCanvas/PlayerListPanel/ReadyButton
wait until shown LobbyCanvas/PlayerListPanel/StartGameButton true timeout $forever
press LobbyCanvas/PlayerListPanel/StartGameButton
S
}

# The other player's: picks room NAME from the list and readies: join_room NAME
join_room() {
    cat <<S
press LobbyCanvas/SelectionPanel/ShowRoomsButton
wait until text $rooms/RoomListLine_0/RoomNameText "$1" timeout $forever
press $rooms/RoomListLine_0
wait until shown LobbyCanvas/PlayerListPanel true timeout $forever
press LobbyCanvas/PlayerListPanel/ReadyButton
S
}

# Both in the City together.
match_on() {
    printf 'wait until scene City timeout %s\nwait until players 2 timeout 30\n' "$forever"
}

# The host of a two-player free-roam match; the match is on when it returns: host_free_room NAME
host_free_room() {
    host_room "$1"
    match_on
}

# The other player: joins room NAME from the list and readies, into the match: join_free_room NAME
join_free_room() {
    join_room "$1"
    match_on
}

show_outputs() {
    for f in "$@"; do echo "--- $f"; grep -v 'spawn point' "$work/$f.out" | tail -n 30; done
    echo "--- server"; tail -n 40 "$work/server.log"
}

# Runs games side by side until all end: run_games a b ... Fails (with their outputs) unless every
# one passed its script.
run_games() {
    local names=("$@") pids=() name code failed=""
    for name in "${names[@]}"; do
        run_game "$name" &
        pids+=($!)
    done
    for i in "${!pids[@]}"; do
        wait "${pids[$i]}"
        code=$?
        [ "$code" -eq 0 ] || failed="$failed ${names[$i]}:$code"
    done
    [ -z "$failed" ] && return 0
    echo "FAIL: games exited with$failed"
    show_outputs "$@"
    return 1
}
