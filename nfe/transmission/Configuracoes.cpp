/*
 * Holds the settings of a DFe component in five groups (general, web services, certificates,
 * files, technical responsible), which TConfiguracoes creates, copies, writes and reads, always in
 * that order. The SSL, proxy, timeout and certificate values are not kept in the groups: their
 * accessors forward to the TDFeSSL that TConfiguracoes::SSL() returns, which is the owner's, or
 * one of its own when there is no owner. INI keys shared by every model go to the "DFe" and
 * "Proxy" sections. The other keys go to the section SessaoIni() names, and they are skipped
 * entirely when that name is empty. Secrets are written sealed by CofreSegredos and read back
 * either sealed or in an older Base64 form scrambled with a key.
 */
#include "nfe/transmission/Configuracoes.h"

#include "nfe/document/VzDFeException.h"
#include "nfe/transmission/VzDFe.h"
#include "platform/core/ArquivoIni.h"
#include "platform/core/Texto.h"
#include "platform/core/Validador.h"
#include "platform/crypto/CofreSegredos.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

// Used by FormatoAlerta whenever the stored format carries none of its five markers.
const QString GFormatoAlertaPadrao = QStringLiteral("TAG:%TAGNIVEL% ID:%ID%/%TAG%(%DESCRICAO%) - %MSG%.");
const QString GSecaoDFe = QStringLiteral("DFe");
const QString GSecaoProxy = QStringLiteral("Proxy");

// A named SSL library choice and the crypto, HTTP and XML-signing libraries it stands for.
// SetSSLLib applies a row, and AtualizarSSLLib maps the current three values back to a row.
struct TPresetSSL {
    TSSLLib Lib;
    TSSLCryptLib Crypt;
    TSSLHttpLib Http;
    TSSLXmlSignLib XmlSign;
};
// No two rows share the same crypto/HTTP/signing triple, so AtualizarSSLLib finds at most one row.
// A triple found in no row is reported as libCustom.
constexpr TPresetSSL GPresets[] = {{libNone, cryNone, httpNone, xsNone},
                                   {libOpenSSL, cryOpenSSL, httpOpenSSL, xsLibXml2},
                                   {libCapicom, cryCapicom, httpWinINet, xsMsXmlCapicom},
                                   {libCapicomDelphiSoap, cryCapicom, httpIndy, xsMsXmlCapicom},
                                   {libWinCrypt, cryWinCrypt, httpWinHttp, xsLibXml2}};

struct TUFCodigo {
    const char* UF;
    int Codigo;
};
// SetUF accepts only these exact uppercase codes and stores the number paired with the one
// matched.
constexpr TUFCodigo GUFs[] = {{"AC", 12}, {"AL", 27}, {"AP", 16}, {"AM", 13}, {"BA", 29}, {"CE", 23},
                              {"DF", 53}, {"ES", 32}, {"GO", 52}, {"MA", 21}, {"MT", 51}, {"MS", 50},
                              {"MG", 31}, {"PA", 15}, {"PB", 25}, {"PR", 41}, {"PE", 26}, {"PI", 22},
                              {"RJ", 33}, {"RN", 24}, {"RS", 43}, {"RO", 11}, {"RR", 14}, {"SC", 42},
                              {"SP", 35}, {"SE", 28}, {"TO", 17}};

// Ends in '/' so that callers can append a file or folder name directly; falls back to the working
// folder when Qt reports no application path.
QString PastaPrograma() {
    QString pasta = QCoreApplication::applicationDirPath();
    if (pasta.isEmpty()) pasta = QDir::currentPath();
    return pasta + QLatin1Char('/');
}

// Trims, then adds '/' unless the text is empty or already ends in one: " Docs " gives "Docs/",
// and "" stays "".
QString ComSeparador(const QString& pasta) {
    const QString p = pasta.trimmed();
    return p.isEmpty() || p.endsWith(QLatin1Char('/')) ? p : p + QLatin1Char('/');
}

// A secret as this seat seals it.
void GravarSegredo(TArquivoIni& ini, const QString& secao, const QString& chave, const QByteArray& valor) {
    // An empty secret is written as empty text, not sealed.
    ini.EscreverTexto(secao, chave, valor.isEmpty() ? QString() : CofreSegredos::Selar(valor));
}

// A sealed secret, or the old form: Base64 of the text scrambled with the key (when there is one).
// An absent value reads as empty.
QByteArray LerSegredo(const TArquivoIni& ini, const QString& secao, const QString& chave,
                      const QByteArray& chaveAntiga) {
    // A sealed value is opened by CofreSegredos; any other text is taken as the old Base64 form.
    const QString texto = ini.LerTexto(secao, chave);
    QByteArray segredo;
    if (CofreSegredos::EhSelado(texto)) {
        CofreSegredos::Abrir(texto, segredo);
        return segredo;
    }
    // EmbaralharTexto undoes itself, so the same call that scrambled the old form unscrambles it
    // here with the same key.
    return EmbaralharTexto(QByteArray::fromBase64(texto.toLatin1()), chaveAntiga);
}

} // namespace

// XOR with the key repeated over the text; an empty key returns the text as it is. Example with
// key "ab": "ba" becomes 0x03 0x03, and "ab" stays "ab" because each byte equals its key byte. For
// a text with no zero byte, a second call with the same key gives the text back.
QByteArray EmbaralharTexto(const QByteArray& texto, const QByteArray& chave) {
    if (chave.isEmpty()) return texto;
    QByteArray r = texto;
    for (qsizetype i = 0; i < r.size(); ++i) {
        const char k = chave[i % chave.size()];
        // A byte equal to its key byte stays as it is, so that no zero byte appears.
        if (r[i] != k) r[i] = char(r[i] ^ k);
    }
    return r;
}

