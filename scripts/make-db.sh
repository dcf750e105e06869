#!/usr/bin/env bash
# make-db.sh PATH [--demo]: creates a database file from the scripts in db/ with Firebird's isql
# (embedded engine, no server). With --demo the demo rows are loaded too.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
DB="${1:?uso: make-db.sh CAMINHO [--demo]}"
DEMO="${2:-}"

if [ -e "$DB" ]; then
    echo "O arquivo $DB já existe." >&2
    exit 1
fi
mkdir -p "$(dirname "$DB")"
DB="$(cd "$(dirname "$DB")" && pwd)/$(basename "$DB")"

TMP="$(mktemp -d)"
trap 'rm -rf "$TMP"' EXIT
{
    echo "SET SQL DIALECT 3;"
    echo "CREATE DATABASE '$DB' USER 'SYSDBA' PAGE_SIZE 16384 DEFAULT CHARACTER SET UTF8;"
    shopt -s nullglob
    for f in "$ROOT"/db/schema/*.sql; do cat "$f"; echo; done
    for f in "$ROOT"/db/seed/*.sql; do cat "$f"; echo; done
    if [ "$DEMO" = "--demo" ]; then
        for f in "$ROOT"/db/demo/*.sql; do cat "$f"; echo; done
    fi
    echo "COMMIT;"
} > "$TMP/all.sql"

# -b stops at the first error; a failed build leaves no half-made file behind.
if ! isql-fb -q -b -ch UTF8 -i "$TMP/all.sql" > "$TMP/out.txt" 2>&1; then
    cat "$TMP/out.txt" >&2
    rm -f "$DB"
    exit 1
fi
if [ -s "$TMP/out.txt" ]; then cat "$TMP/out.txt"; fi
