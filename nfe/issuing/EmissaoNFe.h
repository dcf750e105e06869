#pragma once

#include "nfe/issuing/EnvioNFe.h"

#include <QString>

class Connection;
class NotaFiscal;
struct TCabecalhoNotaFiscal;
class TBaseDados;
class TVzNFe;

// Takes the company's next invoice number for an unnumbered sale and writes it into the sale, in one
// transaction on the connection given; 0 when the sale is already numbered (or not the company's).
int TomarNumeroNotaFiscal(Connection& con, int empresa, int venda);

// False, after telling the user in their words, when the engine has no certificate configured or the one
// configured does not open.
bool ConferirCertificado(TVzNFe& engine);

// Prints the DANFE of an invoice whose authorisation is on the sale's row; a failure is logged and told as
// what it is.
void ImprimirDANFEAutorizada(NotaFiscal& nota);

// What the issue screen tells the user after a send: the authority's code and reason when it is not one of
// the codes that need no word, or the failure's text.
void MostrarEnvioNFe(TResultadoEnvio resultado, int codigo, const QString& motivo);

class TEmissaoNFe;
// The same after the issue screen's send; an NF-e issued in contingency is told as the list's resend tells
// it, after which document was sent, and when the authority refused it, how to go on.
void MostrarEnvioNFe(const TEmissaoNFe& emissao, TResultadoEnvio resultado);

// The send of a sale's NF-e: the checks that can refuse it, concluding the sale, its number, building,
// signing and validating once, the synchronous send, the DANFE, the saved XML, the row's answer columns and
// the e-mail.
class TEmissaoNFe {
public:
    explicit TEmissaoNFe(TBaseDados& dados) : FDados(dados) {}

    // The whole send of the session company's sale. What happened is returned, with the authority's code
    // and reason (or the failure's text) in CodigoRetorno and MotivoRetorno, for the screen to show; the
    // sale is concluded only once the invoice is authorised or kept for contingency. An NF-e issued in
    // contingency is that signed document: its stored text is sent as it is, never built again, and nothing
    // while the emission form is still contingency. The clerk is told when the key of an NF-e issued in
    // contingency changes (its DANFE must be replaced).
    TResultadoEnvio EnviarNFe(int venda);
    // The same send inside an operation with the authority already under way (the list's resend of a
    // refused invoice).
    TResultadoEnvio Enviar(int venda);
    // Asks to conclude an open sale, numbers it and writes its stock off ("FECHAR"). False when declined
    // (the notice is shown), or refused while its instalments do not add up to it.
    bool FinalizarNota(int venda);
    // Why an open sale's instalments must be set right before it is concluded (by F7 or by its send): they
    // no longer add up to its total as stored now. Empty when they need not (none, they add up, or the sale
    // is concluded already).
    static QString ParcelasAAcertar(int venda);
    // The next invoice number for an unnumbered sale, taken and written in one transaction so that two
    // seats never get the same one, and set in the header; 0 when the sale was already numbered.
    int NumerarNotaFiscal(TCabecalhoNotaFiscal& nota);

    // The last answer of the authority (code and text) the send looked at; code 0 and the failure's text
    // when none came.
    int CodigoRetorno() const { return FCodigo; }
    const QString& MotivoRetorno() const { return FMotivo; }
    // Which NF-e issued in contingency the send took as stored (its number, date and key); empty when the
    // invoice was built.
    const QString& EmitidaEmContingencia() const { return FEmitidaEmContingencia; }

private:
    TResultadoEnvio EnviarVenda(int venda);
    // The send of a sale whose NF-e was issued in contingency: its stored signed text, with its key.
    TResultadoEnvio EnviarEmitidaEmContingencia(const TCabecalhoNotaFiscal& nota);
    // The answer of the batch written to the row (with `junto`), then what follows it: a refused text set
    // aside, an authorised invoice printed and e-mailed.
    TResultadoEnvio GravarEnvio(TEnvioNFe& envio, const TCabecalhoNotaFiscal& nota, const QString& email,
                                const std::function<void()>& junto = {});
    // True for a concluded sale or when the user agrees to conclude it.
    static bool ConfirmarFinalizacao(const QString& status);
    // Writes the engine's first invoice back into the row with the flag given; its file is written apart.
    void GravarRetornoNFe(int venda, const QString& transmitido);
    // The closing steps of a send that sent nothing (contingency, or refused before the batch): the row
    // written and, for an issued invoice, the sale concluded, in one transaction; then the XML saved.
    void Fechar(int venda, bool concluida, const QString& transmitido, TResultadoEnvio resultado);
    // Saves the invoice's XML after its answer is on the row, asking to try again while it fails. `enviada`:
    // the batch left (a refused text stored for it is then removed).
    void GravarXMLDaNota(int venda, TResultadoEnvio resultado, bool enviada);
    // What comes after an authorisation: the DANFE printed and, once its XML is stored, the XML e-mailed; a
    // failure of either is told as what it is.
    void EntregarAutorizada(const TCabecalhoNotaFiscal& nota, const QString& email, bool xmlGuardado);

    TBaseDados& FDados;
    int FCodigo = 0;
    bool FValidada = false, FAssinada = false;
    QString FMotivo, FEmitidaEmContingencia;
};
