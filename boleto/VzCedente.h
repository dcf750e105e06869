#pragma once

#include "VzBoletoTipos.h"

#include <QString>

class TVzBoleto;

// Credentials of the online registration.
struct TVzCedenteWS {
    QString ClientID;
    QString ClientSecret;
    QString KeyUser;
    QString Scope;
};

// The beneficiary of a boleto run. Agency, account and document depend on the bank chosen and on
// TipoInscricao: set those first.
class TVzCedente {
public:
    explicit TVzCedente(TVzBoleto& boleto) : FVzBoleto(boleto) {}
    TVzCedente(const TVzCedente&) = delete;
    TVzCedente& operator=(const TVzCedente&) = delete;

    TVzBoleto& VzBoleto() const { return FVzBoleto; }

    const QString& Nome() const { return FNome; }
    void SetNome(const QString& v) { FNome = v; }
    const QString& FantasiaCedente() const { return FFantasiaCedente; }
    void SetFantasiaCedente(const QString& v) { FFantasiaCedente = v; }
    const QString& CodigoCedente() const { return FCodigoCedente; }
    void SetCodigoCedente(const QString& v) { FCodigoCedente = v; }
    const QString& CodigoTransmissao() const { return FCodigoTransmissao; }
    void SetCodigoTransmissao(const QString& v) { FCodigoTransmissao = v; }
    const QString& Agencia() const { return FAgencia; }
    // A number is zero-filled to the bank's agency width; one that needs more digits is refused.
    void SetAgencia(const QString& v);
    const QString& AgenciaDigito() const { return FAgenciaDigito; }
    void SetAgenciaDigito(const QString& v) { FAgenciaDigito = v; }
    const QString& Conta() const { return FConta; }
    // As SetAgencia, with the bank's account width.
    void SetConta(const QString& v);
    // The account as stored without its leading zeros; one character remains.
    void RemoverZerosEsquerdaConta();
    const QString& ContaDigito() const { return FContaDigito; }
    void SetContaDigito(const QString& v) { FContaDigito = v; }
    const QString& Modalidade() const { return FModalidade; }
    void SetModalidade(const QString& v) { FModalidade = v; }
    const QString& Convenio() const { return FConvenio; }
    void SetConvenio(const QString& v) { FConvenio = v; }
    TVzTipoCarteira TipoCarteira() const { return FTipoCarteira; }
    void SetTipoCarteira(TVzTipoCarteira v) { FTipoCarteira = v; }
    TVzResponEmissao ResponEmissao() const { return FResponEmissao; }
    void SetResponEmissao(TVzResponEmissao v) { FResponEmissao = v; }
    TVzCaracTitulo CaracTitulo() const { return FCaracTitulo; }
    void SetCaracTitulo(TVzCaracTitulo v) { FCaracTitulo = v; }
    const QString& CNPJCPF() const { return FCNPJCPF; }
    // Validated as a CNPJ or a CPF by TipoInscricao and kept formatted; an invalid number raises and the
    // previous value stays.
    void SetCNPJCPF(const QString& v);
    TVzPessoaCedente TipoInscricao() const { return FTipoInscricao; }
    void SetTipoInscricao(TVzPessoaCedente v) { FTipoInscricao = v; }
    const QString& Logradouro() const { return FLogradouro; }
    void SetLogradouro(const QString& v) { FLogradouro = v; }
    const QString& NumeroRes() const { return FNumeroRes; }
    void SetNumeroRes(const QString& v) { FNumeroRes = v; }
    const QString& Complemento() const { return FComplemento; }
    void SetComplemento(const QString& v) { FComplemento = v; }
    const QString& Bairro() const { return FBairro; }
    void SetBairro(const QString& v) { FBairro = v; }
    const QString& Cidade() const { return FCidade; }
    void SetCidade(const QString& v) { FCidade = v; }
    const QString& UF() const { return FUF; }
    void SetUF(const QString& v) { FUF = v; }
    const QString& CEP() const { return FCEP; }
    void SetCEP(const QString& v) { FCEP = v; }
    const QString& Telefone() const { return FTelefone; }
    void SetTelefone(const QString& v) { FTelefone = v; }
    const QString& DigitoVerificadorAgenciaConta() const { return FDigitoVerificadorAgenciaConta; }
    void SetDigitoVerificadorAgenciaConta(const QString& v) { FDigitoVerificadorAgenciaConta = v; }
    TVzCedenteWS& CedenteWS() { return FCedenteWS; }
    const TVzCedenteWS& CedenteWS() const { return FCedenteWS; }
    TVzIdentDistribuicao IdentDistribuicao() const { return FIdentDistribuicao; }
    void SetIdentDistribuicao(TVzIdentDistribuicao v) { FIdentDistribuicao = v; }
    const QString& Operacao() const { return FOperacao; }
    void SetOperacao(const QString& v) { FOperacao = v; }
    // Document-type code that some bank layouts write into their records.
    int TipoDocumento() const { return FTipoDocumento; }
    void SetTipoDocumento(int v) { FTipoDocumento = v; }

private:
    TVzBoleto& FVzBoleto;
    QString FNome, FFantasiaCedente, FCodigoCedente, FCodigoTransmissao;
    QString FAgencia, FAgenciaDigito, FConta, FContaDigito, FModalidade, FConvenio;
    TVzTipoCarteira FTipoCarteira = TVzTipoCarteira::tctSimples;
    TVzResponEmissao FResponEmissao = TVzResponEmissao::tbCliEmite;
    TVzCaracTitulo FCaracTitulo = TVzCaracTitulo::tcSimples;
    QString FCNPJCPF;
    TVzPessoaCedente FTipoInscricao = TVzPessoa::pJuridica;
    QString FLogradouro, FNumeroRes, FComplemento, FBairro, FCidade, FUF, FCEP, FTelefone;
    QString FDigitoVerificadorAgenciaConta;
    TVzCedenteWS FCedenteWS;
    TVzIdentDistribuicao FIdentDistribuicao = TVzIdentDistribuicao::tbBancoDistribui;
    QString FOperacao;
    int FTipoDocumento = 0;
};

// A number typed for a fixed-width bank field (agency, account, wallet): when the trimmed text is a
// positive integer it comes back zero-filled to `tamanho`; a number that needs more digits raises
// EVeloraErro with `mensagem` followed by the width. Any other text comes back unchanged, and so does
// everything when `tamanho` is 0 (the bank sets no width).
QString AjustarNumeroBanco(const QString& valor, int tamanho, const QString& mensagem);
