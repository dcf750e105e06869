/*
 * Builds two report screens: the raw-material stock listings and the delivery listing. The stock
 * screen adds its own product range box, where a check, while set, disables the from/to edits, and
 * Filtro copies the range only when that check is cleared. The delivery screen adds a seller code
 * box whose edit takes digits through TSoNumeros and is enabled only while the all-sellers check
 * is cleared. Both pass their filter struct to their report factory from CriarRelatorio.
 */
#include "FrmRelEstoque.h"

#include "platform/ui/Mensagens.h"
#include "platform/ui/lookupedit/IDBEditDialog.h"
#include "platform/ui/searchdialog/FrmEstSearchDialog.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace {

// The seller code takes digits and editing keys only, and says why.
class TSoNumeros : public QObject {
public:
    using QObject::QObject;
    // Example: 'a' is printable and not a digit, so the message shows and returning true eats the
    // key; '5' passes; Backspace and Enter carry control characters, which are not printable, and
    // pass; arrow and function keys have empty text and pass.
    bool eventFilter(QObject* objeto, QEvent* evento) override {
        if (evento->type() != QEvent::KeyPress) return false;
        const auto* tecla = static_cast<QKeyEvent*>(evento);
        const QString texto = tecla->text();
        if (texto.isEmpty() || !texto.at(0).isPrint() || texto.at(0).isDigit()) return false;
        MensagemInformacao(
            QStringLiteral("Esse campo é somente numerico\r\nTecle F8 para pesquisar os representantes"));
        Q_UNUSED(objeto);
        return true;
    }
};

} // namespace

TFrmRelEstoque::TFrmRelEstoque(QWidget* dono)
    : TFrmRelatorioFiltro(dono, QStringLiteral("Relatório de Estoque"), QStringLiteral("FrmRelEstoque")) {
    // Set after the base constructor received another title, so this is the title shown unless
    // something sets another later.
    setWindowTitle(QStringLiteral("Relatório de Matérias-Primas"));
    RadioG = Opcoes(QStringLiteral("&Tipo de Relatório"),
                    {QStringLiteral("Posição do Estoque"), QStringLiteral("Lista de Preços"),
                     QStringLiteral("Estoque Mínimo"), QStringLiteral("Inventário do Estoque")},
                    QStringLiteral("RadioG"));
    // Only the search is limited to FORNECEDOR, OFICINA and TRANSPORTADORA; the lookup by code is
    // not.
    Fornecedor =
        Codigo(QStringLiteral("Seleção de &Fabricante"), QStringLiteral("Todos os Fabricantes"),
               QStringLiteral("Fornecedor"),
               QStringLiteral("SELECT * FROM CAD_CLIENTES WHERE CODIGO=:CODIGO"), QStringLiteral("NOME"),
               QStringLiteral("SELECT * FROM CAD_CLIENTES WHERE %WHERE% AND (TIPO='FORNECEDOR' OR "
                              "TIPO='OFICINA' OR TIPO='TRANSPORTADORA')"),
               QString());
    GbOrdenar = Opcoes(QStringLiteral("Ordenar por:"),
                       {QStringLiteral("Grupo/Referência/Descrição"), QStringLiteral("Referência"),
                        QStringLiteral("Descrição")},
                       QStringLiteral("GbOrdenar"));
    Grupo = Codigo(
        QStringLiteral("Grupo de Produtos"), QStringLiteral("Todos os Grupos"), QStringLiteral("Grupo:"),
        QStringLiteral("SELECT DESCRICAO FROM CAD_GRUPO WHERE CODIGO=:CODIGO"), QStringLiteral("DESCRICAO"),
        QStringLiteral("SELECT * FROM CAD_GRUPO WHERE %WHERE%"), QString());
    auto* intervalo = new QGroupBox(QStringLiteral("Intervalo de Produtos"), this);
    auto* li = new QHBoxLayout(intervalo);
    chk_Referencia = new QCheckBox(QStringLiteral("Todos os produtos"), intervalo);
    chk_Referencia->setToolTip(QStringLiteral("Rastrear todos os produtos"));
    chk_Referencia->setChecked(true);
    PainelProdutos = new QWidget(intervalo);
    auto* lp = new QHBoxLayout(PainelProdutos);
    EditProdutoInicio = new QLineEdit(PainelProdutos);
    EditProdutoFim = new QLineEdit(PainelProdutos);
    lp->addWidget(new QLabel(QStringLiteral("De:"), PainelProdutos));
    lp->addWidget(EditProdutoInicio);
    lp->addWidget(new QLabel(QStringLiteral("Até:"), PainelProdutos));
    lp->addWidget(EditProdutoFim);
    // Set by hand because the check was made checked before the connect below, so no handler saw
    // that change; this way panel and check start in step.
    PainelProdutos->setEnabled(false);
    li->addWidget(chk_Referencia);
    li->addWidget(PainelProdutos);
    Adicionar(intervalo);
    connect(chk_Referencia, &QCheckBox::toggled, PainelProdutos,
            [this](bool m) { PainelProdutos->setEnabled(!m); });
}

