/*
 * Drives the business registers (customers, suppliers, carriers, collaborators, products,
 * accounts) through their real screens and a demo database, checking what each screen shows,
 * refuses and writes. Every test of the fixture starts from a demo session with company 1 chosen
 * and its parameters loaded. A test-double messenger records each message and question and answers
 * the questions from a list the test sets beforehand. Most tests click the screen's button frame
 * (Adicionar, Editar, Salvar, Cancelar, Excluir) and then read the dataset state or the table row
 * back through Con(). The last fixture opens a second connection to test what happens when two
 * seats change the same record.
 */
#include "FinanceiroTeste.h"

#include "app/Global.h"
#include "app/Parametros.h"
#include "app/Sistema.h"
#include "app/Telas.h"
#include "app/Usuario.h"
#include "business/RegistroTelas.h"
#include "business/masterdata/BuscaCEP.h"
#include "business/masterdata/CadastroProduto.h"
#include "business/masterdata/FrmClientes.h"
#include "business/masterdata/FrmConta.h"
#include "business/masterdata/FrmFornecedores.h"
#include "business/masterdata/FrmProdutos.h"
#include "business/masterdata/FrmProdutosQuantidade.h"
#include "business/masterdata/HistoricoCliente.h"
#include "business/masterdata/RecordFornecedor.h"
#include "business/masterdata/RecordProduto.h"
#include "business/masterdata/RelatorioHistoricoCliente.h"
#include "business/parceiros/EscolhaMunicipio.h"
#include "business/parceiros/FrmTransportadoras.h"
#include "platform/core/Caminhos.h"
#include "platform/core/Excecoes.h"
#include "platform/core/Formatos.h"
#include "platform/core/Validador.h"
#include "platform/db/Dataset.h"
#include "platform/report/SaidaRelatorio.h"
#include "platform/ui/LogExcecao.h"
#include "platform/ui/crudsimples/FrmCrudSimples.h"
#include "platform/ui/dbcontroles/DBEdit.h"
#include "platform/ui/dbcontroles/DBGrade.h"
#include "platform/ui/dbcontroles/DBMemo.h"
#include "platform/ui/dbcontroles/DBRadioGroup.h"
#include "platform/ui/dbcontroles/ModeloGrade.h"
#include "platform/ui/frames/FrmFrameBotoes.h"
#include "platform/ui/lookupedit/IDBEditDialog.h"
#include "platform/ui/searchdialog/FrmEstSearchDialog.h"
#include "testsupport/FerramentasPdf.h"
#include "testsupport/LeituraImpressos.h"
#include "testsupport/PkiTeste.h"
#include "testsupport/ServidorHttpsTeste.h"
#include "testsupport/app/DigitacaoTeste.h"
#include "testsupport/app/SessaoTeste.h"
#include "testsupport/ui/MensageiroTeste.h"
#include "testsupport/ui/PesquisaTeste.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QSettings>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <memory>

namespace {

// Parses Latin-1 text into a Currency with '.' as the decimal point, so C("4.5") is four and a
// half and C("13.345") keeps three decimal places.
Currency C(const char* texto) {
    return Currency::Parse(QString::fromLatin1(texto));
}

// Fixture for one seat working on company 1; its helpers open the screens and read back their
// fields, search rows and the last message.
class Negocio : public TSessaoDemo {
protected:
    // The company is set before the parameters are loaded, so loading runs with company 1 already
    // in effect.
    void SetUp() override {
        TSessaoDemo::SetUp();
        GSistema->SetEmpresa(1);
        CarregarParametros();
    }
    // Fills a line edit through the shared typing helper, so the text arrives in the edit as the
    // user would put it there.
    static void Digitar(QLineEdit* edit, const QString& texto) { DigitarTexto(edit, texto); }
    // Reads a field of the screen's main dataset as text, whatever the field's type, so a code
    // compares as "2" and a city code as "3509502".
    static QString Campo(const TFrmRegistro& tela, const char* nome) {
        return tela.db->FieldByName(QLatin1String(nome)).AsString();
    }
    // Finds a data-aware edit by the naming rule of the screens, "Edit" followed by the field
    // name, and gives null when the screen has none.
    static TDBEdit* Edit(QWidget* tela, const char* campo) {
        return tela->findChild<TDBEdit*>(QStringLiteral("Edit") + QLatin1String(campo));
    }
    // The rows the search statement lists with no criteria, its fixed values bound as the dialog does.
    QList<QVariantList> Pesquisa(const TFrmRegistro& tela) {
        // The search statement holds a %WHERE% placeholder for the typed criteria; replacing it
        // with 1=1 lists every row the fixed parameters allow.
        QString sql = tela.dbEditPesquisar->SearchQuery;
        sql.replace(QStringLiteral("%WHERE%"), QStringLiteral("1=1"));
        QList<QVariantList> r;
        // Each row becomes a plain QVariantList so the tests can index columns: 0 is the code, and
        // in the customers' search 1 and 2 hold TIPO and CLASSIFICACAO.
        for (const auto& l : Con().Query(sql, tela.dbEditPesquisar->SearchParams).Linhas)
            r << QVariantList(l.begin(), l.end());
        return r;
    }
    // Text of the latest recorded message, or an empty string when nothing was said, so
    // EXPECT_EQ(Ultima(), QString()) means no message at all.
    QString Ultima() const { return duplo->Mensagens.isEmpty() ? QString() : duplo->Mensagens.last().texto; }
    // Opens the customers' screen for one classification ("J" legal person, "F" natural person)
    // and shows it.
    std::unique_ptr<TFrmClientes> Clientes(const char* tipo) {
        // The screen reads GTipoCliente while it is being built, so the global has to be set
        // before Criar.
        GTipoCliente = QString::fromLatin1(tipo);
        std::unique_ptr<TFrmClientes> t(TFrmRegistro::Criar<TFrmClientes>());
        // Cleared right after creation so that later screens, in this test or the next, do not
        // start with this classification.
        GTipoCliente.clear();
        t->show();
        return t;
    }

