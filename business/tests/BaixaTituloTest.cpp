/*
 * Tests of settling receivable and payable titles through TBaixaTitulo, and of reversing them.
 * Each test makes titles with the fixture's helpers, opens one in a Dataset, types the payment
 * date and amount, builds a TBaixaTitulo over that dataset and calls RecusaBaixa, Baixar, Estornar
 * or RecusaEstorno, then reads the tables back with SQL: the title, its complementary title, the
 * CTRL_CAIXA rows and the user log. Failure tests plant triggers that raise on insert, or run a
 * registered child process through ProcessoFilho that kills itself around a commit; the parent's
 * connection is closed while the child runs. Together they check that one settlement or reversal
 * writes the title, the cash entry and the complementary title together or not at all.
 */
#include "FinanceiroTeste.h"

#include "business/finance/BaixaTitulo.h"
#include "platform/core/Excecoes.h"
#include "platform/db/DatabaseError.h"
#include "testsupport/main/ProcessoFilho.h"

#include <QDate>
#include <QProcessEnvironment>

#include <functional>

// Fixture over TFinanceiroDemo; every helper works on the session's connection Con().
class Baixa : public TFinanceiroDemo {
protected:
    // A title of the session's company dated 10 days ago, for party `parte`.
    int NovoTitulo(const TTipoTitulo& tipo, const QString& documento, int parte, Currency valor) {
        // Dated 10 days back, so a payment 11 days back is refused (RecusasDaBaixaNaOrdem) and the
        // title's date reads as -10 against the current date (BaixaSoGravaOPagamentoDoTitulo).
        return NovoTituloTeste(Con(), tipo, documento, parte, QDate::currentDate().addDays(-10), valor);
    }
    // Opens the title and types the payment.
    void Digitar(Dataset& ds, const TTipoTitulo& tipo, int codigo, const QDate& pagto, Currency pago) {
        // PrepararTitulo comes before AbrirTitulo, and Edit before the field writes; the dataset
        // is left in edit with the payment typed and not posted, which is the state TBaixaTitulo
        // is built over.
        PrepararTitulo(ds, tipo);
        AbrirTitulo(ds, codigo);
        ds.Edit();
        ds.FieldByName(QStringLiteral("DATA_PAGTO")).SetAsDate(pagto);
        ds.FieldByName(QStringLiteral("VALOR_PAGO")).SetAsCurrency(pago);
    }
    // Cash-book rows with exactly this history text; the history names the document, so this
    // counts the entries of one title.
    int Caixa(const QString& historico) {
        return Contar(QStringLiteral("SELECT COUNT(*) FROM CTRL_CAIXA WHERE HISTORICO=:H"),
                      {{QStringLiteral("H"), historico}});
    }
};

// Company 2 and user 3 are set so the cash entry's company and operator, and the complementary
// title's company, can be told apart from company 1 and user 1.
TEST_F(Baixa, ReceberParcialGeraComplementarECaixaDoUsuarioEEstornoDesfaz) {
    GSistema->SetEmpresa(2);
    GUsuario->ID = 3;
    // Receivable of 100,00 for party 4, whose name appears in the log text below.
    const int codigo = NovoTitulo(TituloReceber, QStringLiteral("R-100"), 4, Currency(100));
    // Two days back is after the title's date (ten days back), so the date check passes.
    const QDate pagto = QDate::currentDate().addDays(-2);
    Dataset ds(&Con());
    Digitar(ds, TituloReceber, codigo, pagto, Currency(60));
    TBaixaTitulo baixa(ds, TituloReceber);
    // An empty string means no refusal; Saldo is the title's value less the payment, 100 - 60 =
    // 40.
    EXPECT_EQ(baixa.RecusaBaixa(), QString());
    EXPECT_EQ(baixa.Saldo(), Currency(40));
    EXPECT_EQ(
        baixa.PerguntaComplementar(),
        QStringLiteral("o Valor pago é menor que o valor real. Deseja gerar uma parcela complementar?\r\n\r\n"
                       "Valor Real.........: 100,00\r\nValor Pago.........: 60,00\r\n"
                       "Saldo Complementar.: 40,00\r\n"));
    // True asks for the complementary title of the 40,00 balance.
    baixa.Baixar(true);

    EXPECT_EQ(ds.FieldByName(QStringLiteral("QUITADO")).AsString(), QStringLiteral("S"));
    // The complementary title's document is the original with "-(P)" appended; it is due 30 days
    // after the payment date, open, of the session's company and the same customer.
    const ResultSet comp = Con().Query(
        QStringLiteral("SELECT VALOR, VENCIMENTO, EMPRESA, HISTORICO, QUITADO, CLIENTE FROM FIN_CTARECEBER "
                       "WHERE DOCUMENTO='R-100-(P)' AND COMPLEMENTAR='S'"));
    ASSERT_EQ(comp.Linhas.size(), 1u);
    EXPECT_EQ(comp.Linhas[0][0].value<Currency>(), Currency(40));
    EXPECT_EQ(comp.Linhas[0][1].toDate(), pagto.addDays(30));
    EXPECT_EQ(comp.Linhas[0][2].toInt(), 2);
    EXPECT_EQ(comp.Linhas[0][3].toString(), QStringLiteral("(PARCELA COMPLEMENTAR) R-100"));
    EXPECT_EQ(comp.Linhas[0][4].toString(), QStringLiteral("N"));
    EXPECT_EQ(comp.Linhas[0][5].toInt(), 4);
    // One cash entry: a credit of what was paid (60), no debit, the session user as operator,
    // dated today rather than on the payment date, and effective.
    const ResultSet caixa = Con().Query(
        QStringLiteral("SELECT VLR_CREDITO, VLR_DEBITO, IDOPERADOR, EMPRESA, DATA, EFETIVADO FROM CTRL_CAIXA "
                       "WHERE HISTORICO='BAIXA DE PAGAMENTO DO CONTAS A RECEBER DOCUMENTO Nº :R-100'"));
    ASSERT_EQ(caixa.Linhas.size(), 1u);
    EXPECT_EQ(caixa.Linhas[0][0].value<Currency>(), Currency(60));
    EXPECT_TRUE(caixa.Linhas[0][1].isNull());
    EXPECT_EQ(caixa.Linhas[0][2].toInt(), 3);
    EXPECT_EQ(caixa.Linhas[0][3].toInt(), 2);
    EXPECT_EQ(caixa.Linhas[0][4].toDate(), QDate::currentDate());
    EXPECT_EQ(caixa.Linhas[0][5].toString(), QStringLiteral("S"));
    EXPECT_EQ(UltimoLog(), QStringLiteral("GEROU SALDO COMPLEMENTEAR: \r\nDOCUMENTO..........: R-100\r\n"
                                          "NOME CLIENTE.......: MATERIAIS MINAS GERAIS EIRELI\r\n"
                                          "VALOR REAL.........: 100,00\r\nVALOR PAGO.........: 60,00\r\n"
                                          "SALDO COMPLEMENTAR.: 40,00"));

    // A new TBaixaTitulo over the same dataset reverses: the title is open again, its
    // complementary title deleted, and the cash book gets a debit of the 60 credited.
    TBaixaTitulo(ds, TituloReceber).Estornar();
    EXPECT_EQ(ds.FieldByName(QStringLiteral("QUITADO")).AsString(), QStringLiteral("N"));
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM FIN_CTARECEBER WHERE DOCUMENTO='R-100-(P)'")), 0);
    const ResultSet estorno = Con().Query(
        QStringLiteral("SELECT VLR_CREDITO, VLR_DEBITO, IDOPERADOR FROM CTRL_CAIXA "
                       "WHERE HISTORICO='ESTORNO DE PAGAMENTO DO CONTAS A RECEBER DOCUMENTO Nº :R-100'"));
    ASSERT_EQ(estorno.Linhas.size(), 1u);
    EXPECT_TRUE(estorno.Linhas[0][0].isNull());
    EXPECT_EQ(estorno.Linhas[0][1].value<Currency>(), Currency(60));
    EXPECT_EQ(estorno.Linhas[0][2].toInt(), 3);
    // Only the start of the log text is checked; the text goes on past the value.
    EXPECT_TRUE(UltimoLog().startsWith(QStringLiteral("ESTORNOU DOCUMENTO. \r\nDOCUMENTO.......: R-100\r\n"
                                                      "VALOR...........: 100,00")));
}

