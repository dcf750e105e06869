/*
 * Maps each event type to the descEvento text written in the event and to a display title, using
 * one fixed table that is searched linearly. It also holds the fixed conditions of use of the
 * correction letter, and works out an event's body code from its access key when no code was
 * stored. DescEvento and DescricaoTipoEvento share the same lookup. A type missing from the table
 * gives an empty description or "Não Definido", depending on which of the two is called.
 */
#include "nfe/transmission/webservices/InfEvento.h"

namespace {

// descEvento written in the event and the title shown for it; an empty title is the description itself.
struct TDescricaoEvento {
    TdfTpEvento Valor;
    const char* Desc;
    const char* Titulo;
};

// Several types share one text, for example both tePedProrrog entries. The lookup returns the
// first matching entry, so the order of entries only matters if a type were listed twice.
const TDescricaoEvento GDescricoes[] = {
    {teCCe, "Carta de Correcao", "CARTA DE CORREÇÃO ELETRÔNICA"},
    {teCancelamento, "Cancelamento", "CANCELAMENTO DE NF-e"},
    {teManifDestConfirmacao, "Confirmacao da Operacao", "CONFIRMAÇÃO DA OPERAÇÃO"},
    {teManifDestCiencia, "Ciencia da Operacao", "CIÊNCIA DA OPERAÇÃO"},
    {teManifDestDesconhecimento, "Desconhecimento da Operacao", "DESCONHECIMENTO DA OPERAÇÃO"},
    {teManifDestOperNaoRealizada, "Operacao nao Realizada", "OPERAÇÃO NÃO REALIZADA"},
    {teEncerramento, "Encerramento", "ENCERRAMENTO"},
    {teEPEC, "EPEC", "EPEC"},
    {teInclusaoCondutor, "Inclusao Condutor", "INCLUSAO CONDUTOR"},
    {teMultiModal, "Registro Multimodal", "REGISTRO MULTIMODAL"},
    {teRegistroPassagem, "Registro de Passagem", "REGISTRO DE PASSAGEM"},
    {teRegistroPassagemBRId, "Registro de Passagem BRId", "REGISTRO DE PASSAGEM BRId"},
    {teEPECNFe, "EPEC", "EPEC"},
    {teRegistroCTe, "CT-e Autorizado para NF-e", ""},
    {teRegistroPassagemNFeCancelado, "Registro de Passagem para NF-e Cancelado", ""},
    {teRegistroPassagemNFeRFID, "Registro de Passagem para NF-e RFID", ""},
    {teCTeCancelado, "CT-e Cancelado", ""},
    {teMDFeCancelado, "MDF-e Cancelado", ""},
    {teVistoriaSuframa, "Vistoria SUFRAMA", ""},
    {tePedProrrog1, "Pedido de Prorrogacao", ""},
    {tePedProrrog2, "Pedido de Prorrogacao", ""},
    {teCanPedProrrog1, "Cancelamento de Pedido de Prorrogacao", ""},
    {teCanPedProrrog2, "Cancelamento de Pedido de Prorrogacao", ""},
    {teEventoFiscoPP1, "Evento Fisco", ""},
    {teEventoFiscoPP2, "Evento Fisco", ""},
    {teEventoFiscoCPP1, "Evento Fisco", ""},
    {teEventoFiscoCPP2, "Evento Fisco", ""},
    {teRegistroPassagemNFe, "Registro de Passagem NF-e", "REGISTRO DE PASSAGEM NF-e"},
    {teConfInternalizacao, "Confirmacao de Internalizacao da Mercadoria na SUFRAMA", ""},
    {teCTeAutorizado, "CT-e Autorizado", ""},
    {teMDFeAutorizado, "MDF-e Autorizado", ""},
    {teMDFeAutorizado2, "MDF-e Autorizado", ""},
    {teMDFeCancelado2, "MDF-e Cancelado", ""},
    {teCancSubst, "Cancelamento por substituicao", ""},
};

// This is a linear scan of the table. It returns null for teNaoMapeado and for any type not
// listed, so every caller must test the result before using it.
const TDescricaoEvento* Descricao(TdfTpEvento tipo) {
    for (const TDescricaoEvento& d : GDescricoes)
        if (d.Valor == tipo) return &d;
    return nullptr;
}

} // namespace

const QString GXCondUsoCCe = QStringLiteral(
    "A Carta de Correcao e disciplinada pelo paragrafo 1o-A do art. 7o do Convenio S/N, de 15 de dezembro de "
    "1970 e pode ser utilizada para regularizacao de erro ocorrido na emissao de documento fiscal, desde que "
    "o erro nao esteja relacionado com: I - as variaveis que determinam o valor do imposto tais como: base "
    "de "
    "calculo, aliquota, diferenca de preco, quantidade, valor da operacao ou da prestacao; II - a correcao "
    "de "
    "dados cadastrais que implique mudanca do remetente ou do destinatario; III - a data de emissao ou de "
    "saida.");

// A stored value other than zero always wins, so SetcOrgao(0) brings back the derived value.
// Otherwise the code is the first two characters of the key, read as a number: a key starting "35"
// gives 35. An empty key, or one starting with a non-digit, fails toInt and gives 0.
int TInfEvento::cOrgao() const {
    if (FcOrgao != 0) return FcOrgao;
    bool ok = false;
    const int uf = chNFe.left(2).toInt(&ok);
    return ok ? uf : 0;
}

QString TInfEvento::DescEvento() const {
    const TDescricaoEvento* d = Descricao(tpEvento);
    // The table holds UTF-8 narrow literals, and the titles carry accented letters, so both texts
    // are decoded with fromUtf8.
    return d ? QString::fromUtf8(d->Desc) : QString();
}

QString TInfEvento::DescricaoTipoEvento(TdfTpEvento tipoEvento) {
    const TDescricaoEvento* d = Descricao(tipoEvento);
    if (!d) return QStringLiteral("Não Definido");
    // The title counts as empty when its first character is the terminator. In that case the
    // description is shown instead: teCTeCancelado shows "CT-e Cancelado".
    return QString::fromUtf8(*d->Titulo ? d->Titulo : d->Desc);
}