// opIE, like any value not listed, gives an empty string.
QString OrdenacaoPathToStr(TTagOrdenacaoPath v) {
    switch (v) {
    case opNenhum:
        return QStringLiteral("(nenhum)");
    case opCNPJ:
        return QStringLiteral("CNPJ");
    case opModelo:
        return QStringLiteral("Modelo");
    case opData:
        return QStringLiteral("Data");
    case opLiteral:
        return QStringLiteral("Literal");
    case opIE:
        break;
    }
    return {};
}

// ---- TGeralConf

TGeralConf::TGeralConf(TConfiguracoes& configuracoes) : FConfiguracoes(configuracoes) {}

// FCalcSSLLib is off while the three setters run, so their AtualizarSSLLib calls do not overwrite
// FSSLLib halfway. It is turned back on before any exception propagates. FSSLLib then takes the
// requested value even when no preset has it, for example libCustom, and in that case the three
// libraries stay as they were.
void TGeralConf::SetSSLLib(TSSLLib valor) {
    FCalcSSLLib = false;
    try {
        for (const TPresetSSL& p : GPresets)
            if (p.Lib == valor) {
                SetSSLCryptLib(p.Crypt);
                SetSSLHttpLib(p.Http);
                SetSSLXmlSignLib(p.XmlSign);
            }
    } catch (...) {
        FCalcSSLLib = true;
        throw;
    }
    FCalcSSLLib = true;
    FSSLLib = valor;
}

// The three library choices live in the shared TDFeSSL, so whoever else uses it sees any change
// made here.
TSSLCryptLib TGeralConf::SSLCryptLib() const {
    return FConfiguracoes.SSL().SSLCryptLib();
}

void TGeralConf::SetSSLCryptLib(TSSLCryptLib valor) {
    FConfiguracoes.SSL().SetSSLCryptLib(valor);
    AtualizarSSLLib();
}

TSSLHttpLib TGeralConf::SSLHttpLib() const {
    return FConfiguracoes.SSL().SSLHttpLib();
}

void TGeralConf::SetSSLHttpLib(TSSLHttpLib valor) {
    FConfiguracoes.SSL().SetSSLHttpLib(valor);
    AtualizarSSLLib();
}

TSSLXmlSignLib TGeralConf::SSLXmlSignLib() const {
    return FConfiguracoes.SSL().SSLXmlSignLib();
}

void TGeralConf::SetSSLXmlSignLib(TSSLXmlSignLib valor) {
    FConfiguracoes.SSL().SetSSLXmlSignLib(valor);
    AtualizarSSLLib();
}

// Recomputed after every change of a library: libCustom unless one preset matches all three
// current values.
void TGeralConf::AtualizarSSLLib() {
    if (!FCalcSSLLib) return;
    FSSLLib = libCustom;
    for (const TPresetSSL& p : GPresets)
        if (p.Crypt == SSLCryptLib() && p.Http == SSLHttpLib() && p.XmlSign == SSLXmlSignLib())
            FSSLLib = p.Lib;
}

// Reads the number back from the code text TipoEmissaoToStr gives; QString::toInt yields 0 if that
// text is not numeric.
int TGeralConf::FormaEmissaoCodigo() const {
    return TipoEmissaoToStr(FormaEmissao).toInt();
}

// The stored text is used only if it holds at least one marker: "Erro: %MSG%" is kept, while
// "Erro" falls back to the default.
QString TGeralConf::FormatoAlerta() const {
    static const char* const marcas[] = {"%TAGNIVEL%", "%TAG%", "%ID%", "%MSG%", "%DESCRICAO%"};
    for (const char* m : marcas)
        if (FFormatoAlerta.contains(QLatin1String(m))) return FFormatoAlerta;
    return GFormatoAlertaPadrao;
}

// SetSSLLib runs first and applies the preset of o's SSLLib. The three setters after it then copy
// o's exact libraries, so a libCustom source is reproduced, and FSSLLib ends as AtualizarSSLLib
// computes it.
void TGeralConf::Assign(const TGeralConf& o) {
    SetSSLLib(o.SSLLib());
    SetSSLCryptLib(o.SSLCryptLib());
    SetSSLHttpLib(o.SSLHttpLib());
    SetSSLXmlSignLib(o.SSLXmlSignLib());
    FormaEmissao = o.FormaEmissao;
    Salvar = o.Salvar;
    ExibirErroSchema = o.ExibirErroSchema;
    SetFormatoAlerta(o.FormatoAlerta());
    RetirarAcentos = o.RetirarAcentos;
    RetirarEspacos = o.RetirarEspacos;
    IdentarXML = o.IdentarXML;
    ValidarDigest = o.ValidarDigest;
}

// The library choices are written under "DFe" even when there is no session section; everything
// else needs one.
void TGeralConf::GravarIni(TArquivoIni& ini) const {
    ini.EscreverInteiro(GSecaoDFe, QStringLiteral("SSLCryptLib"), SSLCryptLib());
    ini.EscreverInteiro(GSecaoDFe, QStringLiteral("SSLHttpLib"), SSLHttpLib());
    ini.EscreverInteiro(GSecaoDFe, QStringLiteral("SSLXmlSignLib"), SSLXmlSignLib());
    const QString s = FConfiguracoes.SessaoIni();
    if (s.isEmpty()) return;
    ini.EscreverInteiro(s, QStringLiteral("FormaEmissao"), FormaEmissao);
    ini.EscreverLogico(s, QStringLiteral("SalvarGer"), Salvar);
    ini.EscreverLogico(s, QStringLiteral("ExibirErroSchema"), ExibirErroSchema);
    ini.EscreverTexto(s, QStringLiteral("FormatoAlerta"), FormatoAlerta());
    ini.EscreverLogico(s, QStringLiteral("RetirarAcentos"), RetirarAcentos);
    ini.EscreverLogico(s, QStringLiteral("RetirarEspacos"), RetirarEspacos);
    ini.EscreverLogico(s, QStringLiteral("IdentarXML"), IdentarXML);
    ini.EscreverLogico(s, QStringLiteral("ValidarDigest"), ValidarDigest);
}