// Overpaid (120 of 100, complementary asked for) or underpaid with no complementary asked for:
// neither makes a complementary title, and the cash entry is the amount actually paid.
TEST_F(Baixa, RecebidoAMaisOuSemComplementarNaoGeraTitulo) {
    struct Caso {
        Currency pago;
        bool gerar;
    };
    for (const Caso& c : {Caso{Currency(120), true}, Caso{Currency(60), false}}) {
        // The paid amount goes into the document ("R-" and the amount) so the two cases' titles
        // and cash histories differ.
        const QString doc = QStringLiteral("R-%1").arg(c.pago.ToString(0));
        const int codigo = NovoTitulo(TituloReceber, doc, 2, Currency(100));
        Dataset ds(&Con());
        Digitar(ds, TituloReceber, codigo, QDate::currentDate(), c.pago);
        TBaixaTitulo(ds, TituloReceber).Baixar(c.gerar);
        EXPECT_EQ(ds.FieldByName(QStringLiteral("QUITADO")).AsString(), QStringLiteral("S"));
        // Counted over the whole table, so it holds after both cases.
        EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM FIN_CTARECEBER WHERE COMPLEMENTAR='S'")), 0);
        EXPECT_EQ(Valor(QStringLiteral("SELECT VLR_CREDITO FROM CTRL_CAIXA WHERE HISTORICO=:H"),
                        {{QStringLiteral("H"),
                          QStringLiteral("BAIXA DE PAGAMENTO DO CONTAS A RECEBER DOCUMENTO Nº :") + doc}})
                      .value<Currency>(),
                  c.pago);
    }
}

// A fault after the procedure ran (the cash entry, or the complementary title) leaves none of the three
// written; the typed payment stays in the record and the next try settles.
TEST_F(Baixa, FalhaNoMeioNaoDeixaNadaGravado) {
    // Two triggers, one per pass: the first raises on any cash-book insert, the second only on
    // inserting a complementary receivable, so the fault comes at a different step of the
    // settlement each time.
    const QStringList gatilhos{
        QStringLiteral("CREATE TRIGGER T_FALHA FOR CTRL_CAIXA ACTIVE BEFORE INSERT POSITION 9 AS "
                       "BEGIN EXCEPTION E_VELORA 'falha no caixa'; END"),
        QStringLiteral(
            "CREATE TRIGGER T_FALHA FOR FIN_CTARECEBER ACTIVE BEFORE INSERT POSITION 9 AS "
            "BEGIN IF (NEW.COMPLEMENTAR = 'S') THEN EXCEPTION E_VELORA 'falha no complemento'; END")};
    // Numbers the documents F-1 and F-2 so each pass has its own title and cash history.
    int n = 0;
    for (const QString& gatilho : gatilhos) {
        banco->Executar({gatilho});
        const QString doc = QStringLiteral("F-%1").arg(++n);
        const int codigo = NovoTitulo(TituloReceber, doc, 2, Currency(100));
        const QDate pagto = QDate::currentDate().addDays(-1);
        Dataset ds(&Con());
        Digitar(ds, TituloReceber, codigo, pagto, Currency(60));
        // The database error reaches the caller and the connection is left with no open
        // transaction.
        EXPECT_THROW(TBaixaTitulo(ds, TituloReceber).Baixar(true), EDatabaseError) << gatilho.toStdString();
        EXPECT_FALSE(Con().InTransaction());
        // The stored title is still open with no paid value: the update of the title was undone
        // with the rest.
        EXPECT_EQ(Valor(QStringLiteral("SELECT QUITADO FROM FIN_CTARECEBER WHERE CODIGO=:C"),
                        {{QStringLiteral("C"), codigo}})
                      .toString(),
                  QStringLiteral("N"));
        EXPECT_TRUE(Valor(QStringLiteral("SELECT VALOR_PAGO FROM FIN_CTARECEBER WHERE CODIGO=:C"),
                          {{QStringLiteral("C"), codigo}})
                        .isNull());
        // Neither the cash entry nor the "-(P)" complementary title was kept.
        EXPECT_EQ(Caixa(QStringLiteral("BAIXA DE PAGAMENTO DO CONTAS A RECEBER DOCUMENTO Nº :") + doc), 0);
        EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM FIN_CTARECEBER WHERE DOCUMENTO=:D"),
                         {{QStringLiteral("D"), doc + QStringLiteral("-(P)")}}),
                  0);

        // The dataset stays in edit with the typed date and amount, so the user can retry without
        // typing again.
        ASSERT_EQ(ds.State(), DatasetState::Edit);
        EXPECT_EQ(ds.FieldByName(QStringLiteral("VALOR_PAGO")).AsCurrency(), Currency(60));
        EXPECT_EQ(ds.FieldByName(QStringLiteral("DATA_PAGTO")).AsDate(), pagto);
        // With the trigger gone the same dataset settles, and exactly one cash entry exists, so
        // the failed try left nothing to double.
        banco->Executar({QStringLiteral("DROP TRIGGER T_FALHA")});
        TBaixaTitulo(ds, TituloReceber).Baixar(true);
        EXPECT_EQ(ds.FieldByName(QStringLiteral("QUITADO")).AsString(), QStringLiteral("S"));
        EXPECT_EQ(ds.FieldByName(QStringLiteral("VALOR_PAGO")).AsCurrency(), Currency(60));
        EXPECT_EQ(Caixa(QStringLiteral("BAIXA DE PAGAMENTO DO CONTAS A RECEBER DOCUMENTO Nº :") + doc), 1);
    }
}

