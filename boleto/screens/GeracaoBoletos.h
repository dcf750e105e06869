#pragma once

#include "boleto/VzBoletoTipos.h"

#include <QDate>
#include <QString>

#include <functional>

class Connection;
class Dataset;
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
// A run numbers its titles, produces the output, and only then writes the nosso números, the marks and
// the configuration's counter, all in one transaction; the configuration row stays locked meanwhile, so
// two seats never hand out the same number, and a failure marks nothing.
class TGeracaoBoletos {
public:
    TGeracaoBoletos(Connection& conexao, TVzBoleto& boleto) : FConexao(conexao), FBoleto(boleto) {}

    // The boleto layout of a bank number (cobNenhum for a bank the program does not serve).
    static TVzTipoCobranca TipoCobranca(int banco);
    // The receivables of the period (and customer) for the session's company, in the order they are
    // numbered: customer name, due date, document.
    static QString SqlBoletos(bool todosClientes);
    static void AbrirBoletos(Dataset& consulta, const TFiltroBoletos& filtro);

    // Prints the boletos of the period through the boleto component's print component. Returns the
    // number of titles.
    int GerarBoletos(int configuracao, const TFiltroBoletos& filtro, const TEnderecoEmpresa& empresa);
    // Writes the day's remittance file in the chosen layout; returns its full name.
    QString GerarRemessa(int configuracao, const TFiltroBoletos& filtro, const TEnderecoEmpresa& empresa,
                         TVzLayoutRemessa layout, const QString& localPagamento);

    // Called after each title is filled (position, count), so the screen can move its progress bar.
    std::function<void(int, int)> Progresso;
    // Called inside the run, after the output, before anything is written (tests use it to play a
    // second seat).
    std::function<void()> AposSaida;

private:
    struct TMarca {
        int Codigo;
        QString NossoNumero;
    };
    // Numbers and fills one title per receivable; `remessa` chooses the remittance path.
    QList<TMarca> Executar(int configuracao, const TFiltroBoletos& filtro, const TEnderecoEmpresa& empresa,
                           bool remessa, const QString& localPagamento, const std::function<void()>& saida);
    void ConfigurarCedente(Dataset& cedente, const TEnderecoEmpresa& empresa);

    Connection& FConexao;
    TVzBoleto& FBoleto;
};
