#pragma once

#include "platform/core/Currency.h"
#include "platform/db/Connection.h"
#include "testsupport/BancoTeste.h"

#include <gtest/gtest.h>

// A fresh copy of the demo database per test, with short helpers to read single values.
class BancoDemo : public ::testing::Test {
protected:
    void SetUp() override { FBanco = TBancoTeste::Demo(); }

    Connection& Con() { return FBanco->Conexao(); }
    void Exec(const QString& sql) { Con().ExecSQL(sql); }
    QVariant Valor(const QString& sql) { return Con().QueryValue(sql); }
    QString Texto(const QString& sql) { return Valor(sql).toString(); }
    int Inteiro(const QString& sql) { return Valor(sql).toInt(); }
    // An exact numeric as text with four decimals ("116.0000"); "NULL" for a null.
    QString Numero(const QString& sql) {
        const QVariant v = Valor(sql);
        return v.isNull() ? QStringLiteral("NULL") : v.value<Currency>().ToString(4, QLatin1Char('.'));
    }
    // The message of the database error the statement raises; empty when it runs.
    QString Erro(const QString& sql) {
        try {
            Con().ExecSQL(sql);
        } catch (const EDatabaseError& e) {
            return e.Mensagem();
        }
        return {};
    }

    std::unique_ptr<TBancoTeste> FBanco;
};
