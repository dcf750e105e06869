#pragma once

#include "nfe/document/EnumsNFe.h"
#include "nfe/issuing/MailNFe.h"
#include "nfe/issuing/danfe/VzNFeDANFeRL.h"
#include "nfe/transmission/VzNFe.h"
#include "app/BaseDadosBase.h"
#include "platform/db/Dataset.h"

#include <memory>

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

    Dataset db_Parametros;
    Dataset db_ctaReceber;
    Dataset db_CtaPagar;
    TVzNFe VzNFe1;
    TMailNFe DAVuRode1;
    // Declared after the engine, so that it unlinks itself before the engine goes.
    std::unique_ptr<TVzNFeDANFeRL> DANFE_FortesReport;

private:
    void VzNFe1StatusChange();
    // The engine's fixed output folders.
    void DefinirPastas();
    bool FContigencia = false;
    // The digest of the certificate file the loaded certificate came from.
    QByteArray FResumoCertificado;
};

// The status window's text for an engine status; empty closes the window.
QString TextoStatusNFe(TStatusVzNFe status);

// The program's data module, for the NF-e screens and the boleto screen; null before it exists (or when
// the program registered another kind).
TBaseDados* BaseDadosNFe();
