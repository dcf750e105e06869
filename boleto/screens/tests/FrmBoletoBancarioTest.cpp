#include "boleto/screens/FrmBoletoBancario.h"

#include "app/Global.h"
#include "app/Parametros.h"
#include "app/Sistema.h"
#include "app/Telas.h"
#include "boleto/VzBoleto.h"
#include "boleto/print/VzBoletoFCFortes.h"
#include "boleto/geracao/GeracaoBoletos.h"
#include "boleto/screens/RegistroTelas.h"
#include "nfe/issuing/BaseDados.h"
#include "platform/core/Caminhos.h"
#include "platform/db/Dataset.h"
#include "platform/ui/dbcontroles/DBGrade.h"
#include "testsupport/FerramentasPdf.h"
#include "testsupport/InstalacaoTeste.h"
#include "testsupport/ServidorFirebird.h"
#include "testsupport/app/SessaoTeste.h"
#include "testsupport/main/ProcessoFilho.h"
#include "testsupport/ui/MensageiroTeste.h"

#include "platform/ui/lookupedit/IDBEditDialog.h"
#include "platform/ui/searchdialog/FrmEstSearchDialog.h"
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>
#include <QThread>
#include <QTimer>

namespace {

constexpr int Configuracao = 2;

// A Bradesco configuration of company 1 (counter 41) and receivables due in 2030, away from the demo's.
void PrepararBradesco(Connection& con, const QString& contador = QStringLiteral("41"), int banco = 237) {
    con.ExecSQL(
        QStringLiteral("INSERT INTO FIN_CONTA_CORRENTE (CODIGO, EMPRESA, BANCO, AGENCIA, CTA_CORRENTE) "
                       "VALUES (2, 1, 237, '1234', '1234567')"));
    con.ExecSQL(
        QStringLiteral("INSERT INTO FIN_CONTA_CORRENTE_BOLETO (CODIGO, BANCO, BANCONOME, AGENCIA, "
                       "AGENCIADIGITO, CEDENTECODIGO, DIGITO, CARTEIRA, PROXIMONOSSONUMERO, INSTRUCOES, "
                       "TIPOINSCRICAO, NOME_CEDENTE, CONVENIO) VALUES (2, :B, 'BRADESCO', '1234', '5', "
                       "'1234567', '6', '9', :N, 'Não receber após o vencimento.', 'J', "
                       "'VELORA COMERCIO DE FERRAGENS LTDA', '')"),
        {{QStringLiteral("B"), banco}, {QStringLiteral("N"), contador}});
}

int NovoReceber(Connection& con, const QDate& vencimento, const QString& documento,
                const QString& nossoNumero = {}, int cliente = 3,
                const QString& valor = QStringLiteral("150")) {
    return con
        .QueryValue(QStringLiteral("INSERT INTO FIN_CTARECEBER (EMPRESA, CLIENTE, DATA, VENCIMENTO, VALOR, "
                                   "DOCUMENTO, NOSSONUMERO) VALUES (1, :C, '2029-12-20', :V, :VALOR, :D, :N) "
                                   "RETURNING CODIGO"),
                    {{QStringLiteral("C"), cliente},
                     {QStringLiteral("V"), vencimento},
                     {QStringLiteral("VALOR"), valor.toLongLong()},
                     {QStringLiteral("D"), documento},
                     {QStringLiteral("N"), nossoNumero.isEmpty() ? QVariant() : QVariant(nossoNumero)}})
        .toInt();
}

TFiltroBoletos Periodo(int mes) {
    TFiltroBoletos f;
    f.Inicial = QDate(2030, mes, 1);
    f.Final = QDate(2030, mes, 28);
    return f;
}

class BoletoBancario : public TSessaoDemo {
protected:
    void SetUp() override {
        TSessaoDemo::SetUp();
        CarregarParametros();
        dados = std::make_unique<TBaseDados>(Con());
        dados->ReabrirParametros(1);
        BaseDados = dados.get();
    }
    void TearDown() override {
        BaseDados = nullptr;
        dados.reset();
        TSessaoDemo::TearDown();
    }

