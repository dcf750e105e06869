#include "FinanceiroTeste.h"

#include "app/Parametros.h"
#include "app/Segredos.h"
#include "business/purchases/ConfirmacaoCompraXML.h"
#include "business/purchases/EntradaCompra.h"
#include "business/purchases/ImportaCompraXML.h"
#include "business/purchases/UltimaCompraFiscal.h"
#include "business/tests/CompraDigitadaTeste.h"

#include "nfe/document/EnumsFiscais.h"
#include "nfe/document/EnumsNFe.h"
#include "nfe/document/NFe.h"
#include "nfe/transmission/NotasFiscais.h"
#include "nfe/transmission/VzNFe.h"
#include "nfe/transmission/tests/AmostraAssinada.h"
#include "platform/core/Excecoes.h"
#include "platform/core/Texto.h"
#include "testsupport/AutoridadeFiscalTeste.h"
#include "testsupport/EsperaBloqueio.h"
#include "testsupport/PkiTeste.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <optional>

namespace {

const QString Amostras = QStringLiteral(VELORA_FIXTURES_DIR "/nfe-samples/");
// The one sample with freight (52,64) and a carrier of its own, and one instalment.
const QString ComFrete = Amostras + QStringLiteral("35180834128745000152550010000474281920007498-nfe.xml");

// The schema-valid authorised invoices of the samples folder.
QStringList AmostrasValidas() {
    QStringList nomes = QDir(Amostras).entryList({QStringLiteral("351808341287450001525500100004*-nfe.xml")});
    nomes << QStringLiteral("26180875335849000115550010000016871192213331-nfe.xml")
          << QStringLiteral("41170706117473000150550010000463202612756525-procNFe.xml");
    return nomes;
}

TNFe Ler(const QString& caminho) {
    QFile f(caminho);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << caminho.toStdString();
    TNFe nfe;
    nfe.SetXMLString(f.readAll());
    return nfe;
}

} // namespace

class ImportacaoCompra : public TFinanceiroDemo {
protected:
    // The party whose document has these digits; 0 when there is none.
    int Parte(const QString& documento) {
        return Contar(QStringLiteral("SELECT FIRST 1 CODIGO FROM CAD_CLIENTES WHERE replace(replace(replace("
                                     "CPF_CNPJ, '.', ''), '/', ''), '-', '')=:D"),
                      {{QStringLiteral("D"), Texto::SomenteNumeros(documento)}});
    }
    // Row counts of every table the import writes.
    QList<int> Linhas() {
        QList<int> n;
        for (const char* t : {"COMPRAS", "COMPRAS_ITENS", "FIN_CTAPAGAR", "CAD_CLIENTES", "CAD_PRODUTOS"})
            n << Contar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(t)));
        return n;
    }
    Currency Moeda(const QString& sql, const Params& p) { return Valor(sql, p).value<Currency>(); }
    // The sample as its supplier's signed and authorised XML.
    QString Assinada(const QString& amostra, bool cnpjNaExtensao = false) {
        return AmostraAssinada(amostra, assinadas.path(), cnpjNaExtensao);
    }
    // The session's company is the invoice's addressee.
    void Destinataria(const TNFe& nfe) {
        Con().ExecSQL(QStringLiteral("UPDATE CONFIG_PARAMETROS SET CNPJ=:D WHERE EMPRESA=1"),
                      {{QStringLiteral("D"), nfe.Dest.CNPJCPF}});
    }
    void SetUp() override {
        TFinanceiroDemo::SetUp();
        Destinataria(Ler(ComFrete));
        // The office trusts the authority that issued the suppliers' test certificates.
        TPkiTeste::ConfiarNaPasta(TPkiTeste::Instancia().PastaRaizes());
    }
    // The import of a file it must refuse: nothing imported and one warning, no question. Its text.
    QString Recusa(const QString& arquivo) {
        duplo->Mensagens.clear();
        EXPECT_EQ(importacao.ImportarArquivo(arquivo), 0);
        if (duplo->Mensagens.size() != 1 || duplo->Mensagens[0].pergunta) {
            ADD_FAILURE() << duplo->Textos().join('\n').toStdString();
            return {};
        }
        return duplo->Mensagens[0].texto;
    }
    // The import of a file nothing confirmed, the clerk answering "Não": nothing imported and one question.
    // Its text.
    QString Pergunta(const QString& arquivo) {
        duplo->Mensagens.clear();
        duplo->Respostas = {false};
        EXPECT_EQ(importacao.ImportarArquivo(arquivo), 0);
        if (duplo->Mensagens.size() != 1 || !duplo->Mensagens[0].pergunta) {
            ADD_FAILURE() << duplo->Textos().join('\n').toStdString();
            return {};
        }
        return duplo->Mensagens[0].texto;
    }
    // A purchase of the invoice typed by hand on the supplier `fornecedor`, with 5 PAR-4X40, saved.
    std::unique_ptr<TEntradaCompra> Digitada(int fornecedor, const char* nota, const char* serie) {
        return CompraDigitada(fornecedor, QLatin1String(nota), QLatin1String(serie),
                              QStringLiteral("PAR-4X40"), Currency(5));
    }
    // The sample's invoice typed again on the party `parte` while purchase `guardada` holds it: refused at
    // its save, naming that purchase, and nothing written. Then the copy an earlier release saved, loaded.
    std::unique_ptr<TEntradaCompra> DigitadaDeNovo(int parte, int guardada) {
        const QList<int> antes = Linhas();
        EXPECT_THROW(Digitada(parte, "47428", "1"), EAbort);
        EXPECT_TRUE(duplo->Textos().constLast().contains(
            QStringLiteral("Nota Fiscal 47428 já está lançada na compra %1,").arg(guardada)))
            << duplo->Textos().join(u'|').toStdString();
        EXPECT_EQ(Linhas(), antes);
        auto copia = Digitada(parte, "X47428", "1");
        NotaDeOutraCompraComoAntes(Con(), copia->Codigo(), QStringLiteral("47428"), QStringLiteral("1"),
                                   parte);
        EXPECT_TRUE(copia->Carregar(copia->Codigo()));
        return copia;
    }
    // The sample's XML refused as an invoice already imported, nothing written.
    void RecusadaComoImportada() {
        const QList<int> antes = Linhas();
        duplo->Mensagens.clear();
        EXPECT_EQ(importacao.ImportarArquivo(Assinada(ComFrete)), 0);
        EXPECT_TRUE(duplo->Textos().join(u'|').endsWith(
            QStringLiteral("Nota Fiscal ja foi importada. Clique no botão \"Procurar\"")))
            << duplo->Textos().join(u'|').toStdString();
        EXPECT_EQ(Linhas(), antes);
    }
    // "Confirmar Compra" on the purchase, the clerk answering "Sim"; whether it was posted.
    bool Baixar(TEntradaCompra& c) {
        duplo->Respostas = {true};
        return c.ConfirmarCompra();
    }
    // "Estornar" and "Excluir" on the purchase, the clerk answering "Sim" to both.
    void EstornarEExcluir(TEntradaCompra& c) {
        duplo->Respostas = {true, true};
        EXPECT_TRUE(c.Estornar()) << duplo->Textos().join(u'|').toStdString();
        EXPECT_TRUE(c.Excluir()) << duplo->Textos().join(u'|').toStdString();
    }
    // A new party of the register with the sample's issuer's name, that kind and document; its code.
    int Cadastrar(const char* tipo, const char* documento) {
        return Valor(QStringLiteral(
                         "INSERT INTO CAD_CLIENTES (NOME, CPF_CNPJ, TIPO, CLASSIFICACAO) VALUES (:N, "
                         ":D, :T, 'J') RETURNING CODIGO"),
                     {{QStringLiteral("N"), Ler(ComFrete).Emit.xNome},
                      {QStringLiteral("D"), QLatin1String(documento)},
                      {QStringLiteral("T"), QLatin1String(tipo)}})
            .toInt();
    }
    TImportaCompraXML importacao;
    QTemporaryDir assinadas;
};

// Each sample: supplier and products registered, one item per line with its values, taxes and codes, one
// payable per instalment, TOTAL_NF the invoice's vNF and a freight payable to the invoice's own carrier.
TEST_F(ImportacaoCompra, CadaAmostraValidaViraUmaCompra) {
    const QStringList amostras = AmostrasValidas();
    ASSERT_EQ(amostras.size(), 12);
    int comFrete = 0;
    for (const QString& nome : amostras) {
        SCOPED_TRACE(nome.toStdString());
        const TNFe nfe = Ler(Amostras + nome);
        Destinataria(nfe);
        const int codigo = importacao.ImportarArquivo(Assinada(Amostras + nome));
        ASSERT_GT(codigo, 0);
        const Params c{{QStringLiteral("C"), codigo}};
        const int fornecedor = Parte(nfe.Emit.CNPJCPF);
        ASSERT_GT(fornecedor, 0);
        EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM COMPRAS WHERE CODIGO=:C AND EMPRESA=1 AND "
                                        "ORIGEM='XML' AND ATUALIZADO='N' AND CFOP=1102 AND FORNECEDOR=:F AND "
                                        "NOTAFISCAL=:N AND SERIE=:S AND MODELO='55' AND DATA=:D AND "
                                        "DATAENTRADA=CURRENT_DATE"),
                         {{QStringLiteral("C"), codigo},
                          {QStringLiteral("F"), fornecedor},
                          {QStringLiteral("N"), QString::number(nfe.Ide.nNF)},
                          {QStringLiteral("S"), QString::number(nfe.Ide.serie)},
                          {QStringLiteral("D"), nfe.Ide.dEmi.date()}}),
                  1);
        EXPECT_EQ(Moeda(QStringLiteral("SELECT TOTAL_NF FROM COMPRAS WHERE CODIGO=:C"), c),
                  nfe.Total.ICMSTot.vNF);
        EXPECT_EQ(Moeda(QStringLiteral("SELECT VALOR_PRODUTOS FROM COMPRAS WHERE CODIGO=:C"), c),
                  nfe.Total.ICMSTot.vProd);
        EXPECT_EQ(Moeda(QStringLiteral("SELECT FRETE_VALOR FROM COMPRAS WHERE CODIGO=:C"), c),
                  nfe.Total.ICMSTot.vFrete);
        EXPECT_EQ(Valor(QStringLiteral("SELECT CPF_CNPJ FROM CAD_CLIENTES WHERE CODIGO=:F"),
                        {{QStringLiteral("F"), fornecedor}})
                      .toString()
                      .size(),
                  18);

        const ResultSet itens = Con().Query(
            QStringLiteral("SELECT PRODUTO, QUANTIDADE, VL_TOTAL, IDNCM, ICMS_VALOR, VICMS, IDCSTORIGEM, "
                           "IDCSTICMS, IDCSTPIS, DESCRICAO, PFRETE_VALOR FROM COMPRAS_ITENS WHERE CODIGO=:C "
                           "ORDER BY ID"),
            c);
        ASSERT_EQ(int(itens.Linhas.size()), nfe.Det.Count());
        Currency rateado;
        for (int i = 0; i < nfe.Det.Count(); ++i) {
            const TDetCollectionItem& d = nfe.Det[i];
            const auto& l = itens.Linhas[std::size_t(i)];
            EXPECT_EQ(l[0].toString(), d.Prod.cProd.trimmed());
            EXPECT_EQ(l[1].value<Currency>(), d.Prod.qCom);
            EXPECT_EQ(l[2].value<Currency>(), d.Prod.vProd);
            EXPECT_EQ(l[3].toString(), d.Prod.NCM);
            EXPECT_EQ(l[4].value<Currency>(), d.Imposto.ICMS.vICMS);
            EXPECT_EQ(l[5].value<Currency>(), d.Imposto.ICMS.vICMS);
            EXPECT_EQ(l[6].toInt(), OrigemMercadoriaToStr(d.Imposto.ICMS.orig).toInt());
            EXPECT_EQ(l[8].toInt(), CSTPISToStr(d.Imposto.PIS.CST).toInt());
            EXPECT_EQ(l[9].toString(), d.Prod.xProd);
            rateado += l[10].value<Currency>();
            EXPECT_EQ(
                Contar(QStringLiteral("SELECT COUNT(*) FROM CAD_PRODUTOS WHERE EMPRESA=1 AND FORNECEDOR=:F "
                                      "AND CODIGO_FABRICANTE=:P AND REFERENCIA=:P"),
                       {{QStringLiteral("F"), fornecedor}, {QStringLiteral("P"), d.Prod.cProd.trimmed()}}),
                1);
        }
        // The shares are rounded line by line: together they miss the freight by less than a unit each.
        EXPECT_LE((rateado - nfe.Total.ICMSTot.vFrete).Abs(), Currency::FromRaw(nfe.Det.Count()));

        const ResultSet pagar = Con().Query(
            QStringLiteral("SELECT DOCUMENTO, VENCIMENTO, VALOR, VALOR_SALDO, HISTORICO FROM "
                           "FIN_CTAPAGAR WHERE ORIGEM='COMPRA' AND NOTAFISCAL=:N AND FORNECEDOR=:F "
                           "AND EMPRESA=1 AND COMPRA=:C ORDER BY CODIGO"),
            {{QStringLiteral("N"), QString::number(nfe.Ide.nNF)},
             {QStringLiteral("F"), fornecedor},
             {QStringLiteral("C"), codigo}});
        ASSERT_EQ(int(pagar.Linhas.size()), nfe.Cobr.Dup.Count());
        for (int i = 0; i < nfe.Cobr.Dup.Count(); ++i) {
            const auto& l = pagar.Linhas[std::size_t(i)];
            EXPECT_EQ(l[0].toString(), nfe.Cobr.Dup[i].nDup);
            EXPECT_EQ(l[1].toDate(), nfe.Cobr.Dup[i].dVenc.date());
            EXPECT_EQ(l[2].value<Currency>(), nfe.Cobr.Dup[i].vDup);
            EXPECT_EQ(l[3].value<Currency>(), nfe.Cobr.Dup[i].vDup);
            EXPECT_EQ(l[4].toString(), QStringLiteral("(NOTA FISCAL DE COMPRA: %1)").arg(nfe.Ide.nNF));
        }

        const Params nota{{QStringLiteral("N"), QString::number(nfe.Ide.nNF)}};
        // What the purchase owes never exceeds the invoice.
        EXPECT_LE(
            Moeda(QStringLiteral("SELECT COALESCE(SUM(VALOR), 0) FROM FIN_CTAPAGAR WHERE NOTAFISCAL=:N"),
                  nota),
            nfe.Total.ICMSTot.vNF);
        if (nfe.Total.ICMSTot.vFrete > Currency()) {
            ++comFrete;
            const int transportadora = Parte(nfe.Transp.Transporta.CNPJCPF);
            ASSERT_GT(transportadora, 0);
            EXPECT_EQ(Valor(QStringLiteral("SELECT TIPO FROM CAD_CLIENTES WHERE CODIGO=:T"),
                            {{QStringLiteral("T"), transportadora}})
                          .toString(),
                      QStringLiteral("TRANSPORTADORA"));
            EXPECT_EQ(Contar(QStringLiteral("SELECT TRANSPORTADORA FROM COMPRAS WHERE CODIGO=:C"), c),
                      transportadora);
            // The sample's one instalment is its whole vNF, freight included: the carrier gets no payable.
            EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM FIN_CTAPAGAR WHERE ORIGEM='FRETE' AND "
                                            "NOTAFISCAL=:N"),
                             nota),
                      0);
        } else {
            EXPECT_EQ(Contar(QStringLiteral(
                                 "SELECT COUNT(*) FROM FIN_CTAPAGAR WHERE ORIGEM='FRETE' AND NOTAFISCAL=:N"),
                             nota),
                      0);
        }
    }
    EXPECT_EQ(comFrete, 1);
    // The samples of one supplier share its single register row and its products.
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM CAD_CLIENTES WHERE CPF_CNPJ='34.128.745/0001-52'")),
              1);
}

