#include "FinanceiroTeste.h"

#include "business/finance/BaixaTitulo.h"
#include "business/finance/FrmBaixaTitulo.h"
#include "business/finance/FrmContaCorrente.h"
#include "business/finance/FrmControleCaixa.h"
#include "business/finance/FrmTituloFinanceiro.h"
#include "business/sales/GeracaoParcelas.h"
#include "platform/core/Excecoes.h"
#include "platform/db/DatabaseError.h"
#include "platform/ui/dbcontroles/DBEdit.h"
#include "platform/ui/frames/FrmFrameBotoes.h"
#include "testsupport/EsperaBloqueio.h"

#include <QDate>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QToolButton>

#include <deque>
#include <optional>

class Telas : public TFinanceiroDemo {
protected:
    int NovoReceber(const QString& documento) {
        return Valor(QStringLiteral("INSERT INTO FIN_CTARECEBER (EMPRESA, CLIENTE, DOCUMENTO, VALOR, DATA) "
                                    "VALUES (1, 2, :D, 100, CURRENT_DATE) RETURNING CODIGO"),
                     {{QStringLiteral("D"), documento}})
            .toInt();
    }
    // `texto` typed over what an edit of a screen shows, the focus then moved to `depois`.
    static void Digitar(QLineEdit* edit, const QString& texto, QWidget* depois) {
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, texto);
        depois->setFocus();
    }
    // The screen with a title open as Localizar leaves it, and the amount received typed.
    void Localizado(TFrmBaixaTitulo& tela, int codigo, const QString& pago) {
        AbrirTitulo(*tela.db_Titulo, codigo);
        TBaixaTitulo(*tela.db_Titulo, TituloReceber).PrepararLocalizado();
        tela.edtValorPago->setText(pago);
        emit tela.edtValorPago->textEdited(pago);
    }
};

TEST_F(Telas, BaixaPelaTelaPerguntaComplementarEInformaSucesso) {
    const int codigo = NovoReceber(QStringLiteral("T-1"));
    TFrmCtaReceberBaixas tela(&this->tela);
    Localizado(tela, codigo, QStringLiteral("60"));
    EXPECT_EQ(tela.windowTitle(), QStringLiteral("Contas a Receber - [Titulo Aberto]"));
    duplo->Respostas = {true};
    tela.btnBaixar->click();
    const QStringList textos = duplo->Textos();
    ASSERT_EQ(textos.size(), 2) << textos.join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(textos[0].startsWith(QStringLiteral("o Valor pago é menor que o valor real.")));
    EXPECT_EQ(duplo->Mensagens[0].titulo, QStringLiteral("Contas a Receber "));
    EXPECT_TRUE(textos[1].endsWith(QStringLiteral("Baixa realizada com sucesso!")));
    EXPECT_EQ(tela.windowTitle(), QStringLiteral("Contas a Receber - [Titulo baixado]"));
    EXPECT_FALSE(tela.db_Titulo->Active());
    EXPECT_EQ(
        Contar(QStringLiteral("SELECT COUNT(*) FROM FIN_CTARECEBER WHERE DOCUMENTO='T-1-(P)' AND VALOR=40")),
        1);
}

// "1.250,00" typed key by key as the amount received of a R$ 1.250,00 title settles it whole: no
// partial-payment question, nothing left open.
TEST_F(Telas, ValorRecebidoComMilharDigitadoTeclaATecla) {
    const int codigo = NovoReceber(QStringLiteral("T-3"));
    banco->Executar({QStringLiteral("UPDATE FIN_CTARECEBER SET VALOR=1250 WHERE CODIGO=%1").arg(codigo)});
    TFrmCtaReceberBaixas tela(&this->tela);
    tela.show();
    Localizado(tela, codigo, QString());
    tela.edtValorPago->setFocus();
    QTest::keyClick(tela.edtValorPago, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(tela.edtValorPago, QStringLiteral("1.250,00"));
    tela.btnBaixar->setFocus();
    EXPECT_EQ(tela.db_Titulo->FieldByName(QStringLiteral("VALOR_PAGO")).AsCurrency(), Currency(1250));
    duplo->Respostas = {false}; // "Não" to a partial payment, were it asked
    tela.btnBaixar->click();
    const QStringList textos = duplo->Textos();
    ASSERT_EQ(textos.size(), 1) << textos.join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(textos[0].endsWith(QStringLiteral("Baixa realizada com sucesso!")));
    EXPECT_EQ(Valor(QStringLiteral("SELECT QUITADO || '/' || CAST(VALOR_PAGO AS NUMERIC(18,2)) FROM "
                                   "FIN_CTARECEBER WHERE CODIGO=:C"),
                    {{QStringLiteral("C"), codigo}})
                  .toString(),
              QStringLiteral("S/1250.00"));
}

TEST_F(Telas, FalhaNaBaixaEMostradaSemSucessoENadaGravado) {
    banco->Executar(
        {QStringLiteral("CREATE TRIGGER T_FALHA FOR CTRL_CAIXA ACTIVE BEFORE INSERT POSITION 9 AS "
                        "BEGIN EXCEPTION E_VELORA 'caixa fechado'; END")});
    const int codigo = NovoReceber(QStringLiteral("T-2"));
    TFrmCtaReceberBaixas tela(&this->tela);
    Localizado(tela, codigo, QStringLiteral("100"));
    tela.btnBaixar->click();
    for (const QString& t : duplo->Textos())
        EXPECT_FALSE(t.contains(QStringLiteral("sucesso"))) << t.toStdString();
    EXPECT_FALSE(duplo->Mensagens.isEmpty());
    EXPECT_EQ(Valor(QStringLiteral("SELECT QUITADO FROM FIN_CTARECEBER WHERE CODIGO=:C"),
                    {{QStringLiteral("C"), codigo}})
                  .toString(),
              QStringLiteral("N"));
    EXPECT_TRUE(tela.db_Titulo->Active());
    EXPECT_EQ(tela.db_Titulo->FieldByName(QStringLiteral("VALOR_PAGO")).AsCurrency(), Currency(100));
}

TEST_F(Telas, EstornoDeTituloAbertoERecusadoESemTituloAvisa) {
    const int codigo = NovoReceber(QStringLiteral("T-3"));
    TFrmCtaReceberBaixas tela(&this->tela);
    tela.btnEstornar->click();
    AbrirTitulo(*tela.db_Titulo, codigo);
    tela.btnEstornar->click();
    const QStringList textos = duplo->Textos();
    ASSERT_EQ(textos.size(), 2);
    EXPECT_TRUE(textos[0].endsWith(QStringLiteral("Primeiro você deve localize um documento")));
    EXPECT_TRUE(textos[1].endsWith(QStringLiteral("Documento não foi baixado, não há o que estornar")));
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM CTRL_CAIXA WHERE HISTORICO LIKE 'ESTORNO%'")), 0);
}

// "20", the amount received, typed into "Valor Documento" of a title of 100,00 by a slip, then 20,00 typed
// where it belongs: the field takes nothing, and "Baixar" settles the title by 20,00 still worth 100,00, with
// its balance title of 80,00. Receivable and payable alike.
TEST_F(Telas, ValorDocumentoDigitadoNaBaixaNaoMudaOTitulo) {
    const struct {
        const TTipoTitulo& tipo;
        int parte;
        std::deque<bool> respostas;
    } casos[] = {{TituloReceber, 2, {true}},       // the balance title: yes
                 {TituloPagar, 5, {false, true}}}; // no bank account: go on; the balance title: yes
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tipo.Tabela.toStdString());
        const int codigo =
            Valor(
                QStringLiteral("INSERT INTO %1 (EMPRESA, %2, DOCUMENTO, VALOR, DATA) VALUES (1, :P, 'V-100', "
                               "100, CURRENT_DATE) RETURNING CODIGO")
                    .arg(c.tipo.Tabela, c.tipo.CampoParte),
                {{QStringLiteral("P"), c.parte}})
                .toInt();
        std::unique_ptr<TFrmBaixaTitulo> baixas(
            c.tipo.Receber ? static_cast<TFrmBaixaTitulo*>(new TFrmCtaReceberBaixas(&this->tela))
                           : new TFrmCtaPagarBaixas(&this->tela));
        baixas->show();
        AbrirTitulo(*baixas->db_Titulo, codigo);
        TBaixaTitulo(*baixas->db_Titulo, c.tipo).PrepararLocalizado();
        auto* valor = baixas->findChild<QLineEdit*>(QStringLiteral("edtVALOR"));
        ASSERT_NE(valor, nullptr);
        Digitar(valor, QStringLiteral("20"), baixas->edtValorPago);
        Digitar(baixas->edtValorPago, QStringLiteral("20"), baixas->btnBaixar);
        EXPECT_EQ(valor->text(), QStringLiteral("R$ 100,00"));
        duplo->Mensagens.clear();
        duplo->Respostas = c.respostas;
        baixas->btnBaixar->click();
        ASSERT_FALSE(duplo->Mensagens.isEmpty());
        EXPECT_TRUE(duplo->Textos().last().endsWith(QStringLiteral("Baixa realizada com sucesso!")))
            << duplo->Textos().join(u'|').toStdString();
        EXPECT_EQ(Valor(QStringLiteral("SELECT CAST(VALOR AS NUMERIC(18,2)) || '/' || CAST(VALOR_PAGO AS "
                                       "NUMERIC(18,2)) || '/' || QUITADO FROM %1 WHERE CODIGO=:C")
                            .arg(c.tipo.Tabela),
                        {{QStringLiteral("C"), codigo}})
                      .toString(),
                  QStringLiteral("100.00/20.00/S"));
        EXPECT_EQ(
            Valor(QStringLiteral("SELECT CAST(VALOR AS NUMERIC(18,2)) || '/' || DOCUMENTO FROM %1 WHERE "
                                 "SALDO_DE=:C")
                      .arg(c.tipo.Tabela),
                  {{QStringLiteral("C"), codigo}})
                .toString(),
            QStringLiteral("80.00/V-100") + c.tipo.SufixoComplementar);
    }
}

