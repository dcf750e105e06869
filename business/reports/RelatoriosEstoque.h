#pragma once

#include "RelatorioListagem.h"

#include <QDate>

#include <memory>

// The stock report screen's choices. Codes empty mean every one; an empty range means every product.
struct TFiltroEstoque {
    enum TTipo { Posicao, ListaPrecos, Minimo, Inventario };
    enum TOrdem { GrupoReferencia, Referencia, Descricao };

    int Tipo = Posicao;
    int Ordem = GrupoReferencia;
    QString Fornecedor, Grupo;
    QString ProdutoIni, ProdutoFim; // references; both empty: all products
};

// The stock listing of the chosen kind over the session company's products, grouped by product group.
std::unique_ptr<TRelatorioListagem> CriarRelatorioEstoque(const TFiltroEstoque& filtro);

// The delivery report's choices: the delivery period and the kind of orders.
struct TFiltroEntregas {
    enum TTipos { Todos, Abertos, Combinados };
    QDate DataIni, DataFim;
    int Tipos = Todos;
    QString Cliente, Vendedor;
};

// "Romaneio de Vendas": the session company's sales orders by delivery date.
std::unique_ptr<TRelatorioListagem> CriarRelatorioEntregas(const TFiltroEntregas& filtro);
