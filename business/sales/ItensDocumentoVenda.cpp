#include "ItensDocumentoVenda.h"

#include "EntradaItemVenda.h"

#include "app/Global.h"
#include "platform/core/Excecoes.h"
#include "platform/db/Dataset.h"
#include "platform/db/DatasetModel.h"
#include "platform/db/Field.h"
#include "platform/ui/Forma.h"
#include "platform/ui/LinhasPendentes.h"
#include "platform/ui/LogExcecao.h"
#include "platform/ui/Mensagens.h"
#include "platform/ui/dbcontroles/DelegadoGrade.h"
#include "platform/ui/dbcontroles/LigacaoCampo.h"

#include <QAction>
#include <QGroupBox>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>
#include <QShortcut>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The item grid: the editable columns take typed text; each change goes to the screen's action, and once it
// is saved the items are shown again when the view has finished moving (a reload inside setData would drop
// its row).
class TModeloItens : public DatasetModel {
public:
    TModeloItens(Dataset* itens, QStringList editaveis, const TAcoesItens& acoes, QObject* pai)
        : DatasetModel(itens, pai), FEditaveis(std::move(editaveis)), FAlterar(acoes.Alterar),
          FBloqueio(acoes.Bloqueio) {}

    Qt::ItemFlags flags(const QModelIndex& index) const override {
        Qt::ItemFlags f = DatasetModel::flags(index);
        if (Editavel(index) && Bloqueio().isEmpty()) f |= Qt::ItemIsEditable;
        return f;
    }
    // Typing into, or a double click on, a cell that takes no typing now tells why.
    bool eventFilter(QObject* objeto, QEvent* evento) override {
        const bool tecla =
            evento->type() == QEvent::KeyPress &&
            !static_cast<QKeyEvent*>(evento)->text().trimmed().isEmpty() &&
            !(static_cast<QKeyEvent*>(evento)->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
        const bool clique = evento->type() == QEvent::MouseButtonDblClick;
        if ((tecla || clique) && Grade && Editavel(Grade->currentIndex()))
            if (const QString motivo = Bloqueio(); !motivo.isEmpty()) {
                MensagemAviso(motivo);
                return true;
            }
        return DatasetModel::eventFilter(objeto, evento);
    }
    bool setData(const QModelIndex& index, const QVariant& valor, int role) override {
        if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable)) return false;
        Dataset* itens = GetDataset();
        const Field& campo = itens->Fields(FieldIndex(index.column()));
        QString texto = valor.toString();
        // A number comes from the cell's editor already read, with a decimal point: the action takes it
        // as the user writes it.
        if (EhCampoNumerico(campo.DataType())) texto = TextoEdicao(campo, valor);
        if (texto == TextoEdicao(campo, DatasetModel::data(index, Qt::EditRole)))
            return false; // nothing typed
        const int id = itens->ValueAt(index.row(), itens->FieldByName(QStringLiteral("ID")).Index()).toInt();
        bool gravado = false;
        Protegido([&] { gravado = FAlterar(id, Campo(index), texto); });
        // Refused, the items are as stored and the cell keeps what was typed: reading them again would put
        // the stored value back into its editor.
        if (gravado)
            QMetaObject::invokeMethod(
                this, [this] { Mostrar(); }, Qt::QueuedConnection);
        return gravado;
    }

    QPointer<QTableView> Grade;

private:
    // The items again, the grid on the cell it was on.
    void Mostrar() {
        Dataset* itens = GetDataset();
        if (!itens || !itens->Active()) return;
        const QModelIndex atual = Grade ? Grade->currentIndex() : QModelIndex();
        Protegido([&] { itens->Refresh(); });
        if (Grade && atual.isValid() && atual.row() < rowCount())
            Grade->setCurrentIndex(index(atual.row(), atual.column()));
    }
    QString Campo(const QModelIndex& index) const {
        return GetDataset()->Fields(FieldIndex(index.column())).FieldName();
    }
    bool Editavel(const QModelIndex& index) const {
        return FAlterar && index.isValid() && FEditaveis.contains(Campo(index));
    }
    QString Bloqueio() const { return FBloqueio ? FBloqueio() : QString(); }
    QStringList FEditaveis;
    TAcoesItens::Alterar_t FAlterar;
    std::function<QString()> FBloqueio;
};

// What the clerk typed in the grid's open cell is written, or put to the clerk as "Gravar" puts it, before
// the items are read again: reading them closes the cell, the stored value back in its place. False when
// the clerk went back to the cell.
bool CelulaResolvida(QTableView* grade, Dataset* itens) {
    return !grade || !CelulaAberta(*grade) || GravarLinhasPendentes(grade->parentWidget(), {itens});
}

