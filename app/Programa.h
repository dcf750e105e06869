#pragma once

// The program's start, from main to the event loop: the one sequence main runs, and the start-up bench
// with it. It registers every layer's screens, so only the program's own top level includes it.
#include "app/Aplicacao.h"
#include "app/Conexao.h"
#include "app/FrmPrincipal.h"
#include "app/FrmSplash.h"
#include "app/SinalTermino.h"
#include "boleto/screens/RegistroTelas.h"
#include "business/RegistroTelas.h"
#include "nfe/issuing/BaseDados.h"
#include "nfe/issuing/RegistroTelas.h"

inline int ExecutarPrograma(int argc, char** argv) {
    // Before any thread starts, so that every thread the program and its libraries start inherits it.
    PrepararSinalTermino();
    TAplicacao app(argc, argv);
    EncerrarQuandoOServidorGraficoCair();
    // The embedded database attaches while the windows are built (after the application has set the
    // process's locale); the connection takes it when it opens.
    AnteciparConexao();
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
