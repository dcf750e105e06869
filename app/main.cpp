#include "app/Aplicacao.h"
#include "app/FrmPrincipal.h"
#include "app/FrmSplash.h"
#include "boleto/screens/RegistroTelas.h"
#include "business/RegistroTelas.h"
#include "nfe/issuing/BaseDados.h"
#include "nfe/issuing/RegistroTelas.h"

int main(int argc, char** argv) {
    TAplicacao app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tessaly"));
    QApplication::setOrganizationName(QStringLiteral("Zodovari"));

    RegistrarTelasNegocio();
    RegistrarTelasNFe();
    RegistrarTelasBoleto();
    RegistrarBaseDados([](Connection& conexao) { return std::make_unique<TBaseDados>(conexao); });

    FrmSplash = new TFrmSplash;
    FrmSplash->show();
    StatusSplash(QStringLiteral("iniciando..."));
    QApplication::setApplicationDisplayName(QStringLiteral("Velora Tessaly"));

    TFrmPrincipal principal;
    QApplication::processEvents();
    principal.show();
    return app.exec();
}
