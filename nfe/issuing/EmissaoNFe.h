#pragma once

#include <QString>

class Connection;
class TBaseDados;

// Takes the company's next invoice number for an unnumbered sale and writes it into the sale, in one
// transaction on the connection given; 0 when the sale is already numbered (or not the company's).
int TomarNumeroNotaFiscal(Connection& con, int empresa, int venda);

// What became of one "Enviar NF-e", as written to the sale row.
enum class TResultadoEnvio {
    Recusado,     // stopped before the invoice was built (declined, no instalments, bad header)
    Autorizado,   // confirmed by the tax authority: row "SIM"
    Contingencia, // signed and saved, not confirmed (contingency issue or no answer): row "CONTINGENCIA"
    Rejeitado,    // built but refused (schema, local rules, the authority's answer): row stays "NAO"
};

// The send of a sale's NF-e: concluding the sale, its number, the instalment gate, signing, validation,
// the synchronous send, the DANFE, the saved XML, the row's answer columns and the e-mail.
class TEmissaoNFe {
public:
    explicit TEmissaoNFe(TBaseDados& dados) : FDados(dados) {}

    // The whole send of the session company's sale. Errors after the build are raised again once the XML
    // is saved and the row written.
    TResultadoEnvio EnviarNFe(int venda);
    // Asks to conclude an open sale, numbers it and writes its stock off ("FECHAR"). False when declined
    // (the notice is shown).
    bool FinalizarNota(int venda);
    // The next invoice number for an unnumbered sale, taken and written in one transaction so that two
    // seats never get the same one; 0 when the sale was already numbered.
    int NumerarNotaFiscal(int venda);

    // The last answer of the authority (code and text) the send looked at; 0 when none came.
    int CodigoRetorno() const { return FCodigo; }
    const QString& MotivoRetorno() const { return FMotivo; }

private:
    // Writes the engine's first invoice back into the row with the flag given.
    void GravarRetornoNFe(int venda, const QString& transmitido);
    void Transmitir(int venda);

    TBaseDados& FDados;
    int FCodigo = 0;
    bool FValidada = false, FAssinada = false;
    QString FMotivo;
};
