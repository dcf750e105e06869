#!/usr/bin/env bash
# preparar-instalacao.sh: prepares the folder the program runs from ($VELORA_HOME, default ~/VeloraVizevizu):
# its folders, the NF-e XML schemas the project carries (brought up to date on every start) and its
# database: the embedded demo database when there is none, else the existing one brought up to this
# version: a database any earlier version made gets the definitions of db/schema/ (and the rows of
# db/seed/ it lacks), every row of its own, its roles and grants kept and a copy of the file as it was beside
# it, shut to every other program while that is done; one holding data those definitions have no place for
# is left as it is. A database a Firebird server holds cannot be checked here: it is left to the program's
# own check, with a notice.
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
ARGUMENTOS=$#
TMP="$(mktemp -d)"
FECHAR='feche o sistema em todos os computadores que usam este banco de dados (e, se ele está num servidor Firebird, rode o script no servidor, com o serviço parado) e rode o script de novo.'
SUPORTE='continue usando este banco de dados com a versão do sistema que o usava até agora e avise o suporte do sistema, mandando esta mensagem.'
MARCA="$(bash "$ROOT/scripts/marca-definicoes.sh")"
# What this script shut and what it made: FASE is "fechado" while the database is shut to other programs
# by this script, TRABALHO the copy being brought up to date.
FASE=""
TRABALHO=""
INTERROMPIDO=""

# The embedded engine on file $1, running $2: -b stops at the first error, with what was done uncommitted and
# undone.
isql_em() { isql-fb -q -b -ch UTF8 -user SYSDBA "$1" -i "$2" >"$TMP/saida.txt" 2>&1; }
# Another engine, a Firebird server's or another program's, has the file open.
em_uso() { grep -q 'already opened with engine instance' "$TMP/saida.txt"; }
# The file held by another engine: nothing can be done here.
falhar_em_uso() {
    falhar_banco "ele está aberto por um servidor Firebird ou por outro programa; nada foi mudado nele." "$FECHAR"
}
# Held before anything was changed: a start (no argument) goes on and leaves the check to the program.
em_uso_antes_da_mudanca() {
    if [ "$ARGUMENTOS" -eq 0 ]; then
        printf 'Aviso: o banco de dados "%s" está aberto por um servidor Firebird ou por outro programa e não pôde ser conferido agora. O sistema o confere ao abrir: se ele for de uma versão anterior, o sistema diz o que falta nele e como atualizá-lo.\n' "$BANCO"
        exit 0
    fi
    falhar_em_uso
}
# A database's definitions as isql writes them for a new one, into $2, without what is not compared: the
# line naming the file; the roles and grants, the office's own (read apart: permissoes); and the
# database's comment, the mark of the definitions, read by itself. isql's heading of each and the blank
# lines before it go with it.
definicoes() {
    isql-fb -x -ch UTF8 -user SYSDBA "$1" 2>"$TMP/saida.txt" | awk -v q="'" '
        comentario { aspas += gsub(q, "&"); if (aspas % 2 == 0 && $0 ~ /;[ \t]*$/) comentario = 0; next }
        /^[ \t]*$/ { brancos = brancos $0 "\n"; next }
        /CREATE DATABASE/ || /^\/\* Grant (roles|permissions) for this database \*\/$/ ||
        /^\/\* Role: .* \*\/$/ || /^\/\* Comments for database objects\. \*\/$/ { brancos = ""; next }
        /^(GRANT|CREATE ROLE) / { brancos = ""; next }
        /^COMMENT ON DATABASE / {
            brancos = ""; aspas = gsub(q, "&")
            comentario = aspas % 2 || $0 !~ /;[ \t]*$/
            next
        }
        { printf "%s", brancos; brancos = ""; print }
        END { printf "%s", brancos }' >"$2"
}
# The grants of file $1 the office gave (not the owner's own, nor the engine's on its tables), one a line
# "PERMISSAO|user|its kind|privilege|object|its kind|column|grant option|grantor|", into $2.
permissoes() {
    isql_em "$1" "$TMP/permissoes.sql" || return 1
    sed -n 's/[[:space:]]*$//; /^PERMISSAO|/p' "$TMP/saida.txt" | LC_ALL=C sort >"$2"
}
# The columns of file $1 before any change, one a line "TABLE.COLUMN", into $2.
colunas() {
    isql_em "$1" "$TMP/colunas.sql" || return 1
    sed -n 's/[[:space:]]*$//; s/^COLUNA|\(.*\)|$/\1/p' "$TMP/saida.txt" | LC_ALL=C sort >"$2"
}
# Whether the file's comment is the mark of these definitions (after marca.sql ran on it).
tem_a_marca() { grep -qxF "MARCA|$MARCA|" <(sed 's/[[:space:]]*$//' "$TMP/saida.txt"); }
# Opens file $1, shut by this script, to every program again; a moment's hold (a server opening the file to
# refuse a seat) is waited out. One already open counts as opened.
abrir() {
    local vez
    for vez in 1 2 3 4 5 6 7 8 9 10; do
        gfix -online -user SYSDBA "$1" >"$TMP/abrir.txt" 2>&1 && return 0
        grep -q 'shutdown mode is invalid' "$TMP/abrir.txt" && return 0
        sleep 1
    done
    cat "$TMP/abrir.txt" >&2
    return 1
}
# However the script ends (an error, a signal), a copy it was making goes and the database it shut opens
# again, as it was.
encerrar() {
    local codigo=$?
    trap '' INT TERM HUP
    [ -z "$TRABALHO" ] || rm -f "$TRABALHO"
    if [ "$FASE" = fechado ]; then
        [ -z "$INTERROMPIDO" ] ||
            printf 'A atualização do banco de dados "%s" foi interrompida; nada foi mudado nele.\n' "$BANCO" >&2
        if ! abrir "$REAL"; then
            printf 'Atenção: o banco de dados "%s" ficou fechado no Firebird aos outros programas (a mensagem do Firebird está acima); nada foi mudado nele.\nO que fazer: abra-o com o comando gfix -online -user SYSDBA "%s" e confira, com o sistema, se ele abre.\n' "$BANCO" "$REAL" >&2
            [ "$codigo" -ne 0 ] || codigo=1
        fi
    fi
    rm -rf "$TMP"
    exit "$codigo"
}
trap encerrar EXIT
trap 'INTERROMPIDO=1; exit 130' INT
trap 'INTERROMPIDO=1; exit 143' TERM
trap 'INTERROMPIDO=1; exit 129' HUP

