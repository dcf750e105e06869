/*
 * Builds the program's application object: it sets the window icon, language, the guard against a
 * silent end and translated file dialogs, and dispatches every event inside the exception guard.
 */
#include "Aplicacao.h"

#include "SinalTermino.h"

#include "platform/core/Idioma.h"
#include "platform/ui/DialogoArquivos.h"
#include "platform/ui/LogExcecao.h"

QIcon IconePrograma() {
    return QIcon(QStringLiteral(":/imagens/tessaly.svg"));
}

TAplicacao::TAplicacao(int& argc, char** argv) : QApplication(argc, argv) {
    setWindowIcon(IconePrograma());
    Idioma::Configurar();
    ProtegerContraFimSilencioso();
    TraduzirDialogosDeArquivo();
}

bool TAplicacao::notify(QObject* receptor, QEvent* evento) {
    bool resultado = false;
    // When the dispatch throws, resultado is never assigned and stays false, so the event is
    // reported as unhandled.
    Protegido([&] { resultado = QApplication::notify(receptor, evento); });
    return resultado;
}
