#include "Conexao.h"

#include "BancoDados.h"
#include "Global.h"
#include "InfFile.h"

#include "platform/core/Caminhos.h"
#include "platform/core/Excecoes.h"
#include "platform/db/ObjetosExigidos.h"

#include <QFile>

namespace {
ConnectionParams LerParametros(int tipo) {
    const TInfFile ini;
    ConnectionParams p;
    if (tipo == 0)
        p.Database = ini.LerTexto(QStringLiteral("Database"), Caminhos::BancoPadrao()).trimmed();
    else if (tipo == 1)
        p.Database =
            ini.LerTexto(QStringLiteral("DBCEP"), Caminhos::Caminho(QStringLiteral("DB/basecep.fdb")))
                .trimmed();
    p.Server = ini.LerTexto(QStringLiteral("Server"), QString()).trimmed();
    const int porta = ini.LerItemINI(QString::fromLatin1(TInfFile::Secao), QStringLiteral("porta"), 3050);
    p.Porta = porta > 0 ? porta : 0;
    p.Usuario = ini.LerUsuarioBanco();
    p.Senha = ini.LerSenhaBanco();
    return p;
}
} // namespace

ConnectionParams ConfigurarConexao(Connection* conexao, int tipo) {
    if (!conexao) throw EVeloraErro(QStringLiteral("Objeto aFDConnection não instanciado."));
    // The default file is written whole before GravarINIPadrao returns: nothing to wait for.
    if (!QFile::exists(TInfFile::Arquivo())) TInfFile::GravarINIPadrao();
    return LerParametros(tipo);
}

void AnteciparConexao() {
    // Only from a configuration already there (the first start writes it after its checks), and only the
    // embedded engine, whose first attach is the slow one: leaving the program waits for it.
    if (!QFile::exists(TInfFile::Arquivo())) return;
    try {
        const ConnectionParams p = LerParametros(0);
        if (p.Server.isEmpty()) Connection::AnteciparAnexo(p);
    } catch (const std::exception&) {
        // The start-up reads the file again and reports what is wrong with it.
    }
}

QStringList ObjetosQueFaltamNoBanco(Connection& conexao) {
    QFile lista(QStringLiteral(":/banco/objetos-da-versao.txt"));
    if (!lista.open(QIODevice::ReadOnly))
        throw EVeloraErro(
            QStringLiteral("A lista do que esta versão usa do banco de dados não está no programa."));
    return ObjetosAusentes(conexao, QString::fromUtf8(lista.readAll()));
}
