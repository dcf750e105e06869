/*
 * Adds NF-e settings to the general options and folder groups, and gives the NF-e configuration
 * typed access to both. TGeralConfNFe adds the document model, layout version, CSC and QR code
 * choices. TArquivosConfNFe adds the invoice, number-voiding and event folders and the path
 * builders for them. Both override Assign, GravarIni and LerIni, so these fields are reached
 * through the base groups' copy and INI calls. TConfiguracoesNFe's accessors downcast the objects
 * the base configuration holds.
 */
#pragma once

#include "nfe/document/EnumsNFe.h"
#include "nfe/transmission/Configuracoes.h"

// The NF-e additions to the general options: model, layout version, NFC-e CSC and QR code.
class TGeralConfNFe : public TGeralConf {
public:
    using TGeralConf::TGeralConf;

    TdfModeloDF ModeloDF() const { return FModeloDF; }
    void SetModeloDF(TdfModeloDF valor) { FModeloDF = valor; }
    // Only moNFCe maps to 65; every other model, including the default moNFe, gives 55.
    int ModeloDFCodigo() const { return FModeloDF == moNFCe ? 65 : 55; }
    TdfVersaoDF VersaoDF = ve400;
    bool AtualizarXMLCancelado = false;
    // Six digits, zero-filled; a text that is not a number becomes "000000".
    const QString& IdCSC() const { return FIdCSC; }
    void SetIdCSC(const QString& valor);
    const QString& CSC() const { return FCSC; }
    void SetCSC(const QString& valor);
    TdfVersaoQrCode VersaoQRCode = veqr200;
    bool CamposFatObrigatorios = true;
    TForcarGeracaoTag ForcarGerarTagRejeicao938 = fgtNunca;

    void Assign(const TGeralConf& origem) override;
    void GravarIni(TArquivoIni& ini) const override;
    void LerIni(const TArquivoIni& ini) override;

private:
    TdfModeloDF FModeloDF = moNFe;
    QString FIdCSC, FCSC;
};

// The NF-e folders.
class TArquivosConfNFe : public TArquivosConf {
public:
    using TArquivosConf::TArquivosConf;

    bool EmissaoPathNFe = false;
    bool SalvarEvento = false;
    bool SalvarApenasNFeProcessadas = false;
    bool NormatizarMunicipios = false;
    QString PathNFe, PathInu, PathEvento, PathArquivoMunicipios;

    // Model code 55, 65, or 0 for the engine's model.
    QString GetPathNFe(const QDateTime& data = {}, const QString& cnpj = {}, const QString& ie = {},
                       int modeloDF = 0);
    QString GetPathInu(const QString& cnpj = {}, const QString& ie = {});
    QString GetPathEvento(TdfTpEvento tipoEvento, const QString& cnpj = {}, const QString& ie = {},
                          const QDateTime& data = {});

    void Assign(const TArquivosConf& origem) override;
    void GravarIni(TArquivoIni& ini) const override;
    void LerIni(const TArquivoIni& ini) override;
};

class TConfiguracoesNFe : public TConfiguracoes {
public:
    explicit TConfiguracoesNFe(TVzDFe* dono);

    // static_cast is unchecked: this and Arquivos() require the base's objects to really be
    // TGeralConfNFe and TArquivosConfNFe, or the result is undefined.
    TGeralConfNFe& Geral() const { return static_cast<TGeralConfNFe&>(TConfiguracoes::Geral()); }
    TArquivosConfNFe& Arquivos() const { return static_cast<TArquivosConfNFe&>(TConfiguracoes::Arquivos()); }
};
