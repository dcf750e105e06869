/*
 * Checks a pair of converters between text and an enum against a table of rows with Texto and
 * Valor. Every text must read to its value in any letter case and set ok, and writing must give
 * back the text when only one row holds that value. An unlisted text must read as the first row's
 * value with ok cleared. Either converter may be null to check one direction only.
 */
#pragma once

// Round trip of one converter pair over its whole table, and the rule for an unlisted text.

#include "nfe/document/ConversaoEnum.h"

#include "testsupport/ImpressaoQt.h"

#include <gtest/gtest.h>

#include <type_traits>

// std::type_identity_t keeps the function pointers out of template deduction, so E comes from the
// table's Valor alone.
template <typename Linha, std::size_t N, typename E = decltype(Linha::Valor)>
void VerificarIdaEVolta(const char* nome, const Linha (&tabela)[N],
                        std::type_identity_t<E> (*strTo)(bool&, const QString&),
                        QString (*toStr)(std::type_identity_t<E>)) {
    SCOPED_TRACE(nome);
    for (const Linha& linha : tabela) {
        const QString texto = QString::fromUtf8(linha.Texto);
        // Where two rows share a text, the later one is read.
        E esperado = linha.Valor;
        // Counts the rows sharing this value; toStr can give only one of their texts, so the
        // written text is compared only when one row holds the value.
        int linhasDoValor = 0;
        for (const Linha& outra : tabela) {
            if (texto.compare(QString::fromUtf8(outra.Texto), Qt::CaseInsensitive) == 0)
                esperado = outra.Valor;
            if (outra.Valor == linha.Valor) ++linhasDoValor;
        }
        bool ok = false;
        if (strTo) {
            EXPECT_EQ(strTo(ok, texto), esperado) << texto.toStdString();
            EXPECT_TRUE(ok) << texto.toStdString();
            EXPECT_EQ(strTo(ok, texto.toLower()), esperado) << texto.toStdString();
            EXPECT_EQ(strTo(ok, texto.toUpper()), esperado) << texto.toStdString();
        }
        if (!toStr) continue;
        const QString escrito = toStr(esperado);
        if (linhasDoValor == 1) {
            EXPECT_EQ(escrito, texto);
        }
        if (strTo) {
            EXPECT_EQ(strTo(ok, escrito), esperado) << escrito.toStdString();
            EXPECT_TRUE(ok) << escrito.toStdString();
        }
    }
    if (!strTo) return;
    // Both a text listed nowhere and the last row's text with a leading blank must read as
    // unknown.
    for (const QString& estranho :
         {QStringLiteral("#?"), QLatin1Char(' ') + QString::fromUtf8(tabela[N - 1].Texto)}) {
        bool ok = true;
        EXPECT_EQ(strTo(ok, estranho), tabela[0].Valor) << estranho.toStdString();
        EXPECT_FALSE(ok) << estranho.toStdString();
    }
}