// A key that runs the action inside the guard; none without an action.
void AtalhoItens(const QKeySequence& tecla, QWidget* onde, Qt::ShortcutContext contexto,
                 const std::function<void()>& acao) {
    if (!acao) return;
    auto* atalho = new QShortcut(tecla, onde, nullptr, nullptr, contexto);
    QObject::connect(atalho, &QShortcut::activated, onde, [acao] { Protegido(acao); });
}

} // namespace

TItensDocumentoVenda TItensDocumentoVenda::Criar(QWidget* tela, const QString& legenda,
                                                 const QString& nomeItens, const QString& tabela,
                                                 std::vector<TColunaItem> colunas, const TAcoesItens& acoes,
                                                 const QStringList& dicasEntrada) {
    TItensDocumentoVenda r;
    r.Grupo = new QGroupBox(legenda, tela);
    r.Layout = new QVBoxLayout(r.Grupo);
    r.Entrada = new TEntradaItemVenda(r.Grupo, dicasEntrada);
    r.Layout->addWidget(r.Entrada);

    QStringList editaveis;
    QString descricao;
    for (const TColunaItem& c : colunas) {
        if (c.Editavel) editaveis << QString::fromLatin1(c.Campo);
        if (qstrcmp(c.Campo, "DESCRICAO") == 0) descricao = QString::fromUtf8(c.Legenda);
    }
    r.Itens = new Dataset(GConexao, tela);
    r.Itens->setObjectName(nomeItens);
    r.Itens->SetSQL(QStringLiteral("SELECT * FROM ") + tabela +
                    QStringLiteral(" WHERE CODIGO=:CODIGO AND EMPRESA=:EMPRESA ORDER BY ID"));
    // The grid shows the given columns only, under their captions and in their formats.
    r.Itens->AfterOpen = [colunas = std::move(colunas)](Dataset& ds) {
        for (int i = 0; i < ds.FieldCount(); ++i)
            ds.Fields(i).Visible = false;
        for (const TColunaItem& c : colunas) {
            Field& f = ds.FieldByName(QString::fromLatin1(c.Campo));
            f.Visible = true;
            f.DisplayLabel = QString::fromUtf8(c.Legenda);
            if (!c.Formato.isEmpty()) f.DisplayFormat = c.Formato;
        }
        // The grid took its columns when the dataset opened, before this ran: it shows the new ones.
        emit ds.DataChanged();
    };
    r.Grade = new QTableView(r.Grupo);
    auto* modelo = new TModeloItens(r.Itens, editaveis, acoes, r.Grade);
    modelo->Grade = r.Grade;
    r.Grade->setModel(modelo);
    r.Grade->setItemDelegate(new TDelegadoGrade(r.Grade));
    r.Grade->installEventFilter(modelo);
    r.Grade->viewport()->installEventFilter(modelo);
    r.Grade->setWordWrap(false);
    r.Grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    r.Grade->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                             QAbstractItemView::AnyKeyPressed);
    // The description tells the items apart: it takes the room the figures leave.
    if (!descricao.isEmpty()) Forma::ColunaQueEstica(r.Grade, descricao);
    r.Layout->addWidget(r.Grade);
    // Including or deleting an item shows the items again, and so does the screen showing its document:
    // an open cell is seen to first, before the item's action does anything, and before the items close.
    const QPointer<QTableView> grade(r.Grade);
    const auto celulaAntes = [grade, itens = r.Itens](const std::function<void()>& acao) {
        return [grade, itens, acao] {
            Protegido([&] {
                if (CelulaResolvida(grade, itens)) acao();
            });
        };
    };
    r.Itens->BeforeClose = [grade](Dataset& itens) {
        if (!CelulaResolvida(grade, &itens)) Abort();
    };
    if (acoes.Incluir)
        QObject::connect(r.Entrada, &TEntradaItemVenda::Incluir, tela, celulaAntes(acoes.Incluir));
    if (acoes.Excluir) {
        r.ExcluirItem = new QAction(QStringLiteral("Excluir Item"), r.Grade);
        r.ExcluirItem->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete));
        r.ExcluirItem->setShortcutContext(Qt::WindowShortcut);
        r.Grade->addAction(r.ExcluirItem);
        QObject::connect(r.ExcluirItem, &QAction::triggered, r.Grade, celulaAntes(acoes.Excluir));
        r.Grade->setContextMenuPolicy(Qt::CustomContextMenu);
        QObject::connect(r.Grade, &QWidget::customContextMenuRequested, r.Grade,
                         [grade = r.Grade, acao = r.ExcluirItem, pode = acoes.PodeExcluir](const QPoint& p) {
                             if (pode && !pode()) return;
                             QMenu menu(grade);
                             menu.addAction(acao);
                             menu.exec(grade->viewport()->mapToGlobal(p));
                         });
    }
    AtalhoItens(QKeySequence(Qt::Key_F8), r.Grupo, Qt::WidgetWithChildrenShortcut, acoes.Procurar);
    return r;
}
