#pragma once

#include <QString>

class Connection;
class NotaFiscal;
class TArquivosConfNFe;
struct TCabecalhoNotaFiscal;
class TBaseDados;
class TNotasFiscais;
class TReservaEnvioNFe;
class TVzNFe;

// Takes the company's next invoice number for an unnumbered sale and writes it into the sale, in one
// transaction on the connection given; 0 when the sale is already numbered (or not the company's).
int TomarNumeroNotaFiscal(Connection& con, int empresa, int venda);

// What became of one "Enviar NF-e", as written to the sale row.
enum class TResultadoEnvio {
    Recusado,   // stopped before the invoice was built (declined, no certificate, no instalments, bad header)
    Autorizado, // confirmed by the tax authority: row "SIM", sale concluded
    Contingencia, // signed and saved, not sent (contingency issue): row "CONTINGENCIA", sale concluded
    SemResposta,  // sent without an answer (no connection): row "CONTINGENCIA", resent later from the list
    Rejeitado, // built but refused (schema, local rules, the authority's answer): row "NAO", sale left open
};

// One send's outcome: the authority's code and reason, or code 0 and the failure's text.
struct TDesfechoEnvio {
    TResultadoEnvio Resultado = TResultadoEnvio::Recusado;
    int Codigo = 0;
    QString Motivo;
};

// False, after telling the user in their words, when the engine has no certificate configured or the one
// configured does not open.
bool ConferirCertificado(TVzNFe& engine);

// Whether the authority said what became of the batch just sent: the receipt's or the batch's final words. A
// batch only received (103), or still in processing (105), says nothing yet: the authority may hold it.
bool LoteRespondido(TVzNFe& engine);

// What the authority answered for the invoice just sent: its own protocol once attached, else the batch's
// last words (the receipt query's, or the batch's own).
TDesfechoEnvio RespostaDoEnvio(TVzNFe& engine, const NotaFiscal& nota);

// A duplicate answer (204, or 539 naming the key the authority holds for this number) settled by the
// situation query: a confirmed situation's code and reason replace the answer. Returns the key queried when
// the invoice the authority holds is not the one sent (the engine's list is then emptied, and the query's
// answer is the engine's situation query); empty otherwise. Raises when the query gets no answer.
QString AcertarDuplicidade(TVzNFe& engine, int& codigo, QString& motivo);

// An invoice confirmed by the situation of a key alone has no document here unless the sale's stored file is
// that key's: the clerk is told.
void AvisarSemDocumento(TVzNFe& engine, int venda, const QString& chave);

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

// Saves the XML of the invoices sent (authorised, or kept unconfirmed for contingency) once the answer is
// on the sale's row, each under its own name, and names the file in the row. The answer stands whatever
// happens here: a failure is logged and told as what it is, with the offer to save again once the folder or
// disk is put right, and nothing is sent again. False when the user gave up.
bool GravarXMLRespondida(TNotasFiscais& notas, int venda, TResultadoEnvio resultado);

// Prints the DANFE of an invoice whose authorisation is on the sale's row; a failure is logged and told as
// what it is.
void ImprimirDANFEAutorizada(NotaFiscal& nota);

// Takes the sale's send for this seat (true). A send under way on another seat refuses it (told). A send
// left by a seat that ended is taken over only after the situation query of the key the sale was given:
// an invoice the authority confirmed is written to the row instead and not sent (false, with its code and
// reason in `desfecho`, Autorizado).
bool ReservarEnvioNFe(TReservaEnvioNFe& reserva, TVzNFe& engine, int venda, TDesfechoEnvio& desfecho);

// What the issue screen tells the user after a send: the authority's code and reason when it is not one of
// the codes that need no word, or the failure's text.
void MostrarEnvioNFe(TResultadoEnvio resultado, int codigo, const QString& motivo);

// The send of a sale's NF-e: the checks that can refuse it, concluding the sale, its number, building,
// signing and validating once, the synchronous send, the DANFE, the saved XML, the row's answer columns and
// the e-mail.
class TEmissaoNFe {
public:
    explicit TEmissaoNFe(TBaseDados& dados) : FDados(dados) {}

    // The whole send of the session company's sale. What happened is returned, with the authority's code
    // and reason (or the failure's text) in CodigoRetorno and MotivoRetorno, for the screen to show; the
    // sale is concluded only once the invoice is authorised or kept for contingency.
    TResultadoEnvio EnviarNFe(int venda);
    // Asks to conclude an open sale, numbers it and writes its stock off ("FECHAR"). False when declined
    // (the notice is shown).
    bool FinalizarNota(int venda);
    // The next invoice number for an unnumbered sale, taken and written in one transaction so that two
    // seats never get the same one, and set in the header; 0 when the sale was already numbered.
    int NumerarNotaFiscal(TCabecalhoNotaFiscal& nota);

    // The last answer of the authority (code and text) the send looked at; code 0 and the failure's text
    // when none came.
    int CodigoRetorno() const { return FCodigo; }
    const QString& MotivoRetorno() const { return FMotivo; }

private:
    // True for a concluded sale or when the user agrees to conclude it.
    static bool ConfirmarFinalizacao(const QString& status);
    // Writes the engine's first invoice back into the row with the flag given; its file is written apart.
    void GravarRetornoNFe(int venda, const QString& transmitido);
    // The closing steps of every send: the row written and, for an issued invoice, the sale concluded, in
    // one transaction; then the XML saved.
    void Fechar(int venda, bool concluida, const QString& transmitido, TResultadoEnvio resultado);
    // Saves the invoice's XML after its answer is on the row, asking to try again while it fails.
    void GravarXMLDaNota(int venda, TResultadoEnvio resultado);
    // What comes after an authorisation: the DANFE printed and the XML e-mailed; a failure of either is told
    // as what it is.
    void EntregarAutorizada(const TCabecalhoNotaFiscal& nota, const QString& email);

    TBaseDados& FDados;
    int FCodigo = 0;
    bool FValidada = false, FAssinada = false;
    QString FMotivo;
    // The key whose situation query settled the send, when the invoice the authority holds is not the one
    // built here.
    QString FChaveConsultada;
};
