#!/usr/bin/env bash
# Hostile-traffic scenarios, each against a fresh gx-server on loopback:
#   flood      5000 unfinished connection requests from one address; how long an honest player then
#              takes to get in.
#   fragments  32 connections that each start 32 packets of 1 MiB and never finish them, every page
#              of each packet touched; the server's resident memory must grow by less than 50 MB.
# Usage: bench/net_attacks.sh [BUILD_DIR] [SERVER_BINARY] [SCENARIO...]
#   SERVER_BINARY defaults to BUILD_DIR/bin/gx-server; give another build's to compare with it.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${1:-${GX_BUILD_DIR:-build}}
SERVER=${2:-$BUILD_DIR/bin/gx-server}
shift $(($# < 2 ? $# : 2))
scenarios=("$@")
[ ${#scenarios[@]} -gt 0 ] || scenarios=(flood fragments)
load="$BUILD_DIR/bin/gx-load"

server=""
trap '[ -z "$server" ] || kill "$server" 2>/dev/null || true' EXIT

start_server() {
    port=$((20000 + RANDOM % 20000))
    "$SERVER" --room-port "$port" --chat-port $((port + 1)) 2>/dev/null &
    server=$!
    sleep 0.5
}

stop_server() {
    kill "$server" 2>/dev/null || true
    wait "$server" 2>/dev/null || true
    server=""
}

status=0
for scenario in "${scenarios[@]}"; do
    echo "== $scenario ($SERVER)"
    start_server
    case "$scenario" in
        flood) "$load" --server "127.0.0.1:$port" --attack flood --requests 5000 --flood-from 127.0.0.2 ||
            status=1 ;;
        fragments) "$load" --server "127.0.0.1:$port" --attack fragments --attackers 32 --packets 32 \
            --packet-bytes $((1 << 20)) --server-pid "$server" || status=1 ;;
        *) echo "unknown scenario $scenario" >&2; status=2 ;;
    esac
    stop_server
done
exit $status
