#include "SaidaTela.h"

#include "Mensagens.h"

#include "dbcontroles/DelegadoGrade.h"

#include "platform/db/AvisoGravacao.h"
#include "platform/db/Dataset.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

namespace {

// The editors of the screen's grids that hold a text other than the one their cell opens with: typed
// and not yet written to the cell.
QList<QWidget*> CelulasDigitadas(const QWidget* tela) {
    QList<QWidget*> editores;
    for (const QAbstractItemView* grade : tela->findChildren<QAbstractItemView*>()) {
        auto* editor = qobject_cast<QLineEdit*>(CelulaAberta(*grade));
        if (!editor) continue;
        const QModelIndex celula = grade->currentIndex();
        QLineEdit aberto;
        grade->itemDelegateForIndex(celula)->setEditorData(&aberto, celula);
        if (editor->text() != aberto.text()) editores << editor;
    }
    return editores;
}

const QString NomePergunta = QStringLiteral("PerguntaSaida");

// Watches the screen's close: it sees the close before the screen's own handler, so a refused close
// leaves the screen, its records and its clean-up untouched.
class TPerguntaSaida : public QObject {
public:
    explicit TPerguntaSaida(QWidget* tela) : QObject(tela) {
        setObjectName(NomePergunta);
        tela->installEventFilter(this);
    }

    static TPerguntaSaida& Da(QWidget* tela) {
        if (QObject* p = tela->findChild<QObject*>(NomePergunta, Qt::FindDirectChildrenOnly))
            return *static_cast<TPerguntaSaida*>(p);
        return *new TPerguntaSaida(tela);
    }

    QList<QPointer<Dataset>> Datasets;
    QList<std::function<bool()>> Testes;

protected:
    bool eventFilter(QObject* objeto, QEvent* e) override {
        if (objeto != parent() || e->type() != QEvent::Close || !Alterada()) return false;
        if (SairSemGravar(Tela())) return false;
        e->ignore();
        return true;
    }

private:
    QWidget* Tela() const { return static_cast<QWidget*>(parent()); }

    bool Alterada() const {
        try {
            if (!CelulasDigitadas(Tela()).isEmpty()) return true;
            for (Dataset* ds : Datasets)
                if (ds && RegistroAlterado(ds)) return true;
            for (const auto& alterada : Testes)
                if (alterada()) return true;
            return false;
        } catch (const std::exception&) {
            // What cannot be told is not thrown away unasked.
            return true;
        }
    }
};

// What a field holds as the user sees it; null for what is no entry field (labels, read-only boxes).
QString ValorCampo(const QWidget* w) {
    if (auto* e = qobject_cast<const QLineEdit*>(w)) return e->isReadOnly() ? QString() : e->text();
    if (auto* c = qobject_cast<const QComboBox*>(w)) return c->currentText();
    if (auto* b = qobject_cast<const QAbstractButton*>(w))
        return b->isCheckable() ? QString::number(b->isChecked()) : QString();
    if (auto* t = qobject_cast<const QPlainTextEdit*>(w))
        return t->isReadOnly() ? QString() : t->toPlainText();
    if (auto* t = qobject_cast<const QTextEdit*>(w)) return t->isReadOnly() ? QString() : t->toPlainText();
    return {};
}

bool EmGrade(const QWidget* w, const QWidget* raiz) {
    for (const QWidget* p = w->parentWidget(); p && p != raiz; p = p->parentWidget())
        if (qobject_cast<const QAbstractItemView*>(p)) return true;
    return false;
}

} // namespace

bool SairSemGravar(QWidget* tela) {
    return DescartarCelulasDigitadas(tela, [] {
        return MensagemConfirmacao(QStringLiteral("Há alterações não gravadas. Deseja sair sem gravar?"));
    });
}

bool DescartarCelulasDigitadas(QWidget* tela, const std::function<bool()>& descartar) {
    const QList<QWidget*> editores = CelulasDigitadas(tela);
    const QList<QPointer<QWidget>> abertos(editores.begin(), editores.end());
    bool sair;
    {
        TCelulasRetidas retidas(editores);
        sair = descartar();
    }
    if (!sair) return false;
    // Given up: the cells' text goes unwritten (an editor the question's wait saw closed is passed
    // over).
    for (const QPointer<QWidget>& editor : abertos)
        if (editor) DescartarCelula(editor);
    return true;
}

void PerguntarAoSair(QWidget* tela, Dataset* dataset) {
    TPerguntaSaida::Da(tela).Datasets << dataset;
}

void PerguntarAoSair(QWidget* tela, std::function<bool()> alterada) {
    TPerguntaSaida::Da(tela).Testes << std::move(alterada);
}

bool RegistroAlterado(Dataset* dataset) {
    const DatasetState s = dataset->State();
    return (s == DatasetState::Edit || s == DatasetState::Insert) &&
           (dataset->Modified() || HaEscritaPendente(dataset));
}

void TCamposMostrados::Guardar(const QWidget* raiz) {
    FValores.clear();
    for (const QWidget* w : raiz->findChildren<QWidget*>())
        if (!EmGrade(w, raiz)) FValores.append({w, ValorCampo(w)});
}

bool TCamposMostrados::Alterados() const {
    for (const auto& [campo, valor] : FValores)
        if (campo && ValorCampo(campo) != valor) return true;
    return false;
}
