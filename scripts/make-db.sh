#!/usr/bin/env bash
# make-db.sh PATH [--demo]: creates a database file from the scripts in db/ with Firebird's isql
# (embedded engine, no server). With --demo the demo rows are loaded too. The database carries the mark of
# the definitions it was made from (scripts/marca-definicoes.sh) as its comment.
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
    shopt -s nullglob
    for f in "$ROOT"/db/schema/*.sql; do cat "$f"; echo; done
    for f in "$ROOT"/db/seed/*.sql; do cat "$f"; echo; done
    if [ "$DEMO" = "--demo" ]; then
        for f in "$ROOT"/db/demo/*.sql; do cat "$f"; echo; done
    fi
    echo "COMMENT ON DATABASE IS '$(bash "$ROOT/scripts/marca-definicoes.sh")';"
    echo "COMMIT;"
} > "$TMP/all.sql"

falhar() {
    cat "$TMP/out.txt" >&2
    rm -f "$DB"
    exit 1
}
# Every DDL statement commits; with forced writes each commit waits for the disk. The file is written
# without them while it is built and switched back to forced writes at the end.
echo "CREATE DATABASE '${DB//\'/\'\'}' USER 'SYSDBA' PAGE_SIZE 16384 DEFAULT CHARACTER SET UTF8;" > "$TMP/create.sql"
isql-fb -q -b -i "$TMP/create.sql" > "$TMP/out.txt" 2>&1 || falhar
gfix -write async -user SYSDBA "$DB" > "$TMP/out.txt" 2>&1 || falhar
# -b stops at the first error; a failed build leaves no half-made file behind.
isql-fb -q -b -ch UTF8 -user SYSDBA "$DB" -i "$TMP/all.sql" > "$TMP/out.txt" 2>&1 || falhar
if [ -s "$TMP/out.txt" ]; then cat "$TMP/out.txt"; fi
gfix -write sync -user SYSDBA "$DB" > "$TMP/out.txt" 2>&1 || falhar
