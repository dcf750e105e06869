/*
 * Picks the layout object for a boleto's bank and passes each bank-specific question to it. A
 * fixed table links every known bank number to a boleto kind; some rows also have a factory for
 * that bank's layout. SetTipoCobranca replaces the held TVzBancoClass with the one for the new
 * kind, or with the plain base when no row of that kind has a factory. The remaining methods
 * forward to that object. The two overloads that return a QString build their records into a
 * remittance with no device and return its last item.
 */
#include "VzBanco.h"

#include "VzBoleto.h"
#include "bancos/VzBancoBradesco.h"
#include "bancos/VzBancoBrasil.h"
#include "bancos/VzBancoCaixa.h"
#include "bancos/VzBancoItau.h"
#include "bancos/VzBancoMercantil.h"
#include "bancos/VzBancoSantander.h"
#include "bancos/VzBancoSicredi.h"
#include "bancos/VzBancoob.h"
#include "bancos/VzBanrisul.h"

#include <array>

namespace {

using TCriarBanco = std::unique_ptr<TVzBancoClass> (*)(TVzBanco&);

// One instance per layout, stored as a plain function pointer in the table; the new bank gets the
// selector that owns it, so it can reach the boleto through it.
template <typename TBanco> std::unique_ptr<TVzBancoClass> Criar(TVzBanco& selecionador) {
    return std::make_unique<TBanco>(selecionador);
}

// The bank registry of the whole program: every bank number a return file or a bank configuration may
// carry, the boleto kind it stands for and, for the banks the program serves, their layout. A number
// without a layout is known (a return file names its bank by it) but has the plain base of no bank.
struct TBancoRegistrado {
    // Every row has a different number, so TipoDoNumero's first match is the only match. A kind
    // can appear on several rows (Santander on 8, 33 and 353).
    int numero;
    TVzTipoCobranca tipo;
    TCriarBanco criar; // the bank's layout; on one row of each served kind (Santander's is 33, not 8 or 353)
};

using C = TVzTipoCobranca;
// 643 (Pine) is decided by the return's wallet: TVzBoleto::GetTipoCobranca.
constexpr std::array<TBancoRegistrado, 27> Bancos = {{
    {1, C::cobBancoDoBrasil, &Criar<TVzBancoBrasil>},
    {3, C::cobBancoDaAmazonia, nullptr},
    {4, C::cobBancoDoNordeste, nullptr},
    {8, C::cobSantander, nullptr},
    {21, C::cobBanestes, nullptr},
    {33, C::cobSantander, &Criar<TVzBancoSantander>},
    {41, C::cobBanrisul, &Criar<TVzBanrisul>},
    {47, C::cobBanese, nullptr},
    {70, C::cobBRB, nullptr},
    {84, C::cobUniprimeNortePR, nullptr},
    {85, C::cobBancoCECRED, nullptr},
    {91, C::cobUnicredRS, nullptr},
    {97, C::cobCrediSIS, nullptr},
    {99, C::cobUniprime, nullptr},
    {104, C::cobCaixaEconomica, &Criar<TVzCaixaEconomica>},
    {136, C::cobUnicredES, nullptr},
    {237, C::cobBradesco, &Criar<TVzBancoBradesco>},
    {246, C::cobBancoABCBrasil, nullptr},
    {341, C::cobItau, &Criar<TVzBancoItau>},
    {353, C::cobSantander, nullptr},
    {389, C::cobBancoMercantil, &Criar<TVzBancoMercantil>},
    {399, C::cobHSBC, nullptr},
    {422, C::cobBancoSafra, nullptr},
    {707, C::cobDaycoval, nullptr},
    {745, C::cobCitiBank, nullptr},
    {748, C::cobSicred, &Criar<TVzBancoSicredi>},
    {756, C::cobBancoob, &Criar<TVzBancoob>},
}};

// Returns the first row of the kind that has a factory. For Santander the scan skips 8 (no layout)
// and stops at 33. A kind with no such row, or missing from the table (cobNenhum), gives nullptr.
const TBancoRegistrado* ComLayout(TVzTipoCobranca tipo) {
    for (const TBancoRegistrado& b : Bancos)
        if (b.tipo == tipo && b.criar) return &b;
    return nullptr;
}

// Every other kind is the plain base of no bank.
std::unique_ptr<TVzBancoClass> CriarBanco(TVzTipoCobranca tipo, TVzBanco& selecionador) {
    // A kind without a layout still gets a working object, so callers never hold a null bank.
    if (const TBancoRegistrado* b = ComLayout(tipo)) return b->criar(selecionador);
    return std::make_unique<TVzBancoClass>(selecionador);
}

} // namespace

