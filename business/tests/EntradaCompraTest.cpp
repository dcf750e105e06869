#include "CompraDigitadaTeste.h"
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
    // Supplier `fornecedor`'s invoice `nota`/`serie` typed on a new purchase while purchase `guardada` is
    // stored: refused at its save, naming `guardada`, when it is the same invoice (`mesma`), and saved
    // otherwise. Then a copy of it an earlier release saved (NotaDeOutraCompraComoAntes), loaded in `copia`.
    void DigitadaDeNovo(TEntradaCompra& copia, int guardada, const QString& nota, const QString& serie,
                        int fornecedor, bool mesma) {
        TEntradaCompra d;
        if (mesma) {
            EXPECT_THROW(NovaCompraManual(d, nota, serie, fornecedor), EAbort);
            EXPECT_TRUE(Ultimo().contains(QStringLiteral("já está lançada na compra %1,").arg(guardada)))
                << Ultimo().toStdString();
        } else {
            EXPECT_GT(NovaCompraManual(d, nota, serie, fornecedor), guardada);
        }
        const int codigo = NovaCompraManual(copia, QStringLiteral("X") + nota, serie, fornecedor);
        NotaDeOutraCompraComoAntes(Con(), codigo, nota, serie, fornecedor);
        ASSERT_TRUE(copia.Carregar(codigo));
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
// between the number's digit groups do not count. A purchase of no number, or of one with no digit, is only
// itself, and a number with letters and digits is its own text. Typed again, the same invoice is refused at
// its save; a copy an earlier release saved counts as posted.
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
        {"ABC", "1", "ABC", "1", false},
        {"NF-A1", "1", "NF-A1", "1", true},
        {"9201", "1", "000.009.201", "001", true},
        {"000.009.201", "001", " 9201", "1", true},
        {"8.003", "1", "8003", "1", true},
        {"000.000", "1", "0", "1", false},
        {"A.1", "1", "A1", "1", false},
        {"8.003", "1", "8.030", "1", false},
    };
    // Purchase 1 (4512 series 1) set aside in a series of its own: each case's stored purchase is the one
    // that holds its invoice.
    Con().ExecSQL(QStringLiteral("UPDATE COMPRAS SET SERIE='9' WHERE CODIGO=1"));
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.guardada) + "/" + c.serieGuardada + " " + c.digitada + "/" +
                     c.serieDigitada);
        Con().ExecSQL(QStringLiteral("UPDATE COMPRAS SET ATUALIZADO='N' WHERE ATUALIZADO='S'"));
        Con().ExecSQL(QStringLiteral("DELETE FROM COMPRAS WHERE CODIGO > 1"));
        const int guardada =
            Valor(QStringLiteral("INSERT INTO COMPRAS (EMPRESA, NOTAFISCAL, SERIE, FORNECEDOR, ATUALIZADO) "
                                 "VALUES (1, :N, :S, 5, 'S') RETURNING CODIGO"),
                  {{QStringLiteral("N"), QString::fromLatin1(c.guardada)},
                   {QStringLiteral("S"), QString::fromLatin1(c.serieGuardada)}})
                .toInt();
        const QString nota = QString::fromLatin1(c.digitada), serie = QString::fromLatin1(c.serieDigitada);
        TEntradaCompra d;
        DigitadaDeNovo(d, guardada, nota, serie, 5, c.baixada);
        EXPECT_EQ(d.Baixada(), c.baixada);
        // Of another supplier, it is another invoice.
        TEntradaCompra e;
        DigitadaDeNovo(e, guardada, nota, serie, 6, false);
        EXPECT_FALSE(e.Baixada());
    }
}

