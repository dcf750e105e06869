/*
 * Reads an event answer through the shared Leitor. LerXml first looks for a signed evento and
 * fills InfEvento and the signature. It then looks for retEnvEvento or retEvento, fills the batch
 * fields and appends one retEvento item for each infEvento group it extracts. Each rCampo call
 * follows a Localizar or rExtrai, so the order of these calls decides which group each field is
 * read from. ECodigoResposta passes on to the caller, while any other EVeloraErro ends the reading
 * with false.
 */
#include "nfe/transmission/webservices/RetEventoNFe.h"
#include "nfe/transmission/webservices/CodigoResposta.h"

#include "nfe/document/EnumsNFe.h"
#include "nfe/document/FuncoesFiscais.h"
#include "nfe/document/NFeRAssinaturaProtocolo.h"

namespace {

// The converter's success flag is not checked, so the caller takes whatever value it returns.
TdfTipoAmbiente Ambiente(const TValorCampo& v) {
    bool ok = false;
    return StrToTipoAmbiente(ok, v.AsString());
}

TdfTpEvento TipoEvento(const TValorCampo& v) {
    bool ok = false;
    return StrToTpEventoNFe(ok, v.AsString());
}

} // namespace

// resultado records whether an evento was found, so a procEventoNFe holding only the event still
// returns true; finding an answer group returns true either way, and finding neither returns
// false.
bool TRetEventoNFe::LerXml() {
    bool resultado = false;
    try {
        if (Leitor.Localizar(1, QStringLiteral("evento"))) {
            LerEvento();
            resultado = true;
        }
        // Checked after the event, so a processed event yields both parts; retEnvEvento is tried
        // before retEvento.
        if (!Leitor.Localizar(1, QStringLiteral("retEnvEvento")) &&
            !Leitor.Localizar(1, QStringLiteral("retEvento")))
            return resultado;
        LerResposta();
        return true;
    } catch (const ECodigoResposta&) {
        throw;
    } catch (const EVeloraErro&) {
        return false;
    }
}

// Reads at three depths: infEvento under the root, detEvento under it, and dest under detEvento,
// each only when found.
void TRetEventoNFe::LerEvento() {
    TLeitor& l = Leitor;
    if (l.Localizar(2, QStringLiteral("infEvento"))) {
        TInfEvento& e = InfEvento;
        e.id = l.rAtributo(QStringLiteral("Id")).AsString();
        e.SetcOrgao(l.rCampo(tcInt, QStringLiteral("cOrgao")).AsInteger());
        e.tpAmb = Ambiente(l.rCampo(tcStr, QStringLiteral("tpAmb")));
        e.CNPJ = l.rCampo(tcStr, QStringLiteral("CNPJ")).AsString();
        e.chNFe = l.rCampo(tcStr, QStringLiteral("chNFe")).AsString();
        e.dhEvento = l.rCampo(tcDatHor, QStringLiteral("dhEvento")).AsDateTime();
        e.tpEvento = TipoEvento(l.rCampo(tcStr, QStringLiteral("tpEvento")));
        e.nSeqEvento = l.rCampo(tcInt, QStringLiteral("nSeqEvento")).AsInteger();
        // verEvento is read as a two-place decimal and turned back into text by QString::number,
        // so "1.00" is kept as "1".
        e.versaoEvento = QString::number(l.rCampo(tcDe2, QStringLiteral("verEvento")).AsFloat());
        if (l.Localizar(3, QStringLiteral("detEvento"))) {
            TDetEvento& d = e.detEvento;
            d.descEvento = l.rCampo(tcStr, QStringLiteral("descEvento")).AsString();
            d.xCorrecao = l.rCampo(tcStr, QStringLiteral("xCorrecao")).AsString();
            d.SetxCondUso(l.rCampo(tcStr, QStringLiteral("xCondUso")).AsString());
            d.nProt = l.rCampo(tcStr, QStringLiteral("nProt")).AsString();
            d.xJust = l.rCampo(tcStr, QStringLiteral("xJust")).AsString();
            d.cOrgaoAutor = l.rCampo(tcInt, QStringLiteral("cOrgaoAutor")).AsInteger();
            // The same ok flag serves both conversions below and is never checked.
            bool ok = false;
            d.tpAutor = StrToTipoAutor(ok, l.rCampo(tcStr, QStringLiteral("tpAutor")).AsString());
            d.verAplic = l.rCampo(tcStr, QStringLiteral("verAplic")).AsString();
            d.dhEmi = l.rCampo(tcDatHor, QStringLiteral("dhEmi")).AsDateTime();
            d.tpNF = StrTotpNF(ok, l.rCampo(tcStr, QStringLiteral("tpNF")).AsString());
            d.IE = l.rCampo(tcStr, QStringLiteral("IE")).AsString();
            d.chNFeRef = l.rCampo(tcStr, QStringLiteral("chNFeRef")).AsString();
            if (l.Localizar(4, QStringLiteral("dest"))) {
                d.dest.UF = l.rCampo(tcStr, QStringLiteral("UF")).AsString();
                d.dest.CNPJCPF = l.rCampoCNPJCPF();
                d.dest.idEstrangeiro = l.rCampo(tcStr, QStringLiteral("idEstrangeiro")).AsString();
                d.dest.IE = l.rCampo(tcStr, QStringLiteral("IE")).AsString();
                d.vNF = l.rCampo(tcDe2, QStringLiteral("vNF")).AsCurrency();
                d.vICMS = l.rCampo(tcDe2, QStringLiteral("vICMS")).AsCurrency();
                d.vST = l.rCampo(tcDe2, QStringLiteral("vST")).AsCurrency();
            }
        }
    }
    // The Signature is looked for at level 2 whether or not infEvento was found.
    if (l.Localizar(2, QStringLiteral("Signature"))) LerSignature(l, signature);
}