// Linear scan of 27 rows. For example, 353 gives cobSantander, and the layout for that kind then
// comes from row 33. A number not in the table gives cobNenhum.
TVzTipoCobranca TVzBanco::TipoDoNumero(int numero) {
    for (const TBancoRegistrado& b : Bancos)
        if (b.numero == numero) return b.tipo;
    return C::cobNenhum;
}

bool TVzBanco::TemLayout(TVzTipoCobranca tipo) {
    return ComLayout(tipo) != nullptr;
}

// Starts with the plain base, so the forwarding methods have a bank object even before any
// SetTipoCobranca.
TVzBanco::TVzBanco(TVzBoleto& boleto)
    : FVzBoleto(boleto), FBancoClass(std::make_unique<TVzBancoClass>(*this)) {}

TVzBanco::~TVzBanco() = default;

void TVzBanco::SetTipoCobranca(TVzTipoCobranca tipo) {
    // Setting the same kind again keeps the current bank object and the payment place text
    // unchanged.
    if (tipo == FTipoCobranca) return;
    // The old bank's default payment place gives way to the new bank's; a text of the caller stays.
    if (FLocalPagamento == FBancoClass->LocalPagamento()) FLocalPagamento.clear();
    // Replaced only after the comparison above, because that comparison needs the old bank's
    // default text.
    FBancoClass = CriarBanco(tipo, *this);
    FTipoCobranca = tipo;
}

// Filled lazily from the current bank, so an empty text (never set, cleared above, or blank)
// always falls back to that bank's default.
QString TVzBanco::LocalPagamento() {
    if (FLocalPagamento.isEmpty()) FLocalPagamento = FBancoClass->LocalPagamento();
    return FLocalPagamento;
}

// Only trailing whitespace is dropped and leading blanks stay. A text of nothing but spaces
// becomes empty, so LocalPagamento then returns the bank's default.
void TVzBanco::SetLocalPagamento(const QString& v) {
    QString t = v;
    while (!t.isEmpty() && t.back().isSpace())
        t.chop(1);
    FLocalPagamento = t;
}

// This method and those below pass the call to the object chosen by SetTipoCobranca, so their
// answers follow the plain base until a kind with a layout is set.
QString TVzBanco::TipoOcorrenciaToDescricao(TVzTipoOcorrencia tipo) const {
    return FBancoClass->TipoOcorrenciaToDescricao(tipo);
}

TVzTipoOcorrencia TVzBanco::CodOcorrenciaToTipo(int codigo) const {
    return FBancoClass->CodOcorrenciaToTipo(codigo);
}

QString TVzBanco::TipoOCorrenciaToCod(TVzTipoOcorrencia tipo) const {
    return FBancoClass->TipoOCorrenciaToCod(tipo);
}

QString
TVzBanco::CompOcorrenciaOutrosDadosToDescricao(TVzComplementoOcorrenciaOutrosDados complemento) const {
    return FBancoClass->CompOcorrenciaOutrosDadosToDescricao(complemento);
}

QString TVzBanco::CompOcorrenciaOutrosDadosToCodigo(TVzComplementoOcorrenciaOutrosDados complemento) const {
    return FBancoClass->CompOcorrenciaOutrosDadosToCodigo(complemento);
}

