// The CNAB 400 and CNAB 240 return readers of the bank-layout base: one loop each over the file, with the
// hooks the banks override where their layout differs.

#include "VzBancoClass.h"

#include "LinhaRetorno.h"
#include "VzBanco.h"
#include "VzBoleto.h"
#include "VzTitulo.h"
#include "bancos/CamposRegistro.h"
#include "bancos/TabelasRetorno.h"

#include "platform/core/Excecoes.h"
#include "platform/core/Texto.h"
#include "platform/core/Validador.h"

#include <array>
#include <optional>

namespace {

// Reads a bank's return file into the boleto's title list. LerRetorno400 and LerRetorno240 each
// read the header first, which checks the bank number and the beneficiary or, with
// LeCedenteRetorno, copies the beneficiary from the file. They then empty the list and add one
// title per detail record, or per segment T. Banks change the reading through the virtual hooks
// (detail test, nosso-número position, segment readers, DetalhesRetorno240) and keep the loops.
// LerValores applies the position tables below; in this one the received and the paid value both
// come from positions 254-266.
constexpr TCampoValor Valores400[] = {
    {&TVzTitulo::SetValorDocumento, 153, 165},      {&TVzTitulo::SetValorDespesaCobranca, 176, 188},
    {&TVzTitulo::SetValorOutrasDespesas, 189, 201}, {&TVzTitulo::SetValorIOF, 215, 227},
    {&TVzTitulo::SetValorAbatimento, 228, 240},     {&TVzTitulo::SetValorDesconto, 241, 253},
    {&TVzTitulo::SetValorRecebido, 254, 266},       {&TVzTitulo::SetValorPago, 254, 266},
    {&TVzTitulo::SetValorMoraJuros, 267, 279},      {&TVzTitulo::SetValorOutrosCreditos, 280, 292},
};

// Segment U amounts, fifteen positions each; positions 93-107 are not read by this table.
constexpr TCampoValor ValoresSegmentoU[] = {
    {&TVzTitulo::SetValorMoraJuros, 18, 32},        {&TVzTitulo::SetValorDesconto, 33, 47},
    {&TVzTitulo::SetValorAbatimento, 48, 62},       {&TVzTitulo::SetValorIOF, 63, 77},
    {&TVzTitulo::SetValorRecebido, 78, 92},         {&TVzTitulo::SetValorOutrasDespesas, 108, 122},
    {&TVzTitulo::SetValorOutrosCreditos, 123, 137},
};

// Occurrence codes whose first reason is recorded even when it is zero, with the bank's text for it.
bool RegistraMotivoZero(int ocorrencia) {
    static constexpr std::array<int, 6> codigos = {2, 6, 9, 10, 15, 17};
    for (int c : codigos)
        if (c == ocorrencia) return true;
    return false;
}

// Maps the title-characteristic code of a segment T to its type; any code other than 1 to 5
// returns `atual`, so e.g. a 7 leaves the title's characteristic as it was.
TVzCaracTitulo CaracTituloRetorno(int codigo, TVzCaracTitulo atual) {
    switch (codigo) {
    case 1:
        return TVzCaracTitulo::tcSimples;
    case 2:
        return TVzCaracTitulo::tcVinculada;
    case 3:
        return TVzCaracTitulo::tcCaucionada;
    case 4:
        return TVzCaracTitulo::tcDescontada;
    case 5:
        return TVzCaracTitulo::tcVendor;
    default:
        return atual;
    }
}

// The same number written with or without leading zeros.
QString SemZerosEsquerda(const QString& digitos) {
    // Only leading zeros go, so "000123" gives "123", and "0" or "000" gives the empty string,
    // which still compares equal on both sides.
    qsizetype i = 0;
    while (i < digitos.size() && digitos.at(i) == QLatin1Char('0'))
        ++i;
    return digitos.mid(i);
}

} // namespace