TFiltroEstoque TFrmRelEstoque::Filtro() const {
    TFiltroEstoque f;
    f.Tipo = RadioG->checkedId();
    f.Ordem = GbOrdenar->checkedId();
    f.Fornecedor = Fornecedor.Codigo();
    f.Grupo = Grupo.Codigo();
    if (!chk_Referencia->isChecked()) {
        f.ProdutoIni = EditProdutoInicio->text();
        f.ProdutoFim = EditProdutoFim->text();
    }
    return f;
}

std::unique_ptr<TRelatorioListagem> TFrmRelEstoque::CriarRelatorio() {
    return CriarRelatorioEstoque(Filtro());
}

TFrmRelEntregas::TFrmRelEntregas(QWidget* dono)
    : TFrmRelatorioFiltro(dono, QStringLiteral("Relatórios de Entregas"), QStringLiteral("FrmRelEntregas")) {
    RadioG = Opcoes(QStringLiteral("&Selecione seu Relatório"), {QStringLiteral("Romaneio de Vendas")},
                    QStringLiteral("RadioG"));
    Periodo(QStringLiteral("Data de Entrega"), 60, 365);
    // Both the lookup and the search are restricted to TIPO='CLIENTE'.
    Cliente = Codigo(
        QStringLiteral("Cliente"), QStringLiteral("Todos os Clientes"), QStringLiteral("Cliente"),
        QStringLiteral("SELECT * FROM CAD_CLIENTES WHERE TIPO='CLIENTE' AND CODIGO=:CODIGO"),
        QStringLiteral("NOME"), QStringLiteral("SELECT * FROM CAD_CLIENTES WHERE TIPO='CLIENTE' AND %WHERE%"),
        QStringLiteral("0"));
    auto* vendedor = new QGroupBox(QStringLiteral("Seleção de Atendente/Vendedor"), this);
    auto* lv = new QHBoxLayout(vendedor);
    chkRepres = new QCheckBox(QStringLiteral("Todos Atendentes/Vendedores"), vendedor);
    chkRepres->setChecked(true);
    DCodRepres = new QLineEdit(vendedor);
    DCodRepres->setObjectName(QStringLiteral("DCodRepres"));
    // Six characters at most; the edit starts disabled because the all-sellers check starts
    // checked.
    DCodRepres->setMaxLength(6);
    DCodRepres->setEnabled(false);
    // The filter is a child of the edit, so it is destroyed with it.
    DCodRepres->installEventFilter(new TSoNumeros(DCodRepres));
    lv->addWidget(chkRepres);
    lv->addWidget(new QLabel(QStringLiteral("Código"), vendedor));
    lv->addWidget(DCodRepres);
    Adicionar(vendedor);
    // Clearing the check enables the edit, selects its text and focuses it, so typing replaces the
    // previous code.
    connect(chkRepres, &QCheckBox::toggled, this, [this](bool marcado) {
        DCodRepres->setEnabled(!marcado);
        if (!marcado) {
            DCodRepres->selectAll();
            DCodRepres->setFocus();
        }
    });
    RdPedidos = Opcoes(QStringLiteral("Tipos"),
                       {QStringLiteral("Todos"), QStringLiteral("Abertos"), QStringLiteral("Combinados")},
                       QStringLiteral("RdPedidos"));
}

TFiltroEntregas TFrmRelEntregas::Filtro() const {
    TFiltroEntregas f;
    f.DataIni = DataIni();
    f.DataFim = DataFim();
    f.Tipos = RdPedidos->checkedId();
    f.Cliente = Cliente.Codigo();
    // Checked gives an empty string; cleared gives the trimmed code, e.g. ' 42 ' becomes '42', and
    // a cleared check with nothing typed also gives an empty string.
    f.Vendedor = chkRepres->isChecked() ? QString() : DCodRepres->text().trimmed();
    return f;
}

std::unique_ptr<TRelatorioListagem> TFrmRelEntregas::CriarRelatorio() {
    return CriarRelatorioEntregas(Filtro());
}
