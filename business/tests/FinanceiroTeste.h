#pragma once

#include "app/Global.h"
#include "app/Parametros.h"
#include "app/Sistema.h"
#include "app/Usuario.h"
#include "business/finance/BaixaTitulo.h"
#include "platform/core/Currency.h"
#include "platform/core/Excecoes.h"
#include "platform/db/Connection.h"
#include "platform/db/Dataset.h"
#include "testsupport/app/SessaoTeste.h"
#include "testsupport/ui/MensageiroTeste.h"

#include <QApplication>
#include <QDate>
#include <QStringList>
#include <QWidget>

#include <gtest/gtest.h>

// The sale's instalments in their order, each as its value to cents and the column named ("63.00 N").
inline QStringList ParcelasDaVenda(Connection& con, int venda, const char* coluna) {
    QStringList parcelas;
    const ResultSet rs =
        con.Query(QStringLiteral("SELECT VALOR, %1 FROM FIN_CTARECEBER WHERE IDVENDA=:V ORDER BY PARCELA")
                      .arg(QLatin1String(coluna)),
                  {{QStringLiteral("V"), venda}});
    for (const auto& l : rs.Linhas)
        parcelas << l[0].value<Currency>().ToString(2) + QLatin1Char(' ') + l[1].toString();
    return parcelas;
}

// A title of the session's company for party `parte`, issued and due on `data`. Its code.
inline int NovoTituloTeste(Connection& con, const TTipoTitulo& tipo, const QString& documento, int parte,
                           const QDate& data, Currency valor) {
    return con
        .QueryValue(
            QStringLiteral("INSERT INTO %1 (EMPRESA, %2, DOCUMENTO, VALOR, DATA, VENCIMENTO, "
                           "PLANO_CONTAS) VALUES (:E, :P, :D, :V, :DATA, :DATA, '1.01') RETURNING CODIGO")
                .arg(tipo.Tabela, tipo.CampoParte),
            {{QStringLiteral("E"), GSistema->Empresa()},
             {QStringLiteral("P"), parte},
             {QStringLiteral("D"), documento},
             {QStringLiteral("V"), QVariant::fromValue(valor)},
             {QStringLiteral("DATA"), data}})
        .toInt();
}

// The title settled as the settlement screen does, `pago` paid on `pagamento`; what is left becomes a balance
// title when `complementar`. The balance title's code, 0 when none was made.
inline int BaixarTituloTeste(Connection& con, const TTipoTitulo& tipo, int codigo, const QDate& pagamento,
                             Currency pago, bool complementar = true) {
    Dataset ds(&con);
    PrepararTitulo(ds, tipo);
    AbrirTitulo(ds, codigo);
    ds.Edit();
    ds.FieldByName(QStringLiteral("DATA_PAGTO")).SetAsDate(pagamento);
    ds.FieldByName(QStringLiteral("VALOR_PAGO")).SetAsCurrency(pago);
    TBaixaTitulo(ds, tipo).Baixar(complementar);
    return con
        .QueryValue(QStringLiteral("SELECT CODIGO FROM %1 WHERE SALDO_DE=:C").arg(tipo.Tabela),
                    {{QStringLiteral("C"), codigo}})
        .toInt();
}

// A title issued and due on `data`, `pago` of its `valor` paid on `pagamento` through the settlement: the
// code of the balance title it leaves.
inline int SaldoDePagamentoParcialTeste(Connection& con, const TTipoTitulo& tipo, const QString& documento,
                                        int parte, const QDate& data, Currency valor, const QDate& pagamento,
                                        Currency pago) {
    return BaixarTituloTeste(con, tipo, NovoTituloTeste(con, tipo, documento, parte, data, valor), pagamento,
                             pago);
}

// The reversal of the title open in `titulo`, refused because its complementary title `complementar` is
// settled.
inline void EstornoRecusadoPeloComplementar(Dataset& titulo, const TTipoTitulo& tipo,
                                            const char* complementar) {
    try {
        TBaixaTitulo(titulo, tipo).Estornar();
        ADD_FAILURE() << "estornado";
    } catch (const EVeloraErro& e) {
        EXPECT_EQ(e.Mensagem(),
                  QStringLiteral("A parcela complementar %1 está quitada: estorne a baixa dela antes "
                                 "de estornar este documento.")
                      .arg(QString::fromLatin1(complementar)));
    }
}

// The demo database with user 1 logged in, a shown screen for the user log and a messenger that
// records the boxes.
class TFinanceiroDemo : public TSessaoDemo {
protected:
    void SetUp() override {
        TSessaoDemo::SetUp();
        GUsuario->ID = 1;
        GUsuario->SetNome(QStringLiteral("ADMIN"));
        tela.setObjectName(QStringLiteral("FrmTeste"));
        tela.setWindowTitle(QStringLiteral("Teste"));
        tela.show();
        tela.activateWindow();
        QApplication::setActiveWindow(&tela);
    }

    QVariant Valor(const QString& sql, const Params& p = {}) { return Con().QueryValue(sql, p); }
    int Contar(const QString& sql, const Params& p = {}) { return Valor(sql, p).toInt(); }
    // The newest user-log text.
    QString UltimoLog() {
        return Valor(QStringLiteral("SELECT FIRST 1 ACAO FROM USUARIOLOG ORDER BY CODIGO DESC")).toString();
    }

    TMensageiroTeste::Instalado duplo;
    QWidget tela;
};

// Two seats on the demo database behind a Firebird server, user 1 logged in on seat b, where the screens and
// the logic under test run (GConexao); seat a is the program on another computer, a shown screen for the
// user log and a messenger that records the boxes.
class TFinanceiroDoisPostos : public TDoisPostosDemo {
protected:
    void SetUp() override {
        TDoisPostosDemo::SetUp();
        if (HasFatalFailure()) return;
        GConexao = &b;
        GUsuario->ID = 1;
        GUsuario->SetNome(QStringLiteral("ADMIN"));
        tela.show();
        QApplication::setActiveWindow(&tela);
    }

    TMensageiroTeste::Instalado duplo;
    QWidget tela;
};

// The same for the sales screens: company 1 and its parameters.
class TVendasDoisPostos : public TFinanceiroDoisPostos {
protected:
    void SetUp() override {
        TFinanceiroDoisPostos::SetUp();
        if (HasFatalFailure()) return;
        GSistema->SetEmpresa(1);
        CarregarParametros();
    }
    // What seat a's program does, on its connection.
    template <class F> void NoPostoA(F&& f) {
        struct TVolta {
            Connection& b;
            ~TVolta() { GConexao = &b; }
        } volta{b};
        GConexao = &a;
        f();
    }
};
