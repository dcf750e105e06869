#include "ObjetosExigidos.h"

#include "Connection.h"

QStringList ObjetosAusentes(Connection& conexao, const QString& lista) {
    QStringList ausentes;
    for (QString linha : lista.split(QLatin1Char('\n'))) {
        linha = linha.left(linha.indexOf(QLatin1Char('#'))).simplified();
        if (linha.isEmpty()) continue;
        const QString alvo = linha.section(QLatin1Char(' '), -1);
        if (!alvo.contains(QLatin1Char('.'))) {
            const QString sql = QStringLiteral(
                "SELECT (SELECT COUNT(*) FROM RDB$PROCEDURES WHERE RDB$PROCEDURE_NAME = :N) + "
                "(SELECT COUNT(*) FROM RDB$TRIGGERS WHERE RDB$TRIGGER_NAME = :N) FROM RDB$DATABASE");
            if (conexao.QueryValue(sql, {{QStringLiteral("N"), alvo}}).toInt() == 0) ausentes << alvo;
            continue;
        }
        Params p{{QStringLiteral("T"), alvo.section(QLatin1Char('.'), 0, 0)},
                 {QStringLiteral("C"), alvo.section(QLatin1Char('.'), 1)}};
        QString sql =
            QStringLiteral("SELECT COUNT(*) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = :T AND "
                           "RDB$FIELD_NAME = :C");
        QString ausente = alvo;
        if (linha != alvo) {
            // A procedure's dependencies name each column it reads.
            const QString procedimento = linha.section(QLatin1Char(' '), 0, 0);
            p.ParamByName(QStringLiteral("P")).SetAsString(procedimento);
            sql = QStringLiteral("SELECT COUNT(*) FROM RDB$DEPENDENCIES WHERE RDB$DEPENDENT_NAME = :P AND "
                                 "RDB$DEPENDED_ON_NAME = :T AND RDB$FIELD_NAME = :C");
            ausente = QStringLiteral("%1 (que lê %2)").arg(procedimento, alvo);
        }
        if (conexao.QueryValue(sql, p).toInt() == 0) ausentes << ausente;
    }
    return ausentes;
}