namespace {

// Company 1's open "K-" titles, complementary ones left out, in order of code: titles settled by
// an earlier run drop out, so each run picks up at the first still open.
const QString kAbertosK =
    QStringLiteral("SELECT CODIGO FROM FIN_CTARECEBER WHERE EMPRESA=1 AND DOCUMENTO STARTING WITH 'K-' AND "
                   "COALESCE(COMPLEMENTAR, 'N')<>'S' AND COALESCE(QUITADO, 'N')='N' ORDER BY CODIGO");

// The child of the kill test: settles the open "K-" titles of company 1 in order (60 of each 100, with a
// complementary title), as the settlement screen does, and kills itself with SIGKILL at the point the
// parent chose: just before the commit of the n-th settlement, or just after it. With VELORA_TESTE_SESSAO
// "OUTRA" the titles are open on a connection of their own, not the session's.
int BaixasInterrompidas() {
    // The child opens its own connection on the database file whose path the parent put in
    // VELORA_TESTE_BANCO.
    ConnectionParams p;
    p.Database = qEnvironmentVariable("VELORA_TESTE_BANCO");
    Connection conexao, sessao;
    conexao.Open(p);
    // The globals are created before GConexao is set and before GSistema and GUsuario are used
    // below.
    CriarObjetosGlobais();
    GConexao = &conexao;
    // With "OUTRA" the session connection is a second one, while the query and the datasets below
    // stay on `conexao`.
    if (qEnvironmentVariable("VELORA_TESTE_SESSAO") == QLatin1String("OUTRA")) {
        sessao.Open(p);
        GConexao = &sessao;
    }
    GSistema->SetEmpresa(1);
    GUsuario->ID = 1;
    QWidget tela; // the user-log rows are written too, as from the screen
    tela.show();
    QApplication::setActiveWindow(&tela);
    // Installed for the whole run of settlements.
    TMensageiroTeste::Instalado duplo;
    // Zero never matches n, which starts at 1, so that run settles every title and returns
    // normally.
    const int matarNa = qEnvironmentVariableIntValue("VELORA_TESTE_MATAR_NA_BAIXA");
    const bool antesDeConfirmar = qEnvironmentVariable("VELORA_TESTE_MOMENTO") == QLatin1String("ANTES");
    int n = 0;
    for (const auto& linha : conexao.Query(kAbertosK).Linhas) {
        ++n;
        Dataset ds(&conexao);
        PrepararTitulo(ds, TituloReceber);
        AbrirTitulo(ds, linha[0].toInt());
        ds.Edit();
        ds.FieldByName(QStringLiteral("DATA_PAGTO")).SetAsDate(QDate::currentDate());
        ds.FieldByName(QStringLiteral("VALOR_PAGO")).SetAsCurrency(Currency(60));
        TBaixaTitulo baixa(ds, TituloReceber);
        // The hook runs inside Baixar before its commit, so the process dies with the n-th
        // settlement uncommitted.
        if (n == matarNa && antesDeConfirmar) baixa.AntesDeConfirmar = &ProcessoFilho::Morrer;
        baixa.Baixar(true);
        // Reached only after Baixar returned, so this kill comes after the n-th settlement was
        // committed.
        if (n == matarNa) ProcessoFilho::Morrer();
    }
    return 0;
}
// Registered at static initialisation, so ProcessoFilho::Executar can find the function by this
// name in the child process.
const bool BaixasInterrompidasRegistrada =
    ProcessoFilho::Registrar("BaixasInterrompidas", &BaixasInterrompidas);

} // namespace

// A run of settlements killed just before a commit or just after one, at several points, leaves every
// settled title with exactly one cash entry and one complementary title, also when the title is open on
// a connection other than the session's; the next run settles the rest.
TEST_F(Baixa, ProcessoMortoNoMeioDaBaixaNaoDeixaLancamentoSobrando) {
    // Eight receivables K-1 to K-8 of 100,00 for company 1, all open before the first run.
    GSistema->SetEmpresa(1);
    for (int i = 1; i <= 8; ++i)
        NovoTitulo(TituloReceber, QStringLiteral("K-%1").arg(i), 2, Currency(100));
    // One child run: which settlement to die at (0: none), before or after its commit, whose
    // connection is the session's, and how many K titles are settled once it is over, counted from
    // the start.
    struct TRodada {
        int MatarNa;
        const char* Momento;
        const char* Sessao;
        int QuitadosDepois;
    };
    // Traced: die before the 2nd commit (K-1 kept: 1); before the 1st (K-2 lost: 1); after the 2nd
    // (K-2, K-3: 3); before the 3rd (K-4, K-5: 5); after the 1st (K-6: 6); no kill (K-7, K-8: 8).
    for (const TRodada& r : {TRodada{2, "ANTES", "", 1},
                             {1, "ANTES", "OUTRA", 1},
                             {2, "DEPOIS", "", 3},
                             {3, "ANTES", "OUTRA", 5},
                             {1, "DEPOIS", "OUTRA", 6},
                             {0, "", "", 8}}) {
        SCOPED_TRACE(std::to_string(r.MatarNa) + " " + r.Momento + " " + r.Sessao);
        QProcessEnvironment ambiente;
        ambiente.insert(QStringLiteral("VELORA_TESTE_BANCO"), banco->Arquivo());
        ambiente.insert(QStringLiteral("VELORA_TESTE_SESSAO"), QLatin1String(r.Sessao));
        ambiente.insert(QStringLiteral("VELORA_TESTE_MATAR_NA_BAIXA"), QString::number(r.MatarNa));
        ambiente.insert(QStringLiteral("VELORA_TESTE_MOMENTO"), QLatin1String(r.Momento));
        // Closed so the child has the database file to itself; reopened below before the checks.
        Con().Close(); // the child opens the file alone
        const ProcessoFilho::TResultado filho = ProcessoFilho::Executar("BaixasInterrompidas", ambiente);
        Con().Open(banco->Parametros());
        // The child must have been killed exactly when a kill point was set; its output is printed
        // when not.
        ASSERT_EQ(filho.Morto, r.MatarNa > 0) << filho.Saida.toStdString();

        // Every settled K title has exactly one cash entry and one complementary title, whatever
        // point the runs died at.
        const int quitados = Contar(QStringLiteral(
            "SELECT COUNT(*) FROM FIN_CTARECEBER WHERE DOCUMENTO STARTING WITH 'K-' AND QUITADO='S'"));
        EXPECT_EQ(quitados, r.QuitadosDepois);
        EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM CTRL_CAIXA WHERE HISTORICO STARTING WITH "
                                        "'BAIXA DE PAGAMENTO DO CONTAS A RECEBER DOCUMENTO Nº :K-'")),
                  quitados);
        EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM FIN_CTARECEBER WHERE DOCUMENTO STARTING WITH "
                                        "'K-' AND COMPLEMENTAR='S'")),
                  quitados);
    }
}

