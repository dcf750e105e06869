#include "FinanceiroTeste.h"

#include "business/purchases/EntradaCompra.h"
#include "platform/core/Excecoes.h"

#include <QDate>

// The demo database holds purchase 1: invoice 4512 series 1 of supplier 5, carrier 6, three items of
// company 1, one payable of 645,00 and a freight payable of 45,00, not posted.
class Compras : public TFinanceiroDemo {
protected:
    Currency Estoque(const char* referencia) {
        return Valor(
                   QStringLiteral("SELECT ESTOQUESALDO FROM CAD_PRODUTOS WHERE EMPRESA=1 AND REFERENCIA=:R"),
                   {{QStringLiteral("R"), QString::fromLatin1(referencia)}})
            .value<Currency>();
    }
    QString Ultimo() { return duplo->Textos().isEmpty() ? QString() : duplo->Textos().constLast(); }
    void Campo(Dataset& ds, const char* nome, const QVariant& v) {
        if (ds.State() == DatasetState::Browse) ds.Edit();
        ds.FieldByName(QString::fromLatin1(nome)).SetValue(v);
    }
    // A typed purchase of the supplier (5 unless named) and carrier 6, saved.
    int NovaCompraManual(TEntradaCompra& c, const QString& nota, const QString& serie, int fornecedor = 5) {
        c.NovaManual();
        Campo(*c.QryEntrada, "NOTAFISCAL", nota);
        Campo(*c.QryEntrada, "SERIE", serie);
        Campo(*c.QryEntrada, "FORNECEDOR", fornecedor);
        Campo(*c.QryEntrada, "TRANSPORTADORA", 6);
        c.Gravar();
        return c.Codigo();
    }
    // A payable typed into the dataset (the purchase's or its freight's) and saved.
    void NovaFatura(TEntradaCompra& c, Dataset& ds, const QString& documento, int valor) {
        ds.Append();
        Campo(ds, "DOCUMENTO", documento);
        Campo(ds, "VALOR", QVariant::fromValue(Currency(valor)));
        c.Gravar();
    }
    // The documents of the dataset's rows, in order.
    static QStringList Documentos(const Dataset& ds) {
        QStringList documentos;
        const int coluna = ds.FieldByName(QStringLiteral("DOCUMENTO")).Index();
        for (int i = 0; i < ds.RecordCount(); ++i)
            documentos << ds.ValueAt(i, coluna).toString();
        return documentos;
    }
};

