#!/usr/bin/env bash
# preparar-instalacao.sh: prepares the folder the program runs from ($VELORA_HOME, default ~/VeloraVizevizu):
# its folders, the NF-e XML schemas the project carries (brought up to date on every start) and its
# database: the embedded demo database when there is none, else the existing one brought up to this
# version: a database any earlier version made gets the definitions of db/schema/ (and the rows of
# db/seed/ it lacks), every row of its own kept and a copy of the file as it was beside it; one holding data
# those definitions have no place for is left as it is. A database a Firebird server holds cannot be checked
# here: it is left to the program's own check, with a notice.
# preparar-instalacao.sh BANCO.fdb: brings only that database up to date (another file an INI names, or one
# on a server's disk, run there with the service stopped).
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

# --- An existing database: is it of these definitions? Its comment carries the mark of those it was made
# or last brought up to (scripts/marca-definicoes.sh).
TMP="$(mktemp -d)"
trap 'rm -rf "$TMP"' EXIT
FECHAR='feche o sistema em todos os computadores que usam este banco de dados (e, se ele está num servidor Firebird, rode o script no servidor, com o serviço parado) e rode o script de novo.'
SUPORTE='continue usando este banco de dados com a versão do sistema que o usava até agora e avise o suporte do sistema, mandando esta mensagem.'
MARCA="$(bash "$ROOT/scripts/marca-definicoes.sh")"

# The embedded engine on the file: -b stops at the first error, with what was done uncommitted and undone.
isql_banco() { isql-fb -q -b -ch UTF8 -user SYSDBA "$BANCO" -i "$1" >"$TMP/saida.txt" 2>&1; }
# Another engine, a Firebird server's or another program's, has the file open.
em_uso() { grep -q 'already opened with engine instance' "$TMP/saida.txt"; }
# The file held by another engine: nothing can be done here.
falhar_em_uso() {
    falhar_banco "ele está aberto por um servidor Firebird ou por outro programa; nada foi mudado nele." "$FECHAR"
}
# A database's definitions as isql writes them for a new one, without the line naming the file (grants are
# the office's own: left out).
definicoes() { isql-fb -x -ch UTF8 -user SYSDBA "$1" 2>"$TMP/saida.txt" | grep -v -e 'CREATE DATABASE' -e '^GRANT ' >"$2"; }