// Payable of 250,00 to supplier 5, paid with nothing: the complementary title is for the whole
// value.
TEST_F(Baixa, PagarSemValorGeraComplementarDoTodoEEstornoORemove) {
    const int codigo = NovoTitulo(TituloPagar, QStringLiteral("P-1"), 5, Currency(250));
    Dataset ds(&Con());
    // The payable has no check of the payment date against the title date.
    Digitar(ds, TituloPagar, codigo, QDate::currentDate().addDays(-30), Currency(0));
    // A payment of zero is accepted for a payable, unlike the receivable in RecusasDaBaixaNaOrdem.
    TBaixaTitulo baixa(ds, TituloPagar);
    EXPECT_EQ(baixa.RecusaBaixa(), QString());
    EXPECT_EQ(baixa.TituloPergunta(), QStringLiteral("Contas a Pagar "));
    // The payable's question has a single line break before the values, the receivable's two.
    EXPECT_TRUE(baixa.PerguntaComplementar().contains(QStringLiteral("complementar?\r\nValor Real")));
    baixa.Baixar(true);
    EXPECT_EQ(ds.FieldByName(QStringLiteral("QUITADO")).AsString(), QStringLiteral("S"));
    // Payables take "-[P]" as the complementary suffix; this one is for the same supplier and
    // company 1.
    const ResultSet comp =
        Con().Query(QStringLiteral("SELECT VALOR, HISTORICO, FORNECEDOR, EMPRESA FROM FIN_CTAPAGAR WHERE "
                                   "DOCUMENTO='P-1-[P]' AND COMPLEMENTAR='S'"));
    ASSERT_EQ(comp.Linhas.size(), 1u);
    EXPECT_EQ(comp.Linhas[0][0].value<Currency>(), Currency(250));
    EXPECT_EQ(comp.Linhas[0][1].toString(), QStringLiteral("Proveniente de um pagamento parcial: P-1"));
    EXPECT_EQ(comp.Linhas[0][2].toInt(), 5);
    EXPECT_EQ(comp.Linhas[0][3].toInt(), 1);
    // The cash entry is a debit, here of 0,00.
    EXPECT_EQ(Valor(QStringLiteral("SELECT VLR_DEBITO FROM CTRL_CAIXA WHERE HISTORICO="
                                   "'BAIXA DE PAGAMENTO DO CONTAS A PAGAR DOCUMENTO Nº :P-1'"))
                  .value<Currency>(),
              Currency(0));

    // Reversal reopens the title, deletes P-1-[P] and writes one reversal row.
    TBaixaTitulo(ds, TituloPagar).Estornar();
    EXPECT_EQ(ds.FieldByName(QStringLiteral("QUITADO")).AsString(), QStringLiteral("N"));
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM FIN_CTAPAGAR WHERE DOCUMENTO='P-1-[P]'")), 0);
    EXPECT_EQ(Caixa(QStringLiteral("ESTORNO DE PAGAMENTO DO CONTAS A PAGAR DOCUMENTO Nº :P-1")), 1);
}

// Each case changes one more field and keeps the earlier changes, so the expected text is the
// first refusal still true; a later check listed here wins over every earlier one.
TEST_F(Baixa, RecusasDaBaixaNaOrdem) {
    const int codigo = NovoTitulo(TituloReceber, QStringLiteral("REC"), 2, Currency(100));
    Dataset ds(&Con());
    Digitar(ds, TituloReceber, codigo, QDate::currentDate().addDays(-11), Currency(10));
    TBaixaTitulo baixa(ds, TituloReceber);
    struct Caso {
        std::function<void()> preparar;
        const char* recusa;
    };
    // Traced: paid 11 days back, title 10 back: date refusal; date set to today: none; value 0:
    // value refusal; date cleared: date refusal over value; marked settled: already settled;
    // document blank: no document.
    const Caso casos[] = {
        {[] {}, "Data de pagamento não pode ser menor que a data do documento"},
        {[&] { ds.FieldByName(QStringLiteral("DATA_PAGTO")).SetAsDate(QDate::currentDate()); }, ""},
        {[&] { ds.FieldByName(QStringLiteral("VALOR_PAGO")).SetAsCurrency(Currency(0)); },
         "Informe o valor pago"},
        {[&] { ds.FieldByName(QStringLiteral("DATA_PAGTO")).Clear(); },
         "Informe a data de pagamento do Documento"},
        {[&] { ds.FieldByName(QStringLiteral("QUITADO")).SetAsString(QStringLiteral("S")); },
         "Documento já foi baixado"},
        {[&] { ds.FieldByName(QStringLiteral("DOCUMENTO")).SetAsString(QStringLiteral("  ")); },
         "não há documento para baixar"},
    };
    for (const Caso& c : casos) {
        c.preparar();
        EXPECT_EQ(baixa.RecusaBaixa(), QString::fromUtf8(c.recusa));
    }
}

