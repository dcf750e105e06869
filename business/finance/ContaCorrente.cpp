#include "ContaCorrente.h"

#include "app/Global.h"
#include "business/Rotinas.h"
#include "platform/core/Excecoes.h"
#include "platform/core/Texto.h"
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
    boleto.AfterOpen = [](Dataset& ds) {
        FormatarCampos(ds);
        // Shown as the remittance header carries it: no thousands separator, 0 as 0.
        ds.FieldByName(QStringLiteral("PROXIMAREMESSA")).DisplayFormat = QStringLiteral("0");
    };
    // A configuration's first remittance file is its bank's number 1.
    boleto.OnNewRecord = [](Dataset& ds) {
        ds.FieldByName(QStringLiteral("PROXIMAREMESSA")).SetAsInteger(1);
    };
    boleto.BeforePost = [contaAtual](Dataset& ds) {
        const int conta = contaAtual();
        if (conta <= 0) throw EVeloraErro(QStringLiteral("Erro ao gravar configurações de boleto"));
        // The number goes into the remittance header, 7 digits in CNAB 400 (6 in CNAB 240, whose run
        // refuses a larger one).
        const Field& proxima = ds.FieldByName(QStringLiteral("PROXIMAREMESSA"));
        if (proxima.IsNull() || proxima.AsLargeInt() < 1 || proxima.AsLargeInt() > MaiorNumeroRemessa)
            throw EVeloraErro(
                QStringLiteral("O número da próxima remessa deve ser um número inteiro de 1 a %1 "
                               "(até 999999 nos arquivos CNAB 240): informe o número que o banco "
                               "espera no próximo arquivo de remessa desta conta.")
                    .arg(MaiorNumeroRemessa));
        // The bank's code for the agreement goes as digits into every remittance record that carries it.
        const QString codigo = ds.FieldByName(QStringLiteral("CODIGOTRANSMISSAO")).AsString().trimmed();
        if (!codigo.isEmpty() && !Texto::TextoNumerico(codigo))
            throw EVeloraErro(
                QStringLiteral("O código de transmissão só aceita dígitos (até 20): informe o "
                               "código que o banco deu ao convênio para os arquivos de remessa."));
        ds.FieldByName(QStringLiteral("CODIGO")).SetAsInteger(conta);
    };
}

void AbrirBoletoConfig(Dataset& boleto, int conta) {
    boleto.Close();
    boleto.ParamByName(QStringLiteral("CODIGO")).SetAsInteger(conta);
    boleto.Open();
}

void PreencherBoletoConfig(Dataset& conta, Dataset& boleto, const QString& nomeBanco) {
    if (!boleto.Active()) AbrirBoletoConfig(boleto, conta.FieldByName(QStringLiteral("CODIGO")).AsInteger());
    const DatasetState estado = boleto.State();
    if (estado == DatasetState::Edit || estado == DatasetState::Insert) {
        // Settings being typed keep what was typed.
    } else if (boleto.IsEmpty()) {
        boleto.Append();
    } else {
        boleto.Edit();
    }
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
}
