#include "Conexao.h"

#include "BancoDados.h"
#include "Global.h"
#include "InfFile.h"

#include "app/MarcaDefinicoes.h"
#include "platform/core/Caminhos.h"
#include "platform/core/Excecoes.h"
#include "platform/db/ObjetosExigidos.h"

#include <QDirIterator>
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

TDefinicoesDoBanco ConferirDefinicoesDoBanco(Connection& conexao) {
    if (MarcaDoBanco(conexao) == QString::fromUtf8(VELORA_MARCA_DEFINICOES)) return {true, {}};
    QString definicoes;
    QDirIterator arquivos(QStringLiteral(":/banco/schema"), {QStringLiteral("*.sql")}, QDir::Files);
    QStringList nomes;
    while (arquivos.hasNext())
        nomes << arquivos.next();
    nomes.sort();
    const EVeloraErro faltaNoPrograma(QStringLiteral("As definições do banco de dados não estão no programa."));
    if (nomes.isEmpty()) throw faltaNoPrograma;
    for (const QString& nome : nomes) {
        QFile arquivo(nome);
        if (!arquivo.open(QIODevice::ReadOnly)) throw faltaNoPrograma;
        definicoes += QString::fromUtf8(arquivo.readAll()) + QLatin1Char('\n');
    }
    return {false, ObjetosAusentes(conexao, ObjetosDasDefinicoes(definicoes))};
}
