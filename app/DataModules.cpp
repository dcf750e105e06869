#include "DataModules.h"

#include "platform/core/Caminhos.h"

TBaseDadosBase* BaseDados = nullptr;
TdmBaseComponentes* dmBaseComponentes = nullptr;

namespace {
TFabricaBaseDados& Fabrica() {
    static TFabricaBaseDados f;
    return f;
}
} // namespace

void RegistrarBaseDados(TFabricaBaseDados fabrica) {
    Fabrica() = std::move(fabrica);
}

TdmBaseComponentes::TdmBaseComponentes(QObject* parent)
    : QObject(parent),
      AssuntoEmail(QStringLiteral("Relatório")), MensagemEmail{QStringLiteral("Prezado(a) Cliente,"),
                                                               QStringLiteral("segue em anexo XXXXX."),
                                                               QString(),
                                                               QStringLiteral("Aguardamos seu contato.")},
      PastaPadrao(Caminhos::Caminho(QStringLiteral("log/"))),
      ArquivoLog(Caminhos::Caminho(QStringLiteral("Log/LogMails.log"))) {
    setObjectName(QStringLiteral("dmBaseComponentes"));
}

TDataModules::~TDataModules() {
    // Freed in the reverse order of creation.
    dmBaseComponentes = nullptr;
    BaseComponentes.reset();
    ::BaseDados = nullptr;
    BaseDados.reset();
}

std::unique_ptr<TDataModules> CriarDataModules(Connection& conexao, int empresa) {
    auto m = std::make_unique<TDataModules>();
    if (Fabrica()) {
        m->BaseDados = Fabrica()(conexao);
        ::BaseDados = m->BaseDados.get();
    }
    m->BaseComponentes = std::make_unique<TdmBaseComponentes>();
    dmBaseComponentes = m->BaseComponentes.get();
    if (::BaseDados) ::BaseDados->ReabrirParametros(empresa);
    return m;
}
