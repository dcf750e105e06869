/*
 * Scans the program's sources for SQL text built with QString::arg and fails on any arg() call
 * whose arguments are not listed in Permitidos. ArgsEmSql walks five top folders and skips any
 * path that has a tests folder. It cuts each file at semicolons and keeps the pieces in which a
 * string literal holds an SQL keyword. ArgumentosDeArg then pulls out the text inside each arg()
 * call's parentheses. The test compares every finding with Permitidos as a "file|arguments" key,
 * so a value pasted into SQL fails until it is bound as a parameter instead. A second test pins
 * down how ArgumentosDeArg handles nested parentheses and chained calls.
 */
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

// Every value travels as a bound parameter. SQL text is built with arg() only from identifiers the code
// itself owns; each such place is listed here with what it puts in.
struct TArgPermitido {
    // A path relative to the source root with '/' separators, in the same form ArgsEmSql produces,
    // for example "nfe/issuing/EnvioNFe.cpp".
    const char* arquivo;
    // Matched as an exact string, so renaming a variable inside the call needs the same change
    // here.
    const char* argumentos; // the arg() call's arguments, blanks collapsed
    const char* motivo;
};

// Entries are keyed by file and arguments, not by position. One entry covers every call in that
// file with the same arguments, and a file with calls of different arguments, as
// RelatoriosFaturamento.cpp has, needs one entry for each. An entry that matches nothing is not
// reported.
const TArgPermitido Permitidos[] = {
    {"app/graficos/DadosGrafico.cpp", "visao", "one of the two fixed finance views"},
    {"business/purchases/ImportaCompraXML.cpp",
     "colunas.join(QLatin1String(\", \")), colunas.join(QLatin1String(\", :\"))",
     "the column list of the item layout and its placeholders"},
    {"business/finance/FrmPlanoContas.cpp", "tabela", "the screen's own table names"},
    {"business/finance/TituloFinanceiro.cpp", "tipo.Tabela", "the table of the title kind"},
    {"business/finance/ConsultasFinanceiro.cpp", "titulo, origem, condicoes",
     "the caller's view names and its conditions, values as placeholders"},
    {"business/masterdata/HistoricoCliente.cpp", "saldo, visao, titulos",
     "the receivables view and fixed conditions with placeholders"},
    {"business/masterdata/FrmTabelaPreco.cpp", "tabela", "the group and subgroup tables"},
    {"business/masterdata/PadraoRelatorio.cpp", "colunaSite", "a view column the caller's code names"},
    {"business/reports/RelatoriosFaturamento.cpp", "ColunaRanking()", "the ranking's fixed column"},
    {"business/reports/RelatoriosPagar.cpp", "CVisao", "the payables view"},
    {"business/reports/RelatoriosFaturamento.cpp", "nfce", "a fixed sub-select with bound parameters"},
    {"nfe/issuing/NotaFiscal.cpp", "colunas.join(Q(\", \")), colunas.join(Q(\", :\"))",
     "the invoice's column list and its placeholders"},
    {"nfe/issuing/NotaFiscal.cpp", "sets.join(Q(\", \"))", "column = placeholder pairs"},
    {"nfe/issuing/EnvioNFe.cpp", "colunas", "column = placeholder pairs"},
    {"nfe/issuing/EmissaoNFe.cpp", "colunas", "column = placeholder pairs"},
    {"nfe/issuing/NotasEmitidas.cpp", "condicoes.join(Q(\", \")), saiu",
     "the fixed marks that keep an instalment on a cancellation"},
    {"nfe/issuing/NotasEmitidas.cpp", "saiu", "the fixed marks that keep an instalment on a cancellation"},
    {"boleto/geracao/GeracaoBoletos.cpp", "coluna", "GERARREMESSA or GERARBOLETO"},
    {"platform/db/Dataset.cpp", "Identificador(UpdateTable)", "the quoted table name"},
    {"platform/db/Dataset.cpp",
     "Identificador(UpdateTable), colunas.join(QLatin1String(\", \")), valores.join(QLatin1String(\", \"))",
     "quoted columns and their placeholders"},
    {"platform/db/Dataset.cpp",
     "Identificador(UpdateTable), atribuicoes.join(QLatin1String(\", \")), "
     "condicoes.join(QLatin1String(\" AND \"))",
     "quoted columns and their placeholders"},
    {"platform/db/Dataset.cpp", "Identificador(UpdateTable), condicoes.join(QLatin1String(\" AND \"))",
     "quoted key columns and their placeholders"},
    {"platform/db/Dataset.cpp", "coluna, lido, nome",
     "a quoted column and the placeholders it is compared with"},
};