// What a screen shows read-only refuses typing on every record it shows: the title's own figures and the
// total of costs in "Receber - Baixar" (a title located, another, the screen cancelled, the first again, the
// amount received typed), the cash book's "Operação" (an entry shown, the next, one added, cancelled, one
// changed and saved), and the bank and branch an account's boleto group copies from it (the account shown,
// the group entered, saved, another account, back to the first).
TEST_F(Telas, CamposSomenteLeituraRecusamDigitacaoEmTodoRegistro) {
    // Each named edit of `dentro` is read-only, and typing into it changes neither the field nor what it
    // shows.
    const auto recusam = [this](QWidget* dentro, const QStringList& nomes, QWidget* depois) {
        for (const QString& nome : nomes) {
            SCOPED_TRACE(nome.toStdString());
            auto* e = dentro->findChild<TDBEdit*>(nome);
            ASSERT_NE(e, nullptr);
            EXPECT_TRUE(e->isReadOnly());
            const auto valor = [e] {
                const Field* f = e->Ligacao()->Campo();
                return f ? f->AsString() : QStringLiteral("(fechado)");
            };
            const QString antes = valor(), mostrado = e->text();
            Digitar(e, QStringLiteral("9"), depois);
            EXPECT_EQ(valor(), antes);
            EXPECT_EQ(e->text(), mostrado);
        }
        EXPECT_TRUE(duplo->Mensagens.isEmpty()) << duplo->Textos().join(u'|').toStdString();
    };

    {
        SCOPED_TRACE("Receber - Baixar");
        const int primeiro = NovoReceber(QStringLiteral("L-1"));
        const int segundo = NovoReceber(QStringLiteral("L-2"));
        TFrmCtaReceberBaixas baixas(&this->tela);
        baixas.show();
        const QStringList nomes = {QStringLiteral("edtDATA"),      QStringLiteral("edtVENCIMENTO"),
                                   QStringLiteral("edtDOCUMENTO"), QStringLiteral("edtNOSSONUMERO"),
                                   QStringLiteral("edtVALOR"),     QStringLiteral("edtDESPESAS_TOTAL")};
        const auto localizar = [&](int codigo) {
            AbrirTitulo(*baixas.db_Titulo, codigo);
            TBaixaTitulo(*baixas.db_Titulo, TituloReceber).PrepararLocalizado();
        };
        localizar(primeiro);
        recusam(&baixas, nomes, baixas.edtValorPago);
        localizar(segundo);
        recusam(&baixas, nomes, baixas.edtValorPago);
        baixas.btnCancelar->click();
        recusam(&baixas, nomes, baixas.edtValorPago);
        localizar(primeiro);
        recusam(&baixas, nomes, baixas.edtValorPago);
        Digitar(baixas.edtValorPago, QStringLiteral("30"), baixas.edtDataPagto);
        ASSERT_EQ(baixas.db_Titulo->State(), DatasetState::Edit);
        recusam(&baixas, nomes, baixas.edtValorPago);
    }
    {
        SCOPED_TRACE("Controle de Caixa");
        TFrmControleCaixa caixa(&this->tela);
        caixa.show();
        // The grid's double click shows the entry's page.
        const auto edicao = [&] { emit caixa.cxGrid->doubleClicked(caixa.cxGrid->currentIndex()); };
        const QStringList nomes = {QStringLiteral("edtDC")};
        edicao();
        recusam(&caixa, nomes, caixa.edtDocumento);
        caixa.db_CAIXA->Next();
        recusam(&caixa, nomes, caixa.edtDocumento);
        caixa.FrmFrameBotoes1->SpbAdicionar->click();
        ASSERT_EQ(caixa.db_CAIXA->State(), DatasetState::Insert);
        recusam(&caixa, nomes, caixa.edtDocumento);
        caixa.FrmFrameBotoes1->SpbCancelar->click();
        edicao();
        recusam(&caixa, nomes, caixa.edtDocumento);
        caixa.FrmFrameBotoes1->SpbEditar->click();
        Digitar(caixa.edtDocumento, QStringLiteral("NF 882"), caixa.dbEditPlano->Editor());
        caixa.FrmFrameBotoes1->SpbSalvar->click();
        ASSERT_EQ(caixa.db_CAIXA->State(), DatasetState::Browse) << duplo->Textos().join(u'|').toStdString();
        recusam(&caixa, nomes, caixa.edtDocumento);
    }
    {
        SCOPED_TRACE("Cadastro de Conta Corrente");
        Con().ExecSQL(QStringLiteral(
            "INSERT INTO FIN_CONTA_CORRENTE (CODIGO, EMPRESA, BANCO, AGENCIA, AGENCIA_DIG, CTA_CORRENTE, "
            "NOME_CORRENTISTA) VALUES (3, 1, 237, '0700', '1', '77001', 'VELORA BRADESCO')"));
        std::unique_ptr<TFrmContaCorrente> conta(TFrmCrudSimples::Criar<TFrmContaCorrente>(&this->tela));
        conta->show();
        const QStringList nomes = {QStringLiteral("edtBANCO"), QStringLiteral("edtBANCONOME"),
                                   QStringLiteral("edtAGENCIA"), QStringLiteral("edtAGENCIADIGITO")};
        const auto mostrar = [&](int codigo) {
            ASSERT_TRUE(conta->dbTabela->Locate(QStringLiteral("CODIGO"), codigo));
            conta->cxGridDadosDblClick();
        };
        // The account changed and its group entered: the settings take the account's bank and branch.
        const auto alterar = [&] {
            conta->FrmFrameBotoes1->SpbEditar->click();
            conta->gbBoletoEnter();
            ASSERT_NE(conta->dbBoleto->State(), DatasetState::Browse);
        };
        mostrar(1);
        recusam(conta->gbBoleto, nomes, conta->EditNome);
        alterar();
        recusam(conta->gbBoleto, nomes, conta->EditNome);
        conta->FrmFrameBotoes1->SpbSalvar->click();
        recusam(conta->gbBoleto, nomes, conta->EditNome);
        mostrar(3);
        recusam(conta->gbBoleto, nomes, conta->EditNome);
        alterar();
        recusam(conta->gbBoleto, nomes, conta->EditNome);
        EXPECT_EQ(conta->dbBoleto->FieldByName(QStringLiteral("AGENCIA")).AsString(), QStringLiteral("0700"));
        conta->FrmFrameBotoes1->SpbSalvar->click();
        EXPECT_EQ(
            Valor(QStringLiteral("SELECT AGENCIA FROM FIN_CONTA_CORRENTE_BOLETO WHERE CODIGO=3")).toString(),
            QStringLiteral("0700"));
        mostrar(1);
        recusam(conta->gbBoleto, nomes, conta->EditNome);
    }
}

TEST_F(Telas, CadastroDePagarRecusaSemFornecedor) {
    TFrmCtaPagar tela(&this->tela);
    tela.FrmFrameBotoes1->SpbAdicionar->click();
    ASSERT_EQ(tela.dbTitulo->State(), DatasetState::Insert);
    tela.dbTitulo->FieldByName(QStringLiteral("DOCUMENTO")).SetAsString(QStringLiteral("TELA-P"));
    tela.FrmFrameBotoes1->SpbSalvar->click();
    ASSERT_FALSE(duplo->Mensagens.isEmpty());
    EXPECT_TRUE(duplo->Mensagens.last().texto.endsWith(QStringLiteral("campo Fornecedor é obrigatório ")));
    EXPECT_EQ(tela.dbTitulo->State(), DatasetState::Insert);
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM FIN_CTAPAGAR WHERE DOCUMENTO='TELA-P'")), 0);
}

