/*
 * Sets up the commission dataset and its search. PrepararComissoes keys the dataset to the
 * session's company and a chosen code, keeps it empty until a code is set, fills the defaults of a
 * new entry and stamps the company again on every save. ConfigurarPesquisaComissoes replaces the
 * search fields with the commission view's own columns, filtered by the session's company and
 * ordered by due date.
 */
#include "Comissoes.h"

#include "app/Global.h"
#include "business/Rotinas.h"
#include "platform/core/Formatos.h"
#include "platform/db/Dataset.h"
#include "platform/ui/searchdialog/EstSearchDialogDefaults.h"

#include <QDate>

void PrepararComissoes(Dataset& comissoes) {
    comissoes.SetSQL(QStringLiteral("SELECT * FROM FIN_COMISSOES WHERE EMPRESA=:EMPRESA AND CODIGO=:CODIGO"));
    // Until a record is chosen the dataset opens empty.
    comissoes.ParamByName(QStringLiteral("CODIGO")).SetValue(QVariant());
    comissoes.BeforeOpen = [](Dataset& ds) {
        // The company is read on every open, so a change of the session's company applies the next
        // time the dataset opens.
        ds.ParamByName(QStringLiteral("EMPRESA")).SetAsInteger(EmpresaSessao());
    };
    comissoes.AfterOpen = [](Dataset& ds) { FormatarCampos(ds); };
    // Clearing the code on close makes the next open empty again, until a record is chosen.
    comissoes.AfterClose = [](Dataset& ds) { ds.ParamByName(QStringLiteral("CODIGO")).SetValue(QVariant()); };
    comissoes.OnNewRecord = [](Dataset& ds) {
        auto texto = [&](const char* campo, const char* valor) {
            ds.FieldByName(QString::fromLatin1(campo)).SetAsString(QString::fromLatin1(valor));
        };
        auto inteiro = [&](const char* campo, int valor) {
            ds.FieldByName(QString::fromLatin1(campo)).SetAsInteger(valor);
        };
        const QDate hoje = QDate::currentDate();
        // Every link (seller, customer, invoice, order) starts at zero, and the document starts
        // blank.
        inteiro("EMPRESA", EmpresaSessao());
        inteiro("VENDEDOR", 0);
        inteiro("CLIENTE", 0);
        inteiro("NOTAFISCAL", 0);
        inteiro("PEDIDO", 0);
        texto("DOCUMENTO", "");
        ds.FieldByName(QStringLiteral("DATA")).SetAsDate(hoje);
        // A new entry falls due 30 days after today; the entry's date is today.
        ds.FieldByName(QStringLiteral("VENCIMENTO")).SetAsDate(hoje.addDays(30));
        texto("DC", "CREDITO");
        texto("NATUREZA", "DIGITADO");
        texto("QUITADO", "N");
        texto("ATRASADA", "N");
        texto("SELECIONADO", "N");
    };
    comissoes.BeforePost = [](Dataset& ds) {
        // The company is stamped again on save, so a saved entry always belongs to the session's
        // company, whatever was typed.
        ds.FieldByName(QStringLiteral("EMPRESA")).SetAsInteger(EmpresaSessao());
    };
}

void ConfigurarPesquisaComissoes(TEstSearchDialogSettings& p) {
    p.SearchQuery = QStringLiteral("SELECT * FROM VIEW_FIN_COMISSOES \r\nWHERE\r\nEMPRESA=:EMPRESA\r\nAND\r\n"
                                   "%WHERE%\r\nORDER BY VENCIMENTO");
    p.CountQuery =
        QStringLiteral("SELECT COUNT(*) FROM VIEW_FIN_COMISSOES WHERE EMPRESA=:EMPRESA AND %WHERE%");
    p.SearchParams.ParamByName(QStringLiteral("EMPRESA")).SetValue(EmpresaSessao());
    // Up to four criteria may be combined.
    p.MaxCriteria = 4;
    auto& f = p.SearchDialogFieldList;
    // Removes the fields the settings already held by always deleting the first one, until none is
    // left.
    while (f.Count() > 0)
        f.Delete(f.Items(0).FieldName);
    f.Add(QStringLiteral("NOTAFISCAL"), QStringLiteral("NOTAFISCAL"), QStringLiteral("NOTA FISCAL:"), 10, {},
          0, FieldType::Integer);
    f.Add(QStringLiteral("DOCUMENTO"), QStringLiteral("DOCUMENTO"), QStringLiteral("DOCUMENTO:"), 20, {}, 0,
          FieldType::String, true, scContains);
    f.Add(QStringLiteral("VENDEDOR_NOME"), QStringLiteral("VENDEDOR_NOME"), QStringLiteral("REPRESENTANTE:"),
          40, {}, 0, FieldType::String, true, scContains);
    f.Add(QStringLiteral("CLIENTE_NOME"), QStringLiteral("CLIENTE_NOME"), QStringLiteral("CLIENTE:"), 40, {},
          0, FieldType::String, true, scContains);
    // The money mask is applied only to VALOR.
    const QString moeda = Formatos::MascaraDinheiro();
    f.Add(QStringLiteral("DATA"), QStringLiteral("DATA"), QStringLiteral("DATA:"), 10, {}, 0, FieldType::Date,
          false);
    f.Add(QStringLiteral("VENCIMENTO"), QStringLiteral("VENCIMENTO"), QStringLiteral("VENCIMENTO:"), 10, {},
          0, FieldType::Date, false);
    f.Add(QStringLiteral("VALOR"), QStringLiteral("VALOR"), QStringLiteral("VALOR COMISSÃO:"), 15, moeda, 0,
          FieldType::Currency, false);
    f.Add(QStringLiteral("QUITADO"), QStringLiteral("QUITADO"), QStringLiteral("QUITADO:"), 5, {}, 0,
          FieldType::String, false);
    f.Add(QStringLiteral("CODIGO"), QStringLiteral("CODIGO"), QStringLiteral("CÓDIGO:"), 8, {}, 0,
          FieldType::Integer, false);
}