// Every read passes the current value as the default, so a key absent from the file leaves the
// setting unchanged. Each library setter recomputes SSLLib.
void TGeralConf::LerIni(const TArquivoIni& ini) {
    SetSSLCryptLib(TSSLCryptLib(ini.LerInteiro(GSecaoDFe, QStringLiteral("SSLCryptLib"), SSLCryptLib())));
    SetSSLHttpLib(TSSLHttpLib(ini.LerInteiro(GSecaoDFe, QStringLiteral("SSLHttpLib"), SSLHttpLib())));
    SetSSLXmlSignLib(
        TSSLXmlSignLib(ini.LerInteiro(GSecaoDFe, QStringLiteral("SSLXmlSignLib"), SSLXmlSignLib())));
    const QString s = FConfiguracoes.SessaoIni();
    if (s.isEmpty()) return;
    FormaEmissao = TdfTipoEmissao(ini.LerInteiro(s, QStringLiteral("FormaEmissao"), FormaEmissao));
    Salvar = ini.LerLogico(s, QStringLiteral("SalvarGer"), Salvar);
    ExibirErroSchema = ini.LerLogico(s, QStringLiteral("ExibirErroSchema"), ExibirErroSchema);
    SetFormatoAlerta(ini.LerTexto(s, QStringLiteral("FormatoAlerta"), FormatoAlerta()));
    RetirarAcentos = ini.LerLogico(s, QStringLiteral("RetirarAcentos"), RetirarAcentos);
    RetirarEspacos = ini.LerLogico(s, QStringLiteral("RetirarEspacos"), RetirarEspacos);
    IdentarXML = ini.LerLogico(s, QStringLiteral("IdentarXML"), IdentarXML);
    ValidarDigest = ini.LerLogico(s, QStringLiteral("ValidarDigest"), ValidarDigest);
}

// ---- TWebServicesConf

TWebServicesConf::TWebServicesConf(TConfiguracoes& configuracoes) : FConfiguracoes(configuracoes) {}

// Case-sensitive: "sp" or an unknown code leaves both FUF and FUFCodigo as they were.
void TWebServicesConf::SetUF(const QString& valor) {
    for (const TUFCodigo& u : GUFs)
        if (valor == QLatin1String(u.UF)) {
            FUF = valor;
            FUFCodigo = u.Codigo;
        }
}

// Proxy, timeout and SSL type accessors read and write the shared TDFeSSL, with nothing kept in
// this object.
const QString& TWebServicesConf::ProxyHost() const {
    return FConfiguracoes.SSL().ProxyHost;
}

void TWebServicesConf::SetProxyHost(const QString& valor) {
    FConfiguracoes.SSL().ProxyHost = valor;
}

const QString& TWebServicesConf::ProxyPort() const {
    return FConfiguracoes.SSL().ProxyPort;
}

void TWebServicesConf::SetProxyPort(const QString& valor) {
    FConfiguracoes.SSL().ProxyPort = valor;
}

const QString& TWebServicesConf::ProxyUser() const {
    return FConfiguracoes.SSL().ProxyUser;
}

void TWebServicesConf::SetProxyUser(const QString& valor) {
    FConfiguracoes.SSL().ProxyUser = valor;
}

const QString& TWebServicesConf::ProxyPass() const {
    return FConfiguracoes.SSL().ProxyPass;
}

void TWebServicesConf::SetProxyPass(const QString& valor) {
    FConfiguracoes.SSL().ProxyPass = valor;
}

int TWebServicesConf::TimeOut() const {
    return FConfiguracoes.SSL().TimeOut;
}

void TWebServicesConf::SetTimeOut(int valor) {
    FConfiguracoes.SSL().TimeOut = valor;
}

bool TWebServicesConf::TimeOutPorThread() const {
    return FConfiguracoes.SSL().TimeOutPorThread;
}

void TWebServicesConf::SetTimeOutPorThread(bool valor) {
    FConfiguracoes.SSL().TimeOutPorThread = valor;
}

TSSLType TWebServicesConf::SSLType() const {
    return FConfiguracoes.SSL().SSLType;
}

void TWebServicesConf::SetSSLType(TSSLType valor) {
    FConfiguracoes.SSL().SSLType = valor;
}

// A services file on disk takes precedence; the table embedded in the program is the fallback.
void TWebServicesConf::LerParams() {
    if (!LerParamsIniServicos()) LerParamsInterno();
}

// Returns false, leaving Params to the embedded table, when no path is configured, the file is
// missing or unreadable, or it holds only blanks. Lines are split on LF or CRLF.
bool TWebServicesConf::LerParamsIniServicos() {
    const QString arquivo = FConfiguracoes.Arquivos().IniServicos();
    if (arquivo.isEmpty() || !QFileInfo::exists(arquivo)) return false;
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly)) return false;
    const QString texto = QString::fromUtf8(f.readAll());
    if (texto.trimmed().isEmpty()) return false;
    Params = texto.split(QRegularExpression(QStringLiteral("\r?\n")));
    return true;
}