    // The screen with the Bradesco configuration chosen, the period of January 2030 typed, and printing
    // going to a PDF.
    std::unique_ptr<TFrmBoletoBancario> Tela() {
        auto tela = std::make_unique<TFrmBoletoBancario>();
        tela->ComboCedentes->setCurrentIndex(tela->ComboCedentes->findData(Configuracao));
        tela->dtInicial->setText(QStringLiteral("01/01/2030"));
        tela->dtFinal->setText(QStringLiteral("31/01/2030"));
        tela->VzBoletoFC->SetFiltro(TVzBoletoFCFiltro::fiPDF);
        tela->VzBoletoFC->SetNomeArquivo(pasta.filePath(QStringLiteral("boletos.pdf")));
        return tela;
    }
    QVariant Valor(const QString& sql, int codigo) {
        return Con().QueryValue(sql, {{QStringLiteral("C"), codigo}});
    }
    QString NossoNumero(int codigo) {
        return Valor(QStringLiteral("SELECT NOSSONUMERO FROM FIN_CTARECEBER WHERE CODIGO=:C"), codigo)
            .toString();
    }
    QString Marca(int codigo, const char* coluna) {
        return Valor(
                   QStringLiteral("SELECT %1 FROM FIN_CTARECEBER WHERE CODIGO=:C").arg(QLatin1String(coluna)),
                   codigo)
            .toString();
    }
    QString Contador() {
        return Valor(
                   QStringLiteral("SELECT PROXIMONOSSONUMERO FROM FIN_CONTA_CORRENTE_BOLETO WHERE CODIGO=:C"),
                   Configuracao)
            .toString();
    }

