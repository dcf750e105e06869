#pragma once

#include "nfe/issuing/EmissaoNFe.h"
#include "nfe/issuing/danfe/VzNFeDANFCeFortes.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>

class TBaseDados;
class TReservaEnvioNFe;
class TRetEventoNFe;
struct TTextosEvento;

// The justification a cancellation, correction letter or voiding asks for.
enum class TTipoJustificativa { Cancelamento, CartaCorrecao, Inutilizacao };

struct TPedidoJustificativa {
    TTipoJustificativa Tipo = TTipoJustificativa::Cancelamento;
    int NotaFiscal = 0;
    int Venda = 0;
    // Typed by the user: the text as typed, and for a voiding the range and year.
    QString Texto;
    int NumeroInicial = 0, NumeroFinal = 0, Ano = 0;
    // What the row holds of the last cancellation or voiding, shown by the dialog.
    QDateTime Data;
    QString Usuario;
};

// The dialog's refusal of what was typed (empty when it is good): at least 16 characters once trimmed,
// and for a voiding a final number not below the initial one.
QString RecusaJustificativa(const TPedidoJustificativa& pedido);

// A row of the issued-invoice list as its actions read it.
struct TNotaEmitida {
    int Codigo = 0, NotaFiscal = 0;
    QString Arquivo, Transmitido, Operacao, TipoNF, SituacaoSefaz, ProtocoloUso, Recibo, Chave;
    // The highest sequence of its correction letters the authority registered (0: none).
    int SequenciaCCe = 0;
};

// The after-issue actions on one sale of the session's company: reprint, situation query, e-mail,
// resend, cancellation, correction letter and voiding. Each reloads the invoice from its stored XML into the
// shared engine, so each is refused (with a word) while another operation with the authority runs.
class TNotasEmitidas {
public:
    explicit TNotasEmitidas(TBaseDados& dados);

    // The company's latest 100 documents.
    static QString SQLLista();

    // Reads the row; a missing XML file is shown and stops the action (false).
    bool VerificarArquivoXML(int venda, TNotaEmitida& nota);
    void ImprimirDANFE(int venda);
    // The situation window's lines; empty when the action stopped.
    QStringList ConsultarSituacaoSEFAZ(int venda);
    void EnviarPorEmail(int venda);
    // Sends the row's invoice again (in contingency: signs, validates and prints it). What came of it is
    // returned for the screen to show; Recusado when it stopped before (already told).
    TDesfechoEnvio Reenviar(int venda);
    void Cancelar(int venda);
    void CartaCorrecao(int venda);
    void Inutilizar(int venda);

    // Asks for the justification (the modal dialog); true when a valid one was confirmed.
    std::function<bool(TPedidoJustificativa&)> PedirJustificativa;
    // Shows the situation query's lines (the modal situation window).
    std::function<void(const QStringList&)> MostrarSituacao;

    // The consumer invoices' receipt printer, linked to the engine for the reprint and resend of an
    // NFC-e row.
    TVzNFeDANFCeFortes VzNFeDANFCeFortes1;

private:
    // The authority's answer to an event: its code, reason and protocol, and the processed event (the
    // event with its answer) with the name it is kept under.
    struct TRespostaEvento {
        int Codigo = 0;
        QString Motivo, Protocolo, XML, NomeArquivo;
        int Sequencia = 0; // the event's nSeqEvento
        // Registered before, its answer lost: found by the situation query.
        bool Anterior = false;
    };
    // The flow the cancellation and the correction letter share: checks, justification, confirmation,
    // the event sent under the status window. False when it stopped before sending; a refusal is logged
    // and raised.
    // The sale is taken (or the action refused) before the event leaves, and judged again as its row is then.
    bool EnviarEventoConfirmado(const TTextosEvento& textos, int venda, TNotaEmitida& nota,
                                TRespostaEvento& resposta, TReservaEnvioNFe& reserva);
    // The company's engine settings, applied by every command that talks to the authority: a seat just
    // started has applied none.
    void AplicarConfiguracoes();
    // Reads the row; false (told) when its file is missing or it is cancelled, voided or authorised.
    bool PodeReenviar(int venda, TNotaEmitida& nota);
    // The cancellation event of the engine's last situation query registered in the sale (its row had
    // not taken it).
    void RegistrarCancelamentoDaSituacao(int venda, const TNotaEmitida& nota);
    // The situation query itself, inside an operation already under way.
    QStringList Situacao(int venda);
    // Clears the engine's list and loads the row's XML.
    void CarregarXML(const TNotaEmitida& nota);
    // The justification asked and stored in the row as typed; false when given up.
    bool Justificativa(TPedidoJustificativa& pedido);
    // Builds and sends the one event of the kind with its sequence; the answer of its first item.
    TRespostaEvento EnviarEvento(bool cancelamento, const QString& texto, int sequencia);
    // Sends the cancellation. One the authority holds already (218, 573: sent before, its answer lost) is
    // asked of the situation query: the registered cancellation is the answer (Anterior), its processed
    // event kept.
    TRespostaEvento EnviarCancelamento(const TNotaEmitida& nota, const QString& texto);
    // Keeps a processed event the situation query found, as a sent event's file is kept.
    void SalvarEventoDaSituacao(const TRetEventoNFe& evento);
    // Sends the correction letter after the highest the sale holds. A duplicate means the authority holds one
    // whose answer the sale never recorded: the sale takes it (`perdida`) and the letter goes after it,
    // unless that one is the last the authority accepts.
    TRespostaEvento EnviarCarta(int venda, const TNotaEmitida& nota, const QString& texto, int& perdida);
    // The highest correction letter of the sale's invoice the engine's last situation query found registered;
    // one above the sale's is recorded in it, its processed event kept as a sent letter's is. 0 when none.
    int AssentarCartaDaSituacao(int venda, const TNotaEmitida& nota);
    // An answer the authority registered whose row could not be written: kept beside the invoice's XML,
    // the clerk told where it is and what to do (`acerto`), and the failure logged.
    void GuardarRespostaSemRegistro(const TNotaEmitida& nota, const TRespostaEvento& resposta,
                                    const QString& evento, const QString& acerto, const QString& erro);

    TBaseDados& FDados;
};

// The cancellation the authority registered written to the sale in one transaction: the row's cancellation
// columns (a row that cannot be written raises) and the sale freed (LiberarVenda), whose kept instalments are
// returned.
QStringList RegistrarCancelamento(int venda, int codigo, const QString& protocolo, const QString& motivo,
                                  const QString& usuario);
