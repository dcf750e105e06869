#pragma once

#include <QString>

#include <optional>

class Connection;

// What an invoice line needs of its product: the whole record in one query.
struct TRegistroProdutoNFe {
    int Codigo = 0, Fornecedor = 0;
    QString IDCSTOrigem, IDCSTICMS, IDCSOSNICMS, IndEscala, CodigoBarra;
};

// The company's product of that reference, or, when no product has it, the one whose code the reference
// is; empty when neither exists. Texts come trimmed.
std::optional<TRegistroProdutoNFe> LerProdutoNFe(Connection& con, int empresa, const QString& referencia);
