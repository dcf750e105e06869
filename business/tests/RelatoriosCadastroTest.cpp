/*
 * Tests the customer and supplier registry listings and their screen. The fixture adds a blocked
 * customer in the state "EX" and a supplier in "MG", and sets a date range from five years back to
 * today that takes them in. Listings are built by CriarRelatorioCadastro from a TFiltroCadastro,
 * turned into text and checked with ConferirListagem against what each case expects to appear and
 * not to appear. The screen test drives TFrmRelClientes by hand, and the last test runs every
 * listing type and order through FalhasDeLeitura.
 */
#include "business/reports/RelatoriosCadastro.h"
#include "business/reports/FrmRelClientes.h"

#include "business/tests/ListagemTeste.h"
#include "platform/ui/lookupedit/IDBEditDialog.h"
#include "platform/ui/searchdialog/FrmEstSearchDialog.h"
#include "testsupport/ErroTeste.h"
#include "testsupport/LeituraImpressos.h"
#include "testsupport/app/SessaoTeste.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>

namespace {

using TR = TFiltroCadastro;

// Demo parties plus a blocked customer abroad and a supplier of Minas Gerais.
class RelatoriosCadastro : public TSessaoDemo {
protected:
    void SetUp() override {
        TSessaoDemo::SetUp();
        // Customer 40 is blocked ('S'), has seller 1 and a phone, and lives abroad under the state
        // "EX" with city code 9999999.
        Con().ExecSQL(
            QStringLiteral("INSERT INTO CAD_CLIENTES (CODIGO, TIPO, NOME, UF, NOMECIDADE, IDCIDADE, "
                           "BLOQUEADO, VENDEDOR, DATA, FONE) VALUES (40, 'CLIENTE', 'ZEBRA IMPORTS', 'EX', "
                           "'LISBOA', 9999999, 'S', 1, CURRENT_DATE, '351-2100')"));
        // Supplier 41 has the contact JOAO, which the supplier phone list must print after its
        // name.
        Con().ExecSQL(
            QStringLiteral("INSERT INTO CAD_CLIENTES (CODIGO, TIPO, NOME, UF, NOMECIDADE, IDCIDADE, DATA, "
                           "CONTATO) VALUES (41, 'FORNECEDOR', 'ACO MINEIRO LTDA', 'MG', 'BELO HORIZONTE', "
                           "3106200, CURRENT_DATE, 'JOAO')"));
        // 1825 days back is about five years; parties inserted with CURRENT_DATE fall inside the
        // range.
        filtro.DataIni = QDate::currentDate().addDays(-1825);
        filtro.DataFim = QDate::currentDate();
    }
    // Builds the listing for the filter and reads it back as plain text.
    QString Texto(const TR& f) { return TextoListagem(*CriarRelatorioCadastro(f)); }
    TR filtro;
};

} // namespace