    std::unique_ptr<TBaseDados> dados;
    TMensageiroTeste::Instalado duplo;
    QTemporaryDir pasta;
};

// Rows A (no number), B (500) and C (no number) with the counter at 41: 42, 500, 501; every page's
// barcode reads back as its title's; the marks and the counter are written once the PDF exists.
TEST_F(BoletoBancario, NumeracaoCorrenteNuncaVoltaEImprimeBarrasLegiveis) {
    PrepararBradesco(Con());
    const int a = NovoReceber(Con(), QDate(2030, 1, 10), QStringLiteral("123/1"));
    const int b = NovoReceber(Con(), QDate(2030, 1, 11), QStringLiteral("123/2"), QStringLiteral("500"));
    const int c = NovoReceber(Con(), QDate(2030, 1, 12), QStringLiteral("123/3"));
    auto tela = Tela();
    tela->BtnPesquisar->click();
    EXPECT_EQ(tela->windowTitle(), QStringLiteral("Boleto Bancário [Gerar e Imprimir] (3 registros )"));
    EXPECT_EQ(tela->LblTotal->text(), QStringLiteral("R$450,00"));
    EXPECT_EQ(tela->GridViewBoletos->model()->headerData(3, Qt::Horizontal).toString(),
              QStringLiteral("Nosso Numero"));

    tela->BtnImprimir->click();
    ASSERT_TRUE(duplo->Mensagens.isEmpty()) << duplo->Textos().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(NossoNumero(a), QStringLiteral("00000000042"));
    EXPECT_EQ(NossoNumero(b), QStringLiteral("00000000500"));
    EXPECT_EQ(NossoNumero(c), QStringLiteral("00000000501"));
    EXPECT_EQ(Contador(), QStringLiteral("00000000501"));
    for (int codigo : {a, b, c})
        EXPECT_EQ(Marca(codigo, "GERARBOLETO"), QStringLiteral("S"));
    EXPECT_EQ(tela->ProgressBar->value(), 0);

    const QString pdf = pasta.filePath(QStringLiteral("boletos.pdf"));
    const QStringList paginas = PaginasPdf(pdf);
    ASSERT_EQ(paginas.size(), 3);
    TVzBoleto& boleto = *tela->VzBoleto1;
    ASSERT_EQ(boleto.ListadeBoletos().Count(), 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const TVzTitulo& t = boleto.ListadeBoletos()[i];
        const QString codigo = boleto.Banco().MontarCodigoBarras(t);
        EXPECT_EQ(BarrasDaPaginaPdf(pdf, i + 1), codigo.toLatin1());
        EXPECT_TRUE(paginas[i].contains(boleto.Banco().MontarLinhaDigitavel(codigo, t)));
        EXPECT_TRUE(paginas[i].contains(QStringLiteral("Recibo do Pagador")));
        EXPECT_TRUE(paginas[i].contains(QStringLiteral("VELORA COMERCIO DE FERRAGENS LTDA - CNPJ: ")));
        EXPECT_TRUE(paginas[i].contains(QStringLiteral("Não receber após o vencimento.")));
    }
    // The grid shows the marks after the run.
    EXPECT_EQ(tela->db_ViewBoletos->FieldByName(QStringLiteral("GERARBOLETO")).AsString(),
              QStringLiteral("S"));
}

// A run that fails marks nothing and leaves the counter: a number that comes out as zero, an unknown
// bank, a barcode the bank cannot build, no configuration chosen.
TEST_F(BoletoBancario, FalhaNaoMarcaNadaNemMoveOContador) {
    const struct {
        const char* caso;
        const char* contador;
        int banco;
        const char* valor;
        bool escolher;
        const char* mensagem;
    } casos[] = {
        {"número zero", "-1", 237, "150", true, "Campo Nosso Numero esta zerado. Corrija o problema. "},
        {"banco desconhecido", "41", 999, "150", true, "Banco não definido, impossivel listar boleto"},
        {"valor que não cabe no código", "41", 237, "123456789012", true,
         "O valor 123456789012,00 não cabe no campo \"Valor do documento\" (10 posições)."},
        {"sem configuração", "41", 237, "150", false, "Selecione \"Configuração do Boleto\" "},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        Con().ExecSQL(QStringLiteral("DELETE FROM FIN_CONTA_CORRENTE WHERE CODIGO=2"));
        Con().ExecSQL(QStringLiteral("DELETE FROM FIN_CTARECEBER WHERE VENCIMENTO>='2030-01-01'"));
        PrepararBradesco(Con(), QString::fromLatin1(c.contador), c.banco);
        const int r = NovoReceber(Con(), QDate(2030, 1, 10), QStringLiteral("9/1"), {}, 3,
                                  QString::fromLatin1(c.valor));
        auto tela = Tela();
        if (!c.escolher) tela->ComboCedentes->setCurrentIndex(-1);
        duplo->Mensagens.clear();
        for (QPushButton* botao : {tela->BtnImprimir, tela->BtnRemessa}) {
            if (botao == tela->BtnRemessa && c.banco == 237 && c.escolher)
                continue; // remittance has no such check
            botao->click();
            ASSERT_FALSE(duplo->Mensagens.isEmpty());
            EXPECT_TRUE(duplo->Mensagens.last().texto.endsWith(QString::fromUtf8(c.mensagem)))
                << duplo->Mensagens.last().texto.toStdString();
            EXPECT_EQ(NossoNumero(r), QString());
            EXPECT_EQ(Marca(r, "GERARBOLETO"), QStringLiteral("N"));
            EXPECT_EQ(Marca(r, "GERARREMESSA"), QStringLiteral("N"));
            EXPECT_EQ(Contador(), QString::fromLatin1(c.contador));
        }
        EXPECT_FALSE(QFileInfo::exists(pasta.filePath(QStringLiteral("boletos.pdf"))));
    }
}

// CNAB 240 for Bradesco: the day's file of 240-character lines, the marks, the message; a second run on
// the same day gets a file of its own and leaves the first as it was.
TEST_F(BoletoBancario, RemessaDoDiaESegundaRemessaEmArquivoProprio) {
    PrepararBradesco(Con());
    const int a = NovoReceber(Con(), QDate(2030, 1, 10), QStringLiteral("77/1"));
    auto tela = Tela();
    EXPECT_TRUE(tela->RbCNAB240->isChecked());
    tela->BtnRemessa->click();
    const QString nome = QDate::currentDate().toString(QStringLiteral("yyyyMMdd")) + QStringLiteral(".rem");
    ASSERT_EQ(duplo->Textos().size(), 1);
    EXPECT_TRUE(duplo->Textos()[0].endsWith(QStringLiteral("O arquivo ") + nome +
                                            QStringLiteral(" foi gerado com sucesso.")))
        << duplo->Textos()[0].toStdString();
    const QString pasta = Caminhos::Caminho(QStringLiteral("Boletos/Remessa"));
    QFile primeiro(pasta + QLatin1Char('/') + nome);
    ASSERT_TRUE(primeiro.open(QIODevice::ReadOnly));
    const QByteArray conteudo = primeiro.readAll();
    primeiro.close();
    const QList<QByteArray> linhas = conteudo.split('\n');
    ASSERT_GE(linhas.size(), 5);
    for (const QByteArray& l : linhas.mid(0, linhas.size() - 1))
        EXPECT_EQ(l.size(), 241) << l.constData(); // 240 and the CR
    EXPECT_EQ(Marca(a, "GERARREMESSA"), QStringLiteral("S"));
    EXPECT_EQ(NossoNumero(a), QStringLiteral("00000000042"));

    const int b = NovoReceber(Con(), QDate(2030, 1, 11), QStringLiteral("77/2"));
    tela->BtnRemessa->click();
    const QString segundo =
        QDate::currentDate().toString(QStringLiteral("yyyyMMdd")) + QStringLiteral("_02.rem");
    ASSERT_EQ(duplo->Textos().size(), 2);
    EXPECT_TRUE(duplo->Textos()[1].endsWith(QStringLiteral("O arquivo ") + segundo +
                                            QStringLiteral(" foi gerado com sucesso.")));
    EXPECT_TRUE(QFileInfo::exists(pasta + QLatin1Char('/') + segundo));
    ASSERT_TRUE(primeiro.open(QIODevice::ReadOnly));
    EXPECT_EQ(primeiro.readAll(), conteudo);
    EXPECT_EQ(NossoNumero(b), QStringLiteral("00000000043"));
    EXPECT_EQ(Contador(), QStringLiteral("00000000043"));
}

// Numbers above 2,147,483,647 (and above 2^32) stay exact through the counter and the titles in the
// database, the remittance lines and the printed barcodes.
TEST_F(BoletoBancario, NossoNumeroAcimaDoInteiroFicaExato) {
    PrepararBradesco(Con(), QStringLiteral("2147483647"));
    const int a = NovoReceber(Con(), QDate(2030, 1, 10), QStringLiteral("88/1"));
    const int b =
        NovoReceber(Con(), QDate(2030, 1, 11), QStringLiteral("88/2"), QStringLiteral("98765432109"));
    const int c = NovoReceber(Con(), QDate(2030, 1, 12), QStringLiteral("88/3"));
    const QStringList esperados = {QStringLiteral("02147483648"), QStringLiteral("98765432109"),
                                   QStringLiteral("98765432110")};
    auto tela = Tela();
    tela->BtnRemessa->click();
    ASSERT_EQ(duplo->Textos().size(), 1);
    ASSERT_TRUE(duplo->Textos()[0].endsWith(QStringLiteral(" foi gerado com sucesso.")))
        << duplo->Textos()[0].toStdString();
    EXPECT_EQ((QStringList{NossoNumero(a), NossoNumero(b), NossoNumero(c)}), esperados);
    EXPECT_EQ(Contador(), esperados.last());
    QFile remessa(Caminhos::Caminho(QStringLiteral("Boletos/Remessa")) + QLatin1Char('/') +
                  QDate::currentDate().toString(QStringLiteral("yyyyMMdd")) + QStringLiteral(".rem"));
    ASSERT_TRUE(remessa.open(QIODevice::ReadOnly));
    const QByteArray linhas = remessa.readAll();
    for (const QString& numero : esperados)
        EXPECT_TRUE(linhas.contains(numero.toLatin1())) << numero.toStdString();

    tela->BtnImprimir->click();
    const QString pdf = pasta.filePath(QStringLiteral("boletos.pdf"));
    TVzBoleto& boleto = *tela->VzBoleto1;
    ASSERT_EQ(boleto.ListadeBoletos().Count(), 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const TVzTitulo& t = boleto.ListadeBoletos()[i];
        const QString barras = boleto.Banco().MontarCodigoBarras(t);
        EXPECT_TRUE(barras.contains(esperados[i])) << barras.toStdString();
        EXPECT_EQ(BarrasDaPaginaPdf(pdf, i + 1), barras.toLatin1());
    }
    EXPECT_EQ(Contador(), esperados.last());
}

// The grid and the remittance keep to the session's company and, when asked, to one customer.
TEST_F(BoletoBancario, FiltroPorClienteEEmpresa) {
    PrepararBradesco(Con());
    NovoReceber(Con(), QDate(2030, 1, 10), QStringLiteral("C3"), {}, 3);
    NovoReceber(Con(), QDate(2030, 1, 10), QStringLiteral("C2"), {}, 2);
    Con().ExecSQL(
        QStringLiteral("INSERT INTO FIN_CTARECEBER (EMPRESA, CLIENTE, DATA, VENCIMENTO, VALOR, DOCUMENTO) "
                       "VALUES (2, 3, '2029-12-20', '2030-01-10', 10, 'FILIAL')"));
    auto tela = Tela();
    tela->BtnPesquisar->click();
    EXPECT_EQ(tela->db_ViewBoletos->RecordCount(), 2);
    tela->chkCliente->click();
    EXPECT_TRUE(tela->EditCliente->isEnabled());
    tela->EditCliente->SetText(QStringLiteral(" 3 "));
    tela->BtnPesquisar->click();
    EXPECT_EQ(tela->db_ViewBoletos->RecordCount(), 1);
    EXPECT_EQ(tela->db_ViewBoletosRemessas->RecordCount(), 1);
    EXPECT_EQ(tela->db_ViewBoletos->FieldByName(QStringLiteral("DOCUMENTO")).AsString(),
              QStringLiteral("C3"));
    tela->BtnRemessa->click();
    EXPECT_EQ(Con()
                  .QueryValue(QStringLiteral("SELECT COUNT(*) FROM FIN_CTARECEBER WHERE GERARREMESSA='S' AND "
                                             "VENCIMENTO>='2030-01-01'"))
                  .toInt(),
              1);
    // The other company's configuration is not offered.
    GSistema->SetEmpresa(2);
    TFrmBoletoBancario filial;
    EXPECT_EQ(filial.ComboCedentes->findData(Configuracao), -1);
    RegistrarTelasBoleto();
    EXPECT_TRUE(TelaRegistrada(QStringLiteral("TFrmBoletoBancario")));
}

TEnderecoEmpresa EmpresaDaRemessa() {
    TEnderecoEmpresa empresa;
    empresa.CNPJ = QStringLiteral("11.222.333/0001-81");
    return empresa;
}

// The payer's kind and district come from the customer: a company's CNPJ is declared as a company, a
// person's CPF as a person, in the 400 detail (219-220) and the 240 segment Q (18, district 114-128).
TEST_F(BoletoBancario, PagadorPessoaEBairroDoCliente) {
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

// The child of the crash test: a CNAB 400 remittance of January 2030, through the test's Firebird server,
// that stops itself where VELORA_REMESSA_PARADA says: "antes-commit" (the file flushed under its
// temporary name, nothing committed) or "antes-renomear" (committed, the file not yet under its name).
int RemessaInterrompida() {
    CriarObjetosGlobais();
    ConnectionParams parametros;
    parametros.Server = QStringLiteral("127.0.0.1");
    parametros.Porta = qEnvironmentVariableIntValue("VELORA_REMESSA_PORTA");
    parametros.Database = qEnvironmentVariable("VELORA_REMESSA_BANCO");
    parametros.Senha = qEnvironmentVariable("VELORA_REMESSA_SENHA");
    Connection con;
    con.Open(parametros);
    GConexao = &con;
    TVzBoleto boleto;
    TGeracaoBoletos geracao(con, boleto);
    if (qgetenv("VELORA_REMESSA_PARADA") == "antes-commit")
        geracao.AposSaida = &ProcessoFilho::Morrer;
    else
        geracao.AntesRenomear = &ProcessoFilho::Morrer;
    geracao.GerarRemessa(Configuracao, Periodo(1), EmpresaDaRemessa(), TVzLayoutRemessa::c400,
                         QStringLiteral("Pagável em qualquer banco"));
    return 3; // the run was to stop before this
}
const bool RemessaInterrompidaRegistrada =
    ProcessoFilho::Registrar("remessa-interrompida", &RemessaInterrompida);

// A remittance killed before its commit, or between the commit and the rename: the rerun leaves one
// file, under the day's name, whose titles carry the numbers 42 to 44 once each, and no temporary file.
// A committed remittance is written again with every title it was given, also one settled since.
TEST(RemessaInterrompida, RerunNaoRepeteNumerosNemTitulos) {
    ASSERT_TRUE(RemessaInterrompidaRegistrada);
    ASSERT_TRUE(TServidorFirebird::Disponivel());
    TInstalacaoTeste instalacao;
    auto demo = TBancoTeste::Demo();
    TServidorFirebird servidor(demo->Arquivo());
    CriarObjetosGlobais();
    ConnectionParams parametros = servidor.Parametros();
    // The killed run's rows stay locked until the server has noticed its end and undone its work, which a
    // loaded machine can make take longer than the usual lock wait: the rerun waits for them, as a seat
    // would after a crash of another, instead of failing on the lock.
    parametros.LockTimeoutSegundos = 120;
    Connection con;
    con.Open(parametros);
    GConexao = &con;
    PrepararBradesco(con);
    const QList<int> titulos = {NovoReceber(con, QDate(2030, 1, 10), QStringLiteral("R/1")),
                                NovoReceber(con, QDate(2030, 1, 11), QStringLiteral("R/2")),
                                NovoReceber(con, QDate(2030, 1, 12), QStringLiteral("R/3"))};
    const auto valor = [&con](const QString& sql, int codigo = 0) {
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
        con.ExecSQL(QStringLiteral("UPDATE FIN_CTARECEBER SET GERARREMESSA='N', NOSSONUMERO=NULL, REMESSA=NULL "
                                   "WHERE VENCIMENTO>='2030-01-01'"));
        con.ExecSQL(QStringLiteral("DELETE FROM FIN_REMESSA"));
        con.ExecSQL(QStringLiteral("UPDATE FIN_CONTA_CORRENTE_BOLETO SET PROXIMONOSSONUMERO='41'"));
        for (const QString& f : arquivos())
            QFile::remove(pasta.filePath(f));

        QProcessEnvironment variaveis;
        variaveis.insert(QStringLiteral("VELORA_REMESSA_PORTA"), QString::number(parametros.Porta));
        variaveis.insert(QStringLiteral("VELORA_REMESSA_BANCO"), parametros.Database);
        variaveis.insert(QStringLiteral("VELORA_REMESSA_SENHA"), parametros.Senha);
        variaveis.insert(QStringLiteral("VELORA_REMESSA_PARADA"), QString::fromLatin1(parada));
        const ProcessoFilho::TResultado filho = ProcessoFilho::Executar("remessa-interrompida", variaveis);
        ASSERT_TRUE(filho.Morto) << filho.Saida.toStdString();

        // What the crash left: a temporary file only, the marks committed or not.
        const bool comitada = QByteArray(parada) == "antes-renomear";
        ASSERT_EQ(arquivos().size(), 1);
        EXPECT_TRUE(arquivos()[0].startsWith(QLatin1Char('.') + nome)) << arquivos()[0].toStdString();
        EXPECT_EQ(marca(titulos[0]), comitada ? QStringLiteral("S") : QStringLiteral("N"));
        EXPECT_EQ(contador(), comitada ? QStringLiteral("00000000044") : QStringLiteral("41"));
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
        QFile arquivo(pasta.filePath(nome));
        ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
        QStringList numeros;
        for (const QByteArray& linha : arquivo.readAll().split('\n'))
            if (linha.startsWith('1')) numeros << QString::fromLatin1(linha.mid(70, 11));
        EXPECT_EQ(numeros, (QStringList{QStringLiteral("00000000042"), QStringLiteral("00000000043"),
                                        QStringLiteral("00000000044")}));
        EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM FIN_REMESSA WHERE CONCLUIDA='N'")),
                  QStringLiteral("0"));
    }
    GConexao = nullptr;
    LiberarObjetosGlobais();
}

// Two seats printing under one configuration at once: the second waits for the first's run and fails
// cleanly while it lasts; run again, it continues after the first's numbers.
TEST(BoletoBancarioDoisPostos, NuncaDistribuemOMesmoNumero) {
    ASSERT_TRUE(TServidorFirebird::Disponivel());
    TInstalacaoTeste instalacao;
    auto banco = TBancoTeste::Demo();
    TServidorFirebird servidor(banco->Arquivo());
    CriarObjetosGlobais();
    ConnectionParams parametros = servidor.Parametros();
    parametros.LockTimeoutSegundos = 1;
    Connection a, b;
    a.Open(parametros);
    b.Open(parametros);
    GConexao = &a;
    PrepararBradesco(a);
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
    geracaoA.AposSaida = [&] {
        try {
            geracaoB.GerarBoletos(Configuracao, Periodo(2), empresa);
        } catch (const EConflitoBloqueio& e) {
            erroB = e.Mensagem();
        }
    };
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
    GConexao = nullptr;
    LiberarObjetosGlobais();
}

// Every bank the screen serves prints a barcode a reader decodes to the bank's own code, from what a
// boleto configuration holds.
TEST_F(BoletoBancario, CadaBancoDaConfiguracaoImprimeBarrasLegiveis) {
    const struct {
        const char* caso;
        int banco;
        const char *agencia, *digitoAgencia, *cedente, *digito, *carteira, *convenio;
    } casos[] = {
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
        Con().ExecSQL(QStringLiteral("DELETE FROM FIN_CONTA_CORRENTE WHERE CODIGO=2"));
        Con().ExecSQL(QStringLiteral("DELETE FROM FIN_CTARECEBER WHERE VENCIMENTO>='2030-01-01'"));
        PrepararBradesco(Con());
        Con().ExecSQL(
            QStringLiteral("UPDATE FIN_CONTA_CORRENTE_BOLETO SET BANCO=:B, AGENCIA=:A, AGENCIADIGITO=:AD, "
                           "CEDENTECODIGO=:C, DIGITO=:D, CARTEIRA=:CA, CONVENIO=:CO WHERE CODIGO=2"),
            {{QStringLiteral("B"), c.banco},
             {QStringLiteral("A"), QString::fromLatin1(c.agencia)},
             {QStringLiteral("AD"), QString::fromLatin1(c.digitoAgencia)},
             {QStringLiteral("C"), QString::fromLatin1(c.cedente)},
             {QStringLiteral("D"), QString::fromLatin1(c.digito)},
             {QStringLiteral("CA"), QString::fromLatin1(c.carteira)},
             {QStringLiteral("CO"), QString::fromLatin1(c.convenio)}});
        NovoReceber(Con(), QDate(2030, 1, 10), QStringLiteral("55/1"));
        TVzBoleto boleto;
        TVzBoletoFCFortes fc;
        boleto.SetVzBoletoFC(&fc);
        fc.SetFiltro(TVzBoletoFCFiltro::fiPDF);
        const QString pdf = pasta.filePath(QString::fromUtf8(c.caso) + QStringLiteral(".pdf"));
        fc.SetNomeArquivo(pdf);
        TGeracaoBoletos geracao(Con(), boleto);
        EXPECT_EQ(geracao.GerarBoletos(Configuracao, Periodo(1), TFrmBoletoBancario::EnderecoEmpresa()), 1);
        ASSERT_EQ(boleto.ListadeBoletos().Count(), 1);
        const QString codigo = boleto.Banco().MontarCodigoBarras(boleto.ListadeBoletos()[0]);
        EXPECT_EQ(BarrasDaPaginaPdf(pdf, 1), codigo.toLatin1());
        if (c.banco == 1) {
            EXPECT_EQ(boleto.Cedente().Convenio(), QString::fromLatin1(c.convenio));
        }
    }
}

} // namespace

