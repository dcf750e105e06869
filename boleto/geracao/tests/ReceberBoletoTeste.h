#pragma once

#include "boleto/geracao/GeracaoBoletos.h"
#include "platform/db/Connection.h"

#include <QDate>
#include <QString>
#include <QVariant>

// The data of the boleto run's tests: a Bradesco boleto configuration of company 1 and receivables due in
// 2030, away from the demo's.
namespace ReceberBoletoTeste {

inline constexpr int Configuracao = 2;

// The Bradesco configuration (counter 41) of the account 1234-5 / 1234567-6, its code the account's number,
// or the same under another bank number.
inline void PrepararBradesco(Connection& con, const QString& contador = QStringLiteral("41"),
                             int banco = 237) {
    con.ExecSQL(
        QStringLiteral("INSERT INTO FIN_CONTA_CORRENTE (CODIGO, EMPRESA, BANCO, AGENCIA, AGENCIA_DIG, "
                       "CTA_CORRENTE, CTA_CORRENTE_DIG) VALUES (2, 1, 237, '1234', '5', '1234567', '6')"));
    con.ExecSQL(
        QStringLiteral("INSERT INTO FIN_CONTA_CORRENTE_BOLETO (CODIGO, BANCO, BANCONOME, AGENCIA, "
                       "AGENCIADIGITO, CEDENTECODIGO, DIGITO, CARTEIRA, PROXIMONOSSONUMERO, INSTRUCOES, "
                       "TIPOINSCRICAO, NOME_CEDENTE, CONVENIO) VALUES (2, :B, 'BRADESCO', '1234', '5', "
                       "'1234567', '6', '9', :N, 'Não receber após o vencimento.', 'J', "
                       "'VELORA COMERCIO DE FERRAGENS LTDA', '')"),
        {{QStringLiteral("B"), banco}, {QStringLiteral("N"), contador}});
}

// The configuration's next remittance number as stored.
inline int ProximaRemessa(Connection& con, int configuracao = Configuracao) {
    return con
        .QueryValue(QStringLiteral("SELECT PROXIMAREMESSA FROM FIN_CONTA_CORRENTE_BOLETO WHERE CODIGO=:C"),
                    {{QStringLiteral("C"), configuracao}})
        .toInt();
}

inline int NovoReceber(Connection& con, const QDate& vencimento, const QString& documento,
                       const QString& nossoNumero = {}, int cliente = 3,
                       const QString& valor = QStringLiteral("150")) {
    return con
        .QueryValue(QStringLiteral("INSERT INTO FIN_CTARECEBER (EMPRESA, CLIENTE, DATA, VENCIMENTO, VALOR, "
                                   "DOCUMENTO, NOSSONUMERO) VALUES (1, :C, '2029-12-20', :V, :VALOR, :D, :N) "
                                   "RETURNING CODIGO"),
                    {{QStringLiteral("C"), cliente},
                     {QStringLiteral("V"), vencimento},
                     {QStringLiteral("VALOR"), valor.toLongLong()},
                     {QStringLiteral("D"), documento},
                     {QStringLiteral("N"), nossoNumero.isEmpty() ? QVariant() : QVariant(nossoNumero)}})
        .toInt();
}

// Due dates from the 1st to the 28th of a month of 2030.
inline TFiltroBoletos Periodo(int mes) {
    TFiltroBoletos f;
    f.Inicial = QDate(2030, mes, 1);
    f.Final = QDate(2030, mes, 28);
    return f;
}

inline TEnderecoEmpresa EmpresaDaRemessa() {
    TEnderecoEmpresa empresa;
    empresa.CNPJ = QStringLiteral("11.222.333/0001-81");
    return empresa;
}

} // namespace ReceberBoletoTeste
