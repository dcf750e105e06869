# atualizar-banco.awk: from the definitions of an existing database and those of a database made now from
# db/ (both as `isql-fb -x` writes them), the statements that give the existing one the new definitions,
# keeping its rows. Run as
#   awk -v ddl=ARQUIVO.sql -v relato=ARQUIVO.txt -v recusa=ARQUIVO.txt -v dados=ARQUIVO.sql \
#       [-v permissoes_antes=ARQUIVO.txt -v permissoes=ARQUIVO.sql -v permissoes_depois=ARQUIVO.txt] \
#       -f atualizar-banco.awk BANCO.x NOVO.x
# ddl gets one transaction's statements, each ending in "^" (SET TERM ^ is on), with a line
# "-- objeto: <what>" before each, which names what a statement the engine refuses was for; relato the
# changes in Portuguese, one a line; recusa what cannot be brought over, when anything (nothing is
# written to ddl then). dados gets, when those statements would drop or narrow anything stored, the
# queries that tell whether it holds data this version has no place for: each gives a line
# "DADOS|<where, in Portuguese>" when it does, and then the database must be left as it is.
# permissoes_antes holds the existing database's grants, the office's own (left out of BANCO.x), as rows of
# RDB$USER_PRIVILEGES, one privilege a row: permissoes gets, for a transaction after ddl's, the grants to
# give again, those on and to what is still there after the change, and permissoes_depois those rows, which
# the database must hold then.
#
# Procedures, functions, views and triggers are made again whole, in the order isql writes them for a new
# database (it writes a procedure's header before anything can call it, and its body once what it reads is
# there), after the existing ones were emptied and dropped: what depends on them is never in the way.
# Tables are changed in place, column by column; indexes, constraints, sequences and exceptions only where
# they differ. Roles and grants are the office's own: never compared, never removed, and given again where
# an object made again lost them (a view, procedure, function or trigger dropped loses the grants on it and
# to it). Should db/schema/ ever make a role or grant, it would have to be added here.

