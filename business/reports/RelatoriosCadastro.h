#pragma once

#include "RelatorioListagem.h"

#include <QDate>

#include <memory>

// The customer/supplier listing screen's choices. Codes "0" or empty mean no filter; the state is the
// list entry ("SP-Sao Paulo"), of which the first two letters count.
struct TFiltroCadastro {
    enum TCliente { Fones, Analitico, Cidades, Estados, Vendedores, Bloqueados };
    enum TFornecedor { FornFones, FornCidades, FornEstados };
    enum TOrdem { OrdemVendedorCliente, OrdemCliente, OrdemCidade, OrdemUf };

    bool Fornecedores = false;
    int Tipo = Fones;
    QDate DataIni, DataFim; // customers' registration dates
    QString Cliente, Vendedor, Cidade, Estado;
    int Ordem = OrdemVendedorCliente;
};

// The listing of the chosen kind over the shared party register (no company condition). Raises
// EVeloraErro for a code that is not a number.
std::unique_ptr<TRelatorioListagem> CriarRelatorioCadastro(const TFiltroCadastro& filtro);