// An invoice is its issuer's, whichever register row of the issuer a purchase names: supplier 5 registered
// again as a customer (its document typed without punctuation) is the same issuer, posting under either row.
// Another document is another issuer; a party with no document, or a blank one, is only itself. The copy is
// refused at its save under either row; one an earlier release saved is refused at its posting.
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
        Con().ExecSQL(QStringLiteral("DELETE FROM COMPRAS WHERE CODIGO > 1"));
        const int guardada =
            Valor(QStringLiteral("INSERT INTO COMPRAS (EMPRESA, NOTAFISCAL, SERIE, FORNECEDOR, ATUALIZADO) "
                                 "VALUES (1, '000.001.687', '001', :F, 'S') RETURNING CODIGO"),
                  {{QStringLiteral("F"), c.guardada}})
                .toInt();
        TEntradaCompra d;
        DigitadaDeNovo(d, guardada, QStringLiteral("1687"), QStringLiteral("1"), c.digitada, c.baixada);
        EXPECT_EQ(d.Baixada(), c.baixada);
        duplo->Respostas = {true};
        EXPECT_EQ(d.ConfirmarCompra(), !c.baixada);
        if (c.baixada) {
            EXPECT_TRUE(Ultimo().endsWith(QStringLiteral("Nota Fiscal 1687 já foi importada e baixada.")));
        }
    }
}

// Offices register a supplier whose CPF or CNPJ they do not know with a stand-in, and two workshops saved
// with one stand-in are two suppliers: the second's invoice 1 posts when the first's is posted, its goods
// entering stock. A document names an issuer only when it reads as a CPF or a CNPJ, its check digits
// included; one workshop's invoice typed twice is still one invoice, and a real CNPJ typed with or without
// its punctuation, its letters in either case, is still one issuer.
TEST_F(Compras, DocumentoProvisorioNaoFazDoisFornecedoresUmEmitente) {
    const struct {
        const char *primeiro, *segundo;
        bool mesmoEmitente;
    } casos[] = {
        {"000.000.000-00", "000.000.000-00", false},
        {"00.000.000/0000-00", "00000000000000", false},
        {"ISENTO", "ISENTO", false},
        {"111.111.111-11", "111.111.111-11", false},
        {"99.999.999/9999-99", "99.999.999/9999-99", false},
        {"12.345.678/0001-00", "12.345.678/0001-00", false}, // check digits wrong
        {"123.456.789-00", "123.456.789-00", false},
        {"1234567890", "1234567890", false},
        {"55.667.788/0001-86", "55667788000186", true},
        {"111.444.777-35", " 111.444.777-35 ", true},
        {"12abc34501de35", "12.ABC.345/01DE-35", true},  // a CNPJ of letters, in either case
        {"12.ABC.345/01DE-36", "12ABC34501DE36", false}, // its check digit wrong
    };
    int nota = 700;
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.primeiro) + " / " + c.segundo);
        ++nota;
        int oficina[2] = {};
        for (int i = 0; i < 2; ++i)
            oficina[i] =
                Valor(QStringLiteral("INSERT INTO CAD_CLIENTES (TIPO, CLASSIFICACAO, NOME, CPF_CNPJ) "
                                     "VALUES ('OFICINA', 'F', :N, :D) RETURNING CODIGO"),
                      {{QStringLiteral("N"), QStringLiteral("OFICINA %1").arg(i)},
                       {QStringLiteral("D"), QString::fromUtf8(i == 0 ? c.primeiro : c.segundo)}})
                    .toInt();
        const QString numero = QString::number(nota);
        TEntradaCompra primeira;
        NovaCompraManual(primeira, numero, QStringLiteral("1"), oficina[0]);
        duplo->Respostas = {true};
        ASSERT_TRUE(primeira.ConfirmarCompra()) << duplo->Textos().join(u'|').toStdString();
        // The second workshop's invoice of that number, typed: saved and posted. Where the two are one
        // issuer, refused at its save, and at its posting as an earlier release saved it.
        TEntradaCompra segunda;
        if (c.mesmoEmitente) {
            DigitadaDeNovo(segunda, primeira.Codigo(), numero, QStringLiteral("1"), oficina[1], true);
        } else {
            EXPECT_GT(NovaCompraManual(segunda, numero, QStringLiteral("1"), oficina[1]), primeira.Codigo());
        }
        EXPECT_EQ(segunda.Baixada(), c.mesmoEmitente);
        duplo->Respostas = {true};
        EXPECT_EQ(segunda.ConfirmarCompra(), !c.mesmoEmitente) << duplo->Textos().join(u'|').toStdString();
        EXPECT_TRUE(Ultimo().endsWith(
            c.mesmoEmitente ? QStringLiteral("Nota Fiscal %1 já foi importada e baixada.").arg(nota)
                            : QStringLiteral("Compra foi baixada.")));
        // One workshop's invoice typed twice is one invoice, whatever its document.
        TEntradaCompra copia;
        DigitadaDeNovo(copia, primeira.Codigo(), QStringLiteral("000.000.%1").arg(numero),
                       QStringLiteral("001"), oficina[0], true);
        EXPECT_TRUE(copia.Baixada());
    }
}

