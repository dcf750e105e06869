/*
 * Keeps the registered data-module factory and the program-wide module pointer. Screens use
 * SemOperacaoSefaz to refuse work while that module reports an operation in progress.
 */
#include "app/BaseDadosBase.h"

#include "platform/ui/Mensagens.h"

TBaseDadosBase* BaseDados = nullptr;

namespace {
// A function-local static, so the factory exists before any registration that runs during static
// initialization.
TFabricaBaseDados& FabricaBaseDados() {
    static TFabricaBaseDados f;
    return f;
}
} // namespace

void RegistrarBaseDados(TFabricaBaseDados fabrica) {
    FabricaBaseDados() = std::move(fabrica);
}

std::unique_ptr<TBaseDadosBase> CriarBaseDadosRegistrada(Connection& conexao) {
    // An empty std::function means nothing was registered; the check returns null instead of
    // letting the call throw.
    return FabricaBaseDados() ? FabricaBaseDados()(conexao) : nullptr;
}

QString TextoOperacaoEmAndamento() {
    return QStringLiteral(
        "Há uma comunicação com a SEFAZ em andamento. Aguarde a resposta antes de continuar.");
}

bool SemOperacaoSefaz() {
    if (!BaseDados || !BaseDados->EmOperacao()) return true;
    AvisoSistema(TextoOperacaoEmAndamento());
    return false;
}
