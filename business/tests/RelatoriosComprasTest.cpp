#include "business/reports/RelatoriosCompras.h"

#include "app/Global.h"
#include "app/Sistema.h"
#include "business/purchases/FrmCompra.h"
#include "business/tests/ListagemTeste.h"
#include "testsupport/ErroTeste.h"
#include "testsupport/ImpressaoQt.h"
#include "testsupport/app/SessaoTeste.h"
#include "testsupport/ui/MensageiroTeste.h"
#include "testsupport/ui/VisualizacaoTeste.h"

#include <QApplication>
#include <QTimer>

namespace {

// The demo purchase 1 of company 1: invoice 4512 of supplier 5, three items (95 units, 645,00, ICMS 116,10),
// dated two days ago and entered today.
class RelatoriosCompras : public TSessaoDemo {
protected:
    static QString Dia(int dias) {
        return QDate::currentDate().addDays(dias).toString(QStringLiteral("dd/MM/yyyy"));
    }
    TFiltroCompras Periodo() const {
        return {QDate::currentDate().addDays(-30), QDate::currentDate(), QString()};
    }
};

} // namespace

TEST_F(RelatoriosCompras, RelatorioEEspelhoComGrupoDatasETotais) {
    const QStringList comuns = {QStringLiteral("Data de Entrada: ") + Dia(0),
                                QStringLiteral("Data: ") + Dia(-2),
                                QStringLiteral("Nota Fiscal: 4512"),
                                QStringLiteral("CHAVE DE FENDA 6 X 100 MM"),
                                QStringLiteral("TOTAL GERAL\\s+95\\s+22,50\\s+645,00"),
                                QStringLiteral("ICMS: 116,10"),
                                QStringLiteral("IPI: 0,00"),
                                QStringLiteral("Página: 1")};
    ConferirListagem(TextoListagem(*CriarRelatorioCompras(Periodo())),
                     {0,
                      QStringLiteral("Compras por Fornecedor"),
                      comuns + QStringList{QStringLiteral("Fornecedor: METALURGICA PAULISTA S.A."),
                                           QStringLiteral("Produto:")},
                      {QStringLiteral("Fornecedor: 5-")}});
    ConferirListagem(TextoListagem(*CriarEspelhoCompra(1)),
                     {1,
                      QStringLiteral("COMPRAS - ESPELHO DE NOTA"),
                      comuns + QStringList{QStringLiteral("Fornecedor: 5-METALURGICA PAULISTA S.A."),
                                           QStringLiteral("Código:")},
                      {}});
}

// Only the session company's purchases, and a supplier only as a code.
TEST_F(RelatoriosCompras, EmpresaDaSessaoEFornecedorSoComoCodigo) {
    TFiltroCompras f = Periodo();
    f.Fornecedor = QStringLiteral("6");
    EXPECT_FALSE(TextoListagem(*CriarRelatorioCompras(f)).contains(QStringLiteral("4512")));
    f.Fornecedor = QStringLiteral("5 OR 1=1");
    EXPECT_EQ(MensagemDoErro([&] { TextoListagem(*CriarRelatorioCompras(f)); }),
              QStringLiteral("Código inválido em Fornecedor: \"5 OR 1=1\"."));
    GSistema->SetEmpresa(2);
    EXPECT_FALSE(TextoListagem(*CriarRelatorioCompras(Periodo())).contains(QStringLiteral("4512")));
    EXPECT_FALSE(TextoListagem(*CriarEspelhoCompra(1)).contains(QStringLiteral("4512")));
}

// The purchase screen's "Imprimir" previews the mirror of the purchase it shows.
TEST_F(RelatoriosCompras, ImprimirDaTelaDeCompraMostraOEspelho) {
    TMensageiroTeste::Instalado duplo;
    QWidget dono;
    auto* tela = new TFrmCompra(&dono);
    tela->show();
    tela->MostrarCompra(1);
    QString titulo;
    int paginas = 0;
    EXPECT_TRUE(VerVisualizacao([&] { ImprimirEspelhoCompra(*tela); }, [&](TJanelaVisualizacao& janela) {
        titulo = janela.windowTitle();
        paginas = janela.QuantidadePaginas();
    }));
    EXPECT_EQ(titulo, QStringLiteral("COMPRAS - ESPELHO DE NOTA"));
    EXPECT_EQ(paginas, 1);
    tela->close();
}
