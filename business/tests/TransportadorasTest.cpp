/*
 * Tests for the carrier registration screen (TFrmTransportadoras), run inside a demo session. Each
 * fixture test selects company 1, loads the parameters, then creates and shows the screen. It
 * drives the screen the way a clerk would: the add, save and edit buttons, typed text, the radio
 * group and the city chooser. It then checks the dataset's fields and state, and the messages
 * captured by a message double. A last, plain test covers the CadastroParceiro helpers for ZIP
 * typing and e-mail addresses, and the municipality table.
 */
#include "app/Global.h"
#include "app/Parametros.h"
#include "app/Sistema.h"
#include "business/masterdata/Municipios.h"
#include "business/parceiros/CadastroParceiro.h"
#include "business/parceiros/EscolhaMunicipio.h"
#include "business/parceiros/FrmTransportadoras.h"
#include "platform/db/Dataset.h"
#include "platform/ui/dbcontroles/DBEdit.h"
#include "platform/ui/dbcontroles/DBRadioGroup.h"
#include "platform/ui/frames/FrmFrameBotoes.h"
#include "platform/ui/lookupedit/IDBEditDialog.h"
#include "platform/ui/searchdialog/FrmEstSearchDialog.h"
#include "testsupport/app/DigitacaoTeste.h"
#include "testsupport/app/SessaoTeste.h"
#include "testsupport/ui/MensageiroTeste.h"

#include <QComboBox>
#include <QRadioButton>
#include <QToolButton>

#include <memory>

namespace {

class Transportadoras : public TSessaoDemo {
protected:
    // The session comes up and company 1 is selected before the parameters load and the screen is
    // built. The new-carrier test expects that company's city as the default.
    void SetUp() override {
        TSessaoDemo::SetUp();
        GSistema->SetEmpresa(1);
        CarregarParametros();
        tela.reset(TFrmRegistro::Criar<TFrmTransportadoras>());
        tela->show();
    }
    // The screen is destroyed first, while the session it works against still exists.
    void TearDown() override {
        tela.reset();
        TSessaoDemo::TearDown();
    }
    static void Digitar(QLineEdit* edit, const QString& texto) { DigitarTexto(edit, texto); }
    // Reads the current record's field as text, so an integer field such as IDCIDADE compares as
    // "3509502".
    QString Campo(const char* nome) const { return tela->db->FieldByName(QLatin1String(nome)).AsString(); }
    // Finds the data-aware edit by object name, e.g. "EditNOME" for the field NOME. findChild
    // gives nullptr when no child has that name.
    TDBEdit* Edit(const char* campo) const {
        return tela->findChild<TDBEdit*>(QStringLiteral("Edit") + QLatin1String(campo));
    }

