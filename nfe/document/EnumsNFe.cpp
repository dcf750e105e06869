/*
 * Implements the NF-e conversions declared in EnumsNFe.h as thin calls into the generic table
 * helpers over the CodigosFiscais tables. It adds lookups that turn vehicle and weapon codes into
 * display texts. Compile-time checks at the top run CobreTodosOsValores on the tables. Several
 * functions read a column other than the default one, such as the event schema or a description
 * that depends on the layout version. Vehicle descriptions fall back to a "not defined" word when
 * a code has no row.
 */
#include "nfe/document/EnumsNFe.h"

using namespace CodigosFiscais;

// Evaluated at compile time, so a table that fails CobreTodosOsValores against the identifier
// given stops the build instead of misbehaving at run time.
static_assert(CobreTodosOsValores(FinalidadeNFe, fnDevolucao) && CobreTodosOsValores(LayOut, LayNFCeEPEC));
static_assert(CobreTodosOsValores(SchemaNFe, schManifDestOperNaoRealizada) &&
              CobreTodosOsValores(ModeloDF, moNFCe));
static_assert(CobreTodosOsValores(VersaoDF, ve400) && CobreTodosOsValores(VersaoQrCode, veqr200));
static_assert(CobreTodosOsValores(TipoOperacao, toOutros) &&
              CobreTodosOsValores(CondicaoVeiculo, cvSemiAcabado));
static_assert(CobreTodosOsValores(TipoArma, taUsoRestrito) && CobreTodosOsValores(IndEscala, ieNenhum));
static_assert(CobreTodosOsValores(ModalidadeFrete, mfSemFrete));

QString FinalidadeNFeToStr(TdfFinalidadeNFe v) {
    return EnumListaToStr(v, FinalidadeNFe);
}
TdfFinalidadeNFe StrToFinalidadeNFe(bool& ok, const QString& s) {
    return StrToEnumLista(ok, s, FinalidadeNFe);
}

QString LayOutToServico(TLayOut v) {
    return EnumListaToStr(v, LayOut);
}
TLayOut ServicoToLayOut(bool& ok, const QString& s) {
    return StrToEnumLista(ok, s, LayOut);
}

TSchemaNFe LayOutToSchema(TLayOut v) {
    const TItemLayOut* l = LinhaDoValor(v, LayOut);
    // A layout with no row in LayOut maps to schErro instead of dereferencing null.
    return l ? l->Schema : schErro;
}

QString SchemaNFeToStr(TSchemaNFe v) {
    // mid(3) drops the first three characters of the table text; a text of three characters or
    // fewer yields an empty string.
    return EnumListaToStr(v, SchemaNFe).mid(3);
}
QString TpEventoToSchemaStr(TSchemaNFe v) {
    // Reads the SchemaEvento column of the same row instead of the default text.
    return EnumListaToStr(v, SchemaNFe, &TItemSchemaNFe::SchemaEvento);
}

QString ModeloDFToStr(TdfModeloDF v) {
    return EnumListaToStr(v, ModeloDF);
}
TdfModeloDF StrToModeloDF(bool& ok, const QString& s) {
    return StrToEnumLista(ok, s, ModeloDF);
}
QString ModeloDFToPrefixo(TdfModeloDF v) {
    // Every model other than moNFCe, including any value without a row, gets "NFe".
    return v == moNFCe ? QStringLiteral("NFCe") : QStringLiteral("NFe");
}

QString VersaoDFToStr(TdfVersaoDF v) {
    return EnumListaToStr(v, VersaoDF);
}

double VersaoDFToDbl(TdfVersaoDF v) {
    const auto* l = LinhaDoValor(v, VersaoDF);
    // Returns 0.0 when the version has no row.
    return l ? l->Numero : 0.0;
}

TdfVersaoDF DblToVersaoDF(bool& ok, double d) {
    // ok is set true for every input, so a caller cannot use it to detect an unmatched number.
    ok = true;
    TdfVersaoDF resultado = VersaoDF[0].Valor;
    // The last row in table order whose Numero is at most d wins. With rows in ascending Numero, d
    // gets the highest version not above it; a d below every row returns the first row.
    for (const auto& l : VersaoDF)
        if (d >= l.Numero) resultado = l.Valor;
    return resultado;
}

QString VersaoQrCodeToStr(TdfVersaoQrCode v) {
    return EnumListaToStr(v, VersaoQrCode);
}

double VersaoQrCodeToDbl(TdfVersaoQrCode v) {
    const auto* l = LinhaDoValor(v, VersaoQrCode);
    return l ? l->Numero : 0.0;
}

