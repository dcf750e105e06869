/*
 * Holds an NF-e document in memory and fills it from XML. Construction sets the issuer's and
 * addressee's country to 1058 and BRASIL. Copying runs through Assign, group by group. Equality
 * compares every group. SetXMLString hands the document to a TNFeR reader, which writes into this
 * same object while it reads.
 */
#include "nfe/document/NFe.h"

#include "nfe/document/NFeR.h"

QString TInfNFe::GetVersaoStr() const {
    // Two decimals after the point: an unset version reads as 2.0 and gives versao="2.00", and 4
    // gives versao="4.00".
    return QStringLiteral("versao=\"%1\"").arg(GetVersao(), 0, 'f', 2);
}

TNFe::TNFe() {
    // These are the same country values LerEndereco fills in when an issuer or addressee address
    // in the XML leaves them out.
    Emit.EnderEmit.cPais = 1058;
    Emit.EnderEmit.xPais = QStringLiteral("BRASIL");
    Dest.EnderDest.cPais = 1058;
    Dest.EnderDest.xPais = QStringLiteral("BRASIL");
}

TNFe::TNFe(const TNFe& Source) {
    // The members are first built with their defaults and then overwritten by Assign, so a copy
    // never keeps the 1058/BRASIL defaults over the source's values.
    Assign(Source);
}

TNFe& TNFe::operator=(const TNFe& Source) {
    Assign(Source);
    return *this;
}

void TNFe::Assign(const TNFe& Source) {
    // Assigning a document to itself returns at once, without copying anything.
    if (this == &Source) return;
    infNFe = Source.infNFe;
    Ide = Source.Ide;
    Emit = Source.Emit;
    Avulsa = Source.Avulsa;
    Dest = Source.Dest;
    Retirada = Source.Retirada;
    Entrega = Source.Entrega;
    autXML = Source.autXML;
    Det = Source.Det;
    Total = Source.Total;
    Transp = Source.Transp;
    Cobr = Source.Cobr;
    pag = Source.pag;
    InfAdic = Source.InfAdic;
    exporta = Source.exporta;
    compra = Source.compra;
    cana = Source.cana;
    infNFeSupl = Source.infNFeSupl;
    // signature and procNFe are copied through their own Assign, not through operator=.
    signature.Assign(Source.signature);
    procNFe.Assign(Source.procNFe);
    infRespTec = Source.infRespTec;
}

bool TNFe::operator==(const TNFe& Outro) const {
    return infNFe == Outro.infNFe && Ide == Outro.Ide && Emit == Outro.Emit && Avulsa == Outro.Avulsa &&
           Dest == Outro.Dest && Retirada == Outro.Retirada && Entrega == Outro.Entrega &&
           autXML == Outro.autXML && Det == Outro.Det && Total == Outro.Total && Transp == Outro.Transp &&
           Cobr == Outro.Cobr && pag == Outro.pag && InfAdic == Outro.InfAdic && exporta == Outro.exporta &&
           compra == Outro.compra && cana == Outro.cana && infNFeSupl == Outro.infNFeSupl &&
           signature == Outro.signature && procNFe == Outro.procNFe && infRespTec == Outro.infRespTec;
}

void TNFe::SetXMLString(const QByteArray& AValue) {
    // The reader keeps a reference to this document. The XML must be loaded into the reader's
    // TLeitor before LerXml walks it.
    TNFeR leitor(*this);
    leitor.Leitor().CarregarXml(AValue);
    leitor.LerXml();
}