namespace {

// The configuration is chosen as a user does, with two clicks: on the list, then on its item; saving a
// configuration elsewhere reads the list again and keeps the choice.
TEST_F(BoletoBancario, ConfiguracaoEscolhidaComOMouse) {
    PrepararBradesco(Con());
    TFrmBoletoBancario tela;
    tela.resize(1200, 700);
    tela.show();
    QApplication::processEvents();
    QComboBox* lista = tela.ComboCedentes;
    const int linha = lista->findData(Configuracao);
    ASSERT_GE(linha, 0);
    lista->setCurrentIndex(-1);
    // The list ignores a release that comes sooner than a double click after it opens; a person's
    // second click comes later.
    const int intervalo = QApplication::doubleClickInterval();
    QApplication::setDoubleClickInterval(0);
    QTest::mouseClick(lista, Qt::LeftButton);
    QApplication::processEvents();
    QAbstractItemView* itens = lista->view();
    ASSERT_TRUE(itens->isVisible());
    const QRect item = itens->visualRect(itens->model()->index(linha, 0));
    QTest::mouseMove(itens->viewport(), item.center());
    QTest::mousePress(itens->viewport(), Qt::LeftButton, {}, item.center());
    QApplication::processEvents();
    QTest::mouseRelease(itens->viewport(), Qt::LeftButton, {}, item.center());
    QApplication::setDoubleClickInterval(intervalo);
    QApplication::processEvents();
    EXPECT_FALSE(itens->isVisible());
    EXPECT_EQ(lista->currentData().toInt(), Configuracao);
    // Focus leaving and coming back does not lose it.
    tela.EditLocalPagamento->setFocus();
    lista->setFocus();
    EXPECT_EQ(lista->currentData().toInt(), Configuracao);

    Dataset config(&Con());
    config.SetSQL(QStringLiteral("SELECT * FROM FIN_CONTA_CORRENTE_BOLETO WHERE CODIGO=2"));
    config.Open();
    config.Edit();
    config.FieldByName(QStringLiteral("CARTEIRA")).SetAsString(QStringLiteral("19"));
    config.Post();
    EXPECT_EQ(lista->currentData().toInt(), Configuracao);
    EXPECT_TRUE(lista->currentText().endsWith(QStringLiteral("CARTEIRA: 19"))) << lista->currentText().toStdString();
}

// "Abrir Pasta de Boletos" with no file manager on this computer says so, naming the folder.
TEST_F(BoletoBancario, AbrirPastaSemGerenciadorDeArquivosODiz) {
    const QByteArray caminho = qgetenv("PATH");
    qputenv("PATH", pasta.path().toUtf8()); // no xdg-open anywhere
    TFrmBoletoBancario tela;
    tela.BtnAbrirPasta->click();
    qputenv("PATH", caminho);
    const QString remessa = Caminhos::Caminho(QStringLiteral("Boletos/Remessa"));
    ASSERT_EQ(duplo->Mensagens.size(), 1);
    EXPECT_TRUE(duplo->Mensagens[0].texto.contains(QStringLiteral("gerenciador de arquivos")))
        << duplo->Mensagens[0].texto.toStdString();
    EXPECT_TRUE(duplo->Mensagens[0].texto.contains(remessa)) << duplo->Mensagens[0].texto.toStdString();
    EXPECT_TRUE(QDir(remessa).exists());
}

// The launcher gets the folder and runs on its own: its failing end and its noise reach nobody.
TEST_F(BoletoBancario, AbrirPastaEntregaAPastaAoLancador) {
    const QString recebido = pasta.filePath(QStringLiteral("recebido.txt"));
    QFile script(pasta.filePath(QStringLiteral("xdg-open")));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write(QStringLiteral("#!/bin/sh\nprintf '%s' \"$1\" > '%1'\necho ruido >&2\nexit 3\n")
                     .arg(recebido)
                     .toUtf8());
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QByteArray caminho = qgetenv("PATH");
    qputenv("PATH", pasta.path().toUtf8() + ":/usr/bin:/bin");
    TFrmBoletoBancario tela;
    tela.BtnAbrirPasta->click();
    qputenv("PATH", caminho);
    QElapsedTimer espera;
    espera.start();
    while (!QFile::exists(recebido) && espera.elapsed() < 30000)
        QThread::msleep(20);
    QThread::msleep(50); // the launcher writes, then closes
    QFile lido(recebido);
    ASSERT_TRUE(lido.open(QIODevice::ReadOnly));
    const QString entregue = QString::fromUtf8(lido.readAll());
    EXPECT_TRUE(entregue.startsWith(Caminhos::Caminho(QStringLiteral("Boletos/Remessa"))))
        << entregue.toStdString();
    EXPECT_TRUE(duplo->Mensagens.isEmpty()) << duplo->Textos().join(u'\n').toStdString();
}

// A close that arrives while the remittance is being made (the progress lets window events through) leaves
// the screen and its run alone: the file is made and the screen stays.
TEST_F(BoletoBancario, FecharDuranteARemessaNaoInterrompe) {
    PrepararBradesco(Con());
    const int a = NovoReceber(Con(), QDate(2030, 1, 10), QStringLiteral("78/1"));
    auto tela = Tela();
    tela->show();
    bool fechouNoMeio = true;
    QTimer::singleShot(0, [&] { fechouNoMeio = tela->close(); });
    tela->BtnRemessa->click();
    EXPECT_FALSE(fechouNoMeio);
    EXPECT_TRUE(tela->isVisible());
    ASSERT_EQ(duplo->Textos().size(), 1);
    EXPECT_TRUE(duplo->Textos()[0].endsWith(QStringLiteral(" foi gerado com sucesso.")))
        << duplo->Textos()[0].toStdString();
    EXPECT_EQ(Marca(a, "GERARREMESSA"), QStringLiteral("S"));
    EXPECT_TRUE(tela->close());
}

} // namespace
