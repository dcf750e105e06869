/*
 * Defines the two title kinds and the routines every title screen shares. It prepares one
 * company's title dataset, opens and closes it on a code, checks a title against its stored row
 * before a settlement, reports a refused save, and fills the title search. The dataset's hooks
 * bind the session's company on each open and clear the code on each close. AbrirTitulo and
 * FecharTitulo therefore only set or clear the code around Close and Open.
 */
#include "TituloFinanceiro.h"

#include "app/Global.h"
#include "business/Rotinas.h"
#include "platform/core/Excecoes.h"
#include "platform/core/Formatos.h"
#include "platform/db/Connection.h"
#include "platform/db/Dataset.h"
#include "platform/ui/Mensagens.h"
#include "platform/ui/searchdialog/EstSearchDialogDefaults.h"

#include <QDate>

#include <iterator>

// Values follow TTipoTitulo's field order: kind flag, table, view, party column, module,
// settlement module, two labels, suffix, cash-book text.
const TTipoTitulo TituloReceber{true,
                                QStringLiteral("FIN_CTARECEBER"),
                                QStringLiteral("VIEW_FIN_CTARECEBER"),
                                QStringLiteral("CLIENTE"),
                                QStringLiteral("contas a receber"),
                                QStringLiteral("contas a receber"),
                                QStringLiteral("Nome Cliente....: "),
                                QStringLiteral("Nome Cliente.......: "),
                                QStringLiteral("-(P)"),
                                QStringLiteral("CONTAS A RECEBER")};

const TTipoTitulo TituloPagar{false,
                              QStringLiteral("FIN_CTAPAGAR"),
                              QStringLiteral("VIEW_FIN_CTAPAGAR"),
                              QStringLiteral("FORNECEDOR"),
                              QStringLiteral("contas a pagar"),
                              QStringLiteral("contas pagar | baixa de documentos"),
                              QStringLiteral("Nome Fornecedor.: "),
                              QStringLiteral("Nome Fornecedor....: "),
                              QStringLiteral("-[P]"),
                              QStringLiteral("CONTAS A PAGAR")};

void PrepararTitulo(Dataset& titulo, const TTipoTitulo& tipo) {
    titulo.SetSQL(
        QStringLiteral("SELECT * FROM %1 WHERE EMPRESA=:EMPRESA AND CODIGO=:CODIGO").arg(tipo.Tabela));
    // Until a record is chosen the dataset opens empty.
    titulo.ParamByName(QStringLiteral("CODIGO")).SetValue(QVariant());
    titulo.BeforeOpen = [](Dataset& ds) {
        // EMPRESA is bound at every open rather than once, so each reopen uses the session's
        // company at that moment.
        ds.ParamByName(QStringLiteral("EMPRESA")).SetAsInteger(EmpresaSessao());
    };
    titulo.AfterOpen = [](Dataset& ds) { FormatarCampos(ds); };
    titulo.AfterClose = [](Dataset& ds) { ds.ParamByName(QStringLiteral("CODIGO")).SetValue(QVariant()); };
    const QString parte = tipo.CampoParte;
    // A new title belongs to the session's company and is dated today. Its party and invoice start
    // at 0, and QUITADO starts as N.
    titulo.OnNewRecord = [parte](Dataset& ds) {
        ds.FieldByName(QStringLiteral("EMPRESA")).SetAsInteger(EmpresaSessao());
        ds.FieldByName(parte).SetAsInteger(0);
        ds.FieldByName(QStringLiteral("NOTAFISCAL")).SetAsInteger(0);
        ds.FieldByName(QStringLiteral("DATA")).SetAsDate(QDate::currentDate());
        ds.FieldByName(QStringLiteral("QUITADO")).SetAsString(QStringLiteral("N"));
    };
    // A supplier code below 1, including the 0 a new row starts with, aborts the save.
    if (!tipo.Receber) {
        titulo.BeforePost = [](Dataset& ds) {
            if (ds.FieldByName(QStringLiteral("FORNECEDOR")).AsInteger() < 1) {
                MensagemAlerta(QStringLiteral("campo Fornecedor é obrigatório "));
                Abort();
            }
        };
    }
}