printf "SET HEADING OFF;\nSELECT 'MARCA|' || COALESCE(CAST(RDB\$DESCRIPTION AS VARCHAR(1000)), '') || '|' FROM RDB\$DATABASE;\n" >"$TMP/marca.sql"
printf "SET HEADING OFF;\nSELECT 'PERMISSAO|' || TRIM(RDB\$USER) || '|' || RDB\$USER_TYPE || '|' || TRIM(RDB\$PRIVILEGE) || '|' || TRIM(RDB\$RELATION_NAME) || '|' || RDB\$OBJECT_TYPE || '|' || COALESCE(TRIM(RDB\$FIELD_NAME), '') || '|' || COALESCE(RDB\$GRANT_OPTION, 0) || '|' || TRIM(RDB\$GRANTOR) || '|' FROM RDB\$USER_PRIVILEGES WHERE RDB\$GRANTOR <> RDB\$USER AND RDB\$RELATION_NAME NOT STARTING WITH 'RDB\$' AND RDB\$RELATION_NAME NOT STARTING WITH 'MON\$' AND RDB\$RELATION_NAME NOT STARTING WITH 'SEC\$';\n" >"$TMP/permissoes.sql"
printf "SET HEADING OFF;\nSELECT 'COLUNA|' || TRIM(RDB\$RELATION_NAME) || '.' || TRIM(RDB\$FIELD_NAME) || '|' FROM RDB\$RELATION_FIELDS WHERE COALESCE(RDB\$SYSTEM_FLAG, 0) = 0;\n" >"$TMP/colunas.sql"
if ! isql_em "$BANCO" "$TMP/marca.sql"; then
    em_uso && em_uso_antes_da_mudanca
    if grep -qE '^database .* shutdown$' "$TMP/saida.txt"; then
        falhar_banco "ele está fechado no Firebird aos outros programas (gfix -shut), por quem faz a manutenção dele ou por uma atualização que foi interrompida; nada foi mudado nele." \
            "se nenhuma atualização ou manutenção dele está em andamento, abra-o com o comando gfix -online -user SYSDBA \"$BANCO\" e rode o script de novo."
    fi
    cat "$TMP/saida.txt" >&2
    falhar_banco "ele não pôde ser aberto (a mensagem do Firebird está acima)." \
        "confira se o arquivo é um banco de dados deste sistema e se o seu usuário pode lê-lo e gravá-lo."
