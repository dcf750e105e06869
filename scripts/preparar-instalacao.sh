#!/usr/bin/env bash
# Prepares the folder the program runs from ($VELORA_HOME, default ~/VeloraVizevizu): its folders, the
# embedded demo database when there is none, and the NF-e XML schemas the project carries (brought up to
# date on every start). A folder that cannot be made or written stops it with a message in Portuguese
# saying what to do.
set -uo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
VELORA_HOME="${VELORA_HOME:-$HOME/VeloraVizevizu}"

falhar() {
    printf 'Não foi possível preparar a pasta do sistema "%s": %s\n' "$VELORA_HOME" "$1" >&2
    printf 'O que fazer: %s\n' "$2" >&2
    exit 1
}
PERMISSAO='defina VELORA_HOME para uma pasta em que você possa gravar (por exemplo: VELORA_HOME="$HOME/VeloraVizevizu" scripts/run.sh) ou dê ao seu usuário permissão de escrita nessa pasta.'

for pasta in Binarios DB log SCHEMAS; do
    mkdir -p "$VELORA_HOME/$pasta" 2>/dev/null || falhar "a pasta $pasta não pôde ser criada." "$PERMISSAO"
done
# The permission bits do not tell a read-only disk or a full one: a small file is written.
teste="$VELORA_HOME/Binarios/.gravacao.$$"
if ! { printf 'ok' >"$teste" && rm -f "$teste"; } 2>/dev/null; then
    rm -f "$teste" 2>/dev/null
    falhar "não é possível gravar nela." "$PERMISSAO"
fi

if [ ! -f "$VELORA_HOME/DB/VELORADATABASE.fdb" ]; then
    bash "$ROOT/scripts/make-db.sh" "$VELORA_HOME/DB/VELORADATABASE.fdb" --demo ||
        falhar "o banco de dados de demonstração não pôde ser criado (as mensagens do Firebird estão acima)." \
            "confira se o Firebird 3 está instalado (scripts/install-deps.sh) e se há espaço no disco."
fi
cp "$ROOT"/resources/schemas/* "$VELORA_HOME/SCHEMAS/" 2>/dev/null ||
    falhar "os esquemas XML da NF-e não puderam ser copiados para a pasta SCHEMAS." \
        "confira se há espaço no disco e permissão de escrita na pasta."
