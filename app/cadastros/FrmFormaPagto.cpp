/*
 * Builds the payment-form register screen on the simple CRUD base. A master dataset over
 * CAD_FORMAPAGTO is bound to four numeric edits and two radio groups, and a detail dataset dbDias
 * over CAD_FORMAPAGTODIAS is shown in a one-column grid of day terms. Every scroll or data change
 * of the master reopens the terms for its CODIGO through AbrirPrazos, and dbDiasBeforePost copies
 * that CODIGO into each term posted. Entering the grid posts a master still being typed, so that
 * it has its code. Saving writes pending grid lines before the base save runs.
 */
#include "FrmFormaPagto.h"

#include "app/Global.h"
#include "platform/core/Excecoes.h"
#include "platform/db/Dataset.h"
#include "platform/ui/EntradaArea.h"
#include "platform/ui/Forma.h"
#include "platform/ui/LinhasPendentes.h"
#include "platform/ui/LogExcecao.h"
#include "platform/ui/Mensagens.h"
#include "platform/ui/SaidaTela.h"
#include "platform/ui/dbcontroles/DBEdit.h"
#include "platform/ui/dbcontroles/DBGrade.h"
#include "platform/ui/dbcontroles/DBRadioGroup.h"
#include "platform/ui/frames/FrmFrameBarra.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// The kinds of payment, in the order of the radio group, with the value stored.
struct TTipoPagamento {
    const char* legenda;
    const char* valor;
};
// Items are added to rgTipoPagamento in array order, so an entry's index here is its button's
// position. Reordering entries moves the buttons but keeps each caption with its own stored valor.
// Captions are decoded as UTF-8 and values as Latin-1.
constexpr TTipoPagamento TiposPagamento[] = {
    {"Dinheiro", "FPDINHEIRO"},
    {"Cheque", "FPCHEQUE"},
    {"Cartão Credito", "FPCARTAOCREDITO"},
    {"Cartão Debito", "FPCARTAODEBITO"},
    {"Crédito Loja", "FPCREDITOLOJA"},
    {"Vale Alimentação", "FPVALEALIMENTACAO"},
    {"Vale Refeição", "FPVALEREFEICAO"},
    {"Vale Presente", "FPVALEPRESENTE"},
    {"Vale Combustivel", "FPVALECOMBUSTIVEL"},
    {"Duplicata Mercantil", "FPDUPLICATAMERCANTIL"},
    {"Boleto Bancário", "FPBOLETOBANCARIO"},
    {"Sem Pagamento", "FPSEMPAGAMENTO"},
    {"Outro", "FPOUTRO"},
};

} // namespace

