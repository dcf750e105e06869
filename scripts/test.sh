#!/usr/bin/env bash
# Installs what is needed, builds everything and runs every test with CTest. Exits non-zero on any failure.
#   scripts/test.sh [ctest options]              the plain build, in build/
#   scripts/test.sh --sanitize [ctest options]   the same tests built with AddressSanitizer and
#                                                UndefinedBehaviorSanitizer in build-asan/, leak detection on
# VELORA_BUILD_DIR moves the build folder, VELORA_JOBS sets how many compilers and tests run at once.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${VELORA_BUILD_DIR:-$ROOT/build}"
JOBS="${VELORA_JOBS:-$(nproc)}"
# Line tables are enough for the tests' backtraces and build much faster than full debug information.
OPCOES=(-DVELORA_DEBUG_LINES=ON)
if [ "${1:-}" = "--sanitize" ]; then
    shift
    BUILD="$BUILD-asan"
    OPCOES=(-DVELORA_SANITIZE=ON)
    # GCC 12's leak checker misreads the dynamic TLS of libraries loaded at run time (Qt's platform plugin)
    # and crashes while stopping the process; not tracking that TLS keeps leak detection on everywhere else.
    export ASAN_OPTIONS="detect_leaks=1:strict_string_checks=1:check_initialization_order=1:intercept_tls_get_addr=0"
    export UBSAN_OPTIONS="print_stacktrace=1"
    # Only what Firebird's client library and fontconfig keep or lose on their own; nothing of ours is
    # suppressed.
    export LSAN_OPTIONS="suppressions=$ROOT/scripts/lsan-bibliotecas.supp:print_suppressions=0"
fi

bash "$ROOT/scripts/install-deps.sh"
source "$ROOT/scripts/ccache.sh"

cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELORA_BUILD_TESTS=ON "${OPCOES[@]}"
cmake --build "$BUILD" --parallel "$JOBS"
cd "$BUILD"

# CTest runs in a process group of its own, with the tests and what they start (servers, the program, tools):
# a run that is stopped (Ctrl+C, SIGTERM, the terminal closed) stops that whole group, removes the run's
# folders (the embedded engine's locks, the tests' temporary files) and ends on the same signal, so that
# what started the script (.ci/run, a shell loop) stops too. A script killed outright has CTest killed with
# it, and so its tests (a test dies with its parent; see testsupport/main/), and a watcher removes the
# folders once the script is gone. A run that ends by itself has CTest remove them.
PASTAS=("$BUILD/firebird-testes" "$BUILD/temporarios-testes") # VELORA_PASTA_FIREBIRD, _TEMPORARIOS in CMakeLists.txt
ctest_pid=""
vigia_pid=""
encerrar_testes() {
    if [ -n "$ctest_pid" ]; then
        kill -TERM -- "-$ctest_pid" 2>/dev/null || true
        for _ in $(seq 50); do
            kill -0 -- "-$ctest_pid" 2>/dev/null || break
            sleep 0.1
        done
        kill -KILL -- "-$ctest_pid" 2>/dev/null || true
    fi
    rm -rf "${PASTAS[@]}"
}
parar() {
    trap - INT TERM HUP
    [ -z "$vigia_pid" ] || kill -KILL "$vigia_pid" 2>/dev/null || true
    encerrar_testes
    echo "Testes interrompidos." >&2
    kill -s "$1" $$
    exit $((128 + $(kill -l "$1")))
}
trap 'parar INT' INT
trap 'parar TERM' TERM
trap 'parar HUP' HUP
# Most tests wait on the database, the local servers and the PDF tools more than they compute: twice as
# many run at once as there are processors. A CTest test is a whole suite; on two loaded cores under the
# sanitizers the longest take several minutes, so the limit only catches a test that hangs.
setsid setpriv --pdeathsig KILL ctest --output-on-failure --parallel "$((JOBS * 2))" --timeout 1800 "$@" &
ctest_pid=$!
(
    trap '' INT TERM HUP
    while kill -0 $$ 2>/dev/null; do sleep 1; done
    encerrar_testes
) &
vigia_pid=$!
disown "$vigia_pid" # its end, by the kill below, is no news
rc=0
wait "$ctest_pid" || rc=$?
kill -KILL "$vigia_pid" 2>/dev/null || true
# Whatever is left in the group once CTest has ended is a process a test left behind.
kill -KILL -- "-$ctest_pid" 2>/dev/null || true
exit "$rc"
