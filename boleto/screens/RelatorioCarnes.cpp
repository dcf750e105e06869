/*
 * Builds the payment booklet and the booklet screen's queries over VIEW_BOLETOS, always limited to
 * the :EMPRESA parameter. The report is three reports prepared in turn: a cover, one coupon band
 * repeated per row of the boletos dataset, and a back cover. The coupon's elements hold functions
 * rather than texts, so each coupon reads the boletos row current when it is printed and the
 * company row passed in. Both datasets are held by reference and must outlive the report.
 */
#include "RelatorioCarnes.h"

#include "app/Global.h"
#include "boleto/print/DesenhoBoleto.h"
#include "boleto/print/FormatosBoleto.h"
#include "platform/core/Currency.h"
#include "platform/db/Dataset.h"
#include "platform/ui/searchdialog/EstSearchDialogDefaults.h"
#include "platform/ui/searchdialog/EstSearchDialogTypes.h"

using namespace DesenhoBoleto;

namespace {

// Width of every page-wide element, in the same units as the A4 height of 297 used below.
constexpr double Largura = 190;

} // namespace

// The caller binds :EMPRESA and :NOTAFISCAL; rows come newest date first, then latest due date,
// then document.
QString SqlCarnesNotaFiscal() {
    return QStringLiteral(
        "SELECT *  FROM VIEW_BOLETOS\r\nWHERE\r\nEMPRESA=:EMPRESA AND NOTAFISCAL=:NOTAFISCAL\r\n"
        "ORDER BY DATA DESC,VENCIMENTO DESC, DOCUMENTO  ASC");
}

// The listing and the count share the EMPRESA filter and the %WHERE% marker, so the count matches
// the rows listed.
void ConfigurarPesquisaCarnes(TEstSearchDialogSettings& p) {
    p.SearchQuery =
        QStringLiteral("SELECT *  FROM VIEW_BOLETOS\r\nWHERE\r\nEMPRESA=:EMPRESA AND\r\n%WHERE%\r\n"
                       "ORDER BY DATA DESC,VENCIMENTO DESC, NOME_CLIENTE ASC");
    p.CountQuery = QStringLiteral("SELECT COUNT(*) FROM VIEW_BOLETOS WHERE EMPRESA=:EMPRESA AND %WHERE%");
    p.SearchParams.ParamByName(QStringLiteral("EMPRESA")).SetValue(EmpresaSessao());
    p.DialogCaption = QStringLiteral("Pesquisa");
    p.MaxCriteria = 5;
    auto& f = p.SearchDialogFieldList;
    // Empties the preset field list by deleting the first item by name until none is left, so only
    // the eight fields below are offered.
    while (f.Count() > 0)
        f.Delete(f.Items(0).FieldName);
    f.Add(QStringLiteral("NOME_CLIENTE"), QStringLiteral("NOME_CLIENTE"), QStringLiteral("CLIENTE:"), 40, {},
          0, FieldType::String, true, scContains);
    f.Add(QStringLiteral("DOCUMENTO"), QStringLiteral("DOCUMENTO"), QStringLiteral("DOCUMENTO:"), 20, {}, 0,
          FieldType::String, true, scContains);
    f.Add(QStringLiteral("NOTAFISCAL"), QStringLiteral("NOTAFISCAL"), QStringLiteral("NOTA FISCAL:"), 10, {},
          0, FieldType::Integer, true, scEqual);
    f.Add(QStringLiteral("NOSSONUMERO"), QStringLiteral("NOSSONUMERO"), QStringLiteral("NOSSO NUMERO:"), 20,
          {}, 0, FieldType::String, true, scContains);
    f.Add(QStringLiteral("NOME_VENDEDOR"), QStringLiteral("NOME_VENDEDOR"), QStringLiteral("VENDEDOR:"), 40,
          {}, 0, FieldType::String, true, scContains);
    f.Add(QStringLiteral("DATA"), QStringLiteral("DATA"), QStringLiteral("DATA:"), 10, {}, 0, FieldType::Date,
          false);
    f.Add(QStringLiteral("VENCIMENTO"), QStringLiteral("VENCIMENTO"), QStringLiteral("VENCIMENTO:"), 10, {},
          0, FieldType::Date, false);
    f.Add(QStringLiteral("VALOR"), QStringLiteral("VALOR"), QStringLiteral("VALOR:"), 12,
          QStringLiteral("###,##0.00"), 0, FieldType::Currency, false);
}

TRelatorioCarnes::TRelatorioCarnes(Dataset& boletos, Dataset& empresa)
    : FBoletos(boletos), FEmpresa(empresa) {
    // Cover and back cover fill a page each (the cover's logo picture stays empty); the coupons follow
    // the cover on pages of their own.
    const double alturaPagina = 297 - 20;
    // Each cover page is one detail band as tall as the page with a border one unit shorter and a
    // centred 48-point caption; it returns the band so the cover can take its logo.
    const auto pagina = [alturaPagina](TRelatorio& r, const QString& texto) -> TBanda& {
        r.Pagina = TConfigPagina::A4();
        TBanda& b = r.AdicionarBanda(TTipoBanda::Detalhe, alturaPagina);
        b.Adicionar(TElemento::Retangulo({0, 0, Largura, alturaPagina - 1}, 0.5));
        b.Adicionar(TElemento::Rotulo({0, 120, Largura, 30}, texto, Fonte(48, true), Qt::AlignCenter));
        return b;
    };
    TElemento& logo =
        pagina(FCapa, QStringLiteral("CAPA")).Adicionar(TElemento::Imagem({45, 40, 100, 60}, QImage()));
    // The name lets the empty picture be found and filled later.
    logo.Nome = QStringLiteral("logo");
    pagina(FContraCapa, QStringLiteral("CONTRA CAPA"));

    FCupons.Pagina = TConfigPagina::A4();
    // Binding the coupons to the boletos dataset makes the detail band repeat once per row; with
    // no rows that part adds no page.
    FCupons.Dados = TFonteDados(boletos);
    FCupons.ImprimirSeVazio = false;
    // A band of 90 around a coupon border of 86 leaves 4 between coupons.
    MontarCupom(FCupons.AdicionarBanda(TTipoBanda::Detalhe, 90));
}