// Supplier 5's invoices "1.000" and "1.001" typed, each with its payable: both are saved and posted. A
// purchase edited again (its entry date, a payable's due date) is never refused for its invoice; one whose
// number or supplier is changed to another purchase's invoice is refused, naming it, and stays as stored,
// with what was typed kept on the screen. Two purchases of one invoice that an earlier release left are each
// edited; one is posted, the other's posting is refused, and each is reversed or deleted.
TEST_F(Compras, NotaDeOutraCompraRecusadaSoQuandoANotaMuda) {
    TEntradaCompra mil, milUm;
    const int codigoMil = NovaCompraManual(mil, QStringLiteral("1.000"), QStringLiteral("1"));
    NovaFatura(mil, *mil.QryCtaPagar, QStringLiteral("1000/1"), 100);
    const int codigoMilUm = NovaCompraManual(milUm, QStringLiteral("1.001"), QStringLiteral("1"));
    NovaFatura(milUm, *milUm.QryCtaPagar, QStringLiteral("1001/1"), 200);
    for (TEntradaCompra* c : {&mil, &milUm}) {
        duplo->Respostas = {true};
        EXPECT_TRUE(c->ConfirmarCompra()) << duplo->Textos().join(u'|').toStdString();
        duplo->Respostas = {true};
        EXPECT_TRUE(c->Estornar()) << duplo->Textos().join(u'|').toStdString();
    }
    EXPECT_EQ(Valor(QStringLiteral("SELECT LIST(VALOR, '|') FROM (SELECT VALOR FROM FIN_CTAPAGAR WHERE "
                                   "COMPRA IN (:A, :B) ORDER BY VALOR)"),
                    {{QStringLiteral("A"), codigoMil}, {QStringLiteral("B"), codigoMilUm}})
                  .toString(),
              QStringLiteral("100.0000|200.0000"));

    Campo(*mil.QryEntrada, "DATAENTRADA", QDate::currentDate().addDays(-1));
    Campo(*mil.QryCtaPagar, "VENCIMENTO", QDate::currentDate().addDays(40));
    mil.Gravar();
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM FIN_CTAPAGAR WHERE DOCUMENTO='1000/1' AND "
                                    "VENCIMENTO=CURRENT_DATE+40")),
              1);

    const struct {
        const char* campo;
        QVariant valor;
    } mudancas[] = {{"NOTAFISCAL", QStringLiteral("1001")}, {"NOTAFISCAL", QStringLiteral("000.001.001")}};
    for (const auto& m : mudancas) {
        SCOPED_TRACE(m.valor.toString().toStdString());
        Campo(*mil.QryEntrada, m.campo, m.valor);
        Campo(*mil.QryEntrada, "CENTROCUSTO", 2);
        EXPECT_THROW(mil.Gravar(), EAbort);
        EXPECT_TRUE(
            Ultimo().endsWith(QStringLiteral("Nota Fiscal %1 já está lançada na compra %2, digitada e "
                                             "ainda não baixada.\r\nEsta compra não foi gravada: "
                                             "clique no botão \"Procurar\" e abra a compra %2.")
                                  .arg(m.valor.toString())
                                  .arg(codigoMilUm)))
            << Ultimo().toStdString();
        EXPECT_EQ(mil.QryEntrada->FieldByName(QString::fromLatin1(m.campo)).Value(), m.valor);
        EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM COMPRAS WHERE CODIGO=:C AND NOTAFISCAL='1.000' "
                                        "AND CENTROCUSTO IS NULL"),
                         {{QStringLiteral("C"), codigoMil}}),
                  1);
        mil.Cancelar();
    }
    // Supplier 6's invoice 1001 is another.
    Campo(*mil.QryEntrada, "FORNECEDOR", 6);
    Campo(*mil.QryEntrada, "NOTAFISCAL", QStringLiteral("1001"));
    mil.Gravar();
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM COMPRAS WHERE CODIGO=:C AND FORNECEDOR=6 AND "
                                    "NOTAFISCAL='1001'"),
                     {{QStringLiteral("C"), codigoMil}}),
              1);

    // Two purchases of invoice 1.001 left by an earlier release.
    TEntradaCompra copia;
    const int codigoCopia = NovaCompraManual(copia, QStringLiteral("X1001"), QStringLiteral("1"));
    NotaDeOutraCompraComoAntes(Con(), codigoCopia, QStringLiteral("1001"), QStringLiteral("1"), 5);
    ASSERT_TRUE(copia.Carregar(codigoCopia));
    for (TEntradaCompra* c : {&milUm, &copia}) {
        Campo(*c->QryEntrada, "DATAENTRADA", QDate::currentDate().addDays(-2));
        c->Gravar();
        EXPECT_EQ(c->QryEntrada->State(), DatasetState::Browse);
    }
    duplo->Respostas = {true};
    EXPECT_TRUE(copia.ConfirmarCompra());
    EXPECT_FALSE(milUm.ConfirmarCompra());
    EXPECT_TRUE(Ultimo().endsWith(QStringLiteral("Nota Fiscal 1.001 já foi importada e baixada.")));
    duplo->Respostas = {true};
    EXPECT_TRUE(copia.Estornar());
    duplo->Respostas = {true};
    EXPECT_TRUE(copia.Excluir());
    EXPECT_EQ(
        Contar(QStringLiteral("SELECT COUNT(*) FROM COMPRAS WHERE CODIGO=:C AND DATAENTRADA=CURRENT_DATE-2"),
               {{QStringLiteral("C"), codigoMilUm}}),
        1);
}

