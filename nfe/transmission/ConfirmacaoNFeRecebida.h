#pragma once

#include <QString>
#include <QStringList>

class TNFe;
class TVzNFe;
struct TConferenciaNFe;

// Whether a supplier's NF-e that ConferirNFeRecebida found unchanged since it was signed is what it claims:
// an authorised sale document of its emitter.
enum class TOrigemNFe {
    Confirmada, // the authority says so, or (when it said nothing) its signer's certificate chains to a root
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
// environment, an entry note) is refused; so is one whose signer's certificate does not name its emitter.
// Then the authority's situation query decides when it answered about the key: cancelled, denied or
// authorised as another document is refused, authorised as this very document confirms, anything else
// (217, the key unknown) leaves the user to decide. The signer's certificate must have been valid when the
// authority received the invoice it authorised, else at the invoice's issue. Only when the authority was not
// asked, did not answer or its service failed (108, 109, 999) may the chain of the signer's certificate to a
// trusted root confirm it, the certificate being valid today as well.
TConfirmacaoNFe ConfirmarNFeRecebida(const TNFe& nfe, const TConferenciaNFe& conferencia,
                                     const TOpcoesConfirmacaoNFe& opcoes);
