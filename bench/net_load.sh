#!/usr/bin/env bash
# Load scenario for the room service: 1000 players in rooms of 16 streaming car states at 20/s,
# through the in-process room service and then a bare ENet forwarder, on loopback only.
# Usage: bench/net_load.sh [BUILD_DIR] [extra gx-load flags]
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${1:-${GX_BUILD_DIR:-build}}
shift || true
exec "$BUILD_DIR/bin/gx-load" --compare --clients 1000 --room-size 16 --rate 20 --seconds 10 "$@"
