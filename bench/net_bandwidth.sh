#!/usr/bin/env bash
# What one client of a full room receives: 16 players streaming their driving cars through the
# game's own encoders and the room's master its 30 traffic cars, through the in-process room service
# on loopback; prints the downstream bytes per client per second on the socket, headers included.
# Usage: bench/net_bandwidth.sh [BUILD_DIR] [extra gx-load flags]
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${1:-${GX_BUILD_DIR:-build}}
shift || true
exec "$BUILD_DIR/bin/gx-load" --spawn-server --game-streams --clients 16 --room-size 16 --warmup 3 --seconds 20 "$@"