// Each customer kind with its groups; "0" codes are no filter and "EX-Exterior" is the state "EX".
TEST_F(RelatoriosCadastro, ListagensDeClientes) {
    // Each case gives the type, the title, the patterns that must appear and those that must not;
    // the patterns are regular expressions, as "\\bZ\\b" for the initial heading shows.
    const TCasoListagem casos[] = {
        {TR::Fones,
         QStringLiteral("Lista Telefônica de Clientes"),
         {"ZEBRA IMPORTS", "ANA PAULA FERREIRA", "\\bZ\\b"},
         {"ACO MINEIRO", "CARLOS EDUARDO"}},
        {TR::Analitico,
         QStringLiteral("Relação de Cadastros Analíticos"),
         {"Iniciais: Z", "Nome: ZEBRA IMPORTS", "UF: EX"},
         {}},
        {TR::Cidades, QStringLiteral("RELAÇÃO DE CLIENTES POR CIDADE"), {"Cidade: LISBOA - EX"}, {}},
        {TR::Estados, QStringLiteral("RELAÇÃO DE CLIENTES POR ESTADO"), {"Estado: EX", "Estado: SP"}, {}},
        {TR::Vendedores,
         QStringLiteral("Relação de Clientes por Vendedores"),
         {"Vendedor/Representante:CARLOS EDUARDO LIMA"},
         {}},
        {TR::Bloqueados, QStringLiteral("Relação de Clientes Bloqueados"), {"ZEBRA IMPORTS"}, {"ANA PAULA"}},
    };
    filtro.Cliente = filtro.Vendedor = filtro.Cidade = QStringLiteral("0");
    for (const TCasoListagem& c : casos) {
        filtro.Tipo = c.Tipo;
        ConferirListagem(Texto(filtro), c);
    }
    filtro.Tipo = TR::Fones;
    // With the state filter only ZEBRA IMPORTS, of state "EX", may be listed, and ANA PAULA must
    // not be.
    filtro.Estado = QStringLiteral("EX-Exterior");
    ConferirListagem(Texto(filtro),
                     {0, QStringLiteral("Lista Telefônica"), {"ZEBRA IMPORTS"}, {"ANA PAULA"}});
    filtro.Estado.clear();
    // A city code with SQL text appended must be refused with a message that quotes the value and
    // names the IBGE code field.
    filtro.Cidade = QStringLiteral("9999999 OR 1=1");
    EXPECT_EQ(MensagemDoErro([&] { Texto(filtro); }),
              QStringLiteral("Código inválido em Código IBGE: \"9999999 OR 1=1\"."));
}

TEST_F(RelatoriosCadastro, ListagensDeFornecedores) {
    // Supplier mode, so the supplier listing types apply.
    filtro.Fornecedores = true;
    const TCasoListagem casos[] = {
        {TR::FornFones,
         QStringLiteral("Lista Telefônica de Fornecedores"),
         {"ACO MINEIRO LTDA\\s+JOAO", "METALURGICA"},
         {"ZEBRA"}},
        {TR::FornCidades,
         QStringLiteral("RELAÇÃO DE FORNECEDORES POR CIDADE"),
         {"Cidade: BELO HORIZONTE - MG"},
         {}},
        {TR::FornEstados,
         QStringLiteral("RELAÇÃO DE FORNECEDORES POR ESTADO"),
         {"Estado: MG", "Estado: SP"},
         {}},
    };
    for (const TCasoListagem& c : casos) {
        filtro.Tipo = c.Tipo;
        ConferirListagem(Texto(filtro), c);
    }
    filtro.Estado = QStringLiteral("MG-Minas Gerais");
    // With the "MG" filter only ACO MINEIRO may appear; METALURGICA must not.
    ConferirListagem(Texto(filtro), {1, QStringLiteral("ESTADO"), {"ACO MINEIRO"}, {"METALURGICA"}});
}

// The screen shows one party's inputs; each kind its own boxes, a hidden box back to "all".
TEST_F(RelatoriosCadastro, TelaDeClientesEFornecedores) {
    TFrmRelClientes tela;
    // The fTipoRelatorio property picks the party kind, which decides which boxes are shown.
    tela.setProperty("fTipoRelatorio", QStringLiteral("FORNECEDOR"));
    EXPECT_TRUE(tela.BoxClientes->isHidden());
    tela.RadioGForn->button(TR::FornEstados)->click();
    EXPECT_FALSE(tela.BoxEstados->isHidden());
    // The "all states" box is unchecked so the chosen state acts as the filter.
    tela.chkEstados->setChecked(false);
    tela.EditEstado->setCurrentText(QStringLiteral("MG-Minas Gerais"));
    EXPECT_TRUE(TextoListagem(*tela.CriarRelatorio()).contains(QStringLiteral("ACO MINEIRO")));

    // Changing to CLIENTE hides the states box and checks its "all" box again, dropping the MG
    // choice.
    tela.setProperty("fTipoRelatorio", QStringLiteral("CLIENTE"));
    EXPECT_TRUE(tela.BoxEstados->isHidden());
    EXPECT_TRUE(tela.chkEstados->isChecked());
    tela.RadioG->button(TR::Vendedores)->click();
    EXPECT_FALSE(tela.bxRepresentante->isHidden());
    // Seller 1 is chosen, then the listing type changes; the hidden seller box must fall back to
    // "all", leaving the filter's Vendedor empty.
    tela.Vendedor.Todos->setChecked(false);
    tela.Vendedor.Edit->SetText(QStringLiteral("1"));
    tela.RadioG->button(TR::Cidades)->click();
    EXPECT_TRUE(tela.Vendedor.Todos->isChecked());
    EXPECT_TRUE(tela.Filtro().Vendedor.isEmpty());
    // 31/02 is not a date, so the filter's start date falls back to today, as the assertion
    // expects.
    tela.MskDataIni->setText(QStringLiteral("31/02/2020"));
    EXPECT_EQ(tela.Filtro().DataIni, QDate::currentDate());
}

