// The boleto run without its screen: remittance records from the customers, a remittance killed half-way
// (and finished by another computer), a print run killed at its preview, two seats numbering under one
// configuration or changing the run's titles while it runs, every bank's printed barcode.
#include "boleto/geracao/GeracaoBoletos.h"

#include "app/Global.h"
#include "boleto/VzBoleto.h"
#include "boleto/geracao/tests/ReceberBoletoTeste.h"
#include "boleto/print/VzBoletoFCFortes.h"
#include "platform/core/Caminhos.h"
#include "platform/db/Dataset.h"
#include "platform/ui/VisualizacaoRelatorio.h"
#include "testsupport/ErroTeste.h"
#include "testsupport/EsperaBloqueio.h"
#include "testsupport/FerramentasPdf.h"
#include "testsupport/ImpressaoQt.h"
#include "testsupport/InstalacaoTeste.h"
#include "testsupport/ServidorFirebird.h"
#include "testsupport/app/SessaoTeste.h"
#include "testsupport/main/ProcessoFilho.h"
#include "testsupport/ui/MensageiroTeste.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <optional>

namespace {

using namespace ReceberBoletoTeste;

// A boleto configuration of a bank as the account register keeps it: the account (agency, number and their
// digits) and, as the bank's code, the account's number.
struct TContaBanco {
    const char* caso;
    int banco;
    const char *agencia, *digitoAgencia, *cedente, *digito, *carteira, *convenio;
    const char* transmissao = "";
};

// The lines of a remittance file.
QList<QByteArray> LinhasDoArquivo(const QString& caminho) {
    QFile f(caminho);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << caminho.toStdString();
    QList<QByteArray> linhas = f.readAll().split('\n');
    for (QByteArray& l : linhas)
        if (l.endsWith('\r')) l.chop(1);
    return linhas;
}

// Whether a line of a CNAB 400 file is a title's detail: record "1", and Banco do Brasil's "7" (its
// agreements of 7 digits) after the header's bank number (77-79).
bool Detalhe400(const QList<QByteArray>& linhas, const QByteArray& linha) {
    return linha.startsWith('1') || (linha.startsWith('7') && linhas.value(0).mid(76, 3) == "001");
}

// A record of a remittance file: its header, its batch header (CNAB 240), the first title's detail (CNAB 240:
// its segment P) or the first title's message record (CNAB 400).
enum class TRegistro { Arquivo, Lote, Detalhe, Mensagem };
QByteArray Registro(const QList<QByteArray>& linhas, TRegistro registro) {
    if (registro == TRegistro::Arquivo || registro == TRegistro::Lote)
        return linhas.value(registro == TRegistro::Arquivo ? 0 : 1);
    const bool c240 = linhas.value(0).size() == 240;
    for (const QByteArray& l : linhas.mid(1)) {
        const bool procurado = c240 ? l.size() > 13 && l.at(7) == '3' && l.at(13) == 'P'
                               : registro == TRegistro::Detalhe ? Detalhe400(linhas, l)
                                                                : l.startsWith('2');
        if (procurado) return l;
    }
    return {};
}

// The remittance number a file's headers carry: CNAB 400's 111-117 (Banco do Brasil's and Sicoob's 101-107),
// and CNAB 240's file header 158-163 and batch header 184-191, joined by "/".
QString NumeroDaRemessa(const QString& caminho, int banco = 237) {
    const QList<QByteArray> linhas = LinhasDoArquivo(caminho);
    if (linhas.isEmpty() || linhas[0].size() < 240) return {};
    if (linhas[0].size() == 240)
        return QString::fromLatin1(linhas[0].mid(157, 6) + '/' + linhas.value(1).mid(183, 8));
    return QString::fromLatin1(linhas[0].mid(banco == 1 || banco == 756 ? 100 : 110, 7));
}

class GeracaoBoletos : public TSessaoDemo {
protected:
    QVariant Valor(const QString& sql, int codigo) {
        return Con().QueryValue(sql, {{QStringLiteral("C"), codigo}});
    }
    // A remittance of the receivables due in a month of 2030, under `configuracao`: its file's full name.
    QString Remessa(int configuracao, int mes, TVzLayoutRemessa layout, const QDateTime& agora = {}) {
        TVzBoleto boleto;
        if (agora.isValid()) boleto.SetRelogio([agora] { return agora; });
        TGeracaoBoletos geracao(Con(), boleto);
        const QStringList arquivos = geracao.GerarRemessa(configuracao, Periodo(mes), EmpresaDaRemessa(),
                                                          layout, QStringLiteral("Pagável"));
        EXPECT_EQ(arquivos.size(), 1);
        return arquivos.value(0);
    }
    // The refusal of such a remittance.
    QString Recusa(int configuracao, int mes, TVzLayoutRemessa layout, const QDateTime& agora = {}) {
        return MensagemDoErro([&] { Remessa(configuracao, mes, layout, agora); });
    }

    // The test's configuration turned into the bank's, with no receivable of 2030 left.
    void ConfigurarBanco(const TContaBanco& c) {
        Con().ExecSQL(QStringLiteral("DELETE FROM FIN_CONTA_CORRENTE WHERE CODIGO=2"));
        Con().ExecSQL(QStringLiteral("DELETE FROM FIN_CTARECEBER WHERE VENCIMENTO>='2030-01-01'"));
        PrepararBradesco(Con());
        Con().ExecSQL(
            QStringLiteral("UPDATE FIN_CONTA_CORRENTE SET AGENCIA=:A, AGENCIA_DIG=:AD, CTA_CORRENTE=:C, "
                           "CTA_CORRENTE_DIG=:D WHERE CODIGO=2"),
            {{QStringLiteral("A"), QString::fromLatin1(c.agencia)},
             {QStringLiteral("AD"), QString::fromLatin1(c.digitoAgencia)},
             {QStringLiteral("C"), QString::fromLatin1(c.cedente)},
             {QStringLiteral("D"), QString::fromLatin1(c.digito)}});
        Con().ExecSQL(
            QStringLiteral("UPDATE FIN_CONTA_CORRENTE_BOLETO SET BANCO=:B, CEDENTECODIGO=:C, DIGITO=NULL, "
                           "CARTEIRA=:CA, CONVENIO=:CO WHERE CODIGO=2"),
            {{QStringLiteral("B"), c.banco},
             {QStringLiteral("C"), QString::fromLatin1(c.cedente)},
             {QStringLiteral("CA"), QString::fromLatin1(c.carteira)},
             {QStringLiteral("CO"), QString::fromLatin1(c.convenio)}});
        Con().ExecSQL(
            QStringLiteral("UPDATE FIN_CONTA_CORRENTE_BOLETO SET CODIGOTRANSMISSAO=:T WHERE CODIGO=2"),
            {{QStringLiteral("T"), QString::fromLatin1(c.transmissao)}});
    }
    // The boletos of the receivables due in January 2030 printed to a PDF file: its full name.
    QString BoletosEmPdf(TVzBoleto& boleto, const QString& nome,
                         const TEnderecoEmpresa& empresa = EmpresaDaRemessa(), int boletos = 1) {
        TVzBoletoFCFortes fc;
        boleto.SetVzBoletoFC(&fc);
        fc.SetFiltro(TVzBoletoFCFiltro::fiPDF);
        const QString pdf = pasta.filePath(nome + QStringLiteral(".pdf"));
        fc.SetNomeArquivo(pdf);
        TGeracaoBoletos geracao(Con(), boleto);
        EXPECT_EQ(geracao.GerarBoletos(Configuracao, Periodo(1), empresa), boletos);
        return pdf;
    }

    QTemporaryDir pasta;
};

// The payer's kind and district come from the customer: a company's CNPJ is declared as a company, a
// person's CPF as a person, in the 400 detail (219-220) and the 240 segment Q (18, district 114-128).
TEST_F(GeracaoBoletos, PagadorPessoaEBairroDoCliente) {
    PrepararBradesco(Con());
    struct {
        int cliente;
        const char *tipo400, *tipo240;
    } pagadores[] = {{2, "02", "2"}, {3, "01", "1"}};
    for (const auto& p : pagadores)
        NovoReceber(Con(), QDate(2030, 1, 10 + p.cliente), QStringLiteral("PB/%1").arg(p.cliente), {},
                    p.cliente);
    for (const TVzLayoutRemessa layout : {TVzLayoutRemessa::c400, TVzLayoutRemessa::c240}) {
        const bool cnab400 = layout == TVzLayoutRemessa::c400;
        Con().ExecSQL(
            QStringLiteral("UPDATE FIN_CTARECEBER SET GERARREMESSA='N' WHERE VENCIMENTO>='2030-01-01'"));
        TVzBoleto boleto;
        TGeracaoBoletos geracao(Con(), boleto);
        const QStringList arquivos = geracao.GerarRemessa(Configuracao, Periodo(1), EmpresaDaRemessa(),
                                                          layout, QStringLiteral("Pagável"));
        ASSERT_EQ(arquivos.size(), 1);
        QFile f(arquivos[0]);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        QList<QByteArray> detalhes;
        for (const QByteArray& l : f.readAll().split('\n'))
            if (cnab400 ? l.startsWith('1') : (l.size() > 13 && l.at(7) == '3' && l.at(13) == 'Q'))
                detalhes << l;
        f.close();
        QFile::remove(arquivos[0]);
        ASSERT_EQ(detalhes.size(), 2) << cnab400;
        for (const auto& p : pagadores) {
            const QString documento =
                Valor(QStringLiteral("SELECT CPF_CNPJ FROM CAD_CLIENTES WHERE CODIGO=:C"), p.cliente)
                    .toString()
                    .remove(QRegularExpression(QStringLiteral("\\D")));
            // The payer's line: its document right-aligned in 221-234 (400) or 19-33 (240).
            QString linha;
            for (const QByteArray& d : detalhes)
                if ((cnab400 ? d.mid(220, 14) : d.mid(18, 15)).endsWith(documento.toLatin1()))
                    linha = QString::fromLatin1(d);
            ASSERT_FALSE(linha.isEmpty()) << p.cliente << " " << cnab400;
            if (cnab400) {
                EXPECT_EQ(linha.mid(218, 2), QLatin1String(p.tipo400)) << p.cliente;
            } else {
                const QString bairro =
                    Valor(QStringLiteral("SELECT BAIRRO FROM CAD_CLIENTES WHERE CODIGO=:C"), p.cliente)
                        .toString();
                ASSERT_FALSE(bairro.isEmpty());
                EXPECT_EQ(linha.mid(17, 1), QLatin1String(p.tipo240)) << p.cliente;
                EXPECT_EQ(linha.mid(113, 15).trimmed().toUpper(), bairro.left(15).trimmed().toUpper())
                    << p.cliente;
            }
        }
    }
}

// A company and a customer registered with CNPJs of letters (the register keeps them as typed, with their
// punctuation). The remittance declares the customer a company with its fourteen characters, CNAB 400's
// detail (219-220, 221-234) and CNAB 240's segment Q (18, 19-33), and the company's CNPJ goes whole in the
// 240 headers (18, 19-32 and 19-33); the boleto printed for the customer shows the customer's document as a
// numeric one shows (no punctuation, as stored for the run) and the company's with its mask, as ever. A
// customer of numeric CNPJ in the same run is unchanged. Before, the letters were dropped, the customer
// went as neither person nor company and the company's own CNPJ stopped the run.
TEST_F(GeracaoBoletos, ClienteEEmpresaDeCNPJComLetras) {
    PrepararBradesco(Con());
    Con().ExecSQL(QStringLiteral(
        "INSERT INTO CAD_CLIENTES (CODIGO, TIPO, CLASSIFICACAO, NOME, CPF_CNPJ, CEP, ENDERECO, NUMERO, "
        "BAIRRO, IDCIDADE, NOMECIDADE, UF, CODIGOUF) VALUES (7, 'CLIENTE', 'J', 'ALFA NOVA COMERCIO LTDA', "
        "'12.ABC.345/01DE-35', '13015-000', 'RUA NOVA', '1', 'CENTRO', 3509502, 'CAMPINAS', 'SP', 35)"));
    NovoReceber(Con(), QDate(2030, 1, 11), QStringLiteral("AN/2"), {}, 2);
    NovoReceber(Con(), QDate(2030, 1, 12), QStringLiteral("AN/7"), {}, 7);
    TEnderecoEmpresa empresa = EmpresaDaRemessa();
    empresa.CNPJ = QStringLiteral("ZX.9K7.R2M/0001-35");

    const struct {
        int cliente;
        const char* documento;
    } pagadores[] = {{7, "12ABC34501DE35"}, {2, "44555666000181"}}; // in the run's order, by name
    for (const TVzLayoutRemessa layout : {TVzLayoutRemessa::c400, TVzLayoutRemessa::c240}) {
        const bool cnab400 = layout == TVzLayoutRemessa::c400;
        SCOPED_TRACE(cnab400 ? "CNAB 400" : "CNAB 240");
        Con().ExecSQL(
            QStringLiteral("UPDATE FIN_CTARECEBER SET GERARREMESSA='N' WHERE VENCIMENTO>='2030-01-01'"));
        TVzBoleto boleto;
        TGeracaoBoletos geracao(Con(), boleto);
        const QStringList arquivos =
            geracao.GerarRemessa(Configuracao, Periodo(1), empresa, layout, QStringLiteral("Pagável"));
        ASSERT_EQ(arquivos.size(), 1);
        const QList<QByteArray> linhas = LinhasDoArquivo(arquivos[0]);
        QFile::remove(arquivos[0]);
        QList<QByteArray> detalhes;
        for (const QByteArray& l : linhas)
            if (cnab400 ? l.startsWith('1') : (l.size() > 13 && l.at(7) == '3' && l.at(13) == 'Q'))
                detalhes << l;
        ASSERT_EQ(detalhes.size(), 2);
        for (int i = 0; i < 2; ++i) {
            const QByteArray documento(pagadores[i].documento);
            if (cnab400) {
                EXPECT_EQ(detalhes[i].mid(218, 16), "02" + documento) << pagadores[i].cliente;
            } else {
                EXPECT_EQ(detalhes[i].mid(17, 16), "20" + documento) << pagadores[i].cliente;
            }
        }
        if (!cnab400) {
            EXPECT_EQ(Registro(linhas, TRegistro::Arquivo).mid(17, 15), "2ZX9K7R2M000135");
            EXPECT_EQ(Registro(linhas, TRegistro::Lote).mid(17, 16), "20ZX9K7R2M000135");
        }
    }

    TVzBoleto boleto;
    const QStringList paginas = PaginasPdf(BoletosEmPdf(boleto, QStringLiteral("cnpj-letras"), empresa, 2));
    ASSERT_EQ(paginas.size(), 2);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(pagadores[i].cliente);
        EXPECT_TRUE(paginas[i].contains(QLatin1String(pagadores[i].documento))) << paginas[i].toStdString();
        EXPECT_TRUE(paginas[i].contains(QStringLiteral("CNPJ: ZX.9K7.R2M/0001-35")));
    }
}