// Only the first resource whose base name equals ResourceName, compared case-insensitively, is
// loaded. A match that does not open leaves Params as it was, and no match clears it.
void TWebServicesConf::LerParamsInterno() {
    Q_INIT_RESOURCE(servicos);
    // Resource names ignore letter case, as the table's name is written in more than one way.
    const QString pasta = QStringLiteral(":/servicos/");
    for (const QString& nome : QDir(pasta).entryList(QDir::Files))
        if (QFileInfo(nome).completeBaseName().compare(ResourceName, Qt::CaseInsensitive) == 0) {
            QFile f(pasta + nome);
            if (f.open(QIODevice::ReadOnly))
                Params = QString::fromUtf8(f.readAll()).split(QRegularExpression(QStringLiteral("\r?\n")));
            return;
        }
    Params.clear();
}

// Proxy, timeout and SSL type go through the setters so they land in this object's TDFeSSL, which
// may differ from o's.
void TWebServicesConf::Assign(const TWebServicesConf& o) {
    Visualizar = o.Visualizar;
    SetUF(o.UF());
    Ambiente = o.Ambiente;
    SetProxyHost(o.ProxyHost());
    SetProxyPort(o.ProxyPort());
    SetProxyUser(o.ProxyUser());
    SetProxyPass(o.ProxyPass());
    AguardarConsultaRet = o.AguardarConsultaRet;
    SetTentativas(o.Tentativas());
    SetIntervaloTentativas(o.IntervaloTentativas());
    AjustaAguardaConsultaRet = o.AjustaAguardaConsultaRet;
    Salvar = o.Salvar;
    SetTimeOut(o.TimeOut());
    SetTimeOutPorThread(o.TimeOutPorThread());
    QuebradeLinha = o.QuebradeLinha;
    SetSSLType(o.SSLType());
    ResourceName = o.ResourceName;
    Params = o.Params;
    TimeZoneConf.Assign(o.TimeZoneConf);
}

// UF, time zone and proxy go to the shared sections; the proxy password is sealed.
void TWebServicesConf::GravarIni(TArquivoIni& ini) const {
    ini.EscreverTexto(GSecaoDFe, QStringLiteral("UF"), FUF);
    ini.EscreverInteiro(GSecaoDFe, QStringLiteral("TimeZone.Modo"), TimeZoneConf.ModoDeteccao());
    ini.EscreverTexto(GSecaoDFe, QStringLiteral("TimeZone.Str"), TimeZoneConf.TimeZoneStr());
    ini.EscreverTexto(GSecaoProxy, QStringLiteral("Servidor"), ProxyHost());
    ini.EscreverTexto(GSecaoProxy, QStringLiteral("Porta"), ProxyPort());
    ini.EscreverTexto(GSecaoProxy, QStringLiteral("Usuario"), ProxyUser());
    GravarSegredo(ini, GSecaoProxy, QStringLiteral("Senha"), ProxyPass().toUtf8());
    const QString s = FConfiguracoes.SessaoIni();
    if (s.isEmpty()) return;
    ini.EscreverInteiro(s, QStringLiteral("Ambiente"), Ambiente);
    ini.EscreverLogico(s, QStringLiteral("SalvarWS"), Salvar);
    ini.EscreverInteiro(s, QStringLiteral("Timeout"), TimeOut());
    ini.EscreverLogico(s, QStringLiteral("TimeoutPorThread"), TimeOutPorThread());
    ini.EscreverLogico(s, QStringLiteral("Visualizar"), Visualizar);
    ini.EscreverLogico(s, QStringLiteral("AjustaAguardaConsultaRet"), AjustaAguardaConsultaRet);
    ini.EscreverInteiro(s, QStringLiteral("AguardarConsultaRet"), int(AguardarConsultaRet));
    ini.EscreverInteiro(s, QStringLiteral("IntervaloTentativas"), int(FIntervaloTentativas));
    ini.EscreverInteiro(s, QStringLiteral("Tentativas"), FTentativas);
    ini.EscreverInteiro(s, QStringLiteral("SSLType"), SSLType());
    ini.EscreverTexto(s, QStringLiteral("QuebradeLinha"), QuebradeLinha);
}

void TWebServicesConf::LerIni(const TArquivoIni& ini) {
    SetUF(ini.LerTexto(GSecaoDFe, QStringLiteral("UF"), FUF));
    TimeZoneConf.SetModoDeteccao(TTimeZoneModoDeteccao(
        ini.LerInteiro(GSecaoDFe, QStringLiteral("TimeZone.Modo"), TimeZoneConf.ModoDeteccao())));
    // An empty zone text, read or defaulted, keeps the zone already set instead of clearing it.
    const QString fuso = ini.LerTexto(GSecaoDFe, QStringLiteral("TimeZone.Str"), TimeZoneConf.TimeZoneStr());
    if (!fuso.isEmpty()) TimeZoneConf.SetTimeZoneStr(fuso);
    SetProxyHost(ini.LerTexto(GSecaoProxy, QStringLiteral("Servidor"), ProxyHost()));
    SetProxyPort(ini.LerTexto(GSecaoProxy, QStringLiteral("Porta"), ProxyPort()));
    SetProxyUser(ini.LerTexto(GSecaoProxy, QStringLiteral("Usuario"), ProxyUser()));
    // The old form scrambled with the host just read when no INI key was set.
    const QByteArray chave = FConfiguracoes.ChaveCryptINI.trimmed().isEmpty() ? ProxyHost().toUtf8()
                                                                              : FConfiguracoes.ChaveCryptINI;
    // The host must already have been read above, since it may be the old-form key.
    SetProxyPass(QString::fromUtf8(LerSegredo(ini, GSecaoProxy, QStringLiteral("Senha"), chave)));
    const QString s = FConfiguracoes.SessaoIni();
    if (s.isEmpty()) return;
    Ambiente = TdfTipoAmbiente(ini.LerInteiro(s, QStringLiteral("Ambiente"), Ambiente));
    Salvar = ini.LerLogico(s, QStringLiteral("SalvarWS"), Salvar);
    SetTimeOut(ini.LerInteiro(s, QStringLiteral("Timeout"), TimeOut()));
    SetTimeOutPorThread(ini.LerLogico(s, QStringLiteral("TimeoutPorThread"), TimeOutPorThread()));
    Visualizar = ini.LerLogico(s, QStringLiteral("Visualizar"), Visualizar);
    AjustaAguardaConsultaRet =
        ini.LerLogico(s, QStringLiteral("AjustaAguardaConsultaRet"), AjustaAguardaConsultaRet);
    AguardarConsultaRet =
        unsigned(ini.LerInteiro(s, QStringLiteral("AguardarConsultaRet"), int(AguardarConsultaRet)));
    SetIntervaloTentativas(
        unsigned(ini.LerInteiro(s, QStringLiteral("IntervaloTentativas"), int(FIntervaloTentativas))));
    SetTentativas(ini.LerInteiro(s, QStringLiteral("Tentativas"), FTentativas));
    SetSSLType(TSSLType(ini.LerInteiro(s, QStringLiteral("SSLType"), SSLType())));
    QuebradeLinha = ini.LerTexto(s, QStringLiteral("QuebradeLinha"), QuebradeLinha);
}

