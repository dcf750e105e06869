#!/usr/bin/env bash
# Installs what is needed, builds the program, makes the embedded demo database when there is none, and
# starts the program.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# Its own build folder beside the tests' (build/, build-asan/), so that run.sh and test.sh can run at once.
BUILD="${VELORA_BUILD_DIR:-$ROOT/build}-programa"
export VELORA_HOME="${VELORA_HOME:-$HOME/VeloraVizevizu}"

bash "$ROOT/scripts/install-deps.sh"
# The install folder before the build: a folder that cannot be written stops here, with a word on what to do.
bash "$ROOT/scripts/preparar-instalacao.sh"
source "$ROOT/scripts/ccache.sh"
cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELORA_BUILD_TESTS=OFF
cmake --build "$BUILD" --parallel "${VELORA_JOBS:-$(nproc)}" --target tessaly
exec "$BUILD/tessaly" "$@"
