#include "Telas.h"

#include "JanelaFilha.h"
#include "Permissoes.h"

#include "platform/core/Excecoes.h"

#include <QDialog>
#include <QEvent>
#include <QEventLoop>
#include <QHash>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QVBoxLayout>

#include <memory>

namespace {

// Ends the loop of a modal screen when the screen is hidden, whichever way it was closed.
class TFimDaTelaModal : public QObject {
public:
    explicit TFimDaTelaModal(QEventLoop& laco) : FLaco(laco) {}
    bool eventFilter(QObject* objeto, QEvent* evento) override {
        if (evento->type() == QEvent::Hide) FLaco.quit();
        return QObject::eventFilter(objeto, evento);
    }

private:
    QEventLoop& FLaco;
};

QHash<QString, TFabricaTela>& Fabricas() {
    static QHash<QString, TFabricaTela> f;
    return f;
}

// One reference per screen class; it clears itself when the screen is freed.
QHash<QString, QPointer<QWidget>>& Abertas() {
    static QHash<QString, QPointer<QWidget>> a;
    return a;
}

QWidget* CriarReserva(const QString& classe, const QString& legenda, QWidget* dono, bool dialogo) {
    QWidget* w = dialogo ? new QDialog(dono) : new QWidget(dono);
    w->setObjectName(classe.mid(1)); // the component name drops the class prefix T
    w->setWindowTitle(legenda);
    auto* l = new QVBoxLayout(w);
    l->addWidget(new QLabel(legenda, w));
    return w;
}

QWidget* Criar(const QString& classe, const QString& legenda, QWidget* dono, bool dialogo) {
    // Every way of opening a screen passes here, so the user's rights are checked on each.
    if (!ChecarAcessoTela(classe, legenda)) Abort();
    auto it = Fabricas().constFind(classe);
    if (it != Fabricas().constEnd()) return (*it)(dono);
    return CriarReserva(classe, legenda, dono, dialogo);
}

} // namespace

void RegistrarTela(const QString& classe, TFabricaTela fabrica) {
    Fabricas().insert(classe, std::move(fabrica));
}
bool TelaRegistrada(const QString& classe) {
    return Fabricas().contains(classe);
}

QWidget* TelaAberta(const QString& classe) {
    return Abertas().value(classe).data();
}

QWidget* AbrirFormulario(const QString& classe, QMdiArea* area, const QString& legenda) {
    if (QWidget* aberta = TelaAberta(classe)) {
        for (QMdiSubWindow* s : area->subWindowList())
            if (s->widget() == aberta) {
                area->setActiveSubWindow(s);
                s->raise();
            }
        aberta->setFocus();
        return aberta;
    }
    QWidget* tela = Criar(classe, legenda, nullptr, false);
    tela->setAttribute(Qt::WA_DeleteOnClose);
    QMdiSubWindow* janela = TJanelaFilha::Adicionar(area, tela);
    Abertas().insert(classe, tela);
    janela->showMaximized();
    area->setActiveSubWindow(janela);
    return tela;
}

int AbrirModal(const QString& classe, QWidget* dono, const QString& legenda,
               const std::function<void(QWidget*)>& preparar) {
    std::unique_ptr<QWidget> tela(Criar(classe, legenda, dono, true));
    if (preparar) preparar(tela.get());
    if (auto* d = qobject_cast<QDialog*>(tela.get())) return d->exec();
    // A screen that is not a dialog is shown as an application-modal window until it is hidden (closed).
    tela->setWindowModality(Qt::ApplicationModal);
    tela->setAttribute(Qt::WA_DeleteOnClose, false);
    QEventLoop laco;
    TFimDaTelaModal fim(laco);
    tela->installEventFilter(&fim);
    tela->show();
    if (tela->isVisible()) laco.exec();
    return 0;
}