// ---- TCertificadosConf

TCertificadosConf::TCertificadosConf(TConfiguracoes& configuracoes) : FConfiguracoes(configuracoes) {}

// Wipes the PFX bytes held here, so that they do not outlive the configuration in memory.
TCertificadosConf::~TCertificadosConf() {
    CofreSegredos::Apagar(FDadosPFX);
}

// Forwards to SSL when the value changed, or when it is non-empty and SSL has no certificate
// loaded. Setting the same value again thus reaches an SSL that lost its certificate, while an
// unchanged empty value never does.
bool TCertificadosConf::Repassar(bool mudou, bool vazio) const {
    return mudou || (!vazio && !FConfiguracoes.SSL().CertificadoLido());
}

void TCertificadosConf::SetURLPFX(const QString& valor) {
    const bool mudou = valor != FURLPFX;
    FURLPFX = valor;
    if (Repassar(mudou, valor.isEmpty())) FConfiguracoes.SSL().SetURLPFX(valor);
}

void TCertificadosConf::SetArquivoPFX(const QString& valor) {
    const bool mudou = valor != FArquivoPFX;
    FArquivoPFX = valor;
    if (Repassar(mudou, valor.isEmpty())) FConfiguracoes.SSL().SetArquivoPFX(valor);
}

// The previous bytes are wiped before being replaced, and only when the new ones differ.
void TCertificadosConf::SetDadosPFX(const QByteArray& valor) {
    const bool mudou = valor != FDadosPFX;
    if (mudou) {
        CofreSegredos::Apagar(FDadosPFX);
        FDadosPFX = valor;
    }
    if (Repassar(mudou, valor.isEmpty())) FConfiguracoes.SSL().SetDadosPFX(valor);
}

// Normalised before comparison: "ab 12 cd" becomes "AB12CD", so spacing or letter case alone
// counts as no change.
void TCertificadosConf::SetNumeroSerie(const QString& valor) {
    const QString numero = QString(valor).remove(QLatin1Char(' ')).toUpper().trimmed();
    const bool mudou = numero != FNumeroSerie;
    FNumeroSerie = numero;
    if (Repassar(mudou, numero.isEmpty())) FConfiguracoes.SSL().SetNumeroSerie(numero);
}

const QByteArray& TCertificadosConf::Senha() const {
    return FConfiguracoes.SSL().Senha();
}

void TCertificadosConf::SetSenha(const QByteArray& valor) {
    FConfiguracoes.SSL().SetSenha(valor);
}

// The password goes straight to SSL, with no change check.
void TCertificadosConf::Assign(const TCertificadosConf& o) {
    SetURLPFX(o.URLPFX());
    SetArquivoPFX(o.ArquivoPFX());
    SetDadosPFX(o.DadosPFX());
    SetNumeroSerie(o.NumeroSerie());
    SetSenha(o.Senha());
    VerificarValidade = o.VerificarValidade;
}

// Certificate data and password are written sealed; paths and serial number are written as plain
// text.
void TCertificadosConf::GravarIni(TArquivoIni& ini) const {
    ini.EscreverTexto(GSecaoDFe, QStringLiteral("URLPFX"), FURLPFX);
    ini.EscreverTexto(GSecaoDFe, QStringLiteral("ArquivoPFX"), FArquivoPFX);
    GravarSegredo(ini, GSecaoDFe, QStringLiteral("DadosPFX"), FDadosPFX);
    GravarSegredo(ini, GSecaoDFe, QStringLiteral("Senha"), Senha());
    ini.EscreverTexto(GSecaoDFe, QStringLiteral("NumeroSerie"), FNumeroSerie);
    ini.EscreverLogico(GSecaoDFe, QStringLiteral("VerificarValidade"), VerificarValidade);
}

