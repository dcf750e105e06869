#include "SessaoTeste.h"

#include "app/Global.h"

void TSessaoDemo::SetUp() {
    banco = TBancoTeste::Demo();
    CriarObjetosGlobais();
    GConexao = &banco->Conexao();
}

void TSessaoDemo::TearDown() {
    LiberarObjetosGlobais();
}