// "Contas a Pagar": a payable typed at 250,40 and corrected to 260,00 while open has that balance, which the
// cash flow counts; paid, its value and due date are not changed there either: the save is refused naming
// where the payment is reversed, and nothing of it is written.
TEST_F(Telas, CadastroDePagarSaldoSegueOValorEPagaNaoMuda) {
    TFrmCtaPagar tela(&this->tela);
    Dataset& ds = *tela.dbTitulo;
    tela.FrmFrameBotoes1->SpbAdicionar->click();
    ds.FieldByName(QStringLiteral("DOCUMENTO")).SetAsString(QStringLiteral("ALUGUEL-12"));
    ds.FieldByName(QStringLiteral("FORNECEDOR")).SetAsInteger(5);
    ds.FieldByName(QStringLiteral("VENCIMENTO")).SetAsDate(QDate::currentDate().addDays(3));
    ds.FieldByName(QStringLiteral("VALOR")).SetAsCurrency(Currency::Parse(QStringLiteral("250.40")));
    tela.FrmFrameBotoes1->SpbSalvar->click();
    const auto titulo = [this] {
        return Valor(QStringLiteral(
                         "SELECT QUITADO || '|' || VALOR || '|' || VALOR_SALDO || '|' || "
                         "(VENCIMENTO - CURRENT_DATE) FROM FIN_CTAPAGAR WHERE DOCUMENTO='ALUGUEL-12'"))
            .toString();
    };
    ASSERT_EQ(titulo(), QStringLiteral("N|250.4000|250.4000|3"));
    ds.Edit();
    ds.FieldByName(QStringLiteral("VALOR")).SetAsCurrency(Currency(260));
    tela.FrmFrameBotoes1->SpbSalvar->click();
    EXPECT_EQ(titulo(), QStringLiteral("N|260.0000|260.0000|3"));
    Con().QueryValue(
        QStringLiteral("SELECT RDB$SET_CONTEXT('USER_SESSION', 'EMPRESA', '1') FROM RDB$DATABASE"));
    EXPECT_EQ(Valor(QStringLiteral("SELECT PAGAR FROM FNC_FLUXOCAIXA(CURRENT_DATE + 3, CURRENT_DATE + 3)"))
                  .value<Currency>(),
              Currency(260));

    Con().ExecSQL(QStringLiteral("UPDATE FIN_CTAPAGAR SET VALOR_PAGO = 260, DATA_PAGTO = CURRENT_DATE WHERE "
                                 "DOCUMENTO='ALUGUEL-12'"));
    Con().ExecSQL(QStringLiteral("EXECUTE PROCEDURE SPCTAPAGAR_MOVTO((SELECT CODIGO FROM FIN_CTAPAGAR WHERE "
                                 "DOCUMENTO='ALUGUEL-12'), 5, 'BAIXAR')"));
    AbrirTitulo(ds, Contar(QStringLiteral("SELECT CODIGO FROM FIN_CTAPAGAR WHERE DOCUMENTO='ALUGUEL-12'")));
    duplo->Mensagens.clear();
    ds.Edit();
    ds.FieldByName(QStringLiteral("VALOR")).SetAsCurrency(Currency(270));
    ds.FieldByName(QStringLiteral("VENCIMENTO")).SetAsDate(QDate::currentDate().addDays(10));
    tela.FrmFrameBotoes1->SpbSalvar->click();
    ASSERT_FALSE(duplo->Mensagens.isEmpty());
    EXPECT_TRUE(duplo->Mensagens.last().texto.contains(QStringLiteral(
        "A fatura ALUGUEL-12 está paga: o valor, o vencimento, o fornecedor e o documento dela "
        "não podem ser mudados. Para mudá-los, estorne o pagamento dela (Financeiro > Pagar - "
        "Baixar, \"Estornar\") antes.")))
        << duplo->Textos().join(u'|').toStdString();
    EXPECT_EQ(titulo(), QStringLiteral("S|260.0000|260.0000|3"));
}

// A sale of 100,00 in two; 50,00 of 700/001 received in "Receber - Baixar". Its delete is refused in
// "Receber - Lançamento" (after the question, naming where the receipt is reversed; the screen still shows
// it) and by plain SQL; so "Excluir Parcelas" keeps refusing over it and "Gerar Parcelas" bills nothing
// again: the sale bills 100,00, of which 50,00 stands received, once, in the cash book.
TEST_F(Telas, ContaAReceberRecebidaNaoEExcluidaNemFaturadaDeNovo) {
    banco->Executar(
        {QStringLiteral("UPDATE CAD_FORMAPAGTO SET ACRESCIMO = 0 WHERE CODIGO = 3"),
         QStringLiteral("INSERT INTO VENDAS (CODIGO, EMPRESA, EMISSAO, TIPONF, STATUS, CLIENTE, "
                        "VENDEDOR, FORMAPAGTO, TOTAL_NF, NOTAFISCAL) VALUES (700, 1, CURRENT_DATE, "
                        "'VENDAEXPRESSA', 'S', 2, 1, 3, 100, 0)")});
    ASSERT_TRUE(TGeracaoParcelas::Gerar(700, Currency(100)));
    ASSERT_EQ(ParcelasDaVenda(Con(), 700, "DOCUMENTO"),
              (QStringList{QStringLiteral("50.00 700/001"), QStringLiteral("50.00 700/002")}));
    const int primeira =
        Contar(QStringLiteral("SELECT CODIGO FROM FIN_CTARECEBER WHERE DOCUMENTO='700/001'"));
    {
        TFrmCtaReceberBaixas baixas(&this->tela);
        Localizado(baixas, primeira, QStringLiteral("50"));
        baixas.btnBaixar->click();
        ASSERT_TRUE(duplo->Textos().value(0).endsWith(QStringLiteral("Baixa realizada com sucesso!")))
            << duplo->Textos().join(u'|').toStdString();
    }
    const QString recusa = QStringLiteral("O título 700/001 está quitado: estorne a baixa dele (Financeiro > "
                                          "Receber - Baixar, \"Estornar\") antes de excluí-lo.");

    TFrmCtaReceber cadastro(&this->tela);
    AbrirTitulo(*cadastro.dbTitulo, primeira);
    duplo->Mensagens.clear();
    duplo->Respostas = {true}; // "Deseja realmente excluir este registro?"
    cadastro.FrmFrameBotoes1->SpbExcluir->click();
    ASSERT_EQ(duplo->Mensagens.size(), 2) << duplo->Textos().join(u'|').toStdString();
    EXPECT_TRUE(duplo->Mensagens[1].texto.contains(recusa)) << duplo->Mensagens[1].texto.toStdString();
    EXPECT_EQ(cadastro.dbTitulo->FieldByName(QStringLiteral("DOCUMENTO")).AsString(),
              QStringLiteral("700/001"));
    try {
        Con().ExecSQL(QStringLiteral("DELETE FROM FIN_CTARECEBER WHERE IDVENDA = 700"));
        ADD_FAILURE() << "excluída";
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.Recusa(), recusa);
    }

    duplo->Mensagens.clear();
    EXPECT_FALSE(TGeracaoParcelas::Excluir(700));
    EXPECT_FALSE(TGeracaoParcelas::Gerar(700, Currency(100)));
    const QStringList textos = duplo->Textos();
    ASSERT_EQ(textos.size(), 2) << textos.join(u'|').toStdString();
    EXPECT_TRUE(textos[0].endsWith(QStringLiteral("A parcela 700/001 está quitada: estorne a baixa dela "
                                                  "(Financeiro > Receber - Baixar, \"Estornar\") antes de "
                                                  "excluir as parcelas.")))
        << textos[0].toStdString();
    EXPECT_TRUE(textos[1].endsWith(QStringLiteral("Fatura já existe"))) << textos[1].toStdString();
    EXPECT_EQ(ParcelasDaVenda(Con(), 700, "QUITADO"),
              (QStringList{QStringLiteral("50.00 S"), QStringLiteral("50.00 N")}));
    EXPECT_EQ(Valor(QStringLiteral("SELECT SUM(VLR_CREDITO) FROM CTRL_CAIXA WHERE HISTORICO LIKE '%700/001'"))
                  .value<Currency>(),
              Currency(50));
}

