#pragma once

#include <QString>

#include <functional>

class QLineEdit;
class QWidget;
class TIDBEditDialog;

// A code field of the sale documents: the lookup edit (F8 or its button opens the search) with the
// looked-up name in a read-only field beside it. `Caixa` holds both for the screen's layout.
struct TCampoConsulta {
    QWidget* Caixa = nullptr;
    TIDBEditDialog* Consulta = nullptr;
    QLineEdit* Nome = nullptr;
};

// The registers the sale documents point at, each with its typed-code look-up and its search. `nome` is
// the edit's object name (the key of its last search); `vazio` what the name field shows when the code is
// empty or unknown (none given: the lookup's own " *** ").
namespace CamposConsultaVenda {

// Which parties a customer search lists.
enum class TClientes {
    Todos,            // every party
    Ativos,           // parties not marked inactive
    AtivosComVendedor // the same, with each one's salesperson as a criterion
};

// Which parties a salesperson field takes.
enum class TEquipe {
    Vendedores, // VENDEDOR and REPRESENTANTE
    Vendas      // every kind of sales staff (counter, employees, tele and web sales too)
};

TCampoConsulta Cliente(QWidget* dono, const QString& nome, TClientes pesquisa, const QString& vazio = {});
// codigo: the parties a typed code must be; pesquisa: the parties the search lists.
TCampoConsulta Vendedor(QWidget* dono, const QString& nome, TEquipe codigo, TEquipe pesquisa);
TCampoConsulta FormaPagamento(QWidget* dono, const QString& nome, const QString& vazio = {});
// somenteTransportadoras: parties of type TRANSPORTADORA only, else any party.
TCampoConsulta Transportadora(QWidget* dono, const QString& nome, bool somenteTransportadoras);
TCampoConsulta TabelaPreco(QWidget* dono, const QString& nome);
TCampoConsulta CFOP(QWidget* dono, const QString& nome);

// The code in the edit (0 when empty or not a number), and a code shown (0: empty).
int Codigo(const TIDBEditDialog* campo);
void MostrarCodigo(TIDBEditDialog* campo, int codigo);
// A field as wide as `caracteres` digits: codes and numbers do not stretch across the screen.
void LarguraDe(QWidget* campo, int caracteres);
// `acao` runs, inside the guard, when the user leaves the edit and when a row is picked in its search.
void AoEscolher(TIDBEditDialog* campo, const std::function<void()>& acao);
// The same, only when the code left or picked is another than the one last shown (MostrarCodigo) or taken
// here: focus passing through the edit changes nothing. An empty code is not taken.
void AoMudar(TIDBEditDialog* campo, const std::function<void()>& acao);

} // namespace CamposConsultaVenda
