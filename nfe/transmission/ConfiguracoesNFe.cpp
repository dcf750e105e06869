/*
 * NFe layer over the general configuration. TGeralConfNFe adds the CSC pair and the model and
 * version options. TArquivosConfNFe adds the NFe, Inu and event folders. TConfiguracoesNFe passes
 * both to the base through the factory, so Geral() and Arquivos() hold these subclasses. Each
 * Assign copies the base part first, then the extra fields only when the source is the same
 * subclass. GravarIni and LerIni handle the base first, then the extra keys in the SessaoIni
 * section, and skip them when that name is empty.
 */
#include "nfe/transmission/ConfiguracoesNFe.h"

#include "nfe/transmission/VzDFe.h"
#include "platform/core/ArquivoIni.h"
#include "platform/crypto/CofreSegredos.h"

// The text is trimmed and parsed, and anything that is not a positive number becomes 0. The result
// is padded to six digits and cut to six: "12" gives "000012", "abc" gives "000000", and "1234567"
// gives "123456". The early return compares the raw input with the stored padded form, so "12"
// given twice is parsed both times.
void TGeralConfNFe::SetIdCSC(const QString& valor) {
    if (valor == FIdCSC) return;
    bool ok = false;
    const qlonglong numero = valor.trimmed().toLongLong(&ok);
    FIdCSC = QString::number(ok && numero > 0 ? numero : 0).rightJustified(6, QLatin1Char('0')).left(6);
}

// The stored value is trimmed, so " abc" given again still differs from the stored "abc" and is
// trimmed again.
void TGeralConfNFe::SetCSC(const QString& valor) {
    if (valor == FCSC) return;
    FCSC = valor.trimmed();
}

// When the source is a plain TGeralConf, only the base part is copied. The setters are used so
// that the id is padded and the CSC trimmed as on direct input.
void TGeralConfNFe::Assign(const TGeralConf& origem) {
    TGeralConf::Assign(origem);
    const auto* o = dynamic_cast<const TGeralConfNFe*>(&origem);
    if (!o) return;
    SetModeloDF(o->ModeloDF());
    VersaoDF = o->VersaoDF;
    AtualizarXMLCancelado = o->AtualizarXMLCancelado;
    SetIdCSC(o->IdCSC());
    SetCSC(o->CSC());
    VersaoQRCode = o->VersaoQRCode;
    CamposFatObrigatorios = o->CamposFatObrigatorios;
    ForcarGerarTagRejeicao938 = o->ForcarGerarTagRejeicao938;
}

void TGeralConfNFe::GravarIni(TArquivoIni& ini) const {
    TGeralConf::GravarIni(ini);
    const QString s = FConfiguracoes.SessaoIni();
    if (s.isEmpty()) return;
    ini.EscreverTexto(s, QStringLiteral("IdCSC"), FIdCSC);
    // The CSC is the user's secret: sealed with this seat's key.
    ini.EscreverTexto(s, QStringLiteral("CSC"),
                      FCSC.isEmpty() ? QString() : CofreSegredos::Selar(FCSC.toUtf8()));
    ini.EscreverInteiro(s, QStringLiteral("ModeloDF"), FModeloDF);
    ini.EscreverInteiro(s, QStringLiteral("VersaoDF"), VersaoDF);
    ini.EscreverLogico(s, QStringLiteral("AtualizarXMLCancelado"), AtualizarXMLCancelado);
    ini.EscreverInteiro(s, QStringLiteral("VersaoQRCode"), VersaoQRCode);
    ini.EscreverLogico(s, QStringLiteral("CamposFatObrigatorios"), CamposFatObrigatorios);
    // LerIni reads the same key, so the value makes the round trip under this name.
    ini.EscreverInteiro(s, QStringLiteral("TagNT2018005"), ForcarGerarTagRejeicao938);
}

void TGeralConfNFe::LerIni(const TArquivoIni& ini) {
    TGeralConf::LerIni(ini);
    const QString s = FConfiguracoes.SessaoIni();
    if (s.isEmpty()) return;
    // Each read takes the current value as its default, so a key missing from the file leaves that
    // setting as it is.
    SetIdCSC(ini.LerTexto(s, QStringLiteral("IdCSC"), FIdCSC));
    // An old file holds the CSC in plain text.
    const QString csc = ini.LerTexto(s, QStringLiteral("CSC"), FCSC);
    QByteArray aberto;
    // Only a sealed value is opened. Any other text is taken as the CSC itself.
    if (CofreSegredos::EhSelado(csc)) CofreSegredos::Abrir(csc, aberto);
    SetCSC(CofreSegredos::EhSelado(csc) ? QString::fromUtf8(aberto) : csc);
    // The integer goes through SetModeloDF, like a value set directly.
    SetModeloDF(TdfModeloDF(ini.LerInteiro(s, QStringLiteral("ModeloDF"), FModeloDF)));
    VersaoDF = TdfVersaoDF(ini.LerInteiro(s, QStringLiteral("VersaoDF"), VersaoDF));
    AtualizarXMLCancelado = ini.LerLogico(s, QStringLiteral("AtualizarXMLCancelado"), AtualizarXMLCancelado);
    VersaoQRCode = TdfVersaoQrCode(ini.LerInteiro(s, QStringLiteral("VersaoQRCode"), VersaoQRCode));
    CamposFatObrigatorios = ini.LerLogico(s, QStringLiteral("CamposFatObrigatorios"), CamposFatObrigatorios);
    ForcarGerarTagRejeicao938 =
        TForcarGeracaoTag(ini.LerInteiro(s, QStringLiteral("TagNT2018005"), ForcarGerarTagRejeicao938));
}

