/*
 * One filter form serves both the customer and the supplier listings. DefinirTipo switches between
 * the customer choices and the supplier choices; it runs with "CLIENTE" at construction and again
 * whenever the dynamic property fTipoRelatorio changes. RadioGClick shows only the boxes the
 * chosen listing filters on and resets the hidden ones to "all". Filtro then reads the widgets
 * into a TFiltroCadastro, which CriarRelatorio hands to CriarRelatorioCadastro.
 */
#include "FrmRelClientes.h"

#include "platform/core/Excecoes.h"
#include "platform/ui/Forma.h"
#include "platform/ui/lookupedit/IDBEditDialog.h"
#include "platform/ui/searchdialog/FrmEstSearchDialog.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDynamicPropertyChangeEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace {

// These are the state combo's items. Filtro passes the chosen item's whole text (for example
// "SP-Sao Paulo") as the state.
const QStringList RelClientesEstados{"AC-Acre",
                                     "AL-Alagoas",
                                     "AM-Amazonas",
                                     "AP-Amapa",
                                     "BA-Bahia",
                                     "CE-Ceara",
                                     "DF-Distrito Federal",
                                     "ES-Espirito Santo",
                                     "EX-Exterior",
                                     "GO-Goias",
                                     "MA-Maranhao",
                                     "MG-Minas Gerais",
                                     "MS-Mato Grosso do Sul",
                                     "MT-Mato Grosso",
                                     "PA-Para",
                                     "PB-Paraiba",
                                     "PE-Pernambuco",
                                     "PI-Piaui",
                                     "PR-Parana",
                                     "RJ-Rio de Janeiro",
                                     "RN-Rio Grande do Norte",
                                     "RO-Rondonia",
                                     "RR-Roraima",
                                     "RS-Rio Grande do Sul",
                                     "SC-Santa Catarina",
                                     "SE-Sergipe",
                                     "SP-Sao Paulo",
                                     "TO-Tocantins"};

} // namespace

TFrmRelClientes::TFrmRelClientes(QWidget* dono)
    : TFrmRelatorioFiltro(dono, QStringLiteral("Relatórios Clientes/Fornecedores"),
                          QStringLiteral("FrmRelClientes")) {
    Periodo(QStringLiteral("Data de cadastro"), 1825, 0);
    RadioG = Opcoes(QStringLiteral("&Selecione seu Relatório"),
                    {QStringLiteral("Lista Telefônica"), QStringLiteral("Cadastro ana&lítico"),
                     QStringLiteral("Cidades"), QStringLiteral("Estados (UF)"), QStringLiteral("Vendedores"),
                     QStringLiteral("Bloqueados")},
                    QStringLiteral("RadioG"));
    // This is a separate group for the supplier listings. DefinirTipo shows only one of the two
    // groups, and RadioGClick and Filtro read the ids of the group on show.
    RadioGForn = Opcoes(
        QStringLiteral("&Selecione seu Relatório"),
        {QStringLiteral("Lista Telefônica"), QStringLiteral("Cidades"), QStringLiteral("Estados (UF)")},
        QStringLiteral("RadioGForn"));

    // The members are assigned inside the Forma::Fila call so that the toggled handlers below can
    // reach the check box and the field.
    BoxCidades = Forma::Grupo(
        QStringLiteral("Seleção de Cidades"), this,
        Forma::Fila({chkCidades = new QCheckBox(QStringLiteral("Todas as Cidades"), this),
                     new QLabel(QStringLiteral("Código IBGE")), EditCidade = new QLineEdit(this)}));
    EditCidade->setObjectName(QStringLiteral("EditCidade"));
    Adicionar(BoxCidades);
    BoxEstados =
        Forma::Grupo(QStringLiteral("Seleção de Estado (UF)"), this,
                     Forma::Fila({chkEstados = new QCheckBox(QStringLiteral("Todos os Estados"), this),
                                  new QLabel(QStringLiteral("Estado")), EditEstado = new QComboBox(this)}));
    EditEstado->setObjectName(QStringLiteral("EditEstado"));
    EditEstado->addItems(RelClientesEstados);
    Adicionar(BoxEstados);

    // The search offers only parties of type VENDEDOR, while a typed code is looked up by CODIGO
    // among all parties.
    Vendedor = Codigo(
        QStringLiteral("Seleção de Representantes"), QStringLiteral("Todos os Vendedores"),
        QStringLiteral("Vendedor"), QStringLiteral("SELECT * FROM CAD_CLIENTES WHERE CODIGO=:CODIGO"),
        QStringLiteral("NOME"),
        QStringLiteral("SELECT * FROM CAD_CLIENTES WHERE TIPO='VENDEDOR' AND %WHERE%"), QStringLiteral("0"));
    // The group box is taken as the parent of the "all" check box. This lets RadioGClick and
    // DefinirTipo hide the whole selection at once.
    bxRepresentante = qobject_cast<QGroupBox*>(Vendedor.Todos->parentWidget());
    Cliente = Codigo(
        QStringLiteral("Seleção de Clientes"), QStringLiteral("Todos os Clientes"), QStringLiteral("Cliente"),
        QStringLiteral("SELECT * FROM CAD_CLIENTES WHERE CODIGO=:CODIGO"), QStringLiteral("NOME"),
        QStringLiteral("SELECT * FROM CAD_CLIENTES WHERE %WHERE%"), QStringLiteral("0"));
    BoxClientes = qobject_cast<QGroupBox*>(Cliente.Todos->parentWidget());
    RadioGroupOrdenar = Opcoes(QStringLiteral("Ordenar por"),
                               {QStringLiteral("Vendedor/Cliente"), QStringLiteral("Cliente"),
                                QStringLiteral("Cidade"), QStringLiteral("UF")},
                               QStringLiteral("RadioGroupOrdenar"));

    // Ticking "all" disables and empties the field, so a ticked box never carries a stale city
    // into Filtro. Unticking it moves the focus to the field.
    connect(chkCidades, &QCheckBox::toggled, this, [this](bool marcado) {
        EditCidade->setEnabled(!marcado);
        if (marcado)
            EditCidade->clear();
        else
            EditCidade->setFocus();
    });
    connect(chkEstados, &QCheckBox::toggled, this, [this](bool marcado) {
        EditEstado->setEnabled(!marcado);
        if (marcado)
            EditEstado->setCurrentIndex(-1);
        else
            EditEstado->setFocus();
    });
    chkCidades->setChecked(true);
    chkEstados->setChecked(true);
    EditCidade->setEnabled(false);
    EditEstado->setEnabled(false);
    EditEstado->setCurrentIndex(-1);
    // idClicked fires only on a user's click, so DefinirTipo calls RadioGClick itself after
    // switching groups.
    connect(RadioG, &QButtonGroup::idClicked, this, [this] { RadioGClick(); });
    connect(RadioGForn, &QButtonGroup::idClicked, this, [this] { RadioGClick(); });
    DefinirTipo(QStringLiteral("CLIENTE"));
}

