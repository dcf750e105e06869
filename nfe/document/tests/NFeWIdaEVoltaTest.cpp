#include "NFeWTeste.h"

#include "nfe/document/FuncoesFiscais.h"

using namespace NFeWTeste;

namespace {

class NFeWIdaEVolta : public Escrita {
protected:
    // Each schema-valid sample, read and written back: the named elements, canonical, source and copy.
    void Comparar(const QStringList& tags, bool porItem) {
        const QStringList amostras = AmostrasValidas();
        if (!QFile::exists(amostras.first()))
            GTEST_SKIP() << "amostras ausentes em " << Amostras.toStdString();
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
                for (const QString& tag : tags)
                    EXPECT_EQ(Canonico(Elemento(detCopia[i], tag)), Canonico(Elemento(detOrigem[i], tag)))
                        << "item " << i + 1 << ' ' << tag.toStdString();
        }
    }
};

TEST_F(NFeWIdaEVolta, IdentificacaoEmitenteEDestinatario) {
    Comparar({"ide", "emit", "dest"}, false);
}

} // namespace