// Both secrets use ChaveCryptINI as the old-form key, with no fallback to another value, unlike
// the proxy password.
void TCertificadosConf::LerIni(const TArquivoIni& ini) {
    SetURLPFX(ini.LerTexto(GSecaoDFe, QStringLiteral("URLPFX"), FURLPFX));
    SetArquivoPFX(ini.LerTexto(GSecaoDFe, QStringLiteral("ArquivoPFX"), FArquivoPFX));
    SetDadosPFX(LerSegredo(ini, GSecaoDFe, QStringLiteral("DadosPFX"), FConfiguracoes.ChaveCryptINI));
    SetSenha(LerSegredo(ini, GSecaoDFe, QStringLiteral("Senha"), FConfiguracoes.ChaveCryptINI));
    SetNumeroSerie(ini.LerTexto(GSecaoDFe, QStringLiteral("NumeroSerie"), FNumeroSerie));
    VerificarValidade = ini.LerLogico(GSecaoDFe, QStringLiteral("VerificarValidade"), VerificarValidade);
}

// ---- TArquivosConf

TArquivosConf::TArquivosConf(TConfiguracoes& configuracoes) : FConfiguracoes(configuracoes) {}

// The default ProgramFolder/Docs is filled in on first use and kept in the mutable field; the
// result always ends in '/'.
QString TArquivosConf::PathSalvar() const {
    if (FPathSalvar.isEmpty()) FPathSalvar = PastaPrograma() + QStringLiteral("Docs");
    FPathSalvar = ComSeparador(FPathSalvar);
    return FPathSalvar;
}

QString TArquivosConf::PathSchemas() const {
    if (FPathSchemas.isEmpty()) FPathSchemas = PastaPrograma() + QStringLiteral("Schemas");
    FPathSchemas = ComSeparador(FPathSchemas);
    return FPathSchemas;
}

// The default is ProgramFolder plus ResourceName plus ".ini", fixed on the first call even if
// ResourceName changes afterwards.
QString TArquivosConf::IniServicos() const {
    if (FIniServicos.isEmpty())
        FIniServicos = PastaPrograma() + FConfiguracoes.WebServices().ResourceName + QStringLiteral(".ini");
    return FIniServicos;
}

// Turning months off also turns days off, which keeps the rule that days imply months.
void TArquivosConf::SetSepararPorMes(bool valor) {
    FSepararPorMes = valor;
    if (!valor) FSepararPorDia = false;
}

// Turning days on also turns months on, since the day level is nested under the month level.
void TArquivosConf::SetSepararPorDia(bool valor) {
    FSepararPorDia = valor;
    if (valor) FSepararPorMes = true;
}

// Appends one subfolder per entry of OrdenacaoPath to aPath, or to PathSalvar when aPath is empty,
// and creates the result. When OrdenacaoPath is empty it is filled once from the flags, in the
// order CNPJ, IE, model, date, literal. It is then kept, so later flag changes have no effect
// until the list is cleared.
QString TArquivosConf::GetPath(const QString& aPath, const QString& aLiteral, const QString& cnpj,
                               const QString& ie, const QDateTime& data, const QString& modeloDescr) {
    QString dir = aPath.isEmpty() ? PathSalvar() : aPath;
    if (OrdenacaoPath.isEmpty()) {
        if (SepararPorCNPJ) OrdenacaoPath.append(opCNPJ);
        if (SepararPorIE) OrdenacaoPath.append(opIE);
        if (SepararPorModelo) OrdenacaoPath.append(opModelo);
        // A single opData entry stands for year, month and day; the flags decide inside it which
        // levels appear.
        if (FSepararPorAno || FSepararPorMes || FSepararPorDia) OrdenacaoPath.append(opData);
        if (AdicionarLiteral) OrdenacaoPath.append(opLiteral);
    }
    const auto acrescentar = [&dir](const QString& nivel) {
        if (!dir.endsWith(QLatin1Char('/'))) dir += QLatin1Char('/');
        dir += nivel;
    };
    for (TTagOrdenacaoPath item : OrdenacaoPath) {
        switch (item) {
        case opCNPJ: {
            QString digitos = Validador::DocumentoLimpo(cnpj);
            // The certificate's CNPJ, loaded now when it is configured and not loaded yet; no level when
            // there is none to load.
            if (digitos.isEmpty()) {
                TDFeSSL& ssl = FConfiguracoes.SSL();
                try {
                    // A failure to read the certificate is not an error here: the CNPJ level is
                    // simply left out.
                    digitos = Validador::DocumentoLimpo(ssl.CertCNPJ());
                } catch (const std::exception&) {
                    digitos.clear();
                }
            }
            if (!digitos.isEmpty()) acrescentar(digitos);
            break;
        }
        case opIE: {
            // An IE with no digits adds no level.
            const QString digitos = Texto::SomenteNumeros(ie);
            if (!digitos.isEmpty()) acrescentar(digitos);
            break;
        }
        case opModelo: {
            QString modelo = modeloDescr;
            if (modelo.isEmpty() && FConfiguracoes.Owner())
                modelo = FConfiguracoes.Owner()->GetNomeModeloDFe();
            // Unlike the other levels, an empty model still goes through acrescentar, which then
            // adds only a '/'.
            acrescentar(modelo);
            break;
        }
        case opData: {
            // An invalid date falls back to today. With year and month on, the levels are "yyyy"
            // then "MM"; with month alone, a single "yyyyMM"; the day adds "dd" under the month
            // level.
            const QDate dia = data.isValid() ? data.date() : QDate::currentDate();
            const QString ano = QString::number(dia.year()).rightJustified(4, QLatin1Char('0'));
            const QString mes = QString::number(dia.month()).rightJustified(2, QLatin1Char('0'));
            if (FSepararPorAno) acrescentar(ano);
            if (FSepararPorMes) {
                acrescentar(FSepararPorAno ? mes : ano + mes);
                if (FSepararPorDia)
                    acrescentar(QString::number(dia.day()).rightJustified(2, QLatin1Char('0')));
            }
            break;
        }
        case opLiteral:
            // Skipped when dir already ends with the literal, so a base that already names it is
            // not doubled.
            if (!aLiteral.isEmpty() && !dir.endsWith(aLiteral)) acrescentar(aLiteral);
            break;
        case opNenhum:
            break;
        }
    }
    // A folder that cannot be created raises EVzDFeException instead of returning a path that does
    // not exist.
    if (!QDir(dir).exists() && !QDir().mkpath(dir))
        throw EVzDFeException(QStringLiteral("Não foi possível criar a pasta: %1").arg(dir));
    return dir;
}

