/*
 * Fills a TNFe from NF-e XML through a TLeitor. LerXml first reads and checks the Id and versao
 * attributes of infNFe. It then walks the groups in layout order; each Ler method positions the
 * reader with Extrai and takes its fields through typed helpers such as Texto, Inteiro, Valor,
 * Real, Data and Codigo. The version stored in the document decides which tags are read: some only
 * below 3, some from 3 on, some from 4 on. Repeated groups go through LerLista, which clears the
 * target list and appends one item per occurrence. The product lines may be read from a copy of
 * the text without the CR LF pairs between their tags, and the loaded text is put back afterwards.
 */
#include "nfe/document/NFeR.h"

#include "nfe/document/NFe.h"
#include "nfe/document/VzDFeException.h"
#include "platform/core/Excecoes.h"
#include "platform/core/Texto.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <type_traits>
#include <utility>

namespace {

// A number the document cannot do without: empty or anything but an integer is a conversion error.
int InteiroEstrito(const QString& texto) {
    // Surrounding spaces are trimmed first, so " 12 " gives 12. An empty text or "1.5" throws
    // EVeloraErro quoting the untrimmed text.
    bool ok = false;
    const int valor = texto.trimmed().toInt(&ok);
    if (!ok) throw EVeloraErro(QStringLiteral("'%1' não é um valor inteiro válido").arg(texto));
    return valor;
}

// Builds the error but does not throw it; callers write throw ValorInvalido(...), and the message
// names the tag and the offending text.
EVeloraErro ValorInvalido(const char* tag, const QString& texto) {
    return EVeloraErro(
        QStringLiteral("Tag <%1> com valor numérico inválido: %2").arg(QLatin1String(tag), texto));
}

// True when any ASCII digit appears. LerXml uses it to refuse an Id that is missing, empty or has
// no digit at all.
bool TemDigito(const QString& texto) {
    return std::any_of(texto.begin(), texto.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// Where the product lines start and end, when a CR LF pair lies between them. The marks are ASCII, so the
// text and its UTF-8 give the same answer.
template <typename V> std::optional<std::pair<qsizetype, qsizetype>> LinhasComQuebras(V texto) {
    using Marca = std::conditional_t<std::is_same_v<V, QByteArrayView>, QByteArrayView, QLatin1StringView>;
    using Letra = std::remove_const_t<typename V::value_type>;
    // The trailing space in "<det " keeps "<detPag" and "<detExport" from matching, so the search
    // starts at the first product line.
    const qsizetype inicio = texto.indexOf(Marca("<det "));
    if (inicio < 0) return std::nullopt;
    // Most files have no CR at all: a search for one character finds that out at a fraction of the cost.
    qsizetype primeira = texto.indexOf(Letra(u'\r'), inicio);
    // A lone CR, or a CR in the last position, is passed over; only a CR directly followed by LF
    // counts as a break.
    while (primeira >= 0 && (primeira + 1 >= texto.size() || texto[primeira + 1] != Letra(u'\n')))
        primeira = texto.indexOf(Letra(u'\r'), primeira + 1);
    if (primeira < 0) return std::nullopt;
    // The end is the first "<total" after the first line. A pair found at or after it lies outside
    // the lines and gives no range.
    const qsizetype fim = texto.indexOf(Marca("<total"), inicio);
    // For example, with inicio 100 and fim 900, a CR LF at 450 gives (100, 900), while one found
    // only at 950 gives nullopt.
    if (fim < 0 || primeira >= fim) return std::nullopt;
    return std::pair(inicio, fim);
}

// The text with the CR LF pairs inside the contents of the product lines removed, as those lines have
// always been read (an infAdProd written over several lines becomes one); empty when there are none.
QString SemQuebrasNasLinhas(const QString& texto) {
    // No range means nothing to remove, and the empty result tells LerDet to keep the text already
    // loaded.
    const auto linhas = LinhasComQuebras(QStringView(texto));
    if (!linhas) return {};
    const auto [inicio, fim] = *linhas;
    QString resultado;
    resultado.reserve(texto.size());
    // Everything before the first line is copied as is; from fim on it is copied as is again
    // below.
    resultado += QStringView(texto).left(inicio);
    // Only between tags: a line break that separates two attributes must stay.
    bool dentroDaTag = false;
    // dentroDaTag flips on '<' and '>'. So <infAdProd>a CR LF b</infAdProd> becomes
    // <infAdProd>ab</infAdProd>, and the pairs between a </det> and the next <det are dropped as
    // well.
    for (qsizetype i = inicio; i < fim; ++i) {
        const QChar c = texto[i];
        if (c == u'<')
            dentroDaTag = true;
        else if (c == u'>')
            dentroDaTag = false;
        else if (!dentroDaTag && c == u'\r' && i + 1 < fim && texto[i + 1] == u'\n') {
            // ++i together with continue skips both characters of the pair. The i + 1 < fim test
            // keeps a CR just before fim in place.
            ++i;
            continue;
        }
        resultado += c;
    }
    resultado += QStringView(texto).mid(fim);
    return resultado;
}

// The money fields of the groups that hold little else, each with its tag.
constexpr TNFeRValor<TICMS> ValoresICMS[] = {{&TICMS::pRedBC, "pRedBC"},
                                             {&TICMS::vBC, "vBC"},
                                             {&TICMS::pICMS, "pICMS"},
                                             {&TICMS::vICMSOp, "vICMSOp"},
                                             {&TICMS::pDif, "pDif"},
                                             {&TICMS::vICMSDif, "vICMSDif"},
                                             {&TICMS::vICMS, "vICMS"},
                                             {&TICMS::vBCFCP, "vBCFCP"},
                                             {&TICMS::pFCP, "pFCP"},
                                             {&TICMS::vFCP, "vFCP"},
                                             {&TICMS::pMVAST, "pMVAST"},
                                             {&TICMS::pRedBCST, "pRedBCST"},
                                             {&TICMS::vBCST, "vBCST"},
                                             {&TICMS::pICMSST, "pICMSST"},
                                             {&TICMS::vICMSST, "vICMSST"},
                                             {&TICMS::vBCFCPST, "vBCFCPST"},
                                             {&TICMS::pFCPST, "pFCPST"},
                                             {&TICMS::vFCPST, "vFCPST"},
                                             {&TICMS::pBCOp, "pBCOp"},
                                             {&TICMS::vBCSTRet, "vBCSTRet"},
                                             {&TICMS::vICMSSTRet, "vICMSSTRet"},
                                             {&TICMS::vICMSDeson, "vICMSDeson"},
                                             {&TICMS::vBCFCPSTRet, "vBCFCPSTRet"},
                                             {&TICMS::pFCPSTRet, "pFCPSTRet"},
                                             {&TICMS::vFCPSTRet, "vFCPSTRet"},
                                             {&TICMS::pST, "pST"},
                                             {&TICMS::pCredSN, "pCredSN"},
                                             {&TICMS::vCredICMSSN, "vCredICMSSN"},
                                             {&TICMS::vBCSTDest, "vBCSTDest"},
                                             {&TICMS::vICMSSTDest, "vICMSSTDest"},
                                             {&TICMS::pRedBCEfet, "pRedBCEfet"},
                                             {&TICMS::vBCEfet, "vBCEfet"},
                                             {&TICMS::pICMSEfet, "pICMSEfet"},
                                             {&TICMS::vICMSEfet, "vICMSEfet"},
                                             {&TICMS::vICMSSubstituto, "vICMSSubstituto"}};

// Each entry pairs a member with its tag. LerValores reads them in this order, each through Valor,
// so an unreadable value stops at that entry.
constexpr TNFeRValor<TICMSUFDest> ValoresICMSUFDest[] = {
    {&TICMSUFDest::vBCUFDest, "vBCUFDest"},      {&TICMSUFDest::vBCFCPUFDest, "vBCFCPUFDest"},
    {&TICMSUFDest::pFCPUFDest, "pFCPUFDest"},    {&TICMSUFDest::pICMSUFDest, "pICMSUFDest"},
    {&TICMSUFDest::pICMSInter, "pICMSInter"},    {&TICMSUFDest::pICMSInterPart, "pICMSInterPart"},
    {&TICMSUFDest::vFCPUFDest, "vFCPUFDest"},    {&TICMSUFDest::vICMSUFDest, "vICMSUFDest"},
    {&TICMSUFDest::vICMSUFRemet, "vICMSUFRemet"}};

// The ICMSTot totals, read in one pass once LerTotal has found ICMSTot.
constexpr TNFeRValor<TICMSTot> ValoresICMSTot[] = {{&TICMSTot::vBC, "vBC"},
                                                   {&TICMSTot::vICMS, "vICMS"},
                                                   {&TICMSTot::vICMSDeson, "vICMSDeson"},
                                                   {&TICMSTot::vFCPUFDest, "vFCPUFDest"},
                                                   {&TICMSTot::vICMSUFDest, "vICMSUFDest"},
                                                   {&TICMSTot::vICMSUFRemet, "vICMSUFRemet"},
                                                   {&TICMSTot::vFCP, "vFCP"},
                                                   {&TICMSTot::vBCST, "vBCST"},
                                                   {&TICMSTot::vST, "vST"},
                                                   {&TICMSTot::vFCPST, "vFCPST"},
                                                   {&TICMSTot::vFCPSTRet, "vFCPSTRet"},
                                                   {&TICMSTot::vProd, "vProd"},
                                                   {&TICMSTot::vFrete, "vFrete"},
                                                   {&TICMSTot::vSeg, "vSeg"},
                                                   {&TICMSTot::vDesc, "vDesc"},
                                                   {&TICMSTot::vII, "vII"},
                                                   {&TICMSTot::vIPI, "vIPI"},
                                                   {&TICMSTot::vIPIDevol, "vIPIDevol"},
                                                   {&TICMSTot::vPIS, "vPIS"},
                                                   {&TICMSTot::vCOFINS, "vCOFINS"},
                                                   {&TICMSTot::vOutro, "vOutro"},
                                                   {&TICMSTot::vNF, "vNF"},
                                                   {&TICMSTot::vTotTrib, "vTotTrib"}};

// The retained-tax totals of retTrib, read the same way.
constexpr TNFeRValor<TretTrib> ValoresretTrib[] = {
    {&TretTrib::vRetPIS, "vRetPIS"},   {&TretTrib::vRetCOFINS, "vRetCOFINS"},
    {&TretTrib::vRetCSLL, "vRetCSLL"}, {&TretTrib::vBCIRRF, "vBCIRRF"},
    {&TretTrib::vIRRF, "vIRRF"},       {&TretTrib::vBCRetPrev, "vBCRetPrev"},
    {&TretTrib::vRetPrev, "vRetPrev"}};

// The tag string, not the member name, is what is searched: vBc is filled from <vBC>.
constexpr TNFeRValor<TII> ValoresII[] = {
    {&TII::vBc, "vBC"}, {&TII::vDespAdu, "vDespAdu"}, {&TII::vII, "vII"}, {&TII::vIOF, "vIOF"}};

constexpr TNFeRValor<TPIS> ValoresPIS[] = {{&TPIS::vBC, "vBC"},
                                           {&TPIS::pPIS, "pPIS"},
                                           {&TPIS::vPIS, "vPIS"},
                                           {&TPIS::qBCProd, "qBCProd"},
                                           {&TPIS::vAliqProd, "vAliqProd"}};

// pPis and vBc are likewise filled from the tags pPIS and vBC.
constexpr TNFeRValor<TPISST> ValoresPISST[] = {{&TPISST::vBc, "vBC"},
                                               {&TPISST::pPis, "pPIS"},
                                               {&TPISST::qBCProd, "qBCProd"},
                                               {&TPISST::vAliqProd, "vAliqProd"},
                                               {&TPISST::vPIS, "vPIS"}};

constexpr TNFeRValor<TCOFINS> ValoresCOFINS[] = {{&TCOFINS::vBC, "vBC"},
                                                 {&TCOFINS::pCOFINS, "pCOFINS"},
                                                 {&TCOFINS::qBCProd, "qBCProd"},
                                                 {&TCOFINS::vAliqProd, "vAliqProd"},
                                                 {&TCOFINS::vCOFINS, "vCOFINS"}};

constexpr TNFeRValor<TCOFINSST> ValoresCOFINSST[] = {{&TCOFINSST::vBC, "vBC"},
                                                     {&TCOFINSST::pCOFINS, "pCOFINS"},
                                                     {&TCOFINSST::qBCProd, "qBCProd"},
                                                     {&TCOFINSST::vAliqProd, "vAliqProd"},
                                                     {&TCOFINSST::vCOFINS, "vCOFINS"}};

} // namespace

// The reader writes straight into AOwner, so the document must outlive the reader.
TNFeR::TNFeR(TNFe& AOwner) : FNFe(AOwner) {}

// Reads the version from the document, so it only holds the file's value after LerXml has stored
// it; before that it gives 2.
double TNFeR::Versao() const {
    return FNFe.infNFe.GetVersao();
}

// The invoice's groups are looked for inside its infNFe (the reader's level 1), never elsewhere in the text:
// a line or an instalment put in a signature or in the protocol is no part of what was signed.
bool TNFeR::Extrai(int Nivel, const TLeitor::TTag& Tag, int Item) {
    // Nivel is the parent's level. For example, Extrai(1, "ide") searches level 2, inside the
    // infNFe that AbrirInfNFe opened at level 1. Item picks the occurrence; LerLista counts it
    // from 1.
    return FLeitor.Localizar(Nivel + 1, Tag, Item);
}

void TNFeR::AbrirInfNFe() {
    // LerDet calls this again after every SetArquivo, so that level 1 refers to the text that is
    // loaded at that moment.
    FLeitor.Localizar(1, "infNFe");
}

QString TNFeR::Texto(const TLeitor::TTag& Tag) {
    return FLeitor.rTexto(Tag);
}

QString TNFeR::Esp(const TLeitor::TTag& Tag) {
    return FLeitor.rCampo(tcEsp, Tag).AsString();
}

int TNFeR::Inteiro(const TLeitor::TTag& Tag) {
    return FLeitor.rCampo(tcInt, Tag).AsInteger();
}

// A number that does not read, or does not fit its field, stops the reading: taken as zero it would
// change the document's values without a word.
Currency TNFeR::Valor(const TLeitor::TTag& Tag) {
    // An empty text, as for an absent tag, gives the default Currency, so optional money fields
    // cost nothing. Any other text must pass Currency::Parse, or the reading stops with
    // ValorInvalido naming the tag.
    TLeitor::TTextoCurto espaco;
    const QString texto = FLeitor.rCampoTransitorio(Tag, espaco);
    if (texto.isEmpty()) return {};
    bool ok = false;
    const Currency valor = Currency::Parse(texto, &ok);
    if (!ok) throw ValorInvalido(Tag.Nome(), texto);
    return valor;
}

double TNFeR::Real(const TLeitor::TTag& Tag) {
    TLeitor::TTextoCurto espaco;
    const QString texto = FLeitor.rCampoTransitorio(Tag, espaco);
    if (texto.isEmpty()) return 0;
    // NaN is passed as the fallback, so a text TextoParaReal cannot read comes back as NaN and
    // throws. An empty text gives 0.
    const double valor = Texto::TextoParaReal(texto, qQNaN());
    if (std::isnan(valor)) throw ValorInvalido(Tag.Nome(), texto);
    return valor;
}

QDateTime TNFeR::Data(const TLeitor::TTag& Tag) {
    // Data, DataHora and Hora differ only in the field kind handed to rCampo; NFeRDataHora turns
    // each result into a QDateTime.
    return NFeRDataHora(FLeitor.rCampo(tcDat, Tag));
}

QDateTime TNFeR::DataHora(const TLeitor::TTag& Tag) {
    return NFeRDataHora(FLeitor.rCampo(tcDatHor, Tag));
}

QDateTime TNFeR::Hora(const TLeitor::TTag& Tag) {
    return NFeRDataHora(FLeitor.rCampo(tcHor, Tag));
}

QString TNFeR::CNPJCPF() {
    return FLeitor.rCampoCNPJCPF();
}

// Each member listed in Campos is overwritten in table order. A failing value throws, and the
// members after it keep what they held.
template <typename G, std::size_t N> void TNFeR::LerValores(G& Grupo, const TNFeRValor<G> (&Campos)[N]) {
    for (const TNFeRValor<G>& campo : Campos)
        Grupo.*campo.Membro = Valor(campo.Tag);
}

// A repeated group: the list is cleared, then one item per occurrence of Tag at Nivel, filled by Preencher.
template <typename L, typename F>
void TNFeR::LerLista(L& Lista, int Nivel, const TLeitor::TTag& Tag, F Preencher) {
    // Clearing first means that reading into a document that already has items does not append to
    // the old ones.
    Lista.Clear();
    // The loop ends at the first occurrence Extrai does not find: three dup elements give items 1
    // to 3, and the fourth search stops it. Preencher runs after Extrai has positioned the reader
    // on that occurrence.
    for (int item = 1; Extrai(Nivel, Tag, item); ++item)
        Preencher(Lista.New());
}

// An enumeration from its code; a code outside the table gives the converter's answer, never an error.
template <typename E> E TNFeR::Codigo(E (*Conversor)(bool&, const QString&), const TLeitor::TTag& Tag) {
    bool ok = false;
    TLeitor::TTextoCurto espaco;
    // The converter's ok flag is dropped, so an empty or unknown code silently becomes whatever
    // the converter returns for it.
    return Conversor(ok, FLeitor.rCampoTransitorio(Tag, espaco));
}

// An enumeration whose code is read as a number first, so that "01" and "1" are the same code.
template <typename E>
E TNFeR::CodigoNumerico(E (*Conversor)(bool&, const QString&), const TLeitor::TTag& Tag) {
    bool ok = false;
    // The field is read as tcInt and handed over in its string form, so "01" and "1" reach the
    // converter alike.
    return Conversor(ok, FLeitor.rCampo(tcInt, Tag).AsString());
}

bool TNFeR::LerXml() {
    // Everything starts again from the whole loaded text, before the infNFe attributes are
    // searched.
    FLeitor.VoltarAoArquivo();
    FNFe.infNFe.ID = FLeitor.rAtributo(QStringLiteral("Id="), QStringLiteral("infNFe")).AsString();
    // Stops before any group is read, so a document refused here keeps only the ID just stored.
    if (!TemDigito(FNFe.infNFe.ID)) throw EVzDFeException(QStringLiteral("Não encontrei o atributo: Id"));
    QString versao = FLeitor.rAtributo(QStringLiteral("versao="), QStringLiteral("infNFe")).AsString();
    bool ok = false;
    // A decimal comma is accepted, so "4,00" reads as 4. An empty text, a word or a non-finite
    // number throws.
    const double numero = versao.replace(u',', u'.').toDouble(&ok);
    if (!ok || !std::isfinite(numero))
        throw EVzDFeException(QStringLiteral("Não encontrei o atributo: versao"));
    // Stored before any group is read, because the Ler methods choose their tags by Versao().
    FNFe.infNFe.SetVersao(numero);

    // The order matters: LerIde has to come before LerDet, because LerImposto's IPI default reads
    // Ide.tpNF. The groups after LerDet rely on it having restored the loaded text and reopened
    // infNFe.
    AbrirInfNFe();
    LerIde();
    LerEmit();
    LerAvulsa();
    LerDest();
    LerLocal("retirada", FNFe.Retirada);
    LerLocal("entrega", FNFe.Entrega);
    LerAutXML();
    LerDet();
    LerTotal();
    LerTransp();
    LerCobr();
    LerPag();
    LerInfAdic();
    LerExporta();
    LerCompra();
    LerCana();
    LerInfRespTec();
    LerInfNFeSupl();
    LerAssinaturaEProtocolo();
    return true;
}

void TNFeR::LerIde() {
    // Without ide, Ide keeps its current values, defaults included.
    if (!Extrai(1, "ide")) return;
    TIde& ide = FNFe.Ide;
    ide.cUF = Inteiro("cUF");
    ide.cNF = Inteiro("cNF");
    // A key without its numeric code is told apart from a code of zero.
    if (ide.cNF == 0) ide.cNF = -2;
    ide.natOp = Texto("natOp");
    ide.indPag = Codigo(StrToIndicadorPagamento, "indPag");
    ide.modelo = Inteiro("mod");
    ide.serie = Inteiro("serie");
    ide.nNF = Inteiro("nNF");
    // Below 3 the date and time are separate tags. From 3 on, dhEmi and dhSaiEnt carry both, and
    // hSaiEnt is left untouched.
    if (Versao() < 3) {
        ide.dEmi = Data("dEmi");
        ide.dSaiEnt = Data("dSaiEnt");
        ide.hSaiEnt = Hora("hSaiEnt");
    } else {
        ide.dEmi = DataHora("dhEmi");
        ide.dSaiEnt = DataHora("dhSaiEnt");
    }
    ide.tpNF = Codigo(StrTotpNF, "tpNF");
    // idDest, indFinal and indPres are read from 3 on; older layouts keep the defaults.
    if (Versao() >= 3) ide.idDest = Codigo(StrToDestinoOperacao, "idDest");
    ide.cMunFG = Inteiro("cMunFG");
    ide.tpImp = Codigo(StrToTipoImpressao, "tpImp");
    ide.tpEmis = Codigo(StrToTipoEmissao, "tpEmis");
    ide.cDV = Inteiro("cDV");
    ide.tpAmb = Codigo(StrToTipoAmbiente, "tpAmb");
    ide.finNFe = Codigo(StrToFinalidadeNFe, "finNFe");
    if (Versao() >= 3) {
        ide.indFinal = Codigo(StrToConsumidorFinal, "indFinal");
        ide.indPres = Codigo(StrToPresencaComprador, "indPres");
    }
    ide.procEmi = Codigo(StrToProcessoEmissao, "procEmi");
    ide.verProc = Texto("verProc");
    // dhCont and xJust are read for every version; when absent they come back empty.
    ide.dhCont = DataHora("dhCont");
    ide.xJust = Texto("xJust");
    LerNFref();
}

// The fields of refNF, refNFP and refECF are read from the whole NFref, so mod, cUF, serie and nNF come
// from the first such element of it.
void TNFeR::LerNFref() {
    TNFrefCollection& lista = FNFe.Ide.NFref;
    // NFref lies at level 3, inside ide.
    LerLista(lista, 2, "NFref", [&](TNFrefCollectionItem& ref) {
        ref.refNFe = Esp("refNFe");
        // The refNF text only serves to tell whether the group has content; without it, RefNF
        // keeps its defaults.
        if (!Esp("refNF").trimmed().isEmpty()) {
            ref.RefNF.cUF = Inteiro("cUF");
            ref.RefNF.AAMM = Esp("AAMM");
            ref.RefNF.CNPJ = Esp("CNPJ");
            ref.RefNF.modelo = Inteiro("mod");
            ref.RefNF.serie = Inteiro("serie");
            ref.RefNF.nNF = Inteiro("nNF");
        }
        if (!Esp("refNFP").trimmed().isEmpty()) {
            ref.RefNFP.cUF = Inteiro("cUF");
            ref.RefNFP.AAMM = Esp("AAMM");
            ref.RefNFP.CNPJCPF = CNPJCPF();
            ref.RefNFP.IE = Esp("IE");
            // mod goes through Inteiro and back to decimal text, so "04" is stored as "4".
            ref.RefNFP.modelo = QString::number(Inteiro("mod"));
            ref.RefNFP.serie = Inteiro("serie");
            ref.RefNFP.nNF = Inteiro("nNF");
        }
        ref.refCTe = Esp("refCTe");
        // RefECF is filled on every NFref, whether or not refECF is present; an unknown mod gives
        // the converter's answer.
        ref.RefECF.modelo = Codigo(StrToECFModRef, "mod");
        ref.RefECF.nECF = Texto("nECF");
        ref.RefECF.nCOO = Texto("nCOO");
    });
}

// Reads at the position the caller has set: enderEmit, enderDest, or the pick-up or delivery
// element itself.
void TNFeR::LerEndereco(TEndereco& Endereco, bool PaisPadrao) {
    Endereco.xLgr = Texto("xLgr");
    Endereco.nro = Texto("nro");
    Endereco.xCpl = Texto("xCpl");
    Endereco.xBairro = Texto("xBairro");
    Endereco.cMun = Inteiro("cMun");
    Endereco.xMun = Texto("xMun");
    Endereco.UF = Texto("UF");
    Endereco.CEP = Inteiro("CEP");
    Endereco.cPais = Inteiro("cPais");
    Endereco.xPais = Texto("xPais");
    Endereco.fone = Texto("fone");
    // The parties' addresses are in Brazil unless they say otherwise.
    if (PaisPadrao && Endereco.cPais == 0) Endereco.cPais = 1058;
    // The two defaults are independent: a cPais given without xPais keeps its code and still gets
    // xPais BRASIL.
    if (PaisPadrao && Endereco.xPais.isEmpty()) Endereco.xPais = QStringLiteral("BRASIL");
}

void TNFeR::LerEmit() {
    if (!Extrai(1, "emit")) return;
    TEmit& emitente = FNFe.Emit;
    emitente.CNPJCPF = CNPJCPF();
    emitente.xNome = Texto("xNome");
    emitente.xFant = Texto("xFant");
    emitente.IE = Texto("IE");
    emitente.IEST = Texto("IEST");
    emitente.IM = Texto("IM");
    emitente.CNAE = Texto("CNAE");
    emitente.CRT = Codigo(StrToCRT, "CRT");
    // The address is read only when enderEmit exists inside emit; otherwise the constructor's
    // country defaults remain.
    if (Extrai(2, "enderEmit")) LerEndereco(emitente.EnderEmit, true);
}

void TNFeR::LerAvulsa() {
    if (!Extrai(1, "avulsa")) return;
    TAvulsa& avulsa = FNFe.Avulsa;
    avulsa.CNPJ = Texto("CNPJ");
    avulsa.xOrgao = Texto("xOrgao");
    avulsa.matr = Texto("matr");
    avulsa.xAgente = Texto("xAgente");
    avulsa.fone = Texto("fone");
    avulsa.UF = Texto("UF");
    avulsa.nDAR = Texto("nDAR");
    avulsa.dEmi = Data("dEmi");
    avulsa.vDAR = Valor("vDAR");
    avulsa.repEmi = Texto("repEmi");
    avulsa.dPag = Data("dPag");
}

void TNFeR::LerDest() {
    TDest& dest = FNFe.Dest;
    // A consumer invoice may have no addressee, who is then no taxpayer.
    if (!Extrai(1, "dest")) {
        // Only indIEDest changes; the other Dest fields keep what they held.
        dest.indIEDest = inNaoContribuinte;
        return;
    }
    dest.CNPJCPF = CNPJCPF();
    // idEstrangeiro, indIEDest and IM exist from 3 on; on older layouts they stay as they were.
    if (Versao() >= 3) dest.idEstrangeiro = Texto("idEstrangeiro");
    dest.xNome = Texto("xNome");
    if (Versao() >= 3) dest.indIEDest = Codigo(StrToindIEDest, "indIEDest");
    dest.IE = Texto("IE");
    dest.ISUF = Texto("ISUF");
    if (Versao() >= 3) dest.IM = Texto("IM");
    dest.Email = Texto("email");
    if (Extrai(2, "enderDest")) LerEndereco(dest.EnderDest, true);
}

void TNFeR::LerLocal(const TLeitor::TTag& Tag, TRetirada& Local) {
    // Serves both retirada and entrega. PaisPadrao is false, so these places get no country
    // default.
    if (!Extrai(1, Tag)) return;
    Local.CNPJCPF = CNPJCPF();
    Local.xNome = Texto("xNome");
    LerEndereco(Local, false);
    Local.Email = Texto("email");
    Local.IE = Texto("IE");
}

void TNFeR::LerAutXML() {
    // autXML items lie directly in infNFe, one item per occurrence.
    LerLista(FNFe.autXML, 1, "autXML", [&](auto& item) { item.CNPJCPF = CNPJCPF(); });
}

// The lines are read only when the totals follow them; each keeps its place in the document as its number.
void TNFeR::LerDet() {
    // Det is cleared before the total check, so a document without total ends with no lines at
    // all.
    FNFe.Det.Clear();
    if (!Extrai(1, "total")) return;
    // A document loaded as UTF-8 is made into text only when its bytes have line breaks to take out.
    const QByteArrayView utf8 = FLeitor.Utf8DoArquivo();
    // semTexto holds when UTF-8 bytes are at hand and no CR LF lies inside the lines; then neither
    // a decoded copy nor a stripped copy is built. Empty bytes, or bytes with such a pair, lead to
    // Arquivo() and SemQuebrasNasLinhas.
    const bool semTexto = !utf8.isEmpty() && !LinhasComQuebras(utf8);
    const QString documento = semTexto ? QString() : FLeitor.Arquivo();
    const QString semQuebras = semTexto ? QString() : SemQuebrasNasLinhas(documento);
    // An empty semQuebras means there was nothing to take out, and the loaded text stays as it is.
    if (!semQuebras.isEmpty()) {
        FLeitor.SetArquivo(semQuebras);
        // Swapping the text makes the earlier positions meaningless, so infNFe is opened again on
        // the new text.
        AbrirInfNFe();
    }
    // The whole document again, also when a line fails.
    struct TRestaura {
        // Documento refers to the local documento, which is declared earlier and so outlives this
        // guard. When an exception leaves the loop with Trocado set, the destructor puts the
        // original text back.
        TLeitor& Leitor;
        const QString& Documento;
        bool Trocado;
        ~TRestaura() {
            if (Trocado) Leitor.SetArquivo(Documento);
        }
    } restaura{FLeitor, documento, !semQuebras.isEmpty()};

    // Lines are found by occurrence, not by their nItem value: lines written as 5, 2 and 9 become
    // items 1, 2 and 3.
    for (int item = 1; Extrai(1, "det", item); ++item) {
        // nItem only finds the line in the document; it still has to be a number.
        InteiroEstrito(FLeitor.rAtributo(QStringLiteral("nItem")).AsString());
        // The item is appended before its fields are read, so a line that throws stays in Det
        // partly filled.
        TDetCollectionItem& linha = FNFe.Det.New();
        linha.Prod.nItem = item;
        LerLinha(linha);
    }
    // On success the text is put back here and Trocado is cleared, so the destructor does not do
    // it a second time. infNFe is then reopened for the groups that follow.
    if (restaura.Trocado) {
        FLeitor.SetArquivo(documento);
        restaura.Trocado = false;
        AbrirInfNFe();
    }
}

void TNFeR::LerLinha(TDetCollectionItem& Linha) {
    // infAdProd is read at the det level, before prod is located.
    Linha.infAdProd = Texto("infAdProd");
    LerProd(Linha);
    LerImposto(Linha);
    if (Extrai(2, "impostoDevol")) {
        Linha.pDevol = Valor("pDevol");
        // This IPI is searched inside impostoDevol and fills vIPIDevol only, not the line's IPI
        // tax group.
        if (Extrai(3, "IPI")) Linha.vIPIDevol = Valor("vIPIDevol");
    }
}

void TNFeR::LerProd(TDetCollectionItem& Linha) {
    if (!Extrai(2, "prod")) return;
    TProd& prod = Linha.Prod;
    prod.cProd = Texto("cProd");
    prod.cEAN = Texto("cEAN");
    prod.xProd = Texto("xProd");
    prod.NCM = Texto("NCM");
    prod.CEST = Texto("CEST");
    // indEscala, CNPJFab and cBenef are read from 4 on; older layouts keep the defaults.
    if (Versao() >= 4) {
        prod.indEscala = Codigo(StrToIndEscala, "indEscala");
        prod.CNPJFab = Texto("CNPJFab");
        prod.cBenef = Texto("cBenef");
    }
    prod.EXTIPI = Texto("EXTIPI");
    prod.CFOP = Esp("CFOP");
    prod.uCom = Texto("uCom");
    prod.qCom = Valor("qCom");
    // Unit prices go through Real into double, so they keep more decimals than a Currency would.
    prod.vUnCom = Real("vUnCom");
    prod.vProd = Valor("vProd");
    prod.cEANTrib = Texto("cEANTrib");
    prod.uTrib = Texto("uTrib");
    prod.qTrib = Valor("qTrib");
    prod.vUnTrib = Real("vUnTrib");
    prod.vFrete = Valor("vFrete");
    prod.vSeg = Valor("vSeg");
    prod.vDesc = Valor("vDesc");
    prod.vOutro = Valor("vOutro");
    bool ok = false;
    // Read as a number, as the code has always been; a one-digit code is its own text as a number.
    TLeitor::TTextoCurto espaco;
    const QString indTot = FLeitor.rCampoTransitorio("indTot", espaco);
    // A single digit such as "1" is passed to the converter as read; any other text is read again
    // as tcDe2 and handed over in its string form. The converter's ok flag is dropped.
    prod.IndTot = StrToIndicadorTotal(ok, indTot.size() == 1 && indTot[0] >= u'0' && indTot[0] <= u'9'
                                              ? indTot
                                              : FLeitor.rCampo(tcDe2, "indTot").AsString());
    prod.xPed = Texto("xPed");
    prod.nItemPed = Texto("nItemPed");
    prod.nRECOPI = Texto("nRECOPI");
    prod.nFCI = Texto("nFCI");

    // NVE, DI, detExport, rastro, med and arma are repeated groups inside prod, each cleared and
    // refilled.
    LerLista(prod.NVE, 3, "NVE", [&](auto& item) { item.NVE = Texto("NVE"); });

    LerLista(prod.DI, 3, "DI", [&](TDICollectionItem& di) {
        di.nDi = Texto("nDI");
        di.dDi = Data("dDI");
        di.xLocDesemb = Texto("xLocDesemb");
        di.UFDesemb = Texto("UFDesemb");
        di.dDesemb = Data("dDesemb");
        // tpViaTransp and tpIntermedio go through CodigoNumerico, so "01" and "1" give the same
        // code.
        di.tpViaTransp = CodigoNumerico(StrToTipoViaTransp, "tpViaTransp");
        di.vAFRMM = Valor("vAFRMM");
        di.tpIntermedio = CodigoNumerico(StrToTipoIntermedio, "tpIntermedio");
        di.CNPJ = CNPJCPF();
        di.UFTerceiro = Texto("UFTerceiro");
        di.cExportador = Texto("cExportador");
        // adi items are read inside the DI currently found, one level deeper; nSeqAdi comes from
        // the tag nSeqAdic.
        LerLista(di.adi, 4, "adi", [&](TAdiCollectionItem& adi) {
            adi.nAdicao = Inteiro("nAdicao");
            adi.nSeqAdi = Inteiro("nSeqAdic");
            adi.cFabricante = Texto("cFabricante");
            adi.vDescDI = Valor("vDescDI");
            adi.nDraw = Texto("nDraw");
        });
    });

    LerLista(prod.detExport, 3, "detExport", [&](TdetExportCollectionItem& exportacao) {
        exportacao.nDraw = Texto("nDraw");
        // Without exportInd the group is empty and so are these.
        Extrai(4, "exportInd");
        exportacao.nRE = Texto("nRE");
        exportacao.chNFe = Texto("chNFe");
        exportacao.qExport = Valor("qExport");
    });

    LerLista(prod.rastro, 3, "rastro", [&](TRastroCollectionItem& rastro) {
        rastro.nLote = Texto("nLote");
        rastro.qLote = Valor("qLote");
        rastro.dFab = Data("dFab");
        rastro.dVal = Data("dVal");
        rastro.cAgreg = Texto("cAgreg");
    });

    // veicProd is a single group; without it, the vehicle fields keep their values.
    if (Extrai(3, "veicProd")) {
        TveicProd& veiculo = prod.veicProd;
        veiculo.tpOP = Codigo(StrToTipoOperacao, "tpOp");
        veiculo.chassi = Texto("chassi");
        veiculo.cCor = Texto("cCor");
        veiculo.xCor = Texto("xCor");
        veiculo.pot = Texto("pot");
        veiculo.Cilin = Texto("cilin");
        veiculo.pesoL = Texto("pesoL");
        veiculo.pesoB = Texto("pesoB");
        veiculo.nSerie = Texto("nSerie");
        veiculo.tpComb = Texto("tpComb");
        veiculo.nMotor = Texto("nMotor");
        veiculo.CMT = Texto("CMT");
        veiculo.dist = Texto("dist");
        veiculo.anoMod = Inteiro("anoMod");
        veiculo.anoFab = Inteiro("anoFab");
        veiculo.tpPint = Texto("tpPint");
        veiculo.tpVeic = Inteiro("tpVeic");
        veiculo.espVeic = Inteiro("espVeic");
        veiculo.VIN = Texto("VIN");
        veiculo.condVeic = Codigo(StrToCondicaoVeiculo, "condVeic");
        veiculo.cMod = Texto("cMod");
        veiculo.cCorDENATRAN = Texto("cCorDENATRAN");
        veiculo.lota = Inteiro("lota");
        veiculo.tpRest = Inteiro("tpRest");
    }

    LerLista(prod.med, 3, "med", [&](TmedCollectionItem& med) {
        med.cProdANVISA = Texto("cProdANVISA");
        med.xMotivoIsencao = Texto("xMotivoIsencao");
        med.nLote = Texto("nLote");
        med.qLote = Valor("qLote");
        med.dFab = Data("dFab");
        med.dVal = Data("dVal");
        med.vPMC = Valor("vPMC");
    });

    LerLista(prod.arma, 3, "arma", [&](TarmaCollectionItem& arma) {
        arma.tpArma = Codigo(StrToTipoArma, "tpArma");
        arma.nSerie = Texto("nSerie");
        arma.nCano = Texto("nCano");
        arma.descr = Texto("descr");
    });

    LerCombustivel(Linha);
}

void TNFeR::LerCombustivel(TDetCollectionItem& Linha) {
    // Without comb, the fuel group is left as it was.
    if (!Extrai(3, "comb")) return;
    TComb& comb = Linha.Prod.comb;
    comb.cProdANP = Inteiro("cProdANP");
    comb.pMixGN = Valor("pMixGN");
    comb.descANP = Texto("descANP");
    comb.pGLP = Valor("pGLP");
    comb.pGNn = Valor("pGNn");
    comb.pGNi = Valor("pGNi");
    comb.vPart = Valor("vPart");
    comb.CODIF = Esp("CODIF");
    comb.qTemp = Valor("qTemp");
    comb.UFcons = Texto("UFCons");
    // The UFCons read at comb level is copied first; an ICMSCons group later overwrites it with
    // its own UFCons.
    comb.ICMSCons.UFcons = comb.UFcons;
    if (Extrai(4, "CIDE")) {
        comb.CIDE.qBCProd = Valor("qBCProd");
        comb.CIDE.vAliqProd = Valor("vAliqProd");
        comb.CIDE.vCIDE = Valor("vCIDE");
    }
    if (Extrai(4, "encerrante")) {
        comb.encerrante.nBico = Inteiro("nBico");
        comb.encerrante.nBomba = Inteiro("nBomba");
        comb.encerrante.nTanque = Inteiro("nTanque");
        comb.encerrante.vEncIni = Valor("vEncIni");
        comb.encerrante.vEncFin = Valor("vEncFin");
    }
    // The ICMSComb element fills the member named ICMS.
    if (Extrai(4, "ICMSComb")) {
        comb.ICMS.vBCICMS = Valor("vBCICMS");
        comb.ICMS.vICMS = Valor("vICMS");
        comb.ICMS.vBCICMSST = Valor("vBCICMSST");
        comb.ICMS.vICMSST = Valor("vICMSST");
    }
    if (Extrai(4, "ICMSInter")) {
        comb.ICMSInter.vBCICMSSTDest = Valor("vBCICMSSTDest");
        comb.ICMSInter.vICMSSTDest = Valor("vICMSSTDest");
    }
    if (Extrai(4, "ICMSCons")) {
        comb.ICMSCons.vBCICMSSTCons = Valor("vBCICMSSTCons");
        comb.ICMSCons.vICMSSTCons = Valor("vICMSSTCons");
        comb.ICMSCons.UFcons = Texto("UFCons");
    }
}

void TNFeR::LerImposto(TDetCollectionItem& Linha) {
    TImposto& imposto = Linha.Imposto;
    const bool achado = Extrai(2, "imposto");
    // vTotTrib is read before the check, so it is read whether or not imposto is found.
    imposto.vTotTrib = Valor("vTotTrib");
    if (!achado) return;

    // LerICMS and the IPI group's branch on Ide.tpNF rely on Ide having been read already.
    LerICMS(Linha);

    if (Extrai(3, "ICMSUFDest")) LerValores(imposto.ICMSUFDest, ValoresICMSUFDest);

    if (Extrai(3, "IPI")) {
        TIPI& ipi = imposto.IPI;
        ipi.clEnq = Texto("clEnq");
        ipi.CNPJProd = Texto("CNPJProd");
        ipi.cSelo = Texto("cSelo");
        ipi.qSelo = Inteiro("qSelo");
        ipi.cEnq = Texto("cEnq");
        // An IPI group without its situation group is taken as not taxed, by the direction of the invoice.
        ipi.CST = FNFe.Ide.tpNF == tnEntrada ? ipi53 : ipi03;
        // IPITrib replaces the default CST and reads the values; IPINT replaces only the CST. For
        // example, an entry invoice with neither group gets ipi53.
        if (Extrai(3, "IPITrib")) {
            ipi.CST = Codigo(StrToCSTIPI, "CST");
            ipi.vBC = Valor("vBC");
            ipi.qUnid = Valor("qUnid");
            ipi.vUnid = Valor("vUnid");
            ipi.pIPI = Valor("pIPI");
            ipi.vIPI = Valor("vIPI");
        }
        if (Extrai(3, "IPINT")) ipi.CST = Codigo(StrToCSTIPI, "CST");
    }

    if (Extrai(3, "II")) LerValores(imposto.II, ValoresII);

    if (Extrai(3, "PIS")) {
        // The CST is read before the table's values, so it is set even when a value then fails.
        imposto.PIS.CST = Codigo(StrToCSTPIS, "CST");
        LerValores(imposto.PIS, ValoresPIS);
    }

    if (Extrai(3, "PISST")) LerValores(imposto.PISST, ValoresPISST);

    if (Extrai(3, "COFINS")) {
        imposto.COFINS.CST = Codigo(StrToCSTCOFINS, "CST");
        LerValores(imposto.COFINS, ValoresCOFINS);
    }

    if (Extrai(3, "COFINSST")) LerValores(imposto.COFINSST, ValoresCOFINSST);

    // ISSQN fields are read only when the group is present; otherwise they keep their values.
    if (Extrai(3, "ISSQN")) {
        TISSQN& issqn = imposto.ISSQN;
        issqn.vBC = Valor("vBC");
        issqn.vAliq = Valor("vAliq");
        issqn.vISSQN = Valor("vISSQN");
        issqn.cMunFG = Inteiro("cMunFG");
        issqn.cListServ = Texto("cListServ");
        issqn.cSitTrib = Codigo(StrToISSQNcSitTrib, "cSitTrib");
        issqn.vDeducao = Valor("vDeducao");
        issqn.vOutro = Valor("vOutro");
        issqn.vDescIncond = Valor("vDescIncond");
        issqn.vDescCond = Valor("vDescCond");
        issqn.vISSRet = Valor("vISSRet");
        issqn.indISS = Codigo(StrToindISS, "indISS");
        issqn.cServico = Texto("cServico");
        issqn.cMun = Inteiro("cMun");
        issqn.cPais = Inteiro("cPais");
        issqn.nProcesso = Texto("nProcesso");
        issqn.indIncentivo = Codigo(StrToindIncentivo, "indIncentivo");
    }
}

// One model group for every ICMS situation: each field comes from the first element of its name,
// whichever situation group holds it.
void TNFeR::LerICMS(TDetCollectionItem& Linha) {
    if (!Extrai(3, "ICMS")) return;
    TICMS& icms = Linha.Imposto.ICMS;
    icms.orig = Codigo(StrToOrigemMercadoria, "orig");
    icms.CST = Codigo(StrToCSTICMS, "CST");
    // The CSOSN is read as a number, so "0101" and "101" give the same code.
    icms.CSOSN = CodigoNumerico(StrToCSOSNIcms, "CSOSN");
    icms.modBC = Codigo(StrToDeterminacaoBaseIcms, "modBC");
    icms.modBCST = Codigo(StrToDeterminacaoBaseIcmsST, "modBCST");
    icms.UFST = Texto("UFST");
    icms.motDesICMS = Codigo(StrToMotivoDesoneracaoICMS, "motDesICMS");
    // Each money field comes from the first element of its name, in whichever ICMS situation group
    // holds it.
    LerValores(icms, ValoresICMS);
    // The partition and repass groups share their CST codes with the plain ones.
    if (Extrai(4, "ICMSPart")) {
        // ICMSPart turns cst10 into cstPart10 and cst90 into cstPart90; other CSTs stay. ICMSST is
        // only looked at when ICMSPart is absent.
        if (icms.CST == cst10)
            icms.CST = cstPart10;
        else if (icms.CST == cst90)
            icms.CST = cstPart90;
    } else if (Extrai(4, "ICMSST")) {
        if (icms.CST == cst41)
            icms.CST = cstRep41;
        else if (icms.CST == cst60)
            icms.CST = cstRep60;
    }
}

void TNFeR::LerTotal() {
    if (!Extrai(1, "total")) return;
    TTotal& total = FNFe.Total;
    // ICMSTot, ISSQNtot and retTrib are each optional inside total.
    if (Extrai(2, "ICMSTot")) LerValores(total.ICMSTot, ValoresICMSTot);
    if (Extrai(2, "ISSQNtot")) {
        TISSQNtot& issqn = total.ISSQNtot;
        issqn.vServ = Valor("vServ");
        issqn.vBC = Valor("vBC");
        issqn.vISS = Valor("vISS");
        issqn.vPIS = Valor("vPIS");
        issqn.vCOFINS = Valor("vCOFINS");
        // dCompet and the fields after it are read from 3 on.
        if (Versao() >= 3) {
            issqn.dCompet = Data("dCompet");
            issqn.vDeducao = Valor("vDeducao");
            issqn.vOutro = Valor("vOutro");
            issqn.vDescIncond = Valor("vDescIncond");
            issqn.vDescCond = Valor("vDescCond");
            issqn.vISSRet = Valor("vISSRet");
            issqn.cRegTrib = Codigo(StrToRegTribISSQN, "cRegTrib");
        }
    }
    if (Extrai(2, "retTrib")) LerValores(total.retTrib, ValoresretTrib);
}

void TNFeR::LerTransp() {
    if (!Extrai(1, "transp")) return;
    TTransp& transp = FNFe.Transp;
    // transporta, retTransp and veicTransp are optional single groups; reboque and vol are
    // repeated.
    transp.modFrete = Codigo(StrToModalidadeFrete, "modFrete");
    transp.vagao = Texto("vagao");
    transp.balsa = Texto("balsa");
    if (Extrai(2, "transporta")) {
        transp.Transporta.CNPJCPF = CNPJCPF();
        transp.Transporta.xNome = Texto("xNome");
        transp.Transporta.IE = Texto("IE");
        transp.Transporta.xEnder = Texto("xEnder");
        transp.Transporta.xMun = Texto("xMun");
        transp.Transporta.UF = Texto("UF");
    }
    if (Extrai(2, "retTransp")) {
        TretTransp& ret = transp.retTransp;
        ret.vServ = Valor("vServ");
        ret.vBCRet = Valor("vBCRet");
        ret.pICMSRet = Valor("pICMSRet");
        ret.vICMSRet = Valor("vICMSRet");
        ret.CFOP = Esp("CFOP");
        // Unlike the Inteiro fields, an empty or missing cMunFG here throws through
        // InteiroEstrito.
        ret.cMunFG = InteiroEstrito(Texto("cMunFG"));
    }
    if (Extrai(2, "veicTransp")) {
        transp.veicTransp.placa = Texto("placa");
        transp.veicTransp.UF = Texto("UF");
        transp.veicTransp.RNTC = Texto("RNTC");
    }
    LerLista(transp.Reboque, 2, "reboque", [&](TreboqueCollectionItem& reboque) {
        reboque.placa = Texto("placa");
        reboque.UF = Texto("UF");
        reboque.RNTC = Texto("RNTC");
    });
    LerLista(transp.Vol, 2, "vol", [&](TVolCollectionItem& vol) {
        vol.qVol = Inteiro("qVol");
        vol.esp = Texto("esp");
        vol.marca = Texto("marca");
        vol.nVol = Texto("nVol");
        vol.pesoL = Valor("pesoL");
        vol.pesoB = Valor("pesoB");
        // lacres are read inside each vol, one level deeper.
        LerLista(vol.Lacres, 3, "lacres", [&](auto& item) { item.nLacre = Texto("nLacre"); });
    });
}

void TNFeR::LerCobr() {
    if (!Extrai(1, "cobr")) return;
    TCobr& cobr = FNFe.Cobr;
    if (Extrai(2, "fat")) {
        cobr.Fat.nFat = Texto("nFat");
        cobr.Fat.vOrig = Valor("vOrig");
        cobr.Fat.vDesc = Valor("vDesc");
        cobr.Fat.vLiq = Valor("vLiq");
    }
    // dup is repeated inside cobr; fat is a single group.
    LerLista(cobr.Dup, 2, "dup", [&](TDupCollectionItem& dup) {
        dup.nDup = Texto("nDup");
        dup.dVenc = Data("dVenc");
        dup.vDup = Valor("vDup");
    });
}

// Layout 2.00 has no payment group; 3.10 repeats pag; 4.00 has one pag with the change and its detPag.
void TNFeR::LerPag() {
    // Returns before Clear, so a document with a version below 3 leaves pag as it was.
    if (Versao() < 3) return;
    TpagCollection& pag = FNFe.pag;
    pag.Clear();
    // Each payment element at that level, with its card.
    const auto lerPagamentos = [&](int nivel, const TLeitor::TTag& elemento) {
        for (int item = 1; Extrai(nivel, elemento, item); ++item) {
            TpagCollectionItem& pagamento = pag.New();
            pagamento.indPag = Codigo(StrToIndicadorPagamento, "indPag");
            pagamento.tPag = Codigo(StrToFormaPagamento, "tPag");
            pagamento.xPag = Texto("xPag");
            pagamento.vPag = Valor("vPag");
            // card is searched one level below the payment element found.
            if (Extrai(nivel + 1, "card")) {
                pagamento.tpIntegra = Codigo(StrTotpIntegra, "tpIntegra");
                pagamento.CNPJ = Texto("CNPJ");
                pagamento.tBand = Codigo(StrToBandeiraCartao, "tBand");
                pagamento.cAut = Texto("cAut");
            }
        }
    };
    if (Versao() < 4) {
        // Below 4, each pag directly in infNFe is one payment: two pag elements give two items.
        lerPagamentos(1, "pag");
        return;
    }
    if (!Extrai(1, "pag")) return;
    // From 4 on, vTroco comes from the single pag and each detPag inside it becomes one item.
    pag.vTroco = Valor("vTroco");
    lerPagamentos(2, "detPag");
}

void TNFeR::LerInfAdic() {
    if (!Extrai(1, "infAdic")) return;
    TInfAdic& inf = FNFe.InfAdic;
    inf.infAdFisco = Texto("infAdFisco");
    inf.infCpl = Texto("infCpl");
    // Shared by obsCont and obsFisco; xCampo is an attribute of the element, xTexto its child.
    const auto lerObservacao = [&](TobsContCollectionItem& obs) {
        obs.xCampo = FLeitor.rAtributo(QStringLiteral("xCampo")).AsString();
        obs.xTexto = Texto("xTexto");
    };
    LerLista(inf.obsCont, 2, "obsCont", lerObservacao);
    LerLista(inf.obsFisco, 2, "obsFisco", lerObservacao);
    LerLista(inf.procRef, 2, "procRef", [&](TprocRefCollectionItem& proc) {
        proc.nProc = Texto("nProc");
        proc.indProc = Codigo(StrToIndicadorProcesso, "indProc");
    });
}

void TNFeR::LerExporta() {
    if (!Extrai(1, "exporta")) return;
    TExporta& exporta = FNFe.exporta;
    // The UFEmbarq tag fills the member UFembarq.
    exporta.UFembarq = Texto("UFEmbarq");
    exporta.xLocEmbarq = Texto("xLocEmbarq");
    exporta.UFSaidaPais = Texto("UFSaidaPais");
    exporta.xLocExporta = Texto("xLocExporta");
    exporta.xLocDespacho = Texto("xLocDespacho");
}

void TNFeR::LerCompra() {
    if (!Extrai(1, "compra")) return;
    FNFe.compra.xNEmp = Texto("xNEmp");
    FNFe.compra.xPed = Texto("xPed");
    FNFe.compra.xCont = Texto("xCont");
}

void TNFeR::LerCana() {
    if (!Extrai(1, "cana")) return;
    TCana& cana = FNFe.cana;
    cana.safra = Texto("safra");
    cana.ref = Texto("ref");
    // The quantity totals go through Real into double; the money values go through Valor.
    cana.qTotMes = Real("qTotMes");
    cana.qTotAnt = Real("qTotAnt");
    cana.qTotGer = Real("qTotGer");
    cana.vFor = Valor("vFor");
    cana.vTotDed = Valor("vTotDed");
    cana.vLiqFor = Valor("vLiqFor");
    LerLista(cana.fordia, 2, "forDia", [&](TForDiaCollectionItem& dia) {
        // The dia attribute must be an integer: an empty or non-numeric value throws.
        dia.dia = InteiroEstrito(FLeitor.rAtributo(QStringLiteral("dia")).AsString());
        dia.qtde = Real("qtde");
    });
    LerLista(cana.deduc, 2, "deduc", [&](TDeducCollectionItem& deducao) {
        deducao.xDed = Texto("xDed");
        deducao.vDed = Valor("vDed");
    });
}

void TNFeR::LerInfRespTec() {
    if (!Extrai(1, "infRespTec")) return;
    TinfRespTec& resp = FNFe.infRespTec;
    resp.CNPJ = Texto("CNPJ");
    resp.xContato = Texto("xContato");
    resp.email = Texto("email");
    resp.fone = Texto("fone");
    // idCSRT goes through Inteiro; hashCSRT is kept as text.
    resp.idCSRT = Inteiro("idCSRT");
    resp.hashCSRT = Texto("hashCSRT");
}

void TNFeR::LerInfNFeSupl() {
    // Beside infNFe, not inside it.
    if (!FLeitor.Localizar(1, "infNFeSupl")) return;
    // The first "<![CDATA[" (9 characters) is cut, then the first "]]>" in what remains (3
    // characters), so "<![CDATA[abc]]>" becomes "abc".
    QString qrCode = Texto("qrCode");
    const qsizetype inicio = qrCode.indexOf(u"<![CDATA[");
    if (inicio >= 0) qrCode.remove(inicio, 9);
    const qsizetype fim = qrCode.indexOf(u"]]>");
    if (fim >= 0) qrCode.remove(fim, 3);
    FNFe.infNFeSupl.qrCode = qrCode;
    FNFe.infNFeSupl.urlChave = Texto("urlChave");
}

void TNFeR::LerAssinaturaEProtocolo() {
    // Signature and protocol are read by the shared reader functions on the same TLeitor, outside
    // the infNFe groups.
    LerSignature(FLeitor, FNFe.signature);
    LerProtNFe(FLeitor, FNFe.procNFe);
}
