#pragma once

#include <QString>
#include <QtGlobal>

#include <functional>

class Connection;

// Runs a short write again while another seat's transaction holds the row it needs (a lock conflict, or
// the row changed meanwhile); another error, or a conflict that outlasts every try, goes on.
void RepetirEmConflito(const std::function<void()>& escrita);

// A condition over a VENDAS row: no seat still connected, other than this one, is sending it (its claim is
// free, this seat's, or left by a seat that is gone).
QString CondicaoSemEnvioEmOutroPosto();

// The sale's NF-e send taken by this seat, on the sale's row (NFE_ENVIO_CONEXAO holds the database
// attachment of the seat sending): every seat sees it, so one sale is sent from one seat at a time. What
// was taken is given back when the object goes, whatever the send ended in.
class TReservaEnvioNFe {
public:
    enum class TSituacao {
        Tomada,     // this seat sends the sale
        OutroPosto, // a seat still connected is sending it
        Abandonada, // the seat that took it is gone and its send never finished: see Assumir
    };

    TReservaEnvioNFe(Connection& conexao, int empresa, int venda);
    ~TReservaEnvioNFe();
    TReservaEnvioNFe(const TReservaEnvioNFe&) = delete;
    TReservaEnvioNFe& operator=(const TReservaEnvioNFe&) = delete;

    TSituacao Tomar();
    // Takes over an abandoned send (once the caller knows what became of it); false when another seat
    // took it first.
    bool Assumir();
    bool Tomada() const { return FTomada; }

private:
    Connection& FConexao;
    int FEmpresa, FVenda;
    qint64 FAbandonadaPor = 0;
    bool FTomada = false;
};