    // Installed for the fixture's lifetime: Mensagens collects every message and question in
    // order, and Respostas supplies the answers, one per question.
    TMensageiroTeste::Instalado duplo;
};

// A legal-person customers' screen lists and opens only legal-person customers, fills a new one
// with the company's city, and saves a CNPJ formatted even though its check digit is wrong.
TEST_F(Negocio, ClientePJListaEEditaSoPJComCidadeDaEmpresaEGravaCNPJComDigitoErrado) {
    auto tela = Clientes("J");
    EXPECT_EQ(tela->windowTitle(), QStringLiteral("Cadastro de Clientes - Pessoa Juridica"));
    EXPECT_EQ(tela->PageControl->tabText(0), QStringLiteral("Dados Cadastrais"));
    EXPECT_EQ(tela->findChild<TDBEdit*>(QStringLiteral("EditDATA_NASCIMENTO")),
              nullptr); // no natural-person page
    // Every row the search offers has to be a customer of class J; the count that follows pins the
    // two demo rows.
    for (const QVariantList& l : Pesquisa(*tela)) {
        EXPECT_EQ(l[1].toString(), QStringLiteral("CLIENTE"));
        EXPECT_EQ(l[2].toString(), QStringLiteral("J"));
    }
    EXPECT_EQ(Pesquisa(*tela).size(), 2);
    // Customer 3 is a natural person, so on this screen opening it leaves the dataset empty
    // instead of showing the record.
    tela->Abrir(3); // a natural person
    EXPECT_TRUE(tela->db->IsEmpty());
    tela->Abrir(2);
    EXPECT_EQ(Campo(*tela, "NOME"), QStringLiteral("CONSTRUTORA HORIZONTE LTDA"));

    // A new record starts with the screen's class, type CLIENTE, active, not blocked, and the city
    // and state of company 1 (CAMPINAS, SP).
    tela->FrmFrameBotoes1->SpbAdicionar->click();
    EXPECT_EQ(Campo(*tela, "CLASSIFICACAO"), QStringLiteral("J"));
    EXPECT_EQ(Campo(*tela, "TIPO"), QStringLiteral("CLIENTE"));
    EXPECT_EQ(Campo(*tela, "ATIVO"), QStringLiteral("S"));
    EXPECT_EQ(Campo(*tela, "BLOQUEADO"), QStringLiteral("N"));
    EXPECT_EQ(Campo(*tela, "IDCIDADE"), QStringLiteral("3509502"));
    EXPECT_EQ(Campo(*tela, "CODIGOUF"), QStringLiteral("35"));
    EXPECT_EQ(Campo(*tela, "NOMECIDADE"), QStringLiteral("CAMPINAS"));
    EXPECT_EQ(Campo(*tela, "UF"), QStringLiteral("SP"));
    Digitar(tela->EditNome, QStringLiteral("Loja Nova"));
    Digitar(tela->EditDocumento, QStringLiteral("11444777000162"));
    // Leaving the document edit runs its handler (formatting, duplicate check) before the save.
    emit tela->EditDocumento->editingFinished();
    tela->FrmFrameBotoes1->SpbSalvar->click(); // the check digit is wrong: the register does not judge it
    // The message is streamed into the failure text, so a refused save shows why it was refused.
    ASSERT_EQ(tela->db->State(), DatasetState::Browse) << Ultima().toStdString();
    EXPECT_EQ(Ultima(), QString());
    const int codigo = tela->db->FieldByName(QStringLiteral("CODIGO")).AsInteger();
    // TIPO, CLASSIFICACAO and CPF_CNPJ are concatenated into one value so a single comparison
    // checks all three, the document stored with its mask.
    EXPECT_EQ(
        Con()
            .QueryValue(
                QStringLiteral("SELECT TIPO || CLASSIFICACAO || CPF_CNPJ FROM CAD_CLIENTES WHERE CODIGO=:C"),
                {{QStringLiteral("C"), codigo}})
            .toString(),
        QStringLiteral("CLIENTEJ11.444.777/0001-62"));
}

// "Excluir", "Sim" on a customer with an order, receivables and a commission keeps it and says what holds
// it; one without documents is deleted.
TEST_F(Negocio, ClienteComDocumentosNaoEExcluido) {
    // Deleting is refused while documents point at the customer: customer 2 holds one order, two
    // receivables and one commission; customer 4 holds none.
    auto tela = Clientes("J");
    // Counts the row straight in the table, so the check does not depend on what the screen shows
    // after the delete.
    const auto existe = [this](int codigo) {
        return Con()
                   .QueryValue(QStringLiteral("SELECT COUNT(*) FROM CAD_CLIENTES WHERE CODIGO=:C"),
                               {{QStringLiteral("C"), codigo}})
                   .toInt() == 1;
    };
    tela->Abrir(2);
    // Answers yes to the delete question, so what keeps the record is the check on its documents
    // and not the user's answer.
    duplo->Respostas = {true};
    tela->FrmFrameBotoes1->SpbExcluir->click();
    EXPECT_TRUE(existe(2));
    EXPECT_TRUE(Ultima().contains(QStringLiteral(
        "Este cliente não pode ser excluído: é usado por 1 pedido, 2 contas a receber e 1 comissão.")))
        << Ultima().toStdString();
    // After the refusal the screen still shows the customer it had.
    EXPECT_EQ(Campo(*tela, "NOME"), QStringLiteral("CONSTRUTORA HORIZONTE LTDA"));

    tela->Abrir(4);
    // Messages are cleared so the count below only covers the second delete.
    duplo->Mensagens.clear();
    duplo->Respostas = {true};
    tela->FrmFrameBotoes1->SpbExcluir->click();
    EXPECT_FALSE(existe(4));
    ASSERT_EQ(duplo->Mensagens.size(), 1); // the question only
    EXPECT_TRUE(duplo->Mensagens[0].pergunta);
}

// A photo added or cleared while the customer's other fields are being changed writes none of them: Cancelar
// drops the photo with what was typed, Gravar writes both. Added while only shown, it is saved at once.
TEST_F(Negocio, FotoEscolhidaNaEdicaoNaoGravaOQueFoiDigitado) {
    // A real 8x8 PNG is written into a temporary folder so AdicionarFoto can load it from disk.
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("foto.png"));
    QImage imagem(8, 8, QImage::Format_RGB32);
    imagem.fill(Qt::red);
    ASSERT_TRUE(imagem.save(arquivo, "PNG"));
    // Reads the stored name and whether FOTO holds any bytes, as a two-item list that is easy to
    // compare against each case's expectation.
    const auto gravado = [&] {
        const auto l = Con()
                           .Query(QStringLiteral("SELECT NOME, FOTO FROM CAD_CLIENTES WHERE CODIGO=4"), {})
                           .Linhas.front();
        return QStringList{l[0].toString(), l[1].toByteArray().isEmpty() ? QStringLiteral("sem foto")
                                                                         : QStringLiteral("com foto")};
    };
    const QString nome = QStringLiteral("MATERIAIS MINAS GERAIS EIRELI");
    auto tela = Clientes("J");
    tela->Abrir(4);
    // The cases run in order on the same record and each one starts from what the one before it
    // left: after "adicionada e gravada" the table holds MINAS NOVA with a photo, which "limpa e
    // cancelada" must leave as it is.
    const struct {
        const char* caso;
        bool limpar, gravar;
        QStringList depois;
    } casos[] = {
        {"adicionada e cancelada", false, false, {nome, QStringLiteral("sem foto")}},
        {"adicionada e gravada", false, true, {QStringLiteral("MINAS NOVA"), QStringLiteral("com foto")}},
        {"limpa e cancelada", true, false, {QStringLiteral("MINAS NOVA"), QStringLiteral("com foto")}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const QStringList antes = gravado();
        tela->FrmFrameBotoes1->SpbEditar->click();
        Digitar(tela->EditNome, QStringLiteral("MINAS NOVA"));
        // Answers yes to any question the photo action asks.
        duplo->Respostas = {true};
        if (c.limpar)
            tela->LimparFoto();
        else
            tela->AdicionarFoto(arquivo);
        // The label shows the chosen photo at once, and shows nothing once it is cleared, before
        // anything is saved.
        EXPECT_EQ(tela->lblFoto->pixmap().isNull(), c.limpar);
        EXPECT_EQ(tela->db->State(), DatasetState::Edit);
        // While the record is in edit the photo action writes nothing: the table still holds what
        // it held before the case.
        EXPECT_EQ(gravado(), antes);
        (c.gravar ? tela->FrmFrameBotoes1->SpbSalvar : tela->FrmFrameBotoes1->SpbCancelar)->click();
        EXPECT_EQ(gravado(), c.depois);
        // After Salvar or Cancelar the label matches what is stored, so a cancelled photo
        // disappears from the screen too.
        EXPECT_EQ(tela->lblFoto->pixmap().isNull(), c.depois[1] == QLatin1String("sem foto"));
    }

    // Shown only: the photo cleared is written alone, the name as stored.
    duplo->Respostas = {true};
    // With the record in Browse, clearing the photo writes it at once and leaves the dataset in
    // Browse.
    tela->LimparFoto();
    EXPECT_EQ(tela->db->State(), DatasetState::Browse);
    EXPECT_EQ(gravado(), (QStringList{QStringLiteral("MINAS NOVA"), QStringLiteral("sem foto")}));
}

// A birth date typed key by key, as a user types it into the mask, is saved whole; a wrong one gives one
// message naming the field by its caption and the record stays in edit, nothing written.
TEST_F(Negocio, DataDeNascimentoDigitadaTeclaATecla) {
    // Typing a birth date through real key events on a natural-person customer, as opposed to
    // setting the text in one piece.
    auto tela = Clientes("F");
    tela->Abrir(3);
    TDBEdit* data = Edit(tela.get(), "DATA_NASCIMENTO");
    ASSERT_NE(data, nullptr);
    for (int i = 0; i < tela->PageControl->count(); ++i)
        if (tela->PageControl->widget(i)->isAncestorOf(data)) tela->PageControl->setCurrentIndex(i);
    // Clears the masked text (select all, Delete), goes back to the first position and sends each
    // character as its own key press.
    const auto digitar = [&](const char* texto) {
        data->setFocus();
        data->selectAll();
        QTest::keyClick(data, Qt::Key_Delete);
        QTest::keyClick(data, Qt::Key_Home);
        QTest::keyClicks(data, QLatin1String(texto));
    };
    // Reads the stored date from the table, which gives an invalid QDate when the column is NULL.
    const auto gravada = [&] {
        return Con()
            .QueryValue(QStringLiteral("SELECT DATA_NASCIMENTO FROM CAD_CLIENTES WHERE CODIGO=3"))
            .toDate();
    };

    digitar("15/03/1985");
    EXPECT_TRUE(duplo->Mensagens.isEmpty()) << duplo->Textos().join(u'\n').toStdString();
    EXPECT_EQ(data->text(), QStringLiteral("15/03/1985"));
    // No Editar click is needed: the first key typed into the edit puts the dataset in edit.
    EXPECT_EQ(tela->db->State(), DatasetState::Edit); // the first key put the record in edit
    tela->FrmFrameBotoes1->SpbSalvar->click();
    ASSERT_EQ(tela->db->State(), DatasetState::Browse) << Ultima().toStdString();
    EXPECT_EQ(gravada(), QDate(1985, 3, 15));
    EXPECT_EQ(data->text(), QStringLiteral("15/03/1985")); // shown whole once read back

    // 31 February does not exist: the save is refused with one message that names the field by its
    // caption "Data de Nascimento" and quotes the typed text, and the stored date stays
    // 15/03/1985.
    digitar("31/02/1985");
    tela->FrmFrameBotoes1->SpbSalvar->click();
    ASSERT_EQ(duplo->Mensagens.size(), 1);
    EXPECT_TRUE(Ultima().contains(QStringLiteral("Data de Nascimento"))) << Ultima().toStdString();
    EXPECT_FALSE(Ultima().contains(QStringLiteral("DATA_NASCIMENTO")));
    EXPECT_TRUE(Ultima().contains(QStringLiteral("'31/02/1985'")));
    EXPECT_EQ(tela->db->State(), DatasetState::Edit);
    EXPECT_EQ(gravada(), QDate(1985, 3, 15));

    // Emptied, the date is removed.
    digitar("");
    tela->FrmFrameBotoes1->SpbSalvar->click();
    ASSERT_EQ(tela->db->State(), DatasetState::Browse) << Ultima().toStdString();
    EXPECT_FALSE(gravada().isValid());
}

// A number field entered with the mouse selects its text: "100" typed after the cost replaces the margin's
// zero instead of landing beside it, and the price follows.
TEST_F(Negocio, MargemDigitadaSobreOZeroSubstituiOValor) {
    // New product with cost 10; a mouse click on the margin must select its "0", so that typing
    // 100 gives 100 and the price 10 + 100% = 20.
    std::unique_ptr<TFrmProdutos> tela(TFrmRegistro::Criar<TFrmProdutos>());
    tela->show();
    // Made the active window so the edit can take keyboard focus from the click and receive the
    // typed keys.
    QApplication::setActiveWindow(tela.get());
    tela->FrmFrameBotoes1->SpbAdicionar->click();
    Digitar(tela->EditDescricao, QStringLiteral("alicate"));
    Digitar(tela->EditCusto, QStringLiteral("10"));
    // Leaving the cost runs the price calculation, which also fills the margin, so the margin edit
    // is not empty.
    emit tela->EditCusto->editingFinished();
    TDBEdit* margem = tela->EditMargem;
    for (int i = 0; i < tela->PageControl->count(); ++i)
        if (tela->PageControl->widget(i)->isAncestorOf(margem)) tela->PageControl->setCurrentIndex(i);
    ASSERT_FALSE(margem->text().isEmpty());
    // The click lands near the right end of the text, where a plain click would only place the
    // cursor after the zero.
    QTest::mouseClick(margem, Qt::LeftButton, {}, QPoint(margem->width() - 4, margem->height() / 2));
    EXPECT_EQ(margem->selectedText(), margem->text());
    QTest::keyClicks(margem, QStringLiteral("100"));
    emit margem->editingFinished();
    EXPECT_EQ(margem->text(), QStringLiteral("100"));
    EXPECT_EQ(tela->db->FieldByName(QStringLiteral("MG_LUCRO")).AsCurrency(), C("100"));
    EXPECT_EQ(tela->db->FieldByName(QStringLiteral("PRC_VENDA")).AsCurrency(), C("20"));
}

// Typing a document that customer 2 already holds asks whether to leave the new record: "no" keeps
// what was typed, "yes" opens customer 2 instead.
TEST_F(Negocio, DocumentoDeOutroClientePerguntaAntesDeLargarODigitado) {
    auto tela = Clientes("J");
    tela->FrmFrameBotoes1->SpbAdicionar->click();
    Digitar(tela->EditNome, QStringLiteral("DIGITADO"));
    Digitar(tela->EditDocumento, QStringLiteral("44555666000181"));
    // The first answer is no, so the new record stays in Insert with the typed name.
    duplo->Respostas = {false};
    emit tela->EditDocumento->editingFinished();
    ASSERT_EQ(duplo->Mensagens.size(), 1);
    EXPECT_TRUE(duplo->Mensagens[0].pergunta);
    EXPECT_EQ(tela->db->State(), DatasetState::Insert);
    EXPECT_EQ(Campo(*tela, "NOME"), QStringLiteral("DIGITADO"));
    duplo->Respostas = {true};
    // Leaving the edit again asks again; this time the answer is yes, the insert is dropped and
    // customer 2 is opened in Browse.
    emit tela->EditDocumento->editingFinished();
    EXPECT_EQ(tela->db->State(), DatasetState::Browse);
    EXPECT_EQ(Campo(*tela, "CODIGO"), QStringLiteral("2"));
    // Browsing, the same document of the customer on screen asks nothing.
    duplo->Mensagens.clear();
    emit tela->EditDocumento->editingFinished();
    EXPECT_TRUE(duplo->Mensagens.isEmpty());
}

// A CNPJ whose first twelve places hold letters (given since July 2026), typed into each party register in
// small letters, is saved in capitals with the usual mask as a numeric one is, and the register's search
// finds it typed with or without its punctuation, in either case. As with a numeric CNPJ, the register does
// not judge the check digit. The collaborators' search lists by code and name only.
TEST_F(Negocio, CNPJComLetrasGravadoComMascaraEAchadoComoQuerQueSejaDigitado) {
    // QSettings is pointed at a temporary folder, so whatever the screens store in user settings
    // goes there and not into the real user profile.
    QTemporaryDir configuracao;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, configuracao.path());
    // The four party screens, each built by its own factory; the customers' one goes through
    // Clientes so it starts as class J.
    const struct {
        const char* nome;
        std::function<std::unique_ptr<TFrmRegistro>()> abrir;
    } telas[] = {
        {"cliente", [this] { return std::unique_ptr<TFrmRegistro>(Clientes("J")); }},
        {"fornecedor", [] { return std::unique_ptr<TFrmRegistro>(TFrmRegistro::Criar<TFrmFornecedores>()); }},
        {"transportadora",
         [] { return std::unique_ptr<TFrmRegistro>(TFrmRegistro::Criar<TFrmTransportadoras>()); }},
        {"vendedor", [] { return std::unique_ptr<TFrmRegistro>(TFrmRegistro::Criar<TFrmColaborador>()); }},
    };
    // A document of letters typed in lower case, the same with its mask and a wrong check digit,
    // and a numeric one; each maps to the text expected in the edit and in the table.
    const struct {
        const char *digitado, *gravado;
    } documentos[] = {
        {"12abc34501de35", "12.ABC.345/01DE-35"},
        {"12.abc.345/01de-36", "12.ABC.345/01DE-36"}, // check digit wrong
        {"11444777000161", "11.444.777/0001-61"},
    };
    for (const auto& t : telas) {
        std::unique_ptr<TFrmRegistro> tela = t.abrir();
        tela->show();
        for (const auto& d : documentos) {
            SCOPED_TRACE(std::string(t.nome) + " " + d.digitado);
            const QString gravado = QString::fromLatin1(d.gravado);
            // The new record has to be a legal person for a CNPJ to be taken; when the screen
            // starts as another class, its first button is clicked to change it.
            tela->FrmFrameBotoes1->SpbAdicionar->click();
            if (Campo(*tela, "CLASSIFICACAO") != QLatin1String("J")) tela->rgTipoCadastro->Botao(0)->click();
            // The name carries the document so every saved row can be told apart.
            Digitar(tela->EditNome, QStringLiteral("PARTE ") + gravado);
            Digitar(tela->EditDocumento, QString::fromLatin1(d.digitado));
            emit tela->EditDocumento->editingFinished();
            EXPECT_EQ(tela->EditDocumento->text(), gravado);
            tela->FrmFrameBotoes1->SpbSalvar->click();
            ASSERT_EQ(tela->db->State(), DatasetState::Browse) << duplo->Textos().join(u'|').toStdString();
            const int codigo = tela->db->FieldByName(QStringLiteral("CODIGO")).AsInteger();
            // All four screens write into CAD_CLIENTES, which is why the same query reads each
            // saved document.
            EXPECT_EQ(Con()
                          .QueryValue(QStringLiteral("SELECT CPF_CNPJ FROM CAD_CLIENTES WHERE CODIGO=:C"),
                                      {{QStringLiteral("C"), codigo}})
                          .toString(),
                      gravado);

            // Position of the document column in the search dialog's field list; -1 when the
            // register does not search by document, as with the collaborators.
            const int campo =
                tela->dbEditPesquisar->SearchDialogFieldList.IndexOf(QStringLiteral("CPF_CNPJ"));
            if (campo < 0) continue;
            std::unique_ptr<TFrmEstSearchDialog> pesquisa(tela->dbEditPesquisar->CriarDialogo());
            const QString semPontuacao = Validador::DocumentoLimpo(gravado);
            // Searches with the stored text, its lower case, its bare characters and their lower
            // case; each must find exactly the code just saved.
            for (const QString& digitado : {gravado, gravado.toLower(), semPontuacao, semPontuacao.toLower()})
                EXPECT_EQ(CodigosPesquisados(*pesquisa, campo, digitado), QList<int>{codigo})
                    << digitado.toStdString();
        }
    }
}

