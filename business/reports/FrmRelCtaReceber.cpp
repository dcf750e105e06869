/*
 * Builds the accounts-receivable report screen. The constructor lays out period, order, credit
 * restriction, six code filters and the kind of report, in that call order. Filtro gathers them
 * into TFiltroReceber, converting the two option ids to that struct's enums, and CriarRelatorio
 * hands the struct to the receivables report. Every code filter gets the same last argument, zero.
 */
#include "FrmRelCtaReceber.h"

#include "platform/ui/lookupedit/IDBEditDialog.h"
#include "platform/ui/searchdialog/FrmEstSearchDialog.h"

#include <QButtonGroup>
#include <QGroupBox>

namespace {

// Shared lookup by code for the seller and customer filters; it does not check TIPO.
const QString Clientes = QStringLiteral("SELECT * FROM CAD_CLIENTES WHERE CODIGO=:CODIGO");

} // namespace

TFrmRelCtaReceber::TFrmRelCtaReceber(QWidget* dono)
    : TFrmRelatorioFiltro(dono, QStringLiteral("Relatório de Contas a Receber"),
                          QStringLiteral("FrmRelCtaReceber")) {
    Periodo(QStringLiteral("Período"), 90, 90);
    rAgrupar = Opcoes(QStringLiteral("Ordem:"),
                      {QStringLiteral("Vencimento"), QStringLiteral("Emissão"), QStringLiteral("Pagamento")},
                      QStringLiteral("rAgrupar"));
    rRestricao =
        Opcoes(QStringLiteral("Restrições de Crédito:"),
               {QStringLiteral("Todos"), QStringLiteral("Bloqueados"), QStringLiteral("Não Bloqueado")},
               QStringLiteral("rRestricao"));
    const QString zero = QStringLiteral("0");
    // The seller search limits TIPO to VENDEDOR or REPRESENTANTE beside the %WHERE% placeholder,
    // while the lookup by code stays unrestricted.
    Vendedor = Codigo(
        QStringLiteral("Representante"), QStringLiteral("Todos os Representantes"),
        QStringLiteral("Vendedor"), Clientes, QStringLiteral("NOME"),
        QStringLiteral("SELECT * FROM CAD_CLIENTES WHERE TIPO IN ('VENDEDOR','REPRESENTANTE') AND %WHERE%"),
        zero);
    Cliente = Codigo(QStringLiteral("Seleção de &Cliente"), QStringLiteral("Todos os Clientes"),
                     QStringLiteral("Cliente"), Clientes, QStringLiteral("NOME"),
                     QStringLiteral("SELECT * FROM CAD_CLIENTES WHERE %WHERE%"), zero);
    FormaPagto = Codigo(QStringLiteral("Forma de Pagamento"), QStringLiteral("Todos"),
                        QStringLiteral("Forma de Pagamento"),
                        QStringLiteral("SELECT CODIGO, NOME FROM CAD_FORMAPAGTO WHERE CODIGO=:CODIGO"),
                        QStringLiteral("NOME"),
                        QStringLiteral("SELECT CODIGO, NOME FROM CAD_FORMAPAGTO WHERE %WHERE%"), zero);
    ContaBancaria =
        Codigo(QStringLiteral("Conta Corrente [creditada nas baixas]"), QStringLiteral("Todas"),
               QStringLiteral("Creditar em Conta Corrente"),
               QStringLiteral("SELECT DADOS_CONTA FROM VIEW_CONTA_CORRENTE_DADOS WHERE CODIGO=:CODIGO"),
               QStringLiteral("DADOS_CONTA"),
               QStringLiteral("SELECT * FROM VIEW_CONTA_CORRENTE_DADOS WHERE %WHERE%"), zero);
    // The cash account comes from the base helper instead of a Codigo call, with the same zero.
    ContaCaixa = ContaCaixaDaEmpresa(zero);
    Carteira =
        Codigo(QStringLiteral("Carteira de Cobrança"), QStringLiteral("Todos"), QStringLiteral("Carteira:"),
               QStringLiteral("SELECT * FROM CAD_CARTEIRA WHERE CODIGO=:CODIGO"), QStringLiteral("NOME"),
               QStringLiteral("SELECT * FROM CAD_CARTEIRA WHERE %WHERE%"), zero);
    RadioG = Opcoes(
        QStringLiteral("&Tipo de Relatório"),
        {QStringLiteral("&Extrato de Contas a Receber"), QStringLiteral("Contas a &Receber"),
         QStringLiteral("&Contas Atrasadas"), QStringLiteral("Contas &Quitadas (por data de vencimento)"),
         QStringLiteral("&Contas Quitadas (por data de pagamento)"), QStringLiteral("Histórico de &Cliente")},
        QStringLiteral("RadioG"));
    // The same title is set whichever kind is clicked.
    connect(RadioG, &QButtonGroup::idClicked, this,
            [this] { GrupoPeriodo->setTitle(QStringLiteral("Periodo de &Vencimentos")); });
}

TFiltroReceber TFrmRelCtaReceber::Filtro() const {
    TFiltroReceber f;
    f.DataIni = DataIni();
    f.DataFim = DataFim();
    // The ids are cast straight to the enums, so the label order must match TOrdem and TRestricao;
    // an empty group would give -1, which no label stands for.
    f.Ordem = TFiltroReceber::TOrdem(rAgrupar->checkedId());
    f.Restricao = TFiltroReceber::TRestricao(rRestricao->checkedId());
    f.Vendedor = Vendedor.Codigo();
    f.Cliente = Cliente.Codigo();
    f.FormaPagto = FormaPagto.Codigo();
    f.ContaCorrente = ContaBancaria.Codigo();
    f.ContaCaixa = ContaCaixa.Codigo();
    f.Carteira = Carteira.Codigo();
    // Tipo stays a plain int, unlike Ordem and Restricao.
    f.Tipo = RadioG->checkedId();
    return f;
}

// The filter is rebuilt on every call.
std::unique_ptr<TRelatorioListagem> TFrmRelCtaReceber::CriarRelatorio() {
    return CriarRelatorioReceber(Filtro());
}
