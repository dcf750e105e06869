#pragma once

#include "platform/core/Currency.h"

#include <QString>

#include <optional>

// The rules of the product register of the current company.
namespace CadastroProduto {

struct TPrecos {
    Currency Custo, Margem, Venda;
};

// Leaving the cost or margin: negatives mended, the sale price never below the cost, and the price
// made of cost plus margin when there is a margin or no price yet. The margin is never computed back.
TPrecos CalcularPrecoVenda(TPrecos p);
// Before a save: a product with no cost takes its sale price as cost; the price keeps two decimals.
TPrecos AjustarAntesDeGravar(TPrecos p);
// The benefit code typed on the product as its NF-e items carry it: without the blanks around it, empty
// for none. What the NF-e layout does not take (8 or 10 characters without blanks, or "SEM CBENEF") is
// refused with the reason.
QString CodigoBeneficioFiscal(const QString& digitado);

// How many other products of the company have the reference (the one being edited is not counted).
int ContarReferencia(int empresa, const QString& referencia, int codigoEditado);
// A product (reference and description) of any company that uses the group or sub-group (coluna GRUPO or
// SUBGRUPO), the session company's first; empty when none does.
QString ProdutoDoGrupo(const QString& coluna, int grupo);
// A group still used by a product is not deleted: the message names one of them.
void ConferirExclusaoGrupo(const QString& coluna, int grupo);

// The reference `desejada` when no other product of the company holds it (compared as a purchase or sale
// item finds a product by it: blanks around it and the case do not count); else the first of "desejada-2",
// "desejada-3", ... that none holds, `desejada` cut short where the whole would not fit the column. The
// product `codigo` (0: a product not yet registered) is not counted.
QString ReferenciaLivre(int empresa, const QString& desejada, int codigo = 0);
// A product saved without a reference gets its code as reference, or the free one ReferenciaLivre gives
// when another product holds that.
void ReferenciaPeloCodigo(int empresa, int codigo);

struct TPrecoEstoque {
    QString Referencia, Descricao;
    Currency PrecoVenda, Estoque;
};
// The price look-up: the code typed without blanks and in upper case.
std::optional<TPrecoEstoque> PesquisarPreco(const QString& codigo);

// The product's photo row keeps no picture (a row is added when there is none).
void LimparFoto(int codigo, const QString& referencia);
QString CaminhoFoto(int codigo);

// A stock quantity typed in the stock list is kept and logged: who, when, the old and the new quantity.
void RegistrarAjusteEstoque(const QString& referencia, Currency anterior, Currency novo);

} // namespace CadastroProduto