TEST_F(Compras, CompraManualGravaCabecalhoItensFaturasEFreteComOsPadroes) {
    TEntradaCompra c;
    c.NovaManual();
    const Dataset& h = *c.QryEntrada;
    EXPECT_EQ(h.State(), DatasetState::Insert);
    EXPECT_EQ(h.FieldByName(QStringLiteral("CFOP")).AsInteger(), 1102);
    EXPECT_EQ(h.FieldByName(QStringLiteral("EMPRESA")).AsInteger(), 1);
    EXPECT_EQ(h.FieldByName(QStringLiteral("DATA")).AsDate(), QDate::currentDate());
    EXPECT_EQ(h.FieldByName(QStringLiteral("DATAENTRADA")).AsDate(), QDate::currentDate());
    EXPECT_EQ(h.FieldByName(QStringLiteral("ORIGEM")).AsString(), QStringLiteral("MANUAL"));
    EXPECT_EQ(h.FieldByName(QStringLiteral("ATUALIZADO")).AsString(), QStringLiteral("N"));
    EXPECT_TRUE(c.QryEntradaItem->IsEmpty());

    const int codigo = NovaCompraManual(c, QStringLiteral("900"), QStringLiteral("2"));
    ASSERT_GT(codigo, 1);
    EXPECT_EQ(c.FornecedorRec.IDFornec, 5);
    EXPECT_EQ(c.FornecedorRec.Transporta.IDTransp, 6);

    // A reference typed in lower case is the product's; an unknown one is refused and nothing is written,
    // the row left as typed for the clerk to correct or give up.
    Dataset& itens = *c.QryEntradaItem;
    itens.Append();
    Campo(itens, "PRODUTO", QStringLiteral("mart-27"));
    Campo(itens, "QUANTIDADE", QVariant::fromValue(Currency(3)));
    itens.Post();
    itens.Append();
    Campo(itens, "PRODUTO", QStringLiteral("NAO-EXISTE"));
    EXPECT_THROW(itens.Post(), EAbort);
    EXPECT_EQ(itens.State(), DatasetState::Insert);
    EXPECT_EQ(itens.FieldByName(QStringLiteral("PRODUTO")).AsString(), QStringLiteral("NAO-EXISTE"));
    EXPECT_TRUE(Ultimo().endsWith(QStringLiteral("Produto NAO-EXISTE não existe... Verifique.")));
    itens.Cancel();

    c.QryCtaPagar->Append();
    Campo(*c.QryCtaPagar, "DOCUMENTO", QStringLiteral("900/1"));
    Campo(*c.QryCtaPagar, "VALOR", QVariant::fromValue(Currency(100)));
    c.QryFretePagar->Append();
    Campo(*c.QryFretePagar, "DOCUMENTO", QStringLiteral("FRETE-900"));
    Campo(*c.QryFretePagar, "VALOR", QVariant::fromValue(Currency(15)));
    c.Gravar();

    const Params p{{QStringLiteral("C"), codigo}};
    EXPECT_EQ(
        Contar(QStringLiteral("SELECT COUNT(*) FROM COMPRAS_ITENS WHERE CODIGO=:C AND PRODUTO='MART-27' "
                              "AND DESCRICAO='MARTELO UNHA 27 MM CABO DE MADEIRA' AND NOTAFISCAL='900' AND "
                              "SERIE='2' AND FORNECEDOR=5 AND DATA=CURRENT_DATE"),
               p),
        1);
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM COMPRAS_ITENS WHERE CODIGO=:C"), p), 1);
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM FIN_CTAPAGAR WHERE EMPRESA=1 AND FORNECEDOR=5 AND "
                                    "NOTAFISCAL='900' AND SERIENF='2' AND TIPO='PAGAR' AND QUITADO='N' AND "
                                    "ORIGEM='COMPRA' AND VALOR=100 AND "
                                    "HISTORICO='(NOTA FISCAL DE COMPRA: 900)'")),
              1);
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM FIN_CTAPAGAR WHERE EMPRESA=1 AND FORNECEDOR=6 AND "
                                    "NOTAFISCAL='900' AND ORIGEM='FRETE' AND VALOR=15 AND "
                                    "HISTORICO='FRETE/DESPESA (NOTA FISCAL DE COMPRA: 900)'")),
              1);

    // Reloaded, the same rows come back in the screen's datasets.
    TEntradaCompra outra;
    ASSERT_TRUE(outra.Carregar(codigo));
    EXPECT_EQ(outra.Forma, TFormaEntrada::Manual);
    EXPECT_EQ(outra.QryEntradaItem->RecordCount(), 1);
    EXPECT_EQ(outra.QryCtaPagar->RecordCount(), 1);
    EXPECT_EQ(outra.QryFretePagar->RecordCount(), 1);
    EXPECT_TRUE(outra.CabecalhoEditavel());
}

TEST_F(Compras, BaixaDuasVezesERecusadaEEstornoDevolveOEstoque) {
    TEntradaCompra c;
    ASSERT_TRUE(c.Carregar(1));
    const Currency trena = Estoque("TRENA-5M");

    duplo->Respostas = {true};
    EXPECT_TRUE(c.ConfirmarCompra());
    EXPECT_TRUE(Ultimo().endsWith(QStringLiteral("Compra foi baixada.")));
    EXPECT_EQ(Estoque("TRENA-5M"), trena + Currency(25));
    EXPECT_FALSE(c.CabecalhoEditavel());

    duplo->Respostas = {true};
    EXPECT_FALSE(c.ConfirmarCompra());
    EXPECT_TRUE(Ultimo().endsWith(QStringLiteral("Nota Fiscal 4512 já foi importada e baixada.")));
    EXPECT_EQ(Estoque("TRENA-5M"), trena + Currency(25));
    EXPECT_EQ(duplo->Respostas.size(), 1u); // nothing asked

    duplo->Respostas = {true};
    EXPECT_TRUE(c.Estornar());
    EXPECT_TRUE(Ultimo().endsWith(QStringLiteral("Compra foi estornada.")));
    EXPECT_EQ(Estoque("TRENA-5M"), trena);
    EXPECT_EQ(Valor(QStringLiteral("SELECT ATUALIZADO FROM COMPRAS WHERE CODIGO=1")).toString(),
              QStringLiteral("N"));

    EXPECT_FALSE(c.Estornar());
    EXPECT_TRUE(Ultimo().endsWith(
        QStringLiteral("Nota Fiscal 4512 não foi baixada.\r\nNão é possivel fazer estorno.")));

    // A "no" changes nothing.
    duplo->Respostas = {false};
    EXPECT_FALSE(c.ConfirmarCompra());
    EXPECT_EQ(Estoque("TRENA-5M"), trena);
}