bool TFrmRelClientes::event(QEvent* e) {
    // Qt sends DynamicPropertyChange once setProperty has stored the value, so property() already
    // returns the new type. The event still goes on to the base class.
    if (e->type() == QEvent::DynamicPropertyChange &&
        static_cast<QDynamicPropertyChangeEvent*>(e)->propertyName() == "fTipoRelatorio")
        DefinirTipo(property("fTipoRelatorio").toString());
    return TFrmRelatorioFiltro::event(e);
}

void TFrmRelClientes::DefinirTipo(const QString& tipo) {
    // Any text except "FORNECEDOR", compared case-sensitively, gives the customer form.
    FFornecedores = tipo == QLatin1String("FORNECEDOR");
    // The parent of a group's first button is taken as the box that holds the group, so the whole
    // group is hidden, not only its buttons.
    RadioG->buttons().first()->parentWidget()->setVisible(!FFornecedores);
    RadioGForn->buttons().first()->parentWidget()->setVisible(FFornecedores);
    RadioGroupOrdenar->buttons().first()->parentWidget()->setVisible(!FFornecedores);
    BoxClientes->setVisible(!FFornecedores);
    // The supplier listings cover every registration date.
    GrupoPeriodo->setVisible(!FFornecedores);
    RadioGClick();
}

// Each kind shows the boxes it filters on; a box hidden goes back to "all".
void TFrmRelClientes::RadioGClick() {
    // With no button checked, checkedId is -1. That matches no listing and hides all three boxes.
    const int tipo = FFornecedores ? RadioGForn->checkedId() : RadioG->checkedId();
    const bool cidades =
        FFornecedores ? tipo == TFiltroCadastro::FornCidades : tipo == TFiltroCadastro::Cidades;
    const bool estados =
        FFornecedores ? tipo == TFiltroCadastro::FornEstados : tipo == TFiltroCadastro::Estados;
    const bool vendedores = !FFornecedores && tipo == TFiltroCadastro::Vendedores;
    BoxCidades->setVisible(cidades);
    BoxEstados->setVisible(estados);
    bxRepresentante->setVisible(vendedores);
    // Ticking the box runs its toggled handler, which clears and disables the field. A listing
    // therefore never filters on a box the user cannot see.
    if (!cidades) chkCidades->setChecked(true);
    if (!estados) chkEstados->setChecked(true);
    if (!vendedores) {
        Vendedor.Todos->setChecked(true);
        Vendedor.Edit->SetText(QStringLiteral("0"));
    }
}

TFiltroCadastro TFrmRelClientes::Filtro() const {
    TFiltroCadastro f;
    f.Fornecedores = FFornecedores;
    f.Tipo = FFornecedores ? RadioGForn->checkedId() : RadioG->checkedId();
    // Supplier listings have no period, since their period group is hidden. Their dates are left
    // as TFiltroCadastro sets them.
    if (!FFornecedores) {
        // A period text that does not read counts as today.
        const QDate hoje = QDate::currentDate();
        // Each date is wrapped on its own, so a start date that reads is kept even when the end
        // date's text does not read and becomes today.
        const auto ler = [&hoje](const std::function<QDate()>& data) {
            try {
                return data();
            } catch (const EVeloraErro&) {
                return hoje;
            }
        };
        f.DataIni = ler([this] { return DataIni(); });
        f.DataFim = ler([this] { return DataFim(); });
    }
    f.Cliente = Cliente.Codigo();
    f.Vendedor = Vendedor.Codigo();
    // A ticked box gives an empty city or state, which means all of them. The city is the trimmed
    // text typed in the "Código IBGE" field.
    f.Cidade = chkCidades->isChecked() ? QString() : EditCidade->text().trimmed();
    f.Estado = chkEstados->isChecked() ? QString() : EditEstado->currentText();
    f.Ordem = RadioGroupOrdenar->checkedId();
    return f;
}

std::unique_ptr<TRelatorioListagem> TFrmRelClientes::CriarRelatorio() {
    return CriarRelatorioCadastro(Filtro());
}
