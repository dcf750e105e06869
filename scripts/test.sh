#!/usr/bin/env bash
# Installs what is needed, builds everything and runs every test with CTest. Exits non-zero on any failure.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${VELORA_BUILD_DIR:-$ROOT/build}"

bash "$ROOT/scripts/install-deps.sh"

JOBS="$(nproc)"
cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELORA_BUILD_TESTS=ON -DVELORA_BUILD_BENCH=ON
cmake --build "$BUILD" --parallel "$JOBS"
cd "$BUILD"
ctest --output-on-failure --parallel "$JOBS" --timeout 600 "$@"
