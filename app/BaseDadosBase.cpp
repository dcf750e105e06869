#include "app/BaseDadosBase.h"

TBaseDadosBase* BaseDados = nullptr;

namespace {
TFabricaBaseDados& FabricaBaseDados() {
    static TFabricaBaseDados f;
    return f;
}
} // namespace

void RegistrarBaseDados(TFabricaBaseDados fabrica) {
    FabricaBaseDados() = std::move(fabrica);
}

std::unique_ptr<TBaseDadosBase> CriarBaseDadosRegistrada(Connection& conexao) {
    return FabricaBaseDados() ? FabricaBaseDados()(conexao) : nullptr;
}
