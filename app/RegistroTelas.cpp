/*
 * Fills the screen registry with the core's seven screens, each under its class name with a
 * factory that builds it for the given owner. The four simple registers go through
 * TFrmCrudSimples::Criar, the two settings screens are constructed directly, and the user screen
 * also runs FormCreate before it is handed back.
 */
#include "RegistroTelas.h"

#include "Telas.h"
#include "cadastros/FrmAtividades.h"
#include "cadastros/FrmBancos.h"
#include "cadastros/FrmCFOP.h"
#include "cadastros/FrmFormaPagto.h"
#include "configuracoes/FrmConfigurar.h"
#include "configuracoes/FrmServidorSistema.h"
#include "usuarios/FrmUsuarios.h"

#include <memory>

void RegistrarTelasNucleo() {
    RegistrarTela(QStringLiteral("TFrmBancos"),
                  [](QWidget* dono) { return TFrmCrudSimples::Criar<TFrmBancos>(dono); });
    RegistrarTela(QStringLiteral("TFrmAtividades"),
                  [](QWidget* dono) { return TFrmCrudSimples::Criar<TFrmAtividades>(dono); });
    RegistrarTela(QStringLiteral("TFrmFormaPagto"),
                  [](QWidget* dono) { return TFrmCrudSimples::Criar<TFrmFormaPagto>(dono); });
    RegistrarTela(QStringLiteral("TFrmCFOP"),
                  [](QWidget* dono) { return TFrmCrudSimples::Criar<TFrmCFOP>(dono); });
    RegistrarTela(QStringLiteral("TFrmConfigurar"), [](QWidget* dono) { return new TFrmConfigurar(dono); });
    RegistrarTela(QStringLiteral("TFrmServidorSistema"),
                  [](QWidget* dono) { return new TFrmServidorSistema(dono); });
    // The unique_ptr frees the screen if FormCreate throws, so only a screen that finished
    // FormCreate is released to the caller.
    RegistrarTela(QStringLiteral("TFrmUsuarios"), [](QWidget* dono) {
        auto tela = std::make_unique<TFrmUsuarios>(dono);
        tela->FormCreate();
        return tela.release();
    });
}
