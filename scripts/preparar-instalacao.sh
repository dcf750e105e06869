#!/usr/bin/env bash
# preparar-instalacao.sh: prepares the folder the program runs from ($VELORA_HOME, default ~/VeloraVizevizu):
# its folders, the NF-e XML schemas the project carries (brought up to date on every start) and its
# database: the embedded demo database when there is none, else the existing one brought up to this
# version (what db/objetos-da-versao.txt lists, added as db/schema/ defines it, every row kept).
# preparar-instalacao.sh BANCO.fdb: brings only that database up to date (another file an INI names, or one
# on a server's disk, run there).
# It says what it did; what it cannot do stops it with a message in Portuguese saying what to do.
set -uo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
VELORA_HOME="${VELORA_HOME:-$HOME/VeloraVizevizu}"
BANCO="${1:-$VELORA_HOME/DB/VELORADATABASE.fdb}"

falhar() {
    printf 'Não foi possível preparar a pasta do sistema "%s": %s\n' "$VELORA_HOME" "$1" >&2
    printf 'O que fazer: %s\n' "$2" >&2
    exit 1
}
falhar_banco() {
    printf 'Não foi possível atualizar o banco de dados "%s": %s\n' "$BANCO" "$1" >&2
    printf 'O que fazer: %s\n' "$2" >&2
    exit 1
}
PERMISSAO='defina VELORA_HOME para uma pasta em que você possa gravar (por exemplo: VELORA_HOME="$HOME/VeloraVizevizu" scripts/run.sh) ou dê ao seu usuário permissão de escrita nessa pasta.'

if [ $# -eq 0 ]; then
    for pasta in Binarios DB log SCHEMAS; do
        mkdir -p "$VELORA_HOME/$pasta" 2>/dev/null || falhar "a pasta $pasta não pôde ser criada." "$PERMISSAO"
    done
    # The permission bits do not tell a read-only disk or a full one: a small file is written.
    teste="$VELORA_HOME/Binarios/.gravacao.$$"
    if ! { printf 'ok' >"$teste" && rm -f "$teste"; } 2>/dev/null; then
        rm -f "$teste" 2>/dev/null
        falhar "não é possível gravar nela." "$PERMISSAO"
    fi
    cp "$ROOT"/resources/schemas/* "$VELORA_HOME/SCHEMAS/" 2>/dev/null ||
        falhar "os esquemas XML da NF-e não puderam ser copiados para a pasta SCHEMAS." \
            "confira se há espaço no disco e permissão de escrita na pasta."
elif [ ! -f "$BANCO" ]; then
    falhar_banco "o arquivo não existe." "confira o caminho do banco de dados dado ao script."
fi

if [ ! -f "$BANCO" ]; then
    bash "$ROOT/scripts/make-db.sh" "$BANCO" --demo ||
        falhar "o banco de dados de demonstração não pôde ser criado (as mensagens do Firebird estão acima)." \
            "confira se o Firebird 3 está instalado (scripts/install-deps.sh) e se há espaço no disco."
    printf 'Banco de dados de demonstração criado em "%s".\n' "$BANCO"
    exit 0
fi

# --- An existing database: what this version needs and it lacks is added in one transaction. ---
ESQUEMA=("$ROOT"/db/schema/*.sql)
TMP="$(mktemp -d)"
trap 'rm -rf "$TMP"' EXIT
FECHAR='feche o sistema em todos os computadores que usam este banco de dados (e, se ele está num servidor Firebird, rode o script no servidor, com o serviço parado) e rode o script de novo.'

# The embedded engine on the file: -b stops at the first error, with what was done uncommitted and undone.
isql_banco() { isql-fb -q -b -ch UTF8 -user SYSDBA "$BANCO" -i "$1" >"$TMP/saida.txt" 2>&1; }

# The list's entries: "TABELA.COLUNA", "PROCEDIMENTO TABELA.COLUNA" or "NOME" (a procedure or a trigger).
mapfile -t ENTRADAS < <(sed -e 's/#.*//' -e 's/^[[:space:]]*//' -e 's/[[:space:]]*$//' \
    "$ROOT/db/objetos-da-versao.txt" | grep -v '^$')