TEST_F(ImportacaoCompra, MesmaNotaDuasVezesERecusadaENadaGrava) {
    ASSERT_GT(importacao.ImportarArquivo(Assinada(ComFrete)), 0);
    const QList<int> antes = Linhas();
    EXPECT_EQ(importacao.ImportarArquivo(Assinada(ComFrete)), 0);
    EXPECT_TRUE(duplo->Textos().constLast().endsWith(
        QStringLiteral("Nota Fiscal ja foi importada. Clique no botão \"Procurar\"")));
    EXPECT_EQ(Linhas(), antes);
    EXPECT_FALSE(Con().InTransaction());

    // The same number in another series is another invoice.
    TNFe nfe = Ler(ComFrete);
    nfe.Ide.serie = 2;
    EXPECT_GT(TImportaCompraXML::Importar(nfe), 0);
}

// The sample with freight (invoice 47428 series 1) typed by hand first, as its DANFE prints it or plainly,
// with 5 PAR-4X40, and posted: its XML is refused as imported, and nothing is written, neither a second
// purchase nor its payable of 347,28. Typed in another series, it is another invoice, and the XML is
// imported.
// Invoices 47649 (879,68) and 47671 (24,34) of one supplier, both of 2018-08-17 with one instalment "001":
// their payables share date, supplier and document. Each paid in part leaves its balance title; reversing the
// first payment takes back the first's balance alone, and the second stays paid with its balance owed.
TEST_F(ImportacaoCompra, EstornoDeUmaFaturaNaoLevaOSaldoDaOutraNotaDoMesmoDia) {
    QList<int> faturas;
    for (const char* nota : {"35180834128745000152550010000476491552806942-nfe.xml",
                             "35180834128745000152550010000476711079516696-nfe.xml"}) {
        Destinataria(Ler(Amostras + QLatin1String(nota)));
        const int compra = importacao.ImportarArquivo(Assinada(Amostras + QLatin1String(nota)));
        ASSERT_GT(compra, 0) << duplo->Textos().join(u'|').toStdString();
        faturas << Contar(
            QStringLiteral("SELECT CODIGO FROM FIN_CTAPAGAR WHERE COMPRA=:C AND ORIGEM='COMPRA'"),
            {{QStringLiteral("C"), compra}});
    }
    // The supplier's "001" payables in the order they were made, as "47649 001=S/879.68".
    const auto situacao = [this] {
        QStringList linhas;
        for (const auto& l :
             Con()
                 .Query(QStringLiteral("SELECT NOTAFISCAL || ' ' || DOCUMENTO || '=' || QUITADO || "
                                       "'/' || CAST(VALOR AS NUMERIC(18,2)) FROM FIN_CTAPAGAR WHERE "
                                       "DOCUMENTO STARTING WITH '001' AND DATA='2018-08-17' "
                                       "ORDER BY CODIGO"))
                 .Linhas)
            linhas << l[0].toString();
        return linhas;
    };
    for (const auto& [fatura, pago] :
         {std::pair{faturas[0], Currency(500)}, std::pair{faturas[1], Currency(20)}}) {
        Dataset ds(&Con());
        PrepararTitulo(ds, TituloPagar);
        AbrirTitulo(ds, fatura);
        ds.Edit();
        ds.FieldByName(QStringLiteral("DATA_PAGTO")).SetAsDate(QDate::currentDate());
        ds.FieldByName(QStringLiteral("VALOR_PAGO")).SetAsCurrency(pago);
        TBaixaTitulo(ds, TituloPagar).Baixar(true);
    }
    ASSERT_EQ(
        situacao(),
        (QStringList{QStringLiteral("47649 001=S/879.68"), QStringLiteral("47671 001=S/24.34"),
                     QStringLiteral("47649 001-[P]=N/379.68"), QStringLiteral("47671 001-[P]=N/4.34")}));
    Dataset ds(&Con());
    PrepararTitulo(ds, TituloPagar);
    AbrirTitulo(ds, faturas[0]);
    TBaixaTitulo(ds, TituloPagar).Estornar();
    EXPECT_EQ(situacao(),
              (QStringList{QStringLiteral("47649 001=N/879.68"), QStringLiteral("47671 001=S/24.34"),
                           QStringLiteral("47671 001-[P]=N/4.34")}));
}

TEST_F(ImportacaoCompra, NotaDigitadaAntesNaoEImportadaDeNovo) {
    const int fornecedor = Cadastrar("FORNECEDOR", "34.128.745/0001-52");
    const auto digitar = [&](const char* nota, const char* serie) {
        auto c = Digitada(fornecedor, nota, serie);
        EXPECT_TRUE(Baixar(*c)) << duplo->Textos().join(u'|').toStdString();
        return c;
    };
    const QString pagar =
        QStringLiteral("SELECT COUNT(*) FROM FIN_CTAPAGAR WHERE FORNECEDOR=:F AND VALOR=347.28");
    for (const auto& [nota, serie] :
         {std::pair{"000.047.428", "001"}, std::pair{"000047428", "001"}, std::pair{"47428", "1"}}) {
        SCOPED_TRACE(std::string(nota) + "/" + serie);
        const auto digitada = digitar(nota, serie);
        RecusadaComoImportada();
        EXPECT_EQ(Contar(pagar, {{QStringLiteral("F"), fornecedor}}), 0);
        EstornarEExcluir(*digitada);
    }
    const auto outraSerie = digitar("47428", "2");
    EXPECT_GT(importacao.ImportarArquivo(Assinada(ComFrete)), 0) << duplo->Textos().join(u'|').toStdString();
    EXPECT_EQ(Contar(pagar, {{QStringLiteral("F"), fornecedor}}), 1);
}

// The sample imported when its XML came, not posted, and typed by another clerk from its DANFE when the goods
// came ("000.047.428" series "001", the supplier, an item and its payable of 347,28): the typed purchase is
// refused at its save, naming the imported one, and nothing is written, the typed header kept on the screen.
// The imported purchase posts, and the supplier is owed the invoice once.
TEST_F(ImportacaoCompra, NotaImportadaEDepoisDigitadaEDevidaUmaVez) {
    const int importada = importacao.ImportarArquivo(Assinada(ComFrete));
    ASSERT_GT(importada, 0) << duplo->Textos().join(u'|').toStdString();
    const int fornecedor = Contar(QStringLiteral("SELECT FORNECEDOR FROM COMPRAS WHERE CODIGO=:C"),
                                  {{QStringLiteral("C"), importada}});
    const QList<int> antes = Linhas();
    TEntradaCompra digitada;
    digitada.NovaManual();
    Dataset& h = *digitada.QryEntrada;
    h.FieldByName(QStringLiteral("NOTAFISCAL")).SetAsString(QStringLiteral("000.047.428"));
    h.FieldByName(QStringLiteral("SERIE")).SetAsString(QStringLiteral("001"));
    h.FieldByName(QStringLiteral("FORNECEDOR")).SetAsInteger(fornecedor);
    // The clerk types the payable before saving: the header is saved first, and refused.
    digitada.QryCtaPagar->Append();
    digitada.QryCtaPagar->FieldByName(QStringLiteral("DOCUMENTO")).SetAsString(QStringLiteral("001"));
    digitada.QryCtaPagar->FieldByName(QStringLiteral("VALOR"))
        .SetValue(QVariant::fromValue(Currency::FromDouble(347.28)));
    EXPECT_THROW(digitada.Gravar(), EAbort);
    EXPECT_TRUE(duplo->Textos().constLast().endsWith(
        QStringLiteral(
            "Nota Fiscal 000.047.428 já está lançada na compra %1, importada do XML do fornecedor e "
            "ainda não baixada.\r\nEsta compra não foi gravada: clique no botão \"Procurar\" e abra a "
            "compra %1.")
            .arg(importada)))
        << duplo->Textos().join(u'|').toStdString();
    EXPECT_EQ(h.State(), DatasetState::Insert);
    EXPECT_EQ(h.FieldByName(QStringLiteral("NOTAFISCAL")).AsString(), QStringLiteral("000.047.428"));
    EXPECT_EQ(Linhas(), antes);

    TEntradaCompra c;
    ASSERT_TRUE(c.Carregar(importada));
    EXPECT_TRUE(Baixar(c)) << duplo->Textos().join(u'|').toStdString();
    EXPECT_EQ(Valor(QStringLiteral("SELECT SUM(VALOR_SALDO) FROM FIN_CTAPAGAR WHERE FORNECEDOR=:F AND "
                                   "QUITADO='N'"),
                    {{QStringLiteral("F"), fornecedor}})
                  .value<Currency>(),
              Currency::FromDouble(347.28));
}

// An issuer the office both sells to and buys from is in the register twice, one document: as a customer
// first, and then as a supplier (its document typed without punctuation), since the purchase screen offers
// only the supplier kinds. Its invoice is one invoice whichever row a purchase of it names, typed or
// imported, in either order: it enters the stock once and is owed once. Imported once the supplier row is
// there, it is filed under that row, with its payable. Supplier 5's invoice of the same number and series,
// posted first, is another issuer's.
TEST_F(ImportacaoCompra, EmitenteCadastradoComoClienteEComoFornecedorTemUmaSoNota) {
    const auto estoque = [this] {
        return Valor(QStringLiteral("SELECT ESTOQUESALDO FROM CAD_PRODUTOS WHERE EMPRESA=1 AND "
                                    "REFERENCIA='PAR-4X40'"))
            .value<Currency>();
    };
    const auto fornecedorDa = [this](int compra) {
        return Contar(QStringLiteral("SELECT FORNECEDOR FROM COMPRAS WHERE CODIGO=:C"),
                      {{QStringLiteral("C"), compra}});
    };
    const QString pagar = QStringLiteral("SELECT COUNT(*) FROM FIN_CTAPAGAR WHERE VALOR=347.28");
    const auto recusada = [this](TEntradaCompra& c) {
        EXPECT_FALSE(Baixar(c));
        EXPECT_TRUE(duplo->Textos().constLast().endsWith(
            QStringLiteral("Nota Fiscal 47428 já foi importada e baixada.")))
            << duplo->Textos().join(u'|').toStdString();
    };
    const auto importar = [this] {
        const int codigo = importacao.ImportarArquivo(Assinada(ComFrete));
        EXPECT_GT(codigo, 0) << duplo->Textos().join(u'|').toStdString();
        return codigo;
    };
    const auto outroEmitente = Digitada(5, "47428", "1");
    ASSERT_TRUE(Baixar(*outroEmitente));
    const int cliente = Cadastrar("CLIENTE", "34.128.745/0001-52");

    // Imported and posted while the issuer is a customer only: filed under that row, the one that holds its
    // document. The supplier row registered then, the invoice typed on it is refused at its save, and at its
    // posting as an earlier release saved it.
    TEntradaCompra importada;
    ASSERT_TRUE(importada.Carregar(importar()));
    EXPECT_EQ(fornecedorDa(importada.Codigo()), cliente);
    ASSERT_TRUE(Baixar(importada));
    const int fornecedor = Cadastrar("FORNECEDOR", "34128745000152");
    const Currency antes = estoque();
    const auto digitada = DigitadaDeNovo(fornecedor, importada.Codigo());
    recusada(*digitada);
    EXPECT_EQ(estoque(), antes);

    // Typed on the supplier row and posted, and then imported: refused, nothing written.
    EstornarEExcluir(importada);
    ASSERT_TRUE(Baixar(*digitada));
    EXPECT_EQ(estoque(), antes + Currency(5));
    RecusadaComoImportada();
    EXPECT_EQ(Contar(pagar), 0);

    // Imported and posted, and then typed on either row: filed under the supplier row, where its payable is,
    // and each copy refused at its save, and at its posting as an earlier release saved it.
    EstornarEExcluir(*digitada);
    ASSERT_TRUE(importada.Carregar(importar()));
    EXPECT_EQ(fornecedorDa(importada.Codigo()), fornecedor);
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM FIN_CTAPAGAR WHERE VALOR=347.28 AND FORNECEDOR=:F"),
                     {{QStringLiteral("F"), fornecedor}}),
              1);
    ASSERT_TRUE(Baixar(importada));
    const Currency baixada = estoque();
    for (const int parte : {fornecedor, cliente}) {
        SCOPED_TRACE(parte);
        recusada(*DigitadaDeNovo(parte, importada.Codigo()));
    }
    EXPECT_EQ(estoque(), baixada);
    EXPECT_EQ(Contar(pagar), 1);
}

// Seats a and b import the sample with freight at once, each a series of it: a's import is written and not
// yet committed when b's starts, and b waits for it. When a commits, b is told the invoice was imported and
// writes nothing: one purchase with its one payable, and the supplier (new to the register) registered once.
// When a gives up, b imports it. When a holds on past b's wait, b is refused, told to try again, and writes
// nothing.
class ImportacaoCompraDoisPostos : public TFinanceiroDoisPostos {
protected:
    void SetUp() override {
        TFinanceiroDoisPostos::SetUp();
        if (HasFatalFailure()) return;
        GSistema->SetEmpresa(1);
        a.ExecSQL(QStringLiteral("UPDATE CONFIG_PARAMETROS SET CNPJ=:D WHERE EMPRESA=1"),
                  {{QStringLiteral("D"), Ler(ComFrete).Dest.CNPJCPF}});
    }
    // Seat a's import, left uncommitted.
    void ImportarSemConfirmar(const TNFe& nfe) {
        GConexao = &a;
        a.StartTransaction();
        EXPECT_GT(TImportaCompraXML::Importar(nfe), 0);
        GConexao = &b;
    }
    // The purchases of the series of the sample's invoice, their payables, and the parties with its issuer's
    // document, as committed.
    QString Gravadas(int serie) {
        return a
            .QueryValue(
                QStringLiteral(
                    "SELECT (SELECT COUNT(*) FROM COMPRAS WHERE NOTAFISCAL = '47428' AND SERIE = :S) || '/' "
                    "|| "
                    "(SELECT COUNT(*) FROM FIN_CTAPAGAR P JOIN COMPRAS C ON C.CODIGO = P.COMPRA WHERE "
                    "C.NOTAFISCAL = '47428' AND C.SERIE = :S) || '/' || (SELECT COUNT(*) FROM CAD_CLIENTES "
                    "WHERE replace(replace(replace(CPF_CNPJ, '.', ''), '/', ''), '-', '') = :D) FROM "
                    "RDB$DATABASE"),
                {{QStringLiteral("S"), QString::number(serie)},
                 {QStringLiteral("D"), Texto::SomenteNumeros(Ler(ComFrete).Emit.CNPJCPF)}})
            .toString();
    }
};

TEST_F(ImportacaoCompraDoisPostos, MesmaNotaImportadaAoMesmoTempoEntraUmaVez) {
    const struct {
        const char* nome;
        int serie;
        int esperaB;       // b's lock time-out, in seconds
        bool aConfirma;    // a commits (else gives up)
        bool enquantoB;    // a ends while b waits (else once b's import is over)
        const char* aviso; // what b is told; none: b imported it
    } casos[] = {
        {"a confirma", 1, 120, true, true, "Nota Fiscal ja foi importada. Clique no botão \"Procurar\""},
        {"a desiste", 2, 120, false, true, ""},
        {"a segura", 3, 1, true, false,
         "Uma nota deste fornecedor está sendo importada em outro computador neste momento, e esta não foi "
         "importada. Tente de novo em instantes."},
    };
    ConnectionParams parametros = servidor->Parametros();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        TNFe nfe = Ler(ComFrete);
        nfe.Ide.serie = c.serie;
        parametros.LockTimeoutSegundos = c.esperaB;
        b.Close();
        b.Open(parametros);
        ImportarSemConfirmar(nfe);
        duplo->Mensagens.clear();
        int codigo = 0;
        bool esperou = false;
        {
            std::optional<TAoEsperarBloqueio> fimDeA;
            if (c.enquantoB) fimDeA.emplace(parametros, b, [&] { c.aConfirma ? a.Commit() : a.Rollback(); });
            codigo = TImportaCompraXML::Importar(nfe);
            if (fimDeA) esperou = fimDeA->Esperou();
        }
        if (!c.enquantoB) a.Commit();
        EXPECT_EQ(esperou, c.enquantoB);
        if (*c.aviso) {
            EXPECT_EQ(codigo, 0);
            ASSERT_EQ(duplo->Mensagens.size(), 1) << duplo->Textos().join(u'|').toStdString();
            EXPECT_TRUE(duplo->Mensagens[0].texto.endsWith(QString::fromUtf8(c.aviso)))
                << duplo->Textos().join(u'|').toStdString();
        } else {
            EXPECT_GT(codigo, 0);
            EXPECT_TRUE(duplo->Mensagens.isEmpty()) << duplo->Textos().join(u'|').toStdString();
        }
        EXPECT_EQ(Gravadas(c.serie), QStringLiteral("1/1/1"));
        EXPECT_FALSE(b.InTransaction());
    }
}

