#include "nfe/document/tests/NFeWTeste.h"
#include "nfe/transmission/NFeIni.h"

using namespace NFeWTeste;

namespace {

// What the INI form does not carry, by design of the form; the copy read back from the text is given
// the source's values for these before the two are compared.
void AplicarPerdasDoFormato(const TNFe& origem, TNFe& copia) {
    // The key and its check digit are not read: the XML writer builds them from the identification again.
    copia.infNFe.ID = origem.infNFe.ID;
    copia.Ide.cDV = origem.Ide.cDV;
    // The state and place of the event are read from the issuer's address.
    copia.Ide.cUF = origem.Ide.cUF;
    copia.Ide.cMunFG = origem.Ide.cMunFG;
    // The contingency time is written as its date alone.
    copia.Ide.dhCont = origem.Ide.dhCont;
    // The recipient's municipal registration is written but not read.
    copia.Dest.IM = origem.Dest.IM;
    // The pick-up and delivery places are written with their address only.
    for (auto [de, para] :
         {std::pair{&origem.Retirada, &copia.Retirada}, {&origem.Entrega, &copia.Entrega}}) {
        para->xNome = de->xNome;
        para->CEP = de->CEP;
        para->cPais = de->cPais;
        para->xPais = de->xPais;
        para->fone = de->fone;
        para->Email = de->Email;
        para->IE = de->IE;
    }
    // Authorised readers and the technical responsible are read, never written; the protocol is written,
    // never read; the consumer-invoice supplement and the signature are not in the form at all.
    copia.autXML = origem.autXML;
    copia.infRespTec = origem.infRespTec;
    copia.procNFe.Assign(origem.procNFe);
    copia.infNFeSupl = origem.infNFeSupl;
    copia.signature.Assign(origem.signature);
    // Export details are written only when they carry a drawback act.
    for (int i = 0; i < origem.Det.Count() && i < copia.Det.Count(); ++i) {
        const TProd& de = origem.Det[i].Prod;
        TProd& para = copia.Det[i].Prod;
        bool todosComDrawback = true;
        for (int k = 0; k < de.detExport.Count(); ++k)
            todosComDrawback = todosComDrawback && !de.detExport[k].nDraw.isEmpty();
        if (!todosComDrawback) para.detExport = de.detExport;
    }
}

// The wall-clock time of every date-time is carried, not its offset from UTC: a copy's date-time is
// taken in the source's offset before comparing.
void MesmoFuso(const QDateTime& origem, QDateTime& copia) {
    if (origem.isValid() && copia.isValid() && origem.date() == copia.date() && origem.time() == copia.time())
        copia = origem;
}

void AplicarFusos(const TNFe& origem, TNFe& copia) {
    MesmoFuso(origem.Ide.dEmi, copia.Ide.dEmi);
    MesmoFuso(origem.Ide.dSaiEnt, copia.Ide.dSaiEnt);
    MesmoFuso(origem.Ide.hSaiEnt, copia.Ide.hSaiEnt);
    MesmoFuso(origem.Total.ISSQNtot.dCompet, copia.Total.ISSQNtot.dCompet);
    MesmoFuso(origem.Avulsa.dEmi, copia.Avulsa.dEmi);
    MesmoFuso(origem.Avulsa.dPag, copia.Avulsa.dPag);
    for (int i = 0; i < origem.Cobr.Dup.Count() && i < copia.Cobr.Dup.Count(); ++i)
        MesmoFuso(origem.Cobr.Dup[i].dVenc, copia.Cobr.Dup[i].dVenc);
    for (int i = 0; i < origem.Det.Count() && i < copia.Det.Count(); ++i) {
        const TProd& de = origem.Det[i].Prod;
        TProd& para = copia.Det[i].Prod;
        for (int k = 0; k < de.DI.Count() && k < para.DI.Count(); ++k) {
            MesmoFuso(de.DI[k].dDi, para.DI[k].dDi);
            MesmoFuso(de.DI[k].dDesemb, para.DI[k].dDesemb);
        }
        for (int k = 0; k < de.rastro.Count() && k < para.rastro.Count(); ++k) {
            MesmoFuso(de.rastro[k].dFab, para.rastro[k].dFab);
            MesmoFuso(de.rastro[k].dVal, para.rastro[k].dVal);
        }
    }
}

class NFeIniIdaEVolta : public Escrita {};

// Each schema-valid sample: XML, model, INI, model, XML. The models agree field by field once the form's
// losses above are given back, and the infNFe written from the copy is the one written from the source.
TEST_F(NFeIniIdaEVolta, AmostrasVoltamIguaisSalvoAsPerdasDoFormato) {
    const QStringList amostras = AmostrasValidas();
    ASSERT_GE(amostras.size(), 3);
    for (const QString& caminho : amostras) {
        SCOPED_TRACE(caminho.toStdString());
        const QByteArray bytes = LerArquivo(caminho);
        ASSERT_FALSE(bytes.isEmpty()) << "amostra ausente";
        TNFe origem;
        origem.SetXMLString(bytes);
        const QString ini = GerarNFeIni(origem);
        TNFe copia;
        ASSERT_TRUE(LerArqIni(copia, ini));

        AplicarPerdasDoFormato(origem, copia);
        AplicarFusos(origem, copia);
        EXPECT_TRUE(copia.Ide == origem.Ide);
        EXPECT_TRUE(copia.Emit == origem.Emit);
        EXPECT_TRUE(copia.Dest == origem.Dest);
        EXPECT_TRUE(copia.Retirada == origem.Retirada && copia.Entrega == origem.Entrega);
        ASSERT_EQ(copia.Det.Count(), origem.Det.Count());
        for (int i = 0; i < origem.Det.Count(); ++i) {
            EXPECT_TRUE(copia.Det[i].Prod == origem.Det[i].Prod) << "prod do item " << i + 1;
            EXPECT_TRUE(copia.Det[i].Imposto.ICMS == origem.Det[i].Imposto.ICMS) << "ICMS do item " << i + 1;
            EXPECT_TRUE(copia.Det[i].Imposto == origem.Det[i].Imposto) << "imposto do item " << i + 1;
            EXPECT_TRUE(copia.Det[i] == origem.Det[i]) << "item " << i + 1;
        }
        EXPECT_TRUE(copia.Total == origem.Total);
        EXPECT_TRUE(copia.Transp == origem.Transp);
        EXPECT_TRUE(copia.Cobr == origem.Cobr);
        EXPECT_TRUE(copia.pag == origem.pag);
        EXPECT_TRUE(copia.InfAdic == origem.InfAdic);
        EXPECT_TRUE(copia.exporta == origem.exporta && copia.compra == origem.compra &&
                    copia.cana == origem.cana);
        EXPECT_TRUE(copia.infNFe == origem.infNFe);
        EXPECT_TRUE(copia == origem);

        const QString deOrigem = Escrever(origem);
        const QString deCopia = Escrever(copia);
        EXPECT_EQ(Canonico(Elemento(deCopia, QStringLiteral("infNFe"))),
                  Canonico(Elemento(deOrigem, QStringLiteral("infNFe"))));
    }
}

} // namespace
