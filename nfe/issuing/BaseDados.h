#pragma once

#include "app/BaseDadosBase.h"
#include "nfe/document/EnumsNFe.h"
#include "nfe/issuing/MailNFe.h"
#include "nfe/issuing/danfe/VzNFeDANFeRL.h"
#include "nfe/transmission/VzNFe.h"
#include "platform/db/Dataset.h"

#include <memory>

class QWidget;

// Fills the NF-e layer's municipality table (the writer completes codes and names from it) with the
// IBGE table the program carries; once per process.
void CarregarMunicipiosNFe();

struct TVendaNFe;

// The financial and NF-e data module: the company's parameter row, the receivable and payable records
// the registers edit, and the one NF-e engine with its mail component, configured from the parameters.
class TBaseDados : public TBaseDadosBase {
    Q_OBJECT
public:
    explicit TBaseDados(Connection& conexao, QObject* parent = nullptr);
    ~TBaseDados() override;

    void ReabrirParametros(int empresa) override;
    // Rebuilds the engine's whole configuration from the parameters and drops every invoice in the
    // engine's list; the loaded certificate is kept while its file, password and serial are unchanged.
    void SetCertificados() override;
    void SetEmailConfig();
    // Creates and attaches the DANFE printer once, and sets the engine's output folders.
    void SetGerarDANFE();
    // The DANFE logo from INF_IMGIMPRIMIR when that file exists; otherwise the logo stays.
    void prcDANFELogo();
    // Builds the invoice of the sale read (with its number) as the one invoice of the engine's list,
    // unsigned.
    void GerarNFe(const TVendaNFe& venda);

    bool Contigencia() const { return FContigencia; }
    // The engine's invoice list and answers serve one operation with the authority at a time (a send,
    // resend, cancellation, correction letter or voiding): its answer waits in an event loop, during which
    // the screens must neither start another nor close.
    bool EmOperacao() const override { return FEmOperacao; }

    Dataset db_Parametros;
    Dataset db_ctaReceber;
    Dataset db_CtaPagar;
    TVzNFe VzNFe1;
    TMailNFe DAVuRode1;
    // Declared after the engine, so that it unlinks itself before the engine goes.
    std::unique_ptr<TVzNFeDANFeRL> DANFE_FortesReport;

signals:
    // An operation with the authority began (true) or ended (false).
    void OperacaoMudou(bool emOperacao);

private:
    friend class TOperacaoSefaz;
    void VzNFe1StatusChange();
    // The engine's fixed output folders.
    void DefinirPastas();
    bool FContigencia = false;
    bool FEmOperacao = false;
    // The digest of the certificate file the loaded certificate came from.
    QByteArray FResumoCertificado;
};

// Holds the data module's engine for one operation with the authority, while it lives. When another one
// is under way the user is told, and Iniciada() is false: the caller stops.
class TOperacaoSefaz {
public:
    explicit TOperacaoSefaz(TBaseDados& dados);
    ~TOperacaoSefaz();
    TOperacaoSefaz(const TOperacaoSefaz&) = delete;
    TOperacaoSefaz& operator=(const TOperacaoSefaz&) = delete;
    bool Iniciada() const { return FIniciada; }

private:
    TBaseDados& FDados;
    bool FIniciada = false;
};

// A screen over the engine: disabled while an operation with the authority runs (from any screen).
void DesabilitarDuranteOperacao(QWidget* tela);

// The status window's text for an engine status; empty closes the window.
QString TextoStatusNFe(TStatusVzNFe status);

// The program's data module, for the NF-e screens and the boleto screen; null before it exists (or when
// the program registered another kind).
TBaseDados* BaseDadosNFe();
