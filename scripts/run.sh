#!/usr/bin/env bash
# Installs what is needed, builds the program, makes the embedded demo database when there is none, and
# starts the program.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# Its own build folder beside the tests' (build/, build-asan/), so that run.sh and test.sh can run at once.
BUILD="${VELORA_BUILD_DIR:-$ROOT/build}-programa"
export VELORA_HOME="${VELORA_HOME:-$HOME/VeloraVizevizu}"

bash "$ROOT/scripts/install-deps.sh"
source "$ROOT/scripts/ccache.sh"
cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELORA_BUILD_TESTS=OFF
cmake --build "$BUILD" --parallel "${VELORA_JOBS:-$(nproc)}" --target tessaly

mkdir -p "$VELORA_HOME/Binarios" "$VELORA_HOME/DB" "$VELORA_HOME/log"
if [ ! -f "$VELORA_HOME/DB/VELORADATABASE.fdb" ]; then
    bash "$ROOT/scripts/make-db.sh" "$VELORA_HOME/DB/VELORADATABASE.fdb" --demo
fi
# The XML schemas the program validates against come with the project; each start brings them up to date
# (the program itself creates an empty SCHEMAS folder).
mkdir -p "$VELORA_HOME/SCHEMAS"
cp "$ROOT"/resources/schemas/* "$VELORA_HOME/SCHEMAS/"
exec "$BUILD/tessaly" "$@"