// The child of the crash tests: a run of January 2030, through the test's Firebird server, that stops
// itself where VELORA_REMESSA_PARADA says. A CNAB 400 remittance: "antes-commit" (the file flushed under
// its temporary name, nothing committed) or "antes-renomear" (committed, the file not yet under its name).
// The boletos shown in the preview, as the screen shows them: "na-visualizacao" (the process killed as
// soon as the preview is open, as a crash, a power cut or a lost display do while the clerk looks at it).
int RemessaInterrompida() {
    CriarObjetosGlobais();
    Connection con;
    con.Open(TServidorFirebird::ParametrosDoPosto());
    GConexao = &con;
    TVzBoleto boleto;
    TGeracaoBoletos geracao(con, boleto);
    const QByteArray parada = qgetenv("VELORA_REMESSA_PARADA");
    if (parada == "na-visualizacao") {
        TVzBoletoFCFortes fc;
        boleto.SetVzBoletoFC(&fc);
        QTimer::singleShot(0, [] {
            if (!qobject_cast<TJanelaVisualizacao*>(QApplication::activeModalWidget())) ::_exit(4);
            ProcessoFilho::Morrer();
        });
        geracao.GerarBoletos(Configuracao, Periodo(1), EmpresaDaRemessa());
        return 3;
    }
    if (parada == "antes-commit")
        geracao.AposSaida = &ProcessoFilho::Morrer;
    else
        geracao.AntesRenomear = &ProcessoFilho::Morrer;
    geracao.GerarRemessa(Configuracao, Periodo(1), EmpresaDaRemessa(), TVzLayoutRemessa::c400,
                         QStringLiteral("Pagável em qualquer banco"));
    return 3; // the run was to stop before this
}
const bool RemessaInterrompidaRegistrada =
    ProcessoFilho::Registrar("remessa-interrompida", &RemessaInterrompida);

// A demo database behind a Firebird server, for a remittance of January 2030 run in a child process that
// stops where the test says, and the runs that follow it.
class RemessaInterrompida : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(RemessaInterrompidaRegistrada);
        ASSERT_TRUE(TServidorFirebird::Disponivel());
        demo = TBancoTeste::Demo();
        servidor = std::make_unique<TServidorFirebird>(demo->Arquivo());
        CriarObjetosGlobais();
        parametros = servidor->Parametros();
        // The killed run's rows stay locked until the server has noticed its end and undone its work, which
        // a loaded machine can make take longer than the usual lock wait: the rerun waits for them, as a
        // seat would after a crash of another, instead of failing on the lock.
        parametros.LockTimeoutSegundos = 120;
        con.Open(parametros);
        GConexao = &con;
        PrepararBradesco(con);
    }
    void TearDown() override {
        GConexao = nullptr;
        LiberarObjetosGlobais();
    }
    // The child's run, killed at `parada` ("antes-commit", "antes-renomear" or "na-visualizacao").
    void Interromper(const char* parada) {
        QProcessEnvironment variaveis = servidor->AmbienteDoPosto();
        variaveis.insert(QStringLiteral("VELORA_REMESSA_PARADA"), QString::fromLatin1(parada));
        const ProcessoFilho::TResultado filho = ProcessoFilho::Executar("remessa-interrompida", variaveis);
        ASSERT_TRUE(filho.Morto) << filho.Saida.toStdString();
    }
    // The nosso números of a CNAB 400 file's titles, in its order.
    static QStringList NumerosDoArquivo(const QString& caminho) {
        QFile arquivo(caminho);
        EXPECT_TRUE(arquivo.open(QIODevice::ReadOnly)) << caminho.toStdString();
        QStringList numeros;
        for (const QByteArray& linha : arquivo.readAll().split('\n'))
            if (linha.startsWith('1')) numeros << QString::fromLatin1(linha.mid(70, 11));
        return numeros;
    }
    static QStringList Numeros(int de, int ate) {
        QStringList r;
        for (int n = de; n <= ate; ++n)
            r << QString::number(n).rightJustified(11, QLatin1Char('0'));
        return r;
    }

    TInstalacaoTeste instalacao;
    std::unique_ptr<TBancoTeste> demo;
    std::unique_ptr<TServidorFirebird> servidor;
    ConnectionParams parametros;
    Connection con;
};

// A remittance killed before its commit, or between the commit and the rename: the rerun leaves one
// file, under the day's name, whose titles carry the numbers 42 to 44 once each, and no temporary file.
// A committed remittance is written again with every title it was given, also one settled since, and with
// the remittance number it was given; the configuration's next file takes the one after.
TEST_F(RemessaInterrompida, RerunNaoRepeteNumerosNemTitulos) {
    const QList<int> titulos = {NovoReceber(con, QDate(2030, 1, 10), QStringLiteral("R/1")),
                                NovoReceber(con, QDate(2030, 1, 11), QStringLiteral("R/2")),
                                NovoReceber(con, QDate(2030, 1, 12), QStringLiteral("R/3"))};
    const auto valor = [this](const QString& sql, int codigo = 0) {
        return con.QueryValue(sql, {{QStringLiteral("C"), codigo}}).toString();
    };
    const auto contador = [&] {
        return valor(
            QStringLiteral("SELECT PROXIMONOSSONUMERO FROM FIN_CONTA_CORRENTE_BOLETO WHERE CODIGO=2"));
    };
    const auto marca = [&](int codigo) {
        return valor(QStringLiteral("SELECT GERARREMESSA FROM FIN_CTARECEBER WHERE CODIGO=:C"), codigo);
    };
    const QDir pasta(Caminhos::Caminho(QStringLiteral("Boletos/Remessa")));
    const QString nome = QDate::currentDate().toString(QStringLiteral("yyyyMMdd")) + QStringLiteral(".rem");
    const auto arquivos = [&] { return pasta.entryList(QDir::Files | QDir::Hidden, QDir::Name); };

    const struct {
        const char* parada;
        bool quitadoAntesDoRerun;
    } casos[] = {{"antes-commit", false}, {"antes-renomear", false}, {"antes-renomear", true}};
    for (const auto& [parada, quitadoAntesDoRerun] : casos) {
        SCOPED_TRACE(testing::Message() << parada << (quitadoAntesDoRerun ? ", um título quitado" : ""));
        con.ExecSQL(QStringLiteral("UPDATE FIN_CTARECEBER SET QUITADO='N' WHERE VENCIMENTO>='2030-01-01'"));
        con.ExecSQL(
            QStringLiteral("UPDATE FIN_CTARECEBER SET GERARREMESSA='N', NOSSONUMERO=NULL, REMESSA=NULL "
                           "WHERE VENCIMENTO>='2030-01-01'"));
        con.ExecSQL(QStringLiteral("DELETE FROM FIN_REMESSA"));
        con.ExecSQL(QStringLiteral("UPDATE FIN_CONTA_CORRENTE_BOLETO SET PROXIMONOSSONUMERO='41', "
                                   "PROXIMAREMESSA=1"));
        for (const QString& f : arquivos())
            QFile::remove(pasta.filePath(f));
        ASSERT_NO_FATAL_FAILURE(Interromper(parada));

        // What the crash left: a temporary file only, the marks committed or not.
        const bool comitada = QByteArray(parada) == "antes-renomear";
        ASSERT_EQ(arquivos().size(), 1);
        EXPECT_TRUE(arquivos()[0].startsWith(QLatin1Char('.') + nome)) << arquivos()[0].toStdString();
        EXPECT_EQ(marca(titulos[0]), comitada ? QStringLiteral("S") : QStringLiteral("N"));
        EXPECT_EQ(contador(), comitada ? QStringLiteral("00000000044") : QStringLiteral("41"));
        EXPECT_EQ(ProximaRemessa(con), comitada ? 2 : 1);
        if (quitadoAntesDoRerun)
            con.ExecSQL(QStringLiteral("EXECUTE PROCEDURE SPFIN_CTARECEBER_BAIXAR(1, :C, NULL, 'BAIXAR')"),
                        {{QStringLiteral("C"), titulos[1]}});

        TVzBoleto boleto;
        TGeracaoBoletos geracao(con, boleto);
        const QStringList gerados = geracao.GerarRemessa(Configuracao, Periodo(1), EmpresaDaRemessa(),
                                                         TVzLayoutRemessa::c400, QStringLiteral("Pagável"));
        EXPECT_EQ(gerados, QStringList{pasta.filePath(nome)});
        EXPECT_EQ(arquivos(), QStringList{nome});
        EXPECT_EQ(contador(), QStringLiteral("00000000044"));
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(
                valor(QStringLiteral("SELECT NOSSONUMERO FROM FIN_CTARECEBER WHERE CODIGO=:C"), titulos[i]),
                QStringLiteral("000000000%1").arg(42 + i));
            EXPECT_EQ(marca(titulos[i]), QStringLiteral("S"));
        }
        EXPECT_EQ(NumerosDoArquivo(pasta.filePath(nome)), Numeros(42, 44));
        EXPECT_EQ(NumeroDaRemessa(pasta.filePath(nome)), QStringLiteral("0000001"));
        EXPECT_EQ(ProximaRemessa(con), 2);
        EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM FIN_REMESSA WHERE CONCLUIDA='N'")),
                  QStringLiteral("0"));
    }
    NovoReceber(con, QDate(2030, 1, 13), QStringLiteral("R/4"));
    TVzBoleto boleto;
    TGeracaoBoletos geracao(con, boleto);
    const QStringList seguinte = geracao.GerarRemessa(Configuracao, Periodo(1), EmpresaDaRemessa(),
                                                      TVzLayoutRemessa::c400, QStringLiteral("Pagável"));
    ASSERT_EQ(seguinte.size(), 1);
    EXPECT_TRUE(NumerosDoArquivo(seguinte[0]).contains(Numeros(45, 45).constFirst()));
    EXPECT_EQ(NumeroDaRemessa(seguinte[0]), QStringLiteral("0000002"));
    EXPECT_EQ(ProximaRemessa(con), 3);
}

