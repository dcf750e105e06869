/*
 * Builds the labelled, data-bound fields of the finance screens, one per call: each call makes its
 * control, names it after its field and binds it to the screen's dataset. Texto and Consulta then
 * hand the control to Linha, which puts it beside its label on the next row of the main grid.
 * Lista skips Linha: its group carries its own caption and spans both columns of the list grid, or
 * of the main grid when there is none.
 */
#include "CamposTela.h"

#include "app/Global.h"
#include "business/parceiros/CadastroParceiro.h"
#include "platform/ui/Forma.h"
#include "platform/ui/dbcontroles/DBEdit.h"
#include "platform/ui/dbcontroles/DBRadioGroup.h"
#include "platform/ui/lookupedit/IDBEditDialog.h"
#include "platform/ui/searchdialog/FrmEstSearchDialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

void TCamposTela::Linha(const QString& legenda, QWidget* controle) {
    // Each call lands below the rows already placed, so the fields appear in the order of the
    // calls.
    const int linha = FLayout->rowCount();
    auto* rotulo = new QLabel(legenda);
    // The label's shortcut key moves focus to its control.
    rotulo->setBuddy(controle);
    FLayout->addWidget(rotulo, linha, 0);
    FLayout->addWidget(controle, linha, 1, Qt::AlignLeft);
    // Only the field column takes spare width, so labels keep their natural width, and each
    // left-aligned control keeps its own.
    FLayout->setColumnStretch(1, 1);
}

TDBEdit* TCamposTela::Texto(const QString& legenda, const QString& campo, bool somenteLeitura) {
    auto* e = new TDBEdit;
    e->setObjectName(QStringLiteral("edt") + campo);
    e->SetCampo(FDataset, campo);
    e->SetSomenteLeitura(somenteLeitura);
    Linha(legenda, e);
    return e;
}

TDBRadioGroup* TCamposTela::Lista(const QString& legenda, const QString& campo, const QStringList& itens,
                                  const QStringList& valores) {
    // The count passed is the number of items, capped at six: nine items pass 6.
    auto* g = new TDBRadioGroup(legenda, nullptr, std::min<int>(int(itens.size()), 6));
    g->setObjectName(QStringLiteral("rg") + campo);
    for (int i = 0; i < itens.size(); ++i)
        g->AdicionarItem(itens[i], valores.value(i, itens[i]));
    g->SetCampo(FDataset, campo);
    QGridLayout* destino = FListas ? FListas : FLayout;
    destino->addWidget(g, destino->rowCount(), 0, 1, 2);
    return g;
}

TIDBEditDialog* TCamposTela::Consulta(const QString& legenda, const QString& campo, const QString& sql,
                                      const QString& retorno, const QString& pesquisa,
                                      const QStringList& camposPesquisa, const QString& codigo) {
    auto* e = new TIDBEditDialog;
    e->setObjectName(QStringLiteral("dbEdit") + campo);
    QLineEdit* nome = Forma::NomeAoLado(nullptr, campo);
    // The code edit and the name it looks up sit in one row, and only the name stretches.
    QWidget* caixa = Forma::Junto(nullptr, Forma::Fila({e, {nome, 1}}));
    e->SetConnection(GConexao);
    e->ConnectionDialog = GConexao;
    // Without a record (a report's filter) the code is the edit's own text.
    if (FDataset) e->SetDataBinding(FDataset, campo);
    e->SQLdbFazBusca = true;
    e->SQLdbSQL = sql;
    e->SQLdbCampoParametro = codigo;
    e->SQLdbCampoRetorno = retorno;
    e->SQLdbFocusControl = nome;
    e->SearchQuery = pesquisa;
    // A company-bound register is looked up in the session's company.
    if (sql.contains(QLatin1String(":EMPRESA")) || pesquisa.contains(QLatin1String(":EMPRESA")))
        e->DefinirParametro(QStringLiteral("EMPRESA"), EmpresaSessao());
    // At most two criteria may be combined in the F8 search.
    e->MaxCriteria = 2;
    for (const QString& c : camposPesquisa) {
        // "CPF_CNPJ=CPF/CNPJ" splits at its first '=': the field is CPF_CNPJ, and the label is
        // everything after it.
        const QString nomeCampo = c.section(QLatin1Char('='), 0, 0);
        TEstSearchDialogField& f = e->SearchDialogFieldList.Add(
            nomeCampo, nomeCampo, c.section(QLatin1Char('='), 1), 30, {}, 0,
            nomeCampo == QLatin1String("CODIGO") ? FieldType::Integer : FieldType::String, true,
            nomeCampo == QLatin1String("CODIGO") ? scEqual : scContains);
        if (nomeCampo == QLatin1String("CPF_CNPJ")) CadastroParceiro::PesquisaPorDocumento(f);
    }
    Linha(legenda, caixa);
    return e;
}
