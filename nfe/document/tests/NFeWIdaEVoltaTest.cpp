#include "NFeWTeste.h"

#include "nfe/document/FuncoesFiscais.h"

#include <QRegularExpression>

using namespace NFeWTeste;

namespace {

// The layout lets a decimal carry more or fewer places than this writer writes ("0.65" against
// "0.6500"): decimals are compared by value.
QString PorValor(QString canonico) {
    static const QRegularExpression decimal(QStringLiteral(">(-?[0-9]+)\\.([0-9]*?)0*<"));
    canonico.replace(decimal, QStringLiteral(">\\1.\\2<"));
    return canonico.replace(QStringLiteral(".<"), QStringLiteral("<"));
}

// From 4.00 the writer writes an item without a bar code as "SEM GTIN"; one sample left it empty.
QString SemGTINExplicito(QString canonico) {
    canonico.replace(QStringLiteral("<cEAN></cEAN>"), QStringLiteral("<cEAN>SEM GTIN</cEAN>"));
    return canonico.replace(QStringLiteral("<cEANTrib></cEANTrib>"),
                            QStringLiteral("<cEANTrib>SEM GTIN</cEANTrib>"));
}

// The writer adds vBCFCPUFDest to every ICMSUFDest of layout 4.00; older issuers left a zero one out.
QString SemBCFCPZerada(QString copia, const QString& origem) {
    if (!origem.contains(QStringLiteral("<vBCFCPUFDest>")))
        copia.remove(QStringLiteral("<vBCFCPUFDest>0.00</vBCFCPUFDest>"));
    return copia;
}

class NFeWIdaEVolta : public Escrita {
protected:
    // Each schema-valid sample, read and written back: the named elements, canonical, source and copy.
    void Comparar(const QStringList& tags, bool porItem) {
        const QStringList amostras = AmostrasValidas();
        ASSERT_TRUE(QFile::exists(amostras.first())) << Amostras.toStdString();
        for (const QString& caminho : amostras) {
            SCOPED_TRACE(caminho.toStdString());
            const QByteArray bytes = LerArquivo(caminho);
            TNFe nfe;
            nfe.SetXMLString(bytes);
            QString origem = QString::fromUtf8(bytes);
            const QString copia = Escrever(nfe);
            // The anonymised samples do not all keep a key that matches their ide fields; the writer builds
            // the key from those fields and writes its check digit.
            const QString cDV = Elemento(origem, "cDV");
            origem.replace(origem.indexOf(cDV), cDV.size(),
                           QStringLiteral("<cDV>%1</cDV>").arg(ExtrairDigitoChave(nfe.infNFe.ID)));
            if (!porItem) {
                for (const QString& tag : tags)
                    EXPECT_EQ(Canonico(Elemento(copia, tag)), Canonico(Elemento(origem, tag)))
                        << tag.toStdString();
                continue;
            }
            const QStringList detOrigem = Elementos(origem, "det"), detCopia = Elementos(copia, "det");
            ASSERT_EQ(detCopia.size(), detOrigem.size());
            for (int i = 0; i < detOrigem.size(); ++i)
                for (const QString& tag : tags) {
                    // The tax groups are looked for inside imposto, where impostoDevol's IPI is not.
                    const bool imposto = tag != QLatin1String("prod") && tag != QLatin1String("impostoDevol");
                    const QString origemItem = imposto ? Elemento(detOrigem[i], "imposto") : detOrigem[i];
                    const QString copiaItem = imposto ? Elemento(detCopia[i], "imposto") : detCopia[i];
                    const QString deOrigem = Elemento(origemItem, tag);
                    EXPECT_EQ(PorValor(Canonico(SemBCFCPZerada(Elemento(copiaItem, tag), deOrigem))),
                              PorValor(SemGTINExplicito(Canonico(deOrigem))))
                        << "item " << i + 1 << ' ' << tag.toStdString();
                }
        }
    }
};

TEST_F(NFeWIdaEVolta, IdentificacaoEmitenteEDestinatario) {
    Comparar({"ide", "emit", "dest"}, false);
}

TEST_F(NFeWIdaEVolta, ProdutoETributosAlemDoICMS) {
    Comparar(
        {"prod", "IPI", "II", "PIS", "PISST", "COFINS", "COFINSST", "ISSQN", "ICMSUFDest", "impostoDevol"},
        true);
}

} // namespace