// Two titles, one with a payment date stored five days back and one with none.
TEST_F(Baixa, LocalizarNaoSubstituiDataDePagamentoGuardada) {
    const QDate guardada = QDate::currentDate().addDays(-5);
    const int comData = NovoTitulo(TituloReceber, QStringLiteral("COM"), 2, Currency(10));
    const int semData = NovoTitulo(TituloReceber, QStringLiteral("SEM"), 2, Currency(10));
    Con().ExecSQL(QStringLiteral("UPDATE FIN_CTARECEBER SET DATA_PAGTO=:D WHERE CODIGO=:C"),
                  {{QStringLiteral("D"), guardada}, {QStringLiteral("C"), comData}});
    Dataset ds(&Con());
    PrepararTitulo(ds, TituloReceber);
    // PrepararLocalizado writes today's date to the title only when none is stored; the stored
    // date stays.
    for (auto [codigo, esperada] : {std::pair{comData, guardada}, std::pair{semData, QDate::currentDate()}}) {
        AbrirTitulo(ds, codigo);
        TBaixaTitulo(ds, TituloReceber).PrepararLocalizado();
        EXPECT_EQ(Valor(QStringLiteral("SELECT DATA_PAGTO FROM FIN_CTARECEBER WHERE CODIGO=:C"),
                        {{QStringLiteral("C"), codigo}})
                      .toDate(),
                  esperada);
    }
}

// The settlement's dataset takes the payment, and nothing else of the title: a write to its value, dates,
// document or party is refused naming the field, and the settlement leaves the title worth what it was, its
// balance billed from that. Receivable and payable alike.
TEST_F(Baixa, BaixaSoGravaOPagamentoDoTitulo) {
    // Receivable and payable alike; party 2 is a customer, 5 a supplier.
    for (const TTipoTitulo* tipo : {&TituloReceber, &TituloPagar}) {
        SCOPED_TRACE(tipo->Tabela.toStdString());
        const int codigo =
            NovoTitulo(*tipo, QStringLiteral("SO-PAGTO"), tipo->Receber ? 2 : 5, Currency(100));
        Dataset ds(&Con());
        // PrepararBaixa sets up the dataset that refuses writes to the title's own fields.
        PrepararBaixa(ds, *tipo);
        AbrirTitulo(ds, codigo);
        ds.Edit();
        // The title's own fields, CampoParte being the customer or supplier column of the type.
        const std::pair<QString, QVariant> proprios[] = {
            {QStringLiteral("VALOR"), QVariant::fromValue(Currency(20))},
            {QStringLiteral("DATA"), QDate::currentDate()},
            {QStringLiteral("VENCIMENTO"), QDate::currentDate().addDays(30)},
            {QStringLiteral("DOCUMENTO"), QStringLiteral("OUTRO")},
            {QStringLiteral("NOSSONUMERO"), QStringLiteral("999")},
            {tipo->CampoParte, 7}};
        for (const auto& [campo, valor] : proprios) {
            // SetValue must throw EVeloraErro naming the field; reaching ADD_FAILURE means the
            // write was taken.
            try {
                ds.FieldByName(campo).SetValue(valor);
                ADD_FAILURE() << campo.toStdString() << " alterado";
            } catch (const EVeloraErro& e) {
                EXPECT_EQ(e.Mensagem(), QStringLiteral("O campo '%1' não pode ser alterado.").arg(campo));
            }
        }
        // The payment fields, which the settlement dataset accepts.
        ds.FieldByName(QStringLiteral("DATA_PAGTO")).SetAsDate(QDate::currentDate());
        ds.FieldByName(QStringLiteral("VALOR_PAGO")).SetAsCurrency(Currency(20));
        ds.FieldByName(QStringLiteral("DESPESAS_MULTA")).SetAsCurrency(Currency(2));
        TBaixaTitulo(ds, *tipo).Baixar(true);
        // One string of the stored row: value still 100, paid 20, fine 2, document unchanged and
        // date still ten days back.
        EXPECT_EQ(
            Valor(QStringLiteral("SELECT CAST(VALOR AS NUMERIC(18,2)) || '/' || CAST(VALOR_PAGO AS "
                                 "NUMERIC(18,2)) || '/' || CAST(DESPESAS_MULTA AS NUMERIC(18,2)) || '/' || "
                                 "DOCUMENTO || '/' || (DATA - CURRENT_DATE) FROM %1 WHERE CODIGO=:C")
                      .arg(tipo->Tabela),
                  {{QStringLiteral("C"), codigo}})
                .toString(),
            QStringLiteral("100.00/20.00/2.00/SO-PAGTO/-10"));
        // The complementary title points back through SALDO_DE and is worth 100 - 20 = 80; the
        // fine does not enter the balance.
        EXPECT_EQ(Valor(QStringLiteral("SELECT CAST(VALOR AS NUMERIC(18,2)) FROM %1 WHERE SALDO_DE=:C")
                            .arg(tipo->Tabela),
                        {{QStringLiteral("C"), codigo}})
                      .value<Currency>(),
                  Currency(80));
    }
}

// On a title of 200,00: discount 10 % gives 20, interest 2 % gives 4; fine 5 and bank fee 3 are
// amounts, so expenses total 4 + 5 + 3 = 12 and the amount paid 200 - 20 + 12 = 192.
TEST_F(Baixa, CalcularValoresDosPercentuaisEDespesas) {
    const int codigo = NovoTitulo(TituloReceber, QStringLiteral("CALC"), 2, Currency(200));
    Dataset ds(&Con());
    PrepararTitulo(ds, TituloReceber);
    AbrirTitulo(ds, codigo);
    ds.Edit();
    ds.FieldByName(QStringLiteral("DESCONTO")).SetAsCurrency(Currency(10));
    ds.FieldByName(QStringLiteral("DESPESAS_JUROS")).SetAsCurrency(Currency(2));
    ds.FieldByName(QStringLiteral("DESPESAS_MULTA")).SetAsCurrency(Currency(5));
    ds.FieldByName(QStringLiteral("DESPESAS_BOLETO")).SetAsCurrency(Currency(3));
    TBaixaTitulo(ds, TituloReceber).CalcularValores();
    EXPECT_EQ(ds.FieldByName(QStringLiteral("DESCONTOVALOR")).AsCurrency(), Currency(20));
    EXPECT_EQ(ds.FieldByName(QStringLiteral("DESPESAS_JUROSVALOR")).AsCurrency(), Currency(4));
    EXPECT_EQ(ds.FieldByName(QStringLiteral("DESPESAS_TOTAL")).AsCurrency(), Currency(12));
    EXPECT_EQ(ds.FieldByName(QStringLiteral("VALOR_PAGO")).AsCurrency(), Currency(192));
}