TEST_F(Telas, ExcluirLancamentoDoCaixaGravaLogSoQuandoConfirmado) {
    TFrmControleCaixa tela(&this->tela);
    ASSERT_TRUE(tela.db_CAIXA->Locate(QStringLiteral("DOCUMENTO"), QStringLiteral("NF 881")));
    const int logs = Contar(QStringLiteral("SELECT COUNT(*) FROM USUARIOLOG"));
    duplo->Respostas = {false};
    tela.FrmFrameBotoes1->SpbExcluir->click();
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM USUARIOLOG")), logs);
    duplo->Respostas = {true};
    tela.FrmFrameBotoes1->SpbExcluir->click();
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM CTRL_CAIXA WHERE DOCUMENTO='NF 881'")), 0);
    EXPECT_TRUE(UltimoLog().startsWith(QStringLiteral("DELETOU REGISTRO DO MOVIMENTO DE CAIXA: \r\n"
                                                      "DOCUMENTO.......: NF 881\r\n")));
    EXPECT_TRUE(UltimoLog().endsWith(QStringLiteral("VALOR...........: 85,5")));
}

TEST_F(Telas, CaixaComCodigoDeDebitoDefineOperacao) {
    TFrmControleCaixa tela(&this->tela);
    tela.FrmFrameBotoes1->SpbAdicionar->click();
    ASSERT_EQ(tela.db_CAIXA->State(), DatasetState::Insert);
    tela.db_CAIXA->FieldByName(QStringLiteral("PLN_CONTA")).SetAsString(QStringLiteral("2.03"));
    EXPECT_EQ(tela.db_CAIXA->FieldByName(QStringLiteral("DC")).AsString(), QStringLiteral("DEBITO"));
    EXPECT_EQ(tela.db_CAIXA->FieldByName(QStringLiteral("PLN_CONTA_CLASSE")).AsInteger(), 2);
}

TEST_F(Telas, ContaSemCorrentistaMantemOQueFoiDigitadoEBoletoNasceDaConta) {
    std::unique_ptr<TFrmContaCorrente> tela(TFrmCrudSimples::Criar<TFrmContaCorrente>(&this->tela));
    tela->FrmFrameBotoes1->SpbAdicionar->click();
    tela->dbTabela->FieldByName(QStringLiteral("AGENCIA")).SetAsString(QStringLiteral("7777"));
    tela->dbTabela->FieldByName(QStringLiteral("BANCO")).SetAsInteger(1);
    tela->FrmFrameBotoes1->SpbSalvar->click();
    ASSERT_FALSE(duplo->Mensagens.isEmpty());
    EXPECT_EQ(tela->dbTabela->State(), DatasetState::Insert);
    EXPECT_EQ(tela->dbTabela->FieldByName(QStringLiteral("AGENCIA")).AsString(), QStringLiteral("7777"));

    tela->EditNome->setText(QStringLiteral("FILIAL"));
    emit tela->EditNome->textEdited(QStringLiteral("FILIAL"));
    // Entering the boleto group writes nothing; Gravar writes the account and its settings.
    const int contas = Contar(QStringLiteral("SELECT COUNT(*) FROM FIN_CONTA_CORRENTE"));
    tela->gbBoletoEnter();
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM FIN_CONTA_CORRENTE")), contas);
    EXPECT_EQ(tela->dbTabela->State(), DatasetState::Insert);
    tela->FrmFrameBotoes1->SpbSalvar->click();
    ASSERT_EQ(tela->dbTabela->State(), DatasetState::Browse) << duplo->Textos().join(u'|').toStdString();
    const int codigo = tela->dbTabela->FieldByName(QStringLiteral("CODIGO")).AsInteger();
    ASSERT_GT(codigo, 1);
    EXPECT_EQ(Valor(QStringLiteral("SELECT EMPRESA FROM FIN_CONTA_CORRENTE WHERE CODIGO=:C"),
                    {{QStringLiteral("C"), codigo}})
                  .toInt(),
              1);
    EXPECT_EQ(
        Valor(QStringLiteral(
                  "SELECT AGENCIA || '/' || NOME_CEDENTE FROM FIN_CONTA_CORRENTE_BOLETO WHERE CODIGO=:C"),
              {{QStringLiteral("C"), codigo}})
            .toString(),
        QStringLiteral("7777/FILIAL"));
}