// Two products of one reference, as an earlier release's imports left them: a typed item goes to the one the
// clerk picked in the look-up while its text is still that product's reference, and the posting and its
// reversal move that product's stock; a text typed over the pick names the product it reads as.
TEST_F(Compras, ItemDigitadoVaiParaOProdutoEscolhido) {
    const auto produto = [this](const char* descricao) {
        return Valor(QStringLiteral("INSERT INTO CAD_PRODUTOS (EMPRESA, REFERENCIA, DESCRICAO) VALUES (1, "
                                    "'1208', :D) RETURNING CODIGO"),
                     {{QStringLiteral("D"), QLatin1String(descricao)}})
            .toInt();
    };
    const auto estoque = [this](int codigo) {
        return Valor(QStringLiteral("SELECT ESTOQUESALDO FROM CAD_PRODUTOS WHERE CODIGO=:C"),
                     {{QStringLiteral("C"), codigo}})
            .value<Currency>();
    };
    const int quinoa = produto("QUINOA");
    const int parafuso = produto("PARAFUSO");
    const Currency trena = Estoque("TRENA-5M");
    TEntradaCompra c;
    NovaCompraManual(c, QStringLiteral("7001"), QStringLiteral("1"));
    Dataset& itens = *c.QryEntradaItem;
    const struct {
        const char* texto;
        int escolhido, quantidade;
    } linhas[] = {{"1208", parafuso, 4}, {"trena-5m", quinoa, 3}};
    for (const auto& l : linhas) {
        itens.Append();
        // What the look-up leaves on the row, and then what the clerk typed.
        Campo(itens, "IDPRODUTO", l.escolhido);
        Campo(itens, "PRODUTO", QLatin1String(l.texto));
        Campo(itens, "QUANTIDADE", QVariant::fromValue(Currency(l.quantidade)));
        c.Gravar();
    }
    EXPECT_EQ(Valor(QStringLiteral("SELECT LIST(DESCRICAO, ',') FROM (SELECT DESCRICAO FROM COMPRAS_ITENS "
                                   "WHERE CODIGO=:C ORDER BY ID)"),
                    {{QStringLiteral("C"), c.Codigo()}})
                  .toString(),
              QStringLiteral("PARAFUSO,TRENA EMBORRACHADA 5 M"));
    duplo->Respostas = {true};
    ASSERT_TRUE(c.ConfirmarCompra()) << Ultimo().toStdString();
    EXPECT_EQ(estoque(parafuso), Currency(4));
    EXPECT_EQ(estoque(quinoa), Currency());
    EXPECT_EQ(Estoque("TRENA-5M"), trena + Currency(3));
    duplo->Respostas = {true};
    ASSERT_TRUE(c.Estornar()) << Ultimo().toStdString();
    EXPECT_EQ(estoque(parafuso), Currency());
    EXPECT_EQ(Estoque("TRENA-5M"), trena);
}

