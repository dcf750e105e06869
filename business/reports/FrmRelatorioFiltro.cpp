/*
 * Builds the filter dialog shared by listing reports: a title bar, two columns of filter boxes
 * inside a scroll area, and the Imprimir and Sair buttons. A subclass constructor adds its parts
 * through Periodo, Codigo, Opcoes and Adicionar, and each part goes through Colocar into whichever
 * column is shorter. Imprimir asks the subclass's CriarRelatorio for a report, which reads the
 * inputs (DataIni and DataFim raise EVeloraErro on a bad date), and previews it inside Protegido.
 * On its first show the dialog resizes itself once to fit its contents within the display.
 */
#include "FrmRelatorioFiltro.h"

#include "RelatorioListagem.h"

#include "app/Global.h"
#include "app/Sistema.h"
#include "business/finance/CamposTela.h"
#include "platform/core/Excecoes.h"
#include "platform/core/Funcoes.h"
#include "platform/ui/AreaRolagem.h"
#include "platform/ui/EditData.h"
#include "platform/ui/LogExcecao.h"
#include "platform/ui/frames/FrmFrameBarra.h"
#include "platform/ui/lookupedit/IDBEditDialog.h"
#include "platform/ui/searchdialog/FrmEstSearchDialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {

// What the window manager's title bar takes from the display's height above a dialog.
constexpr int TituloJanela = 30;

// Leaving a period edit completes what was typed (an unreadable text becomes today).
class TCompletaData : public QObject {
public:
    using QObject::QObject;
    // The filter only watches: returning false lets the edit still handle its own focus-out. Only
    // line edits are rewritten, and every other event or object passes through untouched.
    bool eventFilter(QObject* objeto, QEvent* evento) override {
        if (evento->type() == QEvent::FocusOut)
            if (auto* e = qobject_cast<QLineEdit*>(objeto)) e->setText(CompletarData(e->text()));
        return false;
    }
};

// The trimmed text must read exactly as dd/MM/yyyy, so an edit left with mask blanks, or a day
// that its month lacks, fails and raises EVeloraErro quoting that text.
QDate LerData(const QLineEdit* edit) {
    const QDate d = QDate::fromString(edit->text().trimmed(), QStringLiteral("dd/MM/yyyy"));
    if (!d.isValid())
        throw EVeloraErro(QStringLiteral("'%1' não é uma data válida").arg(edit->text().trimmed()));
    return d;
}

} // namespace

QString TFrmRelatorioFiltro::TFiltroCodigo::Codigo() const {
    return Todos && Todos->isChecked() ? QString() : Edit->Text().trimmed();
}

// The root layout stacks the title bar, the scroll area holding both columns and the row of
// buttons.
TFrmRelatorioFiltro::TFrmRelatorioFiltro(QWidget* dono, const QString& titulo, const QString& objeto)
    : QDialog(dono) {
    setObjectName(objeto);
    setWindowTitle(titulo);
    auto* raiz = new QVBoxLayout(this);
    auto* barra = new TFrmFrameBarra(this);
    barra->LblBarraTitulo->setText(titulo);
    raiz->addWidget(barra);
    auto* corpo = new QHBoxLayout;
    // Each column starts holding only a stretch. Colocar inserts before it, so the boxes stay
    // packed at the top, and the equal stretch factor of 1 gives both columns the same width.
    for (QBoxLayout*& coluna : FColunas) {
        coluna = new QVBoxLayout;
        coluna->addStretch();
        corpo->addLayout(coluna, 1);
    }
    corpo->setContentsMargins(0, 0, 0, 0);
    // Stretch 1 makes the scroll area, not the bar or the buttons, take any extra height.
    raiz->addWidget(new TAreaRolagem(corpo, this), 1);
    auto* botoes = new QHBoxLayout;
    auto* imprimir = new QPushButton(QStringLiteral("Imprimir"), this);
    imprimir->setObjectName(QStringLiteral("Btn_Imprimir"));
    // Clicking Imprimir leaves focus where it was, in the last field edited.
    imprimir->setFocusPolicy(Qt::NoFocus);
    auto* sair = new QPushButton(QStringLiteral("Sair"), this);
    sair->setObjectName(QStringLiteral("BtnSair"));
    botoes->addWidget(imprimir);
    botoes->addStretch();
    botoes->addWidget(sair);
    raiz->addLayout(botoes);
    connect(imprimir, &QPushButton::clicked, this, [this] { Btn_ImprimirClick(); });
    // Sair rejects the dialog, as Esc does in keyPressEvent.
    connect(sair, &QPushButton::clicked, this, &QDialog::reject);
}

