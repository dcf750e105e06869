/*
 * Keeps the session company's cash book in CTRL_CAIXA. PrepararCaixa sets up a dataset that shows
 * the newest rows first and starts new rows dated today. It also makes a chart code typed into
 * PLN_CONTA fill the entry's class and operation through AplicarPlanoContas. BaixarCaixa writes
 * one effective row straight through the caller's connection. TextoLogExclusaoCaixa builds the log
 * text from the current row before it is deleted.
 */
#include "ControleCaixa.h"

#include "app/Global.h"
#include "app/Usuario.h"
#include "business/Rotinas.h"
#include "business/finance/ConsultasFinanceiro.h"
#include "platform/core/Formatos.h"
#include "platform/db/Dataset.h"

#include <QDate>

void PrepararCaixa(Dataset& caixa) {
    caixa.SetSQL(
        QStringLiteral("SELECT * FROM CTRL_CAIXA WHERE EMPRESA=:EMPRESA ORDER BY DATA DESC, DOCUMENTO ASC"));
    caixa.BeforeOpen = [](Dataset& ds) {
        ds.ParamByName(QStringLiteral("EMPRESA")).SetAsInteger(EmpresaSessao());
    };
    caixa.AfterOpen = [](Dataset& ds) {
        FormatarCampos(ds);
        // The handler is attached after every open, once the fields exist. It holds the dataset by
        // reference, so it works only while that dataset lives.
        ds.FieldByName(QStringLiteral("PLN_CONTA")).OnChange = [&ds](Field&) { AplicarPlanoContas(ds); };
    };
    caixa.OnNewRecord = [](Dataset& ds) {
        ds.FieldByName(QStringLiteral("EMPRESA")).SetAsInteger(EmpresaSessao());
        ds.FieldByName(QStringLiteral("DATA")).SetAsDate(QDate::currentDate());
    };
}

void BaixarCaixa(Connection& conexao, const QString& historico, Currency valor, TLadoCaixa lado) {
    const bool credito = lado == TLadoCaixa::Credito;
    // The row is dated today, not on the title's own dates. The side that does not carry the
    // amount is written as null. With no logged-in user, the operator is 0.
    conexao.ExecSQL(
        QStringLiteral("insert into CTRL_CAIXA (EMPRESA ,DATA ,HISTORICO ,VLR_CREDITO ,VLR_DEBITO "
                       ",EFETIVADO ,IDOPERADOR) values (:EMPRESA ,:DATA ,:HISTORICO ,:VLR_CREDITO "
                       ",:VLR_DEBITO ,:EFETIVADO ,:IDOPERADOR )"),
        {{QStringLiteral("EMPRESA"), EmpresaSessao()},
         {QStringLiteral("DATA"), QDate::currentDate()},
         {QStringLiteral("HISTORICO"), historico},
         {QStringLiteral("VLR_CREDITO"), credito ? QVariant::fromValue(valor) : QVariant()},
         {QStringLiteral("VLR_DEBITO"), credito ? QVariant() : QVariant::fromValue(valor)},
         {QStringLiteral("EFETIVADO"), QStringLiteral("S")},
         {QStringLiteral("IDOPERADOR"), GUsuario ? GUsuario->ID : 0}});
}

void AplicarPlanoContas(Dataset& caixa) {
    // Outside an edit or insert nothing is set, so a change to PLN_CONTA while browsing writes
    // nothing.
    if (caixa.State() != DatasetState::Edit && caixa.State() != DatasetState::Insert) return;
    const QString codigo = caixa.FieldByName(QStringLiteral("PLN_CONTA")).AsString();
    caixa.FieldByName(QStringLiteral("PLN_CONTA_CLASSE")).SetAsInteger(CodigoPlanoContas(codigo));
    caixa.FieldByName(QStringLiteral("DC")).SetAsString(TipoPlanoContas(codigo));
}

QString TextoLogExclusaoCaixa(Dataset& caixa) {
    auto texto = [&](const char* campo) { return caixa.FieldByName(QString::fromLatin1(campo)).AsString(); };
    // The amount as the value's own text: no thousands grouping, only the decimals it has.
    const Currency credito = caixa.FieldByName(QStringLiteral("VLR_CREDITO")).AsCurrency();
    // Credit wins unless it is zero. With credit 0 and debit 150.50, the text is "150.5". With
    // credit 1234.5, it is "1234.5".
    const Currency quantia =
        credito.IsZero() ? caixa.FieldByName(QStringLiteral("VLR_DEBITO")).AsCurrency() : credito;
    const QString valor = Formatos::FormatarNumero(QStringLiteral("0.####"), quantia);
    return QStringLiteral("Deletou registro do movimento de caixa: \r\nDocumento.......: ") +
           texto("DOCUMENTO") + QStringLiteral("\r\nData............: ") + texto("DATA") +
           QStringLiteral("\r\nOperação........: ") + texto("DC") + QStringLiteral("\r\nHistorico.......: ") +
           texto("HISTORICO") + QStringLiteral("\r\nValor...........: ") + valor;
}
