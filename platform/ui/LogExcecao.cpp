#include "LogExcecao.h"

#include "ErroBanco.h"
#include "Mensageiro.h"

#include "platform/core/Caminhos.h"
#include "platform/core/ErroDetalhado.h"
#include "platform/db/DatabaseError.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QMdiSubWindow>
#include <QWidget>

namespace {
// The screen the user was on: the child window's screen inside the main window, else the window.
QString NomeTelaComFoco() {
    QWidget* w = QApplication::focusWidget();
    if (!w) w = QApplication::activeWindow();
    if (!w) return {};
    QWidget* tela = w;
    while (!tela->isWindow() && !qobject_cast<QMdiSubWindow*>(tela->parentWidget()))
        tela = tela->parentWidget();
    if (auto* janela = qobject_cast<QMdiSubWindow*>(tela); janela && janela->widget())
        tela = janela->widget();
    // The screen's own class names it ("TFrmClientes" is "FrmClientes"); a bare Qt widget goes by its name.
    QString classe = QString::fromLatin1(tela->metaObject()->className());
    if (classe.startsWith(QLatin1Char('Q'))) return tela->objectName();
    if (classe.startsWith(QLatin1Char('T'))) classe.remove(0, 1);
    return classe;
}
} // namespace

void RegistrarExcecao(const QString& formulario, const QString& mensagem, const QString& detalhe) {
    const QString pasta = Caminhos::Log();
    // The program never creates the log folder; without it nothing is logged.
    if (!QDir(pasta).exists()) return;
    QFile f(pasta + QStringLiteral("/excessoes.log"));
    if (!f.open(QIODevice::Append)) return;
    const QDateTime agora = QDateTime::currentDateTime();
    const QString bloco = QLatin1Char('[') + agora.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")) +
                          QStringLiteral("]\r\n") + QStringLiteral("Formulário............: ") + formulario +
                          QStringLiteral("\r\n") + QStringLiteral("Mensagem..............: ") + mensagem +
                          QStringLiteral("\r\n") +
                          (detalhe.isEmpty() ? QString()
                                             : QStringLiteral("Detalhe...............: ") + detalhe +
                                                   QStringLiteral("\r\n")) +
                          QString(80, QLatin1Char('-')) + QStringLiteral("\r\n\r\n");
    f.write(bloco.toUtf8());
}

void GravarLogExcecao(const QString& mensagem) {
    RegistrarExcecao(NomeTelaComFoco(), mensagem);
    Mensageiro().Mostrar(TMensageiro::Icone::Erro, QStringLiteral("Erro"), mensagem);
}

void GravarLogExcecao(const std::exception& e) {
    const auto* velora = dynamic_cast<const EVeloraErroDetalhado*>(&e);
    const QString mensagem = MensagemDeExcecao(e);
    RegistrarExcecao(NomeTelaComFoco(), mensagem, velora ? velora->Detalhe() : QString());
    // An error that is not one of ours speaks a library's language: the log keeps its text, the user
    // reads ours.
    Mensageiro().Mostrar(TMensageiro::Icone::Erro, QStringLiteral("Erro"),
                         dynamic_cast<const EVeloraErro*>(&e) ? mensagem : MensagemErroInterno());
}

QString MensagemErroInterno() {
    return QStringLiteral("Ocorreu um erro interno no sistema e a operação não foi concluída. Os detalhes "
                          "foram gravados no log de exceções.");
}

bool Protegido(const std::function<void()>& acao) {
    try {
        acao();
        return true;
    } catch (const EAbort&) {
    } catch (const EDatabaseError& e) {
        TraduzirErroBanco(e);
    } catch (const std::exception& e) {
        GravarLogExcecao(e);
    } catch (...) {
        GravarLogExcecao(QStringLiteral("Erro desconhecido."));
    }
    return false;
}