fi
if tem_a_marca; then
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

# From here on no other program opens it: it is shut (Firebird's full shutdown; a single-user one would let a
# seat in between the script's own runs, as seats log in as SYSDBA too), and it is not changed at all: a copy
# beside it, whose name no seat knows, is brought up to date, checked and marked, and only then takes its
# place at once (a rename), the file as it was becoming the copy kept. Any way out before that, a signal too,
# removes that copy and opens the database again as it was. Held by another program, it is not shut.
REAL="$(readlink -f "$BANCO")"
FASE=fechado
if ! gfix -shut full -force 0 -user SYSDBA "$REAL" >"$TMP/saida.txt" 2>&1; then
    FASE=""
    em_uso && em_uso_antes_da_mudanca
    cat "$TMP/saida.txt" >&2
    falhar_banco "ele não pôde ser fechado aos outros programas durante a atualização (a mensagem do Firebird está acima); nada foi mudado nele." \
        "$FECHAR"
fi
if ! TRABALHO="$(mktemp --suffix=.fdb "${REAL%.fdb}-em-atualizacao-XXXXXX" 2>/dev/null)" ||
    ! cp -p "$REAL" "$TRABALHO" 2>/dev/null || ! abrir "$TRABALHO"; then
    falhar_banco "não foi possível fazer, ao lado dele, a cópia em que ele é atualizado; nada foi mudado nele." \
        "confira se há espaço no disco e permissão de escrita na pasta \"$(dirname "$REAL")\"."
fi
# The copy's old versions of rows changed since they were last read (a purchase posted or edited as the
# office's last work before the upgrade), which Firebird would collect on the next read, are collected first:
# a change of definitions that drops an index of a table still holding such a version stops the engine (an
# internal consistency check), on every run. The copy is this script's alone, so nothing else waits on it.
if ! gfix -sweep -user SYSDBA "$TRABALHO" >"$TMP/saida.txt" 2>&1; then
    cat "$TMP/saida.txt" >&2
    falhar_banco "a cópia em que ele é atualizado não pôde ser preparada (a mensagem do Firebird está acima); nada foi mudado nele." \
        "$SUPORTE"
fi

if ! definicoes "$TMP/novo.fdb" "$TMP/novo.x" || ! definicoes "$TRABALHO" "$TMP/antes.x" ||
    ! permissoes "$TRABALHO" "$TMP/permissoes-antes.txt" || ! colunas "$TRABALHO" "$TMP/colunas-antes.txt"; then
    cat "$TMP/saida.txt" >&2
    falhar_banco "as definições dele não puderam ser lidas (a mensagem do Firebird está acima); nada foi mudado nele." "$SUPORTE"