// The defaults count from today: diasAntes 30 and diasDepois 0 give a period from 30 days ago up
// to today. A single TCompletaData, owned by the dialog, watches both edits.
void TFrmRelatorioFiltro::Periodo(const QString& titulo, int diasAntes, int diasDepois) {
    GrupoPeriodo = new QGroupBox(titulo, this);
    auto* l = new QHBoxLayout(GrupoPeriodo);
    auto* completa = new TCompletaData(this);
    const QDate hoje = QDate::currentDate();
    // Each tuple carries the address of the member to fill, so MskDataIni and MskDataFim are built
    // by the same steps.
    for (auto [edit, rotulo, nome, data] :
         {std::tuple{&MskDataIni, "De", "MskDataIni", hoje.addDays(-diasAntes)},
          std::tuple{&MskDataFim, "Até", "MskDataFim", hoje.addDays(diasDepois)}}) {
        *edit = new QLineEdit(data.toString(QStringLiteral("dd/MM/yyyy")), GrupoPeriodo);
        (*edit)->setObjectName(QString::fromLatin1(nome));
        (*edit)->setInputMask(QStringLiteral("99/99/9999;_"));
        (*edit)->setMinimumWidth(TEditData::LarguraData(*edit));
        (*edit)->installEventFilter(completa);
        // The captions are UTF-8 literals ("Até"), hence fromUtf8 rather than fromLatin1.
        l->addWidget(new QLabel(QString::fromUtf8(rotulo), GrupoPeriodo));
        l->addWidget(*edit);
    }
    Colocar(GrupoPeriodo);
}

TFrmRelatorioFiltro::TFiltroCodigo TFrmRelatorioFiltro::Codigo(const QString& grupo, const QString& todos,
                                                               const QString& legenda, const QString& sql,
                                                               const QString& retorno,
                                                               const QString& pesquisa,
                                                               const QString& inicial) {
    auto* caixa = new QGroupBox(grupo, this);
    auto* grade = new QGridLayout(caixa);
    TFiltroCodigo f;
    f.Todos = new QCheckBox(todos, caixa);
    f.Todos->setChecked(true);
    grade->addWidget(f.Todos, 0, 0, 1, 2);
    TCamposTela campos(grade, nullptr);
    f.Edit = campos.Consulta(legenda, QStringLiteral("CODIGO"), sql, retorno, pesquisa,
                             {QStringLiteral("CODIGO=Código"), retorno + QStringLiteral("=Nome")});
    f.Edit->SetText(inicial);
    f.Edit->setEnabled(false);
    // Ticked, the code goes back to what the screen starts with ("0" or nothing); cleared, the code
    // is focused and selected, ready to be typed over.
    connect(f.Todos, &QCheckBox::toggled, this, [edit = f.Edit, inicial](bool marcado) {
        edit->setEnabled(!marcado);
        if (marcado) {
            edit->SetText(inicial);
            return;
        }
        edit->setFocus();
        edit->Editor()->selectAll();
    });
    Colocar(caixa);
    return f;
}

TFrmRelatorioFiltro::TFiltroCodigo TFrmRelatorioFiltro::ContaCaixaDaEmpresa(const QString& inicial) {
    // The session's company, not the first one: a number of the session, never typed.
    const QString empresa = QString::number(EmpresaSessao());
    // The company number goes into both the lookup statement and the search statement, so only
    // accounts of that company can be found.
    return Codigo(QStringLiteral("Conta Caixa"), QStringLiteral("Todos"), QStringLiteral("Conta Caixa:"),
                  QStringLiteral("SELECT * FROM CAD_CONTAS WHERE CODIGO=:CODIGO AND EMPRESA=") + empresa,
                  QStringLiteral("NOME"),
                  QStringLiteral("SELECT * FROM CAD_CONTAS WHERE EMPRESA=") + empresa +
                      QStringLiteral(" AND %WHERE%"),
                  inicial);
}

TFrmRelatorioFiltro::TFiltroCodigo TFrmRelatorioFiltro::ContaCorrente(const QString& grupo,
                                                                      const QString& inicial) {
    return Codigo(grupo, QStringLiteral("Todas"), QStringLiteral("Creditar em Conta Corrente"),
                  QStringLiteral("SELECT DADOS_CONTA FROM VIEW_CONTA_CORRENTE_DADOS WHERE CODIGO=:CODIGO"),
                  QStringLiteral("DADOS_CONTA"),
                  QStringLiteral("SELECT * FROM VIEW_CONTA_CORRENTE_DADOS WHERE %WHERE%"), inicial);
}