QString TipoOperacaoToStr(TdfTipoOperacao v) {
    return EnumListaToStr(v, TipoOperacao);
}
TdfTipoOperacao StrToTipoOperacao(bool& ok, const QString& s) {
    return StrToEnumLista(ok, s, TipoOperacao);
}
QString CondicaoVeiculoToStr(TdfCondicaoVeiculo v) {
    return EnumListaToStr(v, CondicaoVeiculo);
}
TdfCondicaoVeiculo StrToCondicaoVeiculo(bool& ok, const QString& s) {
    return StrToEnumLista(ok, s, CondicaoVeiculo);
}
QString TipoArmaToStr(TdfTipoArma v) {
    return EnumListaToStr(v, TipoArma);
}
TdfTipoArma StrToTipoArma(bool& ok, const QString& s) {
    return StrToEnumLista(ok, s, TipoArma);
}
QString IndEscalaToStr(TdfIndEscala v) {
    return EnumListaToStr(v, IndEscala);
}
TdfIndEscala StrToIndEscala(bool& ok, const QString& s) {
    return StrToEnumLista(ok, s, IndEscala);
}
QString ModalidadeFreteToStr(TdfModalidadeFrete v) {
    return EnumListaToStr(v, ModalidadeFrete);
}
TdfModalidadeFrete StrToModalidadeFrete(bool& ok, const QString& s) {
    return StrToEnumLista(ok, s, ModalidadeFrete);
}

QString ModalidadeFreteToDescStr(TdfModalidadeFrete v, TdfVersaoDF versao) {
    // Compares ordinals: every version before ve400 takes the DescricaoAte310 column, and ve400
    // and later take Descricao400.
    return EnumListaToStr(v, ModalidadeFrete,
                          versao < ve400 ? &TItemModalidadeFrete::DescricaoAte310
                                         : &TItemModalidadeFrete::Descricao400);
}

TdfTpEvento StrToTpEventoNFe(bool& ok, const QString& s) {
    return StrToEnumLista(ok, s, TpEventoNFe);
}

namespace {

// The description of a code, or the code as received followed by the "not defined" word.
template <std::size_t N>
QString DescricaoDoCodigo(int codigo, const TItemCodigoDescricao (&tabela)[N], const QString& recebido,
                          const char* naoDefinido) {
    if (const TItemCodigoDescricao* l = LinhaDoValor(codigo, tabela)) return QString::fromUtf8(l->Texto);
    // Joins the received text and the word with no separator, so an unlisted code 7 with
    // NaoDefinido gives "7NÃO DEFINIDO".
    return recebido + QString::fromUtf8(naoDefinido);
}

const char* const NaoDefinido = "NÃO DEFINIDO";
const char* const NaoDefinida = "NÃO DEFINIDA";

// A code that is not a number reads as 0, which no table lists.
int CodigoNumerico(const QString& codigo) {
    bool ok = false;
    const int n = codigo.toInt(&ok);
    return ok ? n : 0;
}

struct TItemVIN {
    const char* Valor;
    const char* Texto;
};

constexpr TItemVIN VeicVIN[] = {{"R", "R-REMARCADO"}, {"N", "N-NORMAL"}};

} // namespace

QString VeicRestricaoToDescStr(int codigo) {
    return DescricaoDoCodigo(codigo, VeicRestricao, QString::number(codigo), NaoDefinido);
}
QString VeicCorDENATRANToDescStr(const QString& codigo) {
    // Passing the original text keeps it in the fallback: "AB" converts to 0, finds no row and
    // yields "ABNÃO DEFINIDA".
    return DescricaoDoCodigo(CodigoNumerico(codigo), VeicCorDENATRAN, codigo, NaoDefinida);
}
QString VeicEspecieToDescStr(int codigo) {
    return DescricaoDoCodigo(codigo, VeicEspecie, QString::number(codigo), NaoDefinida);
}
QString VeicTipoToDescStr(int codigo) {
    return DescricaoDoCodigo(codigo, VeicTipo, QString::number(codigo), NaoDefinido);
}
QString VeicCombustivelToDescStr(const QString& codigo) {
    return DescricaoDoCodigo(CodigoNumerico(codigo), VeicCombustivel, codigo, NaoDefinido);
}

QString VeicVINToDescStr(const QString& vin) {
    // Compared exactly, letter case included. Unlike the code lookups, an unknown value returns
    // the word alone, without the input.
    for (const TItemVIN& l : VeicVIN)
        if (vin == QLatin1StringView(l.Valor)) return QString::fromUtf8(l.Texto);
    return QString::fromUtf8(NaoDefinida);
}

QString VeicCondicaoToDescStr(TdfCondicaoVeiculo v) {
    // Same CondicaoVeiculo table as CondicaoVeiculoToStr, read from its Descricao column.
    return EnumListaToStr(v, CondicaoVeiculo, &TItemEnumDescricao<TdfCondicaoVeiculo>::Descricao);
}
QString VeicTipoOperacaoToDescStr(TdfTipoOperacao v) {
    return EnumListaToStr(v, TipoOperacao, &TItemEnumDescricao<TdfTipoOperacao>::Descricao);
}
QString ArmaTipoToDescStr(TdfTipoArma v) {
    return EnumListaToStr(v, TipoArma, &TItemEnumDescricao<TdfTipoArma>::Descricao);
}