TFrmFormaPagto::TFrmFormaPagto(QWidget* parent) : TFrmCrudSimples(parent, GConexao, EmpresaSessao) {
    setObjectName(QStringLiteral("FrmFormaPagto"));
    FrmFrameBarra1->LblBarraTitulo->setText(QStringLiteral("Formas de Pagamento"));
    dbTabela->SetSQL(QStringLiteral("select *  from  CAD_FORMAPAGTO\r\nORDER BY  NOME"));
    ConfigurarPesquisa(QStringLiteral("CAD_FORMAPAGTO"));

    // Creates a TDBEdit on the detail tab, bound to one column of dbTabela and capped at 120 px.
    // The four numeric fields below all go through it.
    auto numero = [this](const char* nome, const char* campo) {
        auto* e = new TDBEdit(tabDetalhe);
        e->setObjectName(QLatin1String(nome));
        e->SetCampo(dbTabela, QLatin1String(campo));
        e->setMaximumWidth(120);
        return e;
    };
    EditDesconto = numero("EditDesconto", "DESCONTO");
    AdicionarCampo(QStringLiteral("Desconto %:"), EditDesconto);
    EditAcrescimo = numero("EditAcrescimo", "ACRESCIMO");
    AdicionarCampo(QStringLiteral("Acréscimo %:"), EditAcrescimo);
    EditVencimentoDia = numero("EditVencimentoDia", "VENCIMENTO_DIA");
    AdicionarCampo(QStringLiteral("Dia fixo"), EditVencimentoDia);
    EditParcelaMinima = numero("EditParcelaMinima", "PARCELAMINIMA");
    AdicionarCampo(QStringLiteral("Parcela Minima"), EditParcelaMinima);

    // The third argument is the number of button columns, as in the settings screen's radio
    // groups. This group gets one button per TiposPagamento entry.
    rgTipoPagamento = new TDBRadioGroup(QStringLiteral("Tipo de pagamento"), tabDetalhe, 2);
    rgTipoPagamento->setObjectName(QStringLiteral("rgTipoPagamento"));
    for (const TTipoPagamento& t : TiposPagamento)
        rgTipoPagamento->AdicionarItem(QString::fromUtf8(t.legenda), QString::fromLatin1(t.valor));
    rgTipoPagamento->SetCampo(dbTabela, QStringLiteral("TIPO_PAGAMENTO"));

    rgArredondar = new TDBRadioGroup(QStringLiteral("Centavos"), tabDetalhe, 2);
    rgArredondar->setObjectName(QStringLiteral("rgArredondar"));
    rgArredondar->AdicionarItem(QStringLiteral("Primeira Parcela"), QStringLiteral("P"));
    rgArredondar->AdicionarItem(QStringLiteral("Última Parcela"), QStringLiteral("U"));
    rgArredondar->SetCampo(dbTabela, QStringLiteral("ARREDONDAR"));

    // dbDias uses dbTabela's connection and is parented to the form. Its :CODIGO parameter is set
    // only in AbrirPrazos.
    dbDias = new Dataset(dbTabela->GetConnection(), this);
    dbDias->setObjectName(QStringLiteral("dbDias"));
    dbDias->SetSQL(
        QStringLiteral("select * FROM CAD_FORMAPAGTODIAS\r\nwhere\r\nCODIGO= :CODIGO\r\nORDER BY DIAS"));
    // Ties every term to the payment form shown. The grid's only column is DIAS, so CODIGO is
    // never typed.
    dbDias->BeforePost = [this](Dataset& ds) { dbDiasBeforePost(ds); };
    // A term typed in goes to its place in ascending order of days.
    dbDias->AfterPost = [](Dataset& ds) { ds.Refresh(); };
    // A term typed into the grid and not yet saved is unsaved work too.
    PerguntarAoSair(this, dbDias);
    // Both signals rebuild the terms query, so the grid follows the master row under the cursor
    // and picks up a CODIGO the master gets on post.
    connect(dbTabela, &Dataset::Scrolled, this, &TFrmFormaPagto::AbrirPrazos);
    connect(dbTabela, &Dataset::DataChanged, this, &TFrmFormaPagto::AbrirPrazos);

    auto* grupo = new QGroupBox(QStringLiteral("Prazos"), tabDetalhe);
    auto* lg = new QVBoxLayout(grupo);
    dbGridPrazos = new TDBGrade(grupo);
    dbGridPrazos->setObjectName(QStringLiteral("dbGridPrazos"));
    dbGridPrazos->SetDataset(dbDias, {{QStringLiteral("DIAS"), QStringLiteral("Dias"), true}});
    dbGridPrazos->Modelo()->SetLinhaNova(true);
    // Editing a cell and entering the grid area both run dbGridPrazosEnter. A term is therefore
    // never typed against a master that is still unposted.
    dbGridPrazos->Modelo()->AntesDeEditar = [this] { dbGridPrazosEnter(); };
    dbGridPrazos->AoEntrar = [this] {
        EntrarNaArea(
            dbGridPrazos, [this] { dbGridPrazosEnter(); }, [this] { return EditNome; });
    };
    // Lets eventFilter see the grid's key presses, where Delete removes a term.
    dbGridPrazos->installEventFilter(this);
    dbGridPrazos->setMinimumHeight(150);
    dbGridPrazos->setMaximumWidth(200);
    lg->addWidget(dbGridPrazos);

    // The kind of payment beside the rounding and the terms.
    AdicionarCampo(
        {}, Forma::Junto(tabDetalhe,
                         Forma::Fila({{rgTipoPagamento, 2}, {Forma::Pilha({rgArredondar, {grupo, 1}}), 1}})));
    // A term typed belongs to the payment form shown: it is written before another one is.
    GravarDetalhesAntesDoMestre(this, dbTabela, {dbDias});
}