void AbrirTitulo(Dataset& titulo, int codigo) {
    titulo.Close();
    // The code is set after Close because AfterClose clears it; a code of another company then
    // opens empty.
    titulo.ParamByName(QStringLiteral("CODIGO")).SetAsInteger(codigo);
    titulo.Open();
}

void FecharTitulo(Dataset& titulo) {
    titulo.Close();
    titulo.ParamByName(QStringLiteral("CODIGO")).SetValue(QVariant());
}

bool TituloComoNaTela(const Dataset& titulo, const TTipoTitulo& tipo) {
    static const char* const campos[] = {"QUITADO", "VALOR", "VALOR_PAGO", "DATA_PAGTO", "DOCUMENTO"};
    // Columns are selected in the order of campos, so r.Linhas[0][i] pairs with campos[i].
    const ResultSet r = titulo.GetConnection()->Query(
        QStringLiteral(
            "SELECT QUITADO, VALOR, VALOR_PAGO, DATA_PAGTO, DOCUMENTO FROM %1 WHERE CODIGO=:CODIGO "
            "AND EMPRESA=:EMPRESA WITH LOCK")
            .arg(tipo.Tabela),
        {{QStringLiteral("CODIGO"), titulo.FieldByName(QStringLiteral("CODIGO")).AsInteger()},
         {QStringLiteral("EMPRESA"), titulo.FieldByName(QStringLiteral("EMPRESA")).AsInteger()}});
    // No stored row means the title was removed.
    if (r.Linhas.empty()) return false;
    // Texts compare trimmed; an empty text is no value.
    const auto normal = [](const QVariant& v) {
        // Numbers and dates compare unchanged.
        if (v.metaType() != QMetaType::fromType<QString>()) return v;
        const QString t = v.toString().trimmed();
        return t.isEmpty() ? QVariant() : QVariant(t);
    };
    for (int i = 0; i < int(std::size(campos)); ++i) {
        const QVariant tela = normal(titulo.ValorLido(QString::fromLatin1(campos[i])));
        const QVariant gravado = normal(r.Linhas[0][i]);
        // Null matches only null: a DOCUMENTO of spaces and a stored NULL both become null and
        // match, and "A1 " matches "A1".
        if (tela.isNull() != gravado.isNull() || (!tela.isNull() && tela != gravado)) return false;
    }
    return true;
}

namespace {

// The title read again as it is now, and the clerk told that another user changed it since the screen read
// it, with what `situacao` says of it now.
void MostrarAlterado(Dataset& titulo, QString (*situacao)(const Dataset&)) {
    // Reopening by the dataset's own code refreshes it; a removed title opens empty.
    AbrirTitulo(titulo, titulo.FieldByName(QStringLiteral("CODIGO")).AsInteger());
    if (titulo.IsEmpty()) {
        MensagemAlerta(QStringLiteral("Este título foi excluído por outro usuário depois que a tela o leu, e "
                                      "nada foi gravado."));
        return;
    }
    MensagemAlerta(
        QStringLiteral("Este título foi alterado por outro usuário depois que a tela o leu, e nada "
                       "foi gravado.\r\n") +
        situacao(titulo) + QStringLiteral("\r\n\r\nA tela mostra agora o título como está gravado."));
}

QString NossoNumeroGravado(const Dataset& titulo) {
    const QString numero = titulo.FieldByName(QStringLiteral("NOSSONUMERO")).AsString().trimmed();
    return numero.isEmpty() ? QStringLiteral("Ele continua sem nosso número.")
                            : QStringLiteral("O nosso número gravado nele é %1.").arg(numero);
}

QString BaixaGravada(const Dataset& titulo) {
    // Only a trimmed S counts as settled; anything else reads as open.
    if (titulo.FieldByName(QStringLiteral("QUITADO")).AsString().trimmed() != QLatin1String("S"))
        return QStringLiteral("Ele está em aberto.");
    return QStringLiteral("Ele está quitado: pago em %1, valor pago %2.")
        .arg(titulo.FieldByName(QStringLiteral("DATA_PAGTO")).AsDate().toString(QStringLiteral("dd/MM/yyyy")),
             Formatos::Dinheiro(titulo.FieldByName(QStringLiteral("VALOR_PAGO")).AsCurrency()));
}

} // namespace

