#include "nfe/issuing/FrmGeraParcelaNFe.h"

#include "app/Global.h"
#include "app/Parametros.h"
#include "app/Sistema.h"
#include "business/sales/CamposConsultaVenda.h"
#include "business/sales/GeracaoParcelas.h"
#include "nfe/issuing/tests/VendaNFeTeste.h"
#include "platform/core/Excecoes.h"
#include "platform/db/Connection.h"
#include "testsupport/MoedaTeste.h"
#include "testsupport/app/SessaoTeste.h"
#include "testsupport/ui/GradeTeste.h"
#include "testsupport/ui/MensageiroTeste.h"

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>

#include <gtest/gtest.h>

#include <functional>

namespace faturas_nfe {

QString T(const char* s) {
    return QString::fromUtf8(s);
}

void Tecla(QWidget& w, int tecla) {
    QKeyEvent e(QEvent::KeyPress, tecla, Qt::NoModifier);
    QCoreApplication::sendEvent(&w, &e);
}

// A document of customer 2 without payment form (47,70), concluded and numbered 42 as F7 leaves it before
// the instalments dialog opens; form 2 (30/60/90) without its minimum instalment.
class FaturasNFe : public TSessaoDemo {
protected:
    void SetUp() override {
        TSessaoDemo::SetUp();
        GSistema->SetEmpresa(1);
        CarregarParametros();
        Con().ExecSQL(T("UPDATE CAD_FORMAPAGTO SET PARCELAMINIMA=0 WHERE CODIGO=2"));
        venda = NovaVendaNFeTeste(0);
        Con().ExecSQL(T("UPDATE VENDAS SET STATUS='S', NOTAFISCAL=42 WHERE CODIGO=:C"), {{T("C"), venda}});
    }
    QVariant Coluna(const char* coluna) {
        return Con().QueryValue(T("SELECT %1 FROM VENDAS WHERE CODIGO=:C").arg(T(coluna)), {{T("C"), venda}});
    }
    QStringList Parcelas() {
        QStringList r;
        const ResultSet rs = Con().Query(
            T("SELECT CLIENTE, FORMA_PAGTO, VALOR FROM FIN_CTARECEBER WHERE IDVENDA=:V ORDER BY PARCELA"),
            {{T("V"), venda}});
        for (const auto& l : rs.Linhas)
            r << T("%1 %2 %3").arg(l[0].toInt()).arg(l[1].toInt()).arg(l[2].value<Currency>().ToString(2));
        return r;
    }

    // 100,00 split by the dialog in form 3's two terms at +10 %: 55,00 and 55,00.
    void GerarEmDuasCom10PorCento() {
        Con().ExecSQL(T("UPDATE CAD_FORMAPAGTO SET ACRESCIMO=10 WHERE CODIGO=3"));
        Con().ExecSQL(T("UPDATE VENDAS SET FORMAPAGTO=3 WHERE CODIGO=:C"), {{T("C"), venda}});
        TFrmGeraParcelaNFe d(venda, 42, C("100"));
        d.show();
        Tecla(d, Qt::Key_F3);
    }

