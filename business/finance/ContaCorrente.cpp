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

namespace {

// What the layouts of a bank hold of the codes it gives the company, and what its boleto group calls the
// beneficiary's code.
struct TCodigosDoBanco {
    int bancos[3];      // the bank's numbers (0: none)
    const char* nome;   // as the messages name the bank
    const char* rotulo; // the beneficiary's code
    int codigo;         // digits its layouts hold of that code (0: they write none, nor its digit)
    int digito;         // of the code's check digits, which they write after it (0: none)
    int convenio;       // digits they hold of the agreement (0: they write none)
};

constexpr TCodigosDoBanco CodigosDosBancos[] = {
    {{1}, "do Banco do Brasil", "Código do Beneficiário", 0, 0, 7},
    {{33, 8, 353}, "do Santander", "Código do Beneficiário", 7, 0, 0},
    {{41}, "do Banrisul", "Código do Beneficiário", 7, 2, 13},
    {{104}, "da Caixa", "Código do Beneficiário", 7, 0, 0},
    {{237}, "do Bradesco", "Código da Empresa", 20, 0, 20},
    {{341}, "do Itaú", "Código do Cliente", 5, 0, 0},
    {{389}, "do Mercantil", "Código do Beneficiário", 9, 0, 0},
    {{748}, "do Sicredi", "Código do Beneficiário", 5, 0, 0},
    {{756}, "do Sicoob", "Código do Cliente", 6, 1, 20},
};

const TCodigosDoBanco* CodigosDoBanco(int banco) {
    for (const TCodigosDoBanco& c : CodigosDosBancos)
        for (int numero : c.bancos)
            if (numero != 0 && numero == banco) return &c;
    return nullptr;
}

QString Digitos(int n) {
    return n == 1 ? QStringLiteral("1 dígito") : QStringLiteral("%1 dígitos").arg(n);
}

// Refuses what a field holds when it is not digits, or more of them than `largura` (0: the field is not
// written, anything goes); `campo` names the field as the message begins, `alem` what follows the length.
void ConferirDigitos(const QString& texto, int largura, const QString& campo, const QString& alem = {}) {
    if (texto.isEmpty() || largura == 0) return;
    if (!Texto::TextoNumerico(texto))
        throw EVeloraErro(QStringLiteral("%1 só aceita dígitos: \"%2\".").arg(campo, texto));
    if (texto.size() > largura)
        throw EVeloraErro(QStringLiteral("%1 tem até %2%3: \"%4\" não cabe. Informe-o como o banco o deu à "
                                         "empresa.")
                              .arg(campo, Digitos(largura), alem, texto));
}

// The codes of the settings against what their bank's layouts hold, counted as typed: the run gives them
// to the layouts as they are.
void ConferirCodigos(Dataset& ds) {
    const TCodigosDoBanco* banco = CodigosDoBanco(ds.FieldByName(QStringLiteral("BANCO")).AsInteger());
    if (!banco) return;
    const QString nome = QString::fromUtf8(banco->nome);
    const QString rotulo = QString::fromUtf8(banco->rotulo);
    const QString codigo = ds.FieldByName(QStringLiteral("CEDENTECODIGO")).AsString().trimmed();
    const QString digito = ds.FieldByName(QStringLiteral("DIGITO")).AsString().trimmed();
    const QString campo = QStringLiteral("O \"%1\" %2").arg(rotulo, nome);
    if (banco->digito == 0) {
        ConferirDigitos(codigo, banco->codigo, campo);
    } else if (digito.isEmpty()) {
        // The code typed with its digits in it.
        ConferirDigitos(codigo, banco->codigo + banco->digito, campo, QStringLiteral(", com o seu dígito"));
    } else {
        ConferirDigitos(codigo, banco->codigo, campo, QStringLiteral(", sem o seu dígito"));
        ConferirDigitos(digito, banco->digito, QStringLiteral("O dígito do \"%1\" %2").arg(rotulo, nome));
    }
    ConferirDigitos(ds.FieldByName(QStringLiteral("CONVENIO")).AsString().trimmed(), banco->convenio,
                    QStringLiteral("O \"Convênio\" %1").arg(nome));
}

// Copies a column of the account into the settings.
void Copiar(Dataset& conta, Dataset& boleto, const char* destino, const char* origem) {
    boleto.FieldByName(QString::fromLatin1(destino))
        .SetValue(conta.FieldByName(QString::fromLatin1(origem)).Value());
}

} // namespace

QString RotuloCodigoBeneficiario(int banco) {
    const TCodigosDoBanco* c = CodigosDoBanco(banco);
    return QString::fromUtf8(c ? c->rotulo : "Código do Beneficiário");
}

void PrepararBoletoConfig(Dataset& boleto, Dataset& conta, std::function<int()> contaAtual) {
    boleto.SetSQL(QStringLiteral("SELECT * FROM FIN_CONTA_CORRENTE_BOLETO\r\nWHERE\r\nCODIGO=:CODIGO"));
    boleto.AfterOpen = [](Dataset& ds) {
        FormatarCampos(ds);
        // Shown as the remittance header carries it: no thousands separator, 0 as 0.
        ds.FieldByName(QStringLiteral("PROXIMAREMESSA")).DisplayFormat = QStringLiteral("0");
    };
    // A configuration's first remittance file is its bank's number 1. The bank's code and the beneficiary's
    // name are the clerk's once the settings exist: new ones start with the account's number and holder, what
    // a bank whose beneficiary is the account needs.
    boleto.OnNewRecord = [&conta](Dataset& ds) {
        ds.FieldByName(QStringLiteral("PROXIMAREMESSA")).SetAsInteger(1);
        Copiar(conta, ds, "CEDENTECODIGO", "CTA_CORRENTE");
        Copiar(conta, ds, "DIGITO", "CTA_CORRENTE_DIG");
        Copiar(conta, ds, "NOME_CEDENTE", "NOME_CORRENTISTA");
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
        ConferirCodigos(ds);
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
    Copiar(conta, boleto, "BANCO", "BANCO");
    boleto.FieldByName(QStringLiteral("BANCONOME")).SetAsString(nomeBanco.left(30));
    Copiar(conta, boleto, "AGENCIA", "AGENCIA");
    Copiar(conta, boleto, "AGENCIADIGITO", "AGENCIA_DIG");
}