TEST_F(ImportacaoCompra, FalhaDepoisDosItensNaoDeixaNada) {
    const QList<int> antes = Linhas();
    banco->Executar(
        {QStringLiteral("CREATE TRIGGER T_FALHA FOR FIN_CTAPAGAR ACTIVE BEFORE INSERT POSITION 9 AS "
                        "BEGIN EXCEPTION E_VELORA 'falha de teste'; END")});
    EXPECT_THROW(importacao.ImportarArquivo(Assinada(ComFrete)), std::exception);
    EXPECT_EQ(Linhas(), antes);
    EXPECT_FALSE(Con().InTransaction());
    EXPECT_EQ(Parte(QStringLiteral("25663791000160")), 0); // the carrier it had registered went too
}

// The new supplier's code is the one its insert returned, even when the generator moved on meanwhile; the
// postal code keeps its leading zero; a party already registered under the document is the supplier.
TEST_F(ImportacaoCompra, FornecedorNovoEFornecedorJaCadastrado) {
    banco->Executar(
        {QStringLiteral("CREATE TRIGGER T_GERADOR FOR CAD_CLIENTES ACTIVE AFTER INSERT POSITION 9 AS "
                        "DECLARE X INTEGER; BEGIN X = GEN_ID(GEN_CAD_CLIENTES_ID, 5); END")});
    TNFe nfe = Ler(ComFrete);
    nfe.Emit.CNPJCPF = QStringLiteral("11222333000181");
    nfe.Emit.EnderEmit.CEP = 1310100;
    const int codigo = TImportaCompraXML::Importar(nfe);
    ASSERT_GT(codigo, 0);
    const int fornecedor = Parte(nfe.Emit.CNPJCPF);
    EXPECT_EQ(Contar(QStringLiteral("SELECT FORNECEDOR FROM COMPRAS WHERE CODIGO=:C"),
                     {{QStringLiteral("C"), codigo}}),
              fornecedor);
    const ResultSet r = Con().Query(
        QStringLiteral(
            "SELECT CEP, CPF_CNPJ, TIPO, CLASSIFICACAO, NOME, CODIGOUF, TRANSPORTADORA FROM CAD_CLIENTES "
            "WHERE CODIGO=:F"),
        {{QStringLiteral("F"), fornecedor}});
    ASSERT_EQ(r.Linhas.size(), 1u);
    EXPECT_EQ(r.Linhas[0][0].toString(), QStringLiteral("01310-100"));
    EXPECT_EQ(r.Linhas[0][1].toString(), QStringLiteral("11.222.333/0001-81"));
    EXPECT_EQ(r.Linhas[0][2].toString(), QStringLiteral("FORNECEDOR"));
    EXPECT_EQ(r.Linhas[0][3].toString(), QStringLiteral("J"));
    EXPECT_EQ(r.Linhas[0][4].toString(), nfe.Emit.xNome);
    EXPECT_EQ(r.Linhas[0][5].toInt(), 35);
    EXPECT_EQ(r.Linhas[0][6].toInt(), Parte(nfe.Transp.Transporta.CNPJCPF));

    // The demo customer 2 sells to us: used as it is, whatever its kind.
    const int partes = Contar(QStringLiteral("SELECT COUNT(*) FROM CAD_CLIENTES"));
    nfe.Emit.CNPJCPF = QStringLiteral("44555666000181");
    const int outra = TImportaCompraXML::Importar(nfe);
    EXPECT_EQ(Contar(QStringLiteral("SELECT FORNECEDOR FROM COMPRAS WHERE CODIGO=:C"),
                     {{QStringLiteral("C"), outra}}),
              2);
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM CAD_CLIENTES")), partes);
}

namespace {

// The sample's issuer, and another supplier that codes its goods with the same short codes.
const QString DocumentoA = QStringLiteral("34128745000152");
const QString DocumentoB = QStringLiteral("11222333000181");

// The sample as issuer `documento`'s invoice `numero`, its first line of the supplier's code `codigo`.
TNFe NotaDe(const QString& documento, int numero, const char* codigo, const char* descricao) {
    TNFe nfe = Ler(ComFrete);
    nfe.Emit.CNPJCPF = documento;
    nfe.Ide.nNF = numero;
    nfe.Det[0].Prod.cProd = QLatin1String(codigo);
    nfe.Det[0].Prod.xProd = QLatin1String(descricao);
    return nfe;
}

} // namespace

class ProdutoDoFornecedor : public ImportacaoCompra {
protected:
    // The invoice imported and then posted; its purchase.
    std::unique_ptr<TEntradaCompra> ImportadaEBaixada(const TNFe& nfe) {
        auto c = std::make_unique<TEntradaCompra>();
        const int codigo = TImportaCompraXML::Importar(nfe);
        EXPECT_GT(codigo, 0) << duplo->Textos().join(u'|').toStdString();
        EXPECT_TRUE(c->Carregar(codigo));
        EXPECT_TRUE(Baixar(*c)) << duplo->Textos().join(u'|').toStdString();
        return c;
    }
    void Estornar(TEntradaCompra& c) {
        duplo->Respostas = {true};
        EXPECT_TRUE(c.Estornar()) << duplo->Textos().join(u'|').toStdString();
    }
    // "reference=stock" of each product of company `empresa` registered for the supplier's code `codigo`
    // under any register row of the party with that document.
    QString ProdutoDe(const QString& documento, const char* codigo, int empresa = 1) {
        return Valor(QStringLiteral(
                         "SELECT LIST(TRIM(P.REFERENCIA) || '=' || CAST(COALESCE(P.ESTOQUESALDO, 0) AS "
                         "INTEGER), ' ') FROM CAD_PRODUTOS P JOIN CAD_CLIENTES F ON F.CODIGO = P.FORNECEDOR "
                         "WHERE P.EMPRESA = :E AND P.CODIGO_FABRICANTE = :C AND replace(replace(replace("
                         "F.CPF_CNPJ, '.', ''), '/', ''), '-', '') = :D"),
                     {{QStringLiteral("E"), empresa},
                      {QStringLiteral("C"), QLatin1String(codigo)},
                      {QStringLiteral("D"), documento}})
            .toString();
    }
    // "reference=stock" of a product by its code.
    QString Produto(int codigo) {
        return Valor(QStringLiteral("SELECT TRIM(REFERENCIA) || '=' || CAST(COALESCE(ESTOQUESALDO, 0) AS "
                                    "INTEGER) FROM CAD_PRODUTOS WHERE CODIGO = :C"),
                     {{QStringLiteral("C"), codigo}})
            .toString();
    }
    // References that more than one product of the company holds, as items find a product by them.
    int Repetidas(int empresa = 1) {
        return Contar(
            QStringLiteral("SELECT COUNT(*) FROM (SELECT UPPER(TRIM(REFERENCIA)) R FROM CAD_PRODUTOS "
                           "WHERE EMPRESA = :E GROUP BY 1 HAVING COUNT(*) > 1)"),
            {{QStringLiteral("E"), empresa}});
    }
    // A product of company 1 as the register or an earlier release's import wrote it, kept in `unidade`; its
    // code.
    int ProdutoGravado(const char* referencia, const char* descricao, int fornecedor, const char* codigo,
                       int estoque, const char* unidade = "UN") {
        return Valor(
                   QStringLiteral("INSERT INTO CAD_PRODUTOS (EMPRESA, REFERENCIA, DESCRICAO, FORNECEDOR, "
                                  "CODIGO_FABRICANTE, ESTOQUESALDO, UNIDADE) VALUES (1, :R, :D, :F, :C, :S, "
                                  ":U) RETURNING CODIGO"),
                   {{QStringLiteral("U"), QLatin1String(unidade)},
                    {QStringLiteral("R"), QLatin1String(referencia)},
                    {QStringLiteral("D"), QLatin1String(descricao)},
                    {QStringLiteral("F"), fornecedor > 0 ? QVariant(fornecedor) : QVariant()},
                    {QStringLiteral("C"), codigo ? QVariant(QLatin1String(codigo)) : QVariant()},
                    {QStringLiteral("S"), estoque}})
            .toInt();
    }
};

// Two suppliers code different goods alike, in either order of their first invoices: each line's goods enter
// the product registered for its supplier's code, the second registered under a free reference, and the
// reversal takes them back out of it. Then the office's own product of that reference keeps its stock.
TEST_F(ProdutoDoFornecedor, DoisFornecedoresDeUmCodigoCadaUmNoSeu) {
    const struct {
        const char* codigo;
        bool bPrimeiro;
        int numero;
    } casos[] = {{"1208", false, 90001}, {"77", true, 90002}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.codigo);
        const TNFe a = NotaDe(DocumentoA, caso.numero, caso.codigo, "QUINOA");
        const TNFe b = NotaDe(DocumentoB, caso.numero, caso.codigo, "PARAFUSO");
        const auto primeira = ImportadaEBaixada(caso.bPrimeiro ? b : a);
        const auto segunda = ImportadaEBaixada(caso.bPrimeiro ? a : b);
        const QString codigo = QLatin1String(caso.codigo);
        const QString& primeiro = caso.bPrimeiro ? DocumentoB : DocumentoA;
        const QString& segundo = caso.bPrimeiro ? DocumentoA : DocumentoB;
        EXPECT_EQ(ProdutoDe(primeiro, caso.codigo), codigo + QStringLiteral("=6"));
        EXPECT_EQ(ProdutoDe(segundo, caso.codigo), codigo + QStringLiteral("-2=6"));
        EXPECT_EQ(Repetidas(), 0);
        Estornar(*segunda);
        EXPECT_EQ(ProdutoDe(primeiro, caso.codigo), codigo + QStringLiteral("=6"));
        EXPECT_EQ(ProdutoDe(segundo, caso.codigo), codigo + QStringLiteral("-2=0"));
        Estornar(*primeira);
        EXPECT_EQ(ProdutoDe(primeiro, caso.codigo), codigo + QStringLiteral("=0"));
    }

    const int tinta = ProdutoGravado("555", "TINTA", 0, nullptr, 10);
    const auto compra = ImportadaEBaixada(NotaDe(DocumentoA, 90003, "555", "QUINOA"));
    EXPECT_EQ(Produto(tinta), QStringLiteral("555=10"));
    EXPECT_EQ(ProdutoDe(DocumentoA, "555"), QStringLiteral("555-2=6"));
    Estornar(*compra);
    EXPECT_EQ(Produto(tinta), QStringLiteral("555=10"));
    EXPECT_EQ(ProdutoDe(DocumentoA, "555"), QStringLiteral("555-2=0"));
}

// An earlier release's imports left two products of reference 1208, A's of the lower code. B's next invoice
// enters B's; a purchase of 1208 typed on B, B's too, as does one whose item an earlier release wrote without
// the product's code. Nothing changes either product's reference.
TEST_F(ProdutoDoFornecedor, DuasReferenciasIguaisDeAntesCadaFornecedorNoSeu) {
    const int fornecedorA = Cadastrar("FORNECEDOR", "34.128.745/0001-52");
    const int fornecedorB = Cadastrar("FORNECEDOR", "11.222.333/0001-81");
    const int quinoa = ProdutoGravado("1208", "QUINOA", fornecedorA, "1208", 0);
    const int parafuso = ProdutoGravado("1208", "PARAFUSO", fornecedorB, "1208", 0);

    const auto importada = ImportadaEBaixada(NotaDe(DocumentoB, 90004, "1208", "PARAFUSO"));
    EXPECT_EQ(Produto(parafuso), QStringLiteral("1208=6"));
    EXPECT_EQ(Produto(quinoa), QStringLiteral("1208=0"));
    Estornar(*importada);
    EXPECT_EQ(Produto(parafuso), QStringLiteral("1208=0"));

    const auto digitada = CompraDigitada(fornecedorB, QStringLiteral("90005"), QStringLiteral("1"),
                                         QStringLiteral("1208"), Currency(3));
    const auto antiga = CompraDigitada(fornecedorB, QStringLiteral("90006"), QStringLiteral("1"),
                                       QStringLiteral("1208"), Currency(2));
    Con().ExecSQL(QStringLiteral("UPDATE COMPRAS_ITENS SET IDPRODUTO = NULL WHERE CODIGO = :C"),
                  {{QStringLiteral("C"), antiga->Codigo()}});
    for (TEntradaCompra* c : {digitada.get(), antiga.get()})
        EXPECT_TRUE(Baixar(*c)) << duplo->Textos().join(u'|').toStdString();
    EXPECT_EQ(Produto(parafuso), QStringLiteral("1208=5"));
    EXPECT_EQ(Produto(quinoa), QStringLiteral("1208=0"));
    for (TEntradaCompra* c : {digitada.get(), antiga.get()})
        Estornar(*c);
    EXPECT_EQ(Produto(parafuso), QStringLiteral("1208=0"));
}

// An issuer whose first invoice was filed under its customer row, before its supplier row was registered:
// its next invoice, filed under the supplier row, finds the products registered then and registers none.
TEST_F(ProdutoDoFornecedor, EmitenteImportadoComoClienteDepoisComoFornecedor) {
    const int cliente = Cadastrar("CLIENTE", "34.128.745/0001-52");
    const auto primeira = ImportadaEBaixada(NotaDe(DocumentoA, 90007, "1208", "QUINOA"));
    EXPECT_EQ(Contar(QStringLiteral("SELECT FORNECEDOR FROM COMPRAS WHERE CODIGO=:C"),
                     {{QStringLiteral("C"), primeira->Codigo()}}),
              cliente);
    const int produtos = Contar(QStringLiteral("SELECT COUNT(*) FROM CAD_PRODUTOS"));
    const int fornecedor = Cadastrar("FORNECEDOR", "34128745000152");
    const auto segunda = ImportadaEBaixada(NotaDe(DocumentoA, 90008, "1208", "QUINOA"));
    EXPECT_EQ(Contar(QStringLiteral("SELECT FORNECEDOR FROM COMPRAS WHERE CODIGO=:C"),
                     {{QStringLiteral("C"), segunda->Codigo()}}),
              fornecedor);
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM CAD_PRODUTOS")), produtos);
    EXPECT_EQ(ProdutoDe(DocumentoA, "1208"), QStringLiteral("1208=12"));
}

// Two companies import one supplier's invoice: each registers and stocks its own product of the code.
TEST_F(ProdutoDoFornecedor, DuasEmpresasCadaUmaComSeusProdutos) {
    Con().ExecSQL(QStringLiteral("UPDATE CONFIG_PARAMETROS SET CNPJ=:D WHERE EMPRESA=2"),
                  {{QStringLiteral("D"), Ler(ComFrete).Dest.CNPJCPF}});
    const TNFe nota = NotaDe(DocumentoA, 90009, "1208", "QUINOA");
    const auto daPrimeira = ImportadaEBaixada(nota);
    GSistema->SetEmpresa(2);
    const auto daSegunda = ImportadaEBaixada(nota);
    const auto outra = ImportadaEBaixada(NotaDe(DocumentoA, 90010, "1208", "QUINOA"));
    EXPECT_EQ(ProdutoDe(DocumentoA, "1208", 1), QStringLiteral("1208=6"));
    EXPECT_EQ(ProdutoDe(DocumentoA, "1208", 2), QStringLiteral("1208=12"));
}

