/*
 * Lists the objects that a schema script creates and checks which of them a Firebird database
 * lacks. ObjetosDasDefinicoes reads the script line by line and records names from CREATE and from
 * ALTER TABLE ... ADD. For a table it gathers the parenthesized body across lines and passes it to
 * ColunasDe, which produces "TABELA.COLUNA" entries. ObjetosAusentes compares that list with the
 * result of one query over the system tables. MarcaDoBanco reads the database's description.
 */
#include "ObjetosExigidos.h"

#include "Connection.h"

#include <QRegularExpression>
#include <QSet>

QString MarcaDoBanco(Connection& conexao) {
    // A database without a description yields a null value, which reads as empty text.
    return conexao.QueryValue(QStringLiteral("SELECT RDB$DESCRIPTION FROM RDB$DATABASE"))
        .toString()
        .trimmed();
}

namespace {
// The columns of a table's definition, the text inside its parentheses: each part at the top level that
// is not a constraint.
QStringList ColunasDe(const QString& tabela, const QString& corpo) {
    // Parts that begin with these words are table constraints rather than columns.
    static const QStringList naoColunas{QStringLiteral("CONSTRAINT"), QStringLiteral("PRIMARY"),
                                        QStringLiteral("UNIQUE"), QStringLiteral("FOREIGN"),
                                        QStringLiteral("CHECK")};
    QStringList colunas;
    int nivel = 0;
    QString parte;
    // The appended comma flushes the last part. Parentheses are counted so that the comma in
    // NUMERIC(15,2) doesn't split a column.
    for (const QChar c : corpo + QLatin1Char(',')) {
        if (c == QLatin1Char('(')) ++nivel;
        if (c == QLatin1Char(')')) --nivel;
        if (c != QLatin1Char(',') || nivel > 0) {
            parte += c;
            continue;
        }
        // The first word, upper-cased: "NOME VARCHAR(10) NOT NULL" gives "NOME".
        const QString nome = parte.simplified().section(QLatin1Char(' '), 0, 0).toUpper();
        if (!nome.isEmpty() && !naoColunas.contains(nome)) colunas << tabela + QLatin1Char('.') + nome;
        parte.clear();
    }
    return colunas;
}
} // namespace

QStringList ObjetosDasDefinicoes(const QString& sql) {
    // Allows the OR ALTER, UNIQUE and ASC/DESC index prefixes; group 1 is the kind of object and
    // group 2 its name.
    static const QRegularExpression criar(
        QStringLiteral(
            "^CREATE\\s+(?:OR\\s+ALTER\\s+)?(?:UNIQUE\\s+)?(?:(?:ASC|DESC)\\w*\\s+)?"
            "(TABLE|VIEW|PROCEDURE|FUNCTION|TRIGGER|SEQUENCE|GENERATOR|EXCEPTION|INDEX)\\s+(\\w+)"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression acrescentar(QStringLiteral("^ALTER\\s+TABLE\\s+(\\w+)\\s+ADD\\s+(\\w+)"),
                                                QRegularExpression::CaseInsensitiveOption);
    QStringList objetos;
    QString tabela; // the table whose definition is being read, and that definition so far
    QString corpo;
    int nivel = 0;
    for (QString linha : sql.split(QLatin1Char('\n'))) {
        // "--" comments are cut off before any matching.
        if (const qsizetype comentario = linha.indexOf(QLatin1String("--")); comentario >= 0)
            linha.truncate(comentario);
        linha = linha.trimmed();
        if (tabela.isEmpty()) {
            const auto m = criar.match(linha);
            const auto a = acrescentar.match(linha);
            if (m.hasMatch()) {
                objetos << m.captured(2).toUpper();
                // Objects other than tables are recorded by name only; nothing more of their text
                // is parsed.
                if (m.captured(1).compare(QLatin1String("TABLE"), Qt::CaseInsensitive) != 0) continue;
                tabela = m.captured(2).toUpper();
                // Parsing goes on with the rest of the line, so a "(" on the same line opens the
                // body.
                linha = linha.mid(m.capturedEnd());
            } else if (a.hasMatch() &&
                       a.captured(2).compare(QLatin1String("CONSTRAINT"), Qt::CaseInsensitive))
                objetos << a.captured(1).toUpper() + QLatin1Char('.') + a.captured(2).toUpper();
        }
        if (tabela.isEmpty()) continue;
        for (const QChar c : linha) {
            // The depth carries across lines, and the body ends at the ")" that brings it back to
            // zero; the rest of that line is ignored. "CREATE TABLE PAI (ID INTEGER NOT NULL
            // PRIMARY KEY, NOME VARCHAR(10) NOT NULL)" gives PAI, PAI.ID and PAI.NOME.
            if (c == QLatin1Char(')') && --nivel == 0) {
                // mid(1) drops the opening "(" that the body began with.
                objetos << ColunasDe(tabela, corpo.trimmed().mid(1));
                tabela.clear();
                corpo.clear();
                break;
            }
            if (c == QLatin1Char('(')) ++nivel;
            if (nivel > 0) corpo += c;
        }
        // Stands in for the line break, so that words ending and starting adjacent lines stay
        // apart.
        if (!tabela.isEmpty()) corpo += QLatin1Char(' ');
    }
    return objetos;
}

QStringList ObjetosAusentes(Connection& conexao, const QStringList& objetos) {
    // Every name the database has, of any kind, and every column of its tables and views, read at once.
    QSet<QString> existentes;
    // TRIM strips the blank padding of system-table names. The lookup below is exact and
    // case-sensitive, so the names must be upper-case, as ObjetosDasDefinicoes gives them.
    const ResultSet nomes = conexao.Query(QStringLiteral(
        "SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS UNION ALL "
        "SELECT TRIM(RDB$PROCEDURE_NAME) FROM RDB$PROCEDURES UNION ALL "
        "SELECT TRIM(RDB$FUNCTION_NAME) FROM RDB$FUNCTIONS UNION ALL "
        "SELECT TRIM(RDB$TRIGGER_NAME) FROM RDB$TRIGGERS UNION ALL "
        "SELECT TRIM(RDB$GENERATOR_NAME) FROM RDB$GENERATORS UNION ALL "
        "SELECT TRIM(RDB$EXCEPTION_NAME) FROM RDB$EXCEPTIONS UNION ALL "
        "SELECT TRIM(RDB$INDEX_NAME) FROM RDB$INDICES UNION ALL "
        "SELECT TRIM(RDB$RELATION_NAME) || '.' || TRIM(RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS"));
    for (const auto& l : nomes.Linhas)
        existentes.insert(l[0].toString());
    QStringList ausentes;
    for (const QString& o : objetos)
        if (!existentes.contains(o)) ausentes << o;
    return ausentes;
}