// The duplicate check finds the customer that holds the document however either was typed: a CNPJ of
// letters stored as typed by an earlier release, or with its mask, and a numeric one typed without it.
TEST_F(Negocio, DocumentoDeOutroClienteAchadoComoQuerQueSejaDigitado) {
    // Three stored forms against three typed ones: letters stored without a mask, letters with a
    // mask, and a masked numeric CNPJ typed bare; each must be found as customer 2.
    auto tela = Clientes("J");
    const struct {
        const char *gravado, *digitado;
    } casos[] = {{"12abc34501de35", "12.ABC.345/01DE-35"},
                 {"12.ABC.345/01DE-35", "12abc34501de35"},
                 {"44.555.666/0001-81", "44555666000181"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.digitado);
        // Customer 2's document is rewritten before each case, so every case starts from the
        // stored form it names.
        Con().ExecSQL(QStringLiteral("UPDATE CAD_CLIENTES SET CPF_CNPJ=:D WHERE CODIGO=2"),
                      {{QStringLiteral("D"), QString::fromLatin1(c.gravado)}});
        tela->FrmFrameBotoes1->SpbAdicionar->click();
        Digitar(tela->EditDocumento, QString::fromLatin1(c.digitado));
        // Answers yes, so a match opens customer 2 and leaves the dataset in Browse.
        duplo->Respostas = {true};
        emit tela->EditDocumento->editingFinished();
        EXPECT_EQ(tela->db->State(), DatasetState::Browse);
        EXPECT_EQ(Campo(*tela, "CODIGO"), QStringLiteral("2"));
    }
}