// The fiscal values of a product's last purchase, which its sale's NF-e states, are those of its own lines:
// two suppliers' lines of one code, each with its own ST, the second's product registered under a free
// reference; and the same after the office's own product of that reference was bought on a typed purchase.
TEST_F(ProdutoDoFornecedor, UltimaCompraDeCadaProdutoPelasSuasLinhas) {
    // Supplier `documento`'s invoice `numero` of 6 units of code `codigo` with that ST base and withheld
    // ICMS, imported; the product of its line.
    const auto importada = [this](const QString& documento, int numero, const char* codigo, int base,
                                  const char* retido) {
        TNFe nfe = NotaDe(documento, numero, codigo, "QUINOA");
        nfe.Det[0].Imposto.ICMS.vBCST = Currency(base);
        nfe.Det[0].Imposto.ICMS.vICMSSTRet = Currency::Parse(QLatin1String(retido));
        const int compra = TImportaCompraXML::Importar(nfe);
        EXPECT_GT(compra, 0) << duplo->Textos().join(u'|').toStdString();
        return Contar(
            QStringLiteral("SELECT FIRST 1 IDPRODUTO FROM COMPRAS_ITENS WHERE CODIGO=:C ORDER BY ID"),
            {{QStringLiteral("C"), compra}});
    };
    // Per unit: the ST base and the withheld ICMS.
    const auto ultima = [](int produto) {
        const auto u = UltimaCompraFiscalProduto(QString::number(produto));
        return u ? u->VBCST.ToString(2) + u' ' + u->VICMSSTRet.ToString(2) : QStringLiteral("nenhuma");
    };
    const struct {
        const char* codigo;
        bool doEscritorio; // the office's own product holds the code as its reference, bought typed
        int numero;
    } casos[] = {{"1208", false, 90011}, {"555", true, 90012}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.codigo);
        if (caso.doEscritorio) {
            const int tinta = ProdutoGravado(caso.codigo, "TINTA", 0, nullptr, 0);
            CompraDigitada(5, QString::number(caso.numero), QStringLiteral("7"), QLatin1String(caso.codigo),
                           Currency(2));
            EXPECT_EQ(ultima(tinta), QStringLiteral("nenhuma")); // no manufacturer code
        }
        const int deA = importada(DocumentoA, caso.numero, caso.codigo, 60, "10.80");
        const int deB = importada(DocumentoB, caso.numero, caso.codigo, 300, "54");
        EXPECT_NE(deA, deB);
        EXPECT_EQ(ultima(deA), QStringLiteral("10.00 1.80"));
        EXPECT_EQ(ultima(deB), QStringLiteral("50.00 9.00"));
    }
}

// The sample in boxes and packs, supplier A's products kept in units, hundreds or boxes: each line enters its
// product's stock in the unit the product is kept in where the invoice states it, as sold or as taxed (in any
// case, blanks around it), at that unit's price and with the invoice's total and taxes; a product the import
// registers is kept in the unit it was bought in, at that price. The lines in neither unit ("UN" is no "UND")
// are named before the question that posts, and nothing enters until the clerk goes on; the reversal takes
// out what went in.
TEST_F(ProdutoDoFornecedor, CadaLinhaEntraNaUnidadeDoSeuProduto) {
    const int fornecedor = Cadastrar("FORNECEDOR", "34.128.745/0001-52");
    const struct {
        const char* produto; // the product's unit; nullptr: the import registers it
        const char *uCom, *qCom, *vUnCom, *uTrib, *qTrib, *vUnTrib, *vProd;
        const char *und, *quantidade, *unitario; // the item written
        bool avisado;
    } casos[] = {
        {"UN", "CX", "10", "54", "UN", "120", "4.5", "540", "UN", "120", "4.5", false},
        {"UN", "CX", "1", "85.86", "un ", "12", "7.155", "85.86", "un ", "12", "7.155", false},
        {"CX", "cx ", "1", "42.93", "UN", "6", "7.155", "42.93", "cx ", "1", "42.93", false},
        {"CT", "UN", "1000", "0.05", "UN", "1000", "0.05", "50", "UN", "1000", "0.05", true},
        {nullptr, "CX", "5", "120", "UN", "60", "10", "600", "CX", "5", "120", false},
        {"UND", "UN", "12", "2.5", "UN", "12", "2.5", "30", "UN", "12", "2.5", true},
    };
    TNFe nfe = Ler(ComFrete);
    nfe.Ide.nNF = 90013;
    ASSERT_EQ(nfe.Det.Count(), 6);
    const auto moeda = [](const char* texto) { return Currency::Parse(QLatin1String(texto)); };
    QStringList avisados;
    Currency quantidade;
    for (int i = 0; i < 6; ++i) {
        const auto& caso = casos[i];
        TProd& p = nfe.Det[i].Prod;
        if (caso.produto)
            ProdutoGravado(p.cProd.toLatin1().constData(), "GRAVADO", fornecedor,
                           p.cProd.toLatin1().constData(), 0, caso.produto);
        p.uCom = QLatin1String(caso.uCom);
        p.qCom = moeda(caso.qCom);
        p.vUnCom = QByteArray(caso.vUnCom).toDouble();
        p.uTrib = QLatin1String(caso.uTrib);
        p.qTrib = moeda(caso.qTrib);
        p.vUnTrib = QByteArray(caso.vUnTrib).toDouble();
        p.vProd = moeda(caso.vProd);
        if (caso.avisado)
            avisados << QStringLiteral("Produto %1 (%2): na nota em %3, no cadastro em %4.")
                            .arg(p.cProd, p.xProd.trimmed(), QLatin1String(caso.und),
                                 QLatin1String(caso.produto));
        quantidade += moeda(caso.quantidade);
    }
    const int codigo = TImportaCompraXML::Importar(nfe);
    ASSERT_GT(codigo, 0) << duplo->Textos().join(u'|').toStdString();
    const Params c{{QStringLiteral("C"), codigo}};
    const ResultSet itens = Con().Query(
        QStringLiteral(
            "SELECT UND, QUANTIDADE, VL_UNITARIO, VL_TOTAL, ICMS_VALOR, IDPRODUTO FROM COMPRAS_ITENS "
            "WHERE CODIGO=:C ORDER BY ID"),
        c);
    ASSERT_EQ(itens.Linhas.size(), 6u);
    // The stock of each line's product.
    const auto estoques = [&] {
        QStringList e;
        for (const auto& l : itens.Linhas)
            e << Valor(QStringLiteral("SELECT ESTOQUESALDO FROM CAD_PRODUTOS WHERE CODIGO=:P"),
                       {{QStringLiteral("P"), l[5]}})
                     .value<Currency>()
                     .ToString(4);
        return e;
    };
    QStringList comprados;
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        const auto& l = itens.Linhas[std::size_t(i)];
        EXPECT_EQ(l[0].toString(), QLatin1String(casos[i].und));
        EXPECT_EQ(l[1].value<Currency>(), moeda(casos[i].quantidade));
        EXPECT_EQ(l[2].value<Currency>(), moeda(casos[i].unitario));
        EXPECT_EQ(l[3].value<Currency>(), nfe.Det[i].Prod.vProd);
        EXPECT_EQ(l[4].value<Currency>(), nfe.Det[i].Imposto.ICMS.vICMS);
        comprados << moeda(casos[i].quantidade).ToString(4);
    }
    const ResultSet novo =
        Con().Query(QStringLiteral("SELECT UNIDADE, PRC_CUSTO FROM CAD_PRODUTOS WHERE CODIGO=:P"),
                    {{QStringLiteral("P"), itens.Linhas[4][5]}});
    ASSERT_EQ(novo.Linhas.size(), 1u);
    EXPECT_EQ(novo.Linhas[0][0].toString(), QStringLiteral("CX"));
    EXPECT_EQ(novo.Linhas[0][1].value<Currency>(), Currency(120));
    EXPECT_EQ(Moeda(QStringLiteral("SELECT QTDE_PRODUTOS FROM COMPRAS WHERE CODIGO=:C"), c), quantidade);
    EXPECT_EQ(Moeda(QStringLiteral("SELECT TOTAL_NF FROM COMPRAS WHERE CODIGO=:C"), c),
              nfe.Total.ICMSTot.vNF);
    EXPECT_EQ(Moeda(QStringLiteral("SELECT SUM(VALOR) FROM FIN_CTAPAGAR WHERE COMPRA=:C"), c),
              nfe.Cobr.Dup[0].vDup);

    TEntradaCompra compra;
    ASSERT_TRUE(compra.Carregar(codigo));
    const QStringList nada(6, Currency().ToString(4));
    for (const bool segue : {false, true}) {
        SCOPED_TRACE(segue);
        duplo->Mensagens.clear();
        duplo->Respostas = {segue};
        EXPECT_EQ(compra.ConfirmarCompra(), segue);
        ASSERT_GE(duplo->Mensagens.size(), 2) << duplo->Textos().join(u'|').toStdString();
        EXPECT_FALSE(duplo->Mensagens[0].pergunta);
        const QStringList linhas = duplo->Mensagens[0].texto.split(QStringLiteral("\r\n"));
        EXPECT_EQ(linhas.filter(QRegularExpression(QStringLiteral("^Produto "))), avisados)
            << duplo->Mensagens[0].texto.toStdString();
        EXPECT_TRUE(duplo->Mensagens[1].pergunta);
        EXPECT_TRUE(duplo->Mensagens[1].texto.endsWith(QStringLiteral("Confirma o a baixa da compra?")));
        EXPECT_EQ(estoques(), segue ? comprados : nada);
    }
    Estornar(compra);
    EXPECT_EQ(estoques(), nada);
}

// Purchases whose items are all in their products' units ask nothing new at the posting: the sample imported,
// and the demo's typed one, whose items an earlier release wrote naming their products by reference (its
// screws in hundreds, "CT").
TEST_F(ImportacaoCompra, UnidadesQueConferemSoPerguntamABaixa) {
    const int importada = importacao.ImportarArquivo(Assinada(ComFrete));
    ASSERT_GT(importada, 0);
    for (const int codigo : {importada, 1}) {
        SCOPED_TRACE(codigo);
        TEntradaCompra c;
        ASSERT_TRUE(c.Carregar(codigo));
        duplo->Mensagens.clear();
        EXPECT_TRUE(Baixar(c));
        const QStringList textos = duplo->Textos();
        ASSERT_EQ(textos.size(), 2) << textos.join(u'|').toStdString();
        EXPECT_TRUE(duplo->Mensagens[0].pergunta);
        EXPECT_TRUE(textos[0].endsWith(QStringLiteral("Confirma o a baixa da compra?")));
        EXPECT_TRUE(textos[1].endsWith(QStringLiteral("Compra foi baixada.")));
    }
}

// Freight is shared by each line's total; a line or an invoice of no value gets no share and no error.
// Codes that are no number are stored as -1.
TEST_F(ImportacaoCompra, RateioDoFretePeloTotalDaLinhaECodigos) {
    TNFe nfe = Ler(ComFrete);
    while (nfe.Det.Count() > 3)
        nfe.Det.Delete(nfe.Det.Count() - 1);
    const struct {
        int Quantidade;
        int Total;
        const char* Share;
        const char* Percentual;
    } casos[] = {{10, 100, "10", "10"}, {1, 10, "1", "10"}, {1, 0, "0", "0"}};
    for (int i = 0; i < 3; ++i) {
        TProd& p = nfe.Det[i].Prod;
        p.cProd = QStringLiteral("RATEIO-%1").arg(i);
        p.qCom = Currency(casos[i].Quantidade);
        p.vProd = Currency(casos[i].Total);
        p.vUnCom = casos[i].Quantidade ? double(casos[i].Total) / casos[i].Quantidade : 0;
    }
    nfe.Det[0].Imposto.ICMS.CST = cstICMSSN;
    nfe.Det[0].Imposto.ICMS.CSOSN = csosn102;
    nfe.Total.ICMSTot.vProd = Currency(110);
    nfe.Total.ICMSTot.vFrete = Currency(11);
    const int codigo = TImportaCompraXML::Importar(nfe);
    ASSERT_GT(codigo, 0);
    const ResultSet r = Con().Query(QStringLiteral("SELECT PFRETE_VALOR, PFRETE, IDCSTICMS, IDCSOSNICMS FROM "
                                                   "COMPRAS_ITENS WHERE CODIGO=:C ORDER BY ID"),
                                    {{QStringLiteral("C"), codigo}});
    ASSERT_EQ(r.Linhas.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(r.Linhas[std::size_t(i)][0].value<Currency>(),
                  Currency::Parse(QLatin1String(casos[i].Share)));
        EXPECT_EQ(r.Linhas[std::size_t(i)][1].value<Currency>(),
                  Currency::Parse(QLatin1String(casos[i].Percentual)));
    }
    EXPECT_EQ(r.Linhas[0][2].toInt(), -1);
    EXPECT_EQ(r.Linhas[0][3].toInt(), 102);

    // Nothing of value at all.
    nfe.Ide.nNF += 1;
    for (int i = 0; i < 3; ++i)
        nfe.Det[i].Prod.vProd = Currency();
    nfe.Total.ICMSTot.vProd = Currency();
    const int zerada = TImportaCompraXML::Importar(nfe);
    ASSERT_GT(zerada, 0);
    EXPECT_EQ(
        Contar(QStringLiteral(
                   "SELECT COUNT(*) FROM COMPRAS_ITENS WHERE CODIGO=:C AND PFRETE_VALOR=0 AND PFRETE=0"),
               {{QStringLiteral("C"), zerada}}),
        3);
}

