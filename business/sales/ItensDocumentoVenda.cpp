#include "ItensDocumentoVenda.h"

#include "EntradaItemVenda.h"

#include "app/Global.h"
#include "platform/db/Dataset.h"
#include "platform/db/DatasetModel.h"
#include "platform/db/Field.h"
#include "platform/ui/LogExcecao.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QShortcut>
#include <QTableView>
#include <QVBoxLayout>

namespace {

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
    if (acoes.Incluir)
        QObject::connect(r.Entrada, &TEntradaItemVenda::Incluir, tela,
                         [incluir = acoes.Incluir] { Protegido(incluir); });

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
            if (c.Formato) f.DisplayFormat = QString::fromUtf8(c.Formato);
        }
        // The grid took its columns when the dataset opened, before this ran: it shows the new ones.
        emit ds.DataChanged();
    };
    r.Grade = new QTableView(r.Grupo);
    r.Grade->setModel(new DatasetModel(r.Itens, r.Grade));
    r.Grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    r.Grade->horizontalHeader()->setStretchLastSection(true);
    r.Layout->addWidget(r.Grade);
    AtalhoItens(QKeySequence(Qt::CTRL | Qt::Key_Delete), r.Grade, Qt::WindowShortcut, acoes.Excluir);
    AtalhoItens(QKeySequence(Qt::Key_F8), r.Grupo, Qt::WidgetWithChildrenShortcut, acoes.Procurar);
    return r;
}