// Goods bought without an invoice are typed with a number that holds no digit, as others leave it blank: such
// a purchase is no invoice's, and two of one supplier both save and post, each with its payable, the goods
// entering twice. An invoice typed twice with its number is still refused at the save.
TEST_F(Compras, CompraSemNumeroDeNotaNaoEDeNenhumaNota) {
    const Currency antes = Estoque("PAR-4X40");
    int compras = 0;
    for (const char* nota : {"S/N", "SN", "RECIBO", "-"}) {
        SCOPED_TRACE(nota);
        for (int vez = 1; vez <= 2; ++vez) {
            const auto c = CompraDigitada(5, QLatin1String(nota), QStringLiteral("1"),
                                          QStringLiteral("PAR-4X40"), Currency(1));
            ASSERT_GT(c->Codigo(), 0) << Ultimo().toStdString();
            NovaFatura(*c, *c->QryCtaPagar, QStringLiteral("%1-%2").arg(QLatin1String(nota)).arg(vez), 10);
            duplo->Respostas = {true};
            EXPECT_TRUE(c->ConfirmarCompra()) << Ultimo().toStdString();
            ++compras;
        }
    }
    EXPECT_EQ(Estoque("PAR-4X40"), antes + Currency(compras));
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM FIN_CTAPAGAR F JOIN COMPRAS C ON C.CODIGO=F.COMPRA "
                                    "WHERE C.ATUALIZADO='S' AND F.VALOR=10 AND F.QUITADO='N'")),
              compras);

    const auto mil = CompraDigitada(5, QStringLiteral("1001"), QStringLiteral("1"),
                                    QStringLiteral("PAR-4X40"), Currency(1));
    EXPECT_THROW(CompraDigitada(5, QStringLiteral("1001"), QStringLiteral("1"), QStringLiteral("PAR-4X40"),
                                Currency(1)),
                 EAbort);
    EXPECT_TRUE(Ultimo().contains(
        QStringLiteral("Nota Fiscal 1001 já está lançada na compra %1,").arg(mil->Codigo())))
        << Ultimo().toStdString();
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
