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

template <typename TBanco> std::unique_ptr<TVzBancoClass> Criar(TVzBanco& selecionador) {
    return std::make_unique<TBanco>(selecionador);
}

// The layouts the system offers. A bank without its own class yet is the base layout under the
// bank's number and name; every other value of TVzTipoCobranca is the plain base of no bank.
struct TBancoSelecionavel {
    TVzTipoCobranca tipo;
    int numero;
    int digito;
    const char* nome;
    TCriarBanco criar;
};

const std::array<TBancoSelecionavel, 9> Bancos = {{
    {TVzTipoCobranca::cobBancoDoBrasil, 1, 9, "Banco do Brasil", &Criar<TVzBancoBrasil>},
    {TVzTipoCobranca::cobSantander, 33, 7, "Santander", &Criar<TVzBancoSantander>},
    {TVzTipoCobranca::cobCaixaEconomica, 104, 0, "Caixa Economica Federal", &Criar<TVzCaixaEconomica>},
    {TVzTipoCobranca::cobBradesco, 237, 2, "BRADESCO", &Criar<TVzBancoBradesco>},
    {TVzTipoCobranca::cobItau, 341, 7, "BANCO ITAU SA", &Criar<TVzBancoItau>},
    {TVzTipoCobranca::cobBancoMercantil, 389, 1, "Banco Mercantil", &Criar<TVzBancoMercantil>},
    {TVzTipoCobranca::cobSicred, 748, 10, "Sicredi", &Criar<TVzBancoSicredi>},
    {TVzTipoCobranca::cobBancoob, 756, 0, "SICOOB", &Criar<TVzBancoob>},
    {TVzTipoCobranca::cobBanrisul, 41, 8, "Banrisul", &Criar<TVzBanrisul>},
}};

std::unique_ptr<TVzBancoClass> CriarBanco(TVzTipoCobranca tipo, TVzBanco& selecionador) {
    for (const TBancoSelecionavel& b : Bancos) {
        if (b.tipo != tipo) continue;
        if (b.criar) return b.criar(selecionador);
        return std::make_unique<TVzBancoClass>(selecionador, b.numero, b.digito, QString::fromUtf8(b.nome));
    }
    return std::make_unique<TVzBancoClass>(selecionador);
}

} // namespace

TVzBanco::TVzBanco(TVzBoleto& boleto)
    : FVzBoleto(boleto), FBancoClass(std::make_unique<TVzBancoClass>(*this)) {}

TVzBanco::~TVzBanco() = default;

void TVzBanco::SetTipoCobranca(TVzTipoCobranca tipo) {
    if (tipo == FTipoCobranca) return;
    // The old bank's default payment place gives way to the new bank's; a text of the caller stays.
    if (FLocalPagamento == FBancoClass->LocalPagamento()) FLocalPagamento.clear();
    FBancoClass = CriarBanco(tipo, *this);
    FTipoCobranca = tipo;
}

QString TVzBanco::LocalPagamento() {
    if (FLocalPagamento.isEmpty()) FLocalPagamento = FBancoClass->LocalPagamento();
    return FLocalPagamento;
}

void TVzBanco::SetLocalPagamento(const QString& v) {
    QString t = v;
    while (!t.isEmpty() && t.back().isSpace())
        t.chop(1);
    FLocalPagamento = t;
}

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

QString TVzBanco::GerarRegistroHeader240(int numeroRemessa) {
    return FBancoClass->GerarRegistroHeader240(numeroRemessa);
}

void TVzBanco::GerarRegistroTransacao400(const TVzTitulo& titulo, TRemessaCNAB& remessa) {
    FBancoClass->GerarRegistroTransacao400(titulo, remessa);
}

QString TVzBanco::GerarRegistroTransacao240(const TVzTitulo& titulo) {
    return FBancoClass->GerarRegistroTransacao240(titulo);
}

void TVzBanco::GerarRegistroTrailler400(TRemessaCNAB& remessa) {
    FBancoClass->GerarRegistroTrailler400(remessa);
}

QString TVzBanco::GerarRegistroTrailler240(const TRemessaCNAB& remessa) {
    return FBancoClass->GerarRegistroTrailler240(remessa);
}

QString TVzBanco::CalcularNomeArquivoRemessa() const {
    return FBancoClass->CalcularNomeArquivoRemessa();
}