procedimento() { [[ "$1" == *" "* ]] && printf '%s' "${1%% *}"; }
novo() { [[ "$1" != *.* ]]; }
tabela() { local alvo="${1##* }"; printf '%s' "${alvo%%.*}"; }
coluna() { printf '%s' "${1##*.}"; }

# The indexes of the entries the database lacks, into $TMP/faltam.txt; false when it cannot be read.
conferir() {
    local i p
    {
        echo "SET HEADING OFF;"
        for i in "${!ENTRADAS[@]}"; do
            p="$(procedimento "${ENTRADAS[$i]}")"
            if novo "${ENTRADAS[$i]}"; then
                echo "SELECT 'FALTA $i' FROM RDB\$DATABASE WHERE NOT EXISTS (SELECT 1 FROM RDB\$PROCEDURES" \
                    "WHERE RDB\$PROCEDURE_NAME = '${ENTRADAS[$i]}') AND NOT EXISTS (SELECT 1 FROM RDB\$TRIGGERS" \
                    "WHERE RDB\$TRIGGER_NAME = '${ENTRADAS[$i]}');"
            elif [ -n "$p" ]; then
                echo "SELECT 'FALTA $i' FROM RDB\$DATABASE WHERE NOT EXISTS (SELECT 1 FROM RDB\$DEPENDENCIES" \
                    "WHERE RDB\$DEPENDENT_NAME = '$p' AND RDB\$DEPENDED_ON_NAME = '$(tabela "${ENTRADAS[$i]}")'" \
                    "AND RDB\$FIELD_NAME = '$(coluna "${ENTRADAS[$i]}")');"
            else
                echo "SELECT 'FALTA $i' FROM RDB\$DATABASE WHERE NOT EXISTS (SELECT 1 FROM RDB\$RELATION_FIELDS" \
                    "WHERE RDB\$RELATION_NAME = '$(tabela "${ENTRADAS[$i]}")'" \
                    "AND RDB\$FIELD_NAME = '$(coluna "${ENTRADAS[$i]}")');"
            fi
        done
    } >"$TMP/conferir.sql"
    isql_banco "$TMP/conferir.sql" || return 1
    awk '$1 == "FALTA" { print $2 }' "$TMP/saida.txt" >"$TMP/faltam.txt"
}