// Account 3 deleted from its "Detalhes" page: account 1, now current, shows its own boleto settings, not
// account 3's, and a carteira typed into them is saved by Gravar without the refusal of a changed record.
TEST_F(Telas, ContaExcluidaDaLugarAoBoletoDaContaAtual) {
    Con().ExecSQL(QStringLiteral(
        "INSERT INTO FIN_CONTA_CORRENTE (CODIGO, EMPRESA, BANCO, AGENCIA, CTA_CORRENTE, NOME_CORRENTISTA) "
        "VALUES (3, 1, 237, '0700', '77001', 'VELORA BRADESCO')"));
    Con().ExecSQL(QStringLiteral(
        "INSERT INTO FIN_CONTA_CORRENTE_BOLETO (CODIGO, BANCO, BANCONOME, AGENCIA, CEDENTECODIGO, CARTEIRA, "
        "NOME_CEDENTE) VALUES (3, 237, 'BANCO BRADESCO S.A.', '0700', '77001', '77', 'VELORA BRADESCO')"));
    std::unique_ptr<TFrmContaCorrente> conta(TFrmCrudSimples::Criar<TFrmContaCorrente>(&tela));
    conta->show();
    ASSERT_TRUE(conta->dbTabela->Locate(QStringLiteral("CODIGO"), 3));
    conta->cxGridDadosDblClick();
    ASSERT_EQ(conta->PageControl->currentWidget(), conta->tabDetalhe);
    ASSERT_EQ(conta->dbBoleto->FieldByName(QStringLiteral("CARTEIRA")).AsString(), QStringLiteral("77"));

    duplo->Respostas = {true};
    conta->FrmFrameBotoes1->SpbExcluir->click();
    ASSERT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM FIN_CONTA_CORRENTE WHERE CODIGO=3")), 0);
    ASSERT_EQ(conta->dbTabela->FieldByName(QStringLiteral("CODIGO")).AsInteger(), 1);
    EXPECT_EQ(conta->FContaAtual, 1);
    EXPECT_EQ(conta->dbBoleto->FieldByName(QStringLiteral("CODIGO")).AsInteger(), 1);
    EXPECT_EQ(conta->dbBoleto->FieldByName(QStringLiteral("BANCO")).AsInteger(), 1);
    EXPECT_EQ(conta->dbBoleto->FieldByName(QStringLiteral("CARTEIRA")).AsString(), QStringLiteral("17"));

    QLineEdit* carteira = conta->gbBoleto->findChild<QLineEdit*>(QStringLiteral("edtCARTEIRA"));
    ASSERT_NE(carteira, nullptr);
    EXPECT_EQ(carteira->text(), QStringLiteral("17"));
    duplo->Mensagens.clear();
    carteira->setFocus();
    QTest::keyClick(carteira, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(carteira, QStringLiteral("18"));
    conta->FrmFrameBotoes1->SpbSalvar->click();
    EXPECT_TRUE(duplo->Mensagens.isEmpty()) << duplo->Textos().join(u'|').toStdString();
    EXPECT_EQ(
        Valor(QStringLiteral("SELECT CARTEIRA FROM FIN_CONTA_CORRENTE_BOLETO WHERE CODIGO=1")).toString(),
        QStringLiteral("18"));
    EXPECT_EQ(conta->dbBoleto->State(), DatasetState::Browse);
}

// "Próxima remessa", beside "Nosso número" in the boleto group, is the number of the account's next
// remittance file, for an office whose bank expects another one. What is not a whole number from 1 to what a
// CNAB 400 header holds is refused by "Gravar" with the reason, nothing saved and the screen left as typed;
// a good one is saved.
TEST_F(Telas, ProximaRemessaQueOArquivoNaoGuardaERecusada) {
    std::unique_ptr<TFrmContaCorrente> conta(TFrmCrudSimples::Criar<TFrmContaCorrente>(&tela));
    conta->show();
    QLineEdit* proxima = conta->gbBoleto->findChild<QLineEdit*>(QStringLiteral("edtPROXIMAREMESSA"));
    ASSERT_NE(proxima, nullptr);
    ASSERT_TRUE(conta->dbTabela->Locate(QStringLiteral("CODIGO"), 1));
    conta->cxGridDadosDblClick();
    EXPECT_EQ(proxima->text(), QStringLiteral("1"));
    const auto gravado = [this] {
        return Valor(QStringLiteral("SELECT PROXIMAREMESSA FROM FIN_CONTA_CORRENTE_BOLETO WHERE CODIGO=1"))
            .toInt();
    };
    const auto digitar = [&](const QString& texto) { Digitar(proxima, texto, conta->EditNome); };
    conta->FrmFrameBotoes1->SpbEditar->click();
    for (const char* digitado : {"0", "10000000", "-3", ""}) {
        SCOPED_TRACE(digitado);
        digitar(QString::fromLatin1(digitado));
        duplo->Mensagens.clear();
        conta->FrmFrameBotoes1->SpbSalvar->click();
        ASSERT_EQ(duplo->Mensagens.size(), 1);
        EXPECT_TRUE(duplo->Mensagens[0].texto.contains(QStringLiteral(
            "O número da próxima remessa deve ser um número inteiro de 1 a 9999999 (até 999999 "
            "nos arquivos CNAB 240): informe o número que o banco espera no próximo arquivo de "
            "remessa desta conta.")))
            << duplo->Mensagens[0].texto.toStdString();
        EXPECT_EQ(gravado(), 1);
        EXPECT_EQ(conta->dbBoleto->State(), DatasetState::Edit);
        EXPECT_EQ(proxima->text(), QString::fromLatin1(digitado));
    }
    digitar(QStringLiteral("57"));
    duplo->Mensagens.clear();
    conta->FrmFrameBotoes1->SpbSalvar->click();
    EXPECT_TRUE(duplo->Mensagens.isEmpty()) << duplo->Textos().join(u'|').toStdString();
    EXPECT_EQ(gravado(), 57);
    EXPECT_EQ(conta->dbBoleto->State(), DatasetState::Browse);
}

// "Código de transmissão", under "Convênio" in the boleto group, keeps the code the bank gave the agreement
// for its remittance files; at 1366x768 it shows its 20 digits whole. One with other characters than digits
// is refused by "Gravar" with the reason, nothing saved and the screen left as typed; one of digits is saved.
TEST_F(Telas, CodigoDeTransmissaoSoComDigitos) {
    std::unique_ptr<TFrmContaCorrente> conta(TFrmCrudSimples::Criar<TFrmContaCorrente>(&tela));
    tela.resize(1366, 768);
    conta->resize(1366, 768);
    conta->show();
    auto* codigo = conta->gbBoleto->findChild<QLineEdit*>(QStringLiteral("edtCODIGOTRANSMISSAO"));
    ASSERT_NE(codigo, nullptr);
    ASSERT_TRUE(conta->dbTabela->Locate(QStringLiteral("CODIGO"), 1));
    conta->cxGridDadosDblClick();
    QApplication::processEvents();
    // Scrolled to, it shows whole.
    for (QWidget* w = codigo; w; w = w->parentWidget())
        if (auto* area = qobject_cast<QScrollArea*>(w)) area->ensureWidgetVisible(codigo);
    QApplication::processEvents();
    EXPECT_TRUE(codigo->isVisible());
    EXPECT_EQ(codigo->visibleRegion().boundingRect(), codigo->rect());
    EXPECT_GE(codigo->width(), codigo->fontMetrics().horizontalAdvance(QString(20, QLatin1Char('0'))));
    EXPECT_EQ(codigo->text(), QString());
    const auto gravado = [this] {
        return Valor(QStringLiteral("SELECT COALESCE(CODIGOTRANSMISSAO, '-') FROM FIN_CONTA_CORRENTE_BOLETO "
                                    "WHERE CODIGO=1"))
            .toString();
    };
    conta->FrmFrameBotoes1->SpbEditar->click();
    for (const char* digitado : {"1234-5678", "33330000 1234", "A1"}) {
        SCOPED_TRACE(digitado);
        Digitar(codigo, QString::fromLatin1(digitado), conta->EditNome);
        duplo->Mensagens.clear();
        conta->FrmFrameBotoes1->SpbSalvar->click();
        ASSERT_EQ(duplo->Mensagens.size(), 1);
        EXPECT_TRUE(duplo->Mensagens[0].texto.contains(
            QStringLiteral("O código de transmissão só aceita dígitos (até 20): informe o código que o banco "
                           "deu ao convênio para os arquivos de remessa.")))
            << duplo->Mensagens[0].texto.toStdString();
        EXPECT_EQ(gravado(), QStringLiteral("-"));
        EXPECT_EQ(conta->dbBoleto->State(), DatasetState::Edit);
        EXPECT_EQ(codigo->text(), QString::fromLatin1(digitado));
    }
    Digitar(codigo, QStringLiteral("33330000123456789012"), conta->EditNome);
    duplo->Mensagens.clear();
    conta->FrmFrameBotoes1->SpbSalvar->click();
    EXPECT_TRUE(duplo->Mensagens.isEmpty()) << duplo->Textos().join(u'|').toStdString();
    EXPECT_EQ(gravado(), QStringLiteral("33330000123456789012"));
    EXPECT_EQ(conta->dbBoleto->State(), DatasetState::Browse);
}

// The codes a bank gives, typed in the boleto group of an account of that bank (typed in "Banco"): the
// beneficiary's code is named as its bank names it, and one its layouts cannot hold is refused by "Gravar"
// naming the field and the bank's length, nothing written and the screen left as typed; one that fits is
// written. (The code was a read-only copy of the account's number.)
TEST_F(Telas, CodigosDoBancoQueOLayoutNaoGuardaSaoRecusados) {
    std::unique_ptr<TFrmContaCorrente> conta(TFrmCrudSimples::Criar<TFrmContaCorrente>(&tela));
    conta->resize(1366, 768);
    conta->show();
    const auto campo = [&](const QString& coluna) -> QLineEdit* {
        return conta->gbBoleto->findChild<QLineEdit*>(QStringLiteral("edt") + coluna);
    };
    const auto gravado = [this] {
        return Valor(QStringLiteral("SELECT C.BANCO || '/' || COALESCE(B.CEDENTECODIGO, '') || '-' || "
                                    "COALESCE(B.DIGITO, '') || '/' || COALESCE(B.CONVENIO, '') FROM "
                                    "FIN_CONTA_CORRENTE C JOIN FIN_CONTA_CORRENTE_BOLETO B ON B.CODIGO = "
                                    "C.CODIGO WHERE C.CODIGO=1"))
            .toString();
    };
    const QString antes = gravado();
    ASSERT_EQ(antes, QStringLiteral("1/15432-7/1234567"));
    // What follows the length a code does not fit in.
    const QString informe = QStringLiteral(" Informe-o como o banco o deu à empresa.");
    const struct {
        const char *banco, *rotulo, *codigo, *digito, *convenio, *mensagem;
    } casos[] = {
        {"33", "Código do Beneficiário", "13000123", "4", "",
         "O \"Código do Beneficiário\" do Santander tem até 7 dígitos: \"13000123\" não cabe."},
        {"104", "Código do Beneficiário", "12345678", "", "",
         "O \"Código do Beneficiário\" da Caixa tem até 7 dígitos: \"12345678\" não cabe."},
        {"748", "Código do Beneficiário", "3456-7", "", "",
         "O \"Código do Beneficiário\" do Sicredi só aceita dígitos: \"3456-7\"."},
        {"237", "Código da Empresa", "123456789012345678901", "", "",
         "O \"Código da Empresa\" do Bradesco tem até 20 dígitos: \"123456789012345678901\" não cabe."},
        {"341", "Código do Cliente", "123456", "", "",
         "O \"Código do Cliente\" do Itaú tem até 5 dígitos: \"123456\" não cabe."},
        {"756", "Código do Cliente", "1234567", "8", "",
         "O \"Código do Cliente\" do Sicoob tem até 6 dígitos, sem o seu dígito: \"1234567\" não cabe."},
        {"756", "Código do Cliente", "12345678", "", "",
         "O \"Código do Cliente\" do Sicoob tem até 7 dígitos, com o seu dígito: \"12345678\" não cabe."},
        {"41", "Código do Beneficiário", "9000150", "467", "",
         "O dígito do \"Código do Beneficiário\" do Banrisul tem até 2 dígitos: \"467\" não cabe."},
        {"1", "Código do Beneficiário", "15432", "7", "12345678",
         "O \"Convênio\" do Banco do Brasil tem até 7 dígitos: \"12345678\" não cabe."},
    };
    const auto digitar = [&](QLineEdit* edit, const char* texto) {
        Digitar(edit, QString::fromUtf8(texto), campo(QStringLiteral("CARTEIRA")));
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.mensagem);
        ASSERT_TRUE(conta->dbTabela->Locate(QStringLiteral("CODIGO"), 1));
        conta->cxGridDadosDblClick();
        conta->FrmFrameBotoes1->SpbEditar->click();
        digitar(conta->dbEditBanco->Editor(), c.banco);
        EXPECT_EQ(conta->lblCodigoBeneficiario->text(), QString::fromUtf8(c.rotulo));
        digitar(campo(QStringLiteral("CEDENTECODIGO")), c.codigo);
        digitar(campo(QStringLiteral("DIGITO")), c.digito);
        digitar(campo(QStringLiteral("CONVENIO")), c.convenio);
        duplo->Mensagens.clear();
        conta->FrmFrameBotoes1->SpbSalvar->click();
        ASSERT_EQ(duplo->Mensagens.size(), 1) << duplo->Textos().join(u'|').toStdString();
        QString mensagem = QString::fromUtf8(c.mensagem);
        if (mensagem.endsWith(QStringLiteral("não cabe."))) mensagem += informe;
        EXPECT_TRUE(duplo->Mensagens[0].texto.endsWith(mensagem)) << duplo->Mensagens[0].texto.toStdString();
        EXPECT_EQ(gravado(), antes);
        EXPECT_EQ(conta->dbBoleto->State(), DatasetState::Edit);
        EXPECT_EQ(campo(QStringLiteral("CEDENTECODIGO"))->text(), QString::fromUtf8(c.codigo));
        conta->FrmFrameBotoes1->SpbCancelar->click();
    }
    conta->FrmFrameBotoes1->SpbEditar->click();
    digitar(conta->dbEditBanco->Editor(), "756");
    digitar(campo(QStringLiteral("CEDENTECODIGO")), "123456");
    digitar(campo(QStringLiteral("DIGITO")), "7");
    duplo->Mensagens.clear();
    conta->FrmFrameBotoes1->SpbSalvar->click();
    EXPECT_TRUE(duplo->Mensagens.isEmpty()) << duplo->Textos().join(u'|').toStdString();
    EXPECT_EQ(gravado(), QStringLiteral("756/123456-7/1234567"));
}