// The history of customer 4 adds up only company 1's orders and receivables; company 2's order of
// 9999 and title of 700 are inserted to show they stay out.
TEST_F(Negocio, HistoricoSomaSoAEmpresaAtual) {
    banco->Executar(
        {QStringLiteral("INSERT INTO PEDIDOS (CODIGO, EMPRESA, DATA, CLIENTE, QTDE_TOTAL, VLR_TOTAL) "
                        "VALUES (901, 1, CURRENT_DATE, 4, 10, 250)"),
         QStringLiteral("INSERT INTO PEDIDOS (CODIGO, EMPRESA, DATA, CLIENTE, QTDE_TOTAL, VLR_TOTAL) "
                        "VALUES (902, 2, CURRENT_DATE, 4, 99, 9999)"),
         QStringLiteral("INSERT INTO FIN_CTARECEBER (EMPRESA, CLIENTE, DATA, VENCIMENTO, VALOR, VALOR_PAGO, "
                        "PARCELA, DOCUMENTO) VALUES (1, 4, CURRENT_DATE, CURRENT_DATE, 100, 40, 1, 'H1')"),
         QStringLiteral("INSERT INTO FIN_CTARECEBER (EMPRESA, CLIENTE, DATA, VENCIMENTO, VALOR, VALOR_PAGO, "
                        "PARCELA, DOCUMENTO) VALUES (2, 4, CURRENT_DATE, CURRENT_DATE, 700, 0, 1, 'H2')")});
    // The same customer and company filter as the history uses; each expected total is summed by
    // SQL over company 1 only.
    const Params p{{QStringLiteral("C"), 4}};
    const auto soma = [&](const char* sql) {
        return Con().QueryValue(QString::fromLatin1(sql), p).value<Currency>();
    };
    // With customer 4's single company-1 order (qty 10, 250) and the title of 100 paid 40, the
    // history gives a balance of 100 - 40 = 60, plus whatever the demo data already holds for that
    // customer there.
    const TResumoHistorico r = TResumoHistorico::Calcular(4, 1);
    EXPECT_EQ(r.Quantidade, soma("SELECT SUM(QTDE_TOTAL) FROM PEDIDOS WHERE CLIENTE=:C AND EMPRESA=1"));
    EXPECT_EQ(r.TotalVendas, soma("SELECT SUM(VLR_TOTAL) FROM PEDIDOS WHERE CLIENTE=:C AND EMPRESA=1"));
    EXPECT_EQ(r.AReceber, soma("SELECT SUM(VALOR) FROM FIN_CTARECEBER WHERE CLIENTE=:C AND EMPRESA=1"));
    EXPECT_EQ(r.Recebidos, soma("SELECT SUM(VALOR_PAGO) FROM FIN_CTARECEBER WHERE CLIENTE=:C AND EMPRESA=1"));
    EXPECT_EQ(r.Saldo, r.AReceber - r.Recebidos);
    // Any total that took in company 2's order would reach at least 9999.
    EXPECT_LT(r.TotalVendas, C("9999"));
    // A customer with nothing shows zeros.
    const QStringList vazio = TResumoHistorico::Calcular(6, 2).Textos();
    EXPECT_EQ(vazio[0], QStringLiteral("Quantidade Vendida: 0"));
    EXPECT_TRUE(vazio[4].startsWith(QStringLiteral("Saldo a Receber: "))) << vazio[4].toStdString();
    EXPECT_TRUE(vazio[4].endsWith(QStringLiteral(" 0,00"))) << vazio[4].toStdString();

    QTemporaryDir pasta;
    const QString pdf = pasta.filePath(QStringLiteral("historico.pdf"));
    // Prints the history to PDF and reads its text back; FalhasDeLeitura lists any parts of the
    // document that did not come out readable.
    const TDocumento historico = RelatorioHistoricoCliente(4);
    SaidaRelatorio::SalvarPDF(historico, pdf);
    const QString texto = PaginasPdf(pdf).join(QLatin1Char('\n'));
    const QStringList falhas = FalhasDeLeitura(historico);
    EXPECT_TRUE(falhas.isEmpty()) << falhas.join(QLatin1Char('\n')).toStdString();
    for (const char* trecho :
         {"HISTÓRICO DE CLIENTE", "MATERIAIS MINAS GERAIS EIRELI", "HISTÓRICO DE VENDAS",
          "HISTÓRICO FINANCEIRO", "VALOR TOTAL DE VENDAS: 250,00", "QUANTIDADE DE PEDIDOS: 1",
          "Esse cliente possui 1 Pedido(s) de Venda(s). Em cada Pedido foi vendido 10 itens"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(trecho))) << trecho << "\n" << texto.toStdString();
    // Company 2's total, printed as money, must not appear in the report.
    EXPECT_FALSE(texto.contains(QStringLiteral("9.999,00")));

    auto tela = Clientes("J");
    tela->Abrir(4);
    tela->PageControl->setCurrentWidget(tela->tabHistorico);
    // The receivables grid holds exactly the titles of customer 4 in company 1.
    EXPECT_EQ(
        tela->db_ctareceber->RecordCount(),
        Con()
            .QueryValue(QStringLiteral("SELECT COUNT(*) FROM FIN_CTARECEBER WHERE CLIENTE=4 AND EMPRESA=1"))
            .toInt());
    EXPECT_EQ(tela->lblResumo[0]->text(), r.Textos()[0]);
    // The title not paid shows its flag in red, a paid one in the grid's colour.
    Con().ExecSQL(
        QStringLiteral("UPDATE FIN_CTARECEBER SET QUITADO='S', VALOR_PAGO=VALOR WHERE DOCUMENTO='H1'"));
    Con().ExecSQL(
        QStringLiteral("INSERT INTO FIN_CTARECEBER (EMPRESA, CLIENTE, DATA, VENCIMENTO, VALOR, "
                       "PARCELA, DOCUMENTO) VALUES (1, 4, CURRENT_DATE, CURRENT_DATE, 80, 2, 'H3')"));
    tela->PageControl->setCurrentWidget(tela->tabCadastro);
    // Leaving the history page closes its dataset; coming back reopens it and picks up the rows
    // just changed.
    EXPECT_FALSE(tela->db_ctareceber->Active()); // leaving the page closes the history
    tela->PageControl->setCurrentWidget(tela->tabHistorico);
    TModeloGrade* grade = tela->gridReceber->Modelo();
    // Finds the QUITADO column by its field instead of a fixed position, so a change in the column
    // order does not break the check.
    int colunaQuitado = -1;
    for (int c = 0; c < grade->columnCount(); ++c)
        if (grade->Coluna(c).Campo == QLatin1String("QUITADO")) colunaQuitado = c;
    ASSERT_GE(colunaQuitado, 0);
    QStringList pintados;
    for (int l = 0; l < grade->rowCount(); ++l) {
        // ForegroundRole is invalid when the grid's own colour is used and red when the title is
        // not paid.
        const QVariant cor = grade->data(grade->index(l, colunaQuitado), Qt::ForegroundRole);
        const QString documento =
            tela->db_ctareceber
                ->ValueAt(l, tela->db_ctareceber->FieldByName(QStringLiteral("DOCUMENTO")).Index())
                .toString();
        if (documento == QLatin1String("H1")) {
            EXPECT_FALSE(cor.isValid());
        }
        // Collects the documents whose flag is painted red, to check below that H3 is among them
        // and H1 is not.
        if (cor.isValid() && cor.value<QColor>() == QColor(Qt::red)) pintados << documento;
        // Only the paid-flag column is painted.
        EXPECT_FALSE(grade->data(grade->index(l, 0), Qt::ForegroundRole).isValid());
    }
    EXPECT_TRUE(pintados.contains(QStringLiteral("H3"))) << pintados.join(',').toStdString();
    EXPECT_FALSE(pintados.contains(QStringLiteral("H1")));
}

// A customer's 100,00 paid 40,00, its balance of 60,00 left as a title of its own as the settlement leaves
// it: the history page and its printout find 60,00 still to receive, the title and its balance one debt.
TEST_F(Negocio, HistoricoSaldoDoRecebimentoParcialContadoUmaVez) {
    // Records a title H-100 of 100 dated ten days ago and a partial receipt of 40 today, the
    // receipt leaving its balance of 60 as a title of its own; a result above 0 means the rows
    // were written.
    ASSERT_GT(SaldoDePagamentoParcialTeste(Con(), TituloReceber, QStringLiteral("H-100"), 4,
                                           QDate::currentDate().addDays(-10), Currency(100),
                                           QDate::currentDate(), Currency(40)),
              0);
    // The balance title is not counted as new debt: 100 to receive, 40 received, 60 left, and not
    // 100 + 60.
    const TResumoHistorico r = TResumoHistorico::Calcular(4, 1);
    EXPECT_EQ(r.AReceber, Currency(100));
    EXPECT_EQ(r.Recebidos, Currency(40));
    EXPECT_EQ(r.Saldo, Currency(60));

    auto tela = Clientes("J");
    tela->Abrir(4);
    tela->PageControl->setCurrentWidget(tela->tabHistorico);
    // The fifth summary line is the balance in the shared money format.
    EXPECT_EQ(tela->lblResumo[4]->text(),
              QStringLiteral("Saldo a Receber: ") + Formatos::Dinheiro(Currency(60)));

    QTemporaryDir pasta;
    const QString pdf = pasta.filePath(QStringLiteral("historico.pdf"));
    SaidaRelatorio::SalvarPDF(RelatorioHistoricoCliente(4), pdf);
    const QString texto = PaginasPdf(pdf).join(QLatin1Char('\n'));
    // The printed history shows the same three amounts as the page.
    for (const char* trecho : {"A RECEBER: 100,00", "RECEBIDOS: 40,00", "SALDO A RECEBER: 60,00"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(trecho))) << trecho << "\n" << texto.toStdString();
}

// The customer's history shows its money as money is shown everywhere: the order's total, the title's
// amount and what was paid; the quantity and the order's number as they are.
TEST_F(Negocio, HistoricoDoClienteMostraDinheiro) {
    // One order of 1250 and a title of 1250 with 40.5 paid, so the grids must show the thousands
    // separator and two decimals.
    banco->Executar(
        {QStringLiteral("INSERT INTO PEDIDOS (CODIGO, EMPRESA, DATA, CLIENTE, QTDE_TOTAL, VLR_TOTAL) "
                        "VALUES (1901, 1, CURRENT_DATE, 4, 10, 1250)"),
         QStringLiteral(
             "INSERT INTO FIN_CTARECEBER (EMPRESA, CLIENTE, DATA, VENCIMENTO, VALOR, VALOR_PAGO, "
             "PARCELA, DOCUMENTO) VALUES (1, 4, CURRENT_DATE, CURRENT_DATE, 1250, 40.5, 1, 'H1')")});
    auto tela = Clientes("J");
    tela->Abrir(4);
    tela->PageControl->setCurrentWidget(tela->tabHistorico);
    // Text of the first row under the column bound to a field; when no column has that field it
    // gives a "sem a coluna" text, so the failure names the missing column.
    const auto celula = [](const TDBGrade* grade, const char* campo) {
        const TModeloGrade* m = grade->Modelo();
        for (int c = 0; c < m->columnCount(); ++c)
            if (m->Coluna(c).Campo == QLatin1String(campo)) return m->index(0, c).data().toString();
        return QStringLiteral("sem a coluna ") + QLatin1String(campo);
    };
    ASSERT_EQ(tela->gridPedidos->Modelo()->rowCount(), 1);
    EXPECT_EQ(celula(tela->gridPedidos, "VLR_TOTAL"), QStringLiteral("R$ 1.250,00"));
    // The quantity is shown as a number with two decimals and no currency sign; the order code is
    // shown plain.
    EXPECT_EQ(celula(tela->gridPedidos, "QTDE_TOTAL"), QStringLiteral("10,00"));
    EXPECT_EQ(celula(tela->gridPedidos, "CODIGO"), QStringLiteral("1901"));
    ASSERT_EQ(tela->gridReceber->Modelo()->rowCount(), 1);
    EXPECT_EQ(celula(tela->gridReceber, "VALOR"), QStringLiteral("R$ 1.250,00"));
    EXPECT_EQ(celula(tela->gridReceber, "VALOR_PAGO"), QStringLiteral("R$ 40,50"));
}

