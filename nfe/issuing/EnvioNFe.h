#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

class NotaFiscal;
class TArquivosConfNFe;
class TNotasFiscais;
class TReservaEnvioNFe;
class TVzNFe;

// What became of one send, as written to the sale row.
enum class TResultadoEnvio {
    Recusado,   // stopped before the invoice was built (declined, no certificate, no instalments, bad header)
    Autorizado, // confirmed by the tax authority: row "SIM", sale concluded
    // The authority denied the invoice's use (110, 301, 302, 303): row "DENEGADA" with its protocol, the
    // number spent for good; the sale freed as a voided number leaves it (no stock written off, nothing
    // billed).
    Denegado,
    Contingencia, // signed and saved, not sent (contingency issue): row "CONTINGENCIA", sale concluded
    SemResposta,  // sent without an answer (no connection): row "CONTINGENCIA", resent later from the list
    Rejeitado, // built but refused (schema, local rules, the authority's answer): row "NAO", sale left open
    // The authority refused the batch as a whole (its service stopped, too many requests, ...) and said
    // nothing of the invoice: the row and the sale stay as they were before the send.
    LoteRecusado,
    // Sent, but what the authority said could not be written to the sale (its database failed): the XML is
    // kept, and the list's situation query settles the sale once the database is back.
    SemRegistro,
};

// One send's outcome: the authority's code and reason, or code 0 and the failure's text.
struct TDesfechoEnvio {
    TResultadoEnvio Resultado = TResultadoEnvio::Recusado;
    int Codigo = 0;
    QString Motivo;
};

// Which send writes the row: the issue screen keeps the authorisation protocol in NFE_RECIBO; the list's
// resend keeps the batch receipt there and the protocol in NFE_PROTOCOLOUSO.
enum class TOrigemEnvio { Emissao, Reenvio };

// "FECHAR" of the sale: concluded, its stock written off.
void ConcluirVenda(int venda);

// The sale freed of what it took, inside the caller's transaction: reopened ("ABRIR", its stock back) and its
// instalments that nothing holds removed (ExcluirTitulosLivres: unpaid, no boleto printed or nosso número
// given, with no bank), the balances partial settlements left of them judged alike. The instalments kept are
// returned, one line each (document, due date, bank, why).
QStringList LiberarVenda(int venda);
// The instalments the sale kept when freed (`venda` says how it ended: "cancelada", ...), named to the
// clerk; nothing when none.
void AvisarParcelasMantidas(const QStringList& mantidas, const QString& venda);

// Whether the key is that of an NF-e (model 55) issued in contingency: its emission type, the 35th digit, is
// not normal (1). Its DANFE went with the goods under that key.
bool ChaveDeContingencia(const QString& chave);

// The key of the sale's NF-e issued in contingency, as its row holds it when made (none for any other key).
// Avisar tells the clerk when the row no longer holds it: the DANFE printed in contingency must be replaced.
class TChaveDeContingencia {
public:
    explicit TChaveDeContingencia(int venda);
    void Avisar() const;

private:
    int FVenda, FNotaFiscal = 0;
    QString FChave;
};

// Whether the stored XML file named is there; the file message is shown when it is not.
bool ArquivoXMLEncontrado(const QString& arquivo);

// What the clerk is told after a resend of a stored invoice; `documento`, when given, first says which one.
void MostrarReenvioNFe(const TDesfechoEnvio& desfecho, const QString& documento = {});

// What a send of an invoice the authority already authorised is told.
QString TextoJaAutorizada();

// What the clerk is told when the authority refused the batch alone, with its code and reason.
QString TextoLoteRecusado(int codigo, const QString& motivo);

// What the clerk is told when the authority denied an invoice's use, with its code and reason: the number is
// spent, and whose registration must be put right before a new invoice.
QString TextoNFeDenegada(int codigo, const QString& motivo);
// Why a sale whose NF-e was denied is neither changed, concluded, sent, cancelled nor deleted.
QString TextoVendaDenegada();

// Why a sale whose batch has no recorded answer is neither deleted nor reopened (the database's words).
QString TextoEnvioSemResposta();
// What the clerk is told when the authority's answer about a held sale's key says nothing of it.
QString TextoSemPalavraDaSefaz(int codigo, const QString& motivo);

// What became of a sale whose batch has no recorded answer, after the situation query of its key.
enum class TRetencaoEnvio {
    Livre,      // not held (for this key), or freed now
    SemPalavra, // held: the answer says nothing of the key
    OutroPosto, // held: another seat, still connected, is sending the sale
};
// After the engine's situation query of the sale's key, when the answer did not settle the sale
// (AssentarSituacao): only the authority's word about the key (authorised or denied, cancelled, or not in its
// database, 217) frees the sale to be deleted or reopened again, and never while another seat's send of it is
// under way. Any other answer (its service stopped, too many queries, its own error) or none leaves it held.
TRetencaoEnvio LiberarSemResposta(TVzNFe& engine, int venda, const QString& chave);

// The text of the sale's send taken by another seat, which every other seat gets.
QString TextoEnvioEmOutroPosto();

// Takes the sale's send for this seat (true). A send under way on another seat refuses it (told). A send
// left by a seat that ended, or (consultarAntes) an invoice whose key may already be at the authority, is
// sent only after the situation query of the key the sale was given: a confirmed invoice is settled instead
// (AssentarSituacao) and not sent (false, with its code and reason in `desfecho`, Autorizado). A situation
// query without an answer raises, and one that says nothing of the key of a held sale refuses it (told):
// nothing is sent.
bool ReservarEnvioNFe(TReservaEnvioNFe& reserva, TVzNFe& engine, int venda, TDesfechoEnvio& desfecho,
                      bool consultarAntes = false);