// The arguments of every arg() call in a piece of code, parentheses balanced, blanks collapsed.
QStringList ArgumentosDeArg(const QString& codigo) {
    QStringList r;
    static const QString chamada = QStringLiteral(".arg(");
    // Each search resumes at k, which is just past the closing parenthesis of the call found
    // before, so chained calls such as .arg(a).arg(b) are each found once.
    for (qsizetype i = codigo.indexOf(chamada); i >= 0; i = codigo.indexOf(chamada, i)) {
        qsizetype k = i + chamada.size();
        // nivel counts the open parentheses, starting with arg's own. For ".arg(f(b))" it goes 1,
        // 2, 1, 0, and the loop leaves k one past the parenthesis that matches arg's.
        int nivel = 1;
        for (; k < codigo.size() && nivel > 0; ++k) {
            if (codigo[k] == QLatin1Char('(')) ++nivel;
            if (codigo[k] == QLatin1Char(')')) --nivel;
        }
        const qsizetype inicio = i + chamada.size();
        // k - 1 is that matching parenthesis, so it is left out. simplified() turns a newline and
        // run of blanks into one space and trims the ends, so "\n   f(b)" becomes "f(b)".
        r << codigo.mid(inicio, k - 1 - inicio).simplified();
        i = k;
    }
    return r;
}

struct TAchado {
    QString arquivo;
    QString argumentos;
};

// Statements (text between semicolons) whose string literals hold SQL, and the arg() calls in them.
QList<TAchado> ArgsEmSql(const QString& raiz) {
    // A double quote, then no other quote or newline, then a whole-word keyword in capitals. So
    // the keyword must sit inside a literal that opens on the same line: "\"SELECT * FROM T\""
    // matches, while a lowercase "select" does not.
    static const QRegularExpression sql(
        QStringLiteral("\"[^\"\\n]*\\b(SELECT|UPDATE|DELETE|INSERT|WHERE|FROM)\\b"));
    QList<TAchado> achados;
    // Only these five top folders are read; sources elsewhere under the root are never checked.
    for (const char* pasta : {"app", "business", "nfe", "boleto", "platform"}) {
        QDirIterator it(raiz + QLatin1Char('/') + QLatin1String(pasta),
                        {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString caminho = it.next();
            // Drops the root and its '/' so the path takes the form Permitidos uses.
            const QString relativo = caminho.mid(raiz.size() + 1);
            // Any path component named tests is skipped. This file lives in platform/db/tests, so
            // its own sample SQL with arg() is not flagged.
            if (relativo.split(QLatin1Char('/')).contains(QLatin1String("tests"))) continue;
            QFile f(caminho);
            // A file that cannot be opened is passed over without a failure.
            if (!f.open(QIODevice::ReadOnly)) continue;
            const QString texto = QString::fromUtf8(f.readAll());
            // Splitting at ';' treats each piece as one statement. An arg() call counts when it
            // shares a piece with an SQL literal, even on a later line, as in Q("WHERE
            // A=%1")\n.arg(a), which yields "a".
            for (const QString& comando : texto.split(QLatin1Char(';')))
                if (comando.contains(sql))
                    for (const QString& a : ArgumentosDeArg(comando))
                        achados.append({relativo, a});
        }
    }
    return achados;
}

TEST(SqlSemValores, ArgEmTextoSqlSoComIdentificadoresDoProprioCodigo) {
    QSet<QString> permitidos;
    for (const TArgPermitido& p : Permitidos)
        permitidos.insert(QLatin1String(p.arquivo) + QLatin1Char('|') + QString::fromUtf8(p.argumentos));
    const QList<TAchado> achados = ArgsEmSql(QStringLiteral(VELORA_SOURCE_DIR));
    ASSERT_FALSE(achados.isEmpty()); // the scan reads the sources at all
    // Every finding outside the list is its own failure, reporting the file and the exact argument
    // text to add to Permitidos or to replace with a bound parameter.
    for (const TAchado& a : achados)
        EXPECT_TRUE(permitidos.contains(a.arquivo + QLatin1Char('|') + a.argumentos))
            << a.arquivo.toStdString() << ": .arg(" << a.argumentos.toStdString()
            << ") builds SQL text; bind the value as a parameter";
}

TEST(SqlSemValores, ArgumentosDeArgComParentesesAninhados) {
    // The argument ends at the parenthesis that matches arg's own, so the inner Q(", ") call stays
    // whole and the trailing ", p" is left out.
    EXPECT_EQ(ArgumentosDeArg(QStringLiteral("Q(\"UPDATE T SET %1\").arg(sets.join(Q(\", \"))), p")),
              QStringList{QStringLiteral("sets.join(Q(\", \"))")});
    // Two chained calls give two entries in order, and the line break before f(b) disappears
    // through simplified().
    EXPECT_EQ(ArgumentosDeArg(QStringLiteral("X(\"WHERE A=%1 AND B=%2\").arg(a).arg(\n   f(b))")),
              (QStringList{QStringLiteral("a"), QStringLiteral("f(b)")}));
}

} // namespace
