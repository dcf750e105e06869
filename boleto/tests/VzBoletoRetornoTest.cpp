/*
 * Tests how TVzBoleto::LerRetorno reads CNAB 240 and CNAB 400 return files. Files that are not
 * returns, or that have a damaged field or a different beneficiary, are refused. Titles, values,
 * occurrences and reason texts are checked for the fixture's Bradesco beneficiary. A file from
 * another bank is read only when LeCedenteRetorno is set. The fixture builds the component through
 * PrepararBoleto so that it matches the headers RetornoCNABTeste generates. Tests take a snapshot
 * with Estado before reading and compare after, which proves a read did not touch the bank or
 * beneficiary. A file can be read through its name, through DirArqRetorno, or from a QIODevice.
 */
#include "boleto/VzBoleto.h"

#include "platform/core/Excecoes.h"
#include "testsupport/ImpressaoQt.h"
#include "boleto/testsupport/RetornoCNABTeste.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

using namespace RetornoCNABTeste;

namespace {

// Reais parses a value written with a dot as the decimal separator, such as "1240.06", into
// Currency.
Currency Reais(const char* valor) {
    return Currency::Parse(QString::fromLatin1(valor));
}

// What a return file must not change in the component unless it is asked to take the beneficiary.
struct TEstadoComponente {
    TVzTipoCobranca tipo;
    int tamanhoNossoNumero;
    QString nome, cnpj, codigo, agencia, agenciaDigito, conta, contaDigito, convenio;
    TVzPessoa inscricao;
    // The defaulted comparison checks every field in declaration order. A change in any one bank
    // or beneficiary field makes two snapshots unequal.
    bool operator==(const TEstadoComponente&) const = default;
};

TEstadoComponente Estado(const TVzBoleto& b) {
    const TVzCedente& c = b.Cedente();
    return {b.Banco().TipoCobranca(),
            b.Banco().TamanhoMaximoNossoNum(),
            c.Nome(),
            c.CNPJCPF(),
            c.CodigoCedente(),
            c.Agencia(),
            c.AgenciaDigito(),
            c.Conta(),
            c.ContaDigito(),
            c.Convenio(),
            c.TipoInscricao()};
}

// A Bradesco beneficiary matching the fixtures' default header, clock fixed at 14/03/2025.
struct RetornoTest : ::testing::Test {
    QTemporaryDir pasta;
    TVzBoleto boleto;
    TCedenteRetorno cedente;

    RetornoTest() {
        boleto.SetRelogio([] { return QDateTime(QDate(2025, 3, 14), QTime(8, 0)); });
        // PrepararBoleto sets up the component from the same TCedenteRetorno that the tests pass
        // to the file builders. That is why the generated headers match the beneficiary unless a
        // test changes one side.
        PrepararBoleto(boleto, cedente);
    }

    // The QFile closes when it goes out of scope, before the path is used, so the bytes are on
    // disk when LerRetorno opens the file. A failed open is recorded but does not stop the test.
    QString Gravar(const QByteArray& bytes, const QString& nome = QStringLiteral("retorno.ret")) {
        const QString caminho = pasta.filePath(nome);
        QFile f(caminho);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return caminho;
    }

    // Reads the lines through a file; the message of the refusal, empty when it was read.
    QString Ler(const QStringList& linhas) {
        // The full path is set as the name, so DirArqRetorno is not involved here.
        boleto.SetNomeArqRetorno(Gravar(Arquivo(linhas)));
        try {
            boleto.LerRetorno();
        } catch (const EVeloraErro& e) {
            return e.Mensagem();
        }
        return {};
    }