TEST_F(ImportacaoCompra, ArquivoQueNaoENFeEArquivoInvalido) {
    const QList<int> antes = Linhas();
    EXPECT_EQ(importacao.ImportarArquivo(
                  Amostras + QStringLiteral("NFe35200159594315000157550010000000012062777161.xml")),
              0);
    EXPECT_TRUE(
        duplo->Textos().constLast().endsWith(QStringLiteral("Arquivo não é uma NF-e. Processo cancelado.")));
    EXPECT_EQ(Linhas(), antes);

    QTemporaryDir pasta;
    const QString lixo = pasta.filePath(QStringLiteral("lixo.xml"));
    QFile f(lixo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("isto não é xml");
    f.close();
    try {
        importacao.ImportarArquivo(lixo);
        ADD_FAILURE() << "sem erro";
    } catch (const EVeloraErro& e) {
        EXPECT_EQ(e.Mensagem(), QStringLiteral("Arquivo NF-e Inválido"));
    }
    EXPECT_EQ(Linhas(), antes);
}

// Two invoices in one file are two invoices of the list, but the import takes one NF-e per file: such a
// file is refused, nothing is written and the list is left empty.
TEST_F(ImportacaoCompra, ArquivoComDuasNotasERecusado) {
    const QString segunda = Amostras + QStringLiteral("26180875335849000115550010000016871192213331-nfe.xml");
    QTemporaryDir pasta;
    const QString duas = pasta.filePath(QStringLiteral("duas.xml"));
    QFile f(duas);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    for (const QString& caminho : {Assinada(ComFrete), Assinada(segunda)}) {
        QFile parte(caminho);
        ASSERT_TRUE(parte.open(QIODevice::ReadOnly));
        f.write(parte.readAll());
        f.write("\n");
    }
    f.close();

    TNotasFiscais& lista = importacao.VzNFe1().NotasFiscais();
    ASSERT_TRUE(lista.LoadFromFile(duas));
    ASSERT_EQ(lista.Count(), 2);
    EXPECT_EQ(lista[0].NFe().Ide.nNF, 47428);
    EXPECT_EQ(lista[1].NFe().Ide.nNF, Ler(segunda).Ide.nNF);

    const QList<int> antes = Linhas();
    EXPECT_EQ(importacao.ImportarArquivo(duas), 0);
    EXPECT_EQ(lista.Count(), 0);
    EXPECT_TRUE(duplo->Textos().constLast().contains(QStringLiteral("não é um único documento XML")))
        << duplo->Textos().constLast().toStdString();
    EXPECT_EQ(Linhas(), antes);
}

namespace {

QString LerTexto(const QString& caminho) {
    QFile f(caminho);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return QString::fromUtf8(f.readAll());
}

QString Gravar(const QTemporaryDir& pasta, const QString& nome, const QString& texto) {
    const QString caminho = pasta.filePath(nome);
    QFile f(caminho);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(texto.toUtf8());
    return caminho;
}

const QString GAlterada =
    QStringLiteral("A assinatura digital deste XML não confere: o arquivo foi alterado depois de assinado.");

} // namespace

// The parts of the signature that say what was signed and how: missing, renamed or moved to another
// namespace, each is refused with the reason before anything is written, and never stops the program.
TEST_F(ImportacaoCompra, AssinaturaSemSuasPartesNoLugarERecusada) {
    const QString original = LerTexto(Assinada(ComFrete));
    const QString forma = QStringLiteral("Este XML não tem a forma de uma NF-e (");
    const struct {
        const char* elemento;
        const char* abertura; // the start tag up to its attributes or its end
    } elementos[] = {
        {"SignedInfo", "<SignedInfo>"}, {"Reference", "<Reference "}, {"Transforms", "<Transforms>"}};
    const struct {
        const char* caso;
        std::function<QString(QString, const QString&, const QString&)> alterar;
        QString mensagem;
    } formas[] = {
        {"ausente",
         [](QString t, const QString& nome, const QString& abertura) {
             const qsizetype i = t.indexOf(abertura);
             const QString fecho = QStringLiteral("</%1>").arg(nome);
             return t.remove(i, t.indexOf(fecho, i) + fecho.size() - i);
         },
         forma + QStringLiteral("falta o elemento ")},
        {"renomeado",
         [](QString t, const QString& nome, const QString& abertura) {
             const QString novo = QString(abertura).replace(nome, nome + QLatin1Char('X'));
             return t.replace(abertura, novo)
                 .replace(QStringLiteral("</%1>").arg(nome), QStringLiteral("</%1X>").arg(nome));
         },
         forma},
        {"noutro namespace",
         [](QString t, const QString& nome, const QString& abertura) {
             const QString novo = QString(abertura).replace(
                 QLatin1Char('<') + nome, QStringLiteral("<o:%1 xmlns:o=\"urn:outro\"").arg(nome));
             return t.replace(abertura, novo)
                 .replace(QStringLiteral("</%1>").arg(nome), QStringLiteral("</o:%1>").arg(nome));
         },
         GAlterada},
    };
    QTemporaryDir pasta;
    const QList<int> antes = Linhas();
    for (const auto& e : elementos)
        for (const auto& f : formas) {
            SCOPED_TRACE(std::string(e.elemento) + " " + f.caso);
            const QString texto = f.alterar(original, QLatin1String(e.elemento), QLatin1String(e.abertura));
            ASSERT_NE(texto, original);
            const QString dito = Recusa(Gravar(pasta, QStringLiteral("nota.xml"), texto));
            EXPECT_TRUE(dito.contains(f.mensagem)) << dito.toStdString();
            EXPECT_EQ(Linhas(), antes);
            EXPECT_FALSE(Con().InTransaction());
        }
    EXPECT_GT(importacao.ImportarArquivo(Gravar(pasta, QStringLiteral("nota.xml"), original)), 0);
}

// A supplier's XML changed after it was signed, or whose protocol, key or certificate is not its own, is
// refused before anything is written.
TEST_F(ImportacaoCompra, XMLAlteradoOuDeOutroEmitenteERecusadoSemGravarNada) {
    const QString original = LerTexto(Assinada(ComFrete));
    QTemporaryDir pasta;
    const QString chave = QStringLiteral("35180834128745000152550010000474281920007498");
    const QString outraChave = QStringLiteral("35180834128745000152550010000474491454651420");
    // A key whose last digit is off by one: the check digit no longer matches.
    const QString chaveErrada = chave.left(43) + QString::number((chave.right(1).toInt() + 1) % 10);
    const struct {
        const char* caso;
        QString texto;
        QString mensagem;
    } casos[] = {
        {"vNF elevado",
         QString(original).replace(QStringLiteral("<vNF>347.28</vNF>"),
                                   QStringLiteral("<vNF>999999.99</vNF>")),
         GAlterada},
        {"protocolo de outra nota",
         QString(original).replace(QStringLiteral("<chNFe>") + chave, QStringLiteral("<chNFe>") + outraChave),
         GAlterada},
        {"digVal de outra assinatura",
         QString(original).replace(QRegularExpression(QStringLiteral("<digVal>[^<]*</digVal>")),
                                   QStringLiteral("<digVal>AAAAAAAAAAAAAAAAAAAAAAAAAAA=</digVal>")),
         GAlterada},
        {"dígito da chave", QString(original).replace(chave, chaveErrada),
         QStringLiteral("A chave de acesso deste XML (%1) não é válida: o dígito verificador não confere.")
             .arg(chaveErrada)},
        {"certificado de outra empresa",
         LerTexto(AmostraAssinada(ComFrete, pasta.path(), false, QStringLiteral("75335849000115"))),
         QStringLiteral("O certificado digital que assinou este XML (CNPJ 75335849000115) não pertence ao "
                        "emitente da nota (CNPJ 34128745000152).")},
    };
    const QList<int> antes = Linhas();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const QString dito = Recusa(Gravar(pasta, QStringLiteral("nota.xml"), c.texto));
        EXPECT_TRUE(dito.endsWith(c.mensagem)) << dito.toStdString();
        EXPECT_EQ(Linhas(), antes);
        EXPECT_FALSE(Con().InTransaction());
    }
    // An ICP-Brasil certificate that carries the CNPJ only in its alternative name is the emitter's too.
    EXPECT_GT(importacao.ImportarArquivo(Assinada(ComFrete, true)), 0);
}

// A forged infNFe put beside the signed one (another key, another number and total) is never read as the
// invoice: the file must be one NFe with one infNFe where the layout puts them, the one the signature names.
// Each shape is refused before anything is written; the signed file itself imports.
TEST_F(ImportacaoCompra, NotaForjadaAoLadoDaAssinadaERecusada) {
    const QString original = LerTexto(Assinada(ComFrete));
    const QString chave = QStringLiteral("35180834128745000152550010000474281920007498");
    const QString outraChave = QStringLiteral("35180834128745000152550010000474491454651420");
    const qsizetype ini = original.indexOf(QStringLiteral("<infNFe "));
    const qsizetype fim = original.indexOf(QStringLiteral("</infNFe>")) + 9;
    ASSERT_GT(ini, 0);
    const QString assinado = original.mid(ini, fim - ini);
    const QString forjado =
        QString(assinado)
            .replace(QStringLiteral("NFe") + chave, QStringLiteral("NFe") + outraChave)
            .replace(QStringLiteral("<nNF>47428</nNF>"), QStringLiteral("<nNF>47999</nNF>"))
            .replace(QStringLiteral("<vNF>347.28</vNF>"), QStringLiteral("<vNF>999999.99</vNF>"));
    ASSERT_NE(forjado, assinado);
    const QString nfeAbre = QStringLiteral("<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\">");
    ASSERT_TRUE(original.contains(nfeAbre));
    const auto antesDe = [&](const QString& marco, const QString& inserido) {
        QString t = original;
        return t.insert(t.indexOf(marco), inserido);
    };
    const struct {
        const char* caso;
        QString texto;
    } casos[] = {
        {"(a) infNFe forjado antes do assinado, no mesmo NFe", antesDe(QStringLiteral("<infNFe "), forjado)},
        {"(b) infNFe forjado num envelope antes do NFe",
         antesDe(nfeAbre, QStringLiteral("<envelope>") + forjado + QStringLiteral("</envelope>"))},
        {"(c) outro NFe antes do assinado", antesDe(nfeAbre, nfeAbre + forjado + QStringLiteral("</NFe>"))},
        {"(d) infNFe forjado com a chave assinada em id minúsculo",
         antesDe(QStringLiteral("<infNFe "), QString(forjado).replace(QStringLiteral("Id=\"NFe") + outraChave,
                                                                      QStringLiteral("id=\"NFe") + chave))},
        {"(e) infNFe forjado de outro namespace, primeiro",
         antesDe(QStringLiteral("<infNFe "),
                 QString(forjado).replace(QStringLiteral("<infNFe "),
                                          QStringLiteral("<infNFe xmlns=\"urn:outro\" ")))},
        {"campo solto fora do infNFe assinado",
         antesDe(QStringLiteral("<protNFe"), QStringLiteral("<det nItem=\"99\"><prod><cProd>X</cProd>"
                                                            "</prod></det>"))},
        {"item vazio dentro do protocolo",
         antesDe(QStringLiteral("</infProt>"), QStringLiteral("<det nItem=\"99\"/>"))},
        {"objeto dentro da assinatura",
         antesDe(QStringLiteral("</Signature>"), QStringLiteral("<Object><det nItem=\"99\"/></Object>"))},
        {"referência da assinatura a outro Id",
         QString(original).replace(QStringLiteral("URI=\"#NFe") + chave,
                                   QStringLiteral("URI=\"#NFe") + outraChave)},
    };
    TNotasFiscais& lista = importacao.VzNFe1().NotasFiscais();
    QTemporaryDir pasta;
    const QList<int> antes = Linhas();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const QString dito = Recusa(Gravar(pasta, QStringLiteral("nota.xml"), c.texto));
        EXPECT_TRUE(dito.contains(QStringLiteral("Este XML não tem a forma de uma NF-e")))
            << dito.toStdString();
        EXPECT_EQ(Linhas(), antes);
        EXPECT_EQ(lista.Count(), 0);
        EXPECT_EQ(
            Contar(QStringLiteral("SELECT COUNT(*) FROM COMPRAS WHERE NOTAFISCAL IN ('47999', '47428')")), 0);
    }
    duplo->Mensagens.clear();
    const int codigo = importacao.ImportarArquivo(Gravar(pasta, QStringLiteral("nota.xml"), original));
    ASSERT_GT(codigo, 0) << duplo->Textos().join('\n').toStdString();
    EXPECT_EQ(Valor(QStringLiteral("SELECT NOTAFISCAL FROM COMPRAS WHERE CODIGO=:C"),
                    {{QStringLiteral("C"), codigo}})
                  .toString(),
              QStringLiteral("47428"));
}

// Lines and instalments hidden inside a signature are never taken for the invoice's: every element of a
// signature holds only what its layout gives it, its values only their text. The invoice's own signature
// still verifies with elements put between the pieces of a value, and the protocol's is never verified:
// each shape is refused before anything is written. The protocol signed as the authority signs it imports.
TEST_F(ImportacaoCompra, GrupoEscondidoNumaAssinaturaERecusado) {
    const QString original = LerTexto(Assinada(ComFrete));
    static const QRegularExpression assinatura(QStringLiteral("<Signature[ >].*?</Signature>"),
                                               QRegularExpression::DotMatchesEverythingOption);
    const QString daNota = assinatura.match(original).captured();
    // The protocol signed with a signature of the same layout, after infProt.
    const auto protocoloAssinado = [&](const QString& assinaturaDoProtocolo) {
        return QString(original).replace(QStringLiteral("</infProt>"),
                                         QStringLiteral("</infProt>") + assinaturaDoProtocolo);
    };
    const QString det = QStringLiteral(
        "<det nItem=\"7\"><prod><cProd>FORJADO</cProd><cEAN>SEM GTIN</cEAN><xProd>FORJADO</xProd>"
        "<NCM>73181500</NCM><CFOP>5102</CFOP><uCom>UN</uCom><qCom>1000.0000</qCom>"
        "<vUnCom>999.0000000000</vUnCom><vProd>999000.00</vProd><cEANTrib>SEM GTIN</cEANTrib>"
        "<uTrib>UN</uTrib><qTrib>1000.0000</qTrib><vUnTrib>999.0000000000</vUnTrib><indTot>1</indTot>"
        "</prod></det>");
    const QString dup =
        QStringLiteral("<dup><nDup>999</nDup><dVenc>2026-12-01</dVenc><vDup>999999.00</vDup></dup>");
    const auto dentroDe = [](QString texto, const QString& abertura, const QString& inserido) {
        return texto.replace(abertura, abertura + inserido);
    };
    // The invoice's own value of `elemento` with `antes` after its first four characters and `depois` after
    // the next eight: only markup is added, the text of the value stays the same.
    const auto entreOsPedacos = [&](const QString& elemento, const QString& antes, const QString& depois) {
        const QString abertura = QLatin1Char('<') + elemento + QLatin1Char('>');
        const qsizetype valor = original.indexOf(abertura) + abertura.size();
        QString t = original;
        return t.insert(valor + 12, depois).insert(valor + 4, antes);
    };
    const struct {
        const char* caso;
        QString texto;
    } casos[] = {
        {"det forjado no SignatureValue do protocolo",
         protocoloAssinado(dentroDe(daNota, QStringLiteral("<SignatureValue>"), det))},
        {"det forjado no SignedInfo do protocolo",
         protocoloAssinado(dentroDe(daNota, QStringLiteral("<SignedInfo>"), det))},
        {"cobr forjado no SignatureValue do protocolo",
         protocoloAssinado(dentroDe(daNota, QStringLiteral("<SignatureValue>"),
                                    QStringLiteral("<cobr>") + dup + QStringLiteral("</cobr>")))},
        {"dup forjado numa transformação do protocolo",
         protocoloAssinado(
             QString(daNota).replace(QRegularExpression(QStringLiteral("(#enveloped-signature\")\\s*/>")),
                                     QStringLiteral("\\1>") + dup + QStringLiteral("</Transform>")))},
        {"det vazio no SignatureValue da nota",
         entreOsPedacos(QStringLiteral("SignatureValue"), {}, QStringLiteral("<det nItem=\"7\"/>"))},
        {"cobr vazio no SignatureValue da nota",
         entreOsPedacos(QStringLiteral("SignatureValue"), {}, QStringLiteral("<cobr/>"))},
        {"dup vazio no SignatureValue da nota",
         entreOsPedacos(QStringLiteral("SignatureValue"), {}, QStringLiteral("<dup/>"))},
        {"det com pedaços do SignatureValue da nota",
         entreOsPedacos(QStringLiteral("SignatureValue"), QStringLiteral("<det nItem=\"7\"><prod><xProd>"),
                        QStringLiteral("</xProd></prod></det>"))},
        {"dup com pedaços do DigestValue da nota",
         entreOsPedacos(QStringLiteral("DigestValue"), QStringLiteral("<cobr><dup><nDup>"),
                        QStringLiteral("</nDup></dup></cobr>"))},
        {"det vazio no certificado da nota",
         entreOsPedacos(QStringLiteral("X509Certificate"), {}, QStringLiteral("<det nItem=\"7\"/>"))},
    };
    QTemporaryDir pasta;
    const QList<int> antes = Linhas();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        ASSERT_NE(c.texto, original);
        ASSERT_NE(c.texto, protocoloAssinado(daNota));
        const QString dito = Recusa(Gravar(pasta, QStringLiteral("nota.xml"), c.texto));
        EXPECT_TRUE(dito.contains(QStringLiteral("Este XML não tem a forma de uma NF-e (")))
            << dito.toStdString();
        EXPECT_EQ(Linhas(), antes);
        EXPECT_FALSE(Con().InTransaction());
    }
    duplo->Mensagens.clear();
    const int codigo =
        importacao.ImportarArquivo(Gravar(pasta, QStringLiteral("nota.xml"), protocoloAssinado(daNota)));
    ASSERT_GT(codigo, 0) << duplo->Textos().join('\n').toStdString();
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM COMPRAS_ITENS WHERE CODIGO=:C"),
                     {{QStringLiteral("C"), codigo}}),
              6);
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM FIN_CTAPAGAR WHERE NOTAFISCAL='47428'")), 1);
}

// A person issues with a CPF and signs with a certificate that names no CNPJ: the signature is still
// verified, and no company is asked of the certificate.
TEST_F(ImportacaoCompra, EmitentePessoaFisicaTemAAssinaturaConferida) {
    QTemporaryDir pasta;
    const QString cpf = QStringLiteral("11144477735");
    const QString amostra =
        Gravar(pasta, QStringLiteral("35180834128745000152550010000474281920007498-nfe.xml"),
               LerTexto(ComFrete).replace(QStringLiteral("<CNPJ>34128745000152</CNPJ>"),
                                          QStringLiteral("<CPF>%1</CPF>").arg(cpf)));
    QTemporaryDir assinada;
    const QString texto = LerTexto(AmostraAssinada(amostra, assinada.path(), false, cpf));
    ASSERT_TRUE(texto.contains(QStringLiteral("<CPF>%1</CPF>").arg(cpf)));
    const QList<int> antes = Linhas();
    duplo->Mensagens.clear();
    EXPECT_EQ(
        importacao.ImportarArquivo(Gravar(pasta, QStringLiteral("alterada.xml"),
                                          QString(texto).replace(QStringLiteral("<vNF>347.28</vNF>"),
                                                                 QStringLiteral("<vNF>999999.99</vNF>")))),
        0);
    EXPECT_TRUE(duplo->Textos().join('\n').endsWith(GAlterada)) << duplo->Textos().join('\n').toStdString();
    EXPECT_EQ(Linhas(), antes);

    duplo->Mensagens.clear();
    const int codigo = importacao.ImportarArquivo(Gravar(pasta, QStringLiteral("nota.xml"), texto));
    EXPECT_GT(codigo, 0) << duplo->Textos().join('\n').toStdString();
    EXPECT_GT(Parte(cpf), 0);
}