// 55 gives "NFe", 65 gives "NFCe", and 0 asks the owner for the model name, or uses "NFe" without
// an owner. Any other number leaves modelo empty. The same text serves as both the literal and the
// model level.
QString TArquivosConfNFe::GetPathNFe(const QDateTime& data, const QString& cnpj, const QString& ie,
                                     int modeloDF) {
    QString modelo;
    if (modeloDF == 55)
        modelo = QStringLiteral("NFe");
    else if (modeloDF == 65)
        modelo = QStringLiteral("NFCe");
    else if (modeloDF == 0)
        modelo = FConfiguracoes.Owner() ? FConfiguracoes.Owner()->GetNomeModeloDFe() : QStringLiteral("NFe");
    return GetPath(PathNFe, modelo, cnpj, ie, data, modelo);
}

// No date is passed, only the CNPJ and IE.
QString TArquivosConfNFe::GetPathInu(const QString& cnpj, const QString& ie) {
    return GetPath(PathInu, QStringLiteral("Inu"), cnpj, ie);
}

QString TArquivosConfNFe::GetPathEvento(TdfTpEvento tipoEvento, const QString& cnpj, const QString& ie,
                                        const QDateTime& data) {
    // The folder is computed first, then NivelEvento adds the event's name as a further level when
    // AdicionarLiteral is on.
    return NivelEvento(GetPath(PathEvento, QStringLiteral("Evento"), cnpj, ie, data), tipoEvento);
}

// As in TGeralConfNFe::Assign, a base-only source copies just the base fields.
void TArquivosConfNFe::Assign(const TArquivosConf& origem) {
    TArquivosConf::Assign(origem);
    const auto* o = dynamic_cast<const TArquivosConfNFe*>(&origem);
    if (!o) return;
    EmissaoPathNFe = o->EmissaoPathNFe;
    SalvarEvento = o->SalvarEvento;
    SalvarApenasNFeProcessadas = o->SalvarApenasNFeProcessadas;
    NormatizarMunicipios = o->NormatizarMunicipios;
    PathNFe = o->PathNFe;
    PathInu = o->PathInu;
    PathEvento = o->PathEvento;
    PathArquivoMunicipios = o->PathArquivoMunicipios;
}

void TArquivosConfNFe::GravarIni(TArquivoIni& ini) const {
    TArquivosConf::GravarIni(ini);
    const QString s = FConfiguracoes.SessaoIni();
    if (s.isEmpty()) return;
    ini.EscreverLogico(s, QStringLiteral("SalvarEvento"), SalvarEvento);
    ini.EscreverLogico(s, QStringLiteral("SalvarApenasNFeProcessadas"), SalvarApenasNFeProcessadas);
    ini.EscreverLogico(s, QStringLiteral("EmissaoPathNFe"), EmissaoPathNFe);
    ini.EscreverLogico(s, QStringLiteral("NormatizarMunicipios"), NormatizarMunicipios);
    ini.EscreverTexto(s, QStringLiteral("PathNFe"), PathNFe);
    ini.EscreverTexto(s, QStringLiteral("PathInu"), PathInu);
    ini.EscreverTexto(s, QStringLiteral("PathEvento"), PathEvento);
    ini.EscreverTexto(s, QStringLiteral("PathArquivoMunicipios"), PathArquivoMunicipios);
}

void TArquivosConfNFe::LerIni(const TArquivoIni& ini) {
    TArquivosConf::LerIni(ini);
    const QString s = FConfiguracoes.SessaoIni();
    if (s.isEmpty()) return;
    SalvarEvento = ini.LerLogico(s, QStringLiteral("SalvarEvento"), SalvarEvento);
    SalvarApenasNFeProcessadas =
        ini.LerLogico(s, QStringLiteral("SalvarApenasNFeProcessadas"), SalvarApenasNFeProcessadas);
    EmissaoPathNFe = ini.LerLogico(s, QStringLiteral("EmissaoPathNFe"), EmissaoPathNFe);
    NormatizarMunicipios = ini.LerLogico(s, QStringLiteral("NormatizarMunicipios"), NormatizarMunicipios);
    PathNFe = ini.LerTexto(s, QStringLiteral("PathNFe"), PathNFe);
    PathInu = ini.LerTexto(s, QStringLiteral("PathInu"), PathInu);
    PathEvento = ini.LerTexto(s, QStringLiteral("PathEvento"), PathEvento);
    PathArquivoMunicipios = ini.LerTexto(s, QStringLiteral("PathArquivoMunicipios"), PathArquivoMunicipios);
}

namespace {
// The base constructor calls these through TFabrica, so the NFe subclasses are built in place of
// the base defaults.
std::unique_ptr<TGeralConf> CriarGeralNFe(TConfiguracoes& c) {
    return std::make_unique<TGeralConfNFe>(c);
}
std::unique_ptr<TArquivosConf> CriarArquivosNFe(TConfiguracoes& c) {
    return std::make_unique<TArquivosConfNFe>(c);
}
} // namespace

// The section name is set after the base constructor, so later GravarIni and LerIni calls use
// "NFe". The resource name also selects the default IniServicos file name.
TConfiguracoesNFe::TConfiguracoesNFe(TVzDFe* dono)
    : TConfiguracoes(dono, TFabrica{CriarGeralNFe, CriarArquivosNFe}) {
    FPSessaoIni = QStringLiteral("NFe");
    WebServices().ResourceName = QStringLiteral("VIDuVUrAdaderiv");
}