// The event-type level is added only when AdicionarLiteral is set; the folder is created either
// way.
QString TArquivosConf::NivelEvento(QString pasta, TdfTpEvento tipoEvento) const {
    if (AdicionarLiteral) {
        if (!pasta.endsWith(QLatin1Char('/'))) pasta += QLatin1Char('/');
        pasta += TpEventoToNome(tipoEvento);
    }
    if (!QDir(pasta).exists() && !QDir().mkpath(pasta))
        throw EVzDFeException(QStringLiteral("Não foi possível criar a pasta: %1").arg(pasta));
    return pasta;
}

QString TArquivosConf::GetPathDownloadBase(const QString& xNome) {
    // The first call fixes the download folder to PathSalvar when none is configured.
    if (DownloadDFe.PathDownload.isEmpty()) DownloadDFe.PathDownload = PathSalvar();
    QString base = DownloadDFe.PathDownload;
    QString nome;
    // Only letters and digits of the name are kept: "A.B Ltda" gives "ABLtda". A name with neither
    // adds no level.
    for (QChar c : xNome)
        if (c.isLetterOrNumber()) nome += c;
    if (DownloadDFe.SepararPorNome && !nome.isEmpty()) base = ComSeparador(base) + nome;
    return base;
}

QString TArquivosConf::GetPathDownload(const QString& xNome, const QString& cnpj, const QString& ie,
                                       const QDateTime& data) {
    // The literal "Down" becomes the last level when AdicionarLiteral is on.
    return GetPath(GetPathDownloadBase(xNome), QStringLiteral("Down"), cnpj, ie, data);
}

QString TArquivosConf::GetPathDownloadEvento(TdfTpEvento tipoEvento, const QString& xNome,
                                             const QString& cnpj, const QString& ie, const QDateTime& data) {
    // The event-type level goes below the "Evento" literal and the other GetPath levels.
    return NivelEvento(GetPath(GetPathDownloadBase(xNome), QStringLiteral("Evento"), cnpj, ie, data),
                       tipoEvento);
}

void TArquivosConf::Assign(const TArquivosConf& o) {
    // Reading o's paths through the getters fills in o's defaults, so the defaults are copied
    // explicitly.
    SetPathSalvar(o.PathSalvar());
    SetPathSchemas(o.PathSchemas());
    SetIniServicos(o.IniServicos());
    Salvar = o.Salvar;
    AdicionarLiteral = o.AdicionarLiteral;
    SepararPorCNPJ = o.SepararPorCNPJ;
    SepararPorIE = o.SepararPorIE;
    SepararPorModelo = o.SepararPorModelo;
    SetSepararPorAno(o.SepararPorAno());
    SetSepararPorMes(o.SepararPorMes());
    SetSepararPorDia(o.SepararPorDia());
    DownloadDFe = o.DownloadDFe;
    OrdenacaoPath = o.OrdenacaoPath;
}

// Everything here belongs to the session section; without one, nothing is written.
void TArquivosConf::GravarIni(TArquivoIni& ini) const {
    const QString s = FConfiguracoes.SessaoIni();
    if (s.isEmpty()) return;
    ini.EscreverTexto(s, QStringLiteral("PathSalvar"), PathSalvar());
    ini.EscreverTexto(s, QStringLiteral("PathSchemas"), PathSchemas());
    ini.EscreverTexto(s, QStringLiteral("IniServicos"), IniServicos());
    ini.EscreverLogico(s, QStringLiteral("SalvarArq"), Salvar);
    ini.EscreverLogico(s, QStringLiteral("AdicionarLiteral"), AdicionarLiteral);
    ini.EscreverLogico(s, QStringLiteral("SepararPorCNPJ"), SepararPorCNPJ);
    ini.EscreverLogico(s, QStringLiteral("SepararPorIE"), SepararPorIE);
    ini.EscreverLogico(s, QStringLiteral("SepararPorModelo"), SepararPorModelo);
    ini.EscreverLogico(s, QStringLiteral("SepararPorAno"), FSepararPorAno);
    ini.EscreverLogico(s, QStringLiteral("SepararPorMes"), FSepararPorMes);
    ini.EscreverLogico(s, QStringLiteral("SepararPorDia"), FSepararPorDia);
    ini.EscreverTexto(s, QStringLiteral("Download.PathDownload"), DownloadDFe.PathDownload);
    ini.EscreverLogico(s, QStringLiteral("Download.SepararPorNome"), DownloadDFe.SepararPorNome);
}

