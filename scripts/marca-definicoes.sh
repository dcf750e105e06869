#!/usr/bin/env bash
# marca-definicoes.sh: prints the mark of this version's database definitions, a digest of the text of
# db/schema/ and db/seed/ (what a database made now has, demo rows aside). scripts/make-db.sh and
# scripts/preparar-instalacao.sh write it into a database as its comment (COMMENT ON DATABASE); the
# program, built with it, opens only a database that carries it.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
export LC_ALL=C
printf 'Definições do Velora Tessaly %s\n' "$(cat "$ROOT"/db/schema/*.sql "$ROOT"/db/seed/*.sql | sha256sum | cut -c1-64)"