// "Confirmar Compra" finds supplier 5's invoice posted when another purchase of it is, its number and series
// read alike on both sides, typed or stored: blanks around them, leading zeros and the dots a DANFE prints
// between the number's digit groups do not count. A purchase of no number is only itself, and a number with
// letters is its own text.
TEST_F(Compras, OutraCompraDaMesmaNotaBaixadaContaComoBaixada) {
    const struct {
        const char *guardada, *serieGuardada, *digitada, *serieDigitada;
        bool baixada;
    } casos[] = {
        {"0004512", "001", "4512", "1", true},
        {"4512", "1", " 04512 ", "001", true},
        {"4512", "", "4512", "0", true},
        {"4512", "1", "4512", "", false},
        {"4512", "1", "4512", "2", false},
        {"", "1", "", "1", false},
        {"0", "1", "ABC", "1", false},
        {"ABC", "1", "ABC", "1", true},
        {"9201", "1", "000.009.201", "001", true},
        {"000.009.201", "001", " 9201", "1", true},
        {"8.003", "1", "8003", "1", true},
        {"000.000", "1", "0", "1", false},
        {"A.1", "1", "A1", "1", false},
        {"8.003", "1", "8.030", "1", false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.guardada) + "/" + c.serieGuardada + " " + c.digitada + "/" +
                     c.serieDigitada);
        Con().ExecSQL(QStringLiteral("UPDATE COMPRAS SET ATUALIZADO='N' WHERE ATUALIZADO='S'"));
        Con().ExecSQL(
            QStringLiteral("INSERT INTO COMPRAS (EMPRESA, NOTAFISCAL, SERIE, FORNECEDOR, ATUALIZADO) "
                           "VALUES (1, :N, :S, 5, 'S')"),
            {{QStringLiteral("N"), QString::fromLatin1(c.guardada)},
             {QStringLiteral("S"), QString::fromLatin1(c.serieGuardada)}});
        TEntradaCompra d;
        NovaCompraManual(d, QString::fromLatin1(c.digitada), QString::fromLatin1(c.serieDigitada));
        EXPECT_EQ(d.Baixada(), c.baixada);
        // Of another supplier, it is another invoice.
        TEntradaCompra e;
        NovaCompraManual(e, QString::fromLatin1(c.digitada), QString::fromLatin1(c.serieDigitada), 6);
        EXPECT_FALSE(e.Baixada());
    }
}

// An invoice is its issuer's, whichever register row of the issuer a purchase names: supplier 5 registered
// again as a customer (its document typed without punctuation) is the same issuer, posting under either row.
// Another document is another issuer; a party with no document, or a blank one, is only itself.
TEST_F(Compras, NotaBaixadaSobOutroCadastroDoMesmoEmitenteContaComoBaixada) {
    banco->Executar({QStringLiteral("INSERT INTO CAD_CLIENTES (CODIGO, TIPO, CLASSIFICACAO, NOME, CPF_CNPJ) "
                                    "VALUES (20, 'CLIENTE', 'J', 'METALURGICA PAULISTA', '77888999000181')"),
                     QStringLiteral("INSERT INTO CAD_CLIENTES (CODIGO, TIPO, CLASSIFICACAO, NOME) "
                                    "VALUES (21, 'FORNECEDOR', 'J', 'SEM DOCUMENTO')"),
                     QStringLiteral("INSERT INTO CAD_CLIENTES (CODIGO, TIPO, CLASSIFICACAO, NOME, CPF_CNPJ) "
                                    "VALUES (22, 'FORNECEDOR', 'J', 'DOCUMENTO VAZIO', '')"),
                     QStringLiteral("INSERT INTO CAD_CLIENTES (CODIGO, TIPO, CLASSIFICACAO, NOME, CPF_CNPJ) "
                                    "VALUES (23, 'CLIENTE', 'J', 'DOCUMENTO EM BRANCO', ' ./- ')")});
    const struct {
        int guardada, digitada;
        bool baixada;
    } casos[] = {
        {5, 20, true},  {20, 5, true},   {20, 20, true},  {5, 6, false},   {20, 6, false},
        {21, 21, true}, {21, 22, false}, {22, 23, false}, {23, 21, false}, {21, 5, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::to_string(c.guardada) + " -> " + std::to_string(c.digitada));
        Con().ExecSQL(QStringLiteral("UPDATE COMPRAS SET ATUALIZADO='N' WHERE ATUALIZADO='S'"));
        Con().ExecSQL(
            QStringLiteral("INSERT INTO COMPRAS (EMPRESA, NOTAFISCAL, SERIE, FORNECEDOR, ATUALIZADO) "
                           "VALUES (1, '000.001.687', '001', :F, 'S')"),
            {{QStringLiteral("F"), c.guardada}});
        TEntradaCompra d;
        NovaCompraManual(d, QStringLiteral("1687"), QStringLiteral("1"), c.digitada);
        EXPECT_EQ(d.Baixada(), c.baixada);
        duplo->Respostas = {true};
        EXPECT_EQ(d.ConfirmarCompra(), !c.baixada);
        if (c.baixada) {
            EXPECT_TRUE(Ultimo().endsWith(QStringLiteral("Nota Fiscal 1687 já foi importada e baixada.")));
        }
    }
}