// Choosing the seller while editing brings the seller's region; a seller without one keeps it.
TEST_F(Negocio, VendedorEscolhidoTrazSuaRegiao) {
    // Regions 71 and 72 are created; record 1 (seller 1) is given region 72 and customer 2 region
    // 71.
    Con().ExecSQL(QStringLiteral("INSERT INTO CAD_REGIOES (CODIGO, NOME) VALUES (71, 'NORTE')"));
    Con().ExecSQL(QStringLiteral("INSERT INTO CAD_REGIOES (CODIGO, NOME) VALUES (72, 'SUL')"));
    Con().ExecSQL(QStringLiteral("UPDATE CAD_CLIENTES SET REGIAO=72 WHERE CODIGO=1"));
    Con().ExecSQL(QStringLiteral("UPDATE CAD_CLIENTES SET REGIAO=71 WHERE CODIGO=2"));
    auto tela = Clientes("J");
    tela->Abrir(2);
    // Editing, the seller's region comes with the seller (the demo customer has seller 1 already: it is
    // cleared first, which keeps the region); a seller without one leaves it.
    tela->FrmFrameBotoes1->SpbEditar->click();
    // Customer 2 already has seller 1, so setting 1 again would change nothing; clearing the
    // seller first leaves the region at 71.
    tela->db->FieldByName(QStringLiteral("VENDEDOR")).Clear();
    EXPECT_EQ(tela->db->FieldByName(QStringLiteral("REGIAO")).AsInteger(), 71);
    tela->db->FieldByName(QStringLiteral("VENDEDOR")).SetAsInteger(1);
    EXPECT_EQ(tela->db->FieldByName(QStringLiteral("REGIAO")).AsInteger(), 72);
    // Seller 1 now has no region: choosing it again leaves the customer's 72 as it was.
    Con().ExecSQL(QStringLiteral("UPDATE CAD_CLIENTES SET REGIAO=NULL WHERE CODIGO=1"));
    tela->db->FieldByName(QStringLiteral("VENDEDOR")).Clear();
    tela->db->FieldByName(QStringLiteral("VENDEDOR")).SetAsInteger(1);
    EXPECT_EQ(tela->db->FieldByName(QStringLiteral("REGIAO")).AsInteger(), 72);
    tela->FrmFrameBotoes1->SpbSalvar->click();
    ASSERT_EQ(tela->db->State(), DatasetState::Browse) << Ultima().toStdString();
    // The region brought by the seller is what gets stored.
    EXPECT_EQ(Con().QueryValue(QStringLiteral("SELECT REGIAO FROM CAD_CLIENTES WHERE CODIGO=2")).toInt(), 72);
}