fi
: >"$TMP/recusa.txt"
: >"$TMP/relato.txt"
: >"$TMP/permissoes-dar.sql"
: >"$TMP/permissoes-ficam.txt"
awk -v ddl="$TMP/atualizar.sql" -v relato="$TMP/relato.txt" -v recusa="$TMP/recusa.txt" -v dados="$TMP/dados.sql" \
    -v permissoes_antes="$TMP/permissoes-antes.txt" -v permissoes="$TMP/permissoes-dar.sql" \
    -v permissoes_depois="$TMP/permissoes-ficam.txt" \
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
    if ! isql_em "$TRABALHO" "$TMP/dados.sql"; then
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
# not, stay as they are; and the corrections of rows an earlier version stored wrong (db/correcoes/: each an
# UPDATE, DELETE or MERGE ending in ";"), with how many rows each table got or had mended. A correction's
# SELECT of one text gives lines of the report, one a row, where it stands among them (rows it names for the
# office to check). A correction file whose first line is "-- before TABLE.COLUMN" mends rows stored before
# that column was there: it runs once, in the upgrade that adds the column, and never again on that database
# (nor on one made with the column).
# Last, the office's grants on what the first made again (permissoes-dar.sql).
LC_ALL=C awk -v q="'" -v colunas="$TMP/colunas-antes.txt" '
    function contexto(tipo, t) { return "RDB$GET_CONTEXT(" q "USER_TRANSACTION" q ", " q tipo " " t q ")" }
    BEGIN { while ((getline coluna <colunas) > 0) antes[coluna] = 1 }
    FNR == 1 { fora = FILENAME ~ /\/correcoes\/[^\/]*$/ && $1 == "--" && $2 == "before" && $3 in antes }
    fora { next }
    atual == "" && ($0 ~ /^[ \t]*--/ || $0 ~ /^[ \t]*$/) { next }
    {
        atual = atual == "" ? $0 : atual "\n" $0
        aspas += gsub(q, "&")
        if (aspas % 2 || $0 !~ /;[ \t]*$/) next
        sub(/;[ \t]*$/, "", atual)
        correcao = FILENAME ~ /\/correcoes\/[^\/]*$/
        if (correcao && toupper(atual) ~ /^[ \t]*SELECT[ \t\n]/) {
            printf "-- objeto: relato de %s\n", FILENAME
            printf "SET HEADING OFF^\nSELECT %sRELATO|%s || LINHA FROM (%s) R (LINHA)^\n", q, q, atual
            atual = ""; aspas = 0; next
        }
        if (correcao) {
            tipo = "CORRIGIDAS"; o = "correção de linhas de "; soma = "ROW_COUNT"
            t = atual; sub(/^[ \t]*(UPDATE|DELETE[ \t]+FROM|MERGE[ \t]+INTO)[ \t]+/, "", t); sub(/[ \t\n].*/, "", t)
        } else if (toupper(atual) ~ /^INSERT INTO /) {
            tipo = "LINHAS"; o = "linhas iniciais de "; soma = "1"
            t = substr(atual, 13); sub(/[ (\n].*/, "", t)
        } else {
            atual = ""; aspas = 0; next
        }
        if (!((tipo, t) in visto)) { visto[tipo, t] = 1; tipos[++n] = tipo; tabelas[n] = t }
        printf "-- objeto: %s%s\n", o, t
        printf "EXECUTE BLOCK AS DECLARE N INTEGER; BEGIN\n%s;\n", atual
        printf "N = RDB$SET_CONTEXT(%sUSER_TRANSACTION%s, %s%s %s%s, COALESCE(CAST(%s AS INTEGER), 0) + %s);\n", q, q, q, tipo, t, q, contexto(tipo, t), soma
        if (!correcao) print "WHEN GDSCODE unique_key_violation DO N = 0;"
        print "END^"
        atual = ""; aspas = 0
    }
    END {
        print "SET HEADING OFF^"
        for (i = 1; i <= n; ++i)
            printf "SELECT %s%s%s, %s%s%s, %s FROM RDB$DATABASE WHERE CAST(%s AS INTEGER) > 0^\n", q, tipos[i], q, q, tabelas[i], q, contexto(tipos[i], tabelas[i]), contexto(tipos[i], tabelas[i])
    }' "$ROOT"/db/seed/*.sql "$ROOT"/db/correcoes/*.sql >"$TMP/linhas.sql"
{
    cat "$TMP/atualizar.sql"
    printf -- '-- objeto:\nCOMMIT^\n'
    cat "$TMP/linhas.sql"
    cat "$TMP/permissoes-dar.sql"
    printf -- '-- objeto:\nCOMMIT^\n'
} >"$TMP/aplicar.sql"

if ! isql_em "$TRABALHO" "$TMP/aplicar.sql"; then
    cat "$TMP/saida.txt" >&2
    # isql names the line a statement stands at ("At line"), or the one it follows ("After line"); a
    # comment before each statement names what it was for (an empty one before a COMMIT, whose checks are
    # the whole transaction's).
    onde="$(grep -o '[A-Za-z]* line [0-9]* in file' "$TMP/saida.txt" | tail -1)"
    objeto="$(awk -v n="$(echo "$onde" | awk '{ print $3 + 0 }')" -v depois="${onde%% *}" '
        /^-- objeto:/ && (NR <= n || (depois == "After" && !achou)) { o = substr($0, 12) }
        /^-- objeto:/ && NR > n { achou = 1 }
        END { print o }' "$TMP/aplicar.sql")"
    falhar_banco "o Firebird recusou a mudança${objeto:+ de $objeto} (a mensagem está acima); nada foi mudado nele." "$SUPORTE"
fi
awk '$1 == "LINHAS" { printf "  %s: %d %s\n", $2, $3, $3 == 1 ? "linha nova" : "linhas novas" }' "$TMP/saida.txt" >>"$TMP/relato.txt"
awk '$1 == "CORRIGIDAS" { printf "  %s: %d %s\n", $2, $3, $3 == 1 ? "linha corrigida" : "linhas corrigidas" }' "$TMP/saida.txt" >>"$TMP/relato.txt"
sed -n 's/[[:space:]]*$//; s/^RELATO|//p' "$TMP/saida.txt" >>"$TMP/relato.txt"
# The copy changed is checked: the definitions of a database made now, and the office's grants still there.
# A check that cannot read it says so.
if ! definicoes "$TRABALHO" "$TMP/depois.x"; then
    cat "$TMP/saida.txt" >&2
    falhar_banco "depois da mudança, as definições dele não puderam ser lidas para conferi-las (a mensagem do Firebird está acima); nada foi mudado nele." \
        "$SUPORTE"
fi
if ! diff "$TMP/depois.x" "$TMP/novo.x" >"$TMP/diferencas.txt"; then
    head -n 40 "$TMP/diferencas.txt" >&2
    falhar_banco "depois da mudança, as definições dele ainda não eram as desta versão (as diferenças estão acima); nada foi mudado nele." \
        "$SUPORTE"
fi
if ! permissoes "$TRABALHO" "$TMP/permissoes-depois.txt"; then
    cat "$TMP/saida.txt" >&2
    falhar_banco "depois da mudança, as permissões dele não puderam ser lidas para conferi-las (a mensagem do Firebird está acima); nada foi mudado nele." \
        "$SUPORTE"
fi
if LC_ALL=C sort "$TMP/permissoes-ficam.txt" | LC_ALL=C comm -23 - "$TMP/permissoes-depois.txt" | grep . >"$TMP/diferencas.txt"; then
    head -n 40 "$TMP/diferencas.txt" >&2
    falhar_banco "depois da mudança, faltavam nele permissões que ele dava (estão acima); nada foi mudado nele." "$SUPORTE"
fi
# Only now, its definitions those of this version, the mark of them.
printf "COMMENT ON DATABASE IS '%s';\nCOMMIT;\n" "$MARCA" >"$TMP/gravar-marca.sql"
if ! isql_em "$TRABALHO" "$TMP/gravar-marca.sql" || ! isql_em "$TRABALHO" "$TMP/marca.sql" || ! tem_a_marca; then
    cat "$TMP/saida.txt" >&2
    falhar_banco "a marca das definições desta versão não pôde ser gravada nele (a mensagem do Firebird está acima); nada foi mudado nele." \
        "$SUPORTE"
fi

# The copy takes the database's place; the file as it was, still shut, is kept beside it (a second name for
# it, or a copy where the folder takes none), then opened. A signal waits for this to end.
trap '' INT TERM HUP
COPIA="${BANCO%.fdb}-antes-da-atualizacao-$(date +%Y%m%d-%H%M%S).fdb"
if ! ln "$REAL" "$COPIA" 2>/dev/null && ! cp -p "$REAL" "$COPIA" 2>/dev/null; then
    rm -f "$COPIA"
    falhar_banco "não foi possível guardar uma cópia dele como estava; nada foi mudado nele." \
        "confira se há espaço no disco e permissão de escrita na pasta \"$(dirname "$COPIA")\"."
fi
sync -- "$TRABALHO" 2>/dev/null
if ! mv -f "$TRABALHO" "$REAL" 2>"$TMP/saida.txt"; then
    cat "$TMP/saida.txt" >&2
    rm -f "$COPIA"
    falhar_banco "a cópia atualizada não pôde tomar o lugar dele (a mensagem está acima); nada foi mudado nele." \
        "confira a permissão de escrita na pasta \"$(dirname "$REAL")\" e rode o script de novo."
fi
TRABALHO=""
FASE=""
abrir "$COPIA" ||
    printf 'Atenção: a cópia "%s" ficou fechada no Firebird (a mensagem está acima); para abri-la: gfix -online -user SYSDBA "%s".\n' "$COPIA" "$COPIA" >&2
printf 'O banco de dados "%s" era de uma versão anterior do sistema. Uma cópia dele como estava foi guardada em "%s".\n' "$BANCO" "$COPIA"
if [ -s "$TMP/relato.txt" ]; then
    printf 'Mudado nele, com todas as suas linhas mantidas:\n'
    cat "$TMP/relato.txt"
else
    printf 'As definições dele já eram as desta versão: só a marca delas foi gravada nele.\n'
fi
printf 'O banco de dados está na versão atual.\n'