// A supplier registered since July 2026 has a CNPJ with letters (the Receita's example 12.ABC.345/01DE-35)
// and issues under a key that holds them. Its authorised XML has its signature checked as any other's (an
// altered one, or one signed by another company, is refused) and is imported, the supplier registered with
// its CNPJ and the usual mask.
TEST_F(ImportacaoCompra, FornecedorDeCNPJAlfanumericoImportado) {
    QTemporaryDir pasta;
    const QString chave = QStringLiteral("35180834128745000152550010000474281920007498");
    // Its check digit worked out by hand, each character weighing its code minus 48.
    const QString chaveAlfanumerica = QStringLiteral("35180812ABC34501DE35550010000474281920007496");
    const QString amostra = Gravar(pasta, chaveAlfanumerica + QStringLiteral("-nfe.xml"),
                                   LerTexto(ComFrete)
                                       .replace(chave, chaveAlfanumerica)
                                       .replace(QStringLiteral("<CNPJ>34128745000152</CNPJ>"),
                                                QStringLiteral("<CNPJ>12ABC34501DE35</CNPJ>")));
    QTemporaryDir assinada, porOutra;
    const QString texto = LerTexto(
        AmostraAssinadaPor(amostra, assinada.path(),
                           TPkiTeste::Instancia().ArquivoEmitentePFX(QStringLiteral("12ABC34501DE35"))));
    const struct {
        const char* caso;
        QString texto;
        QString mensagem;
    } recusas[] = {
        {"alterado",
         QString(texto).replace(QStringLiteral("<vNF>347.28</vNF>"), QStringLiteral("<vNF>999999.99</vNF>")),
         GAlterada},
        {"certificado de outra empresa",
         LerTexto(
             AmostraAssinadaPor(amostra, porOutra.path(),
                                TPkiTeste::Instancia().ArquivoEmitentePFX(QStringLiteral("98XYZ76501AB46")))),
         QStringLiteral("O certificado digital que assinou este XML (CNPJ 98XYZ76501AB46) não pertence ao "
                        "emitente da nota (CNPJ 12ABC34501DE35).")},
    };
    const QList<int> antes = Linhas();
    for (const auto& c : recusas) {
        SCOPED_TRACE(c.caso);
        const QString dito = Recusa(Gravar(pasta, QStringLiteral("nota.xml"), c.texto));
        EXPECT_TRUE(dito.endsWith(c.mensagem)) << dito.toStdString();
        EXPECT_EQ(Linhas(), antes);
    }

    duplo->Mensagens.clear();
    const int codigo = importacao.ImportarArquivo(Gravar(pasta, QStringLiteral("nota.xml"), texto));
    ASSERT_GT(codigo, 0) << duplo->Textos().join('\n').toStdString();
    const ResultSet fornecedor = Con().Query(
        QStringLiteral("SELECT P.CPF_CNPJ, P.CLASSIFICACAO, P.TIPO FROM COMPRAS C JOIN CAD_CLIENTES P "
                       "ON P.CODIGO=C.FORNECEDOR WHERE C.CODIGO=:C"),
        {{QStringLiteral("C"), codigo}});
    ASSERT_EQ(fornecedor.Linhas.size(), 1u);
    EXPECT_EQ(fornecedor.Linhas[0][0].toString(), QStringLiteral("12.ABC.345/01DE-35"));
    EXPECT_EQ(fornecedor.Linhas[0][1].toString(), QStringLiteral("J"));
    EXPECT_EQ(fornecedor.Linhas[0][2].toString(), QStringLiteral("FORNECEDOR"));
}

// Without signature (and namespace) or without protocol nothing can be checked: the user decides.
TEST_F(ImportacaoCompra, XMLSemAssinaturaOuSemProtocoloPerguntaAntesDeImportar) {
    QString semAssinatura = LerTexto(ComFrete);
    semAssinatura.remove(QRegularExpression(QStringLiteral("<Signature[ >].*?</Signature>"),
                                            QRegularExpression::DotMatchesEverythingOption));
    semAssinatura.remove(QStringLiteral(" xmlns=\"http://www.portalfiscal.inf.br/nfe\""));
    QString semProtocolo = LerTexto(Assinada(ComFrete));
    semProtocolo.remove(QRegularExpression(QStringLiteral("<protNFe[ >].*?</protNFe>"),
                                           QRegularExpression::DotMatchesEverythingOption));
    // A protocol that says "authorised" without its number is no protocol either, though the signer's
    // certificate chains to a trusted root.
    QString semNumeroDoProtocolo = LerTexto(Assinada(ComFrete));
    semNumeroDoProtocolo.remove(QRegularExpression(QStringLiteral("<nProt>[^<]*</nProt>")));
    QTemporaryDir pasta;
    const struct {
        const char* caso;
        QString texto;
        const char* falta;
    } casos[] = {
        {"sem assinatura", semAssinatura, "não está assinado digitalmente"},
        {"sem protocolo", semProtocolo, "não traz o protocolo de autorização da SEFAZ"},
        {"protocolo sem número", semNumeroDoProtocolo, "não traz o protocolo de autorização da SEFAZ"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const QString arquivo = Gravar(pasta, QStringLiteral("nota.xml"), c.texto);
        const QList<int> antes = Linhas();
        duplo->Mensagens.clear();
        duplo->Respostas = {false};
        EXPECT_EQ(importacao.ImportarArquivo(arquivo), 0);
        ASSERT_EQ(duplo->Mensagens.size(), 1);
        EXPECT_TRUE(duplo->Mensagens[0].pergunta);
        EXPECT_TRUE(duplo->Mensagens[0].texto.contains(QString::fromUtf8(c.falta)))
            << duplo->Mensagens[0].texto.toStdString();
        EXPECT_TRUE(
            duplo->Mensagens[0].texto.endsWith(QStringLiteral("Deseja importar a nota mesmo assim?")));
        EXPECT_EQ(Linhas(), antes);

        duplo->Respostas = {true};
        const int codigo = importacao.ImportarArquivo(arquivo);
        EXPECT_GT(codigo, 0);
        // The next case imports the same invoice again.
        Con().ExecSQL(QStringLiteral("DELETE FROM FIN_CTAPAGAR WHERE NOTAFISCAL='47428'"));
        Con().ExecSQL(QStringLiteral("DELETE FROM COMPRAS_ITENS WHERE CODIGO=:C"),
                      {{QStringLiteral("C"), codigo}});
        Con().ExecSQL(QStringLiteral("DELETE FROM COMPRAS WHERE CODIGO=:C"), {{QStringLiteral("C"), codigo}});
    }
}

// A file far from any invoice is refused at once with a clear message, before libxml2 sees it: one element
// with two hundred thousand attributes (2 MB; libxml2 would take minutes), or more than 50 MB.
TEST_F(ImportacaoCompra, ArquivoHostilRecusadoAntesDeLer) {
    QTemporaryDir pasta;
    QByteArray hostil = "<?xml version=\"1.0\"?><nfeProc><NFe><infNFe";
    for (int i = 0; i < 200000; ++i)
        hostil += " a" + QByteArray::number(i) + "=\"\"";
    hostil += "/></NFe></nfeProc>";
    ASSERT_GT(hostil.size(), 2'000'000);
    const QString muitos = pasta.filePath(QStringLiteral("atributos.xml"));
    QFile f(muitos);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(hostil);
    f.close();
    const QString grande = pasta.filePath(QStringLiteral("grande.xml"));
    QFile g(grande);
    ASSERT_TRUE(g.open(QIODevice::WriteOnly));
    ASSERT_TRUE(g.resize(51LL * 1024 * 1024));
    g.close();
    const QList<int> antes = Linhas();
    for (const auto& [arquivo, mensagem] :
         {std::pair{muitos,
                    QStringLiteral("XML recusado: um elemento traz mais de 500 atributos, o que nenhum "
                                   "documento fiscal tem.")},
          std::pair{grande,
                    QStringLiteral("XML recusado: o arquivo tem mais de 50 MB, muito mais que qualquer "
                                   "documento fiscal.")}}) {
        try {
            importacao.ImportarArquivo(arquivo);
            ADD_FAILURE() << "sem erro";
        } catch (const EVeloraErro& e) {
            EXPECT_EQ(e.Mensagem(), mensagem);
        }
    }
    EXPECT_EQ(Linhas(), antes);
}

// The carrier is owed the freight only when the addressee contracted it (modFrete 1) and the supplier's
// instalments do not already charge it (their sum is the vNF that includes it); with the sender's freight, a
// third party's, own transport or none, there is no carrier payable, paid at sight (no instalments) too.
TEST_F(ImportacaoCompra, FreteSoDoDestinatarioENaoJaNasDuplicatas) {
    const struct {
        const char *Duplicatas, *Frete, *NF;
        TdfModalidadeFrete Modalidade;
        bool PagarTransportadora;
    } casos[] = {
        {"64237.04", "7597.02", "64237.04", mfContaDestinatario, false},
        {"56640.02", "7597.02", "64237.04", mfContaDestinatario, true},
        {"", "7597.02", "64237.04", mfContaDestinatario, true},
        {"30000,34237.04", "7597.02", "64237.04", mfContaDestinatario, false},
        {"", "7597.02", "64237.04", mfContaEmitente, false},
        {"56640.02", "7597.02", "64237.04", mfContaEmitente, false},
        {"", "7597.02", "64237.04", mfContaTerceiros, false},
        {"", "7597.02", "64237.04", mfProprioRemetente, false},
        {"", "7597.02", "64237.04", mfProprioDestinatario, false},
        {"", "7597.02", "64237.04", mfSemFrete, false},
    };
    int numero = 90000;
    for (const auto& c : casos) {
        SCOPED_TRACE(QStringLiteral("%1 modFrete %2")
                         .arg(QLatin1String(c.Duplicatas), ModalidadeFreteToStr(c.Modalidade))
                         .toStdString());
        TNFe nfe = Ler(ComFrete);
        nfe.Ide.nNF = ++numero;
        nfe.Transp.modFrete = c.Modalidade;
        nfe.Total.ICMSTot.vFrete = Currency::Parse(QLatin1String(c.Frete));
        nfe.Total.ICMSTot.vNF = Currency::Parse(QLatin1String(c.NF));
        nfe.Cobr.Dup.Clear();
        for (const QString& v :
             QString::fromLatin1(c.Duplicatas).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            TDupCollectionItem& d = nfe.Cobr.Dup.Add();
            d.nDup = QString::number(nfe.Cobr.Dup.Count());
            d.dVenc = QDateTime(QDate(2026, 5, 10), QTime());
            d.vDup = Currency::Parse(v);
        }
        const int compra = TImportaCompraXML::Importar(nfe);
        ASSERT_GT(compra, 0);
        const Params nota{{QStringLiteral("N"), QString::number(numero)}};
        // The freight payable, as the instalments, is the purchase's own.
        EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM FIN_CTAPAGAR WHERE ORIGEM='FRETE' AND "
                                        "NOTAFISCAL=:N AND COMPRA=:C AND "
                                        "HISTORICO='FRETE/DESPESA (NOTA FISCAL DE COMPRA: ' || :N || ')'"),
                         {{QStringLiteral("N"), QString::number(numero)}, {QStringLiteral("C"), compra}}),
                  c.PagarTransportadora ? 1 : 0);
        EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM FIN_CTAPAGAR WHERE NOTAFISCAL=:N AND COMPRA IS "
                                        "DISTINCT FROM :C"),
                         {{QStringLiteral("N"), QString::number(numero)}, {QStringLiteral("C"), compra}}),
                  0);
        EXPECT_LE(
            Moeda(QStringLiteral("SELECT COALESCE(SUM(VALOR), 0) FROM FIN_CTAPAGAR WHERE NOTAFISCAL=:N"),
                  nota),
            nfe.Total.ICMSTot.vNF);
    }
}

// An invoice addressed to another company or person is refused before anything is written, naming the
// addressee; the company's own CNPJ written with punctuation still matches. Without the company's CNPJ no
// invoice can be matched: the user is told to fill it in, whether the file or the invoice is imported.
TEST_F(ImportacaoCompra, NotaDeOutroDestinatarioRecusadaSemGravar) {
    const TNFe nfe = Ler(ComFrete);
    const QList<int> antes = Linhas();
    Con().ExecSQL(QStringLiteral("UPDATE CONFIG_PARAMETROS SET CNPJ='11.222.333/0001-81' WHERE EMPRESA=1"));
    duplo->Mensagens.clear();
    EXPECT_EQ(importacao.ImportarArquivo(Assinada(ComFrete)), 0);
    EXPECT_EQ(Linhas(), antes);
    ASSERT_FALSE(duplo->Mensagens.isEmpty());
    EXPECT_TRUE(duplo->Mensagens.last().texto.contains(
        QStringLiteral("Esta NF-e não é destinada a esta empresa.\r\n\r\nDestinatário: %1 (%2)")
            .arg(nfe.Dest.xNome.trimmed(), nfe.Dest.CNPJCPF)))
        << duplo->Mensagens.last().texto.toStdString();

    for (const char* vazio : {"", "  ", "./-"}) {
        SCOPED_TRACE(vazio);
        Con().ExecSQL(QStringLiteral("UPDATE CONFIG_PARAMETROS SET CNPJ=:D WHERE EMPRESA=1"),
                      {{QStringLiteral("D"), QString::fromLatin1(vazio)}});
        for (const auto& importar :
             {std::function<int()>([&] { return importacao.ImportarArquivo(Assinada(ComFrete)); }),
              std::function<int()>([&] { return TImportaCompraXML::Importar(nfe); })}) {
            duplo->Mensagens.clear();
            EXPECT_EQ(importar(), 0);
            EXPECT_EQ(Linhas(), antes);
            ASSERT_EQ(duplo->Mensagens.size(), 1) << duplo->Textos().join('|').toStdString();
            EXPECT_TRUE(duplo->Mensagens[0].texto.endsWith(
                QStringLiteral("O CNPJ da empresa não está preenchido em Configurações. Preencha-o para "
                               "importar notas de fornecedores.")))
                << duplo->Mensagens[0].texto.toStdString();
        }
    }
    Con().ExecSQL(QStringLiteral("UPDATE CONFIG_PARAMETROS SET CNPJ='681.615.256-50' WHERE EMPRESA=1"));
    EXPECT_GT(importacao.ImportarArquivo(Assinada(ComFrete)), 0);
}

namespace {

const QString ChaveComFrete = QStringLiteral("35180834128745000152550010000474281920007498");

// The sample's text with each `de` replaced by its `para`, signed by the A1 file `pfx` as its supplier's
// authorised XML (the protocol's digVal following the new signature). Returns the signed text.
QString AssinadaAlterada(const QList<std::pair<QString, QString>>& trocas, const QString& pfx) {
    QTemporaryDir origem, destino;
    QString texto = LerTexto(ComFrete);
    for (const auto& [de, para] : trocas)
        texto.replace(de, para);
    const QString amostra = Gravar(origem, ComFrete.section(QLatin1Char('/'), -1), texto);
    return LerTexto(AmostraAssinadaPor(amostra, destino.path(), pfx));
}

QString DigestDe(const QString& texto) {
    static const QRegularExpression digest(QStringLiteral("<DigestValue>([^<]*)</DigestValue>"));
    return digest.match(texto).captured(1);
}

// The forger's invoice: one more line of 1000 × 999,00 and its one instalment of 999.999,00, signed with a
// certificate the forger made itself in the emitter's name.
QString NotaForjada() {
    const QString det = QStringLiteral(
        "<det nItem=\"7\"><prod><cProd>FORJADO</cProd><cEAN>SEM GTIN</cEAN><xProd>FORJADO</xProd>"
        "<NCM>73181500</NCM><CFOP>5102</CFOP><uCom>UN</uCom><qCom>1000.0000</qCom>"
        "<vUnCom>999.0000000000</vUnCom><vProd>999000.00</vProd><cEANTrib>SEM GTIN</cEANTrib>"
        "<uTrib>UN</uTrib><qTrib>1000.0000</qTrib><vUnTrib>999.0000000000</vUnTrib><indTot>1</indTot>"
        "</prod><imposto><ICMS><ICMS00><orig>0</orig><CST>00</CST><modBC>3</modBC><vBC>0.00</vBC>"
        "<pICMS>0.00</pICMS><vICMS>0.00</vICMS></ICMS00></ICMS></imposto></det><total>");
    return AssinadaAlterada(
        {{QStringLiteral("<total>"), det},
         {QStringLiteral("<vDup>347.28</vDup>"), QStringLiteral("<vDup>999999.00</vDup>")}},
        TPkiTeste::Instancia().ArquivoAutoAssinadoPFX(QStringLiteral("FORJADORA LTDA:34128745000152")));
}

} // namespace

