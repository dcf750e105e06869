/*
 * Installs the exit counter and instant login before each case and removes both after it.
 */
#include "InicioTeste.h"

#include "app/Encerramento.h"
#include "app/FrmPrincipal.h"
#include "app/Global.h"
#include "app/Usuario.h"
#include "testsupport/app/SessaoTeste.h"

void TInicioTeste::SetUp() {
    DefinirEncerramento([this] { ++encerramentos; });
    TFrmPrincipal::RegistrarLogin([](QWidget*) {
        GUsuario->ID = 1;
        GUsuario->SetNome(QStringLiteral("ADMIN"));
        return true;
    });
}

void TInicioTeste::TearDown() {
    DefinirEncerramento({});
    TFrmPrincipal::RegistrarLogin({});
    // The start-up flags go back too, so the next case starts as a fresh program.
    LimparSinaisDeInicio();
}
