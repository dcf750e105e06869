#pragma once

#include "nfe/document/Gerador.h"
#include "nfe/transmission/webservices/NFeWebService.h"
#include "nfe/transmission/webservices/RetDistDFeInt.h"

#include <QStringList>

#include <memory>

// Request of the DFe distribution (distDFeInt): the documents after the last NSU, one NSU, or one key.
class TDistDFeInt {
public:
    TDistDFeInt(const QString& versao, const QString& nameSpace, const QString& tagGrupoMsg,
                const QString& tagconsChDFe, const QString& tagchDFe, bool gerarcUFAutor);

    TGerador Gerador;
    TdfTipoAmbiente tpAmb = taHomologacao;
    int cUFAutor = 0;
    QString CNPJCPF, ultNSU, NSU, Chave;

    bool GerarXML();
    QString ObterNomeArquivo() const;

private:
    QString FVersao, FNameSpace, FtagGrupoMsg, FtagconsChDFe, FtagchDFe;
    bool FGerarcUFAutor;
};

// Downloads the documents of interest to the company from the national environment, unpacks them and
// saves each under a plain name inside the download folders.
class TDistribuicaoDFe : public TNFeWebService {
public:
    explicit TDistribuicaoDFe(TVzNFe& owner);

    int cUFAutor = 0;
    QString CNPJCPF, ultNSU, NSU, chNFe;

    const QString& NomeArq() const { return FNomeArq; }
    // The plain file names of the documents received, in order.
    const QStringList& ListaArqs() const { return FListaArqs; }
    const TRetDistDFeInt& retDistDFeInt() const { return *FretDistDFeInt; }

    void Clear() override;

protected:
    QString NomeClasse() const override { return QStringLiteral("TDistribuicaoDFe"); }
    void DefinirServicoEAction() override;
    void DefinirURL() override;
    void DefinirDadosMsg() override;
    bool TratarResposta() override;
    QString GerarMsgLog() const override;
    QString GerarMsgErro(const std::exception& e) const override;

private:
    QString NomeDocumento(const TdocZipCollectionItem& item) const;
    QString PastaDocumento(const TdocZipCollectionItem& item) const;

    QString FNomeArq;
    QStringList FListaArqs;
    std::unique_ptr<TRetDistDFeInt> FretDistDFeInt;
};