// A remittance killed before its file took its name is finished once: a second computer finishes it in its
// own folder and writes nothing more; the first, run again in its folder, finds its partial file of a
// remittance no longer pending, removes it, says where the finished file is and sends the titles in no
// second file (it wrote them all again under a new remittance).
TEST_F(RemessaInterrompida, OutroPostoConcluiEAPrimeiraNaoSeRepete) {
    for (int i = 1; i <= 5; ++i)
        NovoReceber(con, QDate(2030, 1, 10 + i), QStringLiteral("P/%1").arg(i));
    // The first computer's folder is its installation's; the second has its own.
    const QDir primeiro(Caminhos::Caminho(QStringLiteral("Boletos/Remessa")));
    QTemporaryDir segundo;
    const QString nome = QDate::currentDate().toString(QStringLiteral("yyyyMMdd")) + QStringLiteral(".rem");
    const auto arquivos = [](const QDir& pasta) { return pasta.entryList(QDir::Files | QDir::Hidden); };

    ASSERT_NO_FATAL_FAILURE(Interromper("antes-renomear"));
    const QStringList parcial = arquivos(primeiro);
    ASSERT_EQ(parcial.size(), 1);
    ASSERT_TRUE(parcial[0].startsWith(QLatin1Char('.') + nome)) << parcial[0].toStdString();

    TMensageiroTeste::Instalado mensagens;
    TVzBoleto boletoSegundo;
    boletoSegundo.SetDirArqRemessa(segundo.path());
    TGeracaoBoletos geracaoSegundo(con, boletoSegundo);
    const QString completo = QDir(segundo.path()).filePath(nome);
    EXPECT_EQ(geracaoSegundo.GerarRemessa(Configuracao, Periodo(1), EmpresaDaRemessa(),
                                          TVzLayoutRemessa::c400, QStringLiteral("Pagável")),
              QStringList{completo});
    EXPECT_EQ(arquivos(QDir(segundo.path())), QStringList{nome});

    TVzBoleto boletoPrimeiro;
    TGeracaoBoletos geracaoPrimeiro(con, boletoPrimeiro);
    EXPECT_EQ(geracaoPrimeiro.GerarRemessa(Configuracao, Periodo(1), EmpresaDaRemessa(),
                                           TVzLayoutRemessa::c400, QStringLiteral("Pagável")),
              QStringList());
    EXPECT_EQ(arquivos(primeiro), QStringList());
    EXPECT_EQ(arquivos(QDir(segundo.path())), QStringList{nome});
    ASSERT_EQ(mensagens->Mensagens.size(), 1);
    const QString aviso = mensagens->Mensagens[0].texto;
    EXPECT_TRUE(aviso.contains(QStringLiteral("\"%1\"").arg(QDir::toNativeSeparators(completo))))
        << aviso.toStdString();
    EXPECT_TRUE(aviso.contains(QDir::toNativeSeparators(primeiro.filePath(parcial[0]))))
        << aviso.toStdString();

    // The one file carries the five titles once each.
    EXPECT_EQ(NumerosDoArquivo(completo), Numeros(42, 46));
    EXPECT_EQ(con.QueryValue(QStringLiteral("SELECT COUNT(*) FROM FIN_REMESSA")).toInt(), 1);
    EXPECT_EQ(con.QueryValue(QStringLiteral("SELECT COUNT(*) FROM FIN_REMESSA WHERE CONCLUIDA='N'")).toInt(),
              0);
}

// A second computer that finishes the remittance between the first's commit and its rename (it found it
// pending) has the one file; the first drops its own and says where that file is.
TEST_F(RemessaInterrompida, OutroPostoConcluiEntreOCommitEARenomeacao) {
    for (int i = 1; i <= 5; ++i)
        NovoReceber(con, QDate(2030, 1, 10 + i), QStringLiteral("P/%1").arg(i));
    const QDir primeiro(Caminhos::Caminho(QStringLiteral("Boletos/Remessa")));
    QTemporaryDir segundo;
    const QString completo =
        QDir(segundo.path())
            .filePath(QDate::currentDate().toString(QStringLiteral("yyyyMMdd")) + QStringLiteral(".rem"));
    Connection outra;
    outra.Open(parametros);
    TVzBoleto boletoSegundo;
    boletoSegundo.SetDirArqRemessa(segundo.path());
    TGeracaoBoletos geracaoSegundo(outra, boletoSegundo);
    TVzBoleto boletoPrimeiro;
    TGeracaoBoletos geracaoPrimeiro(con, boletoPrimeiro);
    QStringList doSegundo;
    geracaoPrimeiro.AntesRenomear = [&] {
        doSegundo = geracaoSegundo.GerarRemessa(Configuracao, Periodo(1), EmpresaDaRemessa(),
                                                TVzLayoutRemessa::c400, QStringLiteral("Pagável"));
    };
    TMensageiroTeste::Instalado mensagens;
    EXPECT_EQ(geracaoPrimeiro.GerarRemessa(Configuracao, Periodo(1), EmpresaDaRemessa(),
                                           TVzLayoutRemessa::c400, QStringLiteral("Pagável")),
              QStringList());
    EXPECT_EQ(doSegundo, QStringList{completo});
    EXPECT_EQ(primeiro.entryList(QDir::Files | QDir::Hidden), QStringList());
    EXPECT_EQ(NumerosDoArquivo(completo), Numeros(42, 46));
    ASSERT_EQ(mensagens->Mensagens.size(), 1);
    EXPECT_TRUE(mensagens->Mensagens[0].texto.contains(QStringLiteral("\"%1\"").arg(completo)))
        << mensagens->Mensagens[0].texto.toStdString();
}

// The same server and child, for a print run.
class ImpressaoInterrompida : public RemessaInterrompida {};

// A print run killed while its preview is open: the boleto may have been printed or saved from it with
// nosso número 42, which nothing kept, and the next run gave 42 to another customer's title, to be credited
// with the first customer's payment. The numbers are committed before the preview opens: the first title
// keeps 42, and the next run, which prints it again with 42, gives the other title 43.
TEST_F(ImpressaoInterrompida, NumeroGravadoAntesDaVisualizacao) {
    const int primeiro = NovoReceber(con, QDate(2030, 1, 10), QStringLiteral("V/1"), {}, 3);
    const auto estado = [this](int codigo) {
        return con
            .QueryValue(QStringLiteral("SELECT COALESCE(NOSSONUMERO, '-') || '/' || GERARBOLETO FROM "
                                       "FIN_CTARECEBER WHERE CODIGO=:C"),
                        {{QStringLiteral("C"), codigo}})
            .toString();
    };
    const auto contador = [this] {
        return con
            .QueryValue(QStringLiteral("SELECT PROXIMONOSSONUMERO FROM FIN_CONTA_CORRENTE_BOLETO WHERE "
                                       "CODIGO=:C"),
                        {{QStringLiteral("C"), Configuracao}})
            .toString();
    };
    ASSERT_NO_FATAL_FAILURE(Interromper("na-visualizacao"));
    EXPECT_EQ(estado(primeiro), QStringLiteral("00000000042/S"));
    EXPECT_EQ(contador(), QStringLiteral("00000000042"));

    const int outro = NovoReceber(con, QDate(2030, 1, 20), QStringLiteral("V/2"), {}, 2);
    QTemporaryDir pasta;
    TVzBoleto boleto;
    TVzBoletoFCFortes fc;
    boleto.SetVzBoletoFC(&fc);
    fc.SetFiltro(TVzBoletoFCFiltro::fiPDF);
    fc.SetNomeArquivo(pasta.filePath(QStringLiteral("boletos.pdf")));
    TGeracaoBoletos geracao(con, boleto);
    EXPECT_EQ(geracao.GerarBoletos(Configuracao, Periodo(1), EmpresaDaRemessa()), 2);
    EXPECT_EQ(estado(primeiro), QStringLiteral("00000000042/S"));
    EXPECT_EQ(estado(outro), QStringLiteral("00000000043/S"));
    EXPECT_EQ(contador(), QStringLiteral("00000000043"));
}

// A demo database behind a Firebird server with the Bradesco configuration, and two seats on it, a and b.
class BoletoBancarioDoisPostos : public TDoisPostosDemo {
protected:
    void SetUp() override {
        TDoisPostosDemo::SetUp();
        if (HasFatalFailure()) return;
        PrepararBradesco(a);
    }
    void TearDown() override {
        FimDaEspera();
        TDoisPostosDemo::TearDown();
    }

    // Seat b's part, played when seat a's run has listed and filled its titles, before it records them.
    static void NoFimDaListagem(TGeracaoBoletos& geracao, std::function<void()> acao) {
        geracao.Progresso = [acao = std::move(acao)](int posicao, int total) {
            if (posicao == total) acao();
        };
    }
    // Seat a on an attachment of its own, `posto`, that waits for seat b's change for as long as the test
    // takes to see it waiting.
    void AbrirPostoQueEspera() {
        ConnectionParams parametros = servidor->Parametros();
        parametros.LockTimeoutSegundos = 120;
        posto.Open(parametros);
    }
    // Commits seat b's open transaction, on a thread of its own, once `posto` has a statement under way
    // (waiting for b), or when the run ends without one (FimDaEspera).
    void ConfirmarBQuandoEsperar() {
        espera.emplace(servidor->Parametros(), posto, [this] { b.Commit(); });
    }
    void FimDaEspera() { espera.reset(); }

    Connection posto;

private:
    std::optional<TAoEsperarBloqueio> espera;
};

// Two seats printing under one configuration at once: the second waits for the first's run and fails
// cleanly while it lasts; run again, it continues after the first's numbers.
TEST_F(BoletoBancarioDoisPostos, NuncaDistribuemOMesmoNumero) {
    for (int i = 1; i <= 3; ++i)
        NovoReceber(a, QDate(2030, 1, i), QStringLiteral("A%1").arg(i));
    for (int i = 1; i <= 2; ++i)
        NovoReceber(a, QDate(2030, 2, i), QStringLiteral("B%1").arg(i));

    QTemporaryDir pasta;
    const auto posto = [&pasta](Connection& con, TVzBoleto& boleto, TVzBoletoFCFortes& fc,
                                const QString& nome) {
        boleto.SetVzBoletoFC(&fc);
        fc.SetFiltro(TVzBoletoFCFiltro::fiPDF);
        fc.SetNomeArquivo(pasta.filePath(nome));
        return TGeracaoBoletos(con, boleto);
    };
    TEnderecoEmpresa empresa;
    empresa.CNPJ = QStringLiteral("11.222.333/0001-81");
    TVzBoleto boletoA, boletoB;
    TVzBoletoFCFortes fcA, fcB;
    TGeracaoBoletos geracaoA = posto(a, boletoA, fcA, QStringLiteral("a.pdf"));
    TGeracaoBoletos geracaoB = posto(b, boletoB, fcB, QStringLiteral("b.pdf"));
    QString erroB;
    NoFimDaListagem(geracaoA, [&] {
        try {
            geracaoB.GerarBoletos(Configuracao, Periodo(2), empresa);
        } catch (const EConflitoBloqueio& e) {
            erroB = e.Mensagem();
        }
    });
    EXPECT_EQ(geracaoA.GerarBoletos(Configuracao, Periodo(1), empresa), 3);
    EXPECT_FALSE(erroB.isEmpty());
    EXPECT_EQ(b.QueryValue(QStringLiteral("SELECT COUNT(*) FROM FIN_CTARECEBER WHERE DOCUMENTO LIKE 'B%' AND "
                                          "NOSSONUMERO IS NOT NULL"))
                  .toInt(),
              0);
    EXPECT_EQ(geracaoB.GerarBoletos(Configuracao, Periodo(2), empresa), 2);
    const ResultSet r = b.Query(QStringLiteral("SELECT DOCUMENTO, NOSSONUMERO FROM FIN_CTARECEBER WHERE "
                                               "VENCIMENTO>='2030-01-01' ORDER BY DOCUMENTO"));
    QStringList numeros;
    for (const auto& l : r.Linhas)
        numeros << l[0].toString() + QLatin1Char('=') + l[1].toString();
    EXPECT_EQ(numeros, (QStringList{QStringLiteral("A1=00000000042"), QStringLiteral("A2=00000000043"),
                                    QStringLiteral("A3=00000000044"), QStringLiteral("B1=00000000045"),
                                    QStringLiteral("B2=00000000046")}));
}