// The field's name for conversion messages, found by the setter's member pointer in a linear
// search; a setter not in the list is named just "valor".
QString NomeCampoValor(void (TVzTitulo::*definir)(Currency)) {
    static const struct {
        void (TVzTitulo::*definir)(Currency);
        const char* nome;
    } nomes[] = {
        {&TVzTitulo::SetValorDocumento, "valor do título"},
        {&TVzTitulo::SetValorDespesaCobranca, "despesa de cobrança"},
        {&TVzTitulo::SetValorOutrasDespesas, "outras despesas"},
        {&TVzTitulo::SetValorIOF, "valor do IOF"},
        {&TVzTitulo::SetValorAbatimento, "valor do abatimento"},
        {&TVzTitulo::SetValorDesconto, "valor do desconto"},
        {&TVzTitulo::SetValorRecebido, "valor recebido"},
        {&TVzTitulo::SetValorPago, "valor pago"},
        {&TVzTitulo::SetValorMoraJuros, "juros de mora"},
        {&TVzTitulo::SetValorOutrosCreditos, "outros créditos"},
    };
    for (const auto& n : nomes)
        if (n.definir == definir) return QString::fromUtf8(n.nome);
    return QStringLiteral("valor");
}

void TVzBancoClass::ConferirBanco(qint64 numeroNoArquivo) const {
    // Any number that differs from the bank's own, including one the header could not yield,
    // refuses the whole file before anything is read from it.
    if (numeroNoArquivo != FNumero)
        throw EVeloraErro(Boleto().NomeArqRetorno() + QStringLiteral("não é um arquivo de retorno do ") +
                          FNome);
}

bool TVzBancoClass::ValidarDadosRetorno(const QString& agencia, const QString& conta,
                                        bool compararCodigoCedente, const QString& cnpjcpf) {
    const TVzBoleto& boleto = Boleto();
    // With LeCedenteRetorno nothing is compared: the caller then copies the file's beneficiary
    // instead.
    if (boleto.LeCedenteRetorno()) return true;
    const TVzCedente& cedente = Cedente();

    // A CPF arrives zero-filled to the CNPJ's fourteen digits in some headers.
    if (!cnpjcpf.isEmpty() && SemZerosEsquerda(Validador::DocumentoLimpo(cnpjcpf)) !=
                                  SemZerosEsquerda(Validador::DocumentoLimpo(cedente.CNPJCPF())))
        throw EVeloraErro(
            QStringLiteral("CNPJ\\CPF: %1 do arquivo não corresponde aos dados do Cedente!").arg(cnpjcpf));

    // The CNAB 240 header passes no agency or account, so for it only the CNPJ/CPF above is
    // checked.
    if (conta.isEmpty()) return true;
    const QString agenciaCedente = Texto::SomenteNumeros(cedente.Agencia());
    bool confere;
    if (compararCodigoCedente) {
        // Compared as numbers, so leading zeros do not matter; the file side falls back to -1 and
        // the beneficiary side to -2, so two fields that both fail to convert never count as a
        // match.
        confere = Texto::TextoParaInteiro64(agencia, -1) == Texto::TextoParaInteiro64(agenciaCedente, -2) &&
                  Texto::TextoParaInteiro64(conta, -1) ==
                      Texto::TextoParaInteiro64(Texto::SomenteNumeros(cedente.CodigoCedente()), -2);
    } else {
        // The agency must match exactly, and the file's account only the rightmost digits of the
        // beneficiary's: a file account "12345" matches a beneficiary account "0012345".
        confere =
            agencia == agenciaCedente && conta == Texto::SomenteNumeros(cedente.Conta()).right(conta.size());
    }
    if (!confere)
        throw EVeloraErro(
            QStringLiteral("Agencia: %1 \\ Conta: %2 do arquivo não correspondem aos dados do Cedente!")
                .arg(agencia, conta));
    // Either true or an exception; there is no false result.
    return true;
}

void TVzBancoClass::LerRetorno400(const QStringList& linhas) {
    // The header must come first: it checks the bank and beneficiary before the detail step clears
    // the title list.
    LerCabecalhoRetorno400(linhas);
    LerDetalhesRetorno400(linhas);
}

void TVzBancoClass::LerDetalhesRetorno400(const QStringList& linhas) {
    TVzBoleto& boleto = Boleto();
    const int ano = boleto.Hoje().year();
    boleto.ListadeBoletos().Clear();
    for (int i = 1; i < linhas.size() - 1; ++i) {
        const TLinhaRetorno l(linhas.at(i), i + 1, ano);
        // A record that is not a title is damage: skipped, it would lose the title it was.
        if (!DetalheRetorno400(l.Linha()))
            l.Recusar(1, 1, QStringLiteral("tipo de registro"),
                      QStringLiteral("não é um registro de detalhe do ") + FNome + QLatin1Char('.'));
        // Each detail record becomes a new title appended to the list cleared above.
        LerTituloRetorno400(l, boleto.CriarTituloNaLista());
    }
}

