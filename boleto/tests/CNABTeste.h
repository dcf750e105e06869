#pragma once

#include "boleto/VzBoleto.h"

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

} // namespace CNABTeste