// Two seats sending remittances of one configuration at once: the second is refused while the first's run
// lasts, with nothing recorded and no number taken; run again, its file takes the number after the first's.
TEST_F(BoletoBancarioDoisPostos, RemessasDeUmaConfiguracaoNuncaTomamOMesmoNumero) {
    NovoReceber(a, QDate(2030, 1, 10), QStringLiteral("A1"));
    NovoReceber(a, QDate(2030, 2, 10), QStringLiteral("B1"));
    TVzBoleto boletoA, boletoB;
    TGeracaoBoletos geracaoA(a, boletoA), geracaoB(b, boletoB);
    const auto remessa = [](TGeracaoBoletos& geracao, int mes) {
        const QStringList arquivos = geracao.GerarRemessa(Configuracao, Periodo(mes), EmpresaDaRemessa(),
                                                          TVzLayoutRemessa::c240, QStringLiteral("Pagável"));
        EXPECT_EQ(arquivos.size(), 1);
        return NumeroDaRemessa(arquivos.value(0));
    };
    QString erroB;
    NoFimDaListagem(geracaoA, [&] {
        try {
            remessa(geracaoB, 2);
        } catch (const EConflitoBloqueio& e) {
            erroB = e.Mensagem();
        }
    });
    EXPECT_EQ(remessa(geracaoA, 1), QStringLiteral("000001/00000001"));
    EXPECT_FALSE(erroB.isEmpty());
    EXPECT_EQ(remessa(geracaoB, 2), QStringLiteral("000002/00000002"));
    const ResultSet r =
        b.Query(QStringLiteral("SELECT LIST(NUMERO, ',') FROM (SELECT NUMERO FROM FIN_REMESSA "
                               "ORDER BY CODIGO)"));
    EXPECT_EQ(r.Linhas.at(0).at(0).toString(), QStringLiteral("1,2"));
    EXPECT_EQ(ProximaRemessa(b), 3);
}

// Two seats at two banks at once: the Bradesco run had listed a title that the Banco do Brasil run of
// another seat numbered and printed while it went on; it then wrote the title over with its own number, its
// account and its remittance, and BB's record was lost. The second run stops, leaving the title BB's and
// its own counter where it was, and a new run does not list the title.
TEST_F(BoletoBancarioDoisPostos, TituloNumeradoPorOutroBancoNoMeioDaGeracaoNaoEReescrito) {
    const int titulo = NovoReceber(a, QDate(2030, 1, 10), QStringLiteral("T1"));
    constexpr int BB = 1;

    QTemporaryDir pasta;
    TEnderecoEmpresa empresa;
    empresa.CNPJ = QStringLiteral("11.222.333/0001-81");
    TVzBoleto boletoA, boletoB;
    TVzBoletoFCFortes fcA;
    boletoA.SetVzBoletoFC(&fcA);
    fcA.SetFiltro(TVzBoletoFCFiltro::fiPDF);
    fcA.SetNomeArquivo(pasta.filePath(QStringLiteral("bb.pdf")));
    boletoB.SetDirArqRemessa(pasta.path());
    TGeracaoBoletos geracaoA(a, boletoA), geracaoB(b, boletoB);
    bool numerado = false;
    geracaoB.Progresso = [&](int, int) {
        if (std::exchange(numerado, true)) return;
        EXPECT_EQ(geracaoA.GerarBoletos(BB, Periodo(1), empresa), 1);
    };
    const auto registro = [&] {
        return b
            .QueryValue(QStringLiteral("SELECT NOSSONUMERO || '/' || GERARBOLETO || GERARREMESSA || '/' || "
                                       "COALESCE(REMESSA, 0) || '/' || COALESCE(CONTA_BOLETO, 0) FROM "
                                       "FIN_CTARECEBER WHERE CODIGO=:C"),
                        {{QStringLiteral("C"), titulo}})
            .toString();
    };
    const auto contador = [&] {
        return b
            .QueryValue(
                QStringLiteral("SELECT PROXIMONOSSONUMERO FROM FIN_CONTA_CORRENTE_BOLETO WHERE CODIGO=:C"),
                {{QStringLiteral("C"), Configuracao}})
            .toString();
    };
    const QString contadorAntes = contador();
    QString erro;
    try {
        geracaoB.GerarRemessa(Configuracao, Periodo(1), empresa, TVzLayoutRemessa::c400, {});
    } catch (const EVeloraErro& e) {
        erro = e.Mensagem();
    }
    ASSERT_TRUE(numerado);
    const QString doBB = registro();
    EXPECT_TRUE(doBB.endsWith(QStringLiteral("/SN/0/1"))) << doBB.toStdString();
    EXPECT_EQ(doBB.section(u'/', 0, 0).size(), 10) << doBB.toStdString();
    EXPECT_FALSE(erro.isEmpty());
    EXPECT_TRUE(erro.startsWith(QStringLiteral("O título \"T1\", vencimento 10/01/2030, foi numerado na "
                                               "configuração do boleto \"")))
        << erro.toStdString();
    EXPECT_TRUE(erro.endsWith(QStringLiteral("por outro computador enquanto esta geração corria. Nada desta "
                                             "geração foi gravado: gere de novo.")))
        << erro.toStdString();
    EXPECT_EQ(contador(), contadorAntes);
    EXPECT_EQ(b.QueryValue(QStringLiteral("SELECT COUNT(*) FROM FIN_REMESSA WHERE CONFIGURACAO=:C"),
                           {{QStringLiteral("C"), Configuracao}})
                  .toInt(),
              0);
    EXPECT_TRUE(QDir(pasta.path()).entryList({QStringLiteral("*.rem")}, QDir::Files).isEmpty());
    geracaoB.Progresso = nullptr;
    try {
        geracaoB.GerarRemessa(Configuracao, Periodo(1), empresa, TVzLayoutRemessa::c400, {});
        ADD_FAILURE() << "a remessa sem títulos foi gerada";
    } catch (const EVeloraErro& e) {
        EXPECT_EQ(e.Mensagem(), QStringLiteral("Lista de Boletos está vazia"));
    }
    EXPECT_EQ(registro(), doBB);
}

// Seat b types a nosso número on the receivable screen while seat a prints three titles: on a receivable
// outside the run, the number the run gives its second title (both ended with it), or on that title itself
// (the run wrote over it). Committed before the run records, or still being written when it does (the run
// waits for it): the run stops naming the title, records and prints nothing, and the number typed stands;
// run again, it gives no number twice.
TEST_F(BoletoBancarioDoisPostos, NossoNumeroDigitadoDuranteAGeracaoNaoSeRepeteNemESobrescrito) {
    const QList<int> titulos = {NovoReceber(a, QDate(2030, 1, 10), QStringLiteral("T1")),
                                NovoReceber(a, QDate(2030, 1, 11), QStringLiteral("T2")),
                                NovoReceber(a, QDate(2030, 1, 12), QStringLiteral("T3"))};
    const int fora = NovoReceber(a, QDate(2030, 3, 10), QStringLiteral("MAR"));
    AbrirPostoQueEspera();
    const auto estado = [&] {
        const ResultSet r =
            a.Query(QStringLiteral("SELECT DOCUMENTO, COALESCE(NOSSONUMERO, '-'), GERARBOLETO "
                                   "FROM FIN_CTARECEBER WHERE VENCIMENTO>='2030-01-01' ORDER BY "
                                   "DOCUMENTO"));
        QStringList linhas;
        for (const auto& l : r.Linhas)
            linhas << l[0].toString() + QLatin1Char('=') + l[1].toString() + QLatin1Char('/') +
                          l[2].toString();
        return linhas.join(QLatin1Char(' '));
    };
    const auto contador = [&] {
        return a
            .QueryValue(QStringLiteral("SELECT PROXIMONOSSONUMERO FROM FIN_CONTA_CORRENTE_BOLETO WHERE "
                                       "CODIGO=:C"),
                        {{QStringLiteral("C"), Configuracao}})
            .toString();
    };
    const QString fim =
        QStringLiteral(" por outro computador enquanto esta geração corria. Nada desta geração "
                       "foi gravado: gere de novo.");
    const struct {
        const char* caso;
        bool noTitulo; // typed on the run's second title, not on the receivable due in March
        QString erro, depois, rerun;
    } casos[] = {
        {"fora da geração", false,
         QStringLiteral("O nosso número 00000000043, que esta geração deu ao título \"T2\", vencimento "
                        "11/01/2030, foi gravado no título \"MAR\", vencimento 10/03/2030,") +
             fim,
         QStringLiteral("MAR=43/N T1=-/N T2=-/N T3=-/N"),
         QStringLiteral("MAR=43/N T1=00000000042/S T2=00000000044/S T3=00000000045/S")},
        {"no título", true,
         QStringLiteral("O título \"T2\", vencimento 11/01/2030, teve o nosso número mudado para \"500\"") +
             fim,
         QStringLiteral("MAR=-/N T1=-/N T2=500/N T3=-/N"),
         QStringLiteral("MAR=-/N T1=00000000042/S T2=00000000500/S T3=00000000501/S")},
    };
    QTemporaryDir pasta;
    for (const auto& c : casos)
        for (const bool pendente : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.caso << (pendente ? ", sendo gravado" : ", gravado antes"));
            a.ExecSQL(QStringLiteral(
                "UPDATE FIN_CTARECEBER SET NOSSONUMERO=NULL, GERARBOLETO='N', CONTA_BOLETO=NULL "
                "WHERE VENCIMENTO>='2030-01-01'"));
            a.ExecSQL(QStringLiteral("UPDATE FIN_CONTA_CORRENTE_BOLETO SET PROXIMONOSSONUMERO='41'"));
            const QString pdf = pasta.filePath(QStringLiteral("boletos.pdf"));
            QFile::remove(pdf);
            TVzBoleto boleto;
            TVzBoletoFCFortes fc;
            boleto.SetVzBoletoFC(&fc);
            fc.SetFiltro(TVzBoletoFCFiltro::fiPDF);
            fc.SetNomeArquivo(pdf);
            TGeracaoBoletos geracao(posto, boleto);
            // Seat b types on the receivable screen after seat a listed its titles and before it records.
            NoFimDaListagem(geracao, [&] {
                Dataset titulo(&b);
                titulo.SetSQL(
                    QStringLiteral("SELECT * FROM FIN_CTARECEBER WHERE EMPRESA=:EMPRESA AND CODIGO=:CODIGO"));
                titulo.ParamByName(QStringLiteral("EMPRESA")).SetAsInteger(1);
                titulo.ParamByName(QStringLiteral("CODIGO")).SetAsInteger(c.noTitulo ? titulos[1] : fora);
                titulo.Open();
                titulo.Edit();
                titulo.FieldByName(QStringLiteral("NOSSONUMERO"))
                    .SetAsString(c.noTitulo ? QStringLiteral("500") : QStringLiteral("43"));
                if (pendente) b.StartTransaction();
                titulo.Post();
                if (pendente) ConfirmarBQuandoEsperar();
            });
            QString erro;
            try {
                geracao.GerarBoletos(Configuracao, Periodo(1), EmpresaDaRemessa());
            } catch (const EVeloraErro& e) {
                erro = e.Mensagem();
            } catch (const EDatabaseError& e) {
                erro = e.Mensagem();
            }
            FimDaEspera();
            EXPECT_EQ(erro, c.erro);
            EXPECT_EQ(estado(), c.depois);
            EXPECT_EQ(contador(), QStringLiteral("41"));
            EXPECT_FALSE(QFileInfo::exists(pdf));

            geracao.Progresso = nullptr;
            EXPECT_EQ(geracao.GerarBoletos(Configuracao, Periodo(1), EmpresaDaRemessa()), 3);
            EXPECT_EQ(estado(), c.rerun);
        }
}

