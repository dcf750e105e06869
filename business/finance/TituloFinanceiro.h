#pragma once

#include <QString>

class Dataset;
struct TEstSearchDialogSettings;

// What tells a receivable from a payable: its table, view, party column and the texts that name it.
// Every screen and routine over titles takes one of the two.
struct TTipoTitulo {
    bool Receber;
    QString Tabela;             // FIN_CTARECEBER / FIN_CTAPAGAR
    QString Visao;              // the search view
    QString CampoParte;         // CLIENTE / FORNECEDOR
    QString Modulo;             // "contas a receber" / "contas a pagar"
    QString ModuloBaixa;        // user-log module of settlement and reversal
    QString NomeParte;          // "Nome Cliente....: " / "Nome Fornecedor.: "
    QString NomeParteLongo;     // the same label at the complementary title's width
    QString SufixoComplementar; // "-(P)" / "-[P]"
    QString TextoCaixa;         // "CONTAS A RECEBER" / "CONTAS A PAGAR" in the cash-book history
};

extern const TTipoTitulo TituloReceber;
extern const TTipoTitulo TituloPagar;

// The title dataset of one company: "SELECT * FROM <tabela> WHERE EMPRESA=:EMPRESA AND CODIGO=:CODIGO",
// the session's company bound before every open, field formats after it, the code parameter cleared
// after a close, a new row's defaults and, for payables, the supplier required before a save.
void PrepararTitulo(Dataset& titulo, const TTipoTitulo& tipo);
// Reopens the dataset on one title of the session's company (empty when the code is not there).
void AbrirTitulo(Dataset& titulo, int codigo);
// Closes the dataset and clears its code parameter, so the screen starts empty.
void FecharTitulo(Dataset& titulo);
// Whether the title as stored now (locked until the caller's transaction ends) holds what the dataset read
// (before the edit under way) of what a settlement decides by: settled or not, its amount, the amount and
// date paid, its document.
// False when another user settled, reversed, changed or removed it since the dataset read it.
bool TituloComoNaTela(const Dataset& titulo, const TTipoTitulo& tipo);
// After a save refused because another user changed the title since it was read (a remittance numbered
// it, say): the title is read again as it is now, and the clerk told so, with the nosso número it holds.
void MostrarTituloAlterado(Dataset& titulo);
// The same after a settlement or reversal refused for that reason, saying whether the title is settled now,
// when and for how much.
void MostrarBaixaAlterada(Dataset& titulo);

// The title search: the session company's titles only. The register orders and labels as its own
// screen; the settlement screen's search also offers the amount paid of receivables.
enum class TUsoPesquisaTitulo { Cadastro, Baixa };
void ConfigurarPesquisaTitulos(TEstSearchDialogSettings& pesquisa, const TTipoTitulo& tipo,
                               TUsoPesquisaTitulo uso);