void TArquivosConf::LerIni(const TArquivoIni& ini) {
    const QString s = FConfiguracoes.SessaoIni();
    if (s.isEmpty()) return;
    SetPathSalvar(ini.LerTexto(s, QStringLiteral("PathSalvar"), PathSalvar()));
    SetPathSchemas(ini.LerTexto(s, QStringLiteral("PathSchemas"), PathSchemas()));
    SetIniServicos(ini.LerTexto(s, QStringLiteral("IniServicos"), IniServicos()));
    Salvar = ini.LerLogico(s, QStringLiteral("SalvarArq"), Salvar);
    AdicionarLiteral = ini.LerLogico(s, QStringLiteral("AdicionarLiteral"), AdicionarLiteral);
    SepararPorCNPJ = ini.LerLogico(s, QStringLiteral("SepararPorCNPJ"), SepararPorCNPJ);
    SepararPorIE = ini.LerLogico(s, QStringLiteral("SepararPorIE"), SepararPorIE);
    SepararPorModelo = ini.LerLogico(s, QStringLiteral("SepararPorModelo"), SepararPorModelo);
    // Read as year, month, then day, so the day setter's forcing of months on is applied last and
    // wins.
    SetSepararPorAno(ini.LerLogico(s, QStringLiteral("SepararPorAno"), FSepararPorAno));
    SetSepararPorMes(ini.LerLogico(s, QStringLiteral("SepararPorMes"), FSepararPorMes));
    SetSepararPorDia(ini.LerLogico(s, QStringLiteral("SepararPorDia"), FSepararPorDia));
    DownloadDFe.PathDownload =
        ini.LerTexto(s, QStringLiteral("Download.PathDownload"), DownloadDFe.PathDownload);
    DownloadDFe.SepararPorNome =
        ini.LerLogico(s, QStringLiteral("Download.SepararPorNome"), DownloadDFe.SepararPorNome);
}

// ---- TRespTecConf

TRespTecConf::TRespTecConf(TConfiguracoes& configuracoes) : FConfiguracoes(configuracoes) {}

void TRespTecConf::Assign(const TRespTecConf& o) {
    IdCSRT = o.IdCSRT;
    CSRT = o.CSRT;
}

// Written to the session section only.
void TRespTecConf::GravarIni(TArquivoIni& ini) const {
    const QString s = FConfiguracoes.SessaoIni();
    if (s.isEmpty()) return;
    ini.EscreverInteiro(s, QStringLiteral("IdCSRT"), IdCSRT);
    ini.EscreverTexto(s, QStringLiteral("CSRT"), CSRT);
}

void TRespTecConf::LerIni(const TArquivoIni& ini) {
    const QString s = FConfiguracoes.SessaoIni();
    if (s.isEmpty()) return;
    IdCSRT = ini.LerInteiro(s, QStringLiteral("IdCSRT"), IdCSRT);
    CSRT = ini.LerTexto(s, QStringLiteral("CSRT"), CSRT);
}

// ---- TConfiguracoes

namespace {
// Default factory functions; a TFabrica passed to the other constructor can supply derived group
// types.
std::unique_ptr<TGeralConf> CriarGeral(TConfiguracoes& c) {
    return std::make_unique<TGeralConf>(c);
}
std::unique_ptr<TArquivosConf> CriarArquivos(TConfiguracoes& c) {
    return std::make_unique<TArquivosConf>(c);
}
} // namespace

TConfiguracoes::TConfiguracoes(TVzDFe* dono) : TConfiguracoes(dono, TFabrica{CriarGeral, CriarArquivos}) {}

// Without an owner the configuration creates its own TDFeSSL, before any group, since the group
// setters forward to SSL().
TConfiguracoes::TConfiguracoes(TVzDFe* dono, const TFabrica& fabrica) : FOwner(dono) {
    if (!FOwner) FSSLProprio = std::make_unique<TDFeSSL>();
    FGeral = fabrica.Geral(*this);
    FWebServices = std::make_unique<TWebServicesConf>(*this);
    FCertificados = std::make_unique<TCertificadosConf>(*this);
    FArquivos = fabrica.Arquivos(*this);
    FRespTec = std::make_unique<TRespTecConf>(*this);
}

// The groups are released here, in this order, before the members the body does not reset, so an
// own TDFeSSL is still alive while they are destroyed.
TConfiguracoes::~TConfiguracoes() {
    FGeral.reset();
    FWebServices.reset();
    FCertificados.reset();
    FArquivos.reset();
    FRespTec.reset();
}

// The owner's TDFeSSL when there is an owner, else the one created in the constructor.
TDFeSSL& TConfiguracoes::SSL() const {
    return FOwner ? FOwner->SSL() : *FSSLProprio;
}

// Group order as in the constructor; o's groups must all exist, which its constructor ensures.
void TConfiguracoes::Assign(const TConfiguracoes& o) {
    FGeral->Assign(*o.FGeral);
    FWebServices->Assign(*o.FWebServices);
    FCertificados->Assign(*o.FCertificados);
    FArquivos->Assign(*o.FArquivos);
    FRespTec->Assign(*o.FRespTec);
}

void TConfiguracoes::GravarIni(TArquivoIni& ini) const {
    FGeral->GravarIni(ini);
    FWebServices->GravarIni(ini);
    FCertificados->GravarIni(ini);
    FArquivos->GravarIni(ini);
    FRespTec->GravarIni(ini);
}

// General is read first so its library settings reach SSL before the web-service and certificate
// values.
void TConfiguracoes::LerIni(const TArquivoIni& ini) {
    FGeral->LerIni(ini);
    FWebServices->LerIni(ini);
    FCertificados->LerIni(ini);
    FArquivos->LerIni(ini);
    FRespTec->LerIni(ini);
}

// A missing file throws; a file that exists but does not open leaves Params unchanged. Lines are
// split on LF or CRLF.
void TConfiguracoes::LerParams(const QString& nomeArquivo) {
    QFile f(nomeArquivo);
    if (!f.exists())
        throw EVzDFeException(QStringLiteral("Arquivo de Parâmetro não encontrado: ") + nomeArquivo);
    if (f.open(QIODevice::ReadOnly))
        FWebServices->Params =
            QString::fromUtf8(f.readAll()).split(QRegularExpression(QStringLiteral("\r?\n")));
}
