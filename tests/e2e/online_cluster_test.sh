#!/usr/bin/env bash
# Two headless games on two gx-servers that share a Redis directory: Alice, on the first, creates
# "Cluster-Room"; Bravo, on the second, finds it in his lobby, joins (his connection moves to the
# first server), and the two drive and chat together, each through the chat service he started on.
set -uo pipefail
game=$1
source "$(dirname "$0")/lib/server.sh"
if ! command -v redis-server >/dev/null; then echo "SKIP: redis-server is not installed (./gx setup)"; exit 0; fi

redis_pid="" second_pid=""
stop_cluster() {
    [ -n "$second_pid" ] && kill -TERM "$second_pid" 2>/dev/null && wait "$second_pid" 2>/dev/null
    [ -n "$redis_pid" ] && kill -TERM "$redis_pid" 2>/dev/null && wait "$redis_pid" 2>/dev/null
    cleanup
}
trap stop_cluster EXIT

redis_port=$((20000 + RANDOM % 40000))
redis-server --port "$redis_port" --bind 127.0.0.1 --save '' --appendonly no >"$work/redis.log" 2>&1 &
redis_pid=$!
for _ in $(seq 50); do redis-cli -p "$redis_port" ping >/dev/null 2>&1 && break; sleep 0.1; done
directory="redis://127.0.0.1:$redis_port"

# The first server through the shared helper, the second beside it.
server_bin_real=$server_bin
server_bin=$work/gx-server-in-cluster
printf '#!/bin/sh\nexec "%s" --directory "%s" "$@"\n' "$server_bin_real" "$directory" >"$server_bin"
chmod +x "$server_bin"
start_server
first=$port
second=$((first + 2))
"$server_bin" --room-port "$second" --chat-port $((second + 1)) --app-id "$app_id" --app-version "$version" \
    >"$work/second.log" 2>&1 &
second_pid=$!
for _ in $(seq 50); do [ "$(redis-cli -p "$redis_port" scard gx:servers)" = 2 ] && break; sleep 0.1; done

chat="ChatCanvas/ChatPanel"
{
    online_player Alice InterceptorSUV
    host_free_room "Cluster-Room"
    cat <<S
press ChatCanvas/ChatToggle
wait until shown $chat true timeout 5
wait seconds 1
type $chat/ChatField "hello from alice"
wait until contains $chat/ChatLog "Bravo: hi alice" timeout 30
S
} >"$work/a.gxs"
{
    online_player Bravo PatrolSedan
    join_free_room "Cluster-Room"
    cat <<S
wait until exists InterceptorSUV(Clone) timeout 20
wait until contains ChatCanvas/LastMessage "Alice: hello from alice" timeout 30
press ChatCanvas/ChatToggle
wait until shown $chat true timeout 5
wait seconds 1
type $chat/ChatField "hi alice"
press $chat/SendButton
wait seconds 1
S
} >"$work/b.gxs"

pids=()
port=$first run_game a &
pids+=($!)
port=$second run_game b &
pids+=($!)
failed=""
for i in 0 1; do wait "${pids[$i]}" || failed="$failed $i"; done
if [ -n "$failed" ]; then
    echo "FAIL: games$failed"
    show_outputs a b
    echo "--- second server"; tail -n 30 "$work/second.log"
    exit 1
fi
grep -q "redirect #.* 'Bravo' to 127.0.0.1:$first" "$work/second.log" ||
    { echo "FAIL: Bravo was not handed to the first server"; tail -n 30 "$work/second.log"; exit 1; }
grep -q "subscribe #.* 'Bravo' to 'Cluster-Room Chat'" "$work/second.log" ||
    { echo "FAIL: Bravo's chat was not on the second server"; exit 1; }
echo "online cluster: ok"
