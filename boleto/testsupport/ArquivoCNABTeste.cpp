/*
 * Helpers for CNAB file tests. They write a TVzBoleto remittance to memory and split it into
 * lines, feed lines back as a return file, capture an error message, build fixed-width 240- and
 * 400-column records, and create a fully filled título. Both directions use Windows-1252 and CRLF
 * line ends. Positions are 1-based and inclusive, as in CNAB layouts.
 */
#include "ArquivoCNABTeste.h"

#include "boleto/VzBoleto.h"

#include "platform/core/Excecoes.h"
#include "platform/core/PaginaCodigo.h"

#include <gtest/gtest.h>

#include <QBuffer>

namespace ArquivoCNABTeste {

namespace {

const QString CampoFixture = QStringLiteral("campo do arquivo de teste");

} // namespace

// Campo(linha, 3, 5) reads mid(2, 3), which is characters 3 to 5.
QString Campo(const QString& linha, int inicio, int fim) {
    return linha.mid(inicio - 1, fim - inicio + 1);
}

QStringList Remessa(TVzBoleto& boleto, int numero) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    boleto.GerarRemessaStream(numero, buffer);
    QString texto = PaginaCodigo::DeWindows1252(buffer.data());
    // The file must end in CRLF. That ending is chopped so the split yields no trailing empty
    // line.
    EXPECT_TRUE(texto.endsWith(QStringLiteral("\r\n")));
    texto.chop(2);
    return texto.split(QStringLiteral("\r\n"));
}

void LerRetorno(TVzBoleto& boleto, const QStringList& linhas) {
    QBuffer arquivo;
    // Lines are joined with no trailing CRLF after the last one.
    arquivo.setData(PaginaCodigo::ParaWindows1252(linhas.join(QStringLiteral("\r\n"))));
    arquivo.open(QIODevice::ReadOnly);
    boleto.LerRetorno(&arquivo);
}

// Like the boleto test's Erro but for any call: an EVeloraErro becomes its message, and an empty
// string means nothing threw.
QString Erro(const std::function<void()>& chamada) {
    try {
        chamada();
    } catch (const EVeloraErro& e) {
        return e.Mensagem();
    }
    return {};
}

// The common start of a 240 segment: bank code in 1-3, "00013" in 4-8, sequence in 9-13, segment
// letter in 14, a blank in 15, occurrence in 16-17. The caller fills the rest.
TRegistroCNAB InicioSegmento(int banco, int sequencia, const char* letra, int ocorrencia) {
    TRegistroCNAB r(240);
    r.Numero(1, 3, banco, CampoFixture)
        .Texto(4, 8, QStringLiteral("00013"))
        .Numero(9, 13, sequencia, CampoFixture)
        .Texto(14, 14, QLatin1String(letra))
        .Brancos(15, 15)
        .Numero(16, 17, ocorrencia, CampoFixture);
    return r;
}

QString Trailer400(int sequencia) {
    TRegistroCNAB r(400);
    // The 400 trailer is a '9', then blanks, then the sequence in 395-400.
    r.Texto(1, 1, QStringLiteral("9")).Brancos(2, 394).Numero(395, 400, sequencia, CampoFixture);
    return r.Linha();
}

void FecharRetorno240(QStringList& linhas) {
    // The bank code is taken from the first three characters of the first line. An empty list
    // gives an empty code.
    const QString banco = linhas.value(0).left(3);
    TRegistroCNAB lote(240);
    lote.Texto(1, 8, banco + QStringLiteral("00015"))
        .Brancos(9, 17)
        .Numero(18, 23, linhas.size(), CampoFixture)
        .Brancos(24, 240);
    linhas.append(lote.Linha());
    TRegistroCNAB arquivo(240);
    arquivo.Texto(1, 8, banco + QStringLiteral("99999"))
        .Brancos(9, 17)
        .Numero(18, 23, 1, CampoFixture)
        .Numero(24, 29, linhas.size() + 1, CampoFixture)
        .Brancos(30, 240);
    linhas.append(arquivo.Linha());
}

// Document and seu número are derived from the nosso número ("NF-", "CR-"), so each título stays
// identifiable in files. SetNossoNumero throws if the number is too long for the bank.
TVzTitulo& NovoTitulo(TVzBoleto& boleto, const QString& carteira, const QString& nossoNumero,
                      Currency valor) {
    TVzTitulo& t = boleto.CriarTituloNaLista();
    t.SetCarteira(carteira);
    t.SetNossoNumero(nossoNumero);
    t.SetNumeroDocumento(QStringLiteral("NF-") + nossoNumero);
    t.SetSeuNumero(QStringLiteral("CR-") + nossoNumero);
    t.SetVencimento(QDate(2025, 3, 10));
    t.SetDataDocumento(QDate(2025, 3, 5));
    t.SetValorDocumento(valor);
    TVzSacado& s = t.Sacado();
    s.NomeSacado = QStringLiteral("João da Silva");
    s.CNPJCPF = QStringLiteral("529.982.247-25");
    s.Logradouro = QStringLiteral("Rua A");
    s.Numero = QStringLiteral("10");
    s.Complemento = QStringLiteral("Sala 2");
    s.Bairro = QStringLiteral("Centro");
    s.Cidade = QStringLiteral("Campinas");
    s.UF = QStringLiteral("SP");
    s.CEP = QStringLiteral("13015-904");
    return t;
}

} // namespace ArquivoCNABTeste
