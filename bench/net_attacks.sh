#!/usr/bin/env bash
# Hostile-traffic scenarios against a real gx-server on loopback: a flood of 5000 unfinished
# connection requests from one address (how long an honest player then takes to get in), and 32
# connections starting 1 MiB packets they never finish (the server's resident memory).
# Usage: bench/net_attacks.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${1:-${GX_BUILD_DIR:-build}}
port=$((20000 + RANDOM % 20000))
"$BUILD_DIR/bin/gx-server" --room-port "$port" --chat-port $((port + 1)) 2>/dev/null &
server=$!
trap 'kill "$server" 2>/dev/null || true' EXIT
sleep 0.5
"$BUILD_DIR/bin/gx-load" --server "127.0.0.1:$port" --attack flood --requests 5000 --flood-from 127.0.0.2
"$BUILD_DIR/bin/gx-load" --server "127.0.0.1:$port" --attack fragments --attackers 32 --server-pid "$server"