// The batch fields come first; then the n-th infEvento at level 2 is extracted for n = 1, 2, …
// until none is left, and each one appends a new item, so a second call appends again.
void TRetEventoNFe::LerResposta() {
    TLeitor& l = Leitor;
    versao = l.rAtributo(QStringLiteral("versao")).AsString();
    idLote = l.rCampo(tcInt, QStringLiteral("idLote")).AsInteger();
    tpAmb = Ambiente(l.rCampo(tcStr, QStringLiteral("tpAmb")));
    verAplic = l.rCampo(tcStr, QStringLiteral("verAplic")).AsString();
    cOrgao = l.rCampo(tcInt, QStringLiteral("cOrgao")).AsInteger();
    cStat = CodigoResposta::Status(l);
    xMotivo = l.rCampo(tcStr, QStringLiteral("xMotivo")).AsString();
    for (int n = 1;; ++n) {
        const QString grupo = l.rExtrai(2, QStringLiteral("infEvento"), {}, n);
        if (grupo.isEmpty()) break;
        TRetInfEvento& r = retEvento.New().RetInfEvento;
        // Keeps the exact text of the group as it was extracted.
        r.XML = grupo;
        r.Id = l.rAtributo(QStringLiteral("Id")).AsString();
        r.tpAmb = Ambiente(l.rCampo(tcStr, QStringLiteral("tpAmb")));
        r.verAplic = l.rCampo(tcStr, QStringLiteral("verAplic")).AsString();
        r.cOrgao = l.rCampo(tcInt, QStringLiteral("cOrgao")).AsInteger();
        r.cStat = CodigoResposta::Status(l);
        r.xMotivo = l.rCampo(tcStr, QStringLiteral("xMotivo")).AsString();
        r.chNFe = l.rCampo(tcStr, QStringLiteral("chNFe")).AsString();
        r.tpEvento = TipoEvento(l.rCampo(tcStr, QStringLiteral("tpEvento")));
        r.xEvento = l.rCampo(tcStr, QStringLiteral("xEvento")).AsString();
        r.nSeqEvento = l.rCampo(tcInt, QStringLiteral("nSeqEvento")).AsInteger();
        r.CNPJDest = l.rCampo(tcStr, QStringLiteral("CNPJDest")).AsString();
        // One field holds either document: CPFDest is read only when CNPJDest is empty.
        if (r.CNPJDest.isEmpty()) r.CNPJDest = l.rCampo(tcStr, QStringLiteral("CPFDest")).AsString();
        r.emailDest = l.rCampo(tcStr, QStringLiteral("emailDest")).AsString();
        r.cOrgaoAutor = l.rCampo(tcInt, QStringLiteral("cOrgaoAutor")).AsInteger();
        r.dhRegEvento = l.rCampo(tcDatHor, QStringLiteral("dhRegEvento")).AsDateTime();
        r.nProt = CodigoResposta::Protocolo(l);
        // Pending keys are extracted at level 3 in the same way. The text between the tags is cut
        // out by splitting on '>' and '<': "<chNFePend>123</chNFePend>" gives "123", which
        // RestaurarTextoXML then restores.
        for (int m = 1;; ++m) {
            const QString pendente = l.rExtrai(3, QStringLiteral("chNFePend"), {}, m);
            if (pendente.isEmpty()) break;
            r.chNFePend.New().ChavePend =
                RestaurarTextoXML(pendente.section(QLatin1Char('>'), 1).section(QLatin1Char('<'), 0, 0));
        }
    }
}