    TMensageiroTeste::Instalado duplo;
    int venda = 0;
};

// The customer and payment form changed in the dialog go into the concluded sale, and the instalments
// follow them: a sale concluded without a payment form gets its instalments.
TEST_F(FaturasNFe, ClienteEFormaDoDialogoGravadosNaVendaConcluida) {
    TFrmGeraParcelaNFe d(venda, 42, C("47.70"));
    CamposConsultaVenda::MostrarCodigo(d.EdCliente, 3);
    CamposConsultaVenda::MostrarCodigo(d.EdFormaPagto, 2);
    d.BtnGerarParcelasClick();
    EXPECT_EQ(Coluna("CLIENTE").toInt(), 3);
    EXPECT_EQ(Coluna("FORMAPAGTO").toInt(), 2);
    EXPECT_EQ(Parcelas(), (QStringList{T("3 2 15.90"), T("3 2 15.90"), T("3 2 15.90")}))
        << duplo->Textos().join('|').toStdString();
}

// A sale that refuses the change (cancelled meanwhile) is told to the user, and no instalment is split by
// a payment form the sale does not hold.
TEST_F(FaturasNFe, VendaQueRecusaOsCamposNaoGeraParcelas) {
    TFrmGeraParcelaNFe d(venda, 42, C("47.70"));
    Con().ExecSQL(T("UPDATE VENDAS SET STATUS='C' WHERE CODIGO=:C"), {{T("C"), venda}});
    CamposConsultaVenda::MostrarCodigo(d.EdFormaPagto, 2);
    duplo->Mensagens.clear();
    d.BtnGerarParcelasClick();
    EXPECT_TRUE(
        duplo->Textos().join('|').contains(T("Não foi possível gravar o cliente e a forma de pagamento")))
        << duplo->Textos().join('|').toStdString();
    EXPECT_EQ(Parcelas(), QStringList());
    EXPECT_EQ(Coluna("FORMAPAGTO").toInt(), 0);
}

// The save must change the sale's row: a sale gone, cancelled or already sent refuses a change with an
// error, never silently; the same values again write nothing and are no error.
TEST_F(FaturasNFe, AlteracaoQueNaoGravaNadaEErro) {
    struct {
        const char* sql; // what happened to the sale meanwhile
        int cliente, forma;
        bool erro;
    } casos[] = {
        {"UPDATE VENDAS SET STATUS='C' WHERE CODIGO=:C", 3, 2, true},
        {"UPDATE VENDAS SET STATUS='S', NFE_TRANSMITIDO='SIM' WHERE CODIGO=:C", 3, 2, true},
        {"UPDATE VENDAS SET NFE_TRANSMITIDO='CONTINGENCIA' WHERE CODIGO=:C", 3, 2, true},
        {"UPDATE VENDAS SET NFE_TRANSMITIDO='SIM' WHERE CODIGO=:C", 2, 0, false},
        {"UPDATE VENDAS SET NFE_TRANSMITIDO='NAO' WHERE CODIGO=:C", 3, 2, false},
        {"DELETE FROM VENDAS WHERE CODIGO=:C", 4, 2, true},
    };
    for (const auto& c : casos) {
        Con().ExecSQL(T(c.sql), {{T("C"), venda}});
        if (c.erro) {
            try {
                TGeracaoParcelas::AtualizarVenda(venda, c.cliente, c.forma);
                ADD_FAILURE() << c.sql;
            } catch (const EVeloraErro& e) {
                EXPECT_EQ(e.Mensagem(),
                          T("Não foi possível gravar o cliente e a forma de pagamento da venda %1: "
                            "o registro não existe mais ou não pode ser alterado.")
                              .arg(venda));
            }
        } else {
            EXPECT_NO_THROW(TGeracaoParcelas::AtualizarVenda(venda, c.cliente, c.forma)) << c.sql;
            EXPECT_EQ(Coluna("CLIENTE").toInt(), c.cliente) << c.sql;
        }
    }
}

// "Valor" is typed in place and saved when the row is left, the total shown follows; a value of zero or
// less, or a new value for an instalment already settled, is refused with its reason and the row keeps
// what is stored.
TEST_F(FaturasNFe, ValorDaParcelaEditadoNaGrade) {
    Con().ExecSQL(T("UPDATE VENDAS SET FORMAPAGTO=2 WHERE CODIGO=:C"), {{T("C"), venda}});
    TFrmGeraParcelaNFe d(venda, 42, C("47.70"));
    d.BtnGerarParcelasClick();
    QAbstractItemModel* m = d.GridParcelas->model();
    int coluna = -1;
    for (int i = 0; i < m->columnCount(); ++i)
        if (m->headerData(i, Qt::Horizontal).toString() == T("Valor")) coluna = i;
    ASSERT_GE(coluna, 0);
    ASSERT_EQ(m->rowCount(), 3);
    EXPECT_TRUE(m->flags(m->index(0, coluna)) & Qt::ItemIsEditable);

    EXPECT_TRUE(m->setData(m->index(0, coluna), T("20,00"), Qt::EditRole));
    EXPECT_EQ(Parcelas(), (QStringList{T("2 2 20.00"), T("2 2 15.90"), T("2 2 15.90")}));
    EXPECT_EQ(d.LbTotal->text(), T("Valor Total: R$ 51,80"));

    Con().ExecSQL(T("UPDATE FIN_CTARECEBER SET QUITADO='S' WHERE IDVENDA=:V AND PARCELA=2"),
                  {{T("V"), venda}});
    struct {
        int linha;
        const char* valor;
        const char* motivo;
    } recusas[] = {
        {0, "0", "Informe um valor maior que zero para a parcela."},
        {2, "-5", "Informe um valor maior que zero para a parcela."},
        {1, "10,00", "está quitada: estorne a baixa antes de alterar o valor."},
    };
    for (const auto& r : recusas) {
        duplo->Mensagens.clear();
        EXPECT_FALSE(m->setData(m->index(r.linha, coluna), T(r.valor), Qt::EditRole)) << r.valor;
        ASSERT_FALSE(duplo->Mensagens.isEmpty()) << r.valor;
        EXPECT_TRUE(duplo->Textos().join('|').contains(T(r.motivo)))
            << duplo->Textos().join('|').toStdString();
        EXPECT_EQ(Parcelas(), (QStringList{T("2 2 20.00"), T("2 2 15.90"), T("2 2 15.90")})) << r.valor;
    }
    // The settled row's other columns are still typed into.
    EXPECT_TRUE(m->setData(m->index(1, coluna), T("15,90"), Qt::EditRole));
    EXPECT_EQ(d.LbTotal->text(), T("Valor Total: R$ 51,80"));
}

// Values typed in place must add up to what the dialog split, the invoice's total with the payment form's
// surcharge (100,00 at +10 % in two: 110,00), for "Gravar e Sair (F5)" to close, naming the difference when
// they do not; 60,50 + 49,50 is as good as the split's 55,00 + 55,00. "Sair" asks for F5 while there are
// instalments; Esc leaves at once, and values that do not add up go back to the split's.
TEST_F(FaturasNFe, ParcelasDigitadasSoSaemSeSomamOValorParcelado) {
    GerarEmDuasCom10PorCento();
    const QStringList geradas{T("2 3 55.00"), T("2 3 55.00")};
    ASSERT_EQ(Parcelas(), geradas);
    // The sale's payment form changed afterwards: the instalments keep the sum they were split to.
    Con().ExecSQL(T("UPDATE VENDAS SET FORMAPAGTO=4 WHERE CODIGO=:C"), {{T("C"), venda}});

    const QString sobra = T("As parcelas somam R$ 110,01, mas o valor a parcelar é R$ 110,00: sobram R$ 0,01 "
                            "nas parcelas. Corrija os valores para que somem o valor a parcelar.");
    const QString falta = T("As parcelas somam R$ 109,50, mas o valor a parcelar é R$ 110,00: faltam R$ 0,50 "
                            "nas parcelas. Corrija os valores para que somem o valor a parcelar.");
    const QString cliqueF5 = T("Clique em Gravar e Sair (F5).");
    const struct {
        const char *primeira, *segunda;
        QString recusa; // empty: they add up
    } casos[] = {
        {"60,50", "49,50", {}},
        {"60,51", "49,50", sobra},
        {"60,00", "49,50", falta},
    };
    enum class Saida { F5, Sair, Esc };
    for (const auto& c : casos)
        for (const Saida s : {Saida::F5, Saida::Sair, Saida::Esc}) {
            SCOPED_TRACE(QStringLiteral("%1 + %2, %3")
                             .arg(T(c.primeira), T(c.segunda),
                                  s == Saida::F5     ? T("F5")
                                  : s == Saida::Sair ? T("Sair")
                                                     : T("Esc"))
                             .toStdString());
            Con().ExecSQL(T("UPDATE FIN_CTARECEBER SET VALOR=55 WHERE IDVENDA=:V"), {{T("V"), venda}});
            TFrmGeraParcelaNFe d(venda, 42, C("100"));
            d.show();
            DigitarNaGrade(d.GridParcelas, 0, T("VALOR"), T(c.primeira));
            DigitarNaGrade(d.GridParcelas, 1, T("VALOR"), T(c.segunda));
            const QStringList digitadas{T("2 3 ") + Currency::LerDigitado(T(c.primeira)).ToString(2),
                                        T("2 3 ") + Currency::LerDigitado(T(c.segunda)).ToString(2)};
            d.setResult(-1);
            duplo->Mensagens.clear();
            if (s == Saida::F5) Tecla(d, Qt::Key_F5);
            if (s == Saida::Sair) d.BtnSair->click();
            if (s == Saida::Esc) Tecla(d, Qt::Key_Escape);
            const QString dito = duplo->Textos().join('|').section(T("\n"), -1);
            const bool soma = c.recusa.isEmpty();
            switch (s) {
            case Saida::F5:
                EXPECT_EQ(dito, soma ? QString() : c.recusa);
                EXPECT_EQ(d.result(), soma ? int(QDialog::Accepted) : -1);
                break;
            case Saida::Sair:
                EXPECT_EQ(dito, cliqueF5);
                EXPECT_EQ(d.result(), -1);
                break;
            case Saida::Esc:
                EXPECT_EQ(dito, QString());
                EXPECT_EQ(d.result(), int(QDialog::Rejected));
                EXPECT_EQ(Parcelas(), soma ? digitadas : geradas);
                break;
            }
            EXPECT_EQ(d.isVisible(), d.result() == -1);
        }
}

// Reopened after the payment form's surcharge changed, with one instalment settled: Esc and the title
// bar's close leave at once, "Sair" asks for F5, and F5 checks the instalments against their sum as found
// on opening, not against the form's terms of today; a value typed that breaks that sum is named by F5 and
// put back when the dialog is left.
TEST_F(FaturasNFe, ReabertoComParcelaQuitadaEAcrescimoMudado) {
    GerarEmDuasCom10PorCento();
    Con().ExecSQL(T("UPDATE FIN_CTARECEBER SET QUITADO='S' WHERE IDVENDA=:V AND PARCELA=1"),
                  {{T("V"), venda}});
    Con().ExecSQL(T("UPDATE CAD_FORMAPAGTO SET ACRESCIMO=20 WHERE CODIGO=3"));
    const QStringList geradas{T("2 3 55.00"), T("2 3 55.00")};
    ASSERT_EQ(Parcelas(), geradas);

    const struct {
        const char* saida;
        std::function<void(TFrmGeraParcelaNFe&)> sair;
        QString dito;
        int resultado; // -1: stays
    } saidas[] = {
        {"Esc", [](TFrmGeraParcelaNFe& d) { Tecla(d, Qt::Key_Escape); }, {}, QDialog::Rejected},
        {"fechar", [](TFrmGeraParcelaNFe& d) { d.close(); }, {}, QDialog::Rejected},
        {"Sair", [](TFrmGeraParcelaNFe& d) { d.BtnSair->click(); }, T("Clique em Gravar e Sair (F5)."), -1},
        {"F5", [](TFrmGeraParcelaNFe& d) { Tecla(d, Qt::Key_F5); }, {}, QDialog::Accepted},
    };
    for (const auto& s : saidas) {
        SCOPED_TRACE(s.saida);
        TFrmGeraParcelaNFe d(venda, 42, C("100"));
        d.show();
        d.setResult(-1);
        duplo->Mensagens.clear();
        s.sair(d);
        EXPECT_EQ(duplo->Textos().join('|').section(T("\n"), -1), s.dito);
        EXPECT_EQ(d.result(), s.resultado);
        EXPECT_EQ(d.isVisible(), s.resultado == -1);
    }

    TFrmGeraParcelaNFe d(venda, 42, C("100"));
    d.show();
    DigitarNaGrade(d.GridParcelas, 1, T("VALOR"), T("60,00"));
    ASSERT_EQ(Parcelas(), (QStringList{T("2 3 55.00"), T("2 3 60.00")}));
    duplo->Mensagens.clear();
    d.setResult(-1);
    Tecla(d, Qt::Key_F5);
    EXPECT_EQ(
        duplo->Textos().join('|').section(T("\n"), -1),
        T("As parcelas somam R$ 115,00, mas o valor a parcelar é R$ 110,00: sobram R$ 5,00 nas parcelas. "
          "Corrija os valores para que somem o valor a parcelar."));
    EXPECT_EQ(d.result(), -1);
    Tecla(d, Qt::Key_Escape);
    EXPECT_EQ(d.result(), int(QDialog::Rejected));
    EXPECT_EQ(Parcelas(), geradas);
}

} // namespace faturas_nfe
