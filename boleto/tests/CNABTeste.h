#pragma once

#include "boleto/RegistroCNAB.h"
#include "boleto/VzBoleto.h"

#include "boleto/testsupport/ArquivoCNABTeste.h"
#include "boleto/testsupport/RetornoCNABTeste.h"
#include "platform/core/Excecoes.h"
#include "platform/core/PaginaCodigo.h"

#include <QBuffer>
#include <QByteArray>

#include <gtest/gtest.h>

#include <ostream>

// Helpers of the bank layouts' tests: remittance lines as written, fields by position, return values.
namespace CNABTeste {

inline Currency Reais(const char* valor) {
    return Currency::Parse(QString::fromLatin1(valor));
}

inline QByteArray Campo(const QByteArray& linha, int inicio, int fim) {
    return linha.mid(inicio - 1, fim - inicio + 1);
}

// A text as the file carries it (Windows-1252).
inline QByteArray W(const char* utf8) {
    return PaginaCodigo::ParaWindows1252(QString::fromUtf8(utf8));
}

// The remittance of the boleto's titles as written, one entry per line without its CR LF.
inline QList<QByteArray> Remessa(TVzBoleto& boleto, int numero = 1) {
    QBuffer b;
    b.open(QIODevice::WriteOnly);
    boleto.GerarRemessaStream(numero, b);
    QByteArray bytes = b.data();
    EXPECT_TRUE(bytes.endsWith("\r\n"));
    bytes.chop(2);
    QList<QByteArray> linhas = bytes.split('\n');
    for (QByteArray& l : linhas)
        if (l.endsWith('\r')) l.chop(1);
    return linhas;
}

// The money of one title of a return file: what a test's fixture writes and what the reader must give
// back, compared as a whole.
struct TValoresRetorno {
    Currency valor, despesa, outrasDespesas, abatimento, desconto, recebido, pago, juros, iof, outrosCreditos;
    bool operator==(const TValoresRetorno&) const = default;
};

inline TValoresRetorno ValoresLidos(const TVzTitulo& t) {
    return {t.ValorDocumento(), t.ValorDespesaCobranca(), t.ValorOutrasDespesas(), t.ValorAbatimento(),
            t.ValorDesconto(),  t.ValorRecebido(),        t.ValorPago(),           t.ValorMoraJuros(),
            t.ValorIOF(),       t.ValorOutrosCreditos()};
}

inline void PrintTo(const TValoresRetorno& v, std::ostream* os) {
    for (Currency c : {v.valor, v.despesa, v.outrasDespesas, v.abatimento, v.desconto, v.recebido, v.pago,
                       v.juros, v.iof, v.outrosCreditos})
        *os << c.ToString(2, QLatin1Char(',')).toStdString() << ' ';
}

// A title of a return fixture: what the bank's records carry of it.
struct TTituloRetornoTeste : TValoresRetorno {
    QString ocorrencia = QStringLiteral("02");
    QString nossoNumero, seuNumero;
    QDate dataOcorrencia = QDate(2025, 3, 11), vencimento, dataCredito;
    QString motivos = QString(10, QLatin1Char(' ')); // five two-character reason codes
};

// Segment U of the standard CNAB 240 return; `inicio` is the bank, batch and record type (1-8).
inline QString SegmentoU(const QString& inicio, const TTituloRetornoTeste& t, int sequencia) {
    const QString campo = QStringLiteral("campo do retorno");
    TRegistroCNAB r(240);
    r.Texto(1, 8, inicio)
        .Numero(9, 13, sequencia, campo)
        .Texto(14, 15, QStringLiteral("U "))
        .Texto(16, 17, t.ocorrencia)
        .Valor(18, 32, t.juros, campo)
        .Valor(33, 47, t.desconto, campo)
        .Valor(48, 62, t.abatimento, campo)
        .Valor(63, 77, t.iof, campo)
        .Valor(78, 92, t.pago, campo)
        .Valor(93, 107, t.recebido, campo)
        .Valor(108, 122, t.outrasDespesas, campo)
        .Valor(123, 137, t.outrosCreditos, campo)
        .Data(138, 145, t.dataOcorrencia);
    if (t.dataCredito.isValid())
        r.Data(146, 153, t.dataCredito);
    else
        r.Brancos(146, 153);
    r.Brancos(154, 240);
    return r.Linha();
}

// File and batch headers, segments T and U of each title, batch and file trailers of bank `banco`.
template <typename TTitulo, typename TSegmentoT>
QStringList Retorno240(const QString& header, const QString& lote, const std::vector<TTitulo>& titulos,
                       TSegmentoT segmentoT, const QString& banco) {
    QStringList linhas{header, lote};
    int sequencia = 0;
    for (const TTitulo& t : titulos) {
        linhas.append(segmentoT(t, ++sequencia));
        linhas.append(SegmentoU(banco + QStringLiteral("00013"), t, ++sequencia));
    }
    ArquivoCNABTeste::FecharRetorno240(linhas);
    return linhas;
}

// Reads the lines into the boleto as the return file `nome`; the refusal's message, empty when read.
inline QString LerRetorno(TVzBoleto& boleto, const QStringList& linhas, const QString& nome) {
    QBuffer b;
    b.setData(RetornoCNABTeste::Arquivo(linhas));
    b.open(QIODevice::ReadOnly);
    boleto.SetNomeArqRetorno(nome);
    try {
        boleto.LerRetorno(&b);
    } catch (const EVeloraErro& e) {
        return e.Mensagem();
    }
    return {};
}

// What reading a return must leave alone unless asked to take the beneficiary.
inline QStringList EstadoRetorno(const TVzBoleto& boleto) {
    const TVzCedente& c = boleto.Cedente();
    return {QString::number(boleto.Banco().TamanhoMaximoNossoNum()),
            c.Nome(),
            c.CNPJCPF(),
            c.CodigoCedente(),
            c.Convenio(),
            c.Agencia(),
            c.AgenciaDigito(),
            c.Conta(),
            c.ContaDigito(),
            QString::number(int(c.TipoInscricao()))};
}

} // namespace CNABTeste