class ContaCorrenteDoisPostos : public TVendasDoisPostos {};

// Seat b changes account 1's "Saldo Inicial" and, in the boleto group, the "Nosso número", while seat a's
// boleto run advances that number. b's Gravar wrote the account and then had the settings refused: the
// typed balance stayed, the number typed with it did not. The account and its settings are now written in
// one transaction: refused, neither is written and both stay as typed; "Cancelar" discards both; typed again
// over what is stored, "Gravar" writes both.
TEST_F(ContaCorrenteDoisPostos, GravarGravaAContaESeuBoletoJuntosOuNenhum) {
    std::unique_ptr<TFrmContaCorrente> conta(TFrmCrudSimples::Criar<TFrmContaCorrente>(&tela));
    conta->show();
    const auto campo = [&](QWidget* dentro, const char* nome) {
        for (auto* e : dentro->findChildren<QLineEdit*>(QLatin1String(nome)))
            if (dentro != conta->tabDetalhe || !conta->gbBoleto->isAncestorOf(e)) return e;
        return static_cast<QLineEdit*>(nullptr);
    };
    QLineEdit* saldo = campo(conta->tabDetalhe, "edtSALDOINICIAL");
    QLineEdit* nossoNumero = campo(conta->gbBoleto, "edtPROXIMONOSSONUMERO");
    QLineEdit* carteira = campo(conta->gbBoleto, "edtCARTEIRA");
    for (QLineEdit* e : {saldo, nossoNumero, carteira})
        ASSERT_NE(e, nullptr);
    const auto digitar = [](QLineEdit* e, const QString& texto) {
        e->setFocus();
        QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(e, texto);
    };
    const auto gravado = [&] {
        return a
            .QueryValue(
                QStringLiteral("SELECT C.SALDOINICIAL || '/' || B.CARTEIRA || '/' || B.PROXIMONOSSONUMERO "
                               "FROM FIN_CONTA_CORRENTE C JOIN FIN_CONTA_CORRENTE_BOLETO B ON "
                               "B.CODIGO=C.CODIGO WHERE C.CODIGO=1"))
            .toString();
    };
    const auto alterar = [&](const QString& valorSaldo, QLineEdit* doGrupo, const QString& valorGrupo) {
        ASSERT_TRUE(conta->dbTabela->Locate(QStringLiteral("CODIGO"), 1));
        conta->FrmFrameBotoes1->SpbEditar->click();
        digitar(saldo, valorSaldo);
        digitar(doGrupo, valorGrupo); // the focus enters the group
        conta->EditNome->setFocus();
    };

    alterar(QStringLiteral("9999,00"), nossoNumero, QStringLiteral("500"));
    a.ExecSQL(QStringLiteral("UPDATE FIN_CONTA_CORRENTE_BOLETO SET PROXIMONOSSONUMERO='43' WHERE CODIGO=1"));
    ASSERT_EQ(gravado(), QStringLiteral("5000.0000/17/43"));
    duplo->Mensagens.clear();
    conta->FrmFrameBotoes1->SpbSalvar->click();
    ASSERT_EQ(duplo->Mensagens.size(), 1);
    EXPECT_TRUE(duplo->Mensagens[0].texto.startsWith(
        QStringLiteral("Este registro foi alterado ou excluído por outro usuário")))
        << duplo->Mensagens[0].texto.toStdString();
    EXPECT_EQ(gravado(), QStringLiteral("5000.0000/17/43"));
    EXPECT_EQ(conta->dbTabela->State(), DatasetState::Edit);
    EXPECT_EQ(conta->dbTabela->FieldByName(QStringLiteral("SALDOINICIAL")).AsCurrency(), Currency(9999));
    EXPECT_EQ(conta->dbBoleto->State(), DatasetState::Edit);
    EXPECT_EQ(nossoNumero->text(), QStringLiteral("500"));
    EXPECT_TRUE(conta->FrmFrameBotoes1->SpbSalvar->isEnabled());
    EXPECT_TRUE(conta->FrmFrameBotoes1->SpbCancelar->isEnabled());

    conta->FrmFrameBotoes1->SpbCancelar->click();
    EXPECT_EQ(conta->dbTabela->State(), DatasetState::Browse);
    EXPECT_EQ(conta->dbBoleto->State(), DatasetState::Browse);
    EXPECT_EQ(gravado(), QStringLiteral("5000.0000/17/43"));

    duplo->Mensagens.clear();
    alterar(QStringLiteral("9999,00"), carteira, QStringLiteral("18"));
    conta->FrmFrameBotoes1->SpbSalvar->click();
    EXPECT_TRUE(duplo->Mensagens.isEmpty()) << duplo->Textos().join(u'|').toStdString();
    EXPECT_EQ(gravado(), QStringLiteral("9999.0000/18/43"));
    EXPECT_EQ(conta->dbTabela->State(), DatasetState::Browse);
    EXPECT_EQ(conta->dbBoleto->State(), DatasetState::Browse);
}

class CtaReceberDoisPostos : public TFinanceiroDoisPostos {};