// The check of an invoice reads that invoice's purchases, through the number's index, whatever the company's
// and the supplier's count, on a database whose index statistics are those of the day it was made (rows
// added since, none recomputed): a posting of supplier 5, which then has 3,000 purchases more, and one of a
// supplier with none read no more records than on the demo database.
TEST_F(Compras, ConferenciaDaNotaLeSoAsComprasDela) {
    banco->Executar({QStringLiteral("INSERT INTO CAD_CLIENTES (CODIGO, TIPO, CLASSIFICACAO, NOME, CPF_CNPJ) "
                                    "VALUES (20, 'FORNECEDOR', 'J', 'SEM COMPRAS', '11.222.333/0001-81')")});
    const auto lidos = [this] {
        return Valor(QStringLiteral(
                         "SELECT R.MON$RECORD_SEQ_READS + R.MON$RECORD_IDX_READS FROM MON$ATTACHMENTS "
                         "A JOIN MON$RECORD_STATS R ON R.MON$STAT_ID = A.MON$STAT_ID WHERE "
                         "A.MON$ATTACHMENT_ID = CURRENT_CONNECTION"))
            .toLongLong();
    };
    // The records a posting of a new typed purchase of that supplier and number reads.
    const auto lidosNaBaixa = [&](int fornecedor, const char* nota) {
        TEntradaCompra c;
        NovaCompraManual(c, QString::fromLatin1(nota), QStringLiteral("1"), fornecedor);
        duplo->Respostas = {true};
        const qint64 antes = lidos();
        EXPECT_TRUE(c.ConfirmarCompra()) << duplo->Textos().join(u'|').toStdString();
        return lidos() - antes;
    };
    lidosNaBaixa(6, "60001"); // the first posting also reads the definitions it runs
    const qint64 fornecedor = lidosNaBaixa(5, "61001"), semCompras = lidosNaBaixa(20, "62001");
    banco->Executar({QStringLiteral(
        "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 5000) DO BEGIN "
        "INSERT INTO COMPRAS (EMPRESA, NOTAFISCAL, SERIE, FORNECEDOR, ATUALIZADO) VALUES (1, :I, '1', "
        "IIF(:I <= 3000, 5, 6), IIF(MOD(:I, 2) = 0, 'S', 'N')); I = I + 1; END END")});
    EXPECT_LE(lidosNaBaixa(5, "61002"), fornecedor + 20);
    EXPECT_LE(lidosNaBaixa(20, "62002"), semCompras + 20);
    // A number the others have: its purchases are read, and no others.
    EXPECT_LE(lidosNaBaixa(20, "2999"), semCompras + 20);
}

TEST_F(Compras, ExcluirLevaSoOsTitulosDaPropriaCompraERecusaCompraBaixada) {
    // Another purchase of the same supplier and number in another series, with its own payable.
    TEntradaCompra outra;
    const int segunda = NovaCompraManual(outra, QStringLiteral("4512"), QStringLiteral("2"));
    outra.QryCtaPagar->Append();
    Campo(*outra.QryCtaPagar, "DOCUMENTO", QStringLiteral("4512-S2"));
    Campo(*outra.QryCtaPagar, "VALOR", QVariant::fromValue(Currency(10)));
    outra.Gravar();

    TEntradaCompra c;
    ASSERT_TRUE(c.Carregar(1));
    duplo->Respostas = {true};
    ASSERT_TRUE(c.ConfirmarCompra());
    EXPECT_FALSE(c.Excluir());
    EXPECT_TRUE(Ultimo().contains(QStringLiteral("Faça o estorno antes de excluir.")));
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM COMPRAS WHERE CODIGO=1")), 1);

    duplo->Respostas = {true, true};
    ASSERT_TRUE(c.Estornar());
    EXPECT_TRUE(c.Excluir());
    EXPECT_FALSE(c.QryEntrada->Active());
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM COMPRAS WHERE CODIGO=1")), 0);
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM COMPRAS_ITENS WHERE CODIGO=1")), 0);
    EXPECT_EQ(
        Contar(QStringLiteral("SELECT COUNT(*) FROM FIN_CTAPAGAR WHERE NOTAFISCAL='4512' AND SERIENF='1'")),
        0);
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM FIN_CTAPAGAR WHERE DOCUMENTO='4512-S2'")), 1);
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM COMPRAS WHERE CODIGO=:C"),
                     {{QStringLiteral("C"), segunda}}),
              1);
}

