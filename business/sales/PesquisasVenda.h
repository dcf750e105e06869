#pragma once

#include "business/masterdata/RegistroProduto.h"

#include <QString>

#include <optional>

class QLineEdit;
class QWidget;
class TIDBEditDialog;

// The search dialogs of the sales screens, hidden edits of their own; searches over company-bound views
// bind the session's company.
namespace PesquisasVenda {
// Products of the company by reference, description, group and subgroup; the pick's REFERENCIA.
TIDBEditDialog* Produto(QWidget* dono);
// Express sales of the company; the pick's CODIGO.
TIDBEditDialog* VendaExpressa(QWidget* dono);
// NF-e documents of the company, newest first; the pick's CODIGO.
TIDBEditDialog* NotaFiscal(QWidget* dono);
// Sale documents of one kind (a quoted literal of the code, never typed text); the pick's CODIGO.
TIDBEditDialog* Documentos(QWidget* dono, const QString& titulo, const QString& tipo, const QString& ordem);
// Orders of the company; the pick's CODIGO.
TIDBEditDialog* Pedido(QWidget* dono);
// Picks a row and gives its field as text, empty when none was picked.
QString Escolher(TIDBEditDialog* pesquisa, const QString& campo);
// Picks a product in the products' search (Produto): the company's product picked, empty when none was.
std::optional<TRegistroProduto> PesquisarProduto(TIDBEditDialog* pesquisa);
// Picks a product in the products' search (Produto) and writes the text that names it into `campo`; the
// field then keeps the product picked for as long as it shows that text. False when none was picked.
bool EscolherProduto(TIDBEditDialog* pesquisa, QLineEdit* campo);
// The code of the product picked into `campo` while it shows the pick's text; 0 otherwise (a text typed
// names its own product).
int ProdutoEscolhido(const QLineEdit* campo);
} // namespace PesquisasVenda