// Seat b opens a receivable with no nosso número and types 500 into it while seat a's remittance numbers the
// title, marks it remitted and commits, before b's Gravar or while b's Gravar waits for it (refused then as
// held by another user, and Gravar pressed again once a has committed). The bank holds a's number: b's
// Gravar writes nothing, names the number stored, and the screen shows the title as it now is.
TEST_F(CtaReceberDoisPostos, NossoNumeroDigitadoNumaTelaDesatualizadaNaoSubstituiODaRemessa) {
    const struct {
        const char* caso;
        bool remessaGravando; // a's remittance still holds the title when b first saves
        const char* numero;
    } casos[] = {{"remessa gravada antes", false, "46"}, {"remessa gravando durante", true, "43"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const int codigo =
            a.QueryValue(QStringLiteral("INSERT INTO FIN_CTARECEBER (EMPRESA, CLIENTE, DOCUMENTO, "
                                        "VALOR, DATA, VENCIMENTO) VALUES (1, 2, 'R-46', 120, "
                                        "CURRENT_DATE, CURRENT_DATE + 30) RETURNING CODIGO"))
                .toInt();
        const auto registro = [&] {
            return a
                .QueryValue(
                    QStringLiteral("SELECT COALESCE(NOSSONUMERO, '') || '/' || GERARREMESSA || '/' || "
                                   "COALESCE(CONTA_BOLETO, 0) FROM FIN_CTARECEBER WHERE CODIGO=:C"),
                    {{QStringLiteral("C"), codigo}})
                .toString();
        };
        TFrmCtaReceber receber(&tela);
        receber.show();
        AbrirTitulo(*receber.dbTitulo, codigo);
        receber.FrmFrameBotoes1->SpbEditar->click();
        auto* nossoNumero = receber.findChild<TDBEdit*>(QStringLiteral("edtNOSSONUMERO"));
        ASSERT_NE(nossoNumero, nullptr);
        QTest::mouseClick(nossoNumero, Qt::LeftButton);
        QTest::keyClicks(nossoNumero, QStringLiteral("500"));

        const auto remessa = [&] {
            a.ExecSQL(
                QStringLiteral("UPDATE FIN_CTARECEBER SET NOSSONUMERO=:N, GERARREMESSA='S', CONTA_BOLETO=1 "
                               "WHERE CODIGO=:C"),
                {{QStringLiteral("N"), QString::fromLatin1(c.numero)}, {QStringLiteral("C"), codigo}});
        };
        duplo->Mensagens.clear();
        if (c.remessaGravando) {
            a.StartTransaction();
            remessa();
            receber.FrmFrameBotoes1->SpbSalvar->click();
            ASSERT_EQ(duplo->Mensagens.size(), 1) << duplo->Textos().join(u'|').toStdString();
            EXPECT_TRUE(duplo->Mensagens[0].texto.startsWith(
                QStringLiteral("Este registro está sendo alterado por outro usuário.")))
                << duplo->Mensagens[0].texto.toStdString();
            a.Commit();
            duplo->Mensagens.clear();
        } else {
            remessa();
        }
        receber.FrmFrameBotoes1->SpbSalvar->click();

        const QString esperado = QString::fromLatin1(c.numero) + QStringLiteral("/S/1");
        EXPECT_EQ(registro(), esperado);
        ASSERT_EQ(duplo->Mensagens.size(), 1) << duplo->Textos().join(u'|').toStdString();
        EXPECT_TRUE(duplo->Mensagens[0].texto.contains(
            QStringLiteral("O nosso número gravado nele é %1.").arg(QString::fromLatin1(c.numero))))
            << duplo->Mensagens[0].texto.toStdString();
        EXPECT_EQ(receber.dbTitulo->State(), DatasetState::Browse);
        EXPECT_EQ(nossoNumero->text(), QString::fromLatin1(c.numero));
        EXPECT_FALSE(receber.FrmFrameBotoes1->SpbSalvar->isEnabled());
        // Changed again on the title as it is now, the clerk's change is saved, the bank's number kept.
        auto* historico = receber.findChild<TDBEdit*>(QStringLiteral("edtHISTORICO"));
        ASSERT_NE(historico, nullptr);
        receber.FrmFrameBotoes1->SpbEditar->click();
        QTest::mouseClick(historico, Qt::LeftButton);
        QTest::keyClicks(historico, QStringLiteral("RETIRA NA LOJA"));
        receber.FrmFrameBotoes1->SpbSalvar->click();
        EXPECT_EQ(registro(), esperado);
        EXPECT_EQ(a.QueryValue(QStringLiteral("SELECT HISTORICO FROM FIN_CTARECEBER WHERE CODIGO=:C"),
                               {{QStringLiteral("C"), codigo}})
                      .toString(),
                  QStringLiteral("RETIRA NA LOJA"));
    }
}

// The settlement screens on seat b, a title settled or reversed on seat a after b read it.
class BaixaDoisPostos : public TFinanceiroDoisPostos {
protected:
    // A title of 100,00 of company 1, dated yesterday, written by seat a.
    int NovoTitulo(const TTipoTitulo& tipo, const QString& documento) {
        return a
            .QueryValue(
                QStringLiteral("INSERT INTO %1 (EMPRESA, %2, DOCUMENTO, VALOR, DATA, VENCIMENTO) "
                               "VALUES (1, 2, :D, 100, CURRENT_DATE - 1, CURRENT_DATE) RETURNING CODIGO")
                    .arg(tipo.Tabela, tipo.CampoParte),
                {{QStringLiteral("D"), documento}})
            .toInt();
    }
    // Seat a settles the title for `pago` as its own settlement screen does.
    void BaixarNoOutroPosto(const TTipoTitulo& tipo, int codigo, Currency pago, bool complementar = false) {
        Dataset ds(&a);
        PrepararTitulo(ds, tipo);
        AbrirTitulo(ds, codigo);
        ds.Edit();
        ds.FieldByName(QStringLiteral("DATA_PAGTO")).SetAsDate(QDate::currentDate());
        ds.FieldByName(QStringLiteral("VALOR_PAGO")).SetAsCurrency(pago);
        TBaixaTitulo(ds, tipo).Baixar(complementar);
    }
    void EstornarNoOutroPosto(const TTipoTitulo& tipo, int codigo) {
        Dataset ds(&a);
        PrepararTitulo(ds, tipo);
        AbrirTitulo(ds, codigo);
        TBaixaTitulo(ds, tipo).Estornar();
    }
    // QUITADO and VALOR_PAGO as stored ("S/100.00"), and what the title's settlements put in the cash book
    // less what reversals took out.
    QString Titulo(const TTipoTitulo& tipo, int codigo) {
        return a
            .QueryValue(QStringLiteral("SELECT QUITADO || '/' || COALESCE(CAST(VALOR_PAGO AS NUMERIC(18,2)), "
                                       "'-') FROM %1 WHERE CODIGO=:C")
                            .arg(tipo.Tabela),
                        {{QStringLiteral("C"), codigo}})
            .toString();
    }
    Currency NoCaixa(const QString& documento) {
        return a
            .QueryValue(QStringLiteral("SELECT COALESCE(SUM(IIF(HISTORICO STARTING WITH 'BAIXA', 1, -1) * "
                                       "(COALESCE(VLR_CREDITO, 0) + COALESCE(VLR_DEBITO, 0))), 0) FROM "
                                       "CTRL_CAIXA WHERE HISTORICO LIKE '%' || :D"),
                        {{QStringLiteral("D"), QStringLiteral("DOCUMENTO Nº :") + documento}})
            .value<Currency>();
    }
};

// Seat b's screen holds an open title, with the amount typed (a receivable: another, or the very amount and
// day a settles it with) or none (a payable), and seat a settles it for 100,00 before b's "Baixar". b's
// settlement writes nothing and shows the title as it now is; "Baixar" again is refused as for any settled
// title: one settlement, one cash entry, the amount a received.
TEST_F(BaixaDoisPostos, TituloBaixadoPorOutroPostoNaoEBaixadoDeNovo) {
    const struct {
        const TTipoTitulo& tipo;
        const char* documento;
        const char* digitado; // b's amount paid; empty: none typed
    } casos[] = {{TituloReceber, "BR-1", "60"}, {TituloReceber, "BR-2", "100"}, {TituloPagar, "BP-1", ""}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.documento);
        const QString documento = QString::fromLatin1(c.documento);
        const int codigo = NovoTitulo(c.tipo, documento);
        TFrmBaixaTitulo baixas(c.tipo, &tela);
        baixas.show();
        AbrirTitulo(*baixas.db_Titulo, codigo);
        TBaixaTitulo(*baixas.db_Titulo, c.tipo).PrepararLocalizado();
        if (*c.digitado) {
            baixas.edtValorPago->setText(QString::fromLatin1(c.digitado));
            emit baixas.edtValorPago->textEdited(QString::fromLatin1(c.digitado));
        }
        BaixarNoOutroPosto(c.tipo, codigo, Currency(100));

        duplo->Mensagens.clear();
        duplo->Responder = [](const QString&) { return false; };
        baixas.btnBaixar->click();
        EXPECT_EQ(Titulo(c.tipo, codigo), QStringLiteral("S/100.00"));
        EXPECT_EQ(NoCaixa(documento), Currency(100));
        ASSERT_FALSE(duplo->Mensagens.isEmpty());
        EXPECT_TRUE(duplo->Mensagens.last().texto.contains(
            QStringLiteral("Este título foi alterado por outro usuário depois que a tela o leu")))
            << duplo->Textos().join(u'|').toStdString();
        EXPECT_EQ(baixas.db_Titulo->State(), DatasetState::Browse);
        EXPECT_EQ(baixas.db_Titulo->FieldByName(QStringLiteral("QUITADO")).AsString(), QStringLiteral("S"));
        EXPECT_EQ(baixas.db_Titulo->FieldByName(QStringLiteral("VALOR_PAGO")).AsCurrency(), Currency(100));

        duplo->Mensagens.clear();
        baixas.btnBaixar->click();
        EXPECT_EQ(Titulo(c.tipo, codigo), QStringLiteral("S/100.00"));
        EXPECT_EQ(NoCaixa(documento), Currency(100));
        EXPECT_EQ(a.QueryValue(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE DOCUMENTO STARTING WITH :D AND "
                                              "COMPLEMENTAR='S'")
                                   .arg(c.tipo.Tabela),
                               {{QStringLiteral("D"), documento}})
                      .toInt(),
                  0);
        EXPECT_EQ(duplo->Textos().size(), 1) << duplo->Textos().join(u'|').toStdString();
        EXPECT_TRUE(duplo->Textos().value(0).endsWith(QStringLiteral("Documento já foi baixado")));
        baixas.close();
    }
}