void MostrarTituloAlterado(Dataset& titulo) {
    MostrarAlterado(titulo, &NossoNumeroGravado);
}

void MostrarBaixaAlterada(Dataset& titulo) {
    MostrarAlterado(titulo, &BaixaGravada);
}

void ConfigurarPesquisaTitulos(TEstSearchDialogSettings& p, const TTipoTitulo& tipo, TUsoPesquisaTitulo uso) {
    // The company is the session's own number, never typed text.
    const bool cadastro = uso == TUsoPesquisaTitulo::Cadastro;
    // Only the register adds an ORDER BY: receivables newest first, payables by due date.
    QString ordem;
    if (cadastro)
        ordem = tipo.Receber ? QStringLiteral("\r\nORDER BY DATA DESC, VENCIMENTO DESC")
                             : QStringLiteral("\r\nORDER BY VENCIMENTO");
    // The view's name comes from the title kinds' own table.
    p.SearchQuery = QStringLiteral("SELECT * FROM ") + tipo.Visao +
                    QStringLiteral(" \r\nWHERE\r\nEMPRESA=:EMPRESA\r\nAND\r\n%WHERE%") + ordem;
    p.CountQuery = QStringLiteral("SELECT COUNT(*) FROM ") + tipo.Visao +
                   QStringLiteral(" WHERE EMPRESA=:EMPRESA AND %WHERE%");
    p.SearchParams.ParamByName(QStringLiteral("EMPRESA")).SetValue(EmpresaSessao());
    p.MaxCriteria = 5;

    auto& f = p.SearchDialogFieldList;
    // The list is emptied first so repeated calls on the same settings do not stack columns.
    while (f.Count() > 0)
        f.Delete(f.Items(0).FieldName);
    // Searchable text columns, matched by containment.
    auto texto = [&](const char* campo, const char* rotulo, int largura) {
        f.Add(QString::fromLatin1(campo), QString::fromLatin1(campo), QString::fromUtf8(rotulo), largura, {},
              0, FieldType::String, true, scContains);
    };
    // Display-only columns, not offered as criteria; width 12 unless given.
    auto mostrar = [&](const char* campo, const char* rotulo, FieldType t, const QString& formato = {},
                       int largura = 12) {
        f.Add(QString::fromLatin1(campo), QString::fromLatin1(campo), QString::fromUtf8(rotulo), largura,
              formato, 0, t, false);
    };
    const QString moeda = Formatos::MascaraDinheiro();
    texto("DOCUMENTO", "DOCUMENTO:", 20);
    texto("NOSSONUMERO", "NOSSO NUMERO:", 20);
    if (tipo.Receber) {
        texto("NOME_CLIENTE", "CLIENTE:", 40);
        texto("NOME_VENDEDOR", "VENDEDOR:", 40);
    } else {
        texto("NOME_FORNECEDOR", "FORNECEDOR:", 40);
        if (cadastro) texto("ESPECIE", "ESPECIE:", 15);
    }
    // Receivables match the invoice as an equal integer, payables as an exact string.
    f.Add(QStringLiteral("NOTAFISCAL"), QStringLiteral("NOTAFISCAL"), QStringLiteral("NOTA FISCAL:"), 10, {},
          0, tipo.Receber ? FieldType::Integer : FieldType::String, true,
          tipo.Receber ? scEqual : scEqualString);
    if (tipo.Receber && !cadastro)
        f.Add(QStringLiteral("VALOR_PAGO"), QStringLiteral("VALOR_PAGO"), QStringLiteral("VALOR PAGO"), 15,
              moeda, 0, FieldType::Currency, true, scEqual);
    mostrar("DATA", "DATA:", FieldType::Date);
    mostrar("VENCIMENTO", "VENCIMENTO:", FieldType::Date);
    mostrar("VALOR", "VALOR:", FieldType::Currency, moeda, 15);
    // QUITADO shows except in the payable settlement search; DESCONTADO shows only in the
    // receivable register.
    if (tipo.Receber || cadastro) mostrar("QUITADO", "QUITADO:", FieldType::String);
    if (tipo.Receber && cadastro) mostrar("DESCONTADO", "BORDERÔ:", FieldType::String);
    mostrar("CODIGO", "CÓDIGO:", FieldType::Integer);
}
