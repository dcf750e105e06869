#pragma once

#include "VzBoletoTipos.h"

#include "platform/core/Currency.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <vector>

class TVzBoleto;

// One bank's answer to the online registration of one title, as the reply log writes it.
struct TVzRetornoRegistroWeb {
    QString Cod_Retorno, Msg_Retorno, Ori_Retorno;

    struct {
        QString Versao, Autenticacao, Usuario_Servico, Usuario;
        TOperacao Operacao = TOperacao::tpInclui;
        QString Indice, Sistema_Origem, Agencia, ID_Origem;
        QDateTime Data_Hora;
        QString ID_Processo;
    } Header;
    struct {
        QString Excessao;
    } DadosRet;
    struct {
        QString Origem_Retorno, NSU, Cod_Retorno, Msg_Retorno;
    } ControleNegocial;
    struct {
        QDate Data;
        QString Hora;
    } Comprovante;
    struct {
        QString Codigo_Barras, Linha_Digitavel, Nosso_Numero, URL;
    } IDBoleto;
    struct {
        QString Numero_Documento;
        QDate Data_Vencimento;
        Currency Valor;
    } TituloRet;
};

// The online registration of a boleto run at the bank's web service. The component hands itself over
// (beneficiary with its CedenteWS credentials, bank, titles, Configuracoes().WebService); the service
// registers every title and appends one reply per title.
class TVzRegistroOnline {
public:
    virtual ~TVzRegistroOnline() = default;
    // True when the registration succeeded.
    virtual bool Enviar(TVzBoleto& boleto, std::vector<TVzRetornoRegistroWeb>& retornos) = 0;
    // Return code and message of the last exchange, for the error text.
    virtual QString CodigoRetorno() const = 0;
    virtual QString MensagemRetorno() const = 0;
};
