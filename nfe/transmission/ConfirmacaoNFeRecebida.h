#pragma once

#include <QString>
#include <QStringList>

class TNFe;
class TVzNFe;
struct TConferenciaNFe;

// Whether a supplier's NF-e that ConferirNFeRecebida found unchanged since it was signed is what it claims:
// an authorised sale document of its emitter.
enum class TOrigemNFe {
    Confirmada,    // the authority says so, or its signer's certificate chains to a trusted root
    NaoConfirmada, // nothing confirmed it: the user decides, told why (Motivos)
    Recusada,      // not to be taken (Motivos holds the one reason)
};

struct TConfirmacaoNFe {
    TOrigemNFe Situacao = TOrigemNFe::Confirmada;
    QStringList Motivos; // sentences for the user
};

struct TOpcoesConfirmacaoNFe {
    // The company itself issues in homologation: its test documents are taken too.
    bool AceitaHomologacao = false;
    // The engine that asks the authority for the situation of the key (certificate and service table set);
    // null when it cannot be asked, `SemConsulta` saying why.
    TVzNFe* Motor = nullptr;
    QString SemConsulta;
    // The folder of trusted certificate authorities; empty when none is set.
    QString PastaRaizes;
};

// In this order: a document that is no authorisation of a production sale (its protocol's cStat, its
// environment, an entry note) is refused; so is one whose signer's certificate was not valid at its issue or
// does not name its emitter; then it is confirmed by the authority's situation query (refused when the
// authority says it was cancelled, denied or authorised as another document) or by the chain of its
// signer's certificate to a trusted root.
TConfirmacaoNFe ConfirmarNFeRecebida(const TNFe& nfe, const TConferenciaNFe& conferencia,
                                     const TOpcoesConfirmacaoNFe& opcoes);