QString TVzBanco::CodMotivoRejeicaoToDescricao(TVzTipoOcorrencia tipo, int motivo) const {
    return FBancoClass->CodMotivoRejeicaoToDescricao(tipo, motivo);
}

TVzTipoOcorrencia TVzBanco::CodOcorrenciaToTipoRemessa(int codigo) const {
    return FBancoClass->CodOcorrenciaToTipoRemessa(codigo);
}

QString TVzBanco::TipoOcorrenciaToCodRemessa(TVzTipoOcorrencia tipo) const {
    return FBancoClass->TipoOcorrenciaToCodRemessa(tipo);
}

QString TVzBanco::CalcularDigitoVerificador(const TVzTitulo& titulo) {
    return FBancoClass->CalcularDigitoVerificador(titulo);
}

int TVzBanco::CalcularTamMaximoNossoNumero(const QString& carteira, const QString& nossoNumero,
                                           const QString& convenio) {
    return FBancoClass->CalcularTamMaximoNossoNumero(carteira, nossoNumero, convenio);
}

QString TVzBanco::MontarCampoCarteira(const TVzTitulo& titulo) const {
    return FBancoClass->MontarCampoCarteira(titulo);
}

QString TVzBanco::MontarCampoNossoNumero(const TVzTitulo& titulo) {
    return FBancoClass->MontarCampoNossoNumero(titulo);
}

QString TVzBanco::MontarCampoCodigoCedente(const TVzTitulo& titulo) const {
    return FBancoClass->MontarCampoCodigoCedente(titulo);
}

QString TVzBanco::MontarCodigoBarras(const TVzTitulo& titulo) {
    return FBancoClass->MontarCodigoBarras(titulo);
}

QString TVzBanco::MontarLinhaDigitavel(const QString& codigoBarras, const TVzTitulo& titulo) {
    return FBancoClass->MontarLinhaDigitavel(codigoBarras, titulo);
}

void TVzBanco::GerarRegistroHeader400(int numeroRemessa, TRemessaCNAB& remessa) {
    FBancoClass->GerarRegistroHeader400(numeroRemessa, remessa);
}

void TVzBanco::GerarRegistroHeader240(int numeroRemessa, TRemessaCNAB& remessa) {
    FBancoClass->GerarRegistroHeader240(numeroRemessa, remessa);
}

// The remittance has no device, so it keeps its items in memory. Only the last item is returned;
// it holds the whole header when the layout joins the file and batch records into one item.
QString TVzBanco::GerarRegistroHeader240(int numeroRemessa) {
    TRemessaCNAB item;
    FBancoClass->GerarRegistroHeader240(numeroRemessa, item);
    return item.last();
}

void TVzBanco::GerarRegistroTransacao400(const TVzTitulo& titulo, TRemessaCNAB& remessa) {
    FBancoClass->GerarRegistroTransacao400(titulo, remessa);
}

void TVzBanco::GerarRegistroTransacao240(const TVzTitulo& titulo, TRemessaCNAB& remessa) {
    FBancoClass->GerarRegistroTransacao240(titulo, remessa);
}

// Likewise, the segments of one title come back together only if the layout adds them to one item,
// for example with Continuar.
QString TVzBanco::GerarRegistroTransacao240(const TVzTitulo& titulo) {
    TRemessaCNAB item;
    FBancoClass->GerarRegistroTransacao240(titulo, item);
    return item.last();
}

void TVzBanco::GerarRegistroTrailler400(TRemessaCNAB& remessa) {
    FBancoClass->GerarRegistroTrailler400(remessa);
}

void TVzBanco::GerarRegistroTrailler240(TRemessaCNAB& remessa) {
    FBancoClass->GerarRegistroTrailler240(remessa);
}

// Forwarded like the rest: the file name follows the current bank's rules.
QString TVzBanco::CalcularNomeArquivoRemessa(const TVzNomeReservado& reservado) const {
    return FBancoClass->CalcularNomeArquivoRemessa(reservado);
}
