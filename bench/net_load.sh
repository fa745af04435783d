#!/usr/bin/env bash
# Load scenarios for the room service: players in rooms of 16 streaming car states at 20/s, on
# loopback. For each player count: the room service in-process, then a bare ENet forwarder, both
# pinned to one CPU with the clients on the others; then gx-server as its own process, pinned with
# taskset. Prints relayed/s, lost, p50/p99 added latency and the server's CPU for each.
# Usage: bench/net_load.sh [BUILD_DIR] [extra gx-load flags]
# Env: PLAYERS (default "1000 4000"), SERVER_CPU (default the last CPU), CLIENT_CPUS (a taskset list,
# default every other CPU), MEASURE_SECONDS (default 10).
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${1:-${GX_BUILD_DIR:-build}}
shift || true
PLAYERS=${PLAYERS:-"1000 4000"}
SECONDS_MEASURED=${MEASURE_SECONDS:-10}
CPUS=$(nproc)
SERVER_CPU=${SERVER_CPU:-$((CPUS - 1))}
if [ -z "${CLIENT_CPUS:-}" ]; then
    CLIENT_CPUS="0-$((SERVER_CPU > 0 ? SERVER_CPU - 1 : 0))"
    if ((SERVER_CPU < CPUS - 1)); then CLIENT_CPUS="$CLIENT_CPUS,$((SERVER_CPU + 1))-$((CPUS - 1))"; fi
fi
# One client thread per client CPU, at most 12: the clients must not be what limits the service.
CLIENT_COUNT=$(taskset -c "$CLIENT_CPUS" nproc)
THREADS=$((CLIENT_COUNT > 12 ? 12 : CLIENT_COUNT))

free_port() {
    python3 -c 'import socket; s=socket.socket(socket.AF_INET, socket.SOCK_DGRAM); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

for n in $PLAYERS; do
    # The in-process server takes SERVER_CPU, its clients the rest of what the process may use.
    taskset -c "$SERVER_CPU,$CLIENT_CPUS" "$BUILD_DIR/bin/gx-load" --compare --clients "$n" --room-size 16 --rate 20 --seconds "$SECONDS_MEASURED" \
        --server-cpu "$SERVER_CPU" --threads "$THREADS" "$@"

    room_port=$(free_port)
    chat_port=$(free_port)
    limit=$((n + 64))
    taskset -c "$SERVER_CPU" "$BUILD_DIR/bin/gx-server" --room-port "$room_port" --chat-port "$chat_port" \
        --max-clients "$limit" --max-rooms "$n" --max-pending "$limit" --max-pending-per-address "$limit" \
        >/dev/null 2>&1 &
    server=$!
    for _ in $(seq 50); do
        "$BUILD_DIR/bin/gx-server" --probe --room-port "$room_port" >/dev/null 2>&1 && break
        sleep 0.1
    done
    echo "gx-server as its own process (taskset -c $SERVER_CPU):"
    taskset -c "$CLIENT_CPUS" "$BUILD_DIR/bin/gx-load" --server "127.0.0.1:$room_port" --server-pid "$server" \
        --clients "$n" --room-size 16 --rate 20 --seconds "$SECONDS_MEASURED" --threads "$THREADS" "$@" |
        grep -v '^SUMMARY' | tail -n 1
    kill -TERM "$server"
    wait "$server" || true
done