# The kind db/schema/ makes a name with (TABLE, VIEW, PROCEDURE, TRIGGER), and its statements made to change
# an existing database: a column added, a view, a procedure or a trigger made (again).
tipo() { awk -v n="$1" '$1 == "CREATE" { m = $3; sub(/\(.*/, "", m); if (m == n) { print $2; exit } }' "${ESQUEMA[@]}"; }
definicao_coluna() {
    awk -v t="$1" -v c="$2" '
        $1 == "CREATE" && $2 == "TABLE" && $3 == t { dentro = 1; next }
        dentro && /^\)/ { exit }
        dentro && $1 == c { sub(/^[ \t]+/, ""); sub(/,[ \t]*$/, ""); print "ALTER TABLE " t " ADD " $0 ";"; exit }
    ' "${ESQUEMA[@]}"
}
definicao_refeita() {
    awk -v k="$1" -v n="$2" '
        $1 == "CREATE" && $2 == k { m = $3; sub(/\(.*/, "", m); if (m == n) { achou = 1; sub(/^CREATE /, "CREATE OR ALTER ") } }
        achou { print }
        achou && ((k == "VIEW" && /;[ \t]*$/) || (k != "VIEW" && /^END\^/)) { exit }
    ' "${ESQUEMA[@]}"
}

if ! conferir; then
    cat "$TMP/saida.txt" >&2
    falhar_banco "ele não pôde ser aberto para conferir se é desta versão do sistema (a mensagem do Firebird está acima)." "$FECHAR"
fi
mapfile -t FALTAM <"$TMP/faltam.txt"
if [ "${#FALTAM[@]}" -eq 0 ]; then
    printf 'O banco de dados "%s" já está na versão atual: nada foi mudado nele.\n' "$BANCO"
    exit 0
fi

# Columns first, then the views over them and the procedures that read them, each made once, then what is
# new (procedures before the triggers that call them, as the list has them).
colunas=()
refeitos=()
feito=()
declare -A visto=()
for i in "${FALTAM[@]}"; do
    e="${ENTRADAS[$i]}"
    p="$(procedimento "$e")" t="$(tabela "$e")" c="$(coluna "$e")"
    if novo "$e"; then
        k="$(tipo "$e")"
        refeitos+=("${k:-PROCEDURE} $e")
        feito+=("  $e: $([ "$k" = TRIGGER ] && echo gatilho || echo procedimento) novo")
    elif [ -n "$p" ]; then
        [ -n "${visto[$p]:-}" ] || refeitos+=("PROCEDURE $p")
        visto[$p]=1
        feito+=("  $p: procedimento refeito, que lê $t.$c")
    elif [ "$(tipo "$t")" = VIEW ]; then
        [ -n "${visto[$t]:-}" ] || refeitos+=("VIEW $t")
        visto[$t]=1
        feito+=("  $t: visão refeita, com a coluna $c")
    else
        colunas+=("$t $c")
        feito+=("  $t.$c: coluna nova")
    fi
done
# A listed object db/schema/ does not define stops the script before anything changes.
definicao() {
    local texto
    texto="$("$@")"
    if [ -n "$texto" ]; then printf '%s\n' "$texto"; else echo "${*:2}" >>"$TMP/sem-definicao.txt"; fi
}
{
    echo "SET AUTODDL OFF;"
    for tc in "${colunas[@]}"; do
        definicao definicao_coluna "${tc% *}" "${tc#* }"
    done
    for r in "${refeitos[@]}"; do
        [ "${r%% *}" != VIEW ] && echo "SET TERM ^ ;"
        definicao definicao_refeita "${r%% *}" "${r#* }"
        [ "${r%% *}" != VIEW ] && echo "SET TERM ; ^"
    done
    echo "COMMIT;"
} >"$TMP/atualizar.sql"
if [ -s "$TMP/sem-definicao.txt" ]; then
    falhar_banco "db/schema/ não define $(paste -sd, "$TMP/sem-definicao.txt"), que db/objetos-da-versao.txt pede; nada foi mudado nele." \
        "use uma cópia completa do sistema (git status mostra o que falta nela)."
fi

# A copy of the file as it was, beside it.
COPIA="${BANCO%.fdb}-antes-da-atualizacao-$(date +%Y%m%d-%H%M%S).fdb"
if ! cp -p "$BANCO" "$COPIA" 2>/dev/null; then
    rm -f "$COPIA"
    falhar_banco "não foi possível guardar uma cópia dele antes de mudá-lo; nada foi mudado nele." \
        "confira se há espaço no disco e permissão de escrita na pasta \"$(dirname "$BANCO")\"."
fi
if ! isql_banco "$TMP/atualizar.sql"; then
    cat "$TMP/saida.txt" >&2
    rm -f "$COPIA"
    falhar_banco "o Firebird recusou a mudança (a mensagem está acima); nada foi mudado nele." "$FECHAR"
fi
if ! conferir || [ -s "$TMP/faltam.txt" ]; then
    falhar_banco "depois da mudança, a conferência não achou tudo o que esta versão usa." \
        "guarde a cópia \"$COPIA\", que tem o banco de dados como estava, e avise o suporte do sistema."
fi
printf 'O banco de dados "%s" era de uma versão anterior do sistema. Uma cópia dele como estava foi guardada em "%s".\n' "$BANCO" "$COPIA"
printf 'Acrescentado a ele, com todas as suas linhas mantidas:\n'
printf '%s\n' "${feito[@]}"
printf 'O banco de dados está na versão atual.\n'