    // There are five titles with occurrences 2, 6, 3, 19 and 14. Their ten-character reasons are
    // read as five two-character codes, and blank pairs are skipped. For example, "0824  99  "
    // gives 08, 24 and 99.
    static std::vector<TTituloRetorno> Titulos400() {
        TTituloRetorno confirmado;
        confirmado.nossoNumero = QStringLiteral("00000000123");
        confirmado.digitoNossoNumero = QStringLiteral("9");
        confirmado.seuNumero = QStringLiteral("CR-1001");
        confirmado.numeroDocumento = QStringLiteral("NF-1001");
        confirmado.ocorrencia = 2;
        confirmado.dataOcorrencia = QDate(2025, 3, 11);
        confirmado.vencimento = QDate(2025, 4, 10);
        confirmado.valor = Reais("150.00");
        confirmado.despesa = Reais("2.45");
        confirmado.motivos = QStringLiteral("00        ");

        TTituloRetorno pago = confirmado;
        pago.nossoNumero = QStringLiteral("00000000002");
        pago.digitoNossoNumero = QStringLiteral("P");
        pago.seuNumero = QStringLiteral("CR-1002");
        pago.numeroDocumento = QStringLiteral("NF-1002");
        pago.ocorrencia = 6;
        pago.vencimento = QDate(2025, 3, 10);
        pago.valor = Reais("1234.56");
        pago.valorPago = Reais("1240.06");
        pago.juros = Reais("5.50");
        pago.iof = Reais("0.12");
        pago.abatimento = Reais("1.00");
        pago.desconto = Reais("2.00");
        pago.outrasDespesas = Reais("0.30");
        pago.outrosCreditos = Reais("0.04");
        pago.dataCredito = QDate(2025, 3, 12);
        pago.motivos = QString(10, QLatin1Char(' '));

        TTituloRetorno recusado = confirmado;
        recusado.nossoNumero = QStringLiteral("00000000007");
        recusado.seuNumero = QStringLiteral("CR-1003");
        recusado.ocorrencia = 3;
        recusado.motivos = QStringLiteral("0824  99  ");

        TTituloRetorno protesto = confirmado;
        protesto.nossoNumero = QStringLiteral("00000000008");
        protesto.ocorrencia = 19;
        // For occurrence 19, the title's reason comes from motivoProtesto, not from motivos. The
        // test below expects "A" as its only code.
        protesto.motivoProtesto = QStringLiteral("A");

        TTituloRetorno alterado = confirmado;
        alterado.nossoNumero = QStringLiteral("00000000009");
        alterado.ocorrencia = 14;
        alterado.motivos = QString(10, QLatin1Char(' '));
        return {confirmado, pago, recusado, protesto, alterado};
    }
};

TEST_F(RetornoTest, ArquivosQueNaoSaoRetornoSaoRecusados) {
    // Each refusal message starts with the file path and CRLF. The first message keeps its double
    // space as written.
    const QString linha240 = HeaderArquivo240(cedente);
    struct Caso {
        const char* nome;
        QByteArray conteudo;
        QString mensagem; // after the path and a line break
    } casos[] = {
        {"399 caracteres", QByteArray(399, '0') + "\r\n",
         QStringLiteral("Não é um arquivo de  Retorno de cobrança CNAB240 ou CNAB400")},
        {"400 sem 02RETORNO", "01REMESSA" + QByteArray(391, ' ') + "\r\n",
         QStringLiteral("Não é um arquivo de Retorno de cobrança com layout CNAB400")},
        {"240 de remessa", Arquivo({linha240.left(142) + QLatin1Char('1') + linha240.mid(143)}),
         QStringLiteral("Não é um arquivo de Retorno de cobrança com layout CNAB240")},
    };
    for (const Caso& c : casos) {
        const QString caminho = Gravar(c.conteudo);
        boleto.SetNomeArqRetorno(caminho);
        try {
            boleto.LerRetorno();
            ADD_FAILURE() << c.nome;
        } catch (const EVeloraErro& e) {
            EXPECT_EQ(e.Mensagem(), caminho + QStringLiteral("\r\n") + c.mensagem) << c.nome;
        }
    }

    const QString vazio = Gravar({}, QStringLiteral("vazio.ret"));
    boleto.SetNomeArqRetorno(vazio);
    // The inner catch checks the text and then rethrows, so EXPECT_THROW also checks that the
    // exception type is EVeloraErro.
    EXPECT_THROW(
        {
            try {
                boleto.LerRetorno();
            } catch (const EVeloraErro& e) {
                EXPECT_EQ(e.Mensagem(),
                          QStringLiteral("O Arquivo de Retorno:\r\n") + vazio +
                              QStringLiteral("\r\nestá vazio.\r\n Não há dados para processar"));
                throw;
            }
        },
        EVeloraErro);

    boleto.SetNomeArqRetorno({});
    EXPECT_THROW(boleto.LerRetorno(), EVeloraErro);
    boleto.SetNomeArqRetorno(QStringLiteral("faltando.ret"));
    // A plain name is joined to DirArqRetorno, and the not-found message shows the joined path.
    boleto.SetDirArqRetorno(pasta.path());
    try {
        boleto.LerRetorno();
        ADD_FAILURE();
    } catch (const EVeloraErro& e) {
        EXPECT_EQ(e.Mensagem(),
                  QStringLiteral("Arquivo não encontrado:\r\n") + pasta.filePath("faltando.ret"));
    }
}

// A money, quantity or date field that is damaged stops the reading with the line and the field, and no
// title is taken, not even those before it. Blanks in an unused field still read as 0 or no date; a
// byte-order mark before the header is skipped.
TEST_F(RetornoTest, CampoDanificadoRecusaOArquivoInteiro) {
    const QStringList r400 = Retorno400(cedente, Titulos400());
    TTituloRetorno t240 = Titulos400()[1];
    t240.dataOcorrencia = QDate(2025, 3, 11);
    const QStringList r240 = Retorno240(cedente, {Titulos400()[0], t240});
    // Line and column are 1-based, like the positions in the messages. trocar(r400, 3, 153, 13
    // characters) overwrites columns 153-165 of the paid title's detail line.
    const auto trocar = [](QStringList linhas, int linha, int inicio, const QString& texto) {
        linhas[linha - 1].replace(inicio - 1, texto.size(), texto);
        return linhas;
    };
    const struct {
        const char* caso;
        QStringList linhas;
        const char* mensagem;
    } casos[] = {
        {"valor em letras", trocar(r400, 3, 153, QStringLiteral("ABCDEFGHIJKLM")),
         "Linha 3, posições 153-165 (valor do título): 'ABCDEFGHIJKLM' não é um número."},
        {"valor com uma letra", trocar(r400, 3, 153, QStringLiteral("00000001x3790")),
         "Linha 3, posições 153-165 (valor do título): '00000001x3790' não é um número."},
        {"valor negativo", trocar(r400, 3, 254, QStringLiteral("-000000004000")),
         "Linha 3, posições 254-266 (valor recebido): '-000000004000' não é um número."},
        {"31 de fevereiro", trocar(r400, 2, 147, QStringLiteral("310225")),
         "Linha 2, posições 147-152 (vencimento): '310225' não é uma data válida."},
        {"data em letras", trocar(r400, 3, 296, QStringLiteral("12MA25")),
         "Linha 3, posições 296-301 (data do crédito): '12MA25' não é uma data válida."},
        {"número do arquivo", trocar(r400, 1, 111, QStringLiteral("3X1")),
         "Linha 1, posições 109-113 (número do arquivo): '003X1' não é um número."},
        {"segmento T", trocar(r240, 3, 82, QStringLiteral("00000000000ABCD")),
         "Linha 3, posições 82-96 (valor do título): '00000000000ABCD' não é um número."},
        {"segmento U", trocar(r240, 6, 138, QStringLiteral("30022025")),
         "Linha 6, posições 138-145 (data da ocorrência): '30022025' não é uma data válida."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        EXPECT_EQ(Ler(c.linhas), QString::fromUtf8(c.mensagem));
        EXPECT_EQ(boleto.ListadeBoletos().Count(), 0);
    }

    // Unused fields in blanks, and a byte-order mark: read.
    const QStringList brancos = trocar(trocar(r400, 2, 176, QString(13, QLatin1Char(' '))), 2, 296,
                                       QString(6, QLatin1Char(' ')));
    // The three bytes in front are the UTF-8 byte-order mark.
    boleto.SetNomeArqRetorno(Gravar("\xEF\xBB\xBF" + Arquivo(brancos)));
    boleto.LerRetorno();
    ASSERT_EQ(boleto.ListadeBoletos().Count(), int(Titulos400().size()));
    EXPECT_EQ(boleto.ListadeBoletos()[0].ValorDespesaCobranca(), Currency());
    EXPECT_FALSE(boleto.ListadeBoletos()[0].DataCredito().isValid());
    EXPECT_EQ(boleto.ListadeBoletos()[0].ValorDocumento(), Reais("150.00"));
}

TEST_F(RetornoTest, Bradesco400DaCadaTituloSeusDadosEMotivos) {
    const TEstadoComponente antes = Estado(boleto);
    // Found in DirArqRetorno by its plain name.
    Gravar(Arquivo(Retorno400(cedente, Titulos400())), QStringLiteral("CB140301.RET"));
    boleto.SetNomeArqRetorno(QStringLiteral("CB140301.RET"));
    boleto.SetDirArqRetorno(pasta.path());
    // The layout is set to c240 on purpose. Reading the 400 file must switch it to c400.
    boleto.SetLayoutRemessa(TVzLayoutRemessa::c240);

    // The same file is read twice. The count stays 5 and all values repeat, so a second read
    // replaces the list instead of adding to it.
    for (int leitura = 0; leitura < 2; ++leitura) {
        boleto.LerRetorno();
        EXPECT_EQ(boleto.LayoutRemessa(), TVzLayoutRemessa::c400);
        EXPECT_EQ(boleto.NumeroArquivo(), 321);
        EXPECT_EQ(boleto.DataArquivo(), QDate(2025, 3, 12));
        EXPECT_EQ(boleto.DataCreditoLanc(), QDate(2025, 3, 13));
        EXPECT_EQ(Estado(boleto), antes);

        const TListadeBoletos& lista = boleto.ListadeBoletos();
        ASSERT_EQ(lista.Count(), 5);
        const TVzTitulo& confirmado = lista[0];
        EXPECT_EQ(confirmado.NossoNumero(), QStringLiteral("00000000123"));
        EXPECT_EQ(confirmado.Carteira(), QStringLiteral("09"));
        EXPECT_EQ(confirmado.SeuNumero().trimmed(), QStringLiteral("CR-1001"));
        EXPECT_EQ(confirmado.NumeroDocumento().trimmed(), QStringLiteral("NF-1001"));
        EXPECT_EQ(confirmado.OcorrenciaOriginal().Tipo(), TVzTipoOcorrencia::toRetornoRegistroConfirmado);
        EXPECT_EQ(confirmado.OcorrenciaOriginal().Descricao(), QStringLiteral("02-Entrada Confirmada"));
        EXPECT_EQ(confirmado.DataOcorrencia(), QDate(2025, 3, 11));
        EXPECT_EQ(confirmado.Vencimento(), QDate(2025, 4, 10));
        EXPECT_FALSE(confirmado.DataCredito().isValid());
        EXPECT_EQ(confirmado.ValorDocumento(), Reais("150.00"));
        EXPECT_EQ(confirmado.ValorDespesaCobranca(), Reais("2.45"));
        // The text for a reason code depends on the occurrence. Code 00 reads "Ocorrencia aceita"
        // for the confirmation and a payment text for the settlement. For the change, its text is
        // "Sem Motivo". A blank reasons field of a 400 detail becomes one 00 code.
        EXPECT_EQ(confirmado.MotivoRejeicaoComando(), QStringList{QStringLiteral("00")});
        EXPECT_EQ(confirmado.DescricaoMotivoRejeicaoComando(),
                  QStringList{QStringLiteral("00-Ocorrencia aceita")});
        EXPECT_EQ(confirmado.Liquidacao().Banco, 237);
        EXPECT_EQ(confirmado.Liquidacao().Agencia, QStringLiteral("0123"));

        const TVzTitulo& pago = lista[1];
        EXPECT_EQ(pago.NossoNumero(), QStringLiteral("00000000002"));
        EXPECT_EQ(pago.OcorrenciaOriginal().Tipo(), TVzTipoOcorrencia::toRetornoLiquidado);
        EXPECT_EQ(pago.ValorDocumento(), Reais("1234.56"));
        EXPECT_EQ(pago.ValorRecebido(), Reais("1240.06"));
        EXPECT_EQ(pago.ValorPago(), Reais("1240.06"));
        EXPECT_EQ(pago.ValorMoraJuros(), Reais("5.50"));
        EXPECT_EQ(pago.ValorIOF(), Reais("0.12"));
        EXPECT_EQ(pago.ValorAbatimento(), Reais("1.00"));
        EXPECT_EQ(pago.ValorDesconto(), Reais("2.00"));
        EXPECT_EQ(pago.ValorOutrasDespesas(), Reais("0.30"));
        EXPECT_EQ(pago.ValorOutrosCreditos(), Reais("0.04"));
        EXPECT_EQ(pago.DataCredito(), QDate(2025, 3, 12));
        // Blank reasons of a settlement: the first is the bank's text for 00.
        EXPECT_EQ(pago.MotivoRejeicaoComando(), QStringList{QStringLiteral("00")});
        EXPECT_EQ(pago.DescricaoMotivoRejeicaoComando(),
                  QStringList{QStringLiteral("00-Titulo pago com dinheiro")});

        const TVzTitulo& recusado = lista[2];
        EXPECT_EQ(recusado.OcorrenciaOriginal().Descricao(), QStringLiteral("03-Entrada Rejeitada"));
        EXPECT_EQ(recusado.MotivoRejeicaoComando(),
                  (QStringList{QStringLiteral("08"), QStringLiteral("24"), QStringLiteral("99")}));
        EXPECT_EQ(
            recusado.DescricaoMotivoRejeicaoComando(),
            (QStringList{QStringLiteral("Nosso numero inválido"), QStringLiteral("Data de emissão inválida"),
                         QStringLiteral("99 - Outros Motivos")}))
            << recusado.DescricaoMotivoRejeicaoComando().join(QLatin1Char('|')).toStdString();

        const TVzTitulo& protesto = lista[3];
        EXPECT_EQ(protesto.MotivoRejeicaoComando(), QStringList{QStringLiteral("A")});
        EXPECT_EQ(protesto.DescricaoMotivoRejeicaoComando(), QStringList{QStringLiteral("A - Aceito")});

        const TVzTitulo& alterado = lista[4];
        EXPECT_EQ(alterado.MotivoRejeicaoComando(), QStringList{QStringLiteral("00")});
        EXPECT_EQ(alterado.DescricaoMotivoRejeicaoComando(), QStringList{QStringLiteral("Sem Motivo")});
    }
}

// In CNAB 240, a title is built from a T segment and the U segment after it.
TEST_F(RetornoTest, Bradesco240LeSegmentosTEUEIgnoraOsDemais) {
    const TEstadoComponente antes = Estado(boleto);
    TTituloRetorno pago;
    pago.nossoNumero = QStringLiteral("00000000123");
    pago.digitoNossoNumero = QStringLiteral("9");
    pago.numeroDocumento = QStringLiteral("NF-2001");
    pago.seuNumero = QStringLiteral("CR-2001");
    pago.ocorrencia = 6;
    // Characteristic "4" is expected to read as tcDescontada.
    pago.caracTitulo = QStringLiteral("4");
    pago.vencimento = QDate(2025, 3, 10);
    pago.valor = Reais("300.00");
    pago.despesa = Reais("1.99");
    pago.valorPago = Reais("305.10");
    pago.juros = Reais("5.10");
    pago.desconto = Reais("0.50");
    pago.abatimento = Reais("0.25");
    pago.iof = Reais("0.01");
    pago.outrasDespesas = Reais("0.02");
    pago.outrosCreditos = Reais("0.03");
    pago.dataOcorrencia = QDate(2025, 3, 11);
    pago.dataCredito = QDate(2025, 3, 12);
    TTituloRetorno recusado = pago;
    recusado.nossoNumero = QStringLiteral("00000000124");
    recusado.ocorrencia = 3;
    // Pairs "08", "  ", "00", "09", "  " give just 08 and 09, so in 240 both blanks and 00 are
    // dropped. The paid title, with no reasons, gets an empty list, not a 00 as in 400.
    recusado.motivos = QStringLiteral("08  0009  ");
    recusado.valorPago = Currency();
    recusado.dataOcorrencia = QDate();
    recusado.dataCredito = QDate();

    // A U segment before any T, and a segment Y after the second title's U, are not the titles' data.
    TTituloRetorno estranho = pago;
    estranho.valorPago = Reais("999.99");
    // The Y line is a U segment with its segment code at index 13 changed to 'Y'. Its 999.99 would
    // show up in ValorRecebido if it were taken as a U segment.
    QString y = SegmentoU(cedente, estranho, 6);
    y[13] = QLatin1Char('Y');
    const QStringList linhas = {HeaderArquivo240(cedente),       HeaderLote240(cedente),
                                SegmentoU(cedente, estranho, 1), SegmentoT(cedente, pago, 2),
                                SegmentoU(cedente, pago, 3),     SegmentoT(cedente, recusado, 4),
                                SegmentoU(cedente, recusado, 5), y,
                                TrailerLote240(cedente, 8),      TrailerArquivo240(cedente, 10)};

    for (int leitura = 0; leitura < 2; ++leitura) {
        ASSERT_EQ(Ler(linhas), QString());
        EXPECT_EQ(boleto.LayoutRemessa(), TVzLayoutRemessa::c240);
        EXPECT_EQ(boleto.NumeroArquivo(), 321);
        EXPECT_EQ(boleto.DataArquivo(), QDate(2025, 3, 12));
        EXPECT_EQ(Estado(boleto), antes);
        const TListadeBoletos& lista = boleto.ListadeBoletos();
        ASSERT_EQ(lista.Count(), 2);

        const TVzTitulo& t = lista[0];
        EXPECT_EQ(t.NossoNumero(), QStringLiteral("00000000123"));
        EXPECT_EQ(t.Carteira(), QStringLiteral("09"));
        EXPECT_EQ(t.NumeroDocumento().trimmed(), QStringLiteral("NF-2001"));
        EXPECT_EQ(t.SeuNumero().trimmed(), QStringLiteral("CR-2001"));
        EXPECT_EQ(t.CaracTitulo(), TVzCaracTitulo::tcDescontada);
        EXPECT_EQ(t.OcorrenciaOriginal().Descricao(), QStringLiteral("06-Liquidação Normal"));
        EXPECT_EQ(t.Vencimento(), QDate(2025, 3, 10));
        EXPECT_EQ(t.ValorDocumento(), Reais("300.00"));
        EXPECT_EQ(t.ValorDespesaCobranca(), Reais("1.99"));
        EXPECT_EQ(t.ValorRecebido(), Reais("305.10"));
        EXPECT_EQ(t.ValorMoraJuros(), Reais("5.10"));
        EXPECT_EQ(t.ValorDesconto(), Reais("0.50"));
        EXPECT_EQ(t.ValorAbatimento(), Reais("0.25"));
        EXPECT_EQ(t.ValorIOF(), Reais("0.01"));
        EXPECT_EQ(t.ValorOutrasDespesas(), Reais("0.02"));
        EXPECT_EQ(t.ValorOutrosCreditos(), Reais("0.03"));
        EXPECT_EQ(t.DataOcorrencia(), QDate(2025, 3, 11));
        EXPECT_EQ(t.DataCredito(), QDate(2025, 3, 12));
        EXPECT_TRUE(t.MotivoRejeicaoComando().isEmpty());

        const TVzTitulo& r = lista[1];
        EXPECT_EQ(r.OcorrenciaOriginal().Tipo(), TVzTipoOcorrencia::toRetornoRegistroRecusado);
        EXPECT_EQ(r.ValorRecebido(), Currency());
        // A blank occurrence date reads as an invalid QDate, and a blank paid value reads as zero.
        EXPECT_FALSE(r.DataOcorrencia().isValid());
        EXPECT_EQ(r.MotivoRejeicaoComando(), (QStringList{QStringLiteral("08"), QStringLiteral("09")}));
        EXPECT_EQ(
            r.DescricaoMotivoRejeicaoComando(),
            (QStringList{QStringLiteral("Nosso numero inválido"), QStringLiteral("Nosso numero duplicado")}));
    }
}

TEST_F(RetornoTest, OutroBancoSoComLeCedenteRetorno) {
    // A bank that the generic reader still serves.
    TCedenteRetorno outro;
    outro.banco = 389;
    outro.nomeBanco = QStringLiteral("MERCANTIL");
    outro.codigoEmpresa = QStringLiteral("998877");
    outro.nome = QStringLiteral("Distribuidora São João");
    outro.agencia = QStringLiteral("04321");
    outro.conta = QStringLiteral("0098765");
    outro.digitoConta = QStringLiteral("X");
    TTituloRetorno t;
    t.carteira = QStringLiteral("017");
    t.nossoNumero = QStringLiteral("12345678901");
    t.ocorrencia = 6;
    t.valor = Reais("10.00");
    const QStringList linhas = Retorno400(outro, {t});

    const TEstadoComponente antes = Estado(boleto);
    boleto.SetLayoutRemessa(TVzLayoutRemessa::c240);
    // When LeCedenteRetorno is off, another bank's file is refused before anything changes,
    // including the c240 layout set just above.
    EXPECT_EQ(Ler(linhas), QStringLiteral("Arquivo de retorno de banco diferente do Cedente"));
    EXPECT_EQ(Estado(boleto), antes);
    EXPECT_EQ(boleto.LayoutRemessa(), TVzLayoutRemessa::c240);
    EXPECT_EQ(boleto.ListadeBoletos().Count(), 0);

    boleto.SetLeCedenteRetorno(true);
    ASSERT_EQ(Ler(linhas), QString());
    EXPECT_EQ(boleto.Banco().TipoCobranca(), TVzTipoCobranca::cobBancoMercantil);
    const TVzCedente& c = boleto.Cedente();
    // The header was read as Windows-1252.
    EXPECT_EQ(c.Nome(), QStringLiteral("Distribuidora São João"));
    // The header's company code is zero-padded to twenty digits. The agency "04321" is trimmed to
    // four digits, and its check digit comes out as "0".
    EXPECT_EQ(c.CodigoCedente(), QStringLiteral("00000000000000998877"));
    // The CNPJ and inscription type are the fixture's defaults, since only the bank fields of
    // outro were changed.
    EXPECT_EQ(c.CNPJCPF(), QStringLiteral("11.222.333/0001-81"));
    EXPECT_EQ(c.TipoInscricao(), TVzPessoa::pJuridica);
    EXPECT_EQ(c.Agencia(), QStringLiteral("4321"));
    EXPECT_EQ(c.AgenciaDigito(), QStringLiteral("0"));
    ASSERT_EQ(boleto.ListadeBoletos().Count(), 1);
    // Read with the new bank's own nosso-número length: six digits for Mercantil.
    EXPECT_EQ(boleto.ListadeBoletos()[0].NossoNumero(), QStringLiteral("123456"));
    EXPECT_EQ(boleto.ListadeBoletos()[0].ValorDocumento(), Reais("10.00"));
}

TEST_F(RetornoTest, BeneficiarioDiferenteEDadosInvalidosSaoRecusados) {
    TTituloRetorno t;
    t.nossoNumero = QStringLiteral("1");
    struct Caso {
        const char* nome;
        QStringList linhas;
        QString mensagem;
    };
    TCedenteRetorno outroCodigo = cedente;
    outroCodigo.codigoEmpresa = QStringLiteral("7654321");
    TCedenteRetorno outraConta = cedente;
    outraConta.conta = QStringLiteral("0099999");
    TCedenteRetorno outroCnpj = cedente;
    outroCnpj.cnpjcpf = QStringLiteral("11444777000161");
    TTituloRetorno motivoInvalido = t;
    motivoInvalido.ocorrencia = 3;
    motivoInvalido.motivos = QStringLiteral("08X1      ");

    const Caso casos[] = {
        {"código da empresa", Retorno400(outroCodigo, {t}),
         QStringLiteral("Código da Empresa do arquivo inválido")},
        {"conta", Retorno400(outraConta, {t}),
         QStringLiteral("Agencia: 1234 \\ Conta: 0099999 do arquivo não correspondem aos dados do Cedente!")},
        {"CNPJ no 240", Retorno240(outroCnpj, {t}),
         QStringLiteral("CNPJ\\CPF: 11444777000161 do arquivo não corresponde aos dados do Cedente!")},
        {"motivo não numérico", Retorno400(cedente, {motivoInvalido}),
         QStringLiteral("Linha 2 do arquivo de retorno: 'X1' não é um número válido.")},
    };
    const TEstadoComponente antes = Estado(boleto);
    for (const Caso& c : casos) {
        EXPECT_EQ(Ler(c.linhas), c.mensagem) << c.nome;
        EXPECT_EQ(Estado(boleto), antes) << c.nome;
    }
}

TEST_F(RetornoTest, BeneficiarioPessoaFisicaNoCabecalho240) {
    TVzCedente& c = boleto.Cedente();
    c.SetTipoInscricao(TVzPessoa::pFisica);
    c.SetCNPJCPF(QStringLiteral("529.982.247-25"));
    // The 240 header carries the CPF zero-padded to fourteen characters. It must still match the
    // beneficiary's eleven-digit CPF.
    cedente.cnpjcpf = QStringLiteral("00052998224725");
    TTituloRetorno t;
    t.nossoNumero = QStringLiteral("5");
    EXPECT_EQ(Ler(Retorno240(cedente, {t})), QString());
    EXPECT_EQ(boleto.ListadeBoletos().Count(), 1);
    // A 400 detail marked as a company's leaves the beneficiary a person.
    EXPECT_EQ(Ler(Retorno400(cedente, {t})), QString());
    EXPECT_EQ(c.TipoInscricao(), TVzPessoa::pFisica);
    EXPECT_EQ(c.CNPJCPF(), QStringLiteral("529.982.247-25"));
}

// A beneficiary registered with a CNPJ of letters reads its own returns, CNAB 240 and 400, and takes the
// CNPJ whole from a file read as its source. A file of another company whose CNPJ has the same digits among
// other letters is refused: the digits alone matched it, and took in the other company's settlements.
TEST_F(RetornoTest, BeneficiarioDeCNPJComLetras) {
    TVzCedente& c = boleto.Cedente();
    c.SetCNPJCPF(QStringLiteral("12.abc.345/01de-35"));
    EXPECT_EQ(c.CNPJCPF(), QStringLiteral("12.ABC.345/01DE-35"));
    cedente.cnpjcpf = QStringLiteral("12ABC34501DE35");
    TCedenteRetorno outro = cedente;
    outro.cnpjcpf = QStringLiteral("12AAZ34501CC35");
    TTituloRetorno t;
    t.nossoNumero = QStringLiteral("5");
    EXPECT_EQ(Ler(Retorno240(cedente, {t})), QString());
    EXPECT_EQ(Ler(Retorno400(cedente, {t})), QString());
    EXPECT_EQ(Ler(Retorno240(outro, {t})),
              QStringLiteral("CNPJ\\CPF: 12AAZ34501CC35 do arquivo não corresponde aos dados do Cedente!"));

    boleto.SetLeCedenteRetorno(true);
    for (const QStringList& linhas : {Retorno240(cedente, {t}), Retorno400(cedente, {t})}) {
        // The CNPJ is reset before each read. Getting the letters back then proves the value was
        // taken from the file, with punctuation added.
        c.SetCNPJCPF(QStringLiteral("11.222.333/0001-81"));
        EXPECT_EQ(Ler(linhas), QString());
        EXPECT_EQ(c.CNPJCPF(), QStringLiteral("12.ABC.345/01DE-35")) << linhas.first().toStdString();
    }
}

TEST_F(RetornoTest, LeDeUmStreamDesdeOInicio) {
    TTituloRetorno t;
    t.nossoNumero = QStringLiteral("77");
    QByteArray bytes = Arquivo(Retorno400(cedente, {t, t}));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    // The buffer is read to its end first. Both titles still come back, so LerRetorno must read
    // from the start of the stream, not from the current position.
    buffer.readAll();
    boleto.LerRetorno(&buffer);
    ASSERT_EQ(boleto.ListadeBoletos().Count(), 2);
    EXPECT_EQ(boleto.ListadeBoletos()[1].NossoNumero(), QStringLiteral("00000000077"));
}

TEST(VzBoletoGetTipoCobranca, NumeroDoBancoDaOLayout) {
    using C = TVzTipoCobranca;
    // Each bank number maps to one collection type. Two numbers, 33 and 353, both give
    // cobSantander.
    const std::pair<int, C> casos[] = {
        {1, C::cobBancoDoBrasil}, {33, C::cobSantander}, {353, C::cobSantander}, {104, C::cobCaixaEconomica},
        {237, C::cobBradesco},    {756, C::cobBancoob},  {748, C::cobSicred}};
    for (const auto& [numero, tipo] : casos)
        EXPECT_EQ(TVzBoleto::GetTipoCobranca(numero), tipo) << numero;
    // For 643, the second argument chooses between two types: "9" gives cobBancoPineBradesco, and
    // without it the result is cobBancoPine.
    EXPECT_EQ(TVzBoleto::GetTipoCobranca(643, QStringLiteral("9")), C::cobBancoPineBradesco);
    EXPECT_EQ(TVzBoleto::GetTipoCobranca(643), C::cobBancoPine);
    // A number with no mapping throws with the number in the message. It does not return a default
    // type.
    try {
        TVzBoleto::GetTipoCobranca(999);
        ADD_FAILURE();
    } catch (const EVeloraErro& e) {
        EXPECT_EQ(e.Mensagem(),
                  QStringLiteral("Erro ao configurar o tipo de cobrança.\r\nNúmero do Banco inválido: 999"));
    }
}

} // namespace
