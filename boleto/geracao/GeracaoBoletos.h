#pragma once

#include "boleto/VzBoletoTipos.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>

class Connection;
class Dataset;
class Params;
class Transaction;
class TVzBoleto;

// Which receivables a run takes: due dates in a period, of every customer or of one.
struct TFiltroBoletos {
    QDate Inicial, Final;
    bool TodosClientes = true;
    QString Cliente; // the customer's code as typed
};

// The company's address as the beneficiary prints it (the parameters row of the data module).
struct TEnderecoEmpresa {
    QString CNPJ, Logradouro, Numero, Bairro, Complemento, CEP, Cidade, UF;
};

// Turns the company's receivables into boletos and remittance files under one boleto configuration.
// A run numbers its titles and writes the nosso números, the marks and the configuration's counter in
// one transaction; the configuration row stays locked meanwhile, so two seats never hand out the same
// number, and a failure marks nothing. From its record to its commit it holds the company's nosso
// números as every writer of one does: a number it gives that another receivable came to hold, a number
// written on one of its titles while it ran, or one of its titles settled or deleted while it ran stops it
// with nothing recorded. A remittance is recorded in that transaction while its file is still under a
// temporary name, flushed; the file takes its final name only after the commit, so a crash can neither
// leave marks without a file that the next run finishes, nor a file whose numbers the next run hands out
// again. A print run lays its boletos out, then records and commits, and only then shows, prints or saves
// them: a boleto never leaves the program with a number the next run could give again.
class TGeracaoBoletos {
public:
    TGeracaoBoletos(Connection& conexao, TVzBoleto& boleto) : FConexao(conexao), FBoleto(boleto) {}

    // The boleto layout of a bank number (cobNenhum for a bank the program does not serve).
    static TVzTipoCobranca TipoCobranca(int banco);
    // The receivables of the period (and customer) for the session's company that are the configuration's
    // or no bank's yet, in the order they are numbered: customer name, due date, document. A title
    // numbered or remitted under one configuration is never listed under another.
    static QString SqlBoletos(bool todosClientes);
    static void AbrirBoletos(Dataset& consulta, int configuracao, const TFiltroBoletos& filtro);

    // Prints the boletos of the period through the boleto component's print component, once their numbers
    // are committed. Returns the number of titles.
    int GerarBoletos(int configuracao, const TFiltroBoletos& filtro, const TEnderecoEmpresa& empresa);
    // What the clerk is told after a print run of `titulos` boletos, whether or not they were printed.
    static QString BoletosGerados(int titulos);
    // Writes the day's remittance file in the chosen layout, with the configuration's next remittance
    // number. A remittance of the company that an earlier run recorded but did not finish is finished first
    // (same numbers, same name, same remittance number), and its titles are not sent again in the new file;
    // so are those of a remittance another computer finished, whose partial file this folder still holds
    // (removed, the clerk told where the finished file is). Returns the full names of the files written, in
    // that order. A Santander configuration without its transmission code is refused with nothing recorded.
    QStringList GerarRemessa(int configuracao, const TFiltroBoletos& filtro, const TEnderecoEmpresa& empresa,
                             TVzLayoutRemessa layout, const QString& localPagamento);
    // The temporary name of a remittance file while its run is not committed.
    static QString NomeTemporario(const QString& arquivo, int remessa);

    // Called after each title is filled (position, count), so the screen can move its progress bar.
    std::function<void(int, int)> Progresso;
    // Called inside a remittance, once it is recorded and its file flushed under its temporary name, before
    // anything is committed (tests stop the process there).
    std::function<void()> AposSaida;
    // Called after a remittance's commit, before its file takes its final name (tests stop the process
    // there).
    std::function<void()> AntesRenomear;

private:
    struct TMarca {
        int Codigo;
        QString NossoNumero;
        QString Lido;   // what the receivable held when the run listed it, trimmed
        QString Titulo; // the receivable as the run listed it, as its messages name it
    };
    // A nosso número a receivable of the company holds, as written, and the configuration that gave it.
    struct TNumeroTitulo {
        int Codigo;
        QString Numero;
        int Conta; // 0: none
    };
    // What a run does with its titles once they are numbered and filled.
    struct TExecucao {
        bool Remessa = false;
        QString LocalPagamento;
        // A remittance recorded earlier whose titles are filled again as they were numbered.
        int Pendente = 0;
        // Receivables left out: those of the remittances finished in this run.
        QList<int> Excluidas;
    };
    // The numbers a run gave: one per title, and the counter's new text (empty when it stays).
    struct TNumeracao {
        QList<TMarca> Marcas;
        QString Contador;
    };
    // Locks the configuration, numbers and fills one title per receivable, then hands the numbers and
    // the open transaction to `concluir`, which writes the output and commits.
    void Executar(int configuracao, const TFiltroBoletos& filtro, const TEnderecoEmpresa& empresa,
                  const TExecucao& execucao, const std::function<void(const TNumeracao&, Transaction&)>& concluir);
    // The receivables' nosso números, marks and configuration (and the remittance they went into), and
    // the counter.
    void GravarNumeracao(const TNumeracao& numeracao, const QString& coluna, int remessa, int configuracao);
    // Marks a recorded remittance finished, with the computer and the full name of its file; 0 when it
    // was finished already.
    int Concluir(int remessa, const QString& arquivo);
    // The temporary file of a remittance another computer finished is removed, and the clerk told where
    // the finished file is.
    void AvisarConcluidaEmOutroPosto(int remessa, const QString& temporario);
    void ConfigurarCedente(Dataset& cedente, const TEnderecoEmpresa& empresa);
    // The nosso números the receivables of the company hold (a number typed on one outside the run,
    // ahead of the counter, too).
    QList<TNumeroTitulo> NumerosDaEmpresa();
    // At record time, with the company's nosso números held: stops the run when one of its titles holds
    // another number than it was listed with, or when a number it gives is another receivable's.
    void ConferirNumeros(const TNumeracao& numeracao, int configuracao);
    // Stops the run for a title another configuration numbered while it ran.
    [[noreturn]] void TituloDeOutraConta(int codigo);
    // Writes one block of marks; the first title it could not write (gone, settled, another
    // configuration's) stops the run.
    void Marcar(const QString& sql, const Params& valores, const QList<TMarca>& marcas);
    // Finishes the company's recorded remittances whose files never took their final names and removes
    // the temporary files of runs not pending (never committed, or finished by another computer, which
    // is told); returns the finished files' names, and in `remessas` the remittances finished here or
    // elsewhere whose titles the new run leaves out.
    QStringList ConcluirPendentes(const TEnderecoEmpresa& empresa, QList<int>& remessas);
    // A name for the day's file, by its bank's naming, that no file, no unfinished remittance and none of
    // the day's has.
    QString NomeLivre();
    // The number of the remittance being recorded: the configuration's next, which then moves on. The
    // configuration's row is held from the run's start, so no other seat's file takes the same number, and
    // a run that records nothing gives it back with its rollback.
    int TomarNumeroRemessa(int configuracao);

    Connection& FConexao;
    TVzBoleto& FBoleto;
};