// Every customer and supplier listing reads cleanly with a party whose texts fill their columns.
TEST_F(RelatoriosCadastro, ImpressosSemTextosSobrepostosNemCortados) {
    // Customer 42 has texts long enough to fill every column: name, fantasy name, city, contact,
    // e-mail, address and neighbourhood.
    Con().ExecSQL(QStringLiteral(
        "INSERT INTO CAD_CLIENTES (CODIGO, TIPO, NOME, NOME_FANTASIA, CPF_CNPJ, UF, NOMECIDADE, IDCIDADE, "
        "VENDEDOR, DATA, DDD_FONE, FONE, CONTATO, EMAIL, ENDERECO, BAIRRO) VALUES (42, :T, :N, :F, "
        "'12.345.678/0001-95', 'SP', 'SÃO JOSÉ DO RIO PARDO DAS FLORES DO CAMPO', 3549706, 1, CURRENT_DATE, "
        "'19', '(19) 99999-8888 R123', 'MARIA APARECIDA DOS SANTOS OLIVEIRA DE SOUZA', "
        "'departamento.financeiro.contas@ferragensvaledoparaiba.com.br', :E, 'JARDIM DAS PALMEIRAS IMPERIAIS')"),
                  {{"T", QStringLiteral("CLIENTE")},
                   {"N", QStringLiteral("COMERCIAL DE FERRAGENS E MATERIAIS DE CONSTRUÇÃO VALE DO PARAÍBA IRMÃOS "
                                        "FIGUEIREDO LTDA ME")},
                   {"F", QStringLiteral("FERRAGENS VALE DO PARAÍBA - LOJA CENTRAL DE MATERIAIS")},
                   {"E", QStringLiteral("AVENIDA DOUTOR JOSÉ BONIFÁCIO DE ANDRADA E SILVA, 12345, BLOCO B")}});
    // Supplier 43 copies customer 42's columns, so the supplier listings get the same long texts.
    Con().ExecSQL(QStringLiteral("INSERT INTO CAD_CLIENTES (CODIGO, TIPO, NOME, CPF_CNPJ, UF, NOMECIDADE, "
                                 "IDCIDADE, DATA, FONE, CONTATO) SELECT 43, 'FORNECEDOR', NOME, CPF_CNPJ, UF, "
                                 "NOMECIDADE, IDCIDADE, DATA, FONE, CONTATO FROM CAD_CLIENTES WHERE CODIGO = 42"));
    // Every customer type up to Bloqueados and every supplier type up to FornEstados is run in
    // every order from OrdemVendedorCliente to OrdemUf.
    for (const bool fornecedores : {false, true})
        for (int tipo = 0; tipo <= (fornecedores ? int(TR::FornEstados) : int(TR::Bloqueados)); ++tipo)
            for (int ordem = TR::OrdemVendedorCliente; ordem <= TR::OrdemUf; ++ordem) {
                SCOPED_TRACE(QStringLiteral("%1 %2 %3").arg(fornecedores).arg(tipo).arg(ordem).toStdString());
                filtro.Fornecedores = fornecedores;
                filtro.Tipo = tipo;
                filtro.Ordem = ordem;
                // The prepared pages are read back; each failure, an overlapping or cut text, is
                // one line, and the list must be empty.
                const QStringList falhas = FalhasDeLeitura(CriarRelatorioCadastro(filtro)->Preparar());
                EXPECT_TRUE(falhas.isEmpty()) << falhas.join(QLatin1Char('\n')).toStdString();
            }
}