    // Message double installed for the fixture's lifetime. Its recorded texts are joined into the
    // failure output of the save assertions, so a refused save shows why.
    TMensageiroTeste::Instalado duplo;
    std::unique_ptr<TFrmTransportadoras> tela;
};

TEST_F(Transportadoras, NovaEJuridicaNaCidadeDaEmpresaEReabreDepoisDeGravar) {
    // Adding must fill the carrier's defaults: legal entity, type TRANSPORTADORA, not blocked, and
    // company 1's city with its state and state code.
    EXPECT_TRUE(tela->db->IsEmpty()); // opens with no carrier
    tela->FrmFrameBotoes1->SpbAdicionar->click();
    EXPECT_EQ(Campo("CLASSIFICACAO"), QStringLiteral("J"));
    EXPECT_EQ(Campo("TIPO"), QStringLiteral("TRANSPORTADORA"));
    EXPECT_EQ(Campo("BLOQUEADO"), QStringLiteral("N"));
    EXPECT_EQ(Campo("IDCIDADE"), QStringLiteral("3509502"));
    EXPECT_EQ(Campo("NOMECIDADE"), QStringLiteral("CAMPINAS"));
    EXPECT_EQ(Campo("UF"), QStringLiteral("SP"));
    EXPECT_EQ(Campo("CODIGOUF"), QStringLiteral("35"));
    EXPECT_EQ(tela->Municipio->cbCidade->currentText(), QStringLiteral("Campinas"));

    Digitar(tela->EditNome, QStringLiteral("expresso sul"));
    Digitar(tela->EditDocumento, QStringLiteral("11444777000161"));
    // The CNPJ mask is checked after editingFinished, which the test emits itself: 14 digits
    // become "11.444.777/0001-61".
    emit tela->EditDocumento->editingFinished();
    EXPECT_EQ(Campo("CPF_CNPJ"), QStringLiteral("11.444.777/0001-61"));
    // Escolher returns whether the city was taken; here the record is in insert, so it is.
    ASSERT_TRUE(tela->Municipio->Escolher(3106200)); // Belo Horizonte
    tela->FrmFrameBotoes1->SpbSalvar->click();
    ASSERT_EQ(tela->db->State(), DatasetState::Browse)
        << duplo->Textos().join(QLatin1Char('|')).toStdString();
    const int codigo = tela->db->FieldByName(QStringLiteral("CODIGO")).AsInteger();
    // Closing and reopening re-reads from the database, proving the save persisted and that the
    // screen lands back on the same code.
    tela->db->Close();
    tela->db->Open();
    EXPECT_EQ(tela->db->FieldByName(QStringLiteral("CODIGO")).AsInteger(), codigo);
    // The name was typed in lower case and comes back upper case.
    EXPECT_EQ(Campo("NOME"), QStringLiteral("EXPRESSO SUL"));
    EXPECT_EQ(Campo("NOMECIDADE"), QStringLiteral("BELO HORIZONTE"));
    EXPECT_EQ(Campo("UF"), QStringLiteral("MG"));
    EXPECT_EQ(Campo("CODIGOUF"), QStringLiteral("31"));

    // Browsing the saved carrier, the city is shown and cannot be chosen: nothing puts it into edit.
    EXPECT_FALSE(tela->Municipio->cbCidade->isEnabled());
    // In browse, Escolher refuses the choice and leaves the dataset in Browse with the stored
    // city.
    EXPECT_FALSE(tela->Municipio->Escolher(3509502));
    EXPECT_EQ(tela->db->State(), DatasetState::Browse);
    EXPECT_EQ(Campo("NOMECIDADE"), QStringLiteral("BELO HORIZONTE"));
    tela->FrmFrameBotoes1->SpbEditar->click();
    // Once the record is in edit, the same choice is accepted and rewrites the city name.
    EXPECT_TRUE(tela->Municipio->Escolher(3509502));
    EXPECT_EQ(Campo("NOMECIDADE"), QStringLiteral("CAMPINAS"));
}

// A new city must come from the IBGE table; the document's check digits do not stop a save.
TEST_F(Transportadoras, CidadeForaDaTabelaERecusadaMasDigitoErradoNao) {
    tela->FrmFrameBotoes1->SpbAdicionar->click();
    Digitar(tela->EditNome, QStringLiteral("RAPIDO"));
    // The field is set directly, bypassing the chooser, so only the save-time check stands between
    // this unknown code and the database.
    tela->db->FieldByName(QStringLiteral("IDCIDADE")).SetAsInteger(1234567);
    tela->FrmFrameBotoes1->SpbSalvar->click();
    // The refused save leaves the record in Insert, and the message quotes the rejected code.
    EXPECT_EQ(tela->db->State(), DatasetState::Insert);
    ASSERT_FALSE(duplo->Mensagens.isEmpty());
    EXPECT_TRUE(duplo->Mensagens.last().texto.contains(QStringLiteral("1234567")))
        << duplo->Mensagens.last().texto.toStdString();
    // With a listed code the save goes through and fills the city name, UF and state code from the
    // table. In each case here the state code is the city code's first two digits: 4314902 gives
    // 43, 3509502 gives 35.
    tela->db->FieldByName(QStringLiteral("IDCIDADE")).SetAsInteger(4314902); // Porto Alegre
    // The last check digit differs from the valid "-61" used in the first test, yet the save
    // raises no message.
    Digitar(tela->EditDocumento, QStringLiteral("11.444.777/0001-62"));
    duplo->Mensagens.clear();
    tela->FrmFrameBotoes1->SpbSalvar->click();
    ASSERT_EQ(tela->db->State(), DatasetState::Browse)
        << duplo->Textos().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(duplo->Mensagens.isEmpty());
    EXPECT_EQ(Campo("CPF_CNPJ"), QStringLiteral("11.444.777/0001-62"));
    EXPECT_EQ(Campo("NOMECIDADE"), QStringLiteral("PORTO ALEGRE"));
    EXPECT_EQ(Campo("UF"), QStringLiteral("RS"));
    EXPECT_EQ(Campo("CODIGOUF"), QStringLiteral("43"));
}

// A carrier abroad: the state "EX" offers the exterior, the foreign city is typed, and it saves.
TEST_F(Transportadoras, NoExteriorGravaComACidadeDigitada) {
    tela->FrmFrameBotoes1->SpbAdicionar->click();
    Digitar(tela->EditNome, QStringLiteral("TRANSPORTES LUSITANOS"));
    // The exterior code puts UF at "EX" and leaves the city to be typed into the combo's line
    // edit.
    ASSERT_TRUE(tela->Municipio->Escolher(9999999));
    EXPECT_EQ(Campo("UF"), QStringLiteral("EX"));
    QLineEdit* cidade = tela->Municipio->cbCidade->lineEdit();
    Digitar(cidade, QStringLiteral("Lisboa"));
    emit cidade->editingFinished();
    tela->FrmFrameBotoes1->SpbSalvar->click();
    ASSERT_EQ(tela->db->State(), DatasetState::Browse)
        << duplo->Textos().join(QLatin1Char('|')).toStdString();
    const int codigo = tela->db->FieldByName(QStringLiteral("CODIGO")).AsInteger();
    // COALESCE stands in for the empty state code. A NULL in any operand of || would make the
    // whole concatenation NULL, so the expected "9999999LISBOAEX-" also proves CODIGOUF is NULL.
    EXPECT_EQ(Con()
                  .QueryValue(QStringLiteral("SELECT IDCIDADE || NOMECIDADE || UF || COALESCE(CODIGOUF, '-') "
                                             "FROM CAD_CLIENTES WHERE CODIGO=:C"),
                              {{QStringLiteral("C"), codigo}})
                  .toString(),
              QStringLiteral("9999999LISBOAEX-"));
    EXPECT_EQ(tela->Municipio->cbUF->currentText(), QStringLiteral("EX"));
    EXPECT_EQ(tela->Municipio->cbCidade->currentText(), QStringLiteral("LISBOA"));
}

// A carrier stored before these checks, with a city code the table lacks and a wrong check digit, can
// still be edited and saved; changing its city puts the new one through the table.
TEST_F(Transportadoras, GravadaComCidadeEDocumentoQueATabelaRecusariaContinuaEditavel) {
    // The carrier is changed behind the screen's back, so its stored city code and CNPJ never went
    // through the screen's checks.
    Con().ExecSQL(QStringLiteral(
        "UPDATE CAD_CLIENTES SET IDCIDADE=1234567, NOMECIDADE='VILA ANTIGA', CPF_CNPJ='55.667.788/0001-00' "
        "WHERE CODIGO=6"));
    tela->Abrir(6);
    ASSERT_FALSE(tela->db->IsEmpty());
    tela->FrmFrameBotoes1->SpbEditar->click();
    Digitar(tela->EditNome, QStringLiteral("FRETES ANTIGOS"));
    // Saving after a change of name only accepts the stored, unlisted city and the wrong check
    // digit.
    tela->FrmFrameBotoes1->SpbSalvar->click();
    ASSERT_EQ(tela->db->State(), DatasetState::Browse)
        << duplo->Textos().join(QLatin1Char('|')).toStdString();
    tela->Abrir(6);
    EXPECT_EQ(Campo("NOME"), QStringLiteral("FRETES ANTIGOS"));
    EXPECT_EQ(Campo("IDCIDADE"), QStringLiteral("1234567"));
    EXPECT_EQ(Campo("NOMECIDADE"), QStringLiteral("VILA ANTIGA"));
    tela->FrmFrameBotoes1->SpbEditar->click();
    // A changed city code is checked again: the save is refused, the record stays in Edit and the
    // message names the new code.
    tela->db->FieldByName(QStringLiteral("IDCIDADE")).SetAsInteger(7654321);
    tela->FrmFrameBotoes1->SpbSalvar->click();
    EXPECT_EQ(tela->db->State(), DatasetState::Edit);
    ASSERT_FALSE(duplo->Mensagens.isEmpty());
    EXPECT_TRUE(duplo->Mensagens.last().texto.contains(QStringLiteral("7654321")));
}

TEST_F(Transportadoras, TipoDeCadastroSoLimpaODocumentoEmEdicao) {
    tela->Abrir(6);
    ASSERT_FALSE(tela->db->IsEmpty());
    const QString documento = Campo("CPF_CNPJ");
    // Index 1 is "Física". Clicking it while browsing must leave both classification and document
    // untouched.
    tela->rgTipoCadastro->Botao(1)->click(); // browsing: nothing changes
    EXPECT_EQ(Campo("CPF_CNPJ"), documento);
    EXPECT_EQ(Campo("CLASSIFICACAO"), QStringLiteral("J"));
    tela->FrmFrameBotoes1->SpbEditar->click();
    tela->rgTipoCadastro->Botao(1)->click(); // "Física"
    EXPECT_EQ(Campo("CLASSIFICACAO"), QStringLiteral("F"));
    // In edit, the switch to a person sets CLASSIFICACAO to "F", clears the CNPJ and turns the
    // placeholder into the CPF mask.
    EXPECT_TRUE(Campo("CPF_CNPJ").isEmpty());
    EXPECT_EQ(tela->EditDocumento->placeholderText(), QStringLiteral("999.999.999-99"));
}

TEST_F(Transportadoras, PesquisaSoListaTransportadorasEUmaOutraParteNaoAbre) {
    QString sql = tela->dbEditPesquisar->SearchQuery;
    // The search SQL carries a %WHERE% marker; "1=1" puts every row the query itself allows into
    // the list.
    sql.replace(QStringLiteral("%WHERE%"), QStringLiteral("1=1"));
    QStringList tipos;
    // Column 1 of each row is the partner type, collected to show that only carriers come back.
    for (const auto& l : Con().Query(sql).Linhas)
        tipos << l[1].toString();
    EXPECT_EQ(tipos, QStringList{QStringLiteral("TRANSPORTADORA")});
    // Code 2 is a customer, so opening it on this screen finds no record.
    tela->Abrir(2); // a customer
    EXPECT_TRUE(tela->db->IsEmpty());
}

// The alerts and attachments follow the carrier on screen: opened on its code, reopened on another,
// closed with it (and with the screen).
TEST_F(Transportadoras, AlertasEAnexosAbremEFechamComATransportadora) {
    // Partner 6 gets two alerts and one attachment; partner 2's alert must never be counted for
    // the carrier.
    Con().ExecSQL(
        QStringLiteral("INSERT INTO CAD_CLIENTES_ALERTAS (IDCLIENTE, DESCRICAO) VALUES (6, 'COBRAR FRETE')"));
    Con().ExecSQL(QStringLiteral(
        "INSERT INTO CAD_CLIENTES_ALERTAS (IDCLIENTE, DESCRICAO) VALUES (6, 'SÓ PELA MANHÃ')"));
    Con().ExecSQL(
        QStringLiteral("INSERT INTO CAD_CLIENTES_ANEXOS (IDCLIENTE, DESCRICAO) VALUES (6, 'CONTRATO')"));
    Con().ExecSQL(
        QStringLiteral("INSERT INTO CAD_CLIENTES_ALERTAS (IDCLIENTE, DESCRICAO) VALUES (2, 'DE OUTRO')"));
    // Before any carrier is open the alerts dataset is already active, just empty.
    EXPECT_TRUE(tela->db_Alertas->Active() && tela->db_Alertas->IsEmpty()); // no carrier yet

    tela->Abrir(6);
    ASSERT_FALSE(tela->db->IsEmpty());
    EXPECT_EQ(tela->db_Alertas->RecordCount(), 2);
    EXPECT_EQ(tela->db_Anexos->RecordCount(), 1);
    EXPECT_EQ(tela->db_Anexos->FieldByName(QStringLiteral("DESCRICAO")).AsString(),
              QStringLiteral("CONTRATO"));

    // A new carrier saved: the group reopens on its code, which has nothing yet.
    tela->FrmFrameBotoes1->SpbAdicionar->click();
    Digitar(tela->EditNome, QStringLiteral("NOVA"));
    tela->FrmFrameBotoes1->SpbSalvar->click();
    ASSERT_EQ(tela->db->State(), DatasetState::Browse);
    // After the save, both detail datasets are open on the new code, which has no rows yet.
    EXPECT_TRUE(tela->db_Alertas->Active() && tela->db_Alertas->IsEmpty());
    EXPECT_TRUE(tela->db_Anexos->Active() && tela->db_Anexos->IsEmpty());

    tela->Abrir(6);
    EXPECT_EQ(tela->db_Alertas->RecordCount(), 2);
    // Closing the screen deactivates both detail datasets.
    tela->close();
    EXPECT_FALSE(tela->db_Alertas->Active());
    EXPECT_FALSE(tela->db_Anexos->Active());
}

TEST(CadastroParceiro, CEPEmailEMunicipios) {
    struct {
        // Each row is typed text and the expected result. "13010" gains the hyphen, "1301" stays
        // as typed, and "1301-" comes back empty.
        const char *digitado, *resultado;
    } ceps[] = {{"1301", "1301"}, {"13010", "13010-"}, {"1301-", ""}, {"13010-100", "13010-100"}};
    for (const auto& c : ceps)
        EXPECT_EQ(CadastroParceiro::DigitacaoCEP(QString::fromLatin1(c.digitado)),
                  QString::fromLatin1(c.resultado))
            << c.digitado;
    // Surrounding spaces are trimmed and the address becomes a mailto: URL.
    EXPECT_EQ(CadastroParceiro::EnderecoEmail(QStringLiteral(" ana.ferreira@example.com ")).toString(),
              QStringLiteral("mailto:ana.ferreira@example.com"));
    // Each of these yields an empty result: another scheme, a query part, text after the address,
    // a mailto: prefix already present, and text with no @.
    for (const char* ruim : {"http://example.com", "file:///etc/passwd", "a@b.com?attach=/etc/passwd",
                             "a@b.com; rm -rf /", "mailto:a@b.com", "sem arroba"})
        EXPECT_TRUE(CadastroParceiro::EnderecoEmail(QString::fromLatin1(ruim)).isEmpty()) << ruim;
    const TMunicipios& t = TMunicipios::Tabela();
    // The table must hold more than 5500 municipalities across 27 state codes.
    EXPECT_GT(t.Quantidade(), 5500);
    EXPECT_EQ(t.UFs().size(), 27);
    // Lookup by name ignores case in both name and state, and "são paulo" matches with its accent.
    ASSERT_TRUE(t.PorNome(QStringLiteral("sao paulo"), QStringLiteral("sp")));
    EXPECT_EQ(t.PorNome(QStringLiteral("são paulo"), QStringLiteral("SP"))->Codigo, 3550308);
    EXPECT_EQ(t.PorCodigo(5300108)->Nome, QStringLiteral("Brasília"));
    // An unlisted code gives an empty result.
    EXPECT_FALSE(t.PorCodigo(1234567));
}

} // namespace
