#include "boleto/screens/FrmBoletoBancario.h"

#include "app/Global.h"
#include "app/Parametros.h"
#include "app/Sistema.h"
#include "app/Telas.h"
#include "app/Usuario.h"
#include "boleto/VzBoleto.h"
#include "boleto/geracao/tests/ReceberBoletoTeste.h"
#include "boleto/print/VzBoletoFCFortes.h"
#include "boleto/screens/RegistroTelas.h"
#include "business/finance/FrmContaCorrente.h"
#include "nfe/issuing/BaseDados.h"
#include "platform/core/Caminhos.h"
#include "platform/db/Dataset.h"
#include "platform/ui/dbcontroles/DBEdit.h"
#include "platform/ui/dbcontroles/DBGrade.h"
#include "platform/ui/frames/FrmFrameBotoes.h"
#include "testsupport/FerramentasPdf.h"
#include "testsupport/app/SessaoTeste.h"
#include "testsupport/ui/MensageiroTeste.h"
#include "testsupport/ui/VisualizacaoTeste.h"

#include "platform/ui/lookupedit/IDBEditDialog.h"
#include "platform/ui/searchdialog/FrmEstSearchDialog.h"
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QToolButton>

namespace {

using namespace ReceberBoletoTeste;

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

    // The screen with the Bradesco configuration (or the one given) chosen, the period of January 2030 typed,
    // and printing going to a PDF.
    std::unique_ptr<TFrmBoletoBancario> Tela(int configuracao = Configuracao) {
        auto tela = std::make_unique<TFrmBoletoBancario>();
        tela->ComboCedentes->setCurrentIndex(tela->ComboCedentes->findData(configuracao));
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

    // What the clerk is told after "Gerar Boletos", after the count.
    const QString Gravados =
        QStringLiteral("Os nossos números destes boletos estão gravados: um boleto que não foi impresso nem "
                       "salvo sai com o mesmo número quando gerado de novo.");

    std::unique_ptr<TBaseDados> dados;
    TMensageiroTeste::Instalado duplo;
    QTemporaryDir pasta;
};

// "Gerar Boletos" with the preview, as the clerk has it: the numbers were written only once the preview
// closed, so a boleto printed or saved from it lost its number when the program died there. They are
// committed before it opens (another seat reads them while it shows); the clerk who closes it without
// printing, or whose PDF cannot be written, is told they are kept, and the next run prints the same numbers.
TEST_F(BoletoBancario, NumerosGravadosAntesDaVisualizacaoEMantidosAoAbandonar) {
    PrepararBradesco(Con());
    const int a = NovoReceber(Con(), QDate(2030, 1, 10), QStringLiteral("66/1"));
    const int b = NovoReceber(Con(), QDate(2030, 1, 11), QStringLiteral("66/2"));
    auto tela = Tela();
    tela->VzBoletoFC->SetFiltro(TVzBoletoFCFiltro::fiNenhum);
    Connection outra;
    outra.Open(banco->Parametros());
    const auto gravado = [&outra](int codigo) {
        return outra
            .QueryValue(QStringLiteral("SELECT COALESCE(NOSSONUMERO, '-') || '/' || GERARBOLETO FROM "
                                       "FIN_CTARECEBER WHERE CODIGO=:C"),
                        {{QStringLiteral("C"), codigo}})
            .toString();
    };
    QStringList naVisualizacao;
    int paginas = 0;
    EXPECT_TRUE(VerVisualizacao([&] { tela->BtnImprimir->click(); },
                                [&](TJanelaVisualizacao& janela) {
                                    paginas = janela.QuantidadePaginas();
                                    naVisualizacao << gravado(a) << gravado(b);
                                }));
    EXPECT_EQ(paginas, 2);
    EXPECT_EQ(naVisualizacao,
              (QStringList{QStringLiteral("00000000042/S"), QStringLiteral("00000000043/S")}));
    ASSERT_EQ(duplo->Textos().size(), 1) << duplo->Textos().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(duplo->Textos()[0].endsWith(QStringLiteral("Boletos gerados: 2. ") + Gravados))
        << duplo->Textos()[0].toStdString();

    // A PDF that cannot be written once the numbers are kept says both.
    QFile ocupado(pasta.filePath(QStringLiteral("arquivo")));
    ASSERT_TRUE(ocupado.open(QIODevice::WriteOnly));
    ocupado.close();
    tela->VzBoletoFC->SetFiltro(TVzBoletoFCFiltro::fiPDF);
    tela->VzBoletoFC->SetNomeArquivo(pasta.filePath(QStringLiteral("arquivo/boletos.pdf")));
    duplo->Mensagens.clear();
    tela->BtnImprimir->click();
    ASSERT_EQ(duplo->Textos().size(), 1) << duplo->Textos().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(duplo->Textos()[0].contains(QStringLiteral("Diretório inválido")))
        << duplo->Textos()[0].toStdString();
    EXPECT_TRUE(duplo->Textos()[0].endsWith(Gravados)) << duplo->Textos()[0].toStdString();

    tela->VzBoletoFC->SetNomeArquivo(pasta.filePath(QStringLiteral("boletos.pdf")));
    tela->BtnImprimir->click();
    EXPECT_EQ((QStringList{gravado(a), gravado(b)}),
              (QStringList{QStringLiteral("00000000042/S"), QStringLiteral("00000000043/S")}));
    EXPECT_EQ(Contador(), QStringLiteral("00000000043"));
    EXPECT_EQ(PaginasPdf(pasta.filePath(QStringLiteral("boletos.pdf"))).size(), 2);
}

// Rows A (no number), B (500) and C (no number) with the counter at 41: 42, 500, 501; every page's
// barcode reads back as its title's; the marks and the counter are written, and the clerk told so.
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
    ASSERT_EQ(duplo->Textos().size(), 1) << duplo->Textos().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(duplo->Textos()[0].endsWith(QStringLiteral("Boletos gerados: 3. ") + Gravados))
        << duplo->Textos()[0].toStdString();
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

// A run that fails marks nothing and leaves the counter: a counter with a sign (it numbered from -1 to a
// zero), an unknown bank, a barcode the bank cannot build (printing only), no configuration chosen.
TEST_F(BoletoBancario, FalhaNaoMarcaNadaNemMoveOContador) {
    const struct {
        const char* caso;
        const char* contador;
        int banco;
        const char* valor;
        bool escolher;
        const char* mensagem;
        bool soImpressao;
    } casos[] = {
        {"contador com sinal", "-1", 237, "150", true,
         "Configuração do boleto \"BRADESCO - AG: 1234-5 - CEDENTE: 1234567-6 - CARTEIRA: 9\", contador do "
         "nosso número \"-1\": não é um número. Corrija-o no cadastro da conta corrente antes de gerar "
         "boletos ou remessas.",
         false},
        {"banco desconhecido", "41", 999, "150", true, "Banco não definido, impossivel listar boleto", false},
        {"valor que não cabe no código", "41", 237, "123456789012", true,
         "O valor 123456789012,00 não cabe no campo \"Valor do documento\" (10 posições).", true},
        {"sem configuração", "41", 237, "150", false, "Selecione \"Configuração do Boleto\" ", false},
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
            if (botao == tela->BtnRemessa && c.soImpressao) continue;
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
    EXPECT_TRUE(lista->currentText().endsWith(QStringLiteral("CARTEIRA: 19")))
        << lista->currentText().toStdString();
}

// The grid lists the titles of the configuration chosen: one numbered by Banco do Brasil (the demo's
// configuration 1) stayed listed, with the count and the total, once the clerk chose Bradesco after
// "Pesquisar...", as if it were Bradesco's to print. Choosing another configuration lists its titles again.
TEST_F(BoletoBancario, OutraConfiguracaoEscolhidaListaOsTitulosDela) {
    PrepararBradesco(Con());
    const int doBB = NovoReceber(Con(), QDate(2030, 1, 10), QStringLiteral("BB/1"), QStringLiteral("7"));
    Con().ExecSQL(QStringLiteral("UPDATE FIN_CTARECEBER SET CONTA_BOLETO=1, GERARBOLETO='S' WHERE CODIGO=:C"),
                  {{QStringLiteral("C"), doBB}});
    NovoReceber(Con(), QDate(2030, 1, 11), QStringLiteral("LIVRE"));
    auto tela = Tela();
    tela->show();
    QComboBox* lista = tela->ComboCedentes;
    const int bb = lista->findData(1), bradesco = lista->findData(Configuracao);
    ASSERT_GE(bb, 0);
    ASSERT_EQ(std::abs(bb - bradesco), 1);
    lista->setCurrentIndex(bb);
    tela->BtnPesquisar->click();
    EXPECT_EQ(tela->db_ViewBoletos->RecordCount(), 2);
    const auto documentos = [&] {
        QStringList r;
        for (tela->db_ViewBoletos->First(); !tela->db_ViewBoletos->Eof(); tela->db_ViewBoletos->Next())
            r << tela->db_ViewBoletos->FieldByName(QStringLiteral("DOCUMENTO")).AsString();
        return r;
    };
    // Chosen with the keyboard, as a clerk does.
    lista->setFocus();
    QTest::keyClick(lista, bradesco > bb ? Qt::Key_Down : Qt::Key_Up);
    ASSERT_EQ(lista->currentData().toInt(), Configuracao);
    EXPECT_EQ(documentos(), QStringList{QStringLiteral("LIVRE")});
    EXPECT_EQ(tela->db_ViewBoletosRemessas->RecordCount(), 1);
    EXPECT_EQ(tela->LblTotal->text(), QStringLiteral("R$150,00"));
    QTest::keyClick(lista, bradesco > bb ? Qt::Key_Up : Qt::Key_Down);
    EXPECT_EQ(documentos(), (QStringList{QStringLiteral("BB/1"), QStringLiteral("LIVRE")}));
    EXPECT_TRUE(duplo->Mensagens.isEmpty()) << duplo->Textos().join(u'\n').toStdString();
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

// What a case reads back: the printed barcode, the CNAB 400 header or first detail, the CNAB 240 file or
// batch header or first segment P.
enum class TOnde { Barras, Cabecalho400, Detalhe400, Arquivo240, Lote240, SegmentoP };

// The bank account screen and the boleto screen as the clerk uses them: an account typed on the first, with
// the codes its bank gave typed in its boleto group, then its boletos printed and its remittance files
// written on the second.
class ContaDoBoleto : public BoletoBancario {
protected:
    // A field a case reads back: where, from which position, what it holds.
    using TCampos = std::vector<std::tuple<TOnde, int, const char*>>;

    // An account as typed: its bank, agency, account and their digits.
    struct TConta {
        const char *banco, *agencia, *digitoAgencia, *numero, *digitoNumero;
    };
    // The boleto group's fields typed, by their columns ("CEDENTECODIGO=1234567").
    using TGrupo = QStringList;

    void SetUp() override {
        BoletoBancario::SetUp();
        GUsuario->ID = 1;
        janela.show();
        janela.activateWindow();
        QApplication::setActiveWindow(&janela);
    }

    std::unique_ptr<TFrmContaCorrente> TelaConta() {
        std::unique_ptr<TFrmContaCorrente> tela(TFrmCrudSimples::Criar<TFrmContaCorrente>(&janela));
        tela->resize(1366, 768);
        tela->show();
        return tela;
    }
    // A field of the account (outside the boleto group, which has an "Agência" too) or of the group.
    static QLineEdit* Campo(TFrmContaCorrente& tela, const QString& coluna, bool doGrupo) {
        for (QLineEdit* e : tela.tabDetalhe->findChildren<QLineEdit*>(QStringLiteral("edt") + coluna))
            if (tela.gbBoleto->isAncestorOf(e) == doGrupo) return e;
        return nullptr;
    }
    static void Digitar(QLineEdit* campo, const QString& texto) {
        ASSERT_NE(campo, nullptr);
        campo->setFocus();
        QTest::keyClick(campo, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(campo, Qt::Key_Delete);
        QTest::keyClicks(campo, texto);
    }
    // The account's fields typed (those given), then the group's, which the focus enters.
    static void DigitarConta(TFrmContaCorrente& tela, const TConta& conta, const TGrupo& grupo) {
        if (conta.banco) Digitar(tela.dbEditBanco->Editor(), QString::fromLatin1(conta.banco));
        const std::pair<const char*, const char*> campos[] = {{"AGENCIA", conta.agencia},
                                                              {"AGENCIA_DIG", conta.digitoAgencia},
                                                              {"CTA_CORRENTE", conta.numero},
                                                              {"CTA_CORRENTE_DIG", conta.digitoNumero}};
        for (const auto& [coluna, valor] : campos)
            if (valor) Digitar(Campo(tela, QLatin1String(coluna), false), QString::fromLatin1(valor));
        for (const QString& c : grupo)
            Digitar(Campo(tela, c.section(u'=', 0, 0), true), c.section(u'=', 1));
    }
    // A new account of the holder VELORA COMERCIO DE FERRAGENS LTDA, written by "Gravar": its code.
    int NovaConta(const TConta& conta, const TGrupo& grupo) {
        auto tela = TelaConta();
        tela->FrmFrameBotoes1->SpbAdicionar->click();
        Digitar(tela->EditNome, QStringLiteral("VELORA COMERCIO DE FERRAGENS LTDA"));
        DigitarConta(*tela, conta, grupo);
        duplo->Mensagens.clear();
        tela->FrmFrameBotoes1->SpbSalvar->click();
        EXPECT_TRUE(duplo->Mensagens.isEmpty()) << duplo->Textos().join(u'|').toStdString();
        EXPECT_EQ(tela->dbTabela->State(), DatasetState::Browse);
        return tela->dbTabela->FieldByName(QStringLiteral("CODIGO")).AsInteger();
    }
    // An account changed with "Editar" and written by "Gravar".
    void AlterarConta(int codigo, const TConta& conta, const TGrupo& grupo) {
        auto tela = TelaConta();
        ASSERT_TRUE(tela->dbTabela->Locate(QStringLiteral("CODIGO"), codigo));
        tela->cxGridDadosDblClick();
        tela->FrmFrameBotoes1->SpbEditar->click();
        DigitarConta(*tela, conta, grupo);
        duplo->Mensagens.clear();
        tela->FrmFrameBotoes1->SpbSalvar->click();
        EXPECT_TRUE(duplo->Mensagens.isEmpty()) << duplo->Textos().join(u'|').toStdString();
    }
    // The barcode of the first boleto "Gerar Boletos..." prints under the configuration.
    QByteArray Barras(int configuracao) {
        auto tela = Tela(configuracao);
        duplo->Mensagens.clear();
        tela->BtnImprimir->click();
        EXPECT_EQ(duplo->Mensagens.size(), 1);
        EXPECT_TRUE(duplo->Textos().value(0).contains(QStringLiteral("Boletos gerados: ")))
            << duplo->Textos().join(u'|').toStdString();
        return BarrasDaPaginaPdf(pasta.filePath(QStringLiteral("boletos.pdf")), 1);
    }
    // The lines of the file "Gerar Remessa..." writes under the configuration, in CNAB 240 or 400.
    QList<QByteArray> Remessa(int configuracao, bool cnab240) {
        auto tela = Tela(configuracao);
        (cnab240 ? tela->RbCNAB240 : tela->RbCNAB400)->setChecked(true);
        duplo->Mensagens.clear();
        tela->BtnRemessa->click();
        const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("O arquivo (.+) foi gerado com "
                                                                            "sucesso\\."))
                                              .match(duplo->Textos().value(0));
        EXPECT_TRUE(m.hasMatch()) << duplo->Textos().join(u'|').toStdString();
        QFile f(Caminhos::Caminho(QStringLiteral("Boletos/Remessa")) + QLatin1Char('/') + m.captured(1));
        if (!f.open(QIODevice::ReadOnly)) return {};
        QList<QByteArray> linhas = f.readAll().split('\n');
        f.close();
        f.remove();
        for (QByteArray& l : linhas)
            if (l.endsWith('\r')) l.chop(1);
        return linhas;
    }
    // The fields read back from the boletos printed and the files written under the configuration, each
    // printed or written once.
    void Conferir(int configuracao, const TCampos& campos) {
        QByteArray barras;
        QList<QByteArray> c400, c240;
        for (const auto& [onde, inicio, valor] : campos) {
            QByteArray linha;
            if (onde == TOnde::Barras) {
                if (barras.isEmpty()) {
                    barras = Barras(configuracao);
                    EXPECT_EQ(barras.size(), 44) << barras.constData();
                }
                linha = barras;
            } else if (onde == TOnde::Cabecalho400 || onde == TOnde::Detalhe400) {
                if (c400.isEmpty()) c400 = Remessa(configuracao, false);
                linha = c400.value(onde == TOnde::Cabecalho400 ? 0 : 1);
            } else {
                if (c240.isEmpty()) c240 = Remessa(configuracao, true);
                if (onde != TOnde::SegmentoP) linha = c240.value(onde == TOnde::Arquivo240 ? 0 : 1);
                for (const QByteArray& l : c240)
                    if (onde == TOnde::SegmentoP && l.size() > 13 && l.at(7) == '3' && l.at(13) == 'P')
                        linha = l;
            }
            EXPECT_EQ(linha.mid(inicio - 1, qsizetype(qstrlen(valor))).toStdString(), valor)
                << "posição " << inicio << ": " << linha.constData();
        }
    }

    // An account typed with its boleto group, one receivable due under it, and the fields read back.
    struct TCaso {
        const char* caso;
        TConta conta;
        TGrupo grupo;
        TCampos campos;
    };
    void Conferir(const TCaso& c) {
        SCOPED_TRACE(c.caso);
        Con().ExecSQL(QStringLiteral("DELETE FROM FIN_CTARECEBER WHERE VENCIMENTO>='2030-01-01'"));
        const int conta = NovaConta(c.conta, c.grupo);
        ASSERT_GT(conta, 1);
        NovoReceber(Con(), QDate(2030, 1, 10), QStringLiteral("CC/1"));
        Conferir(conta, c.campos);
    }

    QWidget janela;
};

// Each bank's codes typed in the bank account's boleto group and its account as the account screen holds it,
// read back from the printed barcode and the remittance files. Santander: the beneficiary code 1234567 in the
// barcode (21-27) and the account 13000123-4 in CNAB 240 segment P (its code's 8 digits were refused at the
// print, and typed as the account's they went into segment P). Bradesco: its "Código da Empresa" in the CNAB
// 400 header (27-46; it carried the account), the account in the barcode. Caixa's code of 7, Sicoob's client
// code and digit, Sicredi's code and Banrisul's code and digits (the code in its 7 digits) in their barcodes
// and headers, where each carried the account; each layout's account fields carry the account.
TEST_F(ContaDoBoleto, CodigosDigitadosNoGrupoEContaDaContaNasBarrasENaRemessa) {
    const TCaso casos[] = {
        {"Santander",
         {"33", "1234", "5", "13000123", "4"},
         {QStringLiteral("CEDENTECODIGO=1234567"), QStringLiteral("CODIGOTRANSMISSAO=123400001234567"),
          QStringLiteral("CARTEIRA=101")},
         {{TOnde::Barras, 20, "91234567"},
          {TOnde::SegmentoP, 18, "12345"},
          {TOnde::SegmentoP, 23, "0130001234"},
          {TOnde::SegmentoP, 33, "0130001234"},
          {TOnde::Detalhe400, 384, "34"}}},
        {"Bradesco",
         {"237", "1234", "5", "7654321", "0"},
         {QStringLiteral("CEDENTECODIGO=4567890123"), QStringLiteral("CARTEIRA=09")},
         {{TOnde::Barras, 20, "123409"},
          {TOnde::Barras, 37, "76543210"},
          {TOnde::Cabecalho400, 27, "00000000004567890123"},
          {TOnde::Detalhe400, 25, "0123476543210"},
          {TOnde::SegmentoP, 18, "012345000007654321"}}},
        {"Caixa",
         {"104", "1234", "", "98765", "4"},
         {QStringLiteral("CEDENTECODIGO=1234567"), QStringLiteral("CARTEIRA=RG")},
         {{TOnde::Barras, 20, "1234567"}, {TOnde::Cabecalho400, 27, "12341234567"}}},
        {"Sicoob",
         {"756", "4321", "0", "12345678", "9"},
         {QStringLiteral("CEDENTECODIGO=123456"), QStringLiteral("DIGITO=7"), QStringLiteral("CARTEIRA=1")},
         {{TOnde::Barras, 21, "4321"},
          {TOnde::Barras, 27, "1234567"},
          {TOnde::Cabecalho400, 27, "43210001234567"},
          {TOnde::Detalhe400, 18, "43210123456789"}}},
        {"Sicredi",
         {"748", "0100", "12", "98765", "4"},
         {QStringLiteral("CEDENTECODIGO=34567"), QStringLiteral("CARTEIRA=1")},
         {{TOnde::Barras, 31, "01001234567"}, {TOnde::Cabecalho400, 27, "34567"}}},
        {"Banrisul",
         {"41", "1102", "", "12345678", "9"},
         {QStringLiteral("CEDENTECODIGO=9000150"), QStringLiteral("DIGITO=46"),
          QStringLiteral("CONVENIO=1102900015046"), QStringLiteral("CARTEIRA=1")},
         {{TOnde::Barras, 22, "11029000150"},
          {TOnde::Cabecalho400, 27, "1102900015046"},
          {TOnde::SegmentoP, 24, "0000123456789"}}},
        {"Banrisul, código sem o zero à esquerda",
         {"41", "1102", "", "12345678", "9"},
         {QStringLiteral("CEDENTECODIGO=900150"), QStringLiteral("DIGITO=46"),
          QStringLiteral("CONVENIO=1102090015046"), QStringLiteral("CARTEIRA=1")},
         {{TOnde::Barras, 22, "11020900150"}, {TOnde::Cabecalho400, 27, "1102090015046"}}},
    };
    for (const TCaso& c : casos)
        Conferir(c);
}

// The files of an office with the settings it normally has, written by "Gerar Remessa" for an account typed
// on the account screen. Caixa: each title's CNAB 400 detail is record "1", for a code of 6 digits and of 7
// (every run wrote "7", which Caixa refuses); the CNAB 240 files of a code of 6 declare layout versions 101
// and 060 (they declared 050 and 030, which Caixa refuses), those of a code of 7 107 and 067, each with the
// code where its version has it. Bradesco and Banrisul with no agreement typed: the CNAB 240 file header
// (33-52, 33-45) and batch header (34-53, 34-46) carry the code the bank gave, as the CNAB 400 header does
// (they carried zeros, and Bradesco's homologation refuses the file); an agreement typed goes there as typed.
TEST_F(ContaDoBoleto, RemessaDoEscritorioComumComOQueCadaBancoAceita) {
    const TCaso casos[] = {
        {"Caixa, código de 6",
         {"104", "1234", "", "98765", "4"},
         {QStringLiteral("CEDENTECODIGO=123456"), QStringLiteral("CARTEIRA=RG")},
         {{TOnde::Detalhe400, 1, "1"},
          {TOnde::Detalhe400, 18, "1234123456"},
          {TOnde::Arquivo240, 59, "1234560"},
          {TOnde::Arquivo240, 164, "101"},
          {TOnde::Lote240, 14, "060"},
          {TOnde::Lote240, 60, "123456"},
          {TOnde::SegmentoP, 24, "1234560"}}},
        {"Caixa, código de 7",
         {"104", "1234", "", "98765", "4"},
         {QStringLiteral("CEDENTECODIGO=1234567"), QStringLiteral("CARTEIRA=RG")},
         {{TOnde::Detalhe400, 1, "1"},
          {TOnde::Detalhe400, 18, "0001234567"},
          {TOnde::Arquivo240, 59, "1234567"},
          {TOnde::Arquivo240, 164, "107"},
          {TOnde::Lote240, 14, "067"},
          {TOnde::SegmentoP, 24, "1234567"}}},
        {"Bradesco",
         {"237", "1234", "5", "7654321", "0"},
         {QStringLiteral("CEDENTECODIGO=4567890123"), QStringLiteral("CARTEIRA=09")},
         {{TOnde::Cabecalho400, 27, "00000000004567890123"},
          {TOnde::Arquivo240, 33, "00000000004567890123"},
          {TOnde::Lote240, 34, "00000000004567890123"}}},
        {"Bradesco, convênio digitado",
         {"237", "1234", "5", "7654321", "0"},
         {QStringLiteral("CEDENTECODIGO=4567890123"), QStringLiteral("CONVENIO=987654"),
          QStringLiteral("CARTEIRA=09")},
         {{TOnde::Arquivo240, 33, "00000000000000987654"}, {TOnde::Lote240, 34, "00000000000000987654"}}},
        {"Banrisul",
         {"41", "1102", "", "12345678", "9"},
         {QStringLiteral("CEDENTECODIGO=9000150"), QStringLiteral("DIGITO=46"), QStringLiteral("CARTEIRA=1")},
         {{TOnde::Cabecalho400, 27, "1102900015046"},
          {TOnde::Arquivo240, 33, "1102900015046"},
          {TOnde::Lote240, 34, "1102900015046"}}},
        {"Banrisul, convênio digitado",
         {"41", "1102", "", "12345678", "9"},
         {QStringLiteral("CEDENTECODIGO=9000150"), QStringLiteral("DIGITO=46"),
          QStringLiteral("CONVENIO=4455667788990"), QStringLiteral("CARTEIRA=1")},
         {{TOnde::Arquivo240, 33, "4455667788990"}, {TOnde::Lote240, 34, "4455667788990"}}},
    };
    for (const TCaso& c : casos)
        Conferir(c);
}

// An account number corrected on the account screen, without entering its boleto group, goes to the next
// boleto and file (the settings kept the old one for every boleto and file). A "Nome do Cedente" typed in the
// group is printed and sent (it was replaced by the holder's name on "Gravar"), and stays, with the code
// typed, when the group is entered again and the account written.
TEST_F(ContaDoBoleto, ContaCorrigidaENomeDoCedenteDigitadoVaoParaOProximoBoleto) {
    const QString nome = QStringLiteral("VELORA FERRAGENS FILIAL");
    const int conta = NovaConta({"237", "1234", "5", "7654321", "0"},
                                {QStringLiteral("CEDENTECODIGO=4567890123"), QStringLiteral("CARTEIRA=09"),
                                 QStringLiteral("NOME_CEDENTE=") + nome});
    NovoReceber(Con(), QDate(2030, 1, 10), QStringLiteral("CC/1"));
    EXPECT_EQ(Barras(conta).mid(36, 8).toStdString(), "76543210");
    EXPECT_TRUE(PaginasPdf(pasta.filePath(QStringLiteral("boletos.pdf"))).value(0).contains(nome));

    AlterarConta(conta, {nullptr, nullptr, nullptr, "7654329", "1"}, {});
    NovoReceber(Con(), QDate(2030, 1, 11), QStringLiteral("CC/2"));
    EXPECT_EQ(Barras(conta).mid(36, 8).toStdString(), "76543290");

    AlterarConta(conta, {}, {QStringLiteral("CARTEIRA=09")});
    EXPECT_EQ(
        Valor(QStringLiteral("SELECT CEDENTECODIGO || '/' || NOME_CEDENTE FROM FIN_CONTA_CORRENTE_BOLETO "
                             "WHERE CODIGO=:C"),
              conta)
            .toString()
            .toStdString(),
        "4567890123/" + nome.toStdString());
    const QList<QByteArray> linhas = Remessa(conta, false);
    EXPECT_EQ(linhas.value(0).mid(26, 50).trimmed().toStdString(),
              "00000000004567890123" + nome.toStdString());
    EXPECT_EQ(linhas.value(1).mid(24, 13).toStdString(), "0123476543291");
}

} // namespace
