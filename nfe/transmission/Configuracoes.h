#pragma once

#include "nfe/document/EnumsFiscais.h"
#include "nfe/document/EventosDFe.h"
#include "nfe/document/TimeZoneConf.h"
#include "nfe/transmission/ssl/SSLTipos.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class TArquivoIni;
class TDFeSSL;
class TVzDFe;
class TConfiguracoes;

enum TSSLLib { libNone, libOpenSSL, libCapicom, libCapicomDelphiSoap, libWinCrypt, libCustom };
enum TTagOrdenacaoPath { opNenhum, opCNPJ, opModelo, opData, opLiteral, opIE };

// The display text of a folder level; none for opIE.
QString OrdenacaoPathToStr(TTagOrdenacaoPath v);

// General options of the chain: back-ends, issue form, XML writing.
class TGeralConf {
public:
    explicit TGeralConf(TConfiguracoes& configuracoes);
    virtual ~TGeralConf() = default;
    TGeralConf(const TGeralConf&) = delete;
    TGeralConf& operator=(const TGeralConf&) = delete;

    TSSLLib SSLLib() const { return FSSLLib; }
    void SetSSLLib(TSSLLib valor);
    // The three back-ends are the facade's: read from and written to it.
    TSSLCryptLib SSLCryptLib() const;
    void SetSSLCryptLib(TSSLCryptLib valor);
    TSSLHttpLib SSLHttpLib() const;
    void SetSSLHttpLib(TSSLHttpLib valor);
    TSSLXmlSignLib SSLXmlSignLib() const;
    void SetSSLXmlSignLib(TSSLXmlSignLib valor);

    TdfTipoEmissao FormaEmissao = teNormal;
    int FormaEmissaoCodigo() const;
    bool Salvar = true;
    bool ExibirErroSchema = true;
    // The stored text when it holds one of the markers, else the default format.
    QString FormatoAlerta() const;
    void SetFormatoAlerta(const QString& valor) { FFormatoAlerta = valor; }
    bool RetirarAcentos = true;
    bool RetirarEspacos = true;
    bool IdentarXML = false;
    bool ValidarDigest = true;

    virtual void Assign(const TGeralConf& origem);
    virtual void GravarIni(TArquivoIni& ini) const;
    virtual void LerIni(const TArquivoIni& ini);

protected:
    TConfiguracoes& FConfiguracoes;

private:
    void AtualizarSSLLib();

    TSSLLib FSSLLib = libNone;
    QString FFormatoAlerta;
    bool FCalcSSLLib = true;
};

// State, environment, proxy, time-outs, retries and the service table text.
class TWebServicesConf {
public:
    explicit TWebServicesConf(TConfiguracoes& configuracoes);
    virtual ~TWebServicesConf() = default;
    TWebServicesConf(const TWebServicesConf&) = delete;
    TWebServicesConf& operator=(const TWebServicesConf&) = delete;

    bool Visualizar = false;
    const QString& UF() const { return FUF; }
    // Only one of the 27 abbreviations, in upper case, is taken; anything else leaves the state.
    void SetUF(const QString& valor);
    int UFCodigo() const { return FUFCodigo; }
    TdfTipoAmbiente Ambiente = taHomologacao;
    int AmbienteCodigo() const { return Ambiente == taProducao ? 1 : 2; }

    // Proxy, time-out and SSL type are the facade's: read from and written to it, so that a value set
    // here or on the facade is the one the next send uses.
    const QString& ProxyHost() const;
    void SetProxyHost(const QString& valor);
    const QString& ProxyPort() const;
    void SetProxyPort(const QString& valor);
    const QString& ProxyUser() const;
    void SetProxyUser(const QString& valor);
    const QString& ProxyPass() const;
    void SetProxyPass(const QString& valor);

    unsigned AguardarConsultaRet = 0;
    int Tentativas() const { return FTentativas; }
    void SetTentativas(int valor) { FTentativas = valor <= 0 ? 5 : valor; }
    unsigned IntervaloTentativas() const { return FIntervaloTentativas; }
    void SetIntervaloTentativas(unsigned valor) { FIntervaloTentativas = valor <= 1000 ? 1000 : valor; }
    bool AjustaAguardaConsultaRet = false;
    bool Salvar = false;
    QStringList Params;
    int TimeOut() const;
    void SetTimeOut(int valor);
    bool TimeOutPorThread() const;
    void SetTimeOutPorThread(bool valor);
    QString QuebradeLinha = QStringLiteral("|");
    TTimeZoneConf TimeZoneConf;
    TSSLType SSLType() const;
    void SetSSLType(TSSLType valor);
    QString ResourceName = QStringLiteral("REZeZarideva");