// Seat b settles the second of seat a's three titles at the counter (as "Baixar" does) or deletes it (as the
// cancellation of its sale's NF-e does) after a's run listed them and before it records; committed by then,
// or still being written when it records (the run waits for it). The remittance registered the paid and the
// deleted title with the bank and marked the paid one remitted, the print run printed and marked them. The
// run now stops naming the title, and records, prints and writes nothing; run again, it bills the titles
// still open.
TEST_F(BoletoBancarioDoisPostos, TituloQuitadoOuApagadoDuranteAGeracaoNaoEGerado) {
    AbrirPostoQueEspera();
    const struct {
        const char* caso;
        const char* sql;
        const char* motivo;
        // The titles (marked in the run's own column) after the run stopped, and after it ran again.
        const char *depois, *rerun;
    } acoes[] = {
        {"baixa no caixa", "EXECUTE PROCEDURE SPFIN_CTARECEBER_BAIXAR(1, :C, NULL, 'BAIXAR')", "quitado",
         "T1=-/N T2=-/N T3=-/N", "T1=00000000042/S T2=-/N T3=00000000043/S"},
        {"NF-e da venda cancelada", "DELETE FROM FIN_CTARECEBER WHERE CODIGO=:C", "apagado", "T1=-/N T3=-/N",
         "T1=00000000042/S T3=00000000043/S"},
    };
    QTemporaryDir pasta;
    const QDir saida(pasta.path());
    for (const bool remessa : {true, false})
        for (const auto& acao : acoes)
            for (const bool pendente : {false, true}) {
                SCOPED_TRACE(testing::Message() << (remessa ? "remessa, " : "impressão, ") << acao.caso
                                                << (pendente ? ", sendo gravada" : ", gravada antes"));
                // The case before may have left T2 settled: reversed first, as a paid one is deleted by
                // nobody.
                a.ExecSQL(
                    QStringLiteral("UPDATE FIN_CTARECEBER SET QUITADO='N', DATA_PAGTO=NULL, VALOR_PAGO=NULL "
                                   "WHERE VENCIMENTO>='2030-01-01'"));
                a.ExecSQL(QStringLiteral("DELETE FROM FIN_CTARECEBER WHERE VENCIMENTO>='2030-01-01'"));
                a.ExecSQL(QStringLiteral("DELETE FROM FIN_REMESSA"));
                a.ExecSQL(QStringLiteral("UPDATE FIN_CONTA_CORRENTE_BOLETO SET PROXIMONOSSONUMERO='41'"));
                const int titulo = [&] {
                    NovoReceber(a, QDate(2030, 1, 10), QStringLiteral("T1"));
                    const int t2 = NovoReceber(a, QDate(2030, 1, 11), QStringLiteral("T2"));
                    NovoReceber(a, QDate(2030, 1, 12), QStringLiteral("T3"));
                    return t2;
                }();
                const QString coluna =
                    remessa ? QStringLiteral("GERARREMESSA") : QStringLiteral("GERARBOLETO");
                const auto estado = [&] {
                    const ResultSet r = a.Query(
                        QStringLiteral("SELECT DOCUMENTO, COALESCE(NOSSONUMERO, '-'), %1 FROM "
                                       "FIN_CTARECEBER WHERE VENCIMENTO>='2030-01-01' ORDER BY DOCUMENTO")
                            .arg(coluna));
                    QStringList linhas;
                    for (const auto& l : r.Linhas)
                        linhas << l[0].toString() + QLatin1Char('=') + l[1].toString() + QLatin1Char('/') +
                                      l[2].toString();
                    return linhas.join(QLatin1Char(' '));
                };
                TVzBoleto boleto;
                TVzBoletoFCFortes fc;
                boleto.SetVzBoletoFC(&fc);
                fc.SetFiltro(TVzBoletoFCFiltro::fiPDF);
                fc.SetNomeArquivo(saida.filePath(QStringLiteral("boletos.pdf")));
                boleto.SetDirArqRemessa(pasta.path());
                TGeracaoBoletos geracao(posto, boleto);
                NoFimDaListagem(geracao, [&] {
                    if (pendente) b.StartTransaction();
                    b.ExecSQL(QString::fromLatin1(acao.sql), {{QStringLiteral("C"), titulo}});
                    if (pendente) ConfirmarBQuandoEsperar();
                });
                const auto gerar = [&] {
                    if (remessa)
                        geracao.GerarRemessa(Configuracao, Periodo(1), EmpresaDaRemessa(),
                                             TVzLayoutRemessa::c400, {});
                    else
                        geracao.GerarBoletos(Configuracao, Periodo(1), EmpresaDaRemessa());
                };
                const QString erro = MensagemDoErro(gerar);
                FimDaEspera();
                EXPECT_EQ(
                    erro.toStdString(),
                    QStringLiteral("O título \"T2\", vencimento 11/01/2030, foi %1 por outro computador "
                                   "enquanto esta geração corria. Nada desta geração foi gravado: gere "
                                   "de novo.")
                        .arg(QLatin1String(acao.motivo))
                        .toStdString());
                EXPECT_EQ(estado(), QString::fromLatin1(acao.depois));
                EXPECT_EQ(a.QueryValue(QStringLiteral("SELECT PROXIMONOSSONUMERO FROM "
                                                      "FIN_CONTA_CORRENTE_BOLETO WHERE CODIGO=2"))
                              .toString(),
                          QStringLiteral("41"));
                EXPECT_EQ(a.QueryValue(QStringLiteral("SELECT COUNT(*) FROM FIN_REMESSA")).toInt(), 0);
                EXPECT_EQ(saida.entryList(QDir::Files | QDir::Hidden), QStringList());

                geracao.Progresso = nullptr;
                gerar();
                EXPECT_EQ(estado(), QString::fromLatin1(acao.rerun));
                for (const QString& f : saida.entryList(QDir::Files | QDir::Hidden))
                    QFile::remove(saida.filePath(f));
            }
}

// The remittance of every bank read back field by field: each title carries the nosso número its
// receivable and its printed boleto got (one of its own, 500, and the counter's next, 42) and the species
// the boleto shows (DM) in the layout's own code. Banco do Brasil's titles went out numbered 0, and every
// title as species "02", a promissory note in most CNAB 400 layouts. A layout's zeros for titles the bank
// numbers stay (Banco do Brasil's wallet 11 in CNAB 400).
TEST_F(GeracaoBoletos, RemessaDeCadaBancoLevaONossoNumeroEAEspecieDoBoleto) {
    using L = TVzLayoutRemessa;
    const TContaBanco bb7{"BB convênio 7", 1, "1234", "5", "12345", "6", "17", "1234567"},
        bb6{"BB convênio 6", 1, "1234", "5", "12345", "6", "18", "123456"},
        bb11{"BB carteira 11", 1, "1234", "5", "12345", "6", "11", "123456"},
        bradesco{"Bradesco", 237, "1234", "5", "1234567", "6", "9", ""},
        caixa{"Caixa", 104, "1234", "", "123456", "6", "RG", ""},
        itau{"Itaú", 341, "57", "", "12345", "6", "109", ""},
        mercantil{"Mercantil", 389, "1234", "5", "123456789", "6", "11", ""},
        santander{"Santander", 33, "1234", "5", "1234567", "0", "101", "", "123400001234567"},
        sicredi{"Sicredi", 748, "100", "12", "34567", "6", "1", ""},
        sicoob{"Sicoob", 756, "1234", "5", "123456", "6", "1", ""},
        banrisul{"Banrisul", 41, "1102", "", "900015046", "7", "1", "1102900015046"};
    const struct {
        const TContaBanco& conta;
        L layout;
        int inicio, fim; // the title's own number in the detail (CNAB 240: segment P)
        bool zeros;      // the layout's zeros for a title the bank numbers
        int especieInicio, especieFim;
        const char* especie; // DM's code; nullptr: the layout has no species
    } casos[] = {
        {bb7, L::c400, 71, 80, false, 148, 149, "01"},
        {bb7, L::c240, 45, 54, false, 107, 108, "02"},
        {bb6, L::c400, 69, 73, false, 148, 149, "01"},
        {bb6, L::c240, 44, 48, false, 107, 108, "02"},
        {bb11, L::c400, 63, 73, true, 148, 149, "01"},
        {bradesco, L::c400, 71, 81, false, 148, 149, "01"},
        {bradesco, L::c240, 46, 56, false, 107, 108, "02"},
        {caixa, L::c400, 59, 73, false, 148, 149, "01"},
        {caixa, L::c240, 43, 57, false, 107, 108, "02"},
        {itau, L::c400, 63, 70, false, 148, 149, "01"},
        {itau, L::c240, 41, 48, false, 107, 108, "01"},
        {mercantil, L::c400, 71, 76, false, 148, 149, "01"},
        {santander, L::c400, 63, 69, false, 148, 149, "01"},
        {santander, L::c240, 45, 56, false, 107, 108, "02"},
        {sicredi, L::c400, 51, 55, false, 149, 149, "A"},
        {sicredi, L::c240, 41, 45, false, 107, 108, "99"},
        {sicoob, L::c400, 63, 73, false, 148, 149, "01"},
        {sicoob, L::c240, 38, 46, false, 107, 108, "02"},
        {banrisul, L::c400, 63, 70, false, 0, 0, nullptr},
        {banrisul, L::c240, 38, 45, false, 107, 108, "02"},
    };
    for (const auto& c : casos) {
        const bool c400 = c.layout == L::c400;
        SCOPED_TRACE(testing::Message() << c.conta.caso << (c400 ? " CNAB 400" : " CNAB 240"));
        ConfigurarBanco(c.conta);
        const int receber[] = {
            NovoReceber(Con(), QDate(2030, 1, 10), QStringLiteral("NN/1")),
            NovoReceber(Con(), QDate(2030, 1, 11), QStringLiteral("NN/2"), QStringLiteral("500"))};
        const qint64 numeros[] = {42, 500};
        TVzBoleto boleto;
        TGeracaoBoletos geracao(Con(), boleto);
        const QStringList arquivos = geracao.GerarRemessa(Configuracao, Periodo(1), EmpresaDaRemessa(),
                                                          c.layout, QStringLiteral("Pagável"));
        ASSERT_EQ(arquivos.size(), 1);
        const QList<QByteArray> linhas = LinhasDoArquivo(arquivos[0]);
        QList<QByteArray> detalhes;
        for (const QByteArray& l : linhas)
            if (c400 ? Detalhe400(linhas, l) : (l.size() > 13 && l.at(7) == '3' && l.at(13) == 'P'))
                detalhes << l;
        QFile::remove(arquivos[0]);
        ASSERT_EQ(detalhes.size(), 2);
        for (int i = 0; i < 2; ++i) {
            SCOPED_TRACE(numeros[i]);
            EXPECT_EQ(
                Valor(QStringLiteral("SELECT NOSSONUMERO FROM FIN_CTARECEBER WHERE CODIGO=:C"), receber[i])
                    .toString()
                    .toLongLong(),
                numeros[i]);
            EXPECT_EQ(boleto.ListadeBoletos()[i].NossoNumero().toLongLong(), numeros[i]);
            const std::string campo = detalhes[i].mid(c.inicio - 1, c.fim - c.inicio + 1).toStdString();
            EXPECT_EQ(campo, QByteArray::number(c.zeros ? 0 : numeros[i])
                                 .rightJustified(qsizetype(campo.size()), '0')
                                 .toStdString())
                << detalhes[i].constData();
            if (c.especie) {
                EXPECT_EQ(
                    detalhes[i].mid(c.especieInicio - 1, c.especieFim - c.especieInicio + 1).toStdString(),
                    c.especie)
                    << detalhes[i].constData();
            }
        }
    }
}