void TFrmFormaPagto::FormCreate() {
    TFrmCrudSimples::FormCreate();
    // Called after the base FormCreate. AbrirPrazos does nothing while dbTabela is inactive, so
    // the grid stays closed until the master is open.
    AbrirPrazos();
}

void TFrmFormaPagto::FormClose() {
    // The detail is closed before the base close handles the master.
    dbDias->Close();
    TFrmCrudSimples::FormClose();
}

void TFrmFormaPagto::AbrirPrazos() {
    if (!dbTabela->Active()) return;
    const QVariant codigo = dbTabela->FieldByName(QStringLiteral("CODIGO")).Value();
    dbDias->Close();
    // A master with a null CODIGO, as on a row not yet posted, binds 0 in place of null.
    dbDias->ParamByName(QStringLiteral("CODIGO")).SetValue(codigo.isNull() ? QVariant(0) : codigo);
    dbDias->Open();
}

void TFrmFormaPagto::dbTabelaNewRecord(Dataset& ds) {
    TFrmCrudSimples::dbTabelaNewRecord(ds);
    // A new payment form starts with the first instalment taking the cents ("P" is the "Primeira
    // Parcela" button). ARRED_SN is set to "N" although no control on this screen binds it.
    ds.FieldByName(QStringLiteral("ARREDONDAR")).SetAsString(QStringLiteral("P"));
    ds.FieldByName(QStringLiteral("ARRED_SN")).SetAsString(QStringLiteral("N"));
}

void TFrmFormaPagto::dbGridPrazosEnter() {
    const DatasetState s = dbTabela->State();
    // In browse state the master is already stored, so entering the grid has nothing to post.
    if (s != DatasetState::Edit && s != DatasetState::Insert) return;
    // The form's own rule first: no payment form without a name.
    if (!NomeInformado()) Abort();
    // The post gives a new master its CODIGO before any term is typed. dbDiasBeforePost then
    // copies that code into each term.
    dbTabela->Post();
}

void TFrmFormaPagto::dbDiasBeforePost(Dataset& ds) {
    ds.FieldByName(QStringLiteral("CODIGO"))
        .SetValue(dbTabela->FieldByName(QStringLiteral("CODIGO")).Value());
}

void TFrmFormaPagto::FrmFrameBotoes1SpbSalvarClick() {
    // The term being typed is saved with its payment form, before the page that shows it is left.
    if (!GravarLinhasPendentes(this, {dbDias})) return;
    TFrmCrudSimples::FrmFrameBotoes1SpbSalvarClick();
}

void TFrmFormaPagto::ExcluirPrazo() {
    // A closed or empty terms list returns without asking for confirmation.
    if (!dbDias->Active() || dbDias->IsEmpty()) return;
    if (!MensagemConfirmacao(QStringLiteral("Deseja realmente excluir este registro?"))) return;
    dbDias->Delete();
}

bool TFrmFormaPagto::eventFilter(QObject* objeto, QEvent* evento) {
    // Only the Delete key on the terms grid is taken. Returning true keeps the grid from handling
    // the key itself, and the deletion runs inside Protegido like the other handlers.
    if (objeto == dbGridPrazos && evento->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(evento)->key() == Qt::Key_Delete) {
        Protegido([this] { ExcluirPrazo(); });
        return true;
    }
    return TFrmCrudSimples::eventFilter(objeto, evento);
}
