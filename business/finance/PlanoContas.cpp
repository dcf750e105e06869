/*
 * Installs the chart-of-accounts checks on the class and plan datasets and reopens the plan rows
 * of each class. A class post checks ExigidosDaClasse in table order, and CampoQueFaltaNaClasse
 * walks the same table, so both name the same field. A plan row takes its class's code and nature
 * when it is created. On post it is upper-cased, checked, and refused if its code belongs to
 * another class.
 */
#include "PlanoContas.h"

#include "platform/core/Excecoes.h"
#include "platform/core/Funcoes.h"
#include "platform/db/Dataset.h"
#include "platform/ui/Mensagens.h"

#include <QLocale>

namespace {
// Abort stops the post at the first empty field, so only one message shows.
void Exigir(Dataset& ds, const char* campo, const char* mensagem) {
    if (EstaVazio(ds.FieldByName(QString::fromLatin1(campo)).Value())) {
        MensagemAlerta(QString::fromUtf8(mensagem));
        Abort();
    }
}

// What a class must have, in the order its post checks it.
struct TExigido {
    const char* campo;
    const char* mensagem;
};
// DESCRICAO is checked before TIPO by both the post and CampoQueFaltaNaClasse.
constexpr TExigido ExigidosDaClasse[] = {
    {"DESCRICAO", "Informe o Nome da Classe referente ao Plano de Contas"},
    {"TIPO", "Informe o Classificação do Plano de Contas"},
};
} // namespace

void PrepararClasses(Dataset& classes) {
    classes.SetSQL(QStringLiteral("SELECT * FROM PLANO_CONTAS_CLASSE"));
    classes.BeforePost = [](Dataset& ds) {
        for (const TExigido& e : ExigidosDaClasse)
            Exigir(ds, e.campo, e.mensagem);
    };
}

QString CampoQueFaltaNaClasse(const Dataset& classes) {
    for (const TExigido& e : ExigidosDaClasse)
        if (EstaVazio(classes.FieldByName(QString::fromLatin1(e.campo)).Value()))
            return QString::fromLatin1(e.campo);
    return {};
}

void PrepararPlanos(Dataset& planos, Dataset& classes) {
    planos.SetSQL(QStringLiteral(
        "SELECT * FROM PLANO_CONTAS_DETALHES\r\nWHERE \r\nCODIGO=:CODIGO\r\nORDER BY CODIGO_PLANO"));
    // classes is captured by reference, so it must outlive planos.
    planos.OnNewRecord = [&classes](Dataset& ds) {
        ds.FieldByName(QStringLiteral("CODIGO"))
            .SetValue(classes.FieldByName(QStringLiteral("CODIGO")).Value());
        ds.FieldByName(QStringLiteral("TIPO")).SetValue(classes.FieldByName(QStringLiteral("TIPO")).Value());
    };
    planos.BeforePost = [&classes](Dataset& ds) {
        // What is typed in the plan rows is kept in upper case, accented letters included.
        for (const char* campo : {"CODIGO_PLANO", "NOME"}) {
            Field& f = ds.FieldByName(QString::fromLatin1(campo));
            if (!f.IsNull())
                f.SetAsString(QLocale(QLocale::Portuguese, QLocale::Brazil).toUpper(f.AsString()));
        }
        Exigir(ds, "CODIGO_PLANO", "Informe o Código do Plano de Contas");
        Exigir(ds, "NOME", "Informe o Nome do Plano de Contas");
        // The class code is written again on post, so the row is saved under the class current at
        // that moment.
        const QString classe = classes.FieldByName(QStringLiteral("CODIGO")).AsString();
        ds.FieldByName(QStringLiteral("CODIGO")).SetAsString(classe);
        // The plan code is compared as the text it is; the same code inside one class is allowed.
        const ResultSet r = ds.GetConnection()->Query(
            QStringLiteral(
                "SELECT CODIGO, TIPO FROM PLANO_CONTAS_DETALHES\r\nWHERE \r\nCODIGO_PLANO=:CODIGO_PLANO"),
            {{QStringLiteral("CODIGO_PLANO"), ds.FieldByName(QStringLiteral("CODIGO_PLANO")).AsString()}});
        // The same class code is no duplicate; e.g. code 1.01 stored under class 3 and posted
        // under class 5 is refused, naming class 3.
        if (!r.Linhas.empty() && r.Linhas.front()[0].toString() != classe) {
            MensagemAlerta(
                QStringLiteral("Já Existe Plano de Contas com esse código... \r\nCódigo da Classe: ") +
                r.Linhas.front()[0].toString() + QStringLiteral(" / ") + QStringLiteral("Classificação: ") +
                r.Linhas.front()[1].toString() + QStringLiteral("\r\n\r\nDigite outro Código"));
            Abort();
        }
    };
}

void AbrirPlanos(Dataset& planos, Dataset& classes) {
    planos.Close();
    // A closed or empty class binds null, so the plan grid opens empty.
    planos.ParamByName(QStringLiteral("CODIGO"))
        .SetValue(classes.Active() && !classes.IsEmpty()
                      ? classes.FieldByName(QStringLiteral("CODIGO")).Value()
                      : QVariant());
    planos.Open();
}
