#!/usr/bin/env bash
# Players per cluster: gx-load through the lobby of one gx-server, then of a four-process
# cluster (one process per core), with the same players per process; p99 should hold.
# Usage: bench/cluster_load.sh [PLAYERS_PER_PROCESS] [PROCESSES]   (loopback only)
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${GX_BUILD_DIR:-build}
PER=${1:-1000}
MAX=${2:-4}
CORES=$(nproc)
[ "$CORES" -gt "$MAX" ] || { echo "cluster_load: needs more than $MAX cores (one per process plus the load tool)"; exit 1; }
export GX_REDIS_PORT=${GX_REDIS_PORT:-16390} GX_CLUSTER_PORT=${GX_CLUSTER_PORT:-17777}

run() {
  local n=$1
  # Every simulated player comes from 127.0.0.1: lift the per-address limit on unfinished handshakes.
  ./gx cluster "$n" --max-pending-per-address 4096 --max-pending 4096 >/dev/null 2>&1 &
  local cluster=$!
  for i in $(seq 0 $((n - 1))); do
    local port=$((GX_CLUSTER_PORT + 2 * i))
    for _ in $(seq 100); do "$BUILD_DIR/bin/gx-server" --probe --room-port "$port" >/dev/null 2>&1 && break; sleep 0.1; done
  done
  sleep 1.5  # every process's first heartbeat
  echo "== $n process(es), $((PER * n)) players"
  taskset -c "$MAX-$((CORES - 1))" "$BUILD_DIR/bin/gx-load" --server "127.0.0.1:$GX_CLUSTER_PORT" \
    --clients $((PER * n)) --room-size 16 --rate 20 --seconds 10 --threads $((CORES - MAX > 8 ? 8 : CORES - MAX)) |
    grep -v '^SUMMARY' | tail -1
  kill -TERM "$cluster"
  wait "$cluster" || true
}

run 1
run "$MAX"