// An instalment due on the sale's day is written paid, with its payment, and no cash entry: reversing it
// books nothing either, so the cash book keeps what was really received. A title settled, reversed and
// settled again is reversed once more for what its last settlement booked.
TEST_F(Baixa, EstornoDesfazSoOQueABaixaLancouNoCaixa) {
    // Credits less debits of the session company's whole cash book.
    const auto saldoCaixa = [this] {
        return Valor(QStringLiteral(
                         "SELECT COALESCE(SUM(COALESCE(VLR_CREDITO, 0) - COALESCE(VLR_DEBITO, 0)), 0) "
                         "FROM CTRL_CAIXA WHERE EMPRESA=:E"),
                     {{QStringLiteral("E"), GSistema->Empresa()}})
            .value<Currency>();
    };
    const Currency antes = saldoCaixa();
    const int aVista = NovoTitulo(TituloReceber, QStringLiteral("V-1/001"), 4, Currency(80));
    // Marked paid straight in the table, with no cash entry, as an instalment paid on the sale's
    // day.
    Con().ExecSQL(QStringLiteral("UPDATE FIN_CTARECEBER SET QUITADO='S', DATA_PAGTO=DATA, VALOR_PAGO=VALOR "
                                 "WHERE CODIGO=:C"),
                  {{QStringLiteral("C"), aVista}});
    Dataset ds(&Con());
    PrepararTitulo(ds, TituloReceber);
    AbrirTitulo(ds, aVista);
    // Reversing a title paid without a cash entry books no reversal, so the balance is unchanged.
    TBaixaTitulo(ds, TituloReceber).Estornar();
    EXPECT_EQ(ds.FieldByName(QStringLiteral("QUITADO")).AsString(), QStringLiteral("N"));
    EXPECT_EQ(Caixa(QStringLiteral("ESTORNO DE PAGAMENTO DO CONTAS A RECEBER DOCUMENTO Nº :V-1/001")), 0);
    EXPECT_EQ(saldoCaixa(), antes);

    // Settled now for real: 80,00 in; reversed: 80,00 out; settled again for 70,00 and reversed: 70,00 out.
    for (const Currency pago : {Currency(80), Currency(70)}) {
        Dataset t(&Con());
        Digitar(t, TituloReceber, aVista, QDate::currentDate(), pago);
        TBaixaTitulo(t, TituloReceber).Baixar(false);
        EXPECT_EQ(saldoCaixa(), antes + pago);
        TBaixaTitulo(t, TituloReceber).Estornar();
        EXPECT_EQ(saldoCaixa(), antes);
    }
}

// A title settled in part, its complementary title then settled for the balance (the customer paid it, the
// cash book holds it): reversing the first title is refused, naming the complementary title to reverse
// first. Nothing changes: both titles stay settled, the complementary title is kept, and the cash book holds
// both payments.
TEST_F(Baixa, EstornoComComplementarQuitadoERecusado) {
    // Receivable and payable, each with its complementary document as the suffixes make it.
    const struct {
        const TTipoTitulo& tipo;
        const char* documento;
        int parte;
        const char* complementar;
    } casos[] = {{TituloReceber, "RC-1", 2, "RC-1-(P)"}, {TituloPagar, "PC-1", 5, "PC-1-[P]"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.documento);
        // "QUITADO/VALOR_PAGO" of the title with that document.
        const auto situacao = [&](const char* documento) {
            return Valor(QStringLiteral("SELECT QUITADO || '/' || CAST(VALOR_PAGO AS NUMERIC(18,2)) FROM %1 "
                                        "WHERE DOCUMENTO=:D")
                             .arg(c.tipo.Tabela),
                         {{QStringLiteral("D"), QString::fromLatin1(documento)}})
                .toString();
        };
        // Settlements count positive and reversals negative, over history texts containing ":" and
        // the document, which also matches the complementary title's "-(P)" or "-[P]" entries: 60
        // + 40 = 100 here.
        const auto noCaixa = [&] {
            return Valor(QStringLiteral("SELECT COALESCE(SUM(IIF(HISTORICO STARTING WITH 'BAIXA', 1, -1) * "
                                        "(COALESCE(VLR_CREDITO, 0) + COALESCE(VLR_DEBITO, 0))), 0) FROM "
                                        "CTRL_CAIXA WHERE HISTORICO LIKE '%:' || :D || '%'"),
                         {{QStringLiteral("D"), QString::fromLatin1(c.documento)}})
                .value<Currency>();
        };
        const int codigo = NovoTitulo(c.tipo, QString::fromLatin1(c.documento), c.parte, Currency(100));
        Dataset ds(&Con());
        Digitar(ds, c.tipo, codigo, QDate::currentDate(), Currency(60));
        TBaixaTitulo(ds, c.tipo).Baixar(true);
        const int complementar =
            Valor(QStringLiteral("SELECT CODIGO FROM %1 WHERE DOCUMENTO=:D").arg(c.tipo.Tabela),
                  {{QStringLiteral("D"), QString::fromLatin1(c.complementar)}})
                .toInt();
        ASSERT_GT(complementar, 0);
        Dataset resto(&Con());
        Digitar(resto, c.tipo, complementar, QDate::currentDate(), Currency(40));
        // The complementary title is paid in full, asking for no further complementary title.
        TBaixaTitulo(resto, c.tipo).Baixar(false);
        ASSERT_EQ(noCaixa(), Currency(100));

        // The refusal names the complementary title; the checks below show nothing was changed.
        EstornoRecusadoPeloComplementar(ds, c.tipo, c.complementar);
        EXPECT_EQ(situacao(c.documento), QStringLiteral("S/60.00"));
        EXPECT_EQ(situacao(c.complementar), QStringLiteral("S/40.00"));
        EXPECT_EQ(noCaixa(), Currency(100));
    }
}

