#include "business/sales/GeracaoParcelas.h"
#include "business/sales/VendaExpressa.h"

#include "app/Global.h"
#include "app/Sistema.h"
#include "platform/db/Connection.h"
#include "testsupport/MoedaTeste.h"
#include "testsupport/app/SessaoTeste.h"
#include "testsupport/ui/MensageiroTeste.h"

#include <QProcess>

#include <gtest/gtest.h>

namespace {

QStringList Valores(const TCalculoParcelas& c) {
    QStringList r;
    for (const TParcela& p : c.Parcelas)
        r << p.Valor.ToString(2);
    return r;
}

TEST(RegraDeParcelas, ValoresComRestoNaUltima) {
    struct {
        const char* valor;
        int parcelas;
        const char* acrescimo;
        const char* desconto;
        QStringList esperado;
        const char* total;
    } casos[] = {
        {"100", 3, "0", "0", {"33.33", "33.33", "33.34"}, "100"},
        {"200", 3, "0", "0", {"66.67", "66.67", "66.66"}, "200"},
        {"100", 2, "10", "5", {"52.25", "52.25"}, "104.5"},
        {"0.05", 3, "0", "0", {"0.02", "0.02", "0.01"}, "0.05"},
    };
    for (const auto& c : casos) {
        TCondicaoPagamento condicao;
        for (int i = 0; i < c.parcelas; ++i)
            condicao.Dias << 30 * (i + 1);
        condicao.Acrescimo = C(c.acrescimo);
        condicao.Desconto = C(c.desconto);
        const TCalculoParcelas r = CalcularParcelas(C(c.valor), condicao, QDate(2024, 5, 20));
        EXPECT_TRUE(r.Recusa.isEmpty()) << c.valor;
        EXPECT_EQ(Valores(r), c.esperado) << c.valor;
        EXPECT_EQ(r.TotalNota, C(c.total)) << c.valor;
    }
}

// No split makes a title of R$ 0,00 or less, which could never be settled: an amount of nothing, one that
// does not give each term a cent, one whose common instalment rounds up past it (the last left at -0,01), and
// a rest of two cents beside a kept instalment.
TEST(RegraDeParcelas, NenhumaParcelaDeZeroOuMenos) {
    const struct {
        const char *valor, *desconto;
        int prazos;
        TParcelasMantidas mantidas;
        const char* recusa;
    } casos[] = {
        {"-10", "0", 1, {}, "O valor a parcelar, R$ 0,00, não se divide em 1 parcela de ao menos R$ 0,01"},
        {"10", "100", 1, {}, "O valor a parcelar, R$ 0,00, não se divide em 1 parcela de ao menos R$ 0,01"},
        {"0.02", "0", 3, {}, "O valor a parcelar, R$ 0,02, não se divide em 3 parcelas de ao menos R$ 0,01"},
        {"0.03", "0", 5, {}, "O valor a parcelar, R$ 0,03, não se divide em 5 parcelas de ao menos R$ 0,01"},
        {"100",
         "0",
         3,
         {1, C("99.98")},
         "O valor a parcelar, R$ 0,02, não se divide em 3 parcelas de ao menos R$ 0,01"},
    };
    for (const auto& c : casos) {
        TCondicaoPagamento condicao;
        for (int i = 0; i < c.prazos; ++i)
            condicao.Dias << 30 * (i + 1);
        condicao.Desconto = C(c.desconto);
        const TCalculoParcelas r = CalcularParcelas(C(c.valor), condicao, QDate(2024, 5, 20), c.mantidas);
        EXPECT_TRUE(r.Parcelas.isEmpty()) << c.valor;
        EXPECT_TRUE(r.Recusa.startsWith(QString::fromUtf8(c.recusa))) << r.Recusa.toStdString();
    }
}

TEST(RegraDeParcelas, RecusasSemPrazoEAbaixoDaMinima) {
    TCondicaoPagamento semPrazo;
    EXPECT_TRUE(CalcularParcelas(100, semPrazo, QDate(2024, 5, 20))
                    .Recusa.contains(QStringLiteral("Quantidades de parcelas abaixo de 1")));

    TCondicaoPagamento minima;
    minima.Dias = {30, 60, 90};
    minima.ParcelaMinima = 50;
    const TCalculoParcelas r = CalcularParcelas(100, minima, QDate(2024, 5, 20));
    EXPECT_TRUE(r.Parcelas.isEmpty());
    EXPECT_TRUE(r.Recusa.contains(QStringLiteral("Parcela minima exigida...: R$ 50,00")))
        << r.Recusa.toStdString();
    EXPECT_TRUE(r.Recusa.contains(QStringLiteral("Parcela do cliente.......: R$ 33,33")));
}

// The rest split beside instalments kept makes, with them, what the add-up check takes a sale of that many
// instalments to bill, over every total from 10,00 to 1.000,00 at a surcharge or discount that leaves half
// a cent (a sale of 101,50 at +3 % splits 104,545). The first of two instalments is kept, and the rest is
// split again in two, at the same total and after a unit of 1,50 was added.
TEST(RegraDeParcelas, RestanteComAsMantidasSomaOQueAConferenciaEspera) {
    const struct {
        const char* acrescimo;
        const char* desconto;
    } formas[] = {{"3", "0"}, {"5", "0"}, {"0", "2.5"}};
    for (const auto& f : formas) {
        TCondicaoPagamento condicao;
        condicao.Dias = {30, 60};
        condicao.Acrescimo = C(f.acrescimo);
        condicao.Desconto = C(f.desconto);
        int recusadas = 0;
        for (int centavos = 1000; centavos <= 100000; ++centavos) {
            const Currency total = Currency(centavos) / 100;
            for (const Currency acrescido : {Currency(), C("1.5")}) {
                const TCalculoParcelas antes = CalcularParcelas(total, condicao, QDate(2024, 5, 20));
                const TParcelasMantidas mantidas{1, antes.Parcelas[0].Valor};
                const TCalculoParcelas resto =
                    CalcularParcelas(total + acrescido, condicao, QDate(2024, 5, 20), mantidas);
                Currency soma = mantidas.Soma;
                for (const TParcela& p : resto.Parcelas)
                    soma += p.Valor;
                if (soma != TotalDasParcelas(ValorAParcelar(total + acrescido, condicao), 3) &&
                    ++recusadas <= 3)
                    ADD_FAILURE() << f.acrescimo << "/" << f.desconto << " "
                                  << total.ToString(2).toStdString() << "+"
                                  << acrescido.ToString(2).toStdString() << ": "
                                  << soma.ToString(2).toStdString();
            }
        }
        EXPECT_EQ(recusadas, 0) << f.acrescimo << "/" << f.desconto;
    }
}

TEST(RegraDeParcelas, Vencimentos) {
    struct {
        QDate emissao;
        int dias, diaFixo;
        QDate esperado;
    } casos[] = {
        {QDate(2024, 5, 20), 30, 10, QDate(2024, 6, 10)}, {QDate(2024, 5, 20), 60, 10, QDate(2024, 7, 10)},
        {QDate(2024, 5, 20), 30, 0, QDate(2024, 6, 19)},  {QDate(2024, 5, 20), 0, 0, QDate(2024, 5, 20)},
        {QDate(2024, 5, 20), 30, 31, QDate(2024, 6, 30)}, // June has 30 days
        {QDate(2024, 1, 20), 30, 30, QDate(2024, 2, 29)}, // leap February
        {QDate(2023, 1, 20), 30, 31, QDate(2023, 2, 28)}, {QDate(2024, 5, 20), 30, 15, QDate(2024, 6, 15)},
    };
    for (const auto& c : casos)
        EXPECT_EQ(VencimentoParcela(c.emissao, c.dias, c.diaFixo), c.esperado)
            << c.emissao.toString().toStdString() << " " << c.dias << " " << c.diaFixo;
}

// An open express sale 500 of company 1 (issued 20/05/2024, customer 3) with payment form 9 of its own.
class GeracaoParcelas : public TSessaoDemo {
protected:
    void SetUp() override {
        TSessaoDemo::SetUp();
        GSistema->SetEmpresa(1);
        banco->Executar({
            QStringLiteral("INSERT INTO CAD_FORMAPAGTO (CODIGO, NOME, ACRESCIMO, DESCONTO, VENCIMENTO_DIA, "
                           "PARCELAMINIMA) VALUES (9, 'TESTE', 0, 0, 0, 0)"),
            QStringLiteral(
                "INSERT INTO VENDAS (CODIGO, EMPRESA, EMISSAO, TIPONF, STATUS, CLIENTE, VENDEDOR, "
                "FORMAPAGTO, TOTAL_NF) VALUES (500, 1, '2024-05-20', 'VENDAEXPRESSA', 'N', 3, 1, 9, 100)"),
        });
    }
    void Prazos(const QList<int>& dias, int diaFixo = 0, const char* minima = "0") {
        Con().ExecSQL(QStringLiteral("DELETE FROM CAD_FORMAPAGTODIAS WHERE CODIGO = 9"));
        for (int d : dias)
            Con().ExecSQL(QStringLiteral("INSERT INTO CAD_FORMAPAGTODIAS (CODIGO, DIAS) VALUES (9, :D)"),
                          {{QStringLiteral("D"), d}});
        Params p{{QStringLiteral("DIA"), diaFixo}};
        p.ParamByName(QStringLiteral("MIN")).SetAsCurrency(C(minima));
        Con().ExecSQL(QStringLiteral("UPDATE CAD_FORMAPAGTO SET VENCIMENTO_DIA = :DIA, PARCELAMINIMA = :MIN "
                                     "WHERE CODIGO = 9"),
                      p);
    }
    // Sale 500 again, of `total`, with no instalment and never split, its form at +`acrescimo` % and
    // -`desconto` % and `situacao` set on it ("STATUS = 'N'").
    void NovaVenda(const char* total, const char* acrescimo, const char* situacao,
                   const char* desconto = "0") {
        Params forma;
        forma.ParamByName(QStringLiteral("ACRESCIMO")).SetAsCurrency(C(acrescimo));
        forma.ParamByName(QStringLiteral("DESCONTO")).SetAsCurrency(C(desconto));
        Con().ExecSQL(
            QStringLiteral(
                "UPDATE CAD_FORMAPAGTO SET ACRESCIMO = :ACRESCIMO, DESCONTO = :DESCONTO WHERE CODIGO = 9"),
            forma);
        Params venda;
        venda.ParamByName(QStringLiteral("T")).SetAsCurrency(C(total));
        Con().ExecSQL(QStringLiteral("DELETE FROM FIN_CTARECEBER WHERE IDVENDA = 500"));
        Con().ExecSQL(QStringLiteral("UPDATE VENDAS SET %1, TOTAL_NF = :T, GERACAO_FORMAPAGTO = NULL WHERE "
                                     "CODIGO = 500")
                          .arg(QLatin1String(situacao)),
                      venda);
    }
    // `anterior`, closed, brought up to this version by the installer's script and made the session's
    // database: what the script said.
    QString Atualizar(std::unique_ptr<TBancoTeste> anterior) {
        anterior->Conexao().Close();
        QProcess script;
        script.start(
            QStringLiteral("bash"),
            {QStringLiteral(VELORA_SOURCE_DIR "/scripts/preparar-instalacao.sh"), anterior->Arquivo()});
        EXPECT_TRUE(script.waitForFinished(300000));
        EXPECT_EQ(script.exitCode(), 0) << script.readAllStandardError().toStdString();
        anterior->Conexao().Open(anterior->Parametros());
        banco = std::move(anterior);
        GConexao = &banco->Conexao();
        return QString::fromUtf8(script.readAllStandardOutput());
    }
    // Sale `venda`, concluded with invoice 77 on three printed boletos of 21,63 split at +3 % from 63,00,
    // bills what they bill and nothing more: the add-up check agrees, "Excluir Parcelas" keeps them with
    // nothing to split beyond them, and "Gerar Parcelas" splits nothing. With its third boleto set free,
    // deleted and split again, it still bills 64,89.
    void CobraOQueAsTresImpressasCobram(int venda) {
        EXPECT_EQ(TGeracaoParcelas::ConferirTotal(venda), QString());
        EXPECT_FALSE(TGeracaoParcelas::Excluir(venda));
        EXPECT_TRUE(mensagens->Mensagens.last().texto.contains(
            QStringLiteral("Elas somam R$ 64,89, e o valor a parcelar da venda é R$ 64,89")))
            << mensagens->Mensagens.last().texto.toStdString();
        EXPECT_FALSE(TGeracaoParcelas::Gerar(venda, 63, 77));
        EXPECT_EQ(TGeracaoParcelas::Quantidade(venda), 3);

        Con().ExecSQL(QStringLiteral("UPDATE FIN_CTARECEBER SET GERARBOLETO = 'N' WHERE DOCUMENTO = :D"),
                      {{QStringLiteral("D"), QStringLiteral("%1/003").arg(venda)}});
        mensagens->Respostas = {true};
        ASSERT_TRUE(TGeracaoParcelas::Excluir(venda));
        ASSERT_TRUE(TGeracaoParcelas::Gerar(venda, 63, 77));
        EXPECT_EQ(TGeracaoParcelas::Soma(venda), C("64.89"));
        EXPECT_EQ(TGeracaoParcelas::ConferirTotal(venda), QString());
    }
    // "DOCUMENTO VENCIMENTO VALOR QUITADO" of the sale's rows.
    QStringList Parcelas() {
        QStringList r;
        const ResultSet rs = Con().Query(QStringLiteral(
            "SELECT DOCUMENTO, VENCIMENTO, VALOR, QUITADO, DATA_PAGTO, VALOR_PAGO, CLIENTE, "
            "VENDEDOR, FORMA_PAGTO, DATA, EMPRESA, TIPO FROM FIN_CTARECEBER WHERE IDVENDA = 500 "
            "ORDER BY PARCELA"));
        for (const auto& l : rs.Linhas) {
            EXPECT_EQ(l[6].toInt(), 3);
            EXPECT_EQ(l[7].toInt(), 1);
            EXPECT_EQ(l[8].toInt(), 9);
            EXPECT_EQ(l[9].toDate(), QDate(2024, 5, 20));
            EXPECT_EQ(l[10].toInt(), 1);
            EXPECT_EQ(l[11].toString(), QStringLiteral("RECEBER"));
            QString s = l[0].toString() + QLatin1Char(' ') +
                        l[1].toDate().toString(QStringLiteral("dd/MM/yyyy")) + QLatin1Char(' ') +
                        l[2].value<Currency>().ToString(2) + QLatin1Char(' ') + l[3].toString();
            if (!l[4].isNull())
                s += QLatin1Char(' ') + l[4].toDate().toString(QStringLiteral("dd/MM")) + QLatin1Char(' ') +
                     l[5].value<Currency>().ToString(2);
            r << s;
        }
        return r;
    }
    TMensageiroTeste::Instalado mensagens;
};

TEST_F(GeracaoParcelas, GravaUmaLinhaPorPrazoComDiaFixo) {
    Prazos({60, 30}, 10);
    ASSERT_TRUE(TGeracaoParcelas::Gerar(500, 100));
    EXPECT_EQ(Parcelas(), (QStringList{QStringLiteral("500/001 10/06/2024 50.00 N"),
                                       QStringLiteral("500/002 10/07/2024 50.00 N")}));
    EXPECT_EQ(TGeracaoParcelas::Soma(500), C("100"));

    // A second generation is refused until the rows are deleted.
    EXPECT_FALSE(TGeracaoParcelas::Gerar(500, 100));
    EXPECT_EQ(mensagens->Mensagens.last().texto, QStringLiteral("Fatura já existe"));
    mensagens->Respostas = {true};
    ASSERT_TRUE(TGeracaoParcelas::Excluir(500));
    EXPECT_TRUE(mensagens->Textos().join(QLatin1Char('|')).contains(QStringLiteral("Excluir faturas?")));
    EXPECT_TRUE(Parcelas().isEmpty());
    EXPECT_FALSE(TGeracaoParcelas::Excluir(500));
    EXPECT_EQ(mensagens->Mensagens.last().texto, QStringLiteral("não há dados para excluir"));
}

TEST_F(GeracaoParcelas, DiaFixoAlemDoFimDoMes) {
    Prazos({30, 60, 90}, 31);
    ASSERT_TRUE(TGeracaoParcelas::Gerar(500, 100));
    EXPECT_EQ(Parcelas(), (QStringList{QStringLiteral("500/001 30/06/2024 33.33 N"),
                                       QStringLiteral("500/002 31/07/2024 33.33 N"),
                                       QStringLiteral("500/003 31/08/2024 33.34 N")}));
}

TEST_F(GeracaoParcelas, PrazoZeroQuitadoComPagamento) {
    Prazos({0, 30});
    ASSERT_TRUE(TGeracaoParcelas::Gerar(500, 200));
    EXPECT_EQ(Parcelas(), (QStringList{QStringLiteral("500/001 20/05/2024 100.00 S 20/05 100.00"),
                                       QStringLiteral("500/002 19/06/2024 100.00 N")}));

    // A settled instalment is never deleted with the others.
    mensagens->Respostas = {true};
    EXPECT_FALSE(TGeracaoParcelas::Excluir(500));
    EXPECT_EQ(Parcelas().size(), 2);
    EXPECT_FALSE(mensagens->Textos().join(QLatin1Char('|')).contains(QStringLiteral("Excluir faturas?")));
}

// The instalments are checked against the sale's total as stored now, with the surcharge of the payment
// form they were split by (a card sale at +3 % adds up at 103,00 for its 100,00): a total changed since
// names the difference, and the instalments settled on issue that must be reversed before a new split.
TEST_F(GeracaoParcelas, ParcelasConferidasComOTotalDaVenda) {
    Prazos({0, 0, 30});
    Con().ExecSQL(QStringLiteral("UPDATE CAD_FORMAPAGTO SET ACRESCIMO = 3 WHERE CODIGO = 9"));
    ASSERT_TRUE(TGeracaoParcelas::Gerar(500, 100));
    ASSERT_EQ(TGeracaoParcelas::Soma(500), C("103"));
    const struct {
        const char* sql;
        QString recusa; // empty: they add up
    } casos[] = {
        {"UPDATE VENDAS SET TOTAL_NF = 100", {}},
        {"UPDATE VENDAS SET TOTAL_NF = 110",
         QStringLiteral(
             "As parcelas somam R$ 103,00, mas o valor a parcelar é R$ 113,30: faltam R$ 10,30 nas "
             "parcelas. Exclua as parcelas e gere-as novamente pelo total da venda.\r\nAs parcelas "
             "500/001 e 500/002 estão quitadas: estorne as baixas delas (Financeiro > Receber - "
             "Baixar, \"Estornar\") antes de excluir as parcelas.")},
        // The sale's payment form changed afterwards: the instalments keep the one they were split by.
        {"UPDATE VENDAS SET TOTAL_NF = 100, FORMAPAGTO = 4", {}},
    };
    for (const auto& c : casos) {
        Con().ExecSQL(QString::fromLatin1(c.sql) + QStringLiteral(" WHERE CODIGO = 500"));
        EXPECT_EQ(TGeracaoParcelas::ConferirTotal(500), c.recusa) << c.sql;
    }
}

// An instalment the customer or a bank holds (paid, boleto printed or its nosso número given, in a
// remittance, discounted, in protest) never goes with the others: "Excluir Parcelas" (the express sale's, and
// the invoice's on a sale concluded with its number) refuses over a paid one and keeps the others, naming
// them and what is left to split; the sale's "Excluir" refuses naming them. A plain one goes.
TEST_F(GeracaoParcelas, ParcelaDoClienteOuDoBancoFicaAoExcluir) {
    const struct {
        const char* estado; // of 500/001; nullptr: plain
        const char* motivo; // nullptr: paid
    } estados[] = {
        {"QUITADO = 'S', DATA_PAGTO = '2024-06-01', VALOR_PAGO = 50", nullptr},
        {"GERARBOLETO = 'S', NOSSONUMERO = '5'", "boleto impresso"},
        {"NOSSONUMERO = '5'", "boleto impresso"},
        {"GERARREMESSA = 'S', NOSSONUMERO = '7'", "enviada ao banco em remessa"},
        {"REMESSA = 1", "enviada ao banco em remessa"},
        {"DESCONTADO = 'S'", "descontada em borderô"},
        {"PROTESTOSTATUS = 'CARTORIO'", "em protesto"},
        {nullptr, nullptr},
    };
    enum class Caminho { ExcluirParcelasVendaExpressa, ExcluirParcelasNFeConcluida, ExcluirVendaExpressa };
    Prazos({30, 60});
    for (const Caminho caminho : {Caminho::ExcluirParcelasVendaExpressa, Caminho::ExcluirParcelasNFeConcluida,
                                  Caminho::ExcluirVendaExpressa})
        for (const auto& e : estados) {
            SCOPED_TRACE(QStringLiteral("caminho %1, %2")
                             .arg(int(caminho))
                             .arg(QString::fromUtf8(e.estado ? e.estado : "comum"))
                             .toStdString());
            // The case before may have left 500/001 paid: reversed first, as a paid one is deleted by nobody.
            banco->Executar(
                {QStringLiteral(
                     "UPDATE FIN_CTARECEBER SET QUITADO = 'N', DATA_PAGTO = NULL, VALOR_PAGO = NULL "
                     "WHERE IDVENDA = 500"),
                 QStringLiteral("DELETE FROM FIN_CTARECEBER WHERE IDVENDA = 500"),
                 QStringLiteral("DELETE FROM VENDAS WHERE CODIGO = 500"),
                 QStringLiteral("INSERT INTO VENDAS (CODIGO, EMPRESA, EMISSAO, TIPONF, STATUS, CLIENTE, "
                                "VENDEDOR, FORMAPAGTO, TOTAL_NF, NOTAFISCAL) VALUES (500, 1, "
                                "'2024-05-20', 'VENDAEXPRESSA', 'N', 3, 1, 9, 100, 0)")});
            ASSERT_TRUE(TGeracaoParcelas::Gerar(500, 100));
            if (caminho == Caminho::ExcluirParcelasNFeConcluida)
                Con().ExecSQL(QStringLiteral(
                    "UPDATE VENDAS SET TIPONF = 'NFE', STATUS = 'S', NOTAFISCAL = 42 WHERE CODIGO = 500"));
            if (e.estado)
                Con().ExecSQL(QStringLiteral("UPDATE FIN_CTARECEBER SET %1 WHERE DOCUMENTO = '500/001'")
                                  .arg(QString::fromUtf8(e.estado)));
            mensagens->Mensagens.clear();
            mensagens->Respostas = {true};
            const QString linha = QStringLiteral("Documento 500/001, vencimento 19/06/2024: ") +
                                  QString::fromUtf8(e.motivo ? e.motivo : "");
            if (caminho == Caminho::ExcluirVendaExpressa) {
                const bool excluida = TVendaExpressa::Excluir(500);
                const int vendas =
                    Con()
                        .QueryValue(QStringLiteral("SELECT COUNT(*) FROM VENDAS WHERE CODIGO = 500"))
                        .toInt();
                if (!e.estado) {
                    EXPECT_TRUE(excluida);
                    EXPECT_EQ(vendas, 0);
                    EXPECT_TRUE(Parcelas().isEmpty());
                    continue;
                }
                EXPECT_FALSE(excluida);
                EXPECT_EQ(vendas, 1);
                EXPECT_EQ(Parcelas().size(), 2);
                ASSERT_EQ(mensagens->Mensagens.size(), 1) << mensagens->Textos().join('|').toStdString();
                EXPECT_FALSE(mensagens->Mensagens[0].pergunta);
                EXPECT_EQ(
                    mensagens->Mensagens[0].texto,
                    e.motivo
                        ? QStringLiteral("A venda 500 não pode ser excluída: a parcela 500/001 (%1) está "
                                         "com o cliente ou com o banco, que a cobra. Para mudar a venda, "
                                         "altere-a e use \"Excluir Parcelas\": essa fica e só as demais "
                                         "são refeitas. Para desfazê-la, peça antes ao banco a baixa do "
                                         "boleto e exclua o título em Financeiro > Receber - Lançamento.")
                              .arg(QString::fromUtf8(e.motivo))
                        : QStringLiteral("A venda possui parcelas quitadas (500/001): estorne as baixas "
                                         "delas (Financeiro > Receber - Baixar, \"Estornar\") antes de "
                                         "excluir a venda."));
                continue;
            }
            const bool excluidas =
                TGeracaoParcelas::Excluir(500, caminho == Caminho::ExcluirParcelasVendaExpressa);
            if (!e.estado) {
                EXPECT_TRUE(excluidas);
                EXPECT_TRUE(Parcelas().isEmpty());
                EXPECT_EQ(mensagens->Textos(), QStringList{QStringLiteral("Excluir faturas?")});
                continue;
            }
            if (!e.motivo) {
                EXPECT_FALSE(excluidas);
                EXPECT_EQ(Parcelas().size(), 2);
                continue;
            }
            EXPECT_TRUE(excluidas);
            EXPECT_EQ(Parcelas().size(), 1);
            EXPECT_TRUE(Parcelas().value(0).startsWith(QStringLiteral("500/001 19/06/2024 50.00")));
            ASSERT_EQ(mensagens->Mensagens.size(), 2) << mensagens->Textos().join('|').toStdString();
            EXPECT_EQ(mensagens->Mensagens[0].texto,
                      QStringLiteral("Esta parcela fica, porque está com o cliente ou com o banco:\r\n") +
                          linha + QStringLiteral("\r\n\r\nExcluir as demais faturas?"));
            EXPECT_EQ(
                mensagens->Mensagens[1].texto,
                QStringLiteral("As demais parcelas foram excluídas. Esta parcela fica, porque está com o "
                               "cliente ou com o banco, que a cobra:\r\n") +
                    linha +
                    QStringLiteral(
                        "\r\n\r\n\"Gerar Parcelas\" parcela só o restante do valor a parcelar da "
                        "venda: R$ 100,00 - R$ 50,00 = R$ 50,00. Para parcelar o valor todo de novo, "
                        "peça antes ao banco a baixa do título e exclua o título em Financeiro > "
                        "Receber - Lançamento."));
        }
}

// A boleto printed on another seat while the question is open is judged with the sale held: "Excluir
// Parcelas" keeps it and names it, and the sale's "Excluir" is refused naming it.
TEST_F(GeracaoParcelas, BoletoImpressoDuranteAPerguntaFica) {
    Prazos({30, 60});
    for (const bool venda : {false, true}) {
        SCOPED_TRACE(venda ? "Excluir da venda" : "Excluir Parcelas");
        Con().ExecSQL(QStringLiteral("DELETE FROM FIN_CTARECEBER WHERE IDVENDA = 500"));
        ASSERT_TRUE(TGeracaoParcelas::Gerar(500, 100));
        mensagens->Mensagens.clear();
        mensagens->Responder = [this](const QString&) {
            Con().ExecSQL(QStringLiteral("UPDATE FIN_CTARECEBER SET GERARBOLETO = 'S', NOSSONUMERO = '8' "
                                         "WHERE DOCUMENTO = '500/001'"));
            return true;
        };
        EXPECT_NE(venda ? TVendaExpressa::Excluir(500) : TGeracaoParcelas::Excluir(500, true), venda);
        mensagens->Responder = nullptr;
        EXPECT_EQ(Con().QueryValue(QStringLiteral("SELECT COUNT(*) FROM VENDAS WHERE CODIGO = 500")).toInt(),
                  1);
        EXPECT_EQ(Parcelas().size(), venda ? 2 : 1);
        EXPECT_TRUE(Parcelas().value(0).startsWith(QStringLiteral("500/001 ")));
        ASSERT_EQ(mensagens->Mensagens.size(), 2) << mensagens->Textos().join('|').toStdString();
        EXPECT_TRUE(mensagens->Mensagens[1].texto.contains(
            venda ? QStringLiteral("a parcela 500/001 (boleto impresso) está com o cliente ou com o banco")
                  : QStringLiteral("Documento 500/001, vencimento 19/06/2024: boleto impresso")))
            << mensagens->Mensagens[1].texto.toStdString();
    }
}

// After "Excluir Parcelas" kept an instalment the bank holds, the split again bills only the rest, numbered
// after it, and the sale then adds up and concludes; a second "Excluir Parcelas" with only those left
// deletes nothing and says so.
TEST_F(GeracaoParcelas, ParcelasGeradasDeNovoSoPeloRestanteDasMantidas) {
    Prazos({30, 60});
    ASSERT_TRUE(TGeracaoParcelas::Gerar(500, 100));
    Con().ExecSQL(
        QStringLiteral("UPDATE FIN_CTARECEBER SET GERARBOLETO = 'S', NOSSONUMERO = '5' WHERE DOCUMENTO = "
                       "'500/001'"));
    // A unit added: the sale's total is now 130,00.
    Con().ExecSQL(QStringLiteral("UPDATE VENDAS SET TOTAL_NF = 130 WHERE CODIGO = 500"));
    EXPECT_FALSE(TGeracaoParcelas::ConferirTotal(500).isEmpty());
    // A free instalment is still there: no second split over it.
    EXPECT_FALSE(TGeracaoParcelas::Gerar(500, 130));
    EXPECT_EQ(mensagens->Mensagens.last().texto, QStringLiteral("Fatura já existe"));
    mensagens->Respostas = {true};
    ASSERT_TRUE(TGeracaoParcelas::Excluir(500, true));
    EXPECT_TRUE(mensagens->Mensagens.last().texto.contains(QStringLiteral(
        "parcela só o restante do valor a parcelar da venda: R$ 130,00 - R$ 50,00 = R$ 80,00.")))
        << mensagens->Mensagens.last().texto.toStdString();
    ASSERT_TRUE(TGeracaoParcelas::Gerar(500, 130));
    EXPECT_EQ(Parcelas(), (QStringList{QStringLiteral("500/001 19/06/2024 50.00 N"),
                                       QStringLiteral("500/002 19/06/2024 40.00 N"),
                                       QStringLiteral("500/003 19/07/2024 40.00 N")}));
    EXPECT_EQ(TGeracaoParcelas::ConferirTotal(500), QString());

    // Printed too: nothing left to delete, and nothing left to split.
    Con().ExecSQL(QStringLiteral("UPDATE FIN_CTARECEBER SET GERARBOLETO = 'S' WHERE IDVENDA = 500"));
    mensagens->Mensagens.clear();
    EXPECT_FALSE(TGeracaoParcelas::Excluir(500, true));
    EXPECT_EQ(Parcelas().size(), 3);
    ASSERT_EQ(mensagens->Mensagens.size(), 1);
    EXPECT_FALSE(mensagens->Mensagens[0].pergunta);
    EXPECT_TRUE(mensagens->Mensagens[0].texto.startsWith(
        QStringLiteral("Nenhuma parcela foi excluída. Estas parcelas ficam, porque estão com o cliente ou "
                       "com o banco, que as "
                       "cobra:\r\nDocumento 500/001, vencimento 19/06/2024: boleto impresso\r\n")))
        << mensagens->Mensagens[0].texto.toStdString();
    EXPECT_TRUE(mensagens->Mensagens[0].texto.contains(
        QStringLiteral("Elas somam R$ 130,00, e o valor a parcelar da venda é R$ 130,00: não há o que "
                       "parcelar além delas.")));
    EXPECT_FALSE(TGeracaoParcelas::Gerar(500, 130));
    EXPECT_EQ(
        mensagens->Mensagens.last().texto,
        QStringLiteral("Fatura já existe. As parcelas que ficaram somam R$ 130,00, e o valor a parcelar "
                       "da venda é R$ 130,00: não há o que parcelar além delas."));
}

// The instalments are judged by the surcharge they were split with: a form changed from 3 % to 5 % since
// leaves an untouched sale of 63,00 (split to 64,89) as it was. Rows that do not say it are judged by the
// sale's record of its split, and only a sale that says it nowhere by the form as it is now.
TEST_F(GeracaoParcelas, ParcelasJulgadasPeloAcrescimoComQueForamGeradas) {
    Prazos({30, 60});
    Con().ExecSQL(QStringLiteral("UPDATE CAD_FORMAPAGTO SET ACRESCIMO = 3 WHERE CODIGO = 9"));
    Con().ExecSQL(QStringLiteral("UPDATE VENDAS SET TOTAL_NF = 63 WHERE CODIGO = 500"));
    ASSERT_TRUE(TGeracaoParcelas::Gerar(500, 63));
    ASSERT_EQ(TGeracaoParcelas::Soma(500), C("64.89"));
    Con().ExecSQL(QStringLiteral("UPDATE CAD_FORMAPAGTO SET ACRESCIMO = 5 WHERE CODIGO = 9"));
    EXPECT_EQ(TGeracaoParcelas::ConferirTotal(500), QString());
    // A total changed since is still told, at the surcharge they were split with.
    Con().ExecSQL(QStringLiteral("UPDATE VENDAS SET TOTAL_NF = 70 WHERE CODIGO = 500"));
    EXPECT_TRUE(TGeracaoParcelas::ConferirTotal(500).startsWith(
        QStringLiteral("As parcelas somam R$ 64,89, mas o valor a parcelar é R$ 72,10: faltam R$ 7,21")))
        << TGeracaoParcelas::ConferirTotal(500).toStdString();
    Con().ExecSQL(QStringLiteral("UPDATE VENDAS SET TOTAL_NF = 63 WHERE CODIGO = 500"));
    Con().ExecSQL(QStringLiteral(
        "UPDATE FIN_CTARECEBER SET GERACAO_ACRESCIMO = NULL, GERACAO_DESCONTO = NULL WHERE IDVENDA = 500"));
    EXPECT_EQ(TGeracaoParcelas::ConferirTotal(500), QString());
    Con().ExecSQL(QStringLiteral("UPDATE VENDAS SET GERACAO_FORMAPAGTO = NULL, GERACAO_ACRESCIMO = NULL, "
                                 "GERACAO_DESCONTO = NULL WHERE CODIGO = 500"));
    EXPECT_TRUE(TGeracaoParcelas::ConferirTotal(500).startsWith(
        QStringLiteral("As parcelas somam R$ 64,89, mas o valor a parcelar é R$ 66,15: faltam R$ 1,26")))
        << TGeracaoParcelas::ConferirTotal(500).toStdString();
}

// One rule for what is left to split: with an instalment the bank holds kept, the notice after "Excluir
// Parcelas" names what "Gerar Parcelas" then splits, and the sale adds up and concludes. Amounts whose
// surcharge or discount leaves half a cent had the rest split to one cent less than the check asked, and
// an express sale (its values read-only, its delete refused over the printed boleto) could not be concluded.
TEST_F(GeracaoParcelas, RestanteParceladoPassaNaConferenciaEConclui) {
    const struct {
        const char *acrescimo, *desconto, *antes, *depois;
        const char* aviso; // "total - mantida = resto"
        QStringList novas;
    } casos[] = {
        {"3",
         "0",
         "100",
         "101.5",
         "R$ 104,55 - R$ 51,50 = R$ 53,05",
         {QStringLiteral("26.52"), QStringLiteral("26.53")}},
        {"3",
         "0",
         "10.5",
         "10.5",
         "R$ 10,82 - R$ 5,41 = R$ 5,41",
         {QStringLiteral("2.70"), QStringLiteral("2.71")}},
        {"0",
         "2.5",
         "100.2",
         "100.2",
         "R$ 97,70 - R$ 48,85 = R$ 48,85",
         {QStringLiteral("24.42"), QStringLiteral("24.43")}},
    };
    Prazos({30, 60});
    for (const auto& c : casos) {
        SCOPED_TRACE(c.aviso);
        Params p;
        p.ParamByName(QStringLiteral("ACRESCIMO")).SetAsCurrency(C(c.acrescimo));
        p.ParamByName(QStringLiteral("DESCONTO")).SetAsCurrency(C(c.desconto));
        Con().ExecSQL(QStringLiteral("UPDATE CAD_FORMAPAGTO SET ACRESCIMO = :ACRESCIMO, DESCONTO = :DESCONTO "
                                     "WHERE CODIGO = 9"),
                      p);
        Params total;
        total.ParamByName(QStringLiteral("T")).SetAsCurrency(C(c.antes));
        Con().ExecSQL(QStringLiteral("DELETE FROM FIN_CTARECEBER WHERE IDVENDA = 500"));
        Con().ExecSQL(
            QStringLiteral("UPDATE VENDAS SET STATUS = 'N', TOTAL_NF = :T, GERACAO_FORMAPAGTO = NULL "
                           "WHERE CODIGO = 500"),
            total);
        ASSERT_TRUE(TGeracaoParcelas::Gerar(500, C(c.antes)));
        Con().ExecSQL(QStringLiteral(
            "UPDATE FIN_CTARECEBER SET GERARBOLETO = 'S', NOSSONUMERO = '5' WHERE DOCUMENTO = '500/001'"));
        total.ParamByName(QStringLiteral("T")).SetAsCurrency(C(c.depois));
        Con().ExecSQL(QStringLiteral("UPDATE VENDAS SET TOTAL_NF = :T WHERE CODIGO = 500"), total);

        mensagens->Mensagens.clear();
        mensagens->Respostas = {true};
        ASSERT_TRUE(TGeracaoParcelas::Excluir(500, true));
        EXPECT_TRUE(mensagens->Mensagens.last().texto.contains(QString::fromUtf8(c.aviso)))
            << mensagens->Mensagens.last().texto.toStdString();
        ASSERT_TRUE(TGeracaoParcelas::Gerar(500, C(c.depois)));
        const QStringList parcelas = Parcelas();
        ASSERT_EQ(parcelas.size(), 3);
        for (int i = 0; i < 2; ++i)
            EXPECT_EQ(parcelas[i + 1].section(QLatin1Char(' '), 2, 2), c.novas[i]);
        EXPECT_EQ(TGeracaoParcelas::ConferirTotal(500), QString());
        mensagens->Respostas = {true};
        EXPECT_TRUE(TVendaExpressa::FecharVenda(500)) << mensagens->Textos().join('|').toStdString();
    }
}

// Instalments all printed at +3 % stay as they are once the form goes to +5 %: "Excluir Parcelas" says there
// is nothing left to split, and "Gerar Parcelas" (F3 on the invoice's dialog too) splits nothing. It had
// billed three titles of 0,42 beyond the invoice, at the form's surcharge of today.
TEST_F(GeracaoParcelas, NadaParceladoAlemDasMantidasQuandoAFormaMuda) {
    Prazos({30, 60, 90});
    Con().ExecSQL(QStringLiteral("UPDATE CAD_FORMAPAGTO SET ACRESCIMO = 3 WHERE CODIGO = 9"));
    Con().ExecSQL(QStringLiteral("UPDATE VENDAS SET TOTAL_NF = 63 WHERE CODIGO = 500"));
    ASSERT_TRUE(TGeracaoParcelas::Gerar(500, 63));
    Con().ExecSQL(QStringLiteral("UPDATE FIN_CTARECEBER SET GERARBOLETO = 'S' WHERE IDVENDA = 500"));
    Con().ExecSQL(QStringLiteral("UPDATE CAD_FORMAPAGTO SET ACRESCIMO = 5 WHERE CODIGO = 9"));
    const QString nada = QStringLiteral("R$ 64,89, e o valor a parcelar da venda é R$ 64,89: não há o que "
                                        "parcelar além delas.");
    EXPECT_EQ(TGeracaoParcelas::ConferirTotal(500), QString());
    EXPECT_FALSE(TGeracaoParcelas::Excluir(500, true));
    EXPECT_TRUE(mensagens->Mensagens.last().texto.contains(QStringLiteral("Elas somam ") + nada))
        << mensagens->Mensagens.last().texto.toStdString();
    // The sale concluded with its invoice: the invoice's dialog splits with the invoice number.
    Con().ExecSQL(QStringLiteral("UPDATE VENDAS SET STATUS = 'S' WHERE CODIGO = 500"));
    EXPECT_FALSE(TGeracaoParcelas::Gerar(500, 63, 77));
    EXPECT_EQ(mensagens->Mensagens.last().texto,
              QStringLiteral("Fatura já existe. As parcelas que ficaram somam ") + nada);
    EXPECT_EQ(Parcelas().size(), 3);
    EXPECT_EQ(TGeracaoParcelas::Soma(500), C("64.89"));
}

// Instalments that all stay (their boletos printed) and already bill the sale by the add-up check's own rule
// leave nothing to split, whatever a split over more of them would make of a half cent: "Excluir Parcelas"
// says so with one figure, and "Gerar Parcelas" writes nothing, on the open sale and on the invoice's dialog
// once it is concluded with invoice 77. A cent had been split beside them into titles of 0,00 and 0,01.
TEST_F(GeracaoParcelas, NadaParceladoQuandoAsMantidasJaCobramAVenda) {
    const struct {
        const char *total, *acrescimo;
        QList<int> antes, depois;
        const char* soma;
    } casos[] = {
        {"12.5", "3", {30, 60, 90}, {30, 60, 90}, "R$ 12,87"},
        {"10.45", "10", {30, 60, 90}, {30, 60, 90}, "R$ 11,49"},
        {"14.5", "3", {30, 60, 90, 120, 150}, {30, 60, 90, 120, 150}, "R$ 14,93"},
        // One printed 30-day instalment, the form now 30/60.
        {"11.5", "3", {30}, {30, 60}, "R$ 11,84"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.total);
        Prazos(c.antes);
        NovaVenda(c.total, c.acrescimo, "STATUS = 'N', NOTAFISCAL = 0");
        ASSERT_TRUE(TGeracaoParcelas::Gerar(500, C(c.total)));
        Con().ExecSQL(QStringLiteral("UPDATE FIN_CTARECEBER SET GERARBOLETO = 'S' WHERE IDVENDA = 500"));
        Prazos(c.depois);
        const QStringList parcelas = Parcelas();
        const QString nada =
            QStringLiteral("%1, e o valor a parcelar da venda é %1: não há o que parcelar além")
                .arg(QString::fromUtf8(c.soma));
        EXPECT_EQ(TGeracaoParcelas::ConferirTotal(500), QString());
        EXPECT_FALSE(TGeracaoParcelas::Excluir(500, true));
        EXPECT_TRUE(mensagens->Mensagens.last().texto.contains(QStringLiteral("soma ") + nada) ||
                    mensagens->Mensagens.last().texto.contains(QStringLiteral("somam ") + nada))
            << mensagens->Mensagens.last().texto.toStdString();
        EXPECT_FALSE(TGeracaoParcelas::Gerar(500, C(c.total)));
        EXPECT_TRUE(mensagens->Mensagens.last().texto.startsWith(
            QStringLiteral("Fatura já existe. As parcelas que ficaram somam ") + nada))
            << mensagens->Mensagens.last().texto.toStdString();
        Con().ExecSQL(QStringLiteral("UPDATE VENDAS SET STATUS = 'S', NOTAFISCAL = 77 WHERE CODIGO = 500"));
        EXPECT_FALSE(TGeracaoParcelas::Gerar(500, C(c.total), 77));
        EXPECT_EQ(Parcelas(), parcelas);
        EXPECT_EQ(TGeracaoParcelas::ConferirTotal(500), QString());
    }
}

// A concluded sale's instalments, all deleted and split again, bill what they billed at the surcharge they
// were split with, whatever the form says by then: an authorised NF-e's single instalment of 16,20 had been
// split again to 17,01 once the form went from 0 % to 5 %. A form chosen anew on the sale splits by its own.
TEST_F(GeracaoParcelas, ParcelasGeradasDeNovoCobramOQueCobravam) {
    const struct {
        const char *total, *acrescimo;
        QList<int> prazos;
        const char* soma;
    } casos[] = {
        {"16.2", "0", {30}, "16.20"},
        {"63", "3", {30, 60, 90}, "64.89"},
        {"127.5", "3", {30, 60, 90}, "131.32"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.total);
        Prazos(c.prazos);
        NovaVenda(c.total, c.acrescimo, "STATUS = 'S', NOTAFISCAL = 3, NFE_TRANSMITIDO = 'SIM'");
        ASSERT_TRUE(TGeracaoParcelas::Gerar(500, C(c.total), 3));
        const QStringList parcelas = Parcelas();
        EXPECT_EQ(TGeracaoParcelas::Soma(500), C(c.soma));
        Con().ExecSQL(QStringLiteral("UPDATE CAD_FORMAPAGTO SET ACRESCIMO = 5 WHERE CODIGO = 9"));
        mensagens->Respostas = {true};
        ASSERT_TRUE(TGeracaoParcelas::Excluir(500));
        ASSERT_TRUE(TGeracaoParcelas::Gerar(500, C(c.total), 3));
        EXPECT_EQ(Parcelas(), parcelas);
        EXPECT_EQ(TGeracaoParcelas::ConferirTotal(500), QString());
    }
    banco->Executar(
        {QStringLiteral("INSERT INTO CAD_FORMAPAGTO (CODIGO, NOME, ACRESCIMO, DESCONTO, "
                        "VENCIMENTO_DIA, PARCELAMINIMA) VALUES (10, 'OUTRA', 10, 0, 0, 0)"),
         QStringLiteral("INSERT INTO CAD_FORMAPAGTODIAS (CODIGO, DIAS) VALUES (10, 30)"),
         QStringLiteral("UPDATE VENDAS SET FORMAPAGTO = 10, STATUS = 'N', NFE_TRANSMITIDO = 'NAO', "
                        "TOTAL_NF = 100 WHERE CODIGO = 500")});
    mensagens->Respostas = {true};
    ASSERT_TRUE(TGeracaoParcelas::Excluir(500));
    ASSERT_TRUE(TGeracaoParcelas::Gerar(500, 100));
    EXPECT_EQ(TGeracaoParcelas::Soma(500), C("110"));
    EXPECT_EQ(TGeracaoParcelas::ConferirTotal(500), QString());
}

// Instalments an earlier release split, before the surcharge was kept with them, are judged after the
// installer brought the database up to date by their form as it stood then: sale 500 of 63,00 concluded with
// invoice 77 at +3 %, three printed boletos of 21,63, bills nothing more once the form goes to +5 %, by the
// add-up check, "Excluir Parcelas" or "Gerar Parcelas", nor once a free one is deleted and split again. Three
// titles of 0,42 had been billed beyond the invoice.
TEST_F(GeracaoParcelas, ParcelasDeUmaVersaoAnteriorNaoCobramOAcrescimoDeDepois) {
    auto anterior = TBancoTeste::Anterior();
    QStringList comandos{
        QStringLiteral("INSERT INTO CAD_FORMAPAGTO (CODIGO, NOME, ACRESCIMO, DESCONTO, VENCIMENTO_DIA, "
                       "PARCELAMINIMA) VALUES (9, 'TESTE', 3, 0, 0, 0)"),
        QStringLiteral(
            "INSERT INTO VENDAS (CODIGO, EMPRESA, EMISSAO, TIPONF, STATUS, CLIENTE, VENDEDOR, "
            "FORMAPAGTO, TOTAL_NF, NOTAFISCAL) VALUES (500, 1, '2024-05-20', 'NFE', 'S', 3, 1, 9, 63, "
            "77)")};
    for (int i = 1; i <= 3; ++i)
        comandos << QStringLiteral("INSERT INTO CAD_FORMAPAGTODIAS (CODIGO, DIAS) VALUES (9, %1)").arg(30 * i)
                 << QStringLiteral(
                        "INSERT INTO FIN_CTARECEBER (TIPO, EMPRESA, IDVENDA, CLIENTE, DATA, VALOR, "
                        "FORMA_PAGTO, VENDEDOR, PARCELA, DOCUMENTO, VENCIMENTO, QUITADO, NOTAFISCAL, "
                        "GERARBOLETO) VALUES ('RECEBER', 1, 500, 3, '2024-05-20', 21.63, 9, 1, %1, "
                        "'500/00%1', '2024-0%2-19', 'N', 77, 'S')")
                        .arg(i)
                        .arg(5 + i);
    anterior->Executar(comandos);
    Atualizar(std::move(anterior));
    Con().ExecSQL(QStringLiteral("UPDATE CAD_FORMAPAGTO SET ACRESCIMO = 5 WHERE CODIGO = 9"));

    CobraOQueAsTresImpressasCobram(500);
}

// While the sale keeps the amount and form its split used, its instalments bill what that split billed: with
// the first ones printed and the others deleted, "Excluir Parcelas" names that less the printed ones as the
// rest, and "Gerar Parcelas" splits it, on the open express sale and on the invoice's dialog of a sale
// concluded with invoice 1 (its duplicatas authorised). Measured over the new count of instalments, the rest
// had billed a cent more or less (12,88 for 12,87), and the add-up check agreed.
TEST_F(GeracaoParcelas, RestoAoLadoDasImpressasCobraOQueAGeracaoCobrou) {
    const struct {
        const char *total, *acrescimo, *desconto;
        int prazos, impressas;
        const char *soma, *resto;
    } casos[] = {
        {"12.5", "3", "0", 3, 1, "12.87", "R$ 12,87 - R$ 4,29 = R$ 8,58"},
        {"27.35", "10", "0", 3, 1, "30.09", "R$ 30,09 - R$ 10,03 = R$ 20,06"},
        {"49.9", "0", "5", 5, 2, "47.40", "R$ 47,40 - R$ 18,96 = R$ 28,44"},
        {"31.15", "10", "0", 5, 1, "34.27", "R$ 34,27 - R$ 6,85 = R$ 27,42"},
    };
    for (const bool nota : {false, true})
        for (const auto& c : casos) {
            SCOPED_TRACE(
                QStringLiteral("%1 %2").arg(QLatin1String(c.total), nota ? "NF-e" : "aberta").toStdString());
            Prazos(QList<int>{30, 60, 90, 120, 150}.mid(0, c.prazos));
            NovaVenda(c.total, c.acrescimo,
                      nota ? "STATUS = 'S', NOTAFISCAL = 1, NFE_TRANSMITIDO = 'SIM'"
                           : "STATUS = 'N', NOTAFISCAL = 0",
                      c.desconto);
            const int notaFiscal = nota ? 1 : 0;
            ASSERT_TRUE(TGeracaoParcelas::Gerar(500, C(c.total), notaFiscal));
            ASSERT_EQ(TGeracaoParcelas::Soma(500), C(c.soma));
            Con().ExecSQL(
                QStringLiteral("UPDATE FIN_CTARECEBER SET GERARBOLETO = 'S' WHERE IDVENDA = 500 AND "
                               "PARCELA <= %1")
                    .arg(c.impressas));
            mensagens->Respostas = {true};
            ASSERT_TRUE(TGeracaoParcelas::Excluir(500, !nota));
            EXPECT_TRUE(mensagens->Mensagens.last().texto.contains(QString::fromUtf8(c.resto)))
                << mensagens->Mensagens.last().texto.toStdString();
            ASSERT_TRUE(TGeracaoParcelas::Gerar(500, C(c.total), notaFiscal));
            EXPECT_EQ(TGeracaoParcelas::Quantidade(500), c.impressas + c.prazos);
            EXPECT_EQ(TGeracaoParcelas::Soma(500), C(c.soma));
            EXPECT_EQ(TGeracaoParcelas::ConferirTotal(500), QString());
        }
}

// An open sale whose instalments are all deleted has billed nothing: split again, it takes its payment form
// as the office corrected it (a surcharge of 30 % typed for 3 %, or such a discount), and so after a form
// chosen on it (another, then this one again); the add-up check agrees and the sale is concluded. The sale's
// record of its split had kept the slip: 130,00 split again, and concluded.
TEST_F(GeracaoParcelas, VendaAbertaSemParcelasTomaAFormaComoFoiCorrigida) {
    const struct {
        const char *campo, *antes, *depois;
    } casos[] = {{"ACRESCIMO", "130.00", "103.00"}, {"DESCONTO", "70.00", "97.00"}};
    Prazos({30, 60, 90});
    for (const auto& c : casos) {
        SCOPED_TRACE(c.campo);
        NovaVenda("100", "0", "STATUS = 'N', NOTAFISCAL = 0");
        const QString forma = QStringLiteral("UPDATE CAD_FORMAPAGTO SET %1 = %2 WHERE CODIGO = 9");
        Con().ExecSQL(forma.arg(QLatin1String(c.campo), QStringLiteral("30")));
        ASSERT_TRUE(TGeracaoParcelas::Gerar(500, 100));
        ASSERT_EQ(TGeracaoParcelas::Soma(500), C(c.antes));
        Con().ExecSQL(forma.arg(QLatin1String(c.campo), QStringLiteral("3")));
        for (const bool escolhida : {false, true}) {
            mensagens->Respostas = {true};
            ASSERT_TRUE(TGeracaoParcelas::Excluir(500, true));
            if (escolhida) {
                TGeracaoParcelas::AtualizarVenda(500, 3, 1);
                TGeracaoParcelas::AtualizarVenda(500, 3, 9);
            }
            ASSERT_TRUE(TGeracaoParcelas::Gerar(500, 100));
            EXPECT_EQ(TGeracaoParcelas::Soma(500), C(c.depois)) << escolhida;
            EXPECT_EQ(TGeracaoParcelas::ConferirTotal(500), QString()) << escolhida;
        }
        mensagens->Respostas = {true};
        EXPECT_TRUE(TVendaExpressa::FecharVenda(500)) << mensagens->Textos().join('|').toStdString();
        EXPECT_EQ(TGeracaoParcelas::Soma(500), C(c.depois));
    }
}

// Sales an earlier release split at +3 % by form 19, whose surcharge the office set to +5 % before installing
// this one: 501, concluded with invoice 77, and 502, open, each with three printed boletos of 21,63; 503,
// concluded with invoice 78, whose two free instalments were deleted and not split again. And open sales
// split by form 29 at +3 %, never changed, three instalments each: 504, split at 100,00 and now of 150,00,
// none printed; 505, split at 12,50 and now of 25,00, the first printed; 506, split at 63,00 and now of
// 126,00, all printed; 507, split at 100,00 and unchanged. On a database of that release, and on one the
// release before this brought up (which stamped the rows with their form's rate as it stood then), the
// upgrade keeps what 501's instalments bill, naming it to be checked, and what 507's bill, quietly; it names
// 503 as not judged, its rest still split after it. The open sales whose rows are not their amount at their
// form's rate are not judged either, their rows cannot tell an amount changed since the split from a form
// changed: each is named, the add-up check asks for what is missing, "Excluir Parcelas" keeps the printed
// ones, "Gerar Parcelas" splits the rest by the form as it is now, and the sale is concluded. 501 had been
// judged at +5 % (three titles of 0,42 beyond the authorised invoice); 504 to 506 had been bound to what
// their split billed, and concluded short.
TEST_F(GeracaoParcelas, AtualizacaoGuardaOQueAsParcelasDeAntesCobram) {
    const struct {
        int venda, forma;
        const char* total;
        QStringList parcelas;
        int impressas;
    } vendas[] = {
        {501, 19, "63", {"21.63", "21.63", "21.63"}, 3},
        {502, 19, "63", {"21.63", "21.63", "21.63"}, 3},
        {503, 19, "63", {"21.63"}, 1},
        {504, 29, "150", {"34.33", "34.33", "34.34"}, 0},
        {505, 29, "25", {"4.29", "4.29", "4.29"}, 1},
        {506, 29, "126", {"21.63", "21.63", "21.63"}, 3},
        {507, 29, "100", {"34.33", "34.33", "34.34"}, 0},
    };
    for (const bool atualizado : {false, true}) {
        SCOPED_TRACE(atualizado ? "atualizado pela versão anterior" : "de uma versão anterior");
        auto anterior = atualizado ? TBancoTeste::Demo() : TBancoTeste::Anterior();
        QStringList comandos;
        const QString forma = QStringLiteral(
            "INSERT INTO CAD_FORMAPAGTO (CODIGO, NOME, ACRESCIMO, DESCONTO, VENCIMENTO_DIA, PARCELAMINIMA) "
            "VALUES (%1, 'TESTE', %2, 0, 0, 0)");
        comandos << forma.arg(19).arg(5) << forma.arg(29).arg(3);
        for (int i = 1; i <= 3; ++i)
            for (const int f : {19, 29})
                comandos << QStringLiteral("INSERT INTO CAD_FORMAPAGTODIAS (CODIGO, DIAS) VALUES (%1, %2)")
                                .arg(f)
                                .arg(30 * i);
        for (const auto& v : vendas) {
            const bool nota = v.venda == 501 || v.venda == 503;
            comandos
                << QStringLiteral(
                       "INSERT INTO VENDAS (CODIGO, EMPRESA, EMISSAO, TIPONF, STATUS, CLIENTE, VENDEDOR, "
                       "FORMAPAGTO, TOTAL_NF, NOTAFISCAL) VALUES (%1, 1, '2024-05-20', %2, 3, 1, %3, %4, "
                       "%5)")
                       .arg(v.venda)
                       .arg(nota ? QStringLiteral("'NFE', 'S'") : QStringLiteral("'VENDAEXPRESSA', 'N'"))
                       .arg(v.forma)
                       .arg(QLatin1String(v.total))
                       .arg(v.venda == 501   ? 77
                            : v.venda == 503 ? 78
                                             : 0);
            for (int i = 1; i <= v.parcelas.size(); ++i)
                comandos << QStringLiteral(
                                "INSERT INTO FIN_CTARECEBER (TIPO, EMPRESA, IDVENDA, CLIENTE, DATA, VALOR, "
                                "FORMA_PAGTO, VENDEDOR, PARCELA, DOCUMENTO, VENCIMENTO, QUITADO, "
                                "GERARBOLETO) VALUES ('RECEBER', 1, %1, 3, '2024-05-20', %2, %3, 1, %4, "
                                "'%1/00%4', '2024-0%5-19', 'N', '%6')")
                                .arg(v.venda)
                                .arg(v.parcelas[i - 1])
                                .arg(v.forma)
                                .arg(i)
                                .arg(5 + i)
                                .arg(i <= v.impressas ? QLatin1Char('S') : QLatin1Char('N'));
        }
        if (atualizado)
            comandos << QStringLiteral(
                            "UPDATE FIN_CTARECEBER R SET GERACAO_ACRESCIMO = (SELECT F.ACRESCIMO FROM "
                            "CAD_FORMAPAGTO F WHERE F.CODIGO = R.FORMA_PAGTO), GERACAO_DESCONTO = 0 "
                            "WHERE IDVENDA > 500")
                     << QStringLiteral(
                            "UPDATE VENDAS V SET GERACAO_FORMAPAGTO = FORMAPAGTO, GERACAO_ACRESCIMO = "
                            "(SELECT F.ACRESCIMO FROM CAD_FORMAPAGTO F WHERE F.CODIGO = "
                            "V.FORMAPAGTO), GERACAO_DESCONTO = 0 WHERE CODIGO > 500")
                     << QStringLiteral("ALTER TABLE VENDAS DROP GERACAO_VALOR, DROP GERACAO_TOTAL")
                     << QStringLiteral("COMMENT ON DATABASE IS 'versão anterior'");
        anterior->Executar(comandos);
        const QString relato = Atualizar(std::move(anterior));
        const QString aberta = QStringLiteral(
            "  Venda %1 da empresa 1: a venda está aberta e as parcelas dela não cobram o valor dela pela "
            "forma "
            "de pagamento (o valor pode ter mudado depois que ela foi parcelada): ela não foi julgada");
        for (const QString& linha :
             {QStringLiteral(
                  "  Venda 501 da empresa 1: as parcelas dela não cobram o valor da venda pela forma de "
                  "pagamento como está agora: ficou valendo o que elas somam."),
              QStringLiteral(
                  "  Venda 503 da empresa 1: as parcelas dela não cobram o valor da venda pela forma de "
                  "pagamento, nem são tantas quanto os prazos dela (parcelas excluídas, ou mudadas): "
                  "ela não foi julgada. Confira as parcelas; para parcelar o que faltar, \"Excluir "
                  "Parcelas\" exclui as que não estão com o cliente nem com o banco, e \"Gerar "
                  "Parcelas\" parcela o restante pela forma de pagamento como está agora."),
              aberta.arg(502), aberta.arg(504), aberta.arg(505), aberta.arg(506)})
            EXPECT_TRUE(relato.contains(linha)) << relato.toStdString();
        EXPECT_FALSE(relato.contains(QStringLiteral("Venda 507 "))) << relato.toStdString();

        CobraOQueAsTresImpressasCobram(501);
        // 503's rest is split beside its boleto, by the form as it is now.
        EXPECT_FALSE(TGeracaoParcelas::ConferirTotal(503).isEmpty());
        ASSERT_TRUE(TGeracaoParcelas::Gerar(503, 63, 78));
        EXPECT_EQ(TGeracaoParcelas::Quantidade(503), 4);
        EXPECT_EQ(TGeracaoParcelas::Soma(503), C("66.15"));
        EXPECT_EQ(TGeracaoParcelas::ConferirTotal(503), QString());
        // 507, split as it stands, bills what it billed.
        EXPECT_EQ(TGeracaoParcelas::ConferirTotal(507), QString());

        const struct {
            int venda;
            const char *falta, *resto, *total;
            int parcelas;
        } abertas[] = {
            {502, "faltam R$ 1,26", "R$ 66,15 - R$ 64,89 = R$ 1,26", "66.15", 6},
            {504, "faltam R$ 51,50", nullptr, "154.50", 3},
            {505, "faltam R$ 12,88", "R$ 25,75 - R$ 4,29 = R$ 21,46", "25.75", 4},
            {506, "faltam R$ 64,89", "R$ 129,78 - R$ 64,89 = R$ 64,89", "129.78", 6},
        };
        for (const auto& a : abertas) {
            SCOPED_TRACE(a.venda);
            const Currency total = C(vendas[a.venda - 501].total);
            EXPECT_TRUE(TGeracaoParcelas::ConferirTotal(a.venda).contains(QLatin1String(a.falta)))
                << TGeracaoParcelas::ConferirTotal(a.venda).toStdString();
            mensagens->Mensagens.clear();
            mensagens->Respostas = {true};
            TGeracaoParcelas::Excluir(a.venda, true);
            if (a.resto) {
                EXPECT_TRUE(mensagens->Mensagens.last().texto.contains(QLatin1String(a.resto)))
                    << mensagens->Mensagens.last().texto.toStdString();
            }
            ASSERT_TRUE(TGeracaoParcelas::Gerar(a.venda, total));
            EXPECT_EQ(TGeracaoParcelas::Quantidade(a.venda), a.parcelas);
            EXPECT_EQ(TGeracaoParcelas::Soma(a.venda), C(a.total));
            EXPECT_EQ(TGeracaoParcelas::ConferirTotal(a.venda), QString());
            mensagens->Respostas = {true};
            EXPECT_TRUE(TVendaExpressa::FecharVenda(a.venda)) << mensagens->Textos().join('|').toStdString();
            EXPECT_EQ(TGeracaoParcelas::Soma(a.venda), C(a.total));
        }
    }
}

TEST_F(GeracaoParcelas, RecusasNaoGravamNada) {
    struct {
        const char* sql;
        Currency valor;
        const char* mensagem;
    } casos[] = {
        {"UPDATE VENDAS SET CLIENTE = 3", 0, "Não há saldo disponivel para gerar faturas."},
        {"UPDATE VENDAS SET FORMAPAGTO = NULL", 100, "É necessário informar a forma de pagamento"},
        {"UPDATE VENDAS SET FORMAPAGTO = 9, CLIENTE = 0", 100, "É necessário informar um cliente"},
        {"UPDATE VENDAS SET CLIENTE = 3, EMPRESA = 2", 100, "não há dados para gerar faturas"},
        {"UPDATE VENDAS SET EMPRESA = 1", 100, "Parcela minima exigida...: R$ 50,00"},
    };
    Prazos({30, 60, 90}, 0, "50");
    for (const auto& c : casos) {
        Con().ExecSQL(QString::fromLatin1(c.sql) + QStringLiteral(" WHERE CODIGO = 500"));
        mensagens->Mensagens.clear();
        EXPECT_FALSE(TGeracaoParcelas::Gerar(500, c.valor)) << c.sql;
        ASSERT_EQ(mensagens->Mensagens.size(), 1) << c.sql;
        EXPECT_TRUE(mensagens->Mensagens[0].texto.contains(QString::fromUtf8(c.mensagem))) << c.sql;
        EXPECT_TRUE(Parcelas().isEmpty()) << c.sql;
    }
    Prazos({});
    EXPECT_FALSE(TGeracaoParcelas::Gerar(500, 100));
    EXPECT_TRUE(mensagens->Mensagens.last().texto.contains(QStringLiteral("PRAZOS")));
}

TEST_F(GeracaoParcelas, FalhaNoMeioNaoDeixaLinhas) {
    Prazos({30, 60, 90});
    banco->Executar({
        QStringLiteral("CREATE EXCEPTION E_TESTE 'parcela recusada'"),
        QStringLiteral("CREATE TRIGGER FIN_CTARECEBER_TESTE FOR FIN_CTARECEBER BEFORE INSERT AS "
                       "BEGIN IF (NEW.PARCELA = 3) THEN EXCEPTION E_TESTE; END"),
    });
    EXPECT_ANY_THROW(TGeracaoParcelas::Gerar(500, 100));
    EXPECT_FALSE(Con().InTransaction());
    EXPECT_TRUE(Parcelas().isEmpty());
}

} // namespace