TEST_F(Compras, OutraEmpresaCancelarEGravarDigitado) {
    Con().ExecSQL(QStringLiteral("INSERT INTO COMPRAS (CODIGO, EMPRESA, NOTAFISCAL, SERIE, FORNECEDOR) "
                                 "VALUES (50, 2, '1', '1', 5)"));
    TEntradaCompra c;
    EXPECT_FALSE(c.Carregar(50));
    c.NovaManual();
    c.Cancelar();
    EXPECT_FALSE(c.QryEntrada->Active());
    EXPECT_FALSE(c.TemCompra());

    // Leaving for another purchase writes what was typed and drops a header nobody typed in.
    const int compras = Contar(QStringLiteral("SELECT COUNT(*) FROM COMPRAS"));
    c.NovaManual();
    c.GravarDigitado();
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM COMPRAS")), compras);
    c.NovaManual();
    Campo(*c.QryEntrada, "NOTAFISCAL", QStringLiteral("55"));
    c.GravarDigitado();
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM COMPRAS WHERE NOTAFISCAL='55'")), 1);
}

// Purchase 1's payable 4512/001 paid at the counter: the purchase changes nothing it was paid on. Its row is
// neither changed nor deleted, nor the supplier, carrier, number or series of the purchase that tell its
// payables; each is refused naming where the payment is reversed, with what else was typed kept. The open
// freight payable is still deleted.
TEST_F(Compras, FaturaPagaFicaComoFoiPaga) {
    Con().ExecSQL(QStringLiteral("UPDATE FIN_CTAPAGAR SET VALOR_PAGO = 645, DATA_PAGTO = CURRENT_DATE WHERE "
                                 "DOCUMENTO = '4512/001'"));
    Con().ExecSQL(QStringLiteral("EXECUTE PROCEDURE SPCTAPAGAR_MOVTO((SELECT CODIGO FROM FIN_CTAPAGAR WHERE "
                                 "DOCUMENTO = '4512/001'), 5, 'BAIXAR')"));
    const QString paga = QStringLiteral("A fatura 4512/001 desta compra está paga: estorne o pagamento dela "
                                        "(Financeiro > Pagar - Baixar, \"Estornar\") antes de ");
    const QString fatura = QStringLiteral("SELECT QUITADO || '|' || VALOR || '|' || VALOR_PAGO || '|' || "
                                          "FORNECEDOR || '|' || NOTAFISCAL FROM FIN_CTAPAGAR WHERE "
                                          "DOCUMENTO = '4512/001'");
    const QString comoPaga = Valor(fatura).toString();
    ASSERT_TRUE(comoPaga.startsWith(QStringLiteral("S|645")));
    TEntradaCompra c;
    ASSERT_TRUE(c.Carregar(1));

    const struct {
        const char* campo;
        QVariant valor;
    } cabecalho[] = {{"FORNECEDOR", 7},
                     {"TRANSPORTADORA", 7},
                     {"NOTAFISCAL", QStringLiteral("4513")},
                     {"SERIE", QStringLiteral("2")}};
    for (const auto& m : cabecalho) {
        SCOPED_TRACE(m.campo);
        duplo->Mensagens.clear();
        const QVariant lido = c.QryEntrada->FieldByName(QString::fromLatin1(m.campo)).Value();
        Campo(*c.QryEntrada, m.campo, m.valor);
        Campo(*c.QryEntrada, "CENTROCUSTO", 2);
        EXPECT_THROW(c.Gravar(), EAbort);
        EXPECT_TRUE(Ultimo().endsWith(
            paga + QStringLiteral("mudar o fornecedor, a transportadora, o número ou a série "
                                  "da nota desta compra.")))
            << Ultimo().toStdString();
        EXPECT_EQ(c.QryEntrada->FieldByName(QString::fromLatin1(m.campo)).Value(), lido);
        c.Gravar();
        EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM COMPRAS WHERE CODIGO=1 AND FORNECEDOR=5 AND "
                                        "TRANSPORTADORA=6 AND NOTAFISCAL='4512' AND SERIE='1' AND "
                                        "CENTROCUSTO=2")),
                  1);
        Con().ExecSQL(QStringLiteral("UPDATE COMPRAS SET CENTROCUSTO=1 WHERE CODIGO=1"));
        c.QryEntrada->Refresh();
    }

    Dataset& pagar = *c.QryCtaPagar;
    ASSERT_EQ(pagar.RecordCount(), 1);
    EXPECT_THROW(pagar.Edit(), EAbort);
    EXPECT_TRUE(Ultimo().endsWith(paga + QStringLiteral("mudá-la."))) << Ultimo().toStdString();
    EXPECT_EQ(pagar.State(), DatasetState::Browse);
    EXPECT_FALSE(c.ExcluirFatura(pagar));
    EXPECT_TRUE(Ultimo().endsWith(paga + QStringLiteral("excluí-la."))) << Ultimo().toStdString();
    EXPECT_EQ(Valor(fatura).toString(), comoPaga);
    EXPECT_EQ(pagar.RecordCount(), 1);

    EXPECT_TRUE(c.ExcluirFatura(*c.QryFretePagar));
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM FIN_CTAPAGAR WHERE DOCUMENTO = 'FRETE-4512'")), 0);
    EXPECT_TRUE(c.QryFretePagar->IsEmpty());
}