// R-9 of 100,00 paid with 60,00, and its balance title R-9-(P) of 40,00 remitted to the bank (nosso número
// 777), printed, discounted or protested: the reversal of R-9 would delete what the bank bills, and a second
// settlement would bill the 40,00 again. It is refused before its question and again as it runs, naming the
// balance title and what to do; nothing changes. A balance title nothing holds is deleted with the reversal.
TEST_F(Baixa, EstornoComComplementarNoBancoOuComOClienteERecusado) {
    // What is set on R-9-(P) after the settlement, with the refusal text it should bring; the last
    // case sets nothing.
    const struct {
        const char* marca; // of R-9-(P); nullptr: none
        const char* descricao;
    } casos[] = {
        {"GERARREMESSA='S', NOSSONUMERO='777', CONTA_BOLETO=1",
         "Documento R-9-(P), vencimento %1, banco BANCO DO BRASIL: enviada ao banco em remessa (nosso número "
         "777)"},
        {"GERARBOLETO='S', NOSSONUMERO='778', CONTA_BOLETO=1",
         "Documento R-9-(P), vencimento %1, banco BANCO DO BRASIL: boleto impresso (nosso número 778)"},
        {"DESCONTADO='S'", "Documento R-9-(P), vencimento %1: descontada em borderô"},
        {"PROTESTOSTATUS='CARTORIO'", "Documento R-9-(P), vencimento %1: em protesto"},
        {nullptr, nullptr},
    };
    const QDate pagto = QDate::currentDate();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.marca ? c.marca : "livre");
        // Each case starts with no R-9 titles and no R-9 cash rows: the titles are reopened, then
        // deleted.
        Con().ExecSQL(
            QStringLiteral("UPDATE FIN_CTARECEBER SET QUITADO='N', VALOR_PAGO=NULL, DATA_PAGTO=NULL "
                           "WHERE DOCUMENTO STARTING WITH 'R-9'"));
        Con().ExecSQL(QStringLiteral("DELETE FROM FIN_CTARECEBER WHERE DOCUMENTO STARTING WITH 'R-9'"));
        Con().ExecSQL(QStringLiteral("DELETE FROM CTRL_CAIXA WHERE HISTORICO LIKE '%:R-9'"));
        const int codigo = NovoTitulo(TituloReceber, QStringLiteral("R-9"), 2, Currency(100));
        Dataset ds(&Con());
        Digitar(ds, TituloReceber, codigo, pagto, Currency(60));
        TBaixaTitulo(ds, TituloReceber).Baixar(true);
        // The mark is written straight to the complementary title after the settlement that
        // created it.
        if (c.marca)
            Con().ExecSQL(QStringLiteral("UPDATE FIN_CTARECEBER SET %1 WHERE DOCUMENTO='R-9-(P)'")
                              .arg(QLatin1String(c.marca)));
        // The R-9 titles ("R-9-(P)=N/40.00") and what their settlements put in the cash book less reversals.
        const auto situacao = [this] {
            QStringList linhas;
            for (const auto& l :
                 Con()
                     .Query(QStringLiteral("SELECT DOCUMENTO || '=' || QUITADO || '/' || CAST(VALOR AS "
                                           "NUMERIC(18,2)) FROM FIN_CTARECEBER WHERE DOCUMENTO STARTING WITH "
                                           "'R-9' ORDER BY DOCUMENTO"))
                     .Linhas)
                linhas << l[0].toString();
            return linhas.join(u' ') +
                   Valor(
                       QStringLiteral("SELECT ' caixa ' || CAST(COALESCE(SUM(COALESCE(VLR_CREDITO, 0) - "
                                      "COALESCE(VLR_DEBITO, 0)), 0) AS NUMERIC(18,2)) FROM CTRL_CAIXA WHERE "
                                      "HISTORICO LIKE '%:R-9'"))
                       .toString();
        };
        // R-9 settled, its 40,00 balance open, 60,00 in the cash book.
        const QString baixado = QStringLiteral("R-9=S/100.00 R-9-(P)=N/40.00 caixa 60.00");
        ASSERT_EQ(situacao(), baixado);

        TBaixaTitulo estorno(ds, TituloReceber);
        // With nothing holding R-9-(P) the reversal is allowed, deletes it and books the 60,00
        // back out.
        if (!c.marca) {
            EXPECT_EQ(estorno.RecusaEstorno(), QString());
            estorno.Estornar();
            EXPECT_EQ(situacao(), QStringLiteral("R-9=N/100.00 caixa 0.00"));
            continue;
        }
        // The refusal names the balance title's due date, the payment date plus 30 days as
        // dd/MM/yyyy.
        const QString recusa =
            QStringLiteral(
                "Este documento não pode ser estornado: o estorno excluiria a parcela complementar "
                "dele, que está com o cliente ou com o banco, que a cobra:\r\n") +
            QString::fromUtf8(c.descricao).arg(pagto.addDays(30).toString(QStringLiteral("dd/MM/yyyy"))) +
            QStringLiteral("\r\n\r\nPeça antes ao banco a baixa do boleto, exclua o título em Financeiro > "
                           "Receber - Lançamento e só então estorne este documento.");
        EXPECT_EQ(estorno.RecusaEstorno(), recusa);
        // Estornar checks again on its own and throws the same text, so a caller skipping
        // RecusaEstorno changes nothing either.
        try {
            estorno.Estornar();
            ADD_FAILURE() << "estornado";
        } catch (const EVeloraErro& e) {
            EXPECT_EQ(e.Mensagem(), recusa);
        }
        EXPECT_EQ(situacao(), baixado);
        // Turning the mark's ", " into " AND " makes it a condition: the mark is still on R-9-(P).
        EXPECT_EQ(
            Contar(QStringLiteral("SELECT COUNT(*) FROM FIN_CTARECEBER WHERE DOCUMENTO='R-9-(P)' AND ") +
                   QString::fromLatin1(c.marca).replace(QStringLiteral(", "), QStringLiteral(" AND "))),
            1);
    }
}

