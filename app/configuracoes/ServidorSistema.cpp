#include "ServidorSistema.h"

#include "app/BancoDados.h"
#include "app/Global.h"
#include "app/InfFile.h"

#include "platform/db/Connection.h"

namespace ServidorSistema {

namespace {
// The values typed are taken into the session's settings; the user name is not.
void LerDeVolta(const TDadosServidor& d) {
    GBancoDados->SetEndereco(d.Servidor);
    GBancoDados->Porta = d.Porta;
    GBancoDados->SetSenha(d.Senha);
    GBancoDados->SetBancoDados(d.BancoDados);
}
} // namespace

TDadosServidor Carregar() {
    GInfFile->CarregarINI();
    return {GBancoDados->Endereco(), GBancoDados->Porta, GBancoDados->Usuario(), GBancoDados->Senha(),
            GBancoDados->BancoDados()};
}

TDadosServidor Padroes() {
    return {QString(), 3050, QLatin1String(TInfFile::UsuarioPadrao), QLatin1String(TInfFile::SenhaPadrao),
            TInfFile::CaminhoPadraoBanco()};
}

bool TestarConexao(const TDadosServidor& dados, QString* erro) {
    LerDeVolta(dados);
    ConnectionParams p;
    p.Database = GBancoDados->BancoDados();
    p.Server = GBancoDados->Endereco();
    p.Porta = p.Server.isEmpty() ? 0 : GBancoDados->Porta;
    p.Usuario = GBancoDados->Usuario();
    p.Senha = GBancoDados->Senha();
    try {
        Connection teste;
        teste.Open(p);
        teste.Close();
        return true;
    } catch (const std::exception& e) {
        if (erro) *erro = QString::fromUtf8(e.what());
        return false;
    }
}

void Gravar(const TDadosServidor& dados) {
    LerDeVolta(dados);
    GInfFile->GravarINI();
    // The port typed here is kept: the connection reads it from the same file.
    GInfFile->GravarItemINI(QString::fromLatin1(TInfFile::Secao), QStringLiteral("porta"), dados.Porta);
}

} // namespace ServidorSistema