// A genuine invoice saved as ISO-8859-1, accented letters and all, is the document its supplier signed: it
// imports with no question, its texts as written.
TEST_F(ImportacaoCompra, NotaGravadaEmLatin1ComAcentosTemAAssinaturaConferida) {
    const QString descricao = QStringLiteral("QUINOA ÁGUA PÃO AÇÚCAR");
    const QString assinada =
        AssinadaAlterada({{QStringLiteral("QUINOA 100G (2X50G)"), descricao}},
                         TPkiTeste::Instancia().ArquivoEmitentePFX(QStringLiteral("34128745000152")))
            .replace(QStringLiteral("encoding=\"utf-8\""), QStringLiteral("encoding=\"ISO-8859-1\""));
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("nota.xml"));
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(assinada.toLatin1());
    f.close();
    duplo->Mensagens.clear();
    const int codigo = importacao.ImportarArquivo(arquivo);
    ASSERT_GT(codigo, 0) << duplo->Textos().join('\n').toStdString();
    EXPECT_TRUE(duplo->Mensagens.isEmpty()) << duplo->Textos().join('\n').toStdString();
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM COMPRAS_ITENS WHERE CODIGO=:C AND DESCRICAO=:D"),
                     {{QStringLiteral("C"), codigo}, {QStringLiteral("D"), descricao}}),
              1);
}

// A protocol that authorises nothing, a document of the authority's test environment when the company issues
// in production, or the supplier's own entry note is refused before anything is written; a company that
// issues in homologation takes the test document.
TEST_F(ImportacaoCompra, NotaQueNaoEVendaAutorizadaERecusadaSemGravar) {
    Con().ExecSQL(QStringLiteral("UPDATE CONFIG_PARAMETROS SET NFE_AMBIENTE='0' WHERE EMPRESA=1"));
    const QString pfx = TPkiTeste::Instancia().ArquivoEmitentePFX(QStringLiteral("34128745000152"));
    const QString assinada = LerTexto(Assinada(ComFrete));
    const auto protocolo = [&](const QString& de, const QString& para) {
        QString t = assinada;
        const qsizetype i = t.indexOf(de, t.indexOf(QStringLiteral("<infProt")));
        return t.replace(i, de.size(), para);
    };
    const QString naoAutoriza =
        QStringLiteral("O protocolo desta NF-e não é uma autorização de uso (cStat %1 - ");
    const QString deTeste =
        QStringLiteral("Esta NF-e foi emitida no ambiente de homologação (teste) da SEFAZ e "
                       "não tem valor fiscal. A nota não será importada.");
    const struct {
        const char* caso;
        QString texto;
        QString mensagem;
    } casos[] = {
        {"uso denegado", protocolo(QStringLiteral("<cStat>100"), QStringLiteral("<cStat>110")),
         naoAutoriza.arg(110)},
        {"denegado pelo emitente", protocolo(QStringLiteral("<cStat>100"), QStringLiteral("<cStat>301")),
         naoAutoriza.arg(301)},
        {"denegado pelo destinatário", protocolo(QStringLiteral("<cStat>100"), QStringLiteral("<cStat>302")),
         naoAutoriza.arg(302)},
        {"duplicidade", protocolo(QStringLiteral("<cStat>100"), QStringLiteral("<cStat>204")),
         naoAutoriza.arg(204)},
        {"rejeição", protocolo(QStringLiteral("<cStat>100"), QStringLiteral("<cStat>999")),
         naoAutoriza.arg(999)},
        {"protocolo de homologação", protocolo(QStringLiteral("<tpAmb>1"), QStringLiteral("<tpAmb>2")),
         deTeste},
        {"nota de homologação",
         AssinadaAlterada({{QStringLiteral("<tpAmb>1</tpAmb>\n        <finNFe>"),
                            QStringLiteral("<tpAmb>2</tpAmb>\n        <finNFe>")}},
                          pfx),
         deTeste},
        {"nota de entrada",
         AssinadaAlterada({{QStringLiteral("<tpNF>1</tpNF>"), QStringLiteral("<tpNF>0</tpNF>")}}, pfx),
         QStringLiteral(
             "Esta NF-e é uma nota de entrada do próprio emitente (tpNF 0), não uma venda para esta "
             "empresa. A nota não será importada.")},
    };
    QTemporaryDir pasta;
    const QList<int> antes = Linhas();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        ASSERT_NE(c.texto, assinada);
        const QString dito = Recusa(Gravar(pasta, QStringLiteral("nota.xml"), c.texto));
        EXPECT_TRUE(dito.contains(c.mensagem)) << dito.toStdString();
        EXPECT_EQ(Linhas(), antes);
        EXPECT_FALSE(Con().InTransaction());
    }
    Con().ExecSQL(QStringLiteral("UPDATE CONFIG_PARAMETROS SET NFE_AMBIENTE='1' WHERE EMPRESA=1"));
    duplo->Mensagens.clear();
    EXPECT_GT(importacao.ImportarArquivo(Gravar(pasta, QStringLiteral("nota.xml"), casos[6].texto)), 0)
        << duplo->Textos().join('\n').toStdString();
    EXPECT_TRUE(duplo->Mensagens.isEmpty()) << duplo->Textos().join('\n').toStdString();
}

// The signer's certificate must have been valid when the invoice was issued and must name its emitter: an
// expired certificate of the emitter's own CNPJ, another person's for an emitter with a CPF, or a company's
// for that person are refused before anything is written.
TEST_F(ImportacaoCompra, CertificadoVencidoOuDeOutroTitularERecusado) {
    const TPkiTeste& pki = TPkiTeste::Instancia();
    const QString cpf = QStringLiteral("11144477735");
    const auto comCpf = [&](const QString& pfx) {
        return AssinadaAlterada(
            {{QStringLiteral("<CNPJ>34128745000152</CNPJ>"), QStringLiteral("<CPF>%1</CPF>").arg(cpf)}}, pfx);
    };
    const struct {
        const char* caso;
        QString texto;
        QString mensagem;
    } casos[] = {
        {"vencido antes da emissão",
         AssinadaAlterada({},
                          pki.ArquivoEmitenteVencidoPFX(QStringLiteral("34128745000152"), QDate(2018, 8, 1))),
         QStringLiteral(
             "O certificado digital que assinou este XML não era válido na data de emissão da nota "
             "(07/08/2018): valia de ")},
        {"CPF de outra pessoa", comCpf(pki.ArquivoEmitentePFX(QStringLiteral("52998224725"))),
         QStringLiteral(
             "O certificado digital que assinou este XML (CPF 52998224725) não pertence ao emitente da "
             "nota (CPF 11144477735). A nota não será importada.")},
        {"empresa pela pessoa", comCpf(pki.ArquivoEmitentePFX(QStringLiteral("34128745000152"))),
         QStringLiteral(
             "O certificado digital que assinou este XML (CPF não informado) não pertence ao emitente "
             "da nota (CPF 11144477735). A nota não será importada.")},
    };
    QTemporaryDir pasta;
    const QList<int> antes = Linhas();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const QString dito = Recusa(Gravar(pasta, QStringLiteral("nota.xml"), c.texto));
        EXPECT_TRUE(dito.contains(c.mensagem)) << dito.toStdString();
        EXPECT_EQ(Linhas(), antes);
    }
    // The person's own certificate names the CPF only in its ICP-Brasil alternative name: still the
    // emitter's.
    duplo->Mensagens.clear();
    EXPECT_GT(importacao.ImportarArquivo(
                  Gravar(pasta, QStringLiteral("nota.xml"), comCpf(pki.ArquivoEmitentePFX(cpf, true)))),
              0)
        << duplo->Textos().join('\n').toStdString();
}

// The forger signs with a certificate it made itself in the emitter's name (its protocol's digVal moved with
// the signature): it does not chain to the trusted roots and no certificate is configured to ask the
// authority. The clerk is told why and asked; "Não" writes nothing, "Sim" imports it and the log names who
// decided.
TEST_F(ImportacaoCompra, NotaForjadaSemConfirmacaoSoEntraComOSimDoUsuario) {
    QTemporaryDir pasta;
    const QString arquivo = Gravar(pasta, QStringLiteral("nota.xml"), NotaForjada());
    const QList<int> antes = Linhas();
    duplo->Mensagens.clear();
    duplo->Respostas = {false};
    EXPECT_EQ(importacao.ImportarArquivo(arquivo), 0);
    ASSERT_EQ(duplo->Mensagens.size(), 1) << duplo->Textos().join('\n').toStdString();
    const QString pergunta = duplo->Mensagens[0].texto;
    EXPECT_TRUE(duplo->Mensagens[0].pergunta);
    for (const QString& trecho :
         {QStringLiteral("Não foi possível confirmar que esta NF-e é o documento autorizado pela SEFAZ:"),
          QStringLiteral(
              "- A situação da nota não foi consultada na SEFAZ: não há certificado digital configurado "
              "em Configurações."),
          QStringLiteral("- O certificado que assinou a nota (emitido por CN=FORJADORA LTDA:34128745000152"),
          QStringLiteral("é um certificado autoassinado."),
          QStringLiteral("Deseja importar a nota mesmo assim?")})
        EXPECT_TRUE(pergunta.contains(trecho)) << pergunta.toStdString();
    EXPECT_EQ(Linhas(), antes);

    duplo->Respostas = {true};
    const int codigo = importacao.ImportarArquivo(arquivo);
    ASSERT_GT(codigo, 0);
    EXPECT_EQ(
        Moeda(QStringLiteral("SELECT VALOR FROM FIN_CTAPAGAR WHERE NOTAFISCAL='47428' AND ORIGEM='COMPRA'"),
              {}),
        Currency(999999));
    const QString log = UltimoLog();
    EXPECT_TRUE(log.contains(QStringLiteral("ADMIN"))) << log.toStdString();
    EXPECT_TRUE(log.contains(ChaveComFrete)) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("(COMPRA %1)").arg(codigo))) << log.toStdString();
}

// The forger signs its invoice with a certificate of its own and hides that signature inside the infNFe,
// where the supplier's genuine signature (its certificate chaining to the trusted roots, the digest the
// protocol names) stands in its place: the signature verified is the one beside the infNFe, whose certificate
// and digest are the ones judged, and the file is refused before anything is written.
TEST_F(ImportacaoCompra, AssinaturaDoForjadorDentroDoInfNFeERecusada) {
    static const QRegularExpression assinatura(QStringLiteral("<Signature[ >].*?</Signature>"),
                                               QRegularExpression::DotMatchesEverythingOption);
    const QString genuina = LerTexto(Assinada(ComFrete));
    const QString forjada = NotaForjada();
    const QString doForjador = assinatura.match(forjada).captured();
    ASSERT_FALSE(doForjador.isEmpty());
    const auto escondida = [&](const QString& marco) {
        QString t = QString(forjada).replace(doForjador, assinatura.match(genuina).captured());
        t.replace(QRegularExpression(QStringLiteral("<digVal>[^<]*</digVal>")),
                  QStringLiteral("<digVal>%1</digVal>").arg(DigestDe(genuina)));
        return t.insert(t.indexOf(marco), doForjador);
    };
    const struct {
        const char* caso;
        QString texto;
    } casos[] = {
        {"ao fim do infNFe", escondida(QStringLiteral("</infNFe>"))},
        {"dentro de infAdic", escondida(QStringLiteral("</infAdic>"))},
    };
    QTemporaryDir pasta;
    const QList<int> antes = Linhas();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        ASSERT_EQ(c.texto.count(QStringLiteral("<Signature ")), 2);
        const QString dito = Recusa(Gravar(pasta, QStringLiteral("nota.xml"), c.texto));
        EXPECT_TRUE(dito.contains(GAlterada)) << dito.toStdString();
        EXPECT_EQ(Linhas(), antes);
        EXPECT_FALSE(Con().InTransaction());
    }
}

// The seat trusts no root; the company's certificate asks the authority for the key's situation. An invoice
// the authority authorised as this very document imports at once; one it cancelled, denied or authorised as
// another document is refused; when it does not know the key or does not answer, the clerk decides.
class ImportacaoCompraNaSefaz : public ImportacaoCompra {
protected:
    void SetUp() override {
        ImportacaoCompra::SetUp();
        autoridade.Reiniciar();
        // The query is checked against the schemas the program installs.
        ASSERT_TRUE(QFile::link(QStringLiteral(VELORA_SCHEMAS_DIR),
                                QDir(instalacao.Raiz()).filePath(QStringLiteral("SCHEMAS"))));
        TPkiTeste::ConfiarNaPasta({});
        Con().ExecSQL(QStringLiteral("UPDATE CONFIG_PARAMETROS SET NFE_CERTIFICADO_LOCAL=:C, "
                                     "NFE_CERTIFICADO_SENHA=:S WHERE EMPRESA=1"),
                      {{QStringLiteral("C"), TPkiTeste::Instancia().ArquivoEmpresaPFX()},
                       {QStringLiteral("S"), Segredos::Selar(QString::fromLatin1(TPkiTeste::Senha))}});
        CarregarParametros();
        TVzNFe& motor = importacao.Confirmacao().MotorConsulta();
        motor.SSL().ArquivoCA = TPkiTeste::Instancia().ArquivoCA();
        motor.Configuracoes().WebServices().Params = autoridade.TabelaServicos().split(QLatin1Char('\n'));
    }
    TAutoridadeFiscalTeste& autoridade = TAutoridadeFiscalTeste::Instancia();
};

