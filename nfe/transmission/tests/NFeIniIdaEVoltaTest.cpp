/*
 * Tests the round trip between the invoice model and its INI form. A sample is loaded from XML,
 * written with GerarNFeIni and read back with LerArqIni into a fresh TNFe. AplicarPerdasDoFormato
 * and AplicarFusos then adjust for what the form cannot carry, and the copy is compared with the
 * source group by group and whole. Both models are also written as XML and their canonical infNFe
 * elements compared, which catches differences that model equality might not. A second test uses
 * NotaCompleta, which fills every section, and also checks the line endings and section order of
 * the text itself.
 */
#include "NFeIniTeste.h"

using namespace NFeWTeste;
using namespace NFeIniTeste;

namespace {
class NFeIniIdaEVolta : public Escrita {};

// Each schema-valid sample: XML, model, INI, model, XML. The models agree field by field once the form's
// losses above are given back, and the infNFe written from the copy is the one written from the source.
TEST_F(NFeIniIdaEVolta, AmostrasVoltamIguaisSalvoAsPerdasDoFormato) {
    const QStringList amostras = AmostrasValidas();
    // Requiring at least three samples keeps an empty sample folder from passing the loop with
    // nothing checked.
    ASSERT_GE(amostras.size(), 3);
    for (const QString& caminho : amostras) {
        SCOPED_TRACE(caminho.toStdString());
        const QByteArray bytes = LerArquivo(caminho);
        ASSERT_FALSE(bytes.isEmpty()) << "amostra ausente";
        // The source is built from the sample's bytes so both models start from what the XML
        // reader produces.
        TNFe origem;
        origem.SetXMLString(bytes);
        const QString ini = GerarNFeIni(origem);
        TNFe copia;
        ASSERT_TRUE(LerArqIni(copia, ini));

        // Both adjustments run before any comparison, so only differences the form does not
        // account for remain.
        AplicarPerdasDoFormato(origem, copia);
        AplicarFusos(origem, copia);
        // Groups are compared before the whole document, so a failure points at the group that
        // differs.
        EXPECT_TRUE(copia.Ide == origem.Ide);
        EXPECT_TRUE(copia.Emit == origem.Emit);
        EXPECT_TRUE(copia.Dest == origem.Dest);
        EXPECT_TRUE(copia.Retirada == origem.Retirada && copia.Entrega == origem.Entrega);
        ASSERT_EQ(copia.Det.Count(), origem.Det.Count());
        // Within each item the checks narrow from product, to ICMS, to all taxes, to the whole
        // item, so the message shows the smallest part that differs.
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

        // Writing both models as XML and comparing the canonical infNFe checks what the writer
        // actually emits, beyond the fields the equality operators cover.
        const QString deOrigem = Escrever(origem);
        const QString deCopia = Escrever(copia);
        EXPECT_EQ(Canonico(Elemento(deCopia, QStringLiteral("infNFe"))),
                  Canonico(Elemento(deOrigem, QStringLiteral("infNFe"))));
    }
}

// A document that fills every section comes back field by field, and its text holds the sections in the
// form's order, each line ended by CR LF, no blank line.
TEST_F(NFeIniIdaEVolta, NotaCompletaVoltaIgualComAsSecoesNaOrdem) {
    // NotaCompleta fills every section, so every writer branch and its reader counterpart are
    // exercised.
    const TNFe origem = NotaCompleta();
    const QString ini = GerarNFeIni(origem);
    TNFe copia;
    ASSERT_TRUE(LerArqIni(copia, ini));
    AplicarPerdasDoFormato(origem, copia);
    AplicarFusos(origem, copia);
    EXPECT_TRUE(copia.Ide == origem.Ide);
    EXPECT_TRUE(copia.Emit == origem.Emit && copia.Avulsa == origem.Avulsa && copia.Dest == origem.Dest);
    EXPECT_TRUE(copia.Retirada == origem.Retirada && copia.Entrega == origem.Entrega);
    // The complete note has two items; the first is compared by part and the second whole.
    ASSERT_EQ(copia.Det.Count(), 2);
    EXPECT_TRUE(copia.Det[0].Prod == origem.Det[0].Prod);
    EXPECT_TRUE(copia.Det[0].Imposto == origem.Det[0].Imposto);
    EXPECT_TRUE(copia.Det[1] == origem.Det[1]);
    EXPECT_TRUE(copia.Total == origem.Total && copia.Transp == origem.Transp && copia.Cobr == origem.Cobr);
    EXPECT_TRUE(copia.pag == origem.pag && copia.InfAdic == origem.InfAdic);
    EXPECT_TRUE(copia.exporta == origem.exporta && copia.compra == origem.compra &&
                copia.cana == origem.cana);
    EXPECT_TRUE(copia == origem);

    // The written text has no blank line, ends with CR LF, and has no LF outside a CR LF pair.
    EXPECT_FALSE(ini.contains(QLatin1String("\r\n\r\n")));
    EXPECT_TRUE(ini.endsWith(QLatin1String("\r\n")));
    EXPECT_EQ(ini.count(QLatin1Char('\n')), ini.count(QLatin1String("\r\n")));
    QStringList secoes;
    // SkipEmptyParts drops the empty piece after the final CR LF. Brackets are stripped from
    // header lines to leave the bare names.
    for (const QString& linha : ini.split(QLatin1String("\r\n"), Qt::SkipEmptyParts))
        if (linha.startsWith(QLatin1Char('['))) secoes << linha.mid(1, linha.size() - 2);
    // Numbered names append three digits per level, parent first, so LADI001001002 is the second
    // addition of the first import of the first item. Each product's sub-sections and taxes come
    // before the next product.
    const QStringList esperadas =
        QStringLiteral(
            "infNFe Identificacao NFRef001 NFRef002 NFRef003 NFRef004 NFRef005 Emitente Avulsa Destinatario "
            "Retirada Entrega Produto001 NVE001001 Rastro001001 DI001001 LADI001001001 LADI001001002 "
            "detExport001001 "
            "impostoDevol001 Veiculo001 Medicamento001001 Arma001001 Combustivel001 CIDE001 encerrante001 "
            "ICMSComb001 ICMSInter001 ICMSCons001 ICMS001 ICMSUFDEST001 IPI001 II001 PIS001 PISST001 "
            "COFINS001 "
            "COFINSST001 Produto002 ICMS002 ICMSUFDEST002 IPI002 PIS002 PISST002 COFINS002 ISSQN002 Total "
            "ISSQNtot retTrib "
            "Transportador Reboque001 Volume001 Lacre001001 Lacre001002 Volume002 Fatura Duplicata001 "
            "Duplicata002 "
            "pag001 pag002 DadosAdicionais InfAdic001 ObsFisco001 procRef001 Exporta Compra cana forDia001 "
            "deduc001 "
            "procNFe")
            .split(QLatin1Char(' '));
    EXPECT_EQ(secoes, esperadas);
}

} // namespace
