#include "Conexao.h"

#include "BancoDados.h"
#include "Global.h"
#include "InfFile.h"

#include "platform/core/Caminhos.h"
#include "platform/core/Excecoes.h"

#include <QFile>

ConnectionParams ConfigurarConexao(Connection* conexao, int tipo) {
    if (!conexao) throw EVeloraErro(QStringLiteral("Objeto aFDConnection não instanciado."));
    // The default file is written whole before GravarINIPadrao returns: nothing to wait for.
    if (!QFile::exists(TInfFile::Arquivo())) TInfFile::GravarINIPadrao();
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