TEST_F(ImportacaoCompraNaSefaz, SituacaoNaSefazConfirmaRecusaOuDeixaOUsuarioDecidir) {
    QTemporaryDir pasta;
    const QString genuina = LerTexto(Assinada(ComFrete));
    const QString digest = DigestDe(genuina);
    const QString forjada = NotaForjada();
    const QString naoConfirmada =
        QStringLiteral("Não foi possível confirmar que esta NF-e é o documento autorizado pela SEFAZ:");
    enum class TRegistro {
        Nenhum,
        Autorizada,
        OutroDocumento,
        Cancelada,
        Denegada110,
        Denegada301,
        Denegada302
    };
    const struct {
        const char* caso;
        QString texto;
        TRegistro registro;
        bool perguntar;
        QString mensagem;
    } casos[] = {
        {"desconhecida", genuina, TRegistro::Nenhum, true,
         QStringLiteral(
             "- A SEFAZ não confirmou a autorização da nota (cStat 217 - Rejeição: NF-e não consta na "
             "base de dados da SEFAZ).")},
        {"autorizada como outro documento", genuina, TRegistro::OutroDocumento, false,
         QStringLiteral(
             "A SEFAZ autorizou esta chave de acesso para outro documento: este XML não é o documento "
             "autorizado. A nota não será importada.")},
        {"forjada sobre a autorizada", forjada, TRegistro::Autorizada, false,
         QStringLiteral("A SEFAZ autorizou esta chave de acesso para outro documento")},
        {"cancelada", genuina, TRegistro::Cancelada, false,
         QStringLiteral("A SEFAZ informa que esta NF-e foi cancelada (cStat 101 - Cancelamento de NF-e "
                        "homologado). A nota não será importada.")},
        {"denegada", genuina, TRegistro::Denegada110, false,
         QStringLiteral("A SEFAZ informa que esta NF-e teve o uso denegado (cStat 110 - Uso Denegado).")},
        {"denegada pelo emitente", genuina, TRegistro::Denegada301, false,
         QStringLiteral("A SEFAZ informa que esta NF-e teve o uso denegado (cStat 301 - ")},
        {"denegada pelo destinatário", genuina, TRegistro::Denegada302, false,
         QStringLiteral("A SEFAZ informa que esta NF-e teve o uso denegado (cStat 302 - ")},
    };
    const QList<int> antes = Linhas();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        autoridade.Reiniciar();
        switch (c.registro) {
        case TRegistro::Nenhum:
            break;
        case TRegistro::Autorizada:
            autoridade.RegistrarAutorizacao(ChaveComFrete, digest);
            break;
        case TRegistro::OutroDocumento:
            autoridade.RegistrarAutorizacao(ChaveComFrete,
                                            QStringLiteral("b3V0cm8gZG9jdW1lbnRvIGF1dG9yaXo="));
            break;
        case TRegistro::Cancelada:
            autoridade.RegistrarAutorizacao(ChaveComFrete, digest);
            autoridade.RegistrarCancelamento(ChaveComFrete);
            break;
        case TRegistro::Denegada110:
        case TRegistro::Denegada301:
        case TRegistro::Denegada302: {
            const int cStat = c.registro == TRegistro::Denegada110   ? 110
                              : c.registro == TRegistro::Denegada301 ? 301
                                                                     : 302;
            autoridade.RegistrarAutorizacao(ChaveComFrete, digest, cStat);
            break;
        }
        }
        duplo->Mensagens.clear();
        duplo->Respostas = {false};
        EXPECT_EQ(importacao.ImportarArquivo(Gravar(pasta, QStringLiteral("nota.xml"), c.texto)), 0);
        ASSERT_EQ(duplo->Mensagens.size(), 1) << duplo->Textos().join('\n').toStdString();
        EXPECT_EQ(duplo->Mensagens[0].pergunta, c.perguntar);
        const QString dito = duplo->Mensagens[0].texto;
        EXPECT_TRUE(dito.contains(c.mensagem) && dito.contains(naoConfirmada) == c.perguntar)
            << dito.toStdString();
        EXPECT_EQ(Linhas(), antes);
        EXPECT_FALSE(Con().InTransaction());
    }

    // The authority cannot be reached: the clerk decides, told why.
    autoridade.Reiniciar();
    TVzNFe& motor = importacao.Confirmacao().MotorConsulta();
    motor.Configuracoes().WebServices().Params =
        autoridade.TabelaServicos()
            .replace(QStringLiteral("127.0.0.1:%1/").arg(autoridade.Servidor().Porta()),
                     QStringLiteral("127.0.0.1:1/"))
            .split(QLatin1Char('\n'));
    duplo->Mensagens.clear();
    duplo->Respostas = {false};
    EXPECT_EQ(importacao.ImportarArquivo(Gravar(pasta, QStringLiteral("nota.xml"), genuina)), 0);
    ASSERT_EQ(duplo->Mensagens.size(), 1);
    EXPECT_TRUE(duplo->Mensagens[0].pergunta);
    EXPECT_TRUE(duplo->Mensagens[0].texto.contains(
        QStringLiteral("- A situação da nota não pôde ser consultada na SEFAZ: ")))
        << duplo->Mensagens[0].texto.toStdString();
    EXPECT_EQ(Linhas(), antes);

    // Authorised as this very document: imported with no question.
    motor.Configuracoes().WebServices().Params = autoridade.TabelaServicos().split(QLatin1Char('\n'));
    autoridade.RegistrarAutorizacao(ChaveComFrete, digest);
    duplo->Mensagens.clear();
    EXPECT_GT(importacao.ImportarArquivo(Gravar(pasta, QStringLiteral("nota.xml"), genuina)), 0)
        << duplo->Textos().join('\n').toStdString();
    EXPECT_TRUE(duplo->Mensagens.isEmpty()) << duplo->Textos().join('\n').toStdString();
    EXPECT_EQ(autoridade.UltimosErrosSchema(), QStringList());
}

namespace {

// The sample signed today with the emitter's certificate that expired on 10/08/2018, its dhEmi and protocol
// left in early August 2018, when that certificate was valid: a back-dated invoice.
QString AssinadaComCertificadoVencido() {
    return AssinadaAlterada({}, TPkiTeste::Instancia().ArquivoEmitenteVencidoPFX(
                                    QStringLiteral("34128745000152"), QDate(2018, 8, 10)));
}

// The retConsSitNFe of a service failure (108, 109, 999) for the sample's key, as the authority's SOAP
// answer.
TServidorHttpsTeste::TResposta FalhaDoServico(int cStat) {
    TServidorHttpsTeste::TResposta r;
    r.Corpo =
        QStringLiteral(
            "<soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\"><soap:Body>"
            "<nfeResultMsg xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/NFeConsultaProtocolo4\">"
            "<retConsSitNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><tpAmb>1</tpAmb>"
            "<verAplic>SP_NFE_PL009_V4</verAplic><cStat>%1</cStat><xMotivo>Serviço Paralisado</xMotivo>"
            "<cUF>35</cUF><dhRecbto>%2</dhRecbto><chNFe>%3</chNFe></retConsSitNFe></nfeResultMsg>"
            "</soap:Body></soap:Envelope>")
            .arg(cStat)
            .arg(TAutoridadeFiscalTeste::Agora(), ChaveComFrete)
            .toUtf8();
    return r;
}

} // namespace

// With no word of the authority (no certificate to ask it with) the chain confirms only a certificate still
// valid today: the supplier's expired certificate with a back-dated dhEmi is the clerk's decision.
TEST_F(ImportacaoCompra, CertificadoVencidoComEmissaoRetroativaNaoEConfirmadoPelaCadeia) {
    QTemporaryDir pasta;
    const QString arquivo = Gravar(pasta, QStringLiteral("nota.xml"), AssinadaComCertificadoVencido());
    const QList<int> antes = Linhas();
    const QString pergunta = Pergunta(arquivo);
    EXPECT_TRUE(pergunta.contains(
        QStringLiteral("- O certificado digital que assinou a nota não é válido hoje (valia de ")))
        << pergunta.toStdString();
    EXPECT_EQ(Linhas(), antes);
}

// A date-time is read at the offset it is written with (with or without a colon, after fractions of a
// second), and one written without an offset at local time: the signer's certificate, which expired at
// midnight UTC of 08/08/2018, was no longer valid at 22:30 of the 7th in Brasília. An offset that does not
// exist is refused, and so is one the reader would not read (followed by a blank it does not trim).
TEST_F(ImportacaoCompra, DataDeEmissaoLidaNoSeuFusoHorario) {
    const QString pfx =
        TPkiTeste::Instancia().ArquivoEmitenteVencidoPFX(QStringLiteral("34128745000152"), QDate(2018, 8, 8));
    const QString vencido =
        QStringLiteral("O certificado digital que assinou este XML não era válido na data de "
                       "emissão da nota (07/08/2018)");
    const auto fuso = [](const QString& dhEmi) {
        return QStringLiteral(
                   "A data e hora de emissão deste XML (dhEmi %1) não é válida: o fuso horário não "
                   "existe. A nota não será importada.")
            .arg(dhEmi);
    };
    const struct {
        const char* dhEmi;
        QString mensagem;
    } casos[] = {
        {"2018-08-07T22:30:00-03:00", vencido},
        {"2018-08-07T22:30:00-0300", vencido},
        {"2018-08-07T22:30:00.250-03:00", vencido},
        {"2018-08-07T22:30:00", vencido},
        {"2018-08-07T22:30:00+24:00", fuso(QStringLiteral("2018-08-07T22:30:00+24:00"))},
        // An offset followed by a blank the reader does not trim is no offset: read as local time it was
        // 8 hours off. The message spells the blank.
        {"2018-08-07T22:30:00+05:00\u00A0", fuso(QStringLiteral("2018-08-07T22:30:00+05:00U+00A0"))},
        {"2018-08-07T22:30:00+05:00\u2028", fuso(QStringLiteral("2018-08-07T22:30:00+05:00U+2028"))},
        {"2018-08-07T22:30:00+05:00\u3000", fuso(QStringLiteral("2018-08-07T22:30:00+05:00U+3000"))},
        // A date written day first is read with no offset at all: one written after it was ignored.
        {"07/08/2018T22:30:00+05:00", fuso(QStringLiteral("07/08/2018T22:30:00+05:00"))},
    };
    QTemporaryDir pasta;
    const QList<int> antes = Linhas();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.dhEmi);
        const QString texto =
            AssinadaAlterada({{QStringLiteral("<dhEmi>2018-08-07T09:19:15-03:00</dhEmi>"),
                               QStringLiteral("<dhEmi>%1</dhEmi>").arg(QString::fromUtf8(c.dhEmi))}},
                             pfx);
        ASSERT_TRUE(texto.contains(QString::fromUtf8(c.dhEmi)));
        const QString dito = Recusa(Gravar(pasta, QStringLiteral("nota.xml"), texto));
        EXPECT_TRUE(dito.contains(c.mensagem)) << dito.toStdString();
        EXPECT_EQ(Linhas(), antes);
    }
}

// A forger's authority quoted in the infCpl of its invoice (on lines of its own, as the forger's system keeps
// them), that invoice left in the trusted roots folder, is no trusted authority: the invoice its certificate
// signed is the clerk's decision.
TEST_F(ImportacaoCompra, AutoridadeCitadaNumXMLDaPastaDeRaizesNaoEConfiavel) {
    const TPkiTeste& pki = TPkiTeste::Instancia();
    QFile ca(pki.ArquivoOutraCA());
    ASSERT_TRUE(ca.open(QIODevice::ReadOnly));
    const QString assinada =
        AssinadaAlterada({}, pki.ArquivoEmitentePelaOutraCAPFX(QStringLiteral("34128745000152")));
    QTemporaryDir raizes, pasta;
    ASSERT_TRUE(QFile::copy(pki.ArquivoCA(), raizes.filePath(QStringLiteral("icp-brasil.crt"))));
    Gravar(raizes, QStringLiteral("nota.xml"),
           QString(assinada).replace(QStringLiteral("<infCpl>"),
                                     QStringLiteral("<infCpl>AUTORIDADE DA NOTA:\n") +
                                         QString::fromLatin1(ca.readAll())));
    TPkiTeste::ConfiarNaPasta(raizes.path());
    const QList<int> antes = Linhas();
    const QString pergunta = Pergunta(Gravar(pasta, QStringLiteral("nota.xml"), assinada));
    EXPECT_TRUE(pergunta.contains(QStringLiteral("emitido por CN=AC DESCONHECIDA")) &&
                pergunta.contains(QStringLiteral("a autoridade que o emitiu não está entre as da pasta")))
        << pergunta.toStdString();
    EXPECT_EQ(Linhas(), antes);
}

// The office trusts the roots its supplier's certificate chains to, and the company's certificate asks the
// authority. When the authority answered about the key its answer decides: the key unknown (217) is the
// clerk's decision, whose "Sim" is logged even with no screen active; authorised as this document with a
// certificate that was not valid when it was received is refused. Only a failure of the service leaves the
// chain to confirm it.
TEST_F(ImportacaoCompraNaSefaz, RespostaDaSefazDecideAntesDaCadeia) {
    TPkiTeste::ConfiarNaPasta(TPkiTeste::Instancia().PastaRaizes());
    QTemporaryDir pasta;
    const QString genuina = Gravar(pasta, QStringLiteral("genuina.xml"), LerTexto(Assinada(ComFrete)));
    const QString retroativa =
        Gravar(pasta, QStringLiteral("retroativa.xml"), AssinadaComCertificadoVencido());
    const QString desconhecida = QStringLiteral(
        "- A SEFAZ não confirmou a autorização da nota (cStat 217 - Rejeição: NF-e não consta na "
        "base de dados da SEFAZ).");
    const QList<int> antes = Linhas();
    for (const QString& arquivo : {genuina, retroativa}) {
        SCOPED_TRACE(arquivo.toStdString());
        autoridade.Reiniciar();
        const QString pergunta = Pergunta(arquivo);
        // The chain to the trusted roots is not even looked at.
        EXPECT_TRUE(pergunta.contains(desconhecida) &&
                    !pergunta.contains(QStringLiteral("certificado"), Qt::CaseInsensitive))
            << pergunta.toStdString();
        EXPECT_EQ(Linhas(), antes);
    }

    autoridade.Reiniciar();
    QFile f(retroativa);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    autoridade.RegistrarAutorizacao(ChaveComFrete, DigestDe(QString::fromUtf8(f.readAll())));
    const QString recusa = Recusa(retroativa);
    EXPECT_TRUE(recusa.contains(
        QStringLiteral(
            "O certificado digital que assinou este XML não era válido quando a SEFAZ recebeu a nota (%1)")
            .arg(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")))))
        << recusa.toStdString();
    EXPECT_EQ(Linhas(), antes);

    for (const int cStat : {108, 109, 999}) {
        SCOPED_TRACE(cStat);
        autoridade.Reiniciar();
        autoridade.Servidor().Responder(FalhaDoServico(cStat));
        const QString pergunta = Pergunta(retroativa);
        EXPECT_TRUE(
            pergunta.contains(
                QStringLiteral("- A situação da nota não pôde ser consultada na SEFAZ: cStat %1 - "
                               "Serviço Paralisado.")
                    .arg(cStat)) &&
            pergunta.contains(QStringLiteral("- O certificado digital que assinou a nota não é válido hoje")))
            << pergunta.toStdString();
    }
    autoridade.Reiniciar();
    autoridade.Servidor().Responder(FalhaDoServico(108));
    duplo->Mensagens.clear();
    const int confirmada = importacao.ImportarArquivo(genuina);
    EXPECT_GT(confirmada, 0) << duplo->Textos().join('\n').toStdString();
    EXPECT_TRUE(duplo->Mensagens.isEmpty()) << duplo->Textos().join('\n').toStdString();
    // Gone again, so that the same invoice may be imported once more.
    const Params compra{{QStringLiteral("C"), confirmada}};
    Con().ExecSQL(QStringLiteral("DELETE FROM FIN_CTAPAGAR WHERE NOTAFISCAL='47428'"));
    Con().ExecSQL(QStringLiteral("DELETE FROM COMPRAS_ITENS WHERE CODIGO=:C"), compra);
    Con().ExecSQL(QStringLiteral("DELETE FROM COMPRAS WHERE CODIGO=:C"), compra);

    // The clerk's "Sim" to the unknown key, with no screen active, is logged with the key and the purchase.
    autoridade.Reiniciar();
    tela.hide();
    QApplication::setActiveWindow(nullptr);
    const int logs = Contar(QStringLiteral("SELECT COUNT(*) FROM USUARIOLOG"));
    duplo->Mensagens.clear();
    duplo->Respostas = {true};
    const int codigo = importacao.ImportarArquivo(genuina);
    ASSERT_GT(codigo, 0) << duplo->Textos().join('\n').toStdString();
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM USUARIOLOG")), logs + 1);
    const QString log = UltimoLog();
    EXPECT_TRUE(log.contains(ChaveComFrete) && log.contains(QStringLiteral("(COMPRA %1)").arg(codigo)))
        << log.toStdString();
}

// The import signs in to the authority as the company's own invoices do, its certificate and TLS version set
// up by the same routine from the company's settings (TLS 1.2 only here), and still confirms the invoice.
TEST_F(ImportacaoCompraNaSefaz, CertificadoETLSComoNasNotasDaEmpresa) {
    Con().ExecSQL(QStringLiteral("UPDATE CONFIG_PARAMETROS SET TSL_TIPO='LT_TLSV1_2' WHERE EMPRESA=1"));
    CarregarParametros();
    QTemporaryDir pasta;
    const QString genuina = LerTexto(Assinada(ComFrete));
    autoridade.RegistrarAutorizacao(ChaveComFrete, DigestDe(genuina));
    duplo->Mensagens.clear();
    EXPECT_GT(importacao.ImportarArquivo(Gravar(pasta, QStringLiteral("nota.xml"), genuina)), 0)
        << duplo->Textos().join('\n').toStdString();
    TConfiguracoesNFe& c = importacao.Confirmacao().MotorConsulta().Configuracoes();
    EXPECT_EQ(c.WebServices().SSLType(), LT_TLSv1_2);
    EXPECT_EQ(c.Certificados().ArquivoPFX(), TPkiTeste::Instancia().ArquivoEmpresaPFX());
}