// Two suppliers' invoices 800 series 1, typed, with one carrier: each purchase shows its own payable and
// freight payable alone. A correction of one's number reaches its own payables, their history written from
// the number too, and no other's; deleting it takes its own payables and leaves the other's.
TEST_F(Compras, CadaCompraMostraMudaEExcluiSoAsSuasFaturas) {
    TEntradaCompra a, b;
    const int compraA = NovaCompraManual(a, QStringLiteral("800"), QStringLiteral("1"));
    const int compraB = NovaCompraManual(b, QStringLiteral("800"), QStringLiteral("1"), 4);
    for (auto [c, sufixo] : {std::pair{&a, "A"}, std::pair{&b, "B"}}) {
        NovaFatura(*c, *c->QryCtaPagar, QStringLiteral("800/") + QLatin1String(sufixo), 100);
        NovaFatura(*c, *c->QryFretePagar, QStringLiteral("FRETE-") + QLatin1String(sufixo), 10);
    }
    const auto faturas = [this](int compra) {
        TEntradaCompra c;
        EXPECT_TRUE(c.Carregar(compra));
        return Documentos(*c.QryCtaPagar) + Documentos(*c.QryFretePagar);
    };
    EXPECT_EQ(faturas(compraA), (QStringList{QStringLiteral("800/A"), QStringLiteral("FRETE-A")}));
    EXPECT_EQ(faturas(compraB), (QStringList{QStringLiteral("800/B"), QStringLiteral("FRETE-B")}));

    a.Alterar();
    Campo(*a.QryEntrada, "NOTAFISCAL", QStringLiteral("801"));
    a.Gravar();
    EXPECT_EQ(Documentos(*a.QryCtaPagar) + Documentos(*a.QryFretePagar),
              (QStringList{QStringLiteral("800/A"), QStringLiteral("FRETE-A")}));
    const auto nota = [this](const char* documento) {
        return Valor(QStringLiteral("SELECT NOTAFISCAL || '|' || FORNECEDOR || '|' || HISTORICO FROM "
                                    "FIN_CTAPAGAR WHERE DOCUMENTO = :D"),
                     {{QStringLiteral("D"), QString::fromLatin1(documento)}})
            .toString();
    };
    EXPECT_EQ(nota("800/A"), QStringLiteral("801|5|(NOTA FISCAL DE COMPRA: 801)"));
    EXPECT_EQ(nota("FRETE-A"), QStringLiteral("801|6|FRETE/DESPESA (NOTA FISCAL DE COMPRA: 801)"));
    EXPECT_EQ(nota("800/B"), QStringLiteral("800|4|(NOTA FISCAL DE COMPRA: 800)"));
    EXPECT_EQ(nota("FRETE-B"), QStringLiteral("800|6|FRETE/DESPESA (NOTA FISCAL DE COMPRA: 800)"));

    duplo->Respostas = {true};
    EXPECT_TRUE(a.Excluir());
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM FIN_CTAPAGAR WHERE DOCUMENTO IN ('800/A', "
                                    "'FRETE-A')")),
              0);
    EXPECT_EQ(faturas(compraB), (QStringList{QStringLiteral("800/B"), QStringLiteral("FRETE-B")}));
}
