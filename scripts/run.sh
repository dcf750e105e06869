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

# Qt wants a runtime folder of the user's own (XDG_RUNTIME_DIR), which a desktop session gives and a
# container or a login as root over SSH may not: Qt then warns at every start and leaves an empty
# runtime-<user> folder in the temporary folder. Without one the program gets its own for this start
# (mktemp makes it readable by the user alone), removed when the program ends.
if [ -n "${XDG_RUNTIME_DIR:-}" ]; then
    exec "$BUILD/tessaly" "$@"
fi
XDG_RUNTIME_DIR="$(mktemp -d "${TMPDIR:-/tmp}/velora-runtime-XXXXXX")"
export XDG_RUNTIME_DIR
trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT
"$BUILD/tessaly" "$@" &
programa=$!
# A signal for the script is for the program, which ends on it as on its own (Ctrl+C included: a program
# the script started in the background does not get it from the terminal).
trap 'kill -TERM "$programa" 2>/dev/null || true' INT TERM HUP
rc=0
wait "$programa" || rc=$?
while kill -0 "$programa" 2>/dev/null; do
    rc=0
    wait "$programa" || rc=$?
done
exit "$rc"