int TVzBancoClass::LerOcorrencia400(const TLinhaRetorno& l, TVzTitulo& t) const {
    const int ocorrencia = l.Ocorrencia(109, 110);
    t.OcorrenciaOriginal().SetTipo(CodOcorrenciaToTipo(ocorrencia));
    t.SetDataOcorrencia(l.Data6(111, CampoDataOcorrencia));
    return ocorrencia;
}

bool TVzBancoClass::LerRespostaProtesto400(const TLinhaRetorno& l, TVzTitulo& t, int ocorrencia) {
    // The reason code is the raw character at 295; anything but "A", a blank included, is
    // described as disregarded.
    if (ocorrencia != 19) return false;
    const QString motivo = l.Texto(295);
    AdicionarMotivoRetorno(t, motivo,
                           motivo == QLatin1String("A") ? QStringLiteral("A - Aceito")
                                                        : QStringLiteral("D - Desprezado"));
    return true;
}

bool TVzBancoClass::DetalheRetorno400(const QString& linha) const {
    // An empty line is not a detail.
    return linha.startsWith(QLatin1Char('1'));
}

void TVzBancoClass::LerCabecalhoRetorno400(const QStringList& linhas) {
    TVzBoleto& boleto = Boleto();
    TVzCedente& cedente = boleto.Cedente();
    const int ano = boleto.Hoje().year();
    const TLinhaRetorno header(linhas.at(0), 1, ano);
    // The bank number of a CNAB 400 header sits at positions 77-79.
    ConferirBanco(header.Numero(77, 79, -1));

    const QString codigoCedente = header.Texto(27, 46).trimmed();
    const QString nomeCedente = header.Texto(47, 76).trimmed();
    boleto.SetNumeroArquivo(int(header.Quantidade(109, 113, QStringLiteral("número do arquivo"))));
    boleto.SetDataArquivo(header.Data6(95));
    boleto.SetDataCreditoLanc(header.Data6(380));

    // The header carries no agency, account or CNPJ/CPF, so they come from the first detail;
    // value() gives an empty line when there is none.
    const QString primeiroDetalhe = linhas.value(1);
    const TLinhaRetorno detalhe(primeiroDetalhe, 2, ano);
    const int tamanhoConta = TamanhoContaRetorno();
    const QString agencia = detalhe.Texto(26, 26 + FTamanhoAgencia - 1).trimmed();
    // The account's length is the hook's, and its digit is the position right after: with a length
    // of 8 the account is 30-37 and the digit 38.
    const QString conta = detalhe.Texto(30, 30 + tamanhoConta - 1).trimmed();
    const QString digitoConta = detalhe.Texto(30 + tamanhoConta);
    // Positions 2-3 reading "11" mean a CPF of eleven digits (7-17); anything else a CNPJ of
    // fourteen (4-17).
    const bool cpf = detalhe.Texto(2, 3) == QLatin1String("11");
    const QString cnpjcpf = cpf ? detalhe.Texto(7, 17) : detalhe.Texto(4, 17);

    ValidarDadosRetorno(agencia, conta);

    if (boleto.LeCedenteRetorno()) {
        cedente.SetTipoInscricao(cpf ? TVzPessoa::pFisica : TVzPessoa::pJuridica);
        try {
            cedente.SetCNPJCPF(cnpjcpf);
        } catch (const EVeloraErro&) {
            // A number that is no valid CNPJ/CPF is left out; the rest of the beneficiary is still taken.
        }
        cedente.SetCodigoCedente(codigoCedente);
        cedente.SetNome(nomeCedente);
        cedente.SetAgencia(agencia);
        // The detail carries no agency digit, so "0" is set.
        cedente.SetAgenciaDigito(QStringLiteral("0"));
        cedente.SetConta(conta);
        cedente.SetContaDigito(digitoConta);
    } else if (codigoCedente != Texto::ZerosEsquerda(cedente.CodigoCedente(), 20)) {
        throw EVeloraErro(QStringLiteral("Código da Empresa do arquivo inválido"));
    }
}