printf "SET HEADING OFF;\nSELECT 'MARCA|' || COALESCE(CAST(RDB\$DESCRIPTION AS VARCHAR(1000)), '') || '|' FROM RDB\$DATABASE;\n" >"$TMP/marca.sql"
if ! isql_banco "$TMP/marca.sql"; then
    if em_uso && [ $# -eq 0 ]; then
        printf 'Aviso: o banco de dados "%s" está aberto por um servidor Firebird ou por outro programa e não pôde ser conferido agora. O sistema o confere ao abrir: se ele for de uma versão anterior, o sistema diz o que falta nele e como atualizá-lo.\n' "$BANCO"
        exit 0
    fi
    em_uso && falhar_em_uso
    cat "$TMP/saida.txt" >&2
    falhar_banco "ele não pôde ser aberto (a mensagem do Firebird está acima)." \
        "confira se o arquivo é um banco de dados deste sistema e se o seu usuário pode lê-lo e gravá-lo."
fi
if grep -qxF "MARCA|$MARCA|" <(sed 's/[[:space:]]*$//' "$TMP/saida.txt"); then
    printf 'O banco de dados "%s" já está na versão atual: nada foi mudado nele.\n' "$BANCO"
    exit 0
fi

# --- Of an earlier version: the statements that give it the definitions of a database made now, found by
# setting its definitions beside those of one made from db/ here.
if ! bash "$ROOT/scripts/make-db.sh" "$TMP/novo.fdb" >"$TMP/saida.txt" 2>&1; then
    cat "$TMP/saida.txt" >&2
    falhar_banco "o banco de dados de referência desta versão não pôde ser criado (as mensagens do Firebird estão acima); nada foi mudado nele." \
        "confira se o Firebird 3 está instalado (scripts/install-deps.sh) e se há espaço no disco."
fi
if ! definicoes "$TMP/novo.fdb" "$TMP/novo.x" || ! definicoes "$BANCO" "$TMP/antes.x"; then
    em_uso && falhar_em_uso
    cat "$TMP/saida.txt" >&2
    falhar_banco "as definições dele não puderam ser lidas (a mensagem do Firebird está acima); nada foi mudado nele." "$SUPORTE"
fi
: >"$TMP/recusa.txt"
: >"$TMP/relato.txt"
awk -v ddl="$TMP/atualizar.sql" -v relato="$TMP/relato.txt" -v recusa="$TMP/recusa.txt" -v dados="$TMP/dados.sql" \
    -f "$ROOT/scripts/atualizar-banco.awk" "$TMP/antes.x" "$TMP/novo.x"
if grep -q '^ele não é um banco de dados deste sistema' "$TMP/recusa.txt"; then
    falhar_banco "$(cat "$TMP/recusa.txt"); nada foi mudado nele." \
        "confira se o caminho dado ao script é o do banco de dados do sistema."
elif [ -s "$TMP/recusa.txt" ]; then
    falhar_banco "$(paste -sd ';' "$TMP/recusa.txt" | sed 's/;/; /g'); nada foi mudado nele." "$SUPORTE"
fi
# A table or column this version does not have goes only when it holds nothing, and a column's type
# changes only when every value stays as it is: anything else is data of a newer version, or of the
# office's own, that this version has no place for.
if [ -s "$TMP/dados.sql" ]; then
    if ! isql_banco "$TMP/dados.sql"; then
        em_uso && falhar_em_uso
        cat "$TMP/saida.txt" >&2
        falhar_banco "os dados dele não puderam ser conferidos (a mensagem do Firebird está acima); nada foi mudado nele." \
            "$SUPORTE"
    fi
    onde="$(awk '/^DADOS\|/ { sub(/^DADOS\|/, ""); sub(/[ \t]+$/, ""); l[++n] = $0 }
                END { for (i = 1; i <= n; ++i) printf "%s%s", i == 1 ? "" : i == n ? " e " : ", ", l[i] }' "$TMP/saida.txt")"
    [ -z "$onde" ] || falhar_banco "ele guarda dados que esta versão do sistema não tem onde guardar: $onde. Provavelmente é um banco de dados de uma versão mais nova do sistema, ou um com dados que esta versão não conhece; nada foi mudado nele." \
        "use este banco de dados com a versão do sistema que o criou ou o atualizou por último, ou peça ajuda ao suporte do sistema, mandando esta mensagem; todos os dados dele continuam nele."
fi

# Then, in a second transaction (a table made in the first takes rows only once that is committed), the
# rows a new database starts with (db/seed/) that it lacks, each by its key: rows of its own, changed or
# not, stay as they are. Last, the mark of these definitions.
LC_ALL=C awk -v q="'" '
    atual == "" && ($0 ~ /^[ \t]*--/ || $0 ~ /^[ \t]*$/) { next }
    {
        atual = atual == "" ? $0 : atual "\n" $0
        aspas += gsub(q, "&")
        if (aspas % 2 || $0 !~ /;[ \t]*$/) next
        sub(/;[ \t]*$/, "", atual)
        if (toupper(atual) ~ /^INSERT INTO /) {
            t = substr(atual, 13); sub(/[ (\n].*/, "", t)
            if (!(t in visto)) { visto[t] = 1; tabelas[++n] = t }
            printf "-- objeto: linhas iniciais de %s\n", t
            printf "EXECUTE BLOCK AS DECLARE N INTEGER; BEGIN\n%s;\n", atual
            contexto = "RDB$GET_CONTEXT(" q "USER_TRANSACTION" q ", " q "LINHAS " t q ")"
            printf "N = RDB$SET_CONTEXT(%sUSER_TRANSACTION%s, %sLINHAS %s%s, COALESCE(CAST(%s AS INTEGER), 0) + 1);\n", q, q, q, t, q, contexto
            print "WHEN GDSCODE unique_key_violation DO N = 0;\nEND^"
        }
        atual = ""; aspas = 0
    }
    END {
        print "SET HEADING OFF^"
        for (i = 1; i <= n; ++i) {
            contexto = "RDB$GET_CONTEXT(" q "USER_TRANSACTION" q ", " q "LINHAS " tabelas[i] q ")"
            printf "SELECT %sLINHAS%s, %s%s%s, %s FROM RDB$DATABASE WHERE %s IS NOT NULL^\n", q, q, q, tabelas[i], q, contexto, contexto
        }
    }' "$ROOT"/db/seed/*.sql >"$TMP/linhas.sql"
# In the same transaction, the corrections of rows an earlier version stored wrong (db/correcoes/: each an
# UPDATE or DELETE ending in ";"), with how many rows each table had mended.
LC_ALL=C awk -v q="'" '
    atual == "" && ($0 ~ /^[ \t]*--/ || $0 ~ /^[ \t]*$/) { next }
    {
        atual = atual == "" ? $0 : atual "\n" $0
        aspas += gsub(q, "&")
        if (aspas % 2 || $0 !~ /;[ \t]*$/) next
        sub(/;[ \t]*$/, "", atual)
        t = atual; sub(/^[ \t]*(UPDATE|DELETE[ \t]+FROM)[ \t]+/, "", t); sub(/[ \t\n].*/, "", t)
        if (!(t in visto)) { visto[t] = 1; tabelas[++n] = t }
        contexto = "RDB$GET_CONTEXT(" q "USER_TRANSACTION" q ", " q "CORRIGIDAS " t q ")"
        printf "-- objeto: correção de linhas de %s\n", t
        printf "EXECUTE BLOCK AS DECLARE N INTEGER; BEGIN\n%s;\n", atual
        printf "N = RDB$SET_CONTEXT(%sUSER_TRANSACTION%s, %sCORRIGIDAS %s%s, COALESCE(CAST(%s AS INTEGER), 0) + ROW_COUNT);\nEND^\n", q, q, q, t, q, contexto
        atual = ""; aspas = 0
    }
    END {
        for (i = 1; i <= n; ++i) {
            contexto = "RDB$GET_CONTEXT(" q "USER_TRANSACTION" q ", " q "CORRIGIDAS " tabelas[i] q ")"
            printf "SELECT %sCORRIGIDAS%s, %s%s%s, %s FROM RDB$DATABASE WHERE CAST(%s AS INTEGER) > 0^\n", q, q, q, tabelas[i], q, contexto, contexto
        }
    }' "$ROOT"/db/correcoes/*.sql >>"$TMP/linhas.sql"
{
    cat "$TMP/atualizar.sql"
    printf -- '-- objeto:\nCOMMIT^\n'
    cat "$TMP/linhas.sql"
    echo "-- objeto: a marca das definições"
    echo "COMMENT ON DATABASE IS '$MARCA'^"
    printf -- '-- objeto:\nCOMMIT^\n'
} >"$TMP/aplicar.sql"

# A copy of the file as it was, beside it.
COPIA="${BANCO%.fdb}-antes-da-atualizacao-$(date +%Y%m%d-%H%M%S).fdb"
if ! cp -p "$BANCO" "$COPIA" 2>/dev/null; then
    rm -f "$COPIA"
    falhar_banco "não foi possível guardar uma cópia dele antes de mudá-lo; nada foi mudado nele." \
        "confira se há espaço no disco e permissão de escrita na pasta \"$(dirname "$BANCO")\"."
fi
# What was committed before a failure goes back to the copy, so the file is either as it was or current.
voltar() {
    if definicoes "$BANCO" "$TMP/agora.x" && cmp -s "$TMP/agora.x" "$TMP/antes.x"; then
        rm -f "$COPIA" # nothing was committed
    elif cp "$COPIA" "$BANCO" 2>/dev/null; then
        rm -f "$COPIA"
    else
        falhar_banco "$1 Ele não pôde voltar a ser como estava: a cópia \"$COPIA\" tem o banco de dados como era antes." \
            "copie \"$COPIA\" sobre \"$BANCO\" e $SUPORTE"
    fi
}
if ! isql_banco "$TMP/aplicar.sql"; then
    if em_uso; then
        rm -f "$COPIA"
        falhar_em_uso
    fi
    cat "$TMP/saida.txt" >&2
    # isql names the line a statement stands at ("At line"), or the one it follows ("After line"); a
    # comment before each statement names what it was for (an empty one before a COMMIT, whose checks are
    # the whole transaction's).
    onde="$(grep -o '[A-Za-z]* line [0-9]* in file' "$TMP/saida.txt" | tail -1)"
    objeto="$(awk -v n="$(echo "$onde" | awk '{ print $3 + 0 }')" -v depois="${onde%% *}" '
        /^-- objeto:/ && (NR <= n || (depois == "After" && !achou)) { o = substr($0, 12) }
        /^-- objeto:/ && NR > n { achou = 1 }
        END { print o }' "$TMP/aplicar.sql")"
    voltar "O Firebird recusou a mudança."
    falhar_banco "o Firebird recusou a mudança${objeto:+ de $objeto} (a mensagem está acima); nada foi mudado nele." "$SUPORTE"
fi
awk '$1 == "LINHAS" { printf "  %s: %d %s\n", $2, $3, $3 == 1 ? "linha nova" : "linhas novas" }' "$TMP/saida.txt" >>"$TMP/relato.txt"
awk '$1 == "CORRIGIDAS" { printf "  %s: %d %s\n", $2, $3, $3 == 1 ? "linha corrigida" : "linhas corrigidas" }' "$TMP/saida.txt" >>"$TMP/relato.txt"
if ! definicoes "$BANCO" "$TMP/depois.x" || ! diff "$TMP/depois.x" "$TMP/novo.x" >"$TMP/diferencas.txt"; then
    cat "$TMP/saida.txt" "$TMP/diferencas.txt" 2>/dev/null | head -n 40 >&2
    voltar "Depois da mudança, as definições dele não eram as desta versão."
    falhar_banco "depois da mudança, as definições dele ainda não eram as desta versão (as diferenças estão acima); ele voltou a ser como estava." \
        "$SUPORTE"
fi
printf 'O banco de dados "%s" era de uma versão anterior do sistema. Uma cópia dele como estava foi guardada em "%s".\n' "$BANCO" "$COPIA"
if [ -s "$TMP/relato.txt" ]; then
    printf 'Mudado nele, com todas as suas linhas mantidas:\n'
    cat "$TMP/relato.txt"
else
    printf 'As definições dele já eram as desta versão: só a marca delas foi gravada nele.\n'
fi
printf 'O banco de dados está na versão atual.\n'