// A title of 100,00 paid 60,00 on seat a, with its complementary title of 40,00. Seat b reverses the title
// in the very moment a pays the complementary: a's payment is under way, uncommitted, when b's reversal comes
// to the complementary title, and commits while b waits for it (b with a lock time-out longer than the test
// takes to see it wait). b's reversal is refused naming the paid complementary title, which stays with its
// payment, and the title stays settled.
TEST_F(BaixaDoisPostos, ComplementarPagoDuranteOEstornoFicaENomeado) {
    ConnectionParams espera = servidor->Parametros();
    espera.LockTimeoutSegundos = 120;
    b.Close();
    b.Open(espera);
    const struct {
        const TTipoTitulo& tipo;
        const char* documento;
        const char* complementar;
        const char* baixar;
    } casos[] = {
        {TituloReceber, "CR-1", "CR-1-(P)", "EXECUTE PROCEDURE SPFIN_CTARECEBER_BAIXAR(1, :C, 2, 'BAIXAR')"},
        {TituloPagar, "CP-1", "CP-1-[P]", "EXECUTE PROCEDURE SPCTAPAGAR_MOVTO(:C, 2, 'BAIXAR')"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.documento);
        const QString documento = QString::fromLatin1(c.documento);
        const int codigo = NovoTitulo(c.tipo, documento);
        BaixarNoOutroPosto(c.tipo, codigo, Currency(60), true);
        const int complementar =
            a.QueryValue(QStringLiteral("SELECT CODIGO FROM %1 WHERE DOCUMENTO=:D").arg(c.tipo.Tabela),
                         {{QStringLiteral("D"), QString::fromLatin1(c.complementar)}})
                .toInt();
        ASSERT_GT(complementar, 0);
        Dataset titulo(&b);
        PrepararTitulo(titulo, c.tipo);
        AbrirTitulo(titulo, codigo);

        a.StartTransaction();
        a.ExecSQL(
            QStringLiteral("UPDATE %1 SET VALOR_PAGO = VALOR, DATA_PAGTO = CURRENT_DATE WHERE CODIGO=:C")
                .arg(c.tipo.Tabela),
            {{QStringLiteral("C"), complementar}});
        a.ExecSQL(QString::fromLatin1(c.baixar), {{QStringLiteral("C"), complementar}});
        std::optional<TAoEsperarBloqueio> confirmar(std::in_place, espera, b, [this] { a.Commit(); });
        EstornoRecusadoPeloComplementar(titulo, c.tipo, c.complementar);
        const bool esperou = confirmar->Esperou();
        confirmar.reset();
        EXPECT_TRUE(esperou);
        EXPECT_EQ(Titulo(c.tipo, codigo), QStringLiteral("S/60.00"));
        EXPECT_EQ(Titulo(c.tipo, complementar), QStringLiteral("S/40.00"));
        EXPECT_EQ(NoCaixa(documento), Currency(60));
    }
}

// A title of 100,00 paid 60,00 on seat a, with its balance title of 40,00, shown on seat b's settlement
// screen. Seat a's remittance sends the balance title to the bank (nosso número 777): before b's "Estornar",
// while its question is open (committed before b answers, or still being written when b's reversal comes to
// the balance title, and committed while b waits for it). b's reversal is refused, before the question or
// after it, naming the balance title; the title stays settled, the balance title stays as the bank has it,
// the cash book as it was.
TEST_F(BaixaDoisPostos, ComplementarEnviadoAoBancoDuranteOEstornoFicaENomeado) {
    ConnectionParams espera = servidor->Parametros();
    espera.LockTimeoutSegundos = 120;
    b.Close();
    b.Open(espera);
    enum class Quando { AntesDoEstorno, NaPergunta, EnquantoOEstornoEspera };
    const struct {
        const char* documento;
        Quando quando;
    } casos[] = {{"RB-1", Quando::AntesDoEstorno},
                 {"RB-2", Quando::NaPergunta},
                 {"RB-3", Quando::EnquantoOEstornoEspera}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.documento);
        const QString documento = QString::fromLatin1(c.documento);
        const int codigo = NovoTitulo(TituloReceber, documento);
        BaixarNoOutroPosto(TituloReceber, codigo, Currency(60), true);
        const QString remeter =
            QStringLiteral("UPDATE FIN_CTARECEBER SET GERARREMESSA='S', NOSSONUMERO='777', CONTA_BOLETO=1 "
                           "WHERE DOCUMENTO=:D");
        const Params saldo{{QStringLiteral("D"), documento + QStringLiteral("-(P)")}};
        TFrmCtaReceberBaixas baixas(&tela);
        baixas.show();
        AbrirTitulo(*baixas.db_Titulo, codigo);
        if (c.quando == Quando::AntesDoEstorno) a.ExecSQL(remeter, saldo);

        std::optional<TAoEsperarBloqueio> confirmar;
        duplo->Mensagens.clear();
        duplo->Responder = [&](const QString&) {
            // "Confirma estorno do documento?"
            if (c.quando == Quando::NaPergunta) a.ExecSQL(remeter, saldo);
            if (c.quando == Quando::EnquantoOEstornoEspera) {
                a.StartTransaction();
                a.ExecSQL(remeter, saldo);
                confirmar.emplace(espera, b, [this] { a.Commit(); });
            }
            return true;
        };
        baixas.btnEstornar->click();
        duplo->Responder = nullptr;
        const bool esperou = confirmar && confirmar->Esperou();
        confirmar.reset();
        if (c.quando == Quando::EnquantoOEstornoEspera) {
            EXPECT_TRUE(esperou);
        }

        const QStringList textos = duplo->Textos();
        ASSERT_EQ(textos.size(), c.quando == Quando::AntesDoEstorno ? 1 : 2)
            << textos.join(u'|').toStdString();
        EXPECT_TRUE(textos.last().contains(
            QStringLiteral(
                "Este documento não pode ser estornado: o estorno excluiria a parcela complementar "
                "dele, que está com o cliente ou com o banco, que a cobra:\r\nDocumento %1-(P), "
                "vencimento %2, banco BANCO DO BRASIL: enviada ao banco em remessa (nosso número "
                "777)")
                .arg(documento, QDate::currentDate().addDays(30).toString(QStringLiteral("dd/MM/yyyy")))))
            << textos.last().toStdString();
        EXPECT_EQ(Titulo(TituloReceber, codigo), QStringLiteral("S/60.00"));
        EXPECT_EQ(
            a.QueryValue(QStringLiteral("SELECT CAST(VALOR AS NUMERIC(18,2)) || '/' || NOSSONUMERO FROM "
                                        "FIN_CTARECEBER WHERE DOCUMENTO=:D"),
                         saldo)
                .toString(),
            QStringLiteral("40.00/777"));
        EXPECT_EQ(NoCaixa(documento), Currency(60));
        baixas.close();
    }
}

// Seat b's screen shows a title settled for 100,00; seat a reverses it (and settles it again for 150,00)
// before b's "Estornar". b's reversal takes nothing out of the cash book and writes nothing into the title:
// it shows the title as it now is, and the screen holds nothing to save on leaving.
TEST_F(BaixaDoisPostos, EstornoSobreTituloQueOutroPostoMudouNaoTocaOCaixa) {
    const struct {
        const char* documento;
        bool baixadoDeNovo;
        const char* titulo; // as stored afterwards
        Currency caixa;
    } casos[] = {{"ER-1", false, "N/-", Currency(0)}, {"ER-2", true, "S/150.00", Currency(150)}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.documento);
        const QString documento = QString::fromLatin1(c.documento);
        const int codigo = NovoTitulo(TituloReceber, documento);
        BaixarNoOutroPosto(TituloReceber, codigo, Currency(100));
        TFrmCtaReceberBaixas baixas(&tela);
        baixas.show();
        AbrirTitulo(*baixas.db_Titulo, codigo);
        EstornarNoOutroPosto(TituloReceber, codigo);
        if (c.baixadoDeNovo) BaixarNoOutroPosto(TituloReceber, codigo, Currency(150));

        duplo->Mensagens.clear();
        duplo->Respostas = {true}; // "Confirma estorno do documento?"
        baixas.btnEstornar->click();
        EXPECT_EQ(Titulo(TituloReceber, codigo), QString::fromLatin1(c.titulo));
        EXPECT_EQ(NoCaixa(documento), c.caixa);
        ASSERT_FALSE(duplo->Mensagens.isEmpty());
        EXPECT_TRUE(duplo->Mensagens.last().texto.contains(
            QStringLiteral("Este título foi alterado por outro usuário depois que a tela o leu")))
            << duplo->Textos().join(u'|').toStdString();
        EXPECT_EQ(baixas.db_Titulo->State(), DatasetState::Browse);
        EXPECT_EQ(baixas.db_Titulo->FieldByName(QStringLiteral("QUITADO")).AsString(),
                  QString::fromLatin1(c.titulo).left(1));
        baixas.close();
        EXPECT_EQ(Titulo(TituloReceber, codigo), QString::fromLatin1(c.titulo));
    }
}