// Postal-code lookup against a local HTTPS server: the last address of the reply fills the record,
// and each kind of failure gives a message without touching what was filled.
TEST_F(Negocio, CEPPreencheOEnderecoDoServidorLocalEFalhaComMensagem) {
    auto tela = Clientes("F");
    // The server is trusted through the test CA file given to the lookup below.
    TServidorHttpsTeste servidor(true, false);
    // %CEP% in the URL is replaced by the postal code's digits, as the request path checked below
    // shows.
    tela->BuscaCEP.Url = servidor.Url(QStringLiteral("/cep/%CEP%/json"));
    tela->BuscaCEP.ArquivoCA = TPkiTeste::Instancia().ArquivoCA();
    // Two addresses: the last one stays; a city without its code is found in the IBGE table.
    servidor.Responder(
        {200,
         R"([{"tipo_logradouro":"Rua","logradouro":"das Palmeiras","complemento":"","ibge":"3509502",
                            "cidade":"Campinas","uf":"SP","bairro":"Centro"},
                           {"tipo_logradouro":"Avenida","logradouro":"Afonso Pena","complemento":"lado par",
                            "cidade":"Belo Horizonte","uf":"MG","bairro":"Centro"}])",
         "application/json"});
    tela->FrmFrameBotoes1->SpbAdicionar->click();
    Digitar(tela->EditCEP, QStringLiteral("30130"));
    // The mask adds the hyphen after the first five digits while typing.
    EXPECT_EQ(tela->EditCEP->text(), QStringLiteral("30130-"));
    Digitar(tela->EditCEP, QStringLiteral("30130-010"));
    emit tela->EditCEP->editingFinished();
    EXPECT_TRUE(duplo->Mensagens.isEmpty()) << Ultima().toStdString();
    // Every text is stored in capitals; the city code, missing from the second address, is found
    // from the city name and state.
    EXPECT_EQ(Campo(*tela, "ENDERECO"), QStringLiteral("AVENIDA AFONSO PENA"));
    EXPECT_EQ(Campo(*tela, "COMPLEMENTO"), QStringLiteral("LADO PAR"));
    EXPECT_EQ(Campo(*tela, "IDCIDADE"), QStringLiteral("3106200"));
    EXPECT_EQ(Campo(*tela, "NOMECIDADE"), QStringLiteral("BELO HORIZONTE"));
    EXPECT_EQ(Campo(*tela, "UF"), QStringLiteral("MG"));
    EXPECT_EQ(Campo(*tela, "BAIRRO"), QStringLiteral("CENTRO"));
    ASSERT_EQ(servidor.Requisicoes().size(), 1);
    EXPECT_EQ(servidor.Requisicoes()[0].Caminho, QByteArray("/cep/30130010/json"));

    // Each failure starts its message with a set text: an HTTP 500, a JSON reply saying the code
    // was not found, and a body that is not JSON.
    struct {
        TServidorHttpsTeste::TResposta resposta;
        QString inicio;
    } falhas[] = {{{500, "erro"}, QStringLiteral("A consulta do CEP 30130010 falhou")},
                  {{200, R"({"resultado":"0","resultado_txt":"cep não encontrado"})"},
                   QStringLiteral("CEP 30130010 não encontrado.")},
                  {{200, "<html>"}, QStringLiteral("A resposta do serviço de CEP não pôde ser lida.")}};
    for (const auto& f : falhas) {
        servidor.Responder(f.resposta);
        duplo->Mensagens.clear();
        emit tela->EditCEP->editingFinished();
        EXPECT_TRUE(Ultima().startsWith(f.inicio)) << Ultima().toStdString();
        // A failed lookup keeps the address filled by the earlier one.
        EXPECT_EQ(Campo(*tela, "ENDERECO"), QStringLiteral("AVENIDA AFONSO PENA"));
    }
    // No server there at all: a Portuguese sentence for the user, libcurl's own words in the log only.
    QDir().mkpath(Caminhos::Log());
    // Port 1 on the local machine has no server, so the connection itself fails.
    tela->BuscaCEP.Url = QStringLiteral("https://127.0.0.1:1/%CEP%");
    duplo->Mensagens.clear();
    emit tela->EditCEP->editingFinished();
    EXPECT_EQ(Ultima(), QStringLiteral("Não foi possível consultar o CEP: sem conexão com o serviço."));
    // The failure leaves the new record in Insert, with nothing lost.
    EXPECT_EQ(tela->db->State(), DatasetState::Insert);
    QFile log(Caminhos::Log() + QStringLiteral("/excessoes.log"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString registro = QString::fromUtf8(log.readAll());
    // The log holds the detail with the postal code and the host the request failed on, which the
    // user's message leaves out.
    EXPECT_TRUE(registro.contains(QStringLiteral("Detalhe...............: CEP 30130010: ")));
    EXPECT_TRUE(registro.contains(QStringLiteral("127.0.0.1"))) << registro.toStdString();
}

// Sale price from cost and margin, then the adjustments made before saving.
TEST_F(Negocio, PrecoPelaMargemEAjusteAntesDeGravar) {
    // Each case gives cost, margin and price in, then what they become: 10 at 30% gives 13; a
    // margin of -30 is taken as 30; with margin 0 a price of 5 is raised to the cost of 10 while
    // 12 is kept; a negative cost or price goes to 0; 4.5 at 80% gives 8.1.
    struct {
        const char *custo, *margem, *venda, *custoFim, *margemFim, *vendaFim;
    } casos[] = {{"10", "30", "0", "10", "30", "13"}, {"10", "-30", "0", "10", "30", "13"},
                 {"10", "0", "5", "10", "0", "10"},   {"10", "0", "12", "10", "0", "12"},
                 {"-5", "0", "-1", "0", "0", "0"},    {"4.5", "80", "8.1", "4.5", "80", "8.1"}};
    for (const auto& c : casos) {
        const auto p = CadastroProduto::CalcularPrecoVenda({C(c.custo), C(c.margem), C(c.venda)});
        EXPECT_EQ(p.Custo, C(c.custoFim)) << c.custo << " " << c.margem;
        EXPECT_EQ(p.Margem, C(c.margemFim)) << c.custo << " " << c.margem;
        EXPECT_EQ(p.Venda, C(c.vendaFim)) << c.custo << " " << c.margem;
    }
    // With no cost, the price of 25 becomes the cost as well.
    const auto g = CadastroProduto::AjustarAntesDeGravar({C("0"), C("0"), C("25")});
    EXPECT_EQ(g.Custo, C("25"));
    // The price is rounded to two places before saving: 13.345 gives 13.34, while 13.3451 gives
    // 13.35.
    EXPECT_EQ(CadastroProduto::AjustarAntesDeGravar({C("1"), C("0"), C("13.345")}).Venda, C("13.34"));
    EXPECT_EQ(CadastroProduto::AjustarAntesDeGravar({C("1"), C("0"), C("13.3451")}).Venda, C("13.35"));
}

// New product defaults, the refusal of a save without a description, the reference defaulting to
// the code, and the refusal of another product's reference.
TEST_F(Negocio, ProdutoSemReferenciaGanhaOCodigoEReferenciaRepetidaVolta) {
    std::unique_ptr<TFrmProdutos> tela(TFrmRegistro::Criar<TFrmProdutos>());
    tela->show();
    tela->FrmFrameBotoes1->SpbAdicionar->click();
    EXPECT_EQ(Campo(*tela, "UNIDADE"), QStringLiteral("UN"));
    EXPECT_EQ(Campo(*tela, "ATIVO"), QStringLiteral("S"));
    tela->FrmFrameBotoes1->SpbSalvar->click(); // no description
    EXPECT_EQ(Ultima(), QStringLiteral("Informe o campo Descrição (nome do produto)"));
    EXPECT_EQ(tela->db->State(), DatasetState::Insert);
    Digitar(tela->EditDescricao, QStringLiteral("alicate"));
    Digitar(tela->EditCusto, QStringLiteral("10"));
    Digitar(tela->EditMargem, QStringLiteral("30"));
    // Leaving the margin runs the price calculation: 10 at 30% gives 13.
    emit tela->EditMargem->editingFinished();
    EXPECT_EQ(tela->db->FieldByName(QStringLiteral("PRC_VENDA")).AsCurrency(), C("13"));
    tela->FrmFrameBotoes1->SpbSalvar->click();
    ASSERT_EQ(tela->db->State(), DatasetState::Browse) << Ultima().toStdString();
    const QString codigo = Campo(*tela, "CODIGO");
    // Saved without a reference, the product takes its own code as reference and the working
    // company.
    EXPECT_EQ(Campo(*tela, "REFERENCIA"), codigo);
    EXPECT_EQ(Campo(*tela, "EMPRESA"), QStringLiteral("1"));

    // Its own reference, unchanged, is no duplicate; another product's is.
    tela->Abrir(1);
    tela->FrmFrameBotoes1->SpbEditar->click();
    duplo->Mensagens.clear();
    // Product 1's unchanged reference is its own, so leaving the edit says nothing and the record
    // stays in edit.
    emit tela->EditReferencia->editingFinished();
    EXPECT_TRUE(duplo->Mensagens.isEmpty());
    EXPECT_EQ(tela->db->State(), DatasetState::Edit);
    // Typed in lower case, the reference is compared in capitals; PAR-4X40 belongs to another
    // product, so the edit is cancelled, the dataset goes back to Browse and CF-6X100 is shown
    // again.
    Digitar(tela->EditReferencia, QStringLiteral("par-4x40"));
    emit tela->EditReferencia->editingFinished();
    EXPECT_EQ(Ultima(), QStringLiteral("Produto PAR-4X40 já está cadastrado"));
    EXPECT_EQ(tela->db->State(), DatasetState::Browse);
    EXPECT_EQ(Campo(*tela, "REFERENCIA"), QStringLiteral("CF-6X100"));
    // The other company's products are not this one's.
    tela->Abrir(5);
    EXPECT_TRUE(tela->db->IsEmpty());
}

// A product saved without a reference whose code another product of the company already holds as its
// reference gets a free one: no two products of one reference, and a purchase of either finds its own.
TEST_F(Negocio, ProdutoSemReferenciaCujoCodigoOutroTemComoReferencia) {
    // GEN_ID with step 0 reads the generator without moving it; the TINTA row inserted next takes
    // the following value, so current + 2 is the code the form's new product gets.
    const QString codigo =
        Con()
            .QueryValue(QStringLiteral("SELECT GEN_ID(GEN_CAD_PRODUTOS_ID, 0) + 2 FROM RDB$DATABASE"))
            .toString();
    // Puts another product of company 1 whose reference is already the code the new product will
    // receive.
    Con().ExecSQL(QStringLiteral("INSERT INTO CAD_PRODUTOS (EMPRESA, REFERENCIA, DESCRICAO) VALUES (1, :R, "
                                 "'TINTA')"),
                  {{QStringLiteral("R"), codigo}});
    std::unique_ptr<TFrmProdutos> tela(TFrmRegistro::Criar<TFrmProdutos>());
    tela->show();
    tela->FrmFrameBotoes1->SpbAdicionar->click();
    Digitar(tela->EditDescricao, QStringLiteral("alicate"));
    tela->FrmFrameBotoes1->SpbSalvar->click();
    ASSERT_EQ(tela->db->State(), DatasetState::Browse) << Ultima().toStdString();
    EXPECT_EQ(Campo(*tela, "CODIGO"), codigo);
    // The code is taken, so the reference gets a "-2" suffix and stays unique within the company.
    EXPECT_EQ(Campo(*tela, "REFERENCIA"), codigo + QStringLiteral("-2"));
}

// "Código de benefício fiscal", on the "Tributação" page, is kept as the NF-e carries it: 8 or 10 characters
// without blanks, or SEM CBENEF, in capitals and without the blanks around it; emptied, the product has none.
// What the layout does not take is refused by "Gravar" with the reason, its page shown and the code left as
// typed, nothing written.
TEST_F(Negocio, CodigoDeBeneficioFiscalDoProduto) {
    std::unique_ptr<TFrmProdutos> tela(TFrmRegistro::Criar<TFrmProdutos>());
    tela->show();
    QApplication::setActiveWindow(tela.get());
    // Product 1 starts with no benefit code stored, as the assertion below checks.
    tela->Abrir(1);
    // The code stored, "NULL" for none.
    const auto gravado = [this] {
        const QVariant v = Con().QueryValue(QStringLiteral("SELECT CBENEF FROM CAD_PRODUTOS WHERE CODIGO=1"));
        return v.isNull() ? QStringLiteral("NULL") : v.toString();
    };
    ASSERT_EQ(gravado(), QStringLiteral("NULL"));
    TDBEdit* edit = tela->EditBeneficio;
    tela->FrmFrameBotoes1->SpbEditar->click();
    // Seven characters, nine characters, a blank inside, and a text that is neither: each is
    // refused.
    for (const char* digitado : {"PR83000", "PR8300012", "PR 83001", "SEM BENEF"}) {
        SCOPED_TRACE(digitado);
        // Starts from the first page, so the check below sees Gravar move to the page holding the
        // code.
        tela->PageControl->setCurrentIndex(0);
        Digitar(edit, QString::fromLatin1(digitado));
        duplo->Mensagens.clear();
        tela->FrmFrameBotoes1->SpbSalvar->click();
        ASSERT_EQ(duplo->Mensagens.size(), 1);
        EXPECT_TRUE(duplo->Mensagens[0].texto.contains(
            QStringLiteral(
                "O código de benefício fiscal \"%1\" não é aceito na NF-e: ele tem 8 ou 10 letras, "
                "números ou sinais, sem espaços (como PR800001), ou é SEM CBENEF.")
                .arg(QString::fromLatin1(digitado))))
            << duplo->Mensagens[0].texto.toStdString();
        EXPECT_EQ(tela->db->State(), DatasetState::Edit);
        // The refused save shows the page with the code, keeps the text as typed and writes
        // nothing.
        EXPECT_TRUE(tela->PageControl->currentWidget()->isAncestorOf(edit));
        EXPECT_EQ(edit->text(), QString::fromLatin1(digitado));
        EXPECT_EQ(gravado(), QStringLiteral("NULL"));
    }
    // Accepted forms: blanks around the code are trimmed and letters put in capitals; an empty or
    // all-blank code is stored as NULL.
    const struct {
        const char *digitado, *gravado;
    } casos[] = {{" pr830001 ", "PR830001"},
                 {"SC12345678", "SC12345678"},
                 {"sem cbenef", "SEM CBENEF"},
                 {"", "NULL"},
                 {"  ", "NULL"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.digitado);
        // Each accepted save returns to Browse, so the next case has to enter edit again.
        if (tela->db->State() == DatasetState::Browse) tela->FrmFrameBotoes1->SpbEditar->click();
        Digitar(edit, QString::fromLatin1(c.digitado));
        duplo->Mensagens.clear();
        tela->FrmFrameBotoes1->SpbSalvar->click();
        EXPECT_TRUE(duplo->Mensagens.isEmpty()) << Ultima().toStdString();
        ASSERT_EQ(tela->db->State(), DatasetState::Browse);
        EXPECT_EQ(gravado(), QString::fromLatin1(c.gravado));
    }
}

TEST_F(Negocio, PesquisaDePrecoEEstoqueDigitadoFicaNoLog) {
    // The price search trims the typed text, drops the inner blank and compares in capitals, so "
    // trena- 5m " finds TRENA-5M.
    const auto achado = CadastroProduto::PesquisarPreco(QStringLiteral(" trena- 5m "));
    ASSERT_TRUE(achado);
    EXPECT_EQ(achado->Descricao, QStringLiteral("TRENA EMBORRACHADA 5 M"));
    EXPECT_EQ(achado->PrecoVenda, C("20.4"));
    EXPECT_FALSE(CadastroProduto::PesquisarPreco(QStringLiteral("NAO-EXISTE")));

    TFrmProdutosPesquisaPreco pesquisa;
    // The lookup keeps what was typed in EditProduto, shows the product's name and clears the code
    // edit for the next lookup.
    pesquisa.EditCodigo->setText(QStringLiteral("cf-6x 100"));
    pesquisa.Pesquisar();
    EXPECT_EQ(pesquisa.EditProduto->text(), QStringLiteral("cf-6x 100"));
    EXPECT_EQ(pesquisa.EditNome->text(), QStringLiteral("CHAVE DE FENDA 6 X 100 MM"));
    EXPECT_TRUE(pesquisa.EditCodigo->text().isEmpty());
    pesquisa.EditCodigo->setText(QStringLiteral("xyz"));
    pesquisa.Pesquisar();
    EXPECT_EQ(Ultima(), QStringLiteral("Produto não cadastrado no estoque"));

    // The stock change below is logged under this user id.
    GUsuario->ID = 1;
    TFrmProdutosQuantidade lista;
    lista.EditProcurar->setText(QStringLiteral("trena"));
    ASSERT_EQ(lista.QryProdutos->RecordCount(), 1);
    // The quantities list takes no new rows: Append throws EAbort.
    EXPECT_THROW(lista.QryProdutos->Append(), EAbort);
    lista.QryProdutos->Edit();
    // Prices in the grid with two decimals at least ("8,10", never "8,1").
    lista.QryProdutos->FieldByName(QStringLiteral("PRC_VENDA")).SetAsCurrency(C("8.1"));
    EXPECT_EQ(lista.QryProdutos->FieldByName(QStringLiteral("PRC_VENDA")).DisplayText(),
              QStringLiteral("8,10"));
    lista.QryProdutos->Cancel();
    // Only the stock balance is changed and saved: product 4 goes from 0 to 7, and one log line
    // records it with the user and both values to four decimals.
    lista.QryProdutos->Edit();
    lista.QryProdutos->FieldByName(QStringLiteral("ESTOQUESALDO")).SetAsCurrency(C("7"));
    lista.FrmFrameBotoes1->SpbSalvar->click();
    EXPECT_EQ(Con()
                  .QueryValue(QStringLiteral("SELECT ESTOQUESALDO FROM CAD_PRODUTOS WHERE CODIGO=4"))
                  .value<Currency>(),
              C("7"));
    const auto log =
        Con().Query(QStringLiteral("SELECT ID, ACAO FROM USUARIOLOG WHERE ACAO CONTAINING 'TRENA-5M'"));
    ASSERT_EQ(log.Linhas.size(), 1u);
    EXPECT_EQ(log.Linhas[0][0].toInt(), 1);
    EXPECT_EQ(log.Linhas[0][1].toString(),
              QStringLiteral("ESTOQUE DO PRODUTO TRENA-5M ALTERADO DE 0,0000 PARA 7,0000"));

    // Only the working company's products: company 2's CF-6X100 (code 5) was listed beside company 1's, with
    // nothing to tell them apart, and its stock could be overwritten from company 1.
    for (const auto& [empresa, codigo] : {std::pair(1, 1), std::pair(2, 5)}) {
        GSistema->SetEmpresa(empresa);
        lista.EditProcurar->clear();
        // Typed key by key so the list filters as the user types.
        QTest::keyClicks(lista.EditProcurar, QStringLiteral("cf-6x100"));
        ASSERT_EQ(lista.QryProdutos->RecordCount(), 1) << empresa;
        EXPECT_EQ(lista.QryProdutos->FieldByName(QStringLiteral("CODIGO")).AsInteger(), codigo);
    }
}

TEST_F(Negocio, RegistrosDeNegocioPorChave) {
    // NCM 82054000 looked up with a third argument of 4 and of 8 gives different rates (15.45 and
    // 20.12 federal).
    TIBPT ibpt;
    ibpt.GetIBPT(QStringLiteral("82054000"), QString(), 4);
    EXPECT_EQ(ibpt.ALiquotaFederal, C("15.45"));
    EXPECT_EQ(ibpt.AliquotaEstadual, C("18"));
    ibpt.GetIBPT(QStringLiteral("82054000"), QString(), 8);
    EXPECT_EQ(ibpt.ALiquotaFederal, C("20.12"));
    // An NCM with no row keeps what the object held from the lookup before.
    ibpt.GetIBPT(QStringLiteral("00000000"), QString(), 0); // no row: left as it was
    EXPECT_EQ(ibpt.NCM, QStringLiteral("82054000"));

    // A supplier with blanks inside its document, and a company-2 product of supplier 5 with its
    // own manufacturer code.
    banco->Executar(
        {QStringLiteral("INSERT INTO CAD_CLIENTES (CODIGO, TIPO, CLASSIFICACAO, NOME, CPF_CNPJ) "
                        "VALUES (950, 'FORNECEDOR', 'J', 'COM BRANCOS', '12 345 678 0001 95')"),
         QStringLiteral("INSERT INTO CAD_PRODUTOS (CODIGO, EMPRESA, REFERENCIA, DESCRICAO, FORNECEDOR, "
                        "CODIGO_FABRICANTE) VALUES (951, 2, 'FIL-1', 'DA FILIAL', 5, 'MP-FIL')")});
    TFornecedorRecord f;
    // Supplier 5 is found by its CNPJ typed bare or with the mask, and its other fields come with
    // it.
    for (const char* documento : {"77888999000181", "77.888.999/0001-81"}) {
        f.GetByCNPJ(QString::fromLatin1(documento));
        EXPECT_EQ(f.IDFornec, 5) << documento;
        EXPECT_EQ(f.CNPJCPF, QStringLiteral("77.888.999/0001-81"));
        EXPECT_EQ(f.cMun, 3548807);
        EXPECT_EQ(f.CEP, 9500000);
        EXPECT_EQ(f.cPais, 1058);
        EXPECT_EQ(f.fone, QStringLiteral("114002-8922"));
    }
    // A document stored with blanks is not found from its bare digits, and text with quotes
    // matches nothing.
    for (const char* documento : {"12345678000195", "' OR 1=1 --"}) {
        f.GetByCNPJ(QString::fromLatin1(documento));
        EXPECT_EQ(f.IDFornec, 0) << documento;
    }

    TProduto p;
    // The product is found by supplier and manufacturer code, bringing its tax rates from the same
    // NCM lookup.
    ASSERT_TRUE(p.GetByCodFornecedor(5, QStringLiteral("MP-CF6100")));
    EXPECT_EQ(p.IDProduto, 1);
    EXPECT_EQ(p.CodProprio, QStringLiteral("CF-6X100"));
    EXPECT_EQ(p.CFOPSaiInt, 5102);
    EXPECT_EQ(p.IBPT.ALiquotaFederal, C("15.45"));
    // The lookup by supplier code ignores the company: the company-2 product 951 is found.
    ASSERT_TRUE(p.GetByCodFornecedor(5, QStringLiteral("MP-FIL"))); // any company
    EXPECT_EQ(p.IDProduto, 951);
    EXPECT_FALSE(p.GetByCodFornecedor(5, QStringLiteral("' OR '1'='1")));
    EXPECT_FALSE(p.GetByCodFornecedor(0, QStringLiteral("MP-CF6100")));

    RecordTransporta::TTransporta t;
    // Carrier 6 is read by its id with its document and country name.
    t.GetByID(6);
    EXPECT_EQ(t.IDTransp, 6);
    EXPECT_EQ(t.CNPJCPF, QStringLiteral("55.667.788/0001-86"));
    EXPECT_EQ(t.xPais, QStringLiteral("BRASIL"));
}

// Supplier defaults, the state check, the refusal of an exterior city, and a new collaborator of
// type operator saved and listed.
TEST_F(Negocio, FornecedorEColaborador) {
    std::unique_ptr<TFrmFornecedores> forn(TFrmRegistro::Criar<TFrmFornecedores>());
    forn->show();
    forn->FrmFrameBotoes1->SpbAdicionar->click();
    EXPECT_EQ(Campo(*forn, "TIPO"), QStringLiteral("FORNECEDOR"));
    EXPECT_EQ(Campo(*forn, "CLASSIFICACAO"), QStringLiteral("J"));
    EXPECT_EQ(Campo(*forn, "IDCIDADE"), QStringLiteral("3509502"));
    // An unknown state gives false and a message; an empty one and MG give true with no message.
    // For "" *uf is '\0', so the expected result is true.
    for (const char* uf : {"XX", "", "MG"}) {
        duplo->Mensagens.clear();
        Digitar(forn->EditUF, QString::fromLatin1(uf));
        EXPECT_EQ(forn->UFSaida(), *uf != 'X') << uf;
        EXPECT_EQ(Ultima(), QString::fromUtf8(*uf == 'X' ? "Estado não exite" : "")) << uf;
    }
    // A supplier's state is one of the 27: the exterior is not offered, nor saved.
    EXPECT_EQ(forn->Municipio->cbUF->findText(QStringLiteral("EX")), -1);
    EXPECT_FALSE(forn->Municipio->Escolher(9999999));
    Digitar(forn->EditNome, QStringLiteral("IMPORTADORA"));
    // Setting the city field directly goes past the combo; the save is still refused with the
    // state message and the record stays in Insert.
    forn->db->FieldByName(QStringLiteral("IDCIDADE")).SetAsInteger(9999999);
    forn->FrmFrameBotoes1->SpbSalvar->click();
    EXPECT_EQ(forn->db->State(), DatasetState::Insert);
    EXPECT_EQ(Ultima(), QStringLiteral("Estado não exite"));
    forn->FrmFrameBotoes1->SpbCancelar->click();
    forn->Abrir(5);
    forn->FrmFrameBotoes1->SpbEditar->click();
    // Switching supplier 5 to its second class clears the document, which no longer fits it.
    forn->rgTipoCadastro->Botao(1)->click();
    EXPECT_TRUE(Campo(*forn, "CPF_CNPJ").isEmpty());
    forn->FrmFrameBotoes1->SpbCancelar->click();

    std::unique_ptr<TFrmColaborador> col(TFrmRegistro::Criar<TFrmColaborador>());
    col->show();
    col->FrmFrameBotoes1->SpbAdicionar->click();
    // A new collaborator starts as a natural-person seller, active, paid commission, not blocked,
    // in SP.
    for (const auto& [campo, valor] : {std::pair{"CLASSIFICACAO", "F"},
                                       {"BLOQUEADO", "N"},
                                       {"TIPO", "VENDEDOR"},
                                       {"ATIVO", "S"},
                                       {"COMISSIONAR", "S"},
                                       {"UF", "SP"}})
        EXPECT_EQ(Campo(*col, campo), QString::fromLatin1(valor)) << campo;
    auto* tipo = col->findChild<TDBRadioGroup*>(QStringLiteral("rgTIPO"));
    ASSERT_NE(tipo, nullptr);
    // The third choice of the type group is stored as OPERADORCAIXA, as read after Refresh below.
    tipo->Botao(2)->click(); // "Operador(a) de Caixa"
    Digitar(col->EditNome, QStringLiteral("JOANA CAIXA"));
    col->FrmFrameBotoes1->SpbSalvar->click();
    ASSERT_EQ(col->db->State(), DatasetState::Browse) << Ultima().toStdString();
    const int codigo = col->db->FieldByName(QStringLiteral("CODIGO")).AsInteger();
    col->db->Refresh();
    EXPECT_EQ(Campo(*col, "TIPO"), QStringLiteral("OPERADORCAIXA"));
    bool listado = false;
    // The saved code must be among the rows the collaborators' search lists.
    for (const QVariantList& l : Pesquisa(*col))
        listado = listado || l[0].toInt() == codigo;
    EXPECT_TRUE(listado);
}

TEST_F(Negocio, CadaTelaDoMenuAbreEContaSoDaEmpresa) {
    // Registers the business screens by class name so AbrirFormulario can build them into the MDI
    // area.
    RegistrarTelasNegocio();
    QMdiArea area;
    for (const char* classe : {"TFrmClientes", "TFrmFornecedores", "TFrmColaborador", "TFrmProdutos",
                               "TFrmConta", "TFrmGrupos", "TFrmSubGrupos", "TFrmTabelaNCM"}) {
        QWidget* tela = AbrirFormulario(QString::fromLatin1(classe), &area, QString::fromLatin1(classe));
        ASSERT_NE(tela, nullptr) << classe;
        EXPECT_EQ(tela->metaObject()->className(), QByteArray(classe));
    }
    EXPECT_TRUE(duplo->Mensagens.isEmpty()) << Ultima().toStdString();
    // TelaAberta finds the accounts screen already open in the area.
    auto* conta = qobject_cast<TFrmConta*>(TelaAberta(QStringLiteral("TFrmConta")));
    ASSERT_NE(conta, nullptr);
    // Company 1 sees one account; the branch's account is not listed.
    ASSERT_EQ(conta->dbTabela->RecordCount(), 1); // the branch's cash account is not this company's
    EXPECT_EQ(conta->dbTabela->FieldByName(QStringLiteral("NOME")).AsString(), QStringLiteral("CAIXA GERAL"));
    conta->FrmFrameBotoes1->SpbAdicionar->click();
    // A new account starts with its date filled.
    EXPECT_FALSE(conta->dbTabela->FieldByName(QStringLiteral("DATA")).IsNull());
    DigitarTexto(conta->EditNome, QStringLiteral("caixa balcao"));
    conta->FrmFrameBotoes1->SpbSalvar->click();
    ASSERT_EQ(conta->dbTabela->State(), DatasetState::Browse) << Ultima().toStdString();
    // The saved account belongs to company 1 and has its change date set.
    EXPECT_EQ(Con()
                  .QueryValue(QStringLiteral("SELECT EMPRESA FROM CAD_CONTAS WHERE NOME='CAIXA BALCAO' AND "
                                             "DATAALTERACAO IS NOT NULL"))
                  .toInt(),
              1);
    // Closes the subwindows while the area still exists.
    for (QMdiSubWindow* j : area.subWindowList())
        j->close();
}

// Two seats on the registers of customers and products: seat b has a record open for change when seat a, the
// program on another computer, saves its text (a customer's observations, a product's details) or a
// customer's photo. b's save of the same column is refused and told, a's stays; b, the record opened again,
// saves its own twice in a row without a word.
class CadastrosDoisPostos : public TVendasDoisPostos {
protected:
    // Opens a customer (class J) or a product screen on the given code, shown and loaded.
    static std::unique_ptr<TFrmRegistro> Tela(bool produto, int codigo) {
        std::unique_ptr<TFrmRegistro> t;
        if (produto) {
            t.reset(TFrmRegistro::Criar<TFrmProdutos>());
        } else {
            // Set before creation and cleared after, as in the single-seat fixture.
            GTipoCliente = QStringLiteral("J");
            t.reset(TFrmRegistro::Criar<TFrmClientes>());
            GTipoCliente.clear();
        }
        t->show();
        t->Abrir(codigo);
        return t;
    }
    // Types at the end of the screen's text box, on its page, as the clerk does.
    static void DigitarNoTexto(TFrmRegistro& tela, const QString& texto) {
        // Each screen used here has one text box; finding it by type avoids naming it.
        auto* memo = tela.findChild<TDBMemo*>();
        ASSERT_NE(memo, nullptr);
        // Shows the page holding the memo so the click and keys reach it.
        for (int i = 0; i < tela.PageControl->count(); ++i)
            if (tela.PageControl->widget(i)->isAncestorOf(memo)) tela.PageControl->setCurrentIndex(i);
        QTest::mouseClick(memo->viewport(), Qt::LeftButton);
        // Ctrl+End puts the cursor at the end, so the typed text is appended to what is stored.
        QTest::keyClick(memo, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(memo, texto);
    }
    // What the clerk does on the screen: types the text, or picks the photo (its button's handler, the file
    // chosen) and the screen saves it at once.
    static void Mudar(TFrmRegistro& tela, bool foto, const QString& valor) {
        if (foto) {
            // Runs the photo handler through Protegido, as the button's click would.
            Protegido([&] { static_cast<TFrmClientes&>(tela).AdicionarFoto(valor); });
            return;
        }
        tela.FrmFrameBotoes1->SpbEditar->click();
        DigitarNoTexto(tela, valor);
        tela.FrmFrameBotoes1->SpbSalvar->click();
    }
};

// For each of three columns, seat a saves while seat b has the record open; b's save is refused
// and a's value kept, and after reopening b saves twice in a row.
TEST_F(CadastrosDoisPostos, TextoOuFotoGravadoPorOutroPostoNaoESubstituido) {
    QTemporaryDir pasta;
    // Writes an 8x8 PNG of one colour and gives its path; three colours give three distinct byte
    // contents.
    const auto imagem = [&](const char* nome, Qt::GlobalColor cor) {
        QImage i(8, 8, QImage::Format_RGB32);
        i.fill(cor);
        const QString arquivo = pasta.filePath(QString::fromLatin1(nome));
        EXPECT_TRUE(i.save(arquivo, "PNG"));
        return arquivo;
    };
    const QString fotoA = imagem("a.png", Qt::red), fotoB = imagem("b.png", Qt::blue),
                  fotoC = imagem("c.png", Qt::green);
    // The file's bytes, which is what FOTO is expected to hold after a save.
    const auto bytes = [](const QString& arquivo) {
        QFile f(arquivo);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const struct {
        const char* caso;
        bool produto;
        const char* coluna;
        bool foto;
    } casos[] = {
        {"observações do cliente", false, "OBSERVACAO", false},
        {"detalhes do produto", true, "DETALHES", false},
        {"foto do cliente", false, "FOTO", true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const QString tabela = QLatin1String(c.produto ? "CAD_PRODUTOS" : "CAD_CLIENTES");
        const int codigo = 2;
        // Reads the column through seat a's connection, so it sees what is committed in the table.
        const auto gravado = [&] {
            return a.QueryValue(
                QStringLiteral("SELECT %1 FROM %2 WHERE CODIGO=2").arg(QLatin1String(c.coluna), tabela));
        };
        // A photo case compares the file's bytes, a text case the text.
        const auto esperado = [&](const QString& texto, const QString& foto) {
            return c.foto ? QVariant(bytes(foto)) : QVariant(texto);
        };
        auto telaB = Tela(c.produto, codigo);
        // For text, b enters edit before a saves, so b holds the values it read earlier; the photo
        // needs no edit.
        if (!c.foto) telaB->FrmFrameBotoes1->SpbEditar->click();
        // Seat a opens, changes and saves the same record on its own connection, with no message.
        NoPostoA([&] {
            auto telaA = Tela(c.produto, codigo);
            Mudar(*telaA, c.foto, c.foto ? fotoA : QStringLiteral("TEXTO DO POSTO A"));
        });
        ASSERT_TRUE(duplo->Mensagens.isEmpty()) << duplo->Textos().join(u'|').toStdString();
        ASSERT_EQ(gravado(), esperado(QStringLiteral("TEXTO DO POSTO A"), fotoA));

        if (c.foto) {
            // b's change is made on a record read before a's save, so it is refused.
            Mudar(*telaB, true, fotoB);
        } else {
            DigitarNoTexto(*telaB, QStringLiteral("TEXTO DO POSTO B"));
            telaB->FrmFrameBotoes1->SpbSalvar->click();
        }
        // Exactly one message: the refusal, which says nothing was saved.
        ASSERT_EQ(duplo->Mensagens.size(), 1);
        EXPECT_TRUE(duplo->Mensagens[0].texto.startsWith(QStringLiteral(
            "Este registro foi alterado ou excluído por outro usuário depois que a tela o leu, e "
            "nada foi gravado.")))
            << duplo->Mensagens[0].texto.toStdString();
        EXPECT_EQ(gravado(), esperado(QStringLiteral("TEXTO DO POSTO A"), fotoA));
        // b stays in edit with its typed text, so the clerk can see what was not saved.
        EXPECT_EQ(telaB->db->State(), DatasetState::Edit);

        // Opened again, the record is b's to change, as often as b saves it.
        duplo->Mensagens.clear();
        // Cancelling and opening again reads a's value, so b's next changes append to it.
        telaB->FrmFrameBotoes1->SpbCancelar->click();
        telaB->Abrir(codigo);
        // Two saves in a row: the second must not be refused as if the first had been another
        // user's change.
        Mudar(*telaB, c.foto, c.foto ? fotoB : QStringLiteral(" E DO POSTO B"));
        EXPECT_EQ(gravado(), esperado(QStringLiteral("TEXTO DO POSTO A E DO POSTO B"), fotoB));
        Mudar(*telaB, c.foto, c.foto ? fotoC : QStringLiteral(" DE NOVO"));
        EXPECT_EQ(gravado(), esperado(QStringLiteral("TEXTO DO POSTO A E DO POSTO B DE NOVO"), fotoC));
        EXPECT_TRUE(duplo->Mensagens.isEmpty()) << duplo->Textos().join(u'|').toStdString();
        // After the last save b is back in Browse with no message.
        EXPECT_EQ(telaB->db->State(), DatasetState::Browse);
    }
}

} // namespace