function aparar(s) { sub(/^[ \t]+/, "", s); sub(/[ \t]+$/, "", s); return s }
function primeira_linha(t,    i) { i = index(t, "\n"); return i ? substr(t, 1, i - 1) : t }
function nome_de(s) { sub(/\(.*/, "", s); return s }

# One object of file f: its kind and name, its text, the table it belongs to.
function guardar_objeto(f, tipo, nome, texto, tabela,    k) {
    k = tipo SUBSEP nome
    if (!((f, k) in obj)) ordem[f, ++n[f]] = k
    obj[f, k] = texto
    tab[f, k] = tabela
}

# A CREATE TABLE statement: its columns and its own constraints (primary and unique keys), in order.
function guardar_tabela(f, t, texto,    linhas, m, i, e, nome) {
    guardar_objeto(f, "TABELA", t, texto, t)
    m = split(texto, linhas, "\n")
    for (i = 1; i <= m; ++i) {
        e = linhas[i]
        if (i == 1) sub(/^CREATE TABLE [^ ]+ \(/, "", e)
        e = aparar(e)
        if (i == m) sub(/\)$/, "", e); else sub(/,$/, "", e)
        if (e ~ /^CONSTRAINT /) {
            split(e, w, " ")
            guardar_objeto(f, "CHAVE", w[2], "ALTER TABLE " t " ADD " e, t)
            continue
        }
        nome = e; sub(/ .*/, "", nome)
        colunas[f, t, ++ncol[f, t]] = nome
        coluna[f, t, nome] = substr(e, length(nome) + 2)
    }
}

# "ALTER TABLE T" and one "ALTER C TYPE ... COMPUTED BY (...)" a computed column.
function guardar_calculadas(f, t, texto,    m, linhas, i, atual, nome) {
    m = split(texto, linhas, "\n")
    atual = ""
    for (i = 2; i <= m + 1; ++i) {
        if (i > m || linhas[i] ~ /^        ALTER [^ ]+ TYPE /) {
            if (atual != "") {
                sub(/,[ \t]*$/, "", atual)
                nome = atual; sub(/^[ \t]*ALTER /, "", nome); sub(/ .*/, "", nome)
                guardar_objeto(f, "CALCULO", t "." nome, "ALTER TABLE " t "\n" atual, t)
            }
            atual = i > m ? "" : linhas[i]
        } else atual = atual "\n" linhas[i]
    }
}

function guardar(f, texto,    l, w, k, t) {
    l = primeira_linha(texto)
    split(l, w, " ")
    if (w[1] == "SET" || w[1] == "COMMIT" || w[1] == "GRANT") return
    if (w[1] == "CREATE" && (w[2] == "GENERATOR" || w[2] == "SEQUENCE")) guardar_objeto(f, "SEQUENCIA", w[3], texto)
    else if (w[1] == "CREATE" && w[2] == "TABLE") guardar_tabela(f, w[3], texto)
    else if (w[1] == "CREATE" && w[2] == "OR" && w[4] == "FUNCTION") guardar_objeto(f, "CABECALHO_FUNCAO", nome_de(w[5]), texto)
    else if (w[1] == "CREATE" && w[2] == "OR" && w[4] == "PROCEDURE") guardar_objeto(f, "CABECALHO_PROCEDIMENTO", nome_de(w[5]), texto)
    else if (w[1] == "CREATE" && l ~ /^CREATE ([A-Z]+ )*INDEX [^ ]+ ON /) {
        t = l; sub(/.* INDEX /, "", t); split(t, w, " ")
        guardar_objeto(f, "INDICE", w[1], texto, nome_de(w[3]))
    } else if (w[1] == "ALTER" && w[2] == "TABLE" && w[4] == "ADD" && w[5] == "CONSTRAINT") {
        t = l; sub(/.* REFERENCES /, "", t); sub(/ .*/, "", t)
        guardar_objeto(f, "ESTRANGEIRA", w[6], texto, w[3])
        referencia[f, w[6]] = t
    } else if (w[1] == "ALTER" && w[2] == "TABLE" && w[4] == "ADD" && w[5] == "") {
        k = texto; sub(/^[^\n]*\n[ \t]*CONSTRAINT /, "", k); sub(/ .*/, "", k)
        guardar_objeto(f, "CHAVE", k, texto, w[3])
    } else if (w[1] == "ALTER" && w[2] == "TABLE" && w[4] == "") guardar_calculadas(f, w[3], texto)
    else if (w[1] == "CREATE" && w[2] == "VIEW") guardar_objeto(f, "VISAO", nome_de(w[3]), texto)
    else if (w[1] == "CREATE" && w[2] == "EXCEPTION") guardar_objeto(f, "EXCECAO", w[3], texto)
    else if (w[1] == "ALTER" && w[2] == "FUNCTION") guardar_objeto(f, "FUNCAO", nome_de(w[3]), texto)
    else if (w[1] == "ALTER" && w[2] == "PROCEDURE") guardar_objeto(f, "PROCEDIMENTO", nome_de(w[3]), texto)
    else if (w[1] == "CREATE" && w[2] == "TRIGGER") guardar_objeto(f, "GATILHO", w[3], texto, w[5])
    else if (w[1] == "COMMENT") { k = l; sub(/[ \t]+IS .*/, "", k); guardar_objeto(f, "COMENTARIO", k, texto) }
    else guardar_objeto(f, "OUTRO", texto, texto)
}

FNR == 1 { ++f; termino = ";"; atual = "" }
{
    sub(/\r$/, "")
    l = $0; sub(/[ \t]+$/, "", l)
    if (atual == "") {
        if (l == "" || l ~ /^\/\*.*\*\/$/ || l ~ /CREATE DATABASE/) next
        if (l == "SET TERM ^ ;") { termino = "^"; next }
        if (l == "SET TERM ; ^") { termino = ";"; next }
    }
    atual = atual == "" ? $0 : atual "\n" $0
    if (substr(l, length(l)) == termino) {
        sub(/[ \t]*[;^][ \t]*$/, "", atual)
        guardar(f, atual)
        atual = ""
    }
}

function tem(f, tipo, nome) { return (f, tipo SUBSEP nome) in obj }
# A name quoted, as SQL takes any name; and whether file f has an object of that kind and name (isql writes
# a name that is not a plain one quoted).
function nome_sql(s) { gsub(/"/, "\"\"", s); return "\"" s "\"" }
function tem_nome(f, tipo, nome) { return tem(f, tipo, nome) || tem(f, tipo, nome_sql(nome)) }
# Whether an object of kind `tipo` (RDB$USER_PRIVILEGES's number for it) named `nome` is there after the
# change: what this version does not have is dropped by it. Users, roles and what it neither makes nor
# drops are.
function fica(tipo, nome) {
    if (tipo == 0 || tipo == 1) return tem_nome(2, "TABELA", nome) || tem_nome(2, "VISAO", nome)
    if (tipo == 2) return tem_nome(2, "GATILHO", nome)
    if (tipo == 5) return tem_nome(2, "CABECALHO_PROCEDIMENTO", nome)
    if (tipo == 7) return tem_nome(2, "EXCECAO", nome)
    if (tipo == 14) return tem_nome(2, "SEQUENCIA", nome)
    if (tipo == 15) return tem_nome(2, "CABECALHO_FUNCAO", nome)
    return 1
}
function texto_de(f, tipo, nome) { return obj[f, tipo SUBSEP nome] }
function difere(tipo, nome) { return !tem(1, tipo, nome) || !tem(2, tipo, nome) || texto_de(1, tipo, nome) != texto_de(2, tipo, nome) }
function emitir(objeto, comando) { print "-- objeto: " objeto > ddl; print comando "^" > ddl }
function relatar(s) { print "  " s > relato }
function recusar(s) { print s > recusa; recusado = 1 }
# The queries of dados, each giving "DADOS|<onde>" when a row of table t holds what `onde` names.
function consultar(consulta) {
    if (!conferencias++) print "SET HEADING OFF;" > dados
    print consulta > dados
}
# A row at all (condicao empty), or one for which condicao holds.
function conferir(t, condicao, onde) {
    consultar("SELECT 'DADOS|" onde "' FROM RDB$DATABASE WHERE EXISTS (SELECT 1 FROM " t \
              (condicao == "" ? "" : " WHERE " condicao) ");")
}
# A value of column c that type would not keep as it is, or could not even take.
function conferir_tipo(t, c, tipo, onde) {
    consultar("SET TERM ^ ;\nEXECUTE BLOCK RETURNS (ONDE VARCHAR(1000)) AS\nBEGIN\n    BEGIN\n" \
              "        IF (EXISTS (SELECT 1 FROM " t " WHERE " c " IS DISTINCT FROM CAST(" c " AS " tipo "))) THEN\n" \
              "            ONDE = 'DADOS|" onde "';\n        WHEN ANY DO ONDE = 'DADOS|" onde "';\n    END\n" \
              "    IF (ONDE IS NOT NULL) THEN SUSPEND;\nEND^\nSET TERM ; ^")
}
function palavra(tipo) {
    return tipo == "VISAO" ? "visão" : tipo == "PROCEDIMENTO" ? "procedimento" : tipo == "FUNCAO" ? "função" \
         : tipo == "GATILHO" ? "gatilho" : tipo == "INDICE" ? "índice" : tipo == "SEQUENCIA" ? "sequência" \
         : tipo == "EXCECAO" ? "exceção" : tipo == "COMENTARIO" ? "comentário" : "restrição"
}
function feminino(tipo) { return tipo == "VISAO" || tipo == "FUNCAO" || tipo == "SEQUENCIA" || tipo == "EXCECAO" || tipo == "CHAVE" || tipo == "ESTRANGEIRA" }
# What became of an object of a kind made again whole, or changed where it differs, in the report.
function relatar_objeto(tipo, nome) {
    if (!difere(tipo, nome)) return
    relatar(nome ": " palavra(tipo) " " \
        (!tem(1, tipo, nome) ? (feminino(tipo) ? "nova" : "novo") \
         : !tem(2, tipo, nome) ? (feminino(tipo) ? "removida" : "removido") \
         : (feminino(tipo) ? "refeita" : "refeito")))
}
# The objects of a kind the existing database has and this version does not, dropped.
function remover_os_que_sairam(tipo, comando,    i, k) {
    for (i = 1; i <= n[1]; ++i) {
        k = ordem[1, i]
        if (tipo_de(k) == tipo && !tem(2, tipo, nome_da_chave(k))) emitir(nome_da_chave(k), comando " " nome_da_chave(k))
    }
}
function tipo_de(k) { return substr(k, 1, index(k, SUBSEP) - 1) }
function nome_da_chave(k) { return substr(k, index(k, SUBSEP) + 1) }
# A column's definition as isql writes it, in its parts.
function partes(d) {
    p_nn = d ~ / NOT NULL$/
    if (p_nn) d = substr(d, 1, length(d) - 9)
    p_padrao = ""
    if (index(d, " DEFAULT ")) { p_padrao = substr(d, index(d, " DEFAULT ") + 9); d = substr(d, 1, index(d, " DEFAULT ") - 1) }
    p_tipo = d
}

END {
    # What this script does not know how to change, and a file that is not this system's, stop it here.
    for (i = 1; i <= n[2]; ++i) {
        k = ordem[2, i]
        if (tipo_de(k) == "TABELA") {
            ++tabelas
            if (tem(1, "TABELA", nome_da_chave(k))) ++comuns
            else if (tabelas - comuns <= 3) faltam_tabelas = faltam_tabelas (faltam_tabelas == "" ? "" : ", ") nome_da_chave(k)
        }
        if ((tipo_de(k) == "OUTRO" || tipo_de(k) == "SEQUENCIA") && tem(1, tipo_de(k), nome_da_chave(k)) && difere(tipo_de(k), nome_da_chave(k)))
            recusar("o script não sabe mudar a definição \"" primeira_linha(texto_de(1, tipo_de(k), nome_da_chave(k))) "\"")
        if (tipo_de(k) == "OUTRO" && !tem(1, "OUTRO", nome_da_chave(k)))
            recusar("o script não sabe criar a definição \"" primeira_linha(nome_da_chave(k)) "\"")
    }
    for (i = 1; i <= n[1]; ++i)
        if (tipo_de(ordem[1, i]) == "OUTRO" && !tem(2, "OUTRO", nome_da_chave(ordem[1, i])))
            recusar("o script não sabe remover a definição \"" primeira_linha(nome_da_chave(ordem[1, i])) "\"")
    if (comuns * 2 < tabelas)
        recusar("ele não é um banco de dados deste sistema: faltam nele " tabelas - comuns " das " tabelas \
                " tabelas que o sistema usa (" faltam_tabelas (tabelas - comuns > 3 ? " e outras" : "") ")")
    if (recusado) exit 0

    print "SET AUTODDL OFF;" > ddl
    print "SET TERM ^ ;" > ddl

    # --- What stands in the way goes first: triggers, computed columns that change, check constraints
    # that change, the procedures' and functions' bodies, views; then what this version no longer has.
    for (i = 1; i <= n[1]; ++i) {
        k = ordem[1, i]
        if (tipo_de(k) == "GATILHO") emitir(nome_da_chave(k), "DROP TRIGGER " nome_da_chave(k))
    }
    for (i = 1; i <= n[1]; ++i) {
        k = ordem[1, i]; nome = nome_da_chave(k)
        if (tipo_de(k) != "CALCULO" || !difere("CALCULO", nome)) continue
        t = tab[1, k]; c = substr(nome, length(t) + 2)
        emitir(nome, "ALTER TABLE " t " ALTER " c " TYPE " coluna[1, t, c])
    }
    for (i = 1; i <= n[1]; ++i) {
        k = ordem[1, i]; nome = nome_da_chave(k)
        if (tipo_de(k) == "CHAVE" && obj[1, k] ~ /\n[ \t]*CONSTRAINT [^ ]+ CHECK/ && difere("CHAVE", nome)) {
            emitir(nome, "ALTER TABLE " tab[1, k] " DROP CONSTRAINT " nome)
            refazer["CHAVE", nome] = 1
        }
    }
    for (i = 1; i <= n[1]; ++i) {
        k = ordem[1, i]
        if (tipo_de(k) == "CABECALHO_FUNCAO" || tipo_de(k) == "CABECALHO_PROCEDIMENTO") emitir(nome_da_chave(k), obj[1, k])
    }
    for (i = n[1]; i >= 1; --i) {
        k = ordem[1, i]
        if (tipo_de(k) == "VISAO") emitir(nome_da_chave(k), "DROP VIEW " nome_da_chave(k))
    }
    remover_os_que_sairam("CABECALHO_PROCEDIMENTO", "DROP PROCEDURE")
    remover_os_que_sairam("CABECALHO_FUNCAO", "DROP FUNCTION")
    # Keys: a foreign key that changes, or whose table's primary or unique key changes, goes before them.
    for (i = 1; i <= n[1]; ++i) {
        k = ordem[1, i]; nome = nome_da_chave(k)
        if (tipo_de(k) == "CHAVE" && !(("CHAVE", nome) in refazer) && difere("CHAVE", nome)) {
            refazer["CHAVE", nome] = 1
            chave_mudada[tab[1, k]] = 1
        }
    }
    for (i = 1; i <= n[1]; ++i) {
        k = ordem[1, i]; nome = nome_da_chave(k)
        if (tipo_de(k) == "ESTRANGEIRA" && (difere("ESTRANGEIRA", nome) || (referencia[1, nome] in chave_mudada))) {
            emitir(nome, "ALTER TABLE " tab[1, k] " DROP CONSTRAINT " nome)
            refazer["ESTRANGEIRA", nome] = 1
        }
    }
    for (i = 1; i <= n[1]; ++i) {
        k = ordem[1, i]; nome = nome_da_chave(k)
        if (tipo_de(k) == "INDICE" && difere("INDICE", nome)) {
            emitir(nome, "DROP INDEX " nome)
            refazer["INDICE", nome] = 1
        }
        if (tipo_de(k) == "CHAVE" && ("CHAVE", nome) in refazer && obj[1, k] !~ /\n[ \t]*CONSTRAINT [^ ]+ CHECK/)
            emitir(nome, "ALTER TABLE " tab[1, k] " DROP CONSTRAINT " nome)
    }
    remover_os_que_sairam("EXCECAO", "DROP EXCEPTION")
    remover_os_que_sairam("SEQUENCIA", "DROP SEQUENCE")

    # --- Tables: new ones made, the others' columns added, changed, removed and put in this version's order.
    for (i = 1; i <= n[2]; ++i) {
        k = ordem[2, i]; t = nome_da_chave(k)
        if (tipo_de(k) != "TABELA") continue
        if (!tem(1, "TABELA", t)) {
            emitir(t, obj[2, k])
            relatar(t ": tabela nova")
            for (j = 1; j <= n[2]; ++j)
                if (tipo_de(ordem[2, j]) == "CHAVE" && tab[2, ordem[2, j]] == t) feita["CHAVE", nome_da_chave(ordem[2, j])] = 1
            continue
        }
        m = 0
        for (j = 1; j <= ncol[1, t]; ++j) {
            c = colunas[1, t, j]
            if (!((2, t, c) in coluna)) {
                if (coluna[1, t, c] !~ / COMPUTED BY /) conferir(t, c " IS NOT NULL", "na coluna " t "." c)
                emitir(t "." c, "ALTER TABLE " t " DROP " c)
                relatar(t "." c ": coluna removida")
                continue
            }
            resultado[++m] = c
            antes = coluna[1, t, c]; depois = coluna[2, t, c]
            if (antes == depois) continue
            if ((antes ~ / COMPUTED BY /) != (depois ~ / COMPUTED BY /)) {
                if (depois ~ / COMPUTED BY /)
                    conferir(t, c " IS NOT NULL", "na coluna " t "." c " (que esta versão calcula em vez de guardar)")
                emitir(t "." c, "ALTER TABLE " t " DROP " c)
                emitir(t "." c, "ALTER TABLE " t " ADD " c " " depois)
                --m
                relatar(t "." c ": coluna refeita, " (depois ~ / COMPUTED BY / ? "calculada" : "gravada"))
                continue
            }
            partes(antes); t1 = p_tipo; d1 = p_padrao; nn1 = p_nn
            partes(depois)
            if (t1 != p_tipo) {
                # The engine takes some changes that lose what a value holds (fewer decimals, a date
                # without its time): only values the new type keeps as they are may go through one.
                # What it refuses outright (blobs) it reports itself.
                if (t1 !~ /^BLOB/ && p_tipo !~ /^BLOB/) {
                    tipo = p_tipo; sub(/ COLLATE .*/, "", tipo)
                    conferir_tipo(t, c, tipo, "na coluna " t "." c " (valores que não cabem no tipo " p_tipo \
                                  " que ela tem nesta versão)")
                }
                emitir(t "." c, "ALTER TABLE " t " ALTER " c " TYPE " p_tipo)
            }
            if (d1 != p_padrao) emitir(t "." c, "ALTER TABLE " t " ALTER " c (p_padrao == "" ? " DROP DEFAULT" : " SET DEFAULT " p_padrao))
            if (nn1 != p_nn) emitir(t "." c, "ALTER TABLE " t " ALTER " c (p_nn ? " SET NOT NULL" : " DROP NOT NULL"))
            relatar(t "." c ": coluna mudada, de " antes " para " depois)
        }
        for (j = 1; j <= ncol[2, t]; ++j) {
            c = colunas[2, t, j]
            if ((1, t, c) in coluna && (coluna[1, t, c] ~ / COMPUTED BY /) == (coluna[2, t, c] ~ / COMPUTED BY /)) continue
            if (!((1, t, c) in coluna)) {
                emitir(t "." c, "ALTER TABLE " t " ADD " c " " coluna[2, t, c])
                relatar(t "." c ": coluna nova")
            }
            resultado[++m] = c
        }
        for (j = 1; j <= m && resultado[j] == colunas[2, t, j]; ++j) ;
        if (j <= m) {
            for (j = 1; j <= ncol[2, t]; ++j) emitir(t, "ALTER TABLE " t " ALTER " colunas[2, t, j] " POSITION " j)
            relatar(t ": colunas na ordem desta versão")
        }
    }
    for (i = 1; i <= n[1]; ++i) {
        k = ordem[1, i]; t = nome_da_chave(k)
        if (tipo_de(k) == "TABELA" && !tem(2, "TABELA", t)) {
            conferir(t, "", "na tabela " t)
            emitir(t, "DROP TABLE " t)
            relatar(t ": tabela removida")
        }
    }

    # --- Then everything as isql writes it for a new database, of what was dropped or differs.
    for (i = 1; i <= n[1]; ++i) {
        k = ordem[1, i]; tipo = tipo_de(k)
        if (tipo == "INDICE" || tipo == "CHAVE" || tipo == "ESTRANGEIRA" || tipo == "EXCECAO" || tipo == "SEQUENCIA")
            if (!tem(2, tipo, nome_da_chave(k))) relatar_objeto(tipo, nome_da_chave(k))
        if (tipo == "VISAO" || tipo == "FUNCAO" || tipo == "PROCEDIMENTO" || tipo == "GATILHO")
            if (!tem(2, tipo, nome_da_chave(k))) relatar_objeto(tipo, nome_da_chave(k))
    }
    for (i = 1; i <= n[2]; ++i) {
        k = ordem[2, i]; tipo = tipo_de(k); nome = nome_da_chave(k)
        if (tipo == "SEQUENCIA" && !tem(1, tipo, nome)) { emitir(nome, obj[2, k]); relatar_objeto(tipo, nome) }
        if (tipo == "EXCECAO" && difere(tipo, nome)) {
            texto = obj[2, k]; sub(/^CREATE /, "CREATE OR ALTER ", texto)
            emitir(nome, texto); relatar_objeto(tipo, nome)
        }
        if (tipo == "CABECALHO_FUNCAO" || tipo == "CABECALHO_PROCEDIMENTO" || tipo == "VISAO" || tipo == "FUNCAO" || \
            tipo == "PROCEDIMENTO" || tipo == "GATILHO") {
            emitir(nome, obj[2, k])
            if (tipo !~ /^CABECALHO/) relatar_objeto(tipo, nome)
        }
        if ((tipo == "INDICE" || tipo == "ESTRANGEIRA" || tipo == "CHAVE") && !((tipo, nome) in feita) && \
            (!tem(1, tipo, nome) || (tipo, nome) in refazer)) {
            emitir(nome, obj[2, k]); relatar_objeto(tipo, nome)
        }
        if (tipo == "CALCULO" && difere(tipo, nome)) {
            emitir(nome, obj[2, k])
            t = tab[2, k]; c = substr(nome, length(t) + 2)
            if ((1, t, c) in coluna && coluna[1, t, c] ~ / COMPUTED BY /) relatar(nome ": cálculo refeito")
        }
        if (tipo == "COMENTARIO" && difere(tipo, nome) && nome != "COMMENT ON DATABASE") emitir(nome, obj[2, k])
    }
    for (i = 1; i <= n[1]; ++i) {
        k = ordem[1, i]; nome = nome_da_chave(k)
        if (tipo_de(k) == "COMENTARIO" && !tem(2, "COMENTARIO", nome) && nome != "COMMENT ON DATABASE")
            emitir(nome, nome " IS NULL")
    }

    # --- The office's grants, one a row of RDB$USER_PRIVILEGES as permissoes_antes has them
    # ("PERMISSAO|user|its kind|privilege|object|its kind|column|grant option|grantor|"): each on, and to,
    # what is still there after the change (a column too) is given again, in a transaction after ddl's; one
    # still in place is left as it is. Those on or to what the change dropped went with it. Roles are never
    # dropped.
    if (permissoes_antes == "") exit 0
    split("S SELECT I INSERT U UPDATE D DELETE R REFERENCES X EXECUTE G USAGE", w, " ")
    for (i = 1; i < 14; i += 2) privilegio[w[i]] = w[i + 1]
    sobre[0] = ""; sobre[1] = ""; sobre[5] = "PROCEDURE "; sobre[7] = "EXCEPTION "; sobre[14] = "SEQUENCE "
    sobre[15] = "FUNCTION "; sobre[18] = "PACKAGE "
    a_quem[8] = "USER "; a_quem[13] = "ROLE "; a_quem[1] = "VIEW "; a_quem[2] = "TRIGGER "
    a_quem[5] = "PROCEDURE "; a_quem[15] = "FUNCTION "; a_quem[18] = "PACKAGE "
    while ((getline l < permissoes_antes) > 0) {
        split(l, p, "|")
        # p[2] user, p[3] its kind, p[4] privilege, p[5] object, p[6] its kind, p[7] column, p[8] option,
        # p[9] grantor
        if (!fica(p[6] + 0, p[5]) || !fica(p[3] + 0, p[2])) continue
        if (p[7] != "" && (p[6] + 0 == 0 || p[6] + 0 == 1) && !((2, p[5], p[7]) in coluna) && \
            !((2, p[5], nome_sql(p[7])) in coluna)) continue
        print l > permissoes_depois
        if (!((p[3] + 0) in a_quem)) continue
        para = p[2] == "PUBLIC" && p[3] + 0 == 8 ? "PUBLIC" : a_quem[p[3] + 0] nome_sql(p[2])
        if (p[4] == "M") comando = "GRANT " nome_sql(p[5]) " TO " para (p[8] + 0 ? " WITH ADMIN OPTION" : "")
        else if ((p[4] in privilegio) && ((p[6] + 0) in sobre))
            comando = "GRANT " privilegio[p[4]] (p[7] == "" ? "" : " (" nome_sql(p[7]) ")") " ON " \
                      sobre[p[6] + 0] nome_sql(p[5]) " TO " para (p[8] + 0 ? " WITH GRANT OPTION" : "")
        else continue
        if (p[9] != "SYSDBA") comando = comando " GRANTED BY " nome_sql(p[9])
        print "-- objeto: permissão em " p[5] > permissoes
        print comando "^" > permissoes
    }
}
