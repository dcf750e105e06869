#include "platform/report/CodigoBarras.h"
#include "platform/report/Relatorio.h"
#include "platform/report/SaidaRelatorio.h"

#include "platform/core/Excecoes.h"

#include "testsupport/FerramentasPdf.h"
#include "testsupport/ImpressaoQt.h"

#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QString Chave = QStringLiteral("35240112345678000195550010000012341000012345");
const QString LinhaBoleto = QStringLiteral("75691963200000150001434301011234560000000101");

struct CasoBarras {
    const char* nome;
    TTipoCodigoBarras tipo;
    QString dados;
    QSizeF tamanhoMm;
};

// Each symbol printed on a page, rendered as a picture and read back by a barcode reader.
TEST(CodigoBarras, PaginaRenderizadaDecodificaDeVoltaOsDados) {
    const CasoBarras casos[] = {
        {"Code 128 da chave de acesso", TTipoCodigoBarras::Code128, Chave, {100, 15}},
        {"Intercalado 2 de 5 do boleto", TTipoCodigoBarras::Intercalado2de5, LinhaBoleto, {103, 13}},
        {"QR de URL com acentos",
         TTipoCodigoBarras::QRCode,
         QStringLiteral(
             "https://www.fazenda.sp.gov.br/nfce/qrcode?p=35240112345678000195&nome=João Conceição"),
         {35, 35}},
    };
    QTemporaryDir dir;
    for (const CasoBarras& c : casos) {
        SCOPED_TRACE(c.nome);
        ASSERT_EQ(c.dados.size() == 44, c.tipo != TTipoCodigoBarras::QRCode);
        TRelatorio rel;
        rel.Pagina = TConfigPagina::Bobina(150); // a page no larger than the symbol needs
        rel.AdicionarBanda(TTipoBanda::Titulo, c.tamanhoMm.height() + 10)
            .Adicionar(TElemento::CodigoBarras(QRectF(QPointF(20, 5), c.tamanhoMm), c.tipo, c.dados));
        const QStringList pngs = SaidaRelatorio::SalvarPNG(rel.Preparar(), dir.filePath(c.nome), 300);
        ASSERT_EQ(pngs.size(), 1);
        EXPECT_EQ(DecodificarBarras(pngs[0]), c.dados.toUtf8());
    }
}

TEST(CodigoBarras, QuietZoneSemBarrasNasBordas) {
    for (TTipoCodigoBarras tipo : {TTipoCodigoBarras::Code128, TTipoCodigoBarras::Intercalado2de5}) {
        const TCodigoBarras codigo(tipo, Chave);
        QImage img(600, 100, QImage::Format_RGB32);
        img.fill(Qt::gray);
        QPainter p(&img);
        codigo.Pintar(p, QRectF(0, 0, 600, 100));
        p.end();
        // The leftmost and rightmost columns are quiet zone: painted white, no bar.
        for (int x : {0, 1, 2, 597, 598, 599})
            EXPECT_EQ(img.pixelColor(x, 50), QColor(Qt::white)) << int(tipo) << " x=" << x;
    }
}

// 44 digits in set C are 22 symbol characters: start, 22, check (11 modules each), stop (13) and a
// quiet zone of 10 modules on each side; set B would need twice as many characters.
TEST(CodigoBarras, ChaveDeAcessoEmCode128ConjuntoC) {
    const TCodigoBarras chave(TTipoCodigoBarras::Code128, Chave);
    const TCodigoBarras umDigito(TTipoCodigoBarras::Code128, QStringLiteral("12"));
    const double modulo = (umDigito.Tamanho().width()) / (11 + 11 + 11 + 13 + 20);
    EXPECT_NEAR(chave.Tamanho().width() / modulo, 11 + 22 * 11 + 11 + 13 + 20, 0.01);
}

TEST(CodigoBarras, DadosInvalidosSaoRecusados) {
    EXPECT_THROW(TCodigoBarras(TTipoCodigoBarras::Intercalado2de5, QStringLiteral("12AB34")), EVeloraErro);
    EXPECT_THROW(TCodigoBarras(TTipoCodigoBarras::Code128, QString(200, QLatin1Char('9'))), EVeloraErro);
}

} // namespace
