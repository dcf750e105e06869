/*
 * Holds the session's global objects and the helpers the screens reach them through.
 * CriarObjetosGlobais must run before anything reads GSistema, GUsuario or the others, and
 * LiberarObjetosGlobais frees them again; GConexao is only borrowed, so it is cleared rather than
 * freed. ConexaoSessao, EmpresaSessao and InformarEmpresaAoBanco build on that state to give
 * statements the current connection and company.
 */
#include "Global.h"

#include "BancoDados.h"
#include "InfFile.h"
#include "Parametros.h"
#include "Sistema.h"
#include "Usuario.h"

#include "platform/core/Excecoes.h"
#include "platform/db/Connection.h"
#include "platform/ui/Mensagens.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QWidget>

Connection* GConexao = nullptr;
std::unique_ptr<TParametros> GParametros;
std::unique_ptr<TSistema> GSistema;
std::unique_ptr<TUsuario> GUsuario;
std::unique_ptr<TBancoDados> GBancoDados;
std::unique_ptr<TInfFile> GInfFile;

bool GLogado = false;
bool GContinuarInicio = false;
bool GModoDesenvolvedor = false;
QString GTextoLog;
int GTabelaPreco = 0;
QString GTipoCliente;
bool GClientesAberto = false;

namespace {
QString NomeUsuarioSessao() {
    return GUsuario ? GUsuario->Nome() : QString();
}
// The message boxes address the logged-in user; whatever links the session links this registration.
const bool GNomeNasMensagens = (DefinirFonteNomeUsuario(&NomeUsuarioSessao), true);
} // namespace

void CriarObjetosGlobais() {
    GParametros = std::make_unique<TParametros>();
    GSistema = std::make_unique<TSistema>();
    GUsuario = std::make_unique<TUsuario>();
    GBancoDados = std::make_unique<TBancoDados>();
    GInfFile = std::make_unique<TInfFile>();
}

void LiberarObjetosGlobais() {
    GParametros.reset();
    GSistema.reset();
    GUsuario.reset();
    GBancoDados.reset();
    GConexao = nullptr; // owned by the main window
    GInfFile.reset();
}

// Searches the active window's descendants for an MDI area; when that area has an active child
// holding a widget, the widget is returned, otherwise the window itself, as for a modal dialog
// with no MDI area.
QWidget* TelaAtiva() {
    QWidget* janela = QApplication::activeWindow();
    if (!janela) return nullptr;
    if (auto* mdi = janela->findChild<QMdiArea*>())
        if (QMdiSubWindow* filha = mdi->activeSubWindow())
            if (filha->widget()) return filha->widget();
    return janela;
}

Connection& ConexaoSessao() {
    if (!GConexao) throw EVeloraErro(QStringLiteral("Sem conexão com o banco de dados."));
    return *GConexao;
}

// Falls back to company 1 while the system object does not exist.
int EmpresaSessao() {
    return GSistema ? GSistema->Empresa() : 1;
}

void InformarEmpresaAoBanco(Connection& conexao) {
    conexao.QueryValue(QStringLiteral("SELECT RDB$SET_CONTEXT('USER_SESSION', 'EMPRESA', :EMPRESA) FROM "
                                      "RDB$DATABASE"),
                       {{QStringLiteral("EMPRESA"), QString::number(EmpresaSessao())}});
}