// The situation query of the engine's first invoice (the one loaded): true when the authority answered
// about this text. An answer about another text of its key (sent before, its digest differs) is asked again
// by the key alone, which empties the engine's list (false): AssentarSituacao then looks for the authorised
// text among those kept. Raises without an answer.
bool ConsultarCarregada(TVzNFe& engine);

// Settles a sale by the confirmed situation of its key (the engine's last situation query), when the
// authorised document is one the sale sent (its protocol's digest; a row authorised under that key already
// needs no proof): the row takes the key, its protocol and status, "SIM", and the sale is concluded, in one
// checked write; then the authorised document is kept: the stored signed text of the key whose digest is
// the protocol's gets the protocol attached, is saved as "<key>-nfe.xml" and named in the row. The clerk is
// told when no stored text is that document. A situation of use denied is recorded alike, the row
// "DENEGADA" and the sale freed (LiberarVenda) instead of concluded; the instalments it kept are named. False
// when the situation confirms nothing (the row is left as it is), and when the authorised document is another
// invoice's: nothing is taken, the row (unless authorised) records that its invoice was not, an open sale
// gives the number back, and the clerk is told the counter is behind.
bool AssentarSituacao(TVzNFe& engine, int venda, const QString& chave);

// Removes the signed text a refused send stored under its key's name: a refused invoice is no invoice. The
// file stays when it holds anything else, above all the authorised document of the key.
void RemoverTextoRecusado(NotaFiscal& nota);

// Saves the XML of the invoices sent (authorised, or kept unconfirmed for contingency) once the answer is
// on the sale's row, each under its own name, and names the file in the row. The answer stands whatever
// happens here: a failure is logged and told as what it is, with the offer to save again once the folder or
// disk is put right, and nothing is sent again. False when the user gave up: for an authorised invoice one
// message then says the XML is not stored and that the list's situation query stores it.
bool GravarXMLRespondida(TNotasFiscais& notas, int venda, TResultadoEnvio resultado);

// One send of a sale's signed invoice (the engine's first), made alike by the issue screen and the list's
// resend: the signed text stored as "<key>-nfe.xml" and named in the row before the batch leaves; the
// batch; what the authority said settled (a batch only received, 103, or still in processing, 105, is no
// answer yet; a duplicate, 204 (205 its use denied), or the number held under another key, 539, is settled by
// the situation query, and is no answer either when that query says nothing of the key; a 539 naming another
// sale's key, or a duplicate whose authorised document this sale never sent, is a refusal, the clerk told);
// the answer written to the row, checked; and the authorised XML kept, also when the row cannot be written.
class TEnvioNFe {
public:
    TEnvioNFe(TVzNFe& engine, int venda, TOrigemEnvio origem);

    // Stores the signed text and names key and file in the row (committed). Raises when it cannot: then
    // nothing is sent. A stored text of the key with the same digest (this very text, or its authorised
    // document) is kept as it is.
    void GuardarAssinada();
    // Signs and validates the engine's first invoice (a stored text loaded keeps its document, its digest),
    // then stores it (GuardarAssinada). False when it cannot, the failure's text in Desfecho (Rejeitado, code
    // 0): nothing was sent and the row keeps what it had.
    bool AssinarEGuardar();
    // Sends the batch and settles the answer.
    const TDesfechoEnvio& Enviar(const QString& lote, bool sincrono);
    // The answer into the sale's row, never over a cancelled or voided one, with the sale concluded when it
    // is authorised and `junto` in the same transaction; then the authorised XML saved and named in the
    // row, or settled by the situation of the key the authority holds. When the row cannot be written the
    // XML is kept all the same and the outcome becomes SemRegistro, saying how to settle it.
    void Gravar(const std::function<void()>& junto = {});

    const TDesfechoEnvio& Desfecho() const { return FDesfecho; }
    // The authorised XML is on disk and named in the row (false after the clerk gave up saving it).
    bool XMLGuardado() const { return FXMLGuardado; }
    // The key whose situation settled the send, when the invoice the authority holds is not the one sent
    // (the engine's list is then emptied).
    const QString& Consultada() const { return FConsultada; }

private:
    // Whether the authority said what became of the invoice: its protocol of this send, or the batch's
    // final words.
    bool Respondida() const;
    // Whether the answer carried a protocol of the invoice (the batch's or the receipt's).
    bool ComProtocolo() const;
    void EscreverResposta();
    void GuardarSemRegistro(const QString& erro);

    TVzNFe& FEngine;
    int FVenda;
    TOrigemEnvio FOrigem;
    TDesfechoEnvio FDesfecho;
    QString FChave, FProtocolo, FRecibo, FConsultada;
    // NFE_SEM_RESPOSTA as the row held it before this send stored its text: a batch refused as a whole
    // leaves it so.
    QVariant FSemRespostaAntes;
    // The key of another invoice that holds this number at the authority (a duplicate whose authorised
    // document this sale never sent), empty when none; the sale of the company whose row holds it, 0 when
    // none does.
    QString FOutraChave;
    int FOutraVenda = 0;
    bool FXMLGuardado = false;
};

// While the authority's answer is being taken the engine writes no invoice file: the answer goes to the
// sale's row first, and a disk or folder that fails cannot lose it.
class TSemArquivosDoMotor {
public:
    explicit TSemArquivosDoMotor(TVzNFe& engine);
    ~TSemArquivosDoMotor();
    TSemArquivosDoMotor(const TSemArquivosDoMotor&) = delete;
    TSemArquivosDoMotor& operator=(const TSemArquivosDoMotor&) = delete;

private:
    TArquivosConfNFe& FArquivos;
    bool FSalvar;
};