// What each bank asks of a normal title, as the runs print and send it. Santander: the transmission code the
// bank gave the agreement in every record that holds it, right-aligned with zeros (every file went with zeros
// or blanks there, and the bank refused it whole); the titles registered (CNAB 240 segment P 59 "1", it was
// "2") of the collection kind CNAB 400 gives their wallet (58 "5" for 101, as 108); the barcode with the
// configuration's wallet (it said 101 for every one). Sicoob: the modality its wallet is, 01 or 03, in the
// barcode and both layouts (it was 00). Sicredi: collection type 1, registered, in the barcode and the typed
// line, and "A" in CNAB 400 (every title went unregistered). Caixa: a beneficiary code of 7 digits prints and
// remits, in files of layout version 107 and 067 (it was refused), a code of 6 in files of 101 and 060 (they
// said 050 and 030, which Caixa refuses); each title's CNAB 400 detail is record "1" (it was "7"); a CNAB 240
// title is written off after 120 days (it said 0, which Caixa refuses).
TEST_F(GeracaoBoletos, CadaBancoRecebeNasBarrasENaRemessaOQueExige) {
    using L = TVzLayoutRemessa;
    using R = TRegistro;
    const TContaBanco santander101{"Santander 101", 33, "1234",           "5", "1234567", "0",
                                   "101",           "", "123400001234567"},
        santander5{"Santander 5, código de 20", 33, "1234", "5", "1234567", "0", "5", "",
                   "33330000123456789012"},
        santander201{"Santander 201", 33, "1234", "5", "1234567", "0", "201", "", "987600009876543"},
        sicoob1{"Sicoob 1", 756, "1234", "5", "123456", "6", "1", ""},
        sicoob3{"Sicoob 3", 756, "1234", "5", "123456", "6", "3", ""},
        sicredi{"Sicredi", 748, "100", "12", "34567", "6", "1", ""},
        caixa7{"Caixa 7 dígitos", 104, "1234", "", "1234567", "6", "RG", ""},
        caixa6{"Caixa 6 dígitos", 104, "1234", "", "123456", "6", "RG", ""};
    struct TCampo {
        R registro;
        int inicio;
        const char* valor;
    };
    const struct {
        const TContaBanco& conta;
        L layout;
        std::vector<TCampo> campos;
    } remessas[] = {
        {santander101,
         L::c400,
         {{R::Arquivo, 27, "00000123400001234567"},
          {R::Detalhe, 18, "00000123400001234567"},
          {R::Mensagem, 18, "00000123400001234567"},
          {R::Detalhe, 108, "5"}}},
        {santander101,
         L::c240,
         {{R::Arquivo, 33, "123400001234567"}, {R::Lote, 54, "123400001234567"}, {R::Detalhe, 58, "51"}}},
        {santander5,
         L::c400,
         {{R::Arquivo, 27, "33330000123456789012"},
          {R::Detalhe, 18, "33330000123456789012"},
          {R::Detalhe, 108, "5"}}},
        {santander201, L::c400, {{R::Arquivo, 27, "00000987600009876543"}, {R::Detalhe, 108, "6"}}},
        {santander201, L::c240, {{R::Arquivo, 33, "987600009876543"}, {R::Detalhe, 58, "61"}}},
        {sicoob1, L::c400, {{R::Detalhe, 107, "01"}}},
        {sicoob1, L::c240, {{R::Detalhe, 50, "01"}}},
        {sicoob3, L::c400, {{R::Detalhe, 107, "03"}}},
        {sicoob3, L::c240, {{R::Detalhe, 50, "03"}}},
        {sicredi, L::c400, {{R::Detalhe, 2, "A"}}},
        {caixa7,
         L::c400,
         {{R::Arquivo, 31, "1234567"}, {R::Detalhe, 1, "1"}, {R::Detalhe, 18, "0001234567"}}},
        {caixa7,
         L::c240,
         {{R::Arquivo, 59, "1234567"},
          {R::Arquivo, 164, "107"},
          {R::Lote, 14, "067"},
          {R::Lote, 34, "1234567"},
          {R::Detalhe, 24, "1234567"},
          {R::Detalhe, 224, "1120"}}},
        {caixa6,
         L::c400,
         {{R::Arquivo, 31, "1234560"}, {R::Detalhe, 1, "1"}, {R::Detalhe, 18, "1234123456"}}},
        {caixa6,
         L::c240,
         {{R::Arquivo, 164, "101"},
          {R::Lote, 14, "060"},
          {R::Detalhe, 24, "1234560"},
          {R::Detalhe, 224, "1120"}}},
    };
    for (const auto& r : remessas) {
        SCOPED_TRACE(testing::Message() << r.conta.caso << (r.layout == L::c400 ? " CNAB 400" : " CNAB 240"));
        ConfigurarBanco(r.conta);
        NovoReceber(Con(), QDate(2030, 1, 10), QStringLiteral("EX/1"));
        const QString arquivo = Remessa(Configuracao, 1, r.layout);
        const QList<QByteArray> linhas = LinhasDoArquivo(arquivo);
        QFile::remove(arquivo);
        for (const TCampo& c : r.campos) {
            const QByteArray registro = Registro(linhas, c.registro);
            EXPECT_EQ(registro.mid(c.inicio - 1, qsizetype(qstrlen(c.valor))).toStdString(), c.valor)
                << "posição " << c.inicio << ": " << registro.constData();
        }
    }

    // The barcode as printed (44 digits), from the position given; the typed line printed is its own.
    const struct {
        const TContaBanco& conta;
        int inicio;
        const char* valor;
    } barras[] = {
        {santander101, 42, "101"}, {santander5, 42, "101"}, {santander201, 42, "201"},
        {sicoob1, 25, "01"},       {sicoob3, 25, "03"},     {sicredi, 20, "1"},
        {caixa7, 20, "1234567"},   {caixa6, 20, "1234560"},
    };
    for (const auto& b : barras) {
        SCOPED_TRACE(b.conta.caso);
        ConfigurarBanco(b.conta);
        NovoReceber(Con(), QDate(2030, 1, 10), QStringLiteral("EX/2"));
        TVzBoleto boleto;
        const QString pdf = BoletosEmPdf(boleto, QString::fromUtf8(b.conta.caso));
        const QByteArray codigo = BarrasDaPaginaPdf(pdf, 1);
        EXPECT_EQ(codigo.mid(b.inicio - 1, qsizetype(qstrlen(b.valor))).toStdString(), b.valor)
            << codigo.constData();
        ASSERT_EQ(boleto.ListadeBoletos().Count(), 1);
        const QString linha =
            boleto.Banco().MontarLinhaDigitavel(QString::fromLatin1(codigo), boleto.ListadeBoletos()[0]);
        EXPECT_TRUE(PaginasPdf(pdf).value(0).contains(linha)) << linha.toStdString();
    }
}

// A Santander configuration without its transmission code, with one longer than the layout holds (20 digits
// in CNAB 240, which holds 15) or with other characters than digits: the remittance is refused naming the
// field, with nothing recorded (no remittance, no number taken, no title numbered or marked, no file). Its
// boletos print without the code.
TEST_F(GeracaoBoletos, RemessaDoSantanderSemCodigoDeTransmissaoERecusada) {
    using L = TVzLayoutRemessa;
    const QString semCodigo = QStringLiteral(
        "Configuração do boleto \"%1\": informe o \"Código de transmissão\" que o Santander deu "
        "ao convênio, no cadastro da conta corrente, antes de gerar remessas.");
    const struct {
        const char* codigo;
        L layout;
        QString mensagem; // %1: the configuration's name
    } casos[] = {
        {"", L::c400, semCodigo},
        {"", L::c240, semCodigo},
        {"33330000123456789012", L::c240,
         QStringLiteral(
             "O valor 33330000123456789012 não cabe no campo \"Código de transmissão\" (15 posições).")},
        {"1234-5678", L::c400,
         QStringLiteral("O campo \"Código de transmissão\" só aceita dígitos: \"1234-5678\".")},
    };
    const QDir pasta(Caminhos::Caminho(QStringLiteral("Boletos/Remessa")));
    for (const auto& c : casos) {
        SCOPED_TRACE(testing::Message() << "\"" << c.codigo << "\" " << (c.layout == L::c400 ? 400 : 240));
        ConfigurarBanco({"Santander", 33, "1234", "5", "1234567", "0", "101", "", c.codigo});
        const int titulo = NovoReceber(Con(), QDate(2030, 1, 10), QStringLiteral("SC/1"));
        const int remessas = Con().QueryValue(QStringLiteral("SELECT COUNT(*) FROM FIN_REMESSA")).toInt();
        const QString nome =
            Valor(QStringLiteral("SELECT DESCRICAO FROM VIEW_CEDENTES WHERE CODIGO=:C"), Configuracao)
                .toString();
        EXPECT_EQ(Recusa(Configuracao, 1, c.layout), QString(c.mensagem).replace(QLatin1String("%1"), nome));
        EXPECT_EQ(ProximaRemessa(Con()), 1);
        EXPECT_EQ(Con().QueryValue(QStringLiteral("SELECT COUNT(*) FROM FIN_REMESSA")).toInt(), remessas);
        EXPECT_EQ(
            Valor(QStringLiteral("SELECT COALESCE(GERARREMESSA, 'N') || COALESCE(NOSSONUMERO, '-') FROM "
                                 "FIN_CTARECEBER WHERE CODIGO=:C"),
                  titulo)
                .toString(),
            QStringLiteral("N-"));
        EXPECT_EQ(pasta.entryList(QDir::Files | QDir::Hidden), QStringList());
    }
    ConfigurarBanco({"Santander", 33, "1234", "5", "1234567", "0", "101", ""});
    NovoReceber(Con(), QDate(2030, 1, 10), QStringLiteral("SC/2"));
    TVzBoleto boleto;
    BoletosEmPdf(boleto, QStringLiteral("santander-sem-codigo"));
}

// Two configurations of two banks sending in turn, Bradesco in CNAB 400 and Banco do Brasil in CNAB 240:
// each one's files are numbered 1, 2, 3 in its own sequence (every file carried 1, and the bank refused
// every file after the first), the 240 file's two headers with one number, kept on the file's row. A run
// that records nothing takes no number; a number set by hand is the next file's, and one a layout's header
// cannot hold stops the run before anything is recorded.
TEST_F(GeracaoBoletos, CadaConfiguracaoNumeraSuasRemessasEmSequencia) {
    using L = TVzLayoutRemessa;
    constexpr int BB = 1;
    PrepararBradesco(Con());
    ASSERT_EQ(ProximaRemessa(Con(), Configuracao), 1);
    ASSERT_EQ(ProximaRemessa(Con(), BB), 1);
    const struct {
        int configuracao;
        L layout;
        const char* numero;
    } envios[] = {{Configuracao, L::c400, "0000001"}, {BB, L::c240, "000001/00000001"},
                  {BB, L::c240, "000002/00000002"},   {Configuracao, L::c400, "0000002"},
                  {Configuracao, L::c400, "0000003"}, {BB, L::c240, "000003/00000003"}};
    int mes = 0;
    for (const auto& e : envios) {
        SCOPED_TRACE(testing::Message() << "remessa " << ++mes);
        NovoReceber(Con(), QDate(2030, mes, 10), QStringLiteral("SEQ/%1").arg(mes));
        const QString arquivo = Remessa(e.configuracao, mes, e.layout);
        EXPECT_EQ(NumeroDaRemessa(arquivo, e.configuracao == BB ? 1 : 237), QString::fromLatin1(e.numero));
        EXPECT_EQ(Con()
                      .QueryValue(QStringLiteral("SELECT NUMERO FROM FIN_REMESSA WHERE CAMINHO=:C"),
                                  {{QStringLiteral("C"), QDir::toNativeSeparators(arquivo)}})
                      .toInt(),
                  QString::fromLatin1(e.numero).section(QLatin1Char('/'), 0, 0).toInt());
    }
    EXPECT_EQ(ProximaRemessa(Con(), Configuracao), 4);
    EXPECT_EQ(ProximaRemessa(Con(), BB), 4);

    // Nothing to send: no file, and the number stays for the next one.
    EXPECT_EQ(Recusa(Configuracao, 12, L::c400), QStringLiteral("Lista de Boletos está vazia"));
    EXPECT_EQ(ProximaRemessa(Con(), Configuracao), 4);

    // Where the bank expects another number: the clerk's is the next file's, and the count goes on from it.
    Con().ExecSQL(QStringLiteral("UPDATE FIN_CONTA_CORRENTE_BOLETO SET PROXIMAREMESSA=57 WHERE CODIGO=2"));
    NovoReceber(Con(), QDate(2030, 7, 10), QStringLiteral("SEQ/7"));
    EXPECT_EQ(NumeroDaRemessa(Remessa(Configuracao, 7, L::c400)), QStringLiteral("0000057"));
    EXPECT_EQ(ProximaRemessa(Con(), Configuracao), 58);

    // Seven digits go in a CNAB 400 header, not in a CNAB 240 one: refused with nothing recorded.
    Con().ExecSQL(
        QStringLiteral("UPDATE FIN_CONTA_CORRENTE_BOLETO SET PROXIMAREMESSA=1000000 WHERE CODIGO=1"));
    const int titulo = NovoReceber(Con(), QDate(2030, 8, 10), QStringLiteral("SEQ/8"));
    const int remessas = Con().QueryValue(QStringLiteral("SELECT COUNT(*) FROM FIN_REMESSA")).toInt();
    EXPECT_EQ(Recusa(BB, 8, L::c240),
              QStringLiteral("O valor 1000000 não cabe no campo \"Número da remessa\" (6 posições)."));
    EXPECT_EQ(ProximaRemessa(Con(), BB), 1000000);
    EXPECT_EQ(Con().QueryValue(QStringLiteral("SELECT COUNT(*) FROM FIN_REMESSA")).toInt(), remessas);
    EXPECT_EQ(Valor(QStringLiteral("SELECT COALESCE(GERARREMESSA, 'N') || COALESCE(NOSSONUMERO, '-') FROM "
                                   "FIN_CTARECEBER WHERE CODIGO=:C"),
                    titulo)
                  .toString(),
              QStringLiteral("N-"));
    EXPECT_EQ(NumeroDaRemessa(Remessa(BB, 8, L::c400), 1), QStringLiteral("1000000"));
    EXPECT_EQ(ProximaRemessa(Con(), BB), 1000001);
}