    // Params from the file named by Arquivos.IniServicos when it exists and has text, else from the
    // table the program carries.
    virtual void LerParams();
    virtual void Assign(const TWebServicesConf& origem);
    virtual void GravarIni(TArquivoIni& ini) const;
    virtual void LerIni(const TArquivoIni& ini);

protected:
    virtual bool LerParamsIniServicos();
    virtual void LerParamsInterno();

    TConfiguracoes& FConfiguracoes;

private:
    QString FUF = QStringLiteral("SP");
    int FUFCodigo = 35;
    int FTentativas = 5;
    unsigned FIntervaloTentativas = 1000;
};

// The company's certificate: the source as configured (the facade's own moves on as it loads: a file
// becomes its bytes) and the password, which is the facade's. A source is passed to the facade when it
// changes, and also when the facade holds no loaded certificate, so that a source set again after another
// was tried is the one the next send loads. The PFX data is overwritten when replaced or destroyed;
// secrets are sealed when written to the INI file.
class TCertificadosConf {
public:
    explicit TCertificadosConf(TConfiguracoes& configuracoes);
    virtual ~TCertificadosConf();
    TCertificadosConf(const TCertificadosConf&) = delete;
    TCertificadosConf& operator=(const TCertificadosConf&) = delete;

    const QString& URLPFX() const { return FURLPFX; }
    void SetURLPFX(const QString& valor);
    const QString& ArquivoPFX() const { return FArquivoPFX; }
    void SetArquivoPFX(const QString& valor);
    const QByteArray& DadosPFX() const { return FDadosPFX; }
    void SetDadosPFX(const QByteArray& valor);
    const QString& NumeroSerie() const { return FNumeroSerie; }
    void SetNumeroSerie(const QString& valor);
    const QByteArray& Senha() const;
    void SetSenha(const QByteArray& valor);
    bool VerificarValidade = true;

    virtual void Assign(const TCertificadosConf& origem);
    virtual void GravarIni(TArquivoIni& ini) const;
    virtual void LerIni(const TArquivoIni& ini);

protected:
    TConfiguracoes& FConfiguracoes;

private:
    // Whether a source set now goes to the facade.
    bool Repassar(bool mudou, bool vazio) const;

    QString FURLPFX, FArquivoPFX, FNumeroSerie;
    QByteArray FDadosPFX;
};

struct TDownloadConf {
    QString PathDownload;
    bool SepararPorNome = false;
};

// Where documents are saved, and the folder levels below the base folders.
class TArquivosConf {
public:
    explicit TArquivosConf(TConfiguracoes& configuracoes);
    virtual ~TArquivosConf() = default;
    TArquivosConf(const TArquivosConf&) = delete;
    TArquivosConf& operator=(const TArquivosConf&) = delete;

    // Program folder + "Docs" / "Schemas" when empty; always with a trailing separator.
    QString PathSalvar() const;
    void SetPathSalvar(const QString& valor) { FPathSalvar = valor; }
    QString PathSchemas() const;
    void SetPathSchemas(const QString& valor) { FPathSchemas = valor; }
    // Program folder + the service table's resource name + ".ini" when empty.
    QString IniServicos() const;
    void SetIniServicos(const QString& valor) { FIniServicos = valor; }
    bool Salvar = true;
    bool AdicionarLiteral = false;
    bool SepararPorCNPJ = false;
    bool SepararPorIE = false;
    bool SepararPorModelo = false;
    bool SepararPorAno() const { return FSepararPorAno; }
    void SetSepararPorAno(bool valor) { FSepararPorAno = valor; }
    bool SepararPorMes() const { return FSepararPorMes; }
    void SetSepararPorMes(bool valor);
    bool SepararPorDia() const { return FSepararPorDia; }
    void SetSepararPorDia(bool valor);
    // Filled from the flags on the first folder computation and kept.
    QList<TTagOrdenacaoPath> OrdenacaoPath;
    TDownloadConf DownloadDFe;

