#include "ContaCorrente.h"

#include "app/Global.h"
#include "business/Rotinas.h"
#include "platform/core/Excecoes.h"
#include "platform/db/Dataset.h"

void PrepararContasCorrentes(Dataset& contas) {
    contas.SetSQL(QStringLiteral("SELECT * FROM FIN_CONTA_CORRENTE\r\nWHERE EMPRESA=:EMPRESA\r\nORDER BY "
                                 "CODIGO, BANCO, AGENCIA, CTA_CORRENTE"));
    contas.BeforeOpen = [](Dataset& ds) {
        ds.ParamByName(QStringLiteral("EMPRESA")).SetAsInteger(EmpresaSessao());
    };
    contas.AfterOpen = [](Dataset& ds) { FormatarCampos(ds); };
    contas.OnNewRecord = [](Dataset& ds) {
        ds.FieldByName(QStringLiteral("EMPRESA")).SetAsInteger(EmpresaSessao());
    };
}

void PrepararBoletoConfig(Dataset& boleto, std::function<int()> contaAtual) {
    boleto.SetSQL(QStringLiteral("SELECT * FROM FIN_CONTA_CORRENTE_BOLETO\r\nWHERE\r\nCODIGO=:CODIGO"));
    boleto.AfterOpen = [](Dataset& ds) { FormatarCampos(ds); };
    boleto.BeforePost = [contaAtual](Dataset& ds) {
        const int conta = contaAtual();
        if (conta <= 0) throw EVeloraErro(QStringLiteral("Erro ao gravar configurações de boleto"));
        ds.FieldByName(QStringLiteral("CODIGO")).SetAsInteger(conta);
    };
}

void AbrirBoletoConfig(Dataset& boleto, int conta) {
    boleto.Close();
    boleto.ParamByName(QStringLiteral("CODIGO")).SetAsInteger(conta);
    boleto.Open();
}

void PreencherBoletoConfig(Dataset& conta, Dataset& boleto, const QString& nomeBanco) {
    const int codigo = conta.FieldByName(QStringLiteral("CODIGO")).AsInteger();
    const bool digitado =
        boleto.Active() && (boleto.State() == DatasetState::Edit || boleto.State() == DatasetState::Insert);
    if (!boleto.Active()) AbrirBoletoConfig(boleto, codigo);
    // Settings typed and not yet saved take the account's data and stay to be saved with it.
    if (!digitado && boleto.IsEmpty())
        boleto.Append();
    else if (!digitado)
        boleto.Edit();
    auto copiar = [&](const char* destino, const char* origem) {
        boleto.FieldByName(QString::fromLatin1(destino))
            .SetValue(conta.FieldByName(QString::fromLatin1(origem)).Value());
    };
    copiar("BANCO", "BANCO");
    boleto.FieldByName(QStringLiteral("BANCONOME")).SetAsString(nomeBanco.left(30));
    copiar("AGENCIA", "AGENCIA");
    copiar("AGENCIADIGITO", "AGENCIA_DIG");
    copiar("CEDENTECODIGO", "CTA_CORRENTE");
    copiar("DIGITO", "CTA_CORRENTE_DIG");
    copiar("NOME_CEDENTE", "NOME_CORRENTISTA");
    if (digitado) return;
    boleto.Post();
    AbrirBoletoConfig(boleto, codigo);
}
