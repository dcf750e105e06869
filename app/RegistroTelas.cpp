#include "RegistroTelas.h"

#include "Telas.h"
#include "cadastros/FrmAtividades.h"
#include "cadastros/FrmBancos.h"
#include "cadastros/FrmCFOP.h"
#include "cadastros/FrmFormaPagto.h"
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
    RegistrarTela(QStringLiteral("TFrmUsuarios"), [](QWidget* dono) {
        auto tela = std::make_unique<TFrmUsuarios>(dono);
        tela->FormCreate();
        return tela.release();
    });
}