// Sicredi's files take the names its layout gives them (the beneficiary's code, the month's code, the day;
// ".crm" for the day's first file, then ".rm2" ... ".rm0"): its portal refuses a file under another name,
// and every file was named by the date. A name of the day is not taken again when its file has left the
// folder; past the last name the run is refused before anything is recorded; the next day starts over.
TEST_F(GeracaoBoletos, RemessasDoSicrediTemONomeDoLayout) {
    ConfigurarBanco({"Sicredi", 748, "100", "12", "34567", "6", "1", ""});
    const QDateTime dia(QDate(2031, 3, 9), QTime(10, 0));
    const QDir pasta(Caminhos::Caminho(QStringLiteral("Boletos/Remessa")));
    const auto remessa = [&](int mes, const QDateTime& agora) {
        NovoReceber(Con(), QDate(2030, mes, 10), QStringLiteral("SIC/%1").arg(mes));
        const QString arquivo = Remessa(Configuracao, mes, TVzLayoutRemessa::c400, agora);
        EXPECT_EQ(QFileInfo(arquivo).dir(), pasta);
        return QFileInfo(arquivo).fileName() + QLatin1Char('=') + NumeroDaRemessa(arquivo, 748);
    };
    EXPECT_EQ(remessa(1, dia), QStringLiteral("345673"
                                              "09.crm=0000001"));
    EXPECT_EQ(remessa(2, dia), QStringLiteral("345673"
                                              "09.rm2=0000002"));
    // Sent and moved from the folder: the day's names stay taken.
    for (const QString& f : pasta.entryList(QDir::Files))
        QFile::remove(pasta.filePath(f));
    EXPECT_EQ(remessa(3, dia), QStringLiteral("345673"
                                              "09.rm3=0000003"));

    // The day's tenth file was the last.
    for (const char* extensao : {".rm4", ".rm5", ".rm6", ".rm7", ".rm8", ".rm9", ".rm0"})
        Con().ExecSQL(
            QStringLiteral("INSERT INTO FIN_REMESSA (CODIGO, EMPRESA, CONFIGURACAO, ARQUIVO, LAYOUT, "
                           "CONCLUIDA, NUMERO, DATA) VALUES (NEXT VALUE FOR GEN_FIN_REMESSA_ID, 1, 2, "
                           ":A, 'CNAB400', 'S', 0, :D)"),
            {{QStringLiteral("A"), QStringLiteral("34567309") + QLatin1String(extensao)},
             {QStringLiteral("D"), dia}});
    const int titulo = NovoReceber(Con(), QDate(2030, 4, 10), QStringLiteral("SIC/4"));
    EXPECT_EQ(Recusa(Configuracao, 4, TVzLayoutRemessa::c400, dia),
              QStringLiteral("Número máximo de 10 arquivos de remessa alcançado"));
    EXPECT_EQ(ProximaRemessa(Con(), Configuracao), 4);
    EXPECT_EQ(Valor(QStringLiteral("SELECT COALESCE(GERARREMESSA, 'N') || COALESCE(NOSSONUMERO, '-') FROM "
                                   "FIN_CTARECEBER WHERE CODIGO=:C"),
                    titulo)
                  .toString(),
              QStringLiteral("N-"));
    EXPECT_EQ(Con().QueryValue(QStringLiteral("SELECT COUNT(*) FROM FIN_REMESSA WHERE NUMERO=4")).toInt(), 0);

    // The next day, and December's code.
    EXPECT_EQ(remessa(5, dia.addDays(1)), QStringLiteral("345673"
                                                         "10.crm=0000004"));
    EXPECT_EQ(remessa(6, QDateTime(QDate(2031, 12, 1), QTime(8, 0))), QStringLiteral("34567D01.crm=0000005"));
}

// A counter that is not a number, or that has no next number the bank takes, and a receivable's own number
// that is not one or does not fit the bank stop the run with the configuration or the receivable named:
// before, the counter started over at 1 and stepped back, and "12;34" went out as 1234. Nothing is marked,
// the counter stays, no remittance is written.
TEST_F(GeracaoBoletos, NumeroQueNaoServeParaOLoteComNomeDoContadorOuDoTitulo) {
    const QString conta =
        QStringLiteral("Configuração do boleto \"BRADESCO - AG: 1234-5 - CEDENTE: 1234567-6 - "
                       "CARTEIRA: 9\", contador do nosso número ");
    const QString titulo = QStringLiteral("Título \"NN/1\" de %1, vencimento 10/01/2030, nosso número ")
                               .arg(Valor(QStringLiteral("SELECT NOME FROM CAD_CLIENTES WHERE CODIGO=:C"), 3)
                                        .toString()
                                        .trimmed());
    const QString naoNumero =
        QStringLiteral(": não é um número. Corrija-o no %1 antes de gerar boletos ou remessas.");
    const struct {
        const char *contador, *proprio;
        QString mensagem;
    } casos[] = {
        {"ABC", "",
         conta + QStringLiteral("\"ABC\"") + naoNumero.arg(QStringLiteral("cadastro da conta corrente"))},
        {"99999999999999999999", "",
         conta + QStringLiteral("\"99999999999999999999\"") +
             naoNumero.arg(QStringLiteral("cadastro da conta corrente"))},
        {"12;34", "",
         conta + QStringLiteral("\"12;34\"") + naoNumero.arg(QStringLiteral("cadastro da conta corrente"))},
        {"99999999999", "",
         conta + QStringLiteral(
                     "\"99999999999\": o próximo número, 100000000000, não serve: Tamanho Máximo do Nosso "
                     "Número é: 11")},
        {"41", "12;34",
         titulo + QStringLiteral("\"12;34\"") + naoNumero.arg(QStringLiteral("contas a receber"))},
        {"41", ";;;", titulo + QStringLiteral("\";;;\"") + naoNumero.arg(QStringLiteral("contas a receber"))},
        {"41", "123456789012",
         titulo + QStringLiteral("\"123456789012\": Tamanho Máximo do Nosso Número é: 11")},
    };
    const QDir remessas(Caminhos::Caminho(QStringLiteral("Boletos/Remessa")));
    for (const auto& c : casos) {
        SCOPED_TRACE(testing::Message() << c.contador << " / " << c.proprio);
        Con().ExecSQL(QStringLiteral("DELETE FROM FIN_CONTA_CORRENTE WHERE CODIGO=2"));
        Con().ExecSQL(QStringLiteral("DELETE FROM FIN_CTARECEBER WHERE VENCIMENTO>='2030-01-01'"));
        PrepararBradesco(Con(), QString::fromLatin1(c.contador));
        const int r =
            NovoReceber(Con(), QDate(2030, 1, 10), QStringLiteral("NN/1"), QString::fromLatin1(c.proprio));
        TVzBoleto boleto;
        TGeracaoBoletos geracao(Con(), boleto);
        EXPECT_EQ(MensagemDoErro([&] { geracao.GerarBoletos(Configuracao, Periodo(1), EmpresaDaRemessa()); }),
                  c.mensagem);
        EXPECT_EQ(MensagemDoErro([&] {
                      geracao.GerarRemessa(Configuracao, Periodo(1), EmpresaDaRemessa(),
                                           TVzLayoutRemessa::c400, {});
                  }),
                  c.mensagem);
        EXPECT_EQ(Valor(QStringLiteral("SELECT COALESCE(NOSSONUMERO, '') || GERARBOLETO || GERARREMESSA FROM "
                                       "FIN_CTARECEBER WHERE CODIGO=:C"),
                        r)
                      .toString(),
                  QString::fromLatin1(c.proprio) + QStringLiteral("NN"));
        EXPECT_EQ(
            Valor(QStringLiteral("SELECT PROXIMONOSSONUMERO FROM FIN_CONTA_CORRENTE_BOLETO WHERE CODIGO=:C"),
                  Configuracao)
                .toString(),
            QString::fromLatin1(c.contador));
        EXPECT_TRUE(remessas.entryList(QDir::Files | QDir::Hidden).isEmpty());
    }
}