    // The folder for a document: base (or PathSalvar), then the configured levels; created when missing.
    virtual QString GetPath(const QString& aPath, const QString& aLiteral, const QString& cnpj = {},
                            const QString& ie = {}, const QDateTime& data = {},
                            const QString& modeloDescr = {});
    QString GetPathDownload(const QString& xNome = {}, const QString& cnpj = {}, const QString& ie = {},
                            const QDateTime& data = {});
    QString GetPathDownloadEvento(TdfTpEvento tipoEvento, const QString& xNome = {}, const QString& cnpj = {},
                                  const QString& ie = {}, const QDateTime& data = {});

    virtual void Assign(const TArquivosConf& origem);
    virtual void GravarIni(TArquivoIni& ini) const;
    virtual void LerIni(const TArquivoIni& ini);

protected:
    // Appends the event's name as a further level when AdicionarLiteral is on; creates the folder.
    QString NivelEvento(QString pasta, TdfTpEvento tipoEvento) const;

    TConfiguracoes& FConfiguracoes;

private:
    QString GetPathDownloadBase(const QString& xNome);

    mutable QString FPathSalvar, FPathSchemas, FIniServicos;
    bool FSepararPorAno = false, FSepararPorMes = false, FSepararPorDia = false;
};

// Code of the technical responsible (a secret of the user).
class TRespTecConf {
public:
    explicit TRespTecConf(TConfiguracoes& configuracoes);
    virtual ~TRespTecConf() = default;

    int IdCSRT = 0;
    QString CSRT;

    virtual void Assign(const TRespTecConf& origem);
    virtual void GravarIni(TArquivoIni& ini) const;
    virtual void LerIni(const TArquivoIni& ini);

protected:
    TConfiguracoes& FConfiguracoes;
};

// Every setting of the chain. Proxy, time-out, SSL type, back-end choices and the certificate's password
// live in the owner's facade: the configuration reads and writes them there and keeps no copy.
class TConfiguracoes {
public:
    // The owner may be absent; the configuration then keeps those settings in a facade of its own.
    explicit TConfiguracoes(TVzDFe* dono);
    virtual ~TConfiguracoes();
    TConfiguracoes(const TConfiguracoes&) = delete;
    TConfiguracoes& operator=(const TConfiguracoes&) = delete;

    TVzDFe* Owner() const { return FOwner; }
    // The owner's facade, or the configuration's own without an owner.
    TDFeSSL& SSL() const;

    TGeralConf& Geral() const { return *FGeral; }
    TWebServicesConf& WebServices() const { return *FWebServices; }
    TCertificadosConf& Certificados() const { return *FCertificados; }
    TArquivosConf& Arquivos() const { return *FArquivos; }
    TRespTecConf& RespTec() const { return *FRespTec; }

    const QString& SessaoIni() const { return FPSessaoIni; }
    // Key of the old INI form's scrambled values; new files seal secrets with this seat's key.
    QByteArray ChaveCryptINI;

    virtual void Assign(const TConfiguracoes& origem);
    virtual void GravarIni(TArquivoIni& ini) const;
    virtual void LerIni(const TArquivoIni& ini);
    // Raises when the file does not exist.
    void LerParams(const QString& nomeArquivo);

protected:
    struct TFabrica {
        std::unique_ptr<TGeralConf> (*Geral)(TConfiguracoes&);
        std::unique_ptr<TArquivosConf> (*Arquivos)(TConfiguracoes&);
    };
    TConfiguracoes(TVzDFe* dono, const TFabrica& fabrica);

    QString FPSessaoIni;

private:
    TVzDFe* FOwner;
    std::unique_ptr<TDFeSSL> FSSLProprio;
    std::unique_ptr<TGeralConf> FGeral;
    std::unique_ptr<TWebServicesConf> FWebServices;
    std::unique_ptr<TCertificadosConf> FCertificados;
    std::unique_ptr<TArquivosConf> FArquivos;
    std::unique_ptr<TRespTecConf> FRespTec;
};

// The reversible keyed scrambling of the old INI form, kept to read the files written that way.
QByteArray EmbaralharTexto(const QByteArray& texto, const QByteArray& chave);