void TVzBancoClass::LerTituloRetorno400(const TLinhaRetorno& l, TVzTitulo& t) {
    const QString& texto = l.Linha();
    t.SetSeuNumero(l.Texto(38, 62));
    t.SetNumeroDocumento(l.Texto(117, 126));
    const int ocorrencia = LerOcorrencia400(l, t);
    const TVzTipoOcorrencia tipo = t.OcorrenciaOriginal().Tipo();
    t.SetVencimento(l.Data6(147, CampoVencimento));
    LerValores(l, t, Valores400);
    t.SetDataCredito(l.Data6(296, CampoDataCredito));
    t.SetNossoNumero(ExtrairNossoNumeroRetorno(l));
    // Return positions are 1-based, hence the -1 for QString::mid; the carteira is always three
    // characters here.
    t.SetCarteira(texto.mid(PosicaoCarteiraRetorno() - 1, 3));
    t.Liquidacao().Banco = int(l.Numero(166, 168, -1));
    t.Liquidacao().Agencia = l.Texto(169, 172);
    t.Liquidacao().Origem.clear();

    // An answer to a protest instruction replaces the reason list below.
    if (LerRespostaProtesto400(l, t, ocorrencia)) return;
    // Five two-digit reasons at 319-328; a blank one counts as 0.
    for (int m = 0; m < 5; ++m) {
        const QStringView campo = l.Vista(319 + 2 * m, 320 + 2 * m);
        const bool branco = campo == QLatin1String("  ");
        const int motivo = branco ? 0 : l.Inteiro(campo);
        // Later zero slots add nothing; a zero first slot is recorded with the bank's text for
        // occurrences 2, 6, 9, 10, 15 and 17, and as "00 Sem Motivo" for any other, so every title
        // gets at least one reason.
        if (motivo != 0 || (m == 0 && RegistraMotivoZero(ocorrencia)))
            AdicionarMotivoRetorno(t, branco ? QStringLiteral("00") : campo.toString(),
                                   CodMotivoRejeicaoToDescricao(tipo, motivo));
        else if (m == 0)
            AdicionarMotivoRetorno(t, QStringLiteral("00"), QStringLiteral("Sem Motivo"));
    }
}

void TVzBancoClass::LerRetorno240(const QStringList& linhas) {
    LerCabecalhoRetorno240(linhas);
    LerDetalhesRetorno240(linhas);
}

void TVzBancoClass::LerCabecalhoRetorno240(const QStringList& linhas) {
    TVzBoleto& boleto = Boleto();
    TVzCedente& cedente = boleto.Cedente();
    const int ano = boleto.Hoje().year();
    const TLinhaRetorno header(linhas.at(0), 1, ano);
    // A CNAB 240 header keeps the bank number at positions 1-3.
    ConferirBanco(header.Numero(1, 3, -1));

    boleto.SetDataArquivo(header.Data(144, 146, 148, 4));
    boleto.SetNumeroArquivo(int(header.Quantidade(158, 163, QStringLiteral("número do arquivo"))));
    const QString nome = header.Texto(73, 102).trimmed();
    const bool cpf = header.Texto(18) == QLatin1String("1");
    const QString cnpjcpf = Validador::DocumentoLimpo(header.Texto(19, 32));
    const QString convenio = header.Texto(33, 52).trimmed();

    // Only the CNPJ/CPF is checked here; agency and account are left empty so ValidarDadosRetorno
    // stops after it.
    ValidarDadosRetorno({}, {}, false, cnpjcpf);

    if (boleto.LeCedenteRetorno()) {
        cedente.SetTipoInscricao(cpf ? TVzPessoa::pFisica : TVzPessoa::pJuridica);
        cedente.SetNome(nome);
        // Unlike the CNAB 400 header, an exception from SetCNPJCPF is not caught here and ends the
        // read.
        cedente.SetCNPJCPF(cnpjcpf);
        cedente.SetConvenio(convenio);
        cedente.SetAgencia(header.Texto(53, 57).trimmed());
        cedente.SetAgenciaDigito(header.Texto(58));
        // A bank that writes a beneficiary code in its CNAB 240 header gets positions 59-72 as
        // that code; otherwise they are the account (59-70) and its digit (71).
        if (!MontarCodigoCedente240().isEmpty()) {
            cedente.SetCodigoCedente(header.Texto(59, 72).trimmed());
        } else {
            cedente.SetConta(header.Texto(59, 70).trimmed());
            cedente.SetContaDigito(header.Texto(71));
        }
    }
}

TVzBancoClass::TDetalhesRetorno240 TVzBancoClass::DetalhesRetorno240() const {
    return {};
}

