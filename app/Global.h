#pragma once

#include <QString>

#include <memory>

class Connection;
class QWidget;
class TBancoDados;
class TInfFile;
class TParametros;
class TSistema;
class TUsuario;

// Session state shared by every screen, alive from the main window's creation to its close.
extern Connection* GConexao;
extern std::unique_ptr<TParametros> GParametros;
extern std::unique_ptr<TSistema> GSistema;
extern std::unique_ptr<TUsuario> GUsuario;
extern std::unique_ptr<TBancoDados> GBancoDados;
extern std::unique_ptr<TInfFile> GInfFile;

extern bool GLogado;            // a user is logged in
extern bool GContinuarInicio;   // start-up may go on
extern bool GModoDesenvolvedor; // developer marker present (developer builds only)
extern QString GTextoLog;       // action text composed by the finance screens for LogUsuario
extern int GTabelaPreco;        // the price table in use (price-table screen and sales order)
extern QString GTipoCliente;    // person kind handed to the customer screen ("F" or "J")
extern bool GClientesAberto;    // the customer screen is open

// The session's connection (raises when there is none) and its company (1 before a login).
Connection& ConexaoSessao();
int EmpresaSessao();
// Hands the session's company to the database's procedures that count only the working company (the
// attachment's context variable EMPRESA): set before each statement that calls them.
void InformarEmpresaAoBanco(Connection& conexao);

void CriarObjetosGlobais();
void LiberarObjetosGlobais();

// The screen the user works in: the active child window of the main window, or the active window.
QWidget* TelaAtiva();