// The numbers a run's titles hold are read, as numbers, before any is handed out: a signed counter is not
// a number (it gave 2, 1, 0, 1, 2, 3), " 8" and "0008" are the same 8 and stop the run naming both titles,
// "000" holds none, and the counter steps over every number a title of the run holds (a later title's
// 201 went out twice).
TEST_F(GeracaoBoletos, NossoNumerosDoLoteLidosAntesDeNumerar) {
    struct TProprio {
        int dia;
        const char* numero;
    };
    const QString cliente =
        Valor(QStringLiteral("SELECT NOME FROM CAD_CLIENTES WHERE CODIGO=:C"), 3).toString().trimmed();
    const struct {
        const char* contador;
        std::vector<TProprio> titulos;
        std::vector<qint64> numeros; // one per title, when the run goes through
        const char* contadorFinal;
        QString erro;
    } casos[] = {
        {"-3",
         {{10, ""}, {11, ""}, {12, ""}, {13, ""}, {14, ""}, {15, ""}},
         {},
         "-3",
         QStringLiteral(
             "Configuração do boleto \"BRADESCO - AG: 1234-5 - CEDENTE: 1234567-6 - CARTEIRA: 9\", "
             "contador do nosso número \"-3\": não é um número. Corrija-o no cadastro da conta "
             "corrente antes de gerar boletos ou remessas.")},
        {"41",
         {{10, " 8"}, {11, "0008"}},
         {},
         "41",
         QStringLiteral(
             "Os títulos \"NN/1\" de %1, vencimento 10/01/2030, e \"NN/2\" de %1, vencimento "
             "11/01/2030, têm o mesmo nosso número, 8. Corrija um deles no contas a receber antes de "
             "gerar boletos ou remessas.")
             .arg(cliente)},
        {"200", {{10, ""}, {20, "201"}}, {202, 201}, "00000000202", {}},
        {"41", {{10, ""}, {11, "000"}, {12, "43"}, {13, ""}}, {42, 44, 43, 45}, "00000000045", {}},
    };
    const QDir remessas(Caminhos::Caminho(QStringLiteral("Boletos/Remessa")));
    for (const auto& c : casos) {
        SCOPED_TRACE(testing::Message()
                     << "contador " << c.contador << ", " << c.titulos.size() << " títulos");
        Con().ExecSQL(QStringLiteral("DELETE FROM FIN_CONTA_CORRENTE WHERE CODIGO=2"));
        Con().ExecSQL(QStringLiteral("DELETE FROM FIN_CTARECEBER WHERE VENCIMENTO>='2030-01-01'"));
        PrepararBradesco(Con(), QString::fromLatin1(c.contador));
        std::vector<int> receber;
        for (std::size_t i = 0; i < c.titulos.size(); ++i)
            receber.push_back(NovoReceber(Con(), QDate(2030, 1, c.titulos[i].dia),
                                          QStringLiteral("NN/%1").arg(i + 1),
                                          QString::fromLatin1(c.titulos[i].numero)));
        TVzBoleto boleto;
        TGeracaoBoletos geracao(Con(), boleto);
        const auto remessa = [&] {
            geracao.GerarRemessa(Configuracao, Periodo(1), EmpresaDaRemessa(), TVzLayoutRemessa::c400, {});
        };
        if (!c.erro.isEmpty()) {
            EXPECT_EQ(MensagemDoErro(remessa).toStdString(), c.erro.toStdString());
            EXPECT_TRUE(remessas.entryList(QDir::Files | QDir::Hidden).isEmpty());
        } else {
            remessa();
        }
        for (std::size_t i = 0; i < receber.size(); ++i) {
            const ResultSet r = Con().Query(
                QStringLiteral("SELECT NOSSONUMERO, GERARREMESSA FROM FIN_CTARECEBER WHERE CODIGO=:C"),
                {{QStringLiteral("C"), receber[i]}});
            const QString numero = r.Linhas[0][0].toString();
            if (c.erro.isEmpty()) {
                EXPECT_EQ(numero.size(), 11) << numero.toStdString();
                EXPECT_EQ(numero.toLongLong(), c.numeros[i]) << i;
                EXPECT_EQ(r.Linhas[0][1].toString().toStdString(), "S");
            } else {
                EXPECT_EQ(numero.toStdString(), c.titulos[i].numero) << i;
                EXPECT_EQ(r.Linhas[0][1].toString().toStdString(), "N");
            }
        }
        EXPECT_EQ(
            Valor(QStringLiteral("SELECT PROXIMONOSSONUMERO FROM FIN_CONTA_CORRENTE_BOLETO WHERE CODIGO=:C"),
                  Configuracao)
                .toString()
                .toStdString(),
            c.contadorFinal);
        for (const QString& f : remessas.entryList(QDir::Files | QDir::Hidden))
            QFile::remove(remessas.filePath(f));
    }
}

// A title numbered or remitted at one bank is that bank's: with Banco do Brasil (the demo's configuration 1)
// and Bradesco, the Bradesco run listed, numbered and remitted again the titles of a BB remittance, the BB
// number re-padded to 11 digits and the remittance overwritten. A title remitted before the account was
// kept takes its remittance's; one only printed then is listed under both, as it was.
TEST_F(GeracaoBoletos, TituloDeUmBancoNaoVaiParaOutro) {
    PrepararBradesco(Con());
    constexpr int BB = 1;
    const int remetido = NovoReceber(Con(), QDate(2030, 1, 10), QStringLiteral("BB/1"));
    const int antigo = NovoReceber(Con(), QDate(2030, 1, 12), QStringLiteral("BB/3"));
    TVzBoleto boleto;
    TGeracaoBoletos geracao(Con(), boleto);
    const QStringList arquivos =
        geracao.GerarRemessa(BB, Periodo(1), EmpresaDaRemessa(), TVzLayoutRemessa::c400, {});
    ASSERT_EQ(arquivos.size(), 1);
    QFile::remove(arquivos[0]);
    const int impresso = NovoReceber(Con(), QDate(2030, 1, 11), QStringLiteral("BB/2"));
    TVzBoletoFCFortes fc;
    boleto.SetVzBoletoFC(&fc);
    fc.SetFiltro(TVzBoletoFCFiltro::fiPDF);
    fc.SetNomeArquivo(pasta.filePath(QStringLiteral("bb.pdf")));
    EXPECT_EQ(geracao.GerarBoletos(BB, Periodo(1), EmpresaDaRemessa()), 3);
    // Numbered and remitted before the account was kept with the title.
    Con().ExecSQL(QStringLiteral("UPDATE FIN_CTARECEBER SET CONTA_BOLETO=NULL WHERE CODIGO=:C"),
                  {{QStringLiteral("C"), antigo}});
    // Printed before the account was kept, never remitted.
    const int solto = NovoReceber(Con(), QDate(2030, 1, 13), QStringLiteral("LIVRE"), QStringLiteral("7"));
    Con().ExecSQL(QStringLiteral("UPDATE FIN_CTARECEBER SET GERARBOLETO='S' WHERE CODIGO=:C"),
                  {{QStringLiteral("C"), solto}});

    const auto estado = [&](int codigo) {
        return Valor(QStringLiteral("SELECT NOSSONUMERO || '/' || GERARBOLETO || GERARREMESSA || '/' || "
                                    "COALESCE(REMESSA, 0) || '/' || COALESCE(CONTA_BOLETO, 0) FROM "
                                    "FIN_CTARECEBER WHERE CODIGO=:C"),
                     codigo)
            .toString();
    };
    const int doBB[] = {remetido, impresso, antigo};
    QStringList antes;
    for (const int r : doBB) {
        antes << estado(r);
        EXPECT_EQ(estado(r).section(u'/', 0, 0).size(), 10) << estado(r).toStdString();
    }
    const auto listados = [&](int configuracao) {
        Dataset ds(&Con());
        TGeracaoBoletos::AbrirBoletos(ds, configuracao, Periodo(1));
        QStringList documentos;
        for (ds.First(); !ds.Eof(); ds.Next())
            documentos << ds.FieldByName(QStringLiteral("DOCUMENTO")).AsString();
        return documentos.join(u' ');
    };
    EXPECT_EQ(listados(BB), QStringLiteral("BB/1 BB/2 BB/3 LIVRE"));
    EXPECT_EQ(listados(Configuracao), QStringLiteral("LIVRE"));

    fc.SetNomeArquivo(pasta.filePath(QStringLiteral("bradesco.pdf")));
    EXPECT_EQ(geracao.GerarBoletos(Configuracao, Periodo(1), EmpresaDaRemessa()), 1);
    const QStringList bradesco =
        geracao.GerarRemessa(Configuracao, Periodo(1), EmpresaDaRemessa(), TVzLayoutRemessa::c400, {});
    ASSERT_EQ(bradesco.size(), 1);
    QFile f(bradesco[0]);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray texto = f.readAll();
    EXPECT_EQ(texto.count("\n1"), 1) << texto.constData();
    EXPECT_TRUE(texto.contains("LIVRE"));
    EXPECT_FALSE(texto.contains("BB/"));
    f.close();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(estado(doBB[i]), antes[i]);
    EXPECT_EQ(estado(solto).section(u'/', 0, 0), QStringLiteral("00000000007"));
    EXPECT_TRUE(estado(solto).endsWith(QStringLiteral("/2")));

    // Printed again at its own bank it keeps its number; the one Bradesco numbered is not listed there.
    fc.SetNomeArquivo(pasta.filePath(QStringLiteral("bb2.pdf")));
    EXPECT_EQ(geracao.GerarBoletos(BB, Periodo(1), EmpresaDaRemessa()), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(estado(doBB[i]).section(u'/', 0, 0), antes[i].section(u'/', 0, 0));
    EXPECT_EQ(listados(BB), QStringLiteral("BB/1 BB/2 BB/3"));
}

// The counter skips every number a receivable of the company holds, compared as a number, outside the run
// too: a number typed ahead of the counter on a receivable due later was handed out again. Another
// company's numbers and a text that is no number are not in the way.
TEST_F(GeracaoBoletos, ContadorPulaNumeroDigitadoForaDoLote) {
    const struct {
        std::vector<std::pair<int, const char*>> fora; // company, number of a receivable due in March
        qint64 numero;                                 // the January title's
    } casos[] = {
        {{{1, "42"}}, 43},
        {{{1, "0042"}, {1, " 43"}, {1, "ABC"}, {1, "45"}}, 44},
        {{{2, "42"}}, 42},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.numero);
        Con().ExecSQL(QStringLiteral("DELETE FROM FIN_CONTA_CORRENTE WHERE CODIGO=2"));
        Con().ExecSQL(QStringLiteral("DELETE FROM FIN_CTARECEBER WHERE VENCIMENTO>='2030-01-01'"));
        PrepararBradesco(Con());
        for (const auto& [empresa, numero] : c.fora) {
            const int r =
                NovoReceber(Con(), QDate(2030, 3, 10), QStringLiteral("MAR"), QString::fromLatin1(numero));
            Con().ExecSQL(QStringLiteral("UPDATE FIN_CTARECEBER SET EMPRESA=:E WHERE CODIGO=:C"),
                          {{QStringLiteral("E"), empresa}, {QStringLiteral("C"), r}});
        }
        const int r = NovoReceber(Con(), QDate(2030, 1, 10), QStringLiteral("JAN"));
        TVzBoleto boleto;
        TGeracaoBoletos geracao(Con(), boleto);
        const QStringList arquivos =
            geracao.GerarRemessa(Configuracao, Periodo(1), EmpresaDaRemessa(), TVzLayoutRemessa::c400, {});
        for (const QString& a : arquivos)
            QFile::remove(a);
        EXPECT_EQ(Valor(QStringLiteral("SELECT NOSSONUMERO FROM FIN_CTARECEBER WHERE CODIGO=:C"), r)
                      .toString()
                      .toLongLong(),
                  c.numero);
        EXPECT_EQ(Valor(QStringLiteral("SELECT PROXIMONOSSONUMERO FROM FIN_CONTA_CORRENTE_BOLETO WHERE "
                                       "CODIGO=:C"),
                        Configuracao)
                      .toString()
                      .toLongLong(),
                  c.numero);
    }
}

// Every bank the boleto run serves prints a barcode a reader decodes to the bank's own code, from what a
// boleto configuration holds.
TEST_F(GeracaoBoletos, CadaBancoDaConfiguracaoImprimeBarrasLegiveis) {
    const TContaBanco casos[] = {
        {"BB convênio 4", 1, "1234", "5", "12345", "6", "18", "1234"},
        {"BB convênio 6", 1, "1234", "5", "12345", "6", "18", "123456"},
        {"BB convênio 7", 1, "1234", "5", "12345", "6", "17", "1234567"},
        {"Santander", 33, "1234", "5", "1234567", "0", "101", ""},
        {"Santander 353", 353, "1234", "5", "1234567", "0", "101", ""},
        {"Banrisul", 41, "1102", "", "900015046", "7", "1", "1102900015046"},
        {"Caixa", 104, "1234", "", "123456", "6", "RG", ""},
        {"Itaú", 341, "57", "", "12345", "6", "109", ""},
        {"Mercantil", 389, "1234", "5", "123456789", "6", "11", ""},
        {"Sicredi", 748, "100", "12", "34567", "6", "1", ""},
        {"Sicoob", 756, "1234", "5", "123456", "6", "1", ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        ConfigurarBanco(c);
        NovoReceber(Con(), QDate(2030, 1, 10), QStringLiteral("55/1"));
        TVzBoleto boleto;
        const QString pdf = BoletosEmPdf(boleto, QString::fromUtf8(c.caso));
        ASSERT_EQ(boleto.ListadeBoletos().Count(), 1);
        const QString codigo = boleto.Banco().MontarCodigoBarras(boleto.ListadeBoletos()[0]);
        EXPECT_EQ(BarrasDaPaginaPdf(pdf, 1), codigo.toLatin1());
        if (c.banco == 1) {
            EXPECT_EQ(boleto.Cedente().Convenio(), QString::fromLatin1(c.convenio));
        }
    }
}

} // namespace