// Two titles sharing everything but their invoice (payables "001" of supplier 5 for invoices 1001 and 1002)
// or nothing at all (receivables "001" of customer 2, no seller), of one day: A of 100,00 paid with 60,00 and
// B of 100,00 paid with 30,00, each leaving its balance title (001-[P] of 40,00 and of 70,00). Whatever
// happens to the other and to A's date, A's reversal takes back A's balance alone and is judged by it alone;
// A paid in part again and reversed again takes back its new balance.
TEST_F(Baixa, EstornoLevaSoOSaldoQueOProprioPagamentoParcialGerou) {
    // What happens between the two partial payments and A's reversal.
    enum class Antes { Nada, SaldoDoOutroPago, DataCorrigida, PagoEEstornadoDuasVezes };
    const struct {
        const TTipoTitulo& tipo;
        int parte;
        Antes antes;
    } casos[] = {
        {TituloPagar, 5, Antes::Nada},
        {TituloReceber, 2, Antes::Nada},
        {TituloPagar, 5, Antes::SaldoDoOutroPago},
        {TituloReceber, 2, Antes::SaldoDoOutroPago},
        {TituloPagar, 5, Antes::DataCorrigida},
        {TituloReceber, 2, Antes::DataCorrigida},
        {TituloPagar, 5, Antes::PagoEEstornadoDuasVezes},
        {TituloReceber, 2, Antes::PagoEEstornadoDuasVezes},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tipo.Tabela.toStdString() + " caso " + std::to_string(int(c.antes)));
        // "-(P)" for receivables, "-[P]" for payables, as the other tests show.
        const QString sufixo = c.tipo.SufixoComplementar;
        // Each case starts with no "001" titles: reopened, then deleted.
        Con().ExecSQL(QStringLiteral("UPDATE %1 SET QUITADO='N', VALOR_PAGO=NULL, DATA_PAGTO=NULL WHERE "
                                     "DOCUMENTO STARTING WITH '001'")
                          .arg(c.tipo.Tabela));
        Con().ExecSQL(
            QStringLiteral("DELETE FROM %1 WHERE DOCUMENTO STARTING WITH '001'").arg(c.tipo.Tabela));
        // Both titles have document "001"; payables are told apart only by their invoice below.
        const int a = NovoTitulo(c.tipo, QStringLiteral("001"), c.parte, Currency(100));
        const int b = NovoTitulo(c.tipo, QStringLiteral("001"), c.parte, Currency(100));
        if (!c.tipo.Receber)
            for (const auto& [codigo, nota] : {std::pair{a, "1001"}, std::pair{b, "1002"}})
                Con().ExecSQL(
                    QStringLiteral("UPDATE FIN_CTAPAGAR SET NOTAFISCAL=:N WHERE CODIGO=:C"),
                    {{QStringLiteral("N"), QString::fromLatin1(nota)}, {QStringLiteral("C"), codigo}});
        // The "001" titles in the order they were made, as "001-[P]=N/40.00".
        const auto situacao = [&] {
            QStringList linhas;
            for (const auto& l : Con()
                                     .Query(QStringLiteral("SELECT DOCUMENTO || '=' || QUITADO || '/' || "
                                                           "CAST(VALOR AS NUMERIC(18,2)) FROM %1 WHERE "
                                                           "DOCUMENTO STARTING WITH '001' ORDER BY CODIGO")
                                                .arg(c.tipo.Tabela))
                                     .Linhas)
                linhas << l[0].toString();
            return linhas.join(u' ');
        };
        // Types the payment in a fresh dataset and settles, asking for the complementary title
        // when `complementar`.
        const auto pagar = [&](int codigo, Currency pago, bool complementar) {
            Dataset ds(&Con());
            Digitar(ds, c.tipo, codigo, QDate::currentDate(), pago);
            TBaixaTitulo(ds, c.tipo).Baixar(complementar);
        };
        // Opens the title in a fresh dataset and reverses it, first checking there is no refusal.
        const auto estornar = [&](int codigo) {
            Dataset ds(&Con());
            PrepararTitulo(ds, c.tipo);
            AbrirTitulo(ds, codigo);
            TBaixaTitulo estorno(ds, c.tipo);
            EXPECT_EQ(estorno.RecusaEstorno(), QString());
            estorno.Estornar();
        };
        pagar(a, Currency(60), true);
        pagar(b, Currency(30), true);
        const QString saldoA = QStringLiteral("001%1=N/40.00").arg(sufixo);
        QString saldoB = QStringLiteral("001%1=N/70.00").arg(sufixo);
        // A and B settled, followed by A's 40,00 balance and B's 70,00 balance, in that order of
        // code.
        ASSERT_EQ(situacao(), QStringLiteral("001=S/100.00 001=S/100.00 %1 %2").arg(saldoA, saldoB));

        switch (c.antes) {
        case Antes::Nada:
            break;
        // B's balance is found by its value, 70, and paid in full without a complementary title.
        case Antes::SaldoDoOutroPago: {
            const int saldoDeB = Valor(QStringLiteral("SELECT CODIGO FROM %1 WHERE DOCUMENTO=:D AND VALOR=70")
                                           .arg(c.tipo.Tabela),
                                       {{QStringLiteral("D"), QStringLiteral("001") + sufixo}})
                                     .toInt();
            pagar(saldoDeB, Currency(70), false);
            saldoB = QStringLiteral("001%1=S/70.00").arg(sufixo);
            break;
        }
        // Updating the paid receivable's date must throw; the paid payable's date changes in
        // exactly one row.
        case Antes::DataCorrigida: {
            // A paid receivable keeps its date; a paid payable's is corrected.
            const QString corrigir =
                QStringLiteral("UPDATE %1 SET DATA = DATA - 3 WHERE CODIGO=:A").arg(c.tipo.Tabela);
            if (c.tipo.Receber)
                EXPECT_ANY_THROW(Con().ExecSQL(corrigir, {{QStringLiteral("A"), a}}));
            else
                EXPECT_EQ(Con().ExecSQL(corrigir, {{QStringLiteral("A"), a}}), 1);
            break;
        }
        // A reversed, then paid 90 with a new balance of 10,00: the final reversal must take the
        // 10,00 title, not the earlier one.
        case Antes::PagoEEstornadoDuasVezes:
            estornar(a);
            ASSERT_EQ(situacao(), QStringLiteral("001=N/100.00 001=S/100.00 %1").arg(saldoB));
            pagar(a, Currency(90), true);
            ASSERT_EQ(situacao(),
                      QStringLiteral("001=S/100.00 001=S/100.00 %1 001%2=N/10.00").arg(saldoB, sufixo));
            break;
        }
        // Whatever came before, only A is reopened and only A's balance is gone; B and its balance
        // are as before.
        estornar(a);
        EXPECT_EQ(situacao(), QStringLiteral("001=N/100.00 001=S/100.00 %1").arg(saldoB));
        // B's balance is paid here, so reversing B is refused, naming that balance title.
        if (c.antes == Antes::SaldoDoOutroPago) {
            // B's own balance is paid: B's reversal is refused, naming it.
            Dataset ds(&Con());
            PrepararTitulo(ds, c.tipo);
            AbrirTitulo(ds, b);
            EstornoRecusadoPeloComplementar(ds, c.tipo, ("001" + sufixo).toLatin1().constData());
        }
    }
}