void TVzBancoClass::LerDetalhesRetorno240(const QStringList& linhas) {
    TVzBoleto& boleto = Boleto();
    const int ano = boleto.Hoje().year();
    const TDetalhesRetorno240 forma = DetalhesRetorno240();
    boleto.ListadeBoletos().Clear();
    std::optional<CamposRegistro::TTamanhoNossoNumero> tamanho;
    // The optional holds the length object for the whole loop and releases it when the function
    // returns.
    if (forma.TamanhoNossoNumero > 0) tamanho.emplace(*this, forma.TamanhoNossoNumero);
    // Points at the last title opened by a T; U and W lines before the first T have no title and
    // are skipped.
    TVzTitulo* titulo = nullptr;
    for (int i = forma.PrimeiraLinha; i < linhas.size() - forma.LinhasFinais; ++i) {
        const TLinhaRetorno l(linhas.at(i), i + 1, ano);
        if (forma.SoRegistrosDetalhe && l.Texto(8) != QLatin1String("3")) continue;
        const QString segmento = l.Texto(14);
        if (segmento == QLatin1String("T")) {
            TVzTitulo& t = boleto.CriarTituloNaLista();
            titulo = &t;
            LerSegmentoTRetorno240(l, t);
            if (forma.ULogoAposT) {
                // Read as the U whatever it says: anything else there is damage, not the title's values.
                const TLinhaRetorno u(linhas.value(i + 1), i + 2, ano);
                if (u.Texto(8) != QLatin1String("3") || u.Texto(14) != QLatin1String("U"))
                    u.Recusar(14, 14, QStringLiteral("segmento"),
                              QStringLiteral("não é o segmento U do segmento T da linha %1.").arg(i + 1));
                LerSegmentoURetorno240(u, t);
            }
        } else if (forma.ULogoAposT || !titulo) {
            continue;
        } else if (segmento == QLatin1String("U")) {
            LerSegmentoURetorno240(l, *titulo);
        } else if (segmento == QLatin1String("W")) {
            LerSegmentoWRetorno240(l, *titulo);
        }
    }
}

void TVzBancoClass::LerSegmentoTRetorno240(const TLinhaRetorno& l, TVzTitulo& t) {
    const QString& texto = l.Linha();
    t.SetSeuNumero(l.Texto(106, 130));
    // mid() is 0-based, so the document number starts at position 59 and takes the bank's
    // FTamanhoNumeroDocumento characters.
    t.SetNumeroDocumento(texto.mid(58, FTamanhoNumeroDocumento));
    // With the base's FTamanhoCarteira of 0 this sets an empty carteira.
    t.SetCarteira(texto.mid(PosicaoCarteiraRetorno() - 1, FTamanhoCarteira));
    t.SetCaracTitulo(CaracTituloRetorno(l.Inteiro(l.Texto(58)), t.CaracTitulo()));
    t.SetVencimento(l.Data(74, 76, 78, 4, CampoVencimento));
    t.SetValorDocumento(l.Centavos(82, 96, NomeCampoValor(&TVzTitulo::SetValorDocumento)));
    t.SetNossoNumero(ExtrairNossoNumeroRetorno(l));
    t.SetValorDespesaCobranca(l.Centavos(199, 213, NomeCampoValor(&TVzTitulo::SetValorDespesaCobranca)));
    const TVzTipoOcorrencia tipo = CodOcorrenciaToTipo(l.Ocorrencia(16, 17));
    t.OcorrenciaOriginal().SetTipo(tipo);
    for (int m = 0; m < 5; ++m) {
        const QStringView codigo = l.Vista(214 + 2 * m, 215 + 2 * m);
        // Blank and "00" reasons are left out; unlike CNAB 400, a title may end up with no reason
        // at all.
        if (codigo.trimmed().isEmpty() || codigo == QLatin1String("00")) continue;
        AdicionarMotivoRetorno(t, codigo.toString(), CodMotivoRejeicaoToDescricao(tipo, l.Inteiro(codigo)));
    }
}

void TVzBancoClass::LerSegmentoURetorno240(const TLinhaRetorno& l, TVzTitulo& t) {
    // The occurrence and credit dates of a CNAB 240 title come from its U, not its T.
    LerValores(l, t, ValoresSegmentoU);
    t.SetDataOcorrencia(l.Data(138, 140, 142, 4, CampoDataOcorrencia));
    t.SetDataCredito(l.Data(146, 148, 150, 4, CampoDataCredito));
}

// A bank that sends segment W overrides this; the base ignores those lines.
void TVzBancoClass::LerSegmentoWRetorno240(const TLinhaRetorno&, TVzTitulo&) {}
