#include "DanfeTeste.h"

#include "nfe/issuing/danfe/DANFeRLPaisagem.h"
#include "nfe/issuing/danfe/DANFeRLSimplificado.h"

#include "testsupport/LeituraImpressos.h"

#include <gtest/gtest.h>

using namespace DanfeTeste;

namespace {

template <typename Layout> TfrlDANFeRL::TFabrica LeiauteDanfe() {
    return [](TVzNFeDANFeRL& d, const TNFe& n) -> std::unique_ptr<TfrlDANFeRL> {
        return std::make_unique<Layout>(d, n);
    };
}

} // namespace

// Every sample in every DANFE layout reads cleanly: no text over another, none run into its neighbour,
// none cut at its box (a long CFOP description, the emitter's name).
TEST(DANFeLeitura, CadaAmostraEmCadaLeiauteSemTextosSobrepostosNemCortados) {
    const struct {
        const char* nome;
        TdfTipoImpressao tipo;
        TfrlDANFeRL::TFabrica fabrica;
    } leiautes[] = {
        {"retrato", tiRetrato, LeiauteDanfe<TfrlDANFeRLRetrato>()},
        {"paisagem", tiPaisagem, LeiauteDanfe<TfrlDANFeRLPaisagem>()},
        {"simplificado", tiSimplificado, LeiauteDanfe<TfrlDANFeRLSimplificado>()},
    };
    for (const QString& amostra : AmostrasNFe::Validas()) {
        const TNFe nfe = Ler(amostra);
        for (const auto& l : leiautes) {
            SCOPED_TRACE(l.nome + (" " + amostra.section(QLatin1Char('/'), -1).toStdString()));
            TVzNFeDANFeRL danfe;
            danfe.SetTipoDANFE(l.tipo);
            const QStringList falhas = FalhasDeLeitura(TfrlDANFeRL::MontarTrabalho(l.fabrica, danfe, {&nfe}));
            EXPECT_TRUE(falhas.isEmpty()) << falhas.join(QLatin1Char('\n')).toStdString();
        }
    }
}