// Button ids are the items' indexes from 0, so checkedId() gives the position of the chosen item
// in `itens`. The first item starts ticked.
QButtonGroup* TFrmRelatorioFiltro::Opcoes(const QString& titulo, const QStringList& itens,
                                          const QString& objeto) {
    auto* caixa = new QGroupBox(titulo, this);
    caixa->setObjectName(objeto);
    auto* l = new QVBoxLayout(caixa);
    auto* grupo = new QButtonGroup(caixa);
    for (int i = 0; i < itens.size(); ++i) {
        auto* b = new QRadioButton(itens[i], caixa);
        grupo->addButton(b, i);
        l->addWidget(b);
    }
    grupo->button(0)->setChecked(true);
    Colocar(caixa);
    return grupo;
}

// Lets subclasses place boxes of their own by the same rule as the built-in parts.
void TFrmRelatorioFiltro::Adicionar(QWidget* caixa) {
    Colocar(caixa);
}

void TFrmRelatorioFiltro::Colocar(QWidget* caixa) {
    // Sums the size hints of the widgets in a column. The trailing stretch has no widget and adds
    // nothing.
    const auto altura = [](QBoxLayout* coluna) {
        int h = 0;
        for (int i = 0; i < coluna->count(); ++i)
            if (QWidget* w = coluna->itemAt(i)->widget()) h += w->sizeHint().height();
        return h;
    };
    // Ties go to the first column. Heights of 120 and 80 send the box to the second column, while
    // 100 and 100 send it to the first.
    QBoxLayout* coluna = altura(FColunas[1]) < altura(FColunas[0]) ? FColunas[1] : FColunas[0];
    // Inserting at count() - 1 keeps the stretch last.
    coluna->insertWidget(coluna->count() - 1, caixa);
}

void TFrmRelatorioFiltro::showEvent(QShowEvent* evento) {
    // The scroll area does not tell the dialog that its contents grew, and a window first shown takes at
    // most two thirds of the display: the dialog takes the size of its contents (bounded by the display)
    // and scrolls only what does not fit.
    if (!FDimensionado) {
        // The flag is set first, so any later show keeps whatever size the user gave the dialog.
        FDimensionado = true;
        auto* area = findChild<TAreaRolagem*>();
        // The geometry is refreshed and the layout activated so that sizeHint counts the boxes the
        // subclass constructor added.
        if (area) area->updateGeometry();
        if (layout()) layout()->activate();
        QSize tamanho = sizeHint();
        // The area's hint leaves room for the main window's bars, which a dialog of its own does not
        // have: the dialog grows to show its contents whole where the display has the room, below the
        // window's title.
        if (area && area->widget()) {
            // `falta` is how much more room the scrolled contents want than the area's own hint
            // gives them.
            const QSize falta = area->widget()->sizeHint() - area->sizeHint();
            // The dialog is held to at most 1366×768, or to the screen's available size where that
            // is smaller.
            QSize tela(1366, 768);
            if (const QScreen* s = screen()) tela = tela.boundedTo(s->availableGeometry().size());
            const QSize espaco(tela.width(), tela.height() - TituloJanela);
            // Growth is all or nothing in each direction. A height of 500 with falta 200 fits in
            // 738 and becomes 700, but falta 300 would need 800, so the height stays 500 and the
            // area scrolls.
            if (falta.height() > 0 && tamanho.height() + falta.height() <= espaco.height())
                tamanho.rheight() += falta.height();
            if (falta.width() > 0 && tamanho.width() + falta.width() <= espaco.width())
                tamanho.rwidth() += falta.width();
        }
        resize(tamanho);
    }
    // The base handler runs on every show, resized or not.
    QDialog::showEvent(evento);
}

// Raises EVeloraErro when the start date does not read, so CriarRelatorio stops before any query
// runs.
QDate TFrmRelatorioFiltro::DataIni() const {
    return LerData(MskDataIni);
}

QDate TFrmRelatorioFiltro::DataFim() const {
    return LerData(MskDataFim);
}

// Protegido shows any exception thrown while the report is built or previewed. A null report, for
// a kind that has none, does nothing.
void TFrmRelatorioFiltro::Btn_ImprimirClick() {
    Protegido([this] {
        if (auto relatorio = CriarRelatorio()) relatorio->Visualizar(this);
    });
}

// Esc closes the dialog the way Sair does. Every other key, Enter included, keeps QDialog's
// handling.
void TFrmRelatorioFiltro::keyPressEvent(QKeyEvent* evento) {
    if (evento->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    QDialog::keyPressEvent(evento);
}
