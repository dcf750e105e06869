#include "SessaoTeste.h"

#include "app/Global.h"

void TSessaoDemo::SetUp() {
    banco = TBancoTeste::Demo();
    CriarObjetosGlobais();
    GConexao = &banco->Conexao();
}

void LimparSinaisDeInicio() {
    GLogado = false;
    GContinuarInicio = false;
    GModoDesenvolvedor = false;
}

void TSessaoDemo::TearDown() {
    LiberarObjetosGlobais();
    LimparSinaisDeInicio();
}