TDocumento TRelatorioCarnes::Preparar() {
    // The cover's document is the base; coupons and back cover are appended in that order.
    TDocumento documento = FCapa.Preparar();
    documento.Titulo = QStringLiteral("Carnês para Pagamento");
    documento.Anexar(FCupons.Preparar());
    documento.Anexar(FContraCapa.Preparar());
    return documento;
}

QString TRelatorioCarnes::Campo(const QString& nome) const {
    return FBoletos.FieldByName(nome).AsString().trimmed();
}

void TRelatorioCarnes::MontarCupom(TBanda& b) {
    const QFont rotulo = Fonte(9, true), valor = Fonte(10), pequeno = Fonte(9);
    // Returns a closure, not a value, so the field is read at print time for each coupon.
    const auto campo = [this](const char* nome) {
        return [this, nome] { return Campo(QLatin1String(nome)); };
    };
    const auto empresa = [this](const char* nome) {
        return [this, nome] { return FEmpresa.FieldByName(QLatin1String(nome)).AsString().trimmed(); };
    };
    const auto vencimento = [this] {
        return FormatosBoleto::Data(FBoletos.FieldByName(QStringLiteral("VENCIMENTO")).AsDate());
    };
    const auto valorDoc = [this] {
        return FormatosBoleto::Dinheiro(FBoletos.FieldByName(QStringLiteral("VALOR")).AsCurrency());
    };
    b.Adicionar(TElemento::Retangulo({0, 0, Largura, 86}, 0.3));

    // Both stubs: only the document, the due date and the value are filled.
    const auto canhoto = [&](double x, double largura) {
        const struct {
            const char* legenda;
            std::function<QString()> valor;
        } linhas[] = {{"DOCUMENTO:", campo("DOCUMENTO")},
                      {"VENCIMENTO:", vencimento},
                      {"VALOR:", valorDoc},
                      {"DESCONTO:", {}},
                      {"ACRÉSCIMO", {}},
                      {"OUTROS:", {}},
                      {"VALOR COBRADO:", {}}};
        double y = 3;
        for (const auto& l : linhas) {
            b.Adicionar(TElemento::Rotulo({x + 1, y, largura - 2, 4}, QString::fromUtf8(l.legenda), rotulo));
            if (l.valor)
                b.Adicionar(TElemento::Campo({x + 1, y + 4, largura - 2, 5}, l.valor, valor,
                                             Qt::AlignRight | Qt::AlignVCenter));
            Linha(b, x + 1, y + 9.5, x + largura - 1, y + 9.5);
            y += 11;
        }
    };
    // Stubs occupy 0–45 and 145–190, with dashed cut lines at 46 and 144.
    canhoto(0, 45);
    Linha(b, 46, 0, 46, 86).Estilo = Qt::DashLine;
    canhoto(Largura - 45, 45);
    Linha(b, Largura - 46, 0, Largura - 46, 86).Estilo = Qt::DashLine;

    // The company and the customer.
    const double x = 49, w = Largura - 46 - x - 3;
    b.Adicionar(TElemento::Campo({x, 2, w, 6}, empresa("EMP_NOME"), Fonte(13, true))).AjustarFonte = true;
    b.Adicionar(TElemento::Campo({x, 8, w, 4}, empresa("EMP_ENDERECOCOMPLETO"), pequeno)).AjustarFonte = true;
    b.Adicionar(TElemento::Campo({x, 12, w, 4}, empresa("EMP_CONTATOCOMPLETO"), pequeno)).AjustarFonte = true;
    TElemento& mensagem = b.Adicionar(
        TElemento::Campo({x, 16.5, w, 8}, empresa("EMP_CARNE_MSG"), pequeno, Qt::AlignLeft | Qt::AlignTop));
    mensagem.QuebraLinha = true;
    Linha(b, x, 25, x + w, 25);
    const struct {
        const char* legenda;
        const char* campo;
    } cliente[] = {{"CLIENTE:", "NOME_CLIENTE"},
                   {"CPF:", "CPF_CNPJ"},
                   {"RG:", "RG_IE"},
                   {"ENDEREÇO:", "ENDERECO"},
                   {"CEP:", "CEP"},
                   {"CIDADE:", "NOME_CIDADE"},
                   {"ESTADO:", "UF"}};
    // Seven customer rows stepping 4.8 from 26 end at 26 + 6×4.8 + 4.5 = 59.3, above the barcode
    // at 62.
    double y = 26;
    for (const auto& c : cliente) {
        b.Adicionar(TElemento::Rotulo({x, y, 20, 4.5}, QString::fromUtf8(c.legenda), rotulo));
        b.Adicionar(TElemento::Campo({x + 20, y, w - 20, 4.5}, campo(c.campo), valor)).AjustarFonte = true;
        y += 4.8;
    }
    // The barcode spans 62 to 82 inside the border; its value is set afterwards as the document
    // field of the row printed.
    TElemento& barras = b.Adicionar(TElemento::CodigoBarras({x, 62, w, 20}, TTipoCodigoBarras::Code39, {}));
    barras.Valor = campo("DOCUMENTO");
}
