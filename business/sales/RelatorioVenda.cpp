/*
 * Builds the two printed sale documents of the session's company. Each public function reads one
 * row of a view by code and company, turns its fields and item lines into text inside a TRomaneio,
 * and hands it to Imprimir. Imprimir lays that out as an A4 report: a page header, header fields
 * two to a line, column titles, one detail line per item and a summary. Every value is already
 * formatted text before layout. The detail band reads the current item through a record number
 * that the data-source callback sets.
 */
#include "RelatorioVenda.h"

#include "app/Global.h"
#include "app/Sistema.h"

#include "platform/core/Currency.h"
#include "platform/core/Formatos.h"
#include "platform/db/Connection.h"
#include "platform/report/FontesRelatorio.h"
#include "platform/report/Relatorio.h"

#include <QPair>
#include <QStringList>

#include <stdexcept>

namespace {

using TCampos = QVector<QPair<QString, QString>>;

// What the two printouts share: a title, labelled header fields, item lines under fixed column titles
// and a labelled summary closed by a signature line.
struct TRomaneio {
    QString Titulo, Empresa, Assinatura;
    TCampos Cabecalho, Resumo;
    QVector<QStringList> Itens;
};

// Six titles, in the same order as the six texts of each Itens row and the six widths in Imprimir;
// the three lists must stay the same length.
const QStringList kColunas = {QStringLiteral("REFERÊNCIA:"), QStringLiteral("DESCRIÇÃO:"),
                              QStringLiteral("QTDE:"),       QStringLiteral("VALOR UNITÁRIO:"),
                              QStringLiteral("DESCONTO:"),   QStringLiteral("VALOR TOTAL:")};

QFont Fonte(double pontos, bool negrito = false) {
    return FontesRelatorio::Fonte(QStringLiteral("Arial"), pontos, negrito);
}

// A Currency prints with two decimals and a QDate as day/month/year. Anything else becomes trimmed
// text, so a null value gives an empty string.
QString Texto(const QVariant& v) {
    if (v.metaType() == QMetaType::fromType<Currency>())
        return Formatos::Decimais(v.value<Currency>(), 2);
    if (v.metaType() == QMetaType::fromType<QDate>())
        return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    return v.toString().trimmed();
}

// Quantities print with up to three decimals. A value that is not a Currency, such as a null
// column, prints as a zero Currency.
QString Quantidade(const QVariant& v) {
    return Formatos::FormatarNumero(QStringLiteral("###,##0.###"),
                                    v.metaType() == QMetaType::fromType<Currency>() ? v.value<Currency>()
                                                                                    : Currency());
}

// One row of a view as name → value.
QVariantMap Linha(const QString& sql, int codigo) {
    // Both callers' SQL names :CODIGO and :EMPRESA, so a code belonging to another company finds
    // no row.
    const ResultSet rs = ConexaoSessao().Query(
        sql, {{QStringLiteral("CODIGO"), codigo}, {QStringLiteral("EMPRESA"), EmpresaSessao()}});
    // A missing row throws instead of printing an empty form; the exception reaches the caller of
    // RelatorioVendaExpressa or RelatorioPedidoVenda.
    if (rs.Linhas.empty()) throw std::runtime_error("Sem dados para imprimir.");
    QVariantMap m;
    // Only the first row is kept. Column names are upper-cased so the callers' upper-case lookups
    // match whatever case the view reports.
    for (std::size_t i = 0; i < rs.Colunas.size(); ++i)
        m.insert(rs.Colunas[i].Nome.toUpper(), rs.Linhas[0][int(i)]);
    return m;
}

// The column name is pasted into the SQL text, so callers pass only literal column names of
// VIEW_EMPRESA.
QString NomeEmpresa(const char* coluna) {
    return ConexaoSessao()
        .QueryValue(QStringLiteral("SELECT ") + QString::fromLatin1(coluna) +
                        QStringLiteral(" FROM VIEW_EMPRESA WHERE EMPRESA=:EMPRESA"),
                    {{QStringLiteral("EMPRESA"), EmpresaSessao()}})
        .toString();
}

TDocumento Imprimir(const TRomaneio& romaneio) {
    TRelatorio r;
    r.Pagina = TConfigPagina::A4();
    r.Titulo = romaneio.Titulo;
    // Every horizontal position below is a fraction or a remainder of this usable width.
    const double largura = r.Pagina.LarguraUtil();

    // Band of height 14: title and company fill the left 60% on two rows; emission and page count
    // sit in the right 40%; a rule at 13 closes the band.
    TBanda& topo = r.AdicionarBanda(TTipoBanda::CabecalhoPagina, 14);
    topo.Adicionar(TElemento::Rotulo({0, 0, largura * 0.6, 7}, romaneio.Titulo, Fonte(13, true)));
    topo.Adicionar(TElemento::Rotulo({0, 7, largura * 0.6, 5}, romaneio.Empresa, Fonte(9)));
    topo.Adicionar(TElemento::Sistema({largura * 0.6, 0, largura * 0.4, 5},
                                      QStringLiteral("Emissão: {data} {hora}"), Fonte(8),
                                      Qt::AlignRight | Qt::AlignVCenter));
    topo.Adicionar(TElemento::Sistema({largura * 0.6, 5, largura * 0.4, 5},
                                      QStringLiteral("Página: {pagina} de {paginas}"), Fonte(8),
                                      Qt::AlignRight | Qt::AlignVCenter));
    topo.Adicionar(TElemento::Linha({0, 13}, {largura, 13}));

    // Header fields two to a line.
    const double metade = largura / 2;
    // Rows are rounded up: the sale's 13 fields give 7 rows and a band of 7*5+2 = 37; the order's
    // 20 fields give 10 rows and 52.
    const int linhas = int((romaneio.Cabecalho.size() + 1) / 2);
    TBanda& titulo = r.AdicionarBanda(TTipoBanda::Titulo, linhas * 5 + 2);
    for (int i = 0; i < romaneio.Cabecalho.size(); ++i) {
        // An even index goes to the left half and an odd one to the right; for example, i = 5
        // lands at x = metade, y = 10.
        const double x = (i % 2) * metade, y = (i / 2) * 5;
        titulo.Adicionar(TElemento::Rotulo(
            {x, y, metade - 2, 5},
            romaneio.Cabecalho[i].first + QLatin1Char(' ') + romaneio.Cabecalho[i].second, Fonte(8)));
    }

    // The 0 at the description's place is never used; the description takes whatever width the
    // five fixed columns leave.
    const double larguras[] = {25, 0, 15, 25, 20, 25};
    // For example, a usable width of 190 leaves 190 - 110 = 80 for the description.
    const double descricao = largura - (25 + 15 + 25 + 20 + 25);
    // x is the sum of the widths before column c; column 3 starts at 25 + descricao + 15.
    const auto coluna = [&](int c) {
        double x = 0;
        for (int i = 0; i < c; ++i)
            x += i == 1 ? descricao : larguras[i];
        return QRectF(x, 0, c == 1 ? descricao : larguras[c], 5);
    };
    TBanda& colunas = r.AdicionarBanda(TTipoBanda::CabecalhoColunas, 6);
    // Columns from index 2 on (quantity and the three values) are right-aligned, both in the
    // titles and in the detail lines.
    for (int c = 0; c < kColunas.size(); ++c)
        colunas.Adicionar(
            TElemento::Rotulo(coluna(c), kColunas[c], Fonte(7, true),
                              c >= 2 ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter));

    // Shared by reference between the data-source callback and the detail fields. Both lambdas
    // capture locals, so the document must be prepared before this function returns, as it is at
    // the end.
    int registro = 0;
    // Records count from 1: the callback answers true for n up to the item count, and the fields
    // read Itens[n-1]. An empty list stops at n = 1, so no detail line prints.
    r.Dados = TFonteDados([&](int n) {
        registro = n;
        return n <= romaneio.Itens.size();
    });
    TBanda& detalhe = r.AdicionarBanda(TTipoBanda::Detalhe, 5);
    for (int c = 0; c < kColunas.size(); ++c)
        detalhe.Adicionar(TElemento::Campo(
            coluna(c), [&romaneio, &registro, c] { return romaneio.Itens[registro - 1].value(c); }, Fonte(8),
            c >= 2 ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter));

    // A rule sits at 1 and the summary lines start at 2, 5 apart, with the signature 6 below the
    // last one. Five entries put the signature at 33 in a band of 45.
    TBanda& resumo = r.AdicionarBanda(TTipoBanda::Resumo, romaneio.Resumo.size() * 5 + 20);
    resumo.Adicionar(TElemento::Linha({0, 1}, {largura, 1}));
    for (int i = 0; i < romaneio.Resumo.size(); ++i)
        resumo.Adicionar(
            TElemento::Rotulo({0, 2.0 + i * 5, largura, 5},
                              romaneio.Resumo[i].first + QLatin1Char(' ') + romaneio.Resumo[i].second,
                              Fonte(9, romaneio.Resumo[i].first.startsWith(QStringLiteral("TOTAL")))));
    resumo.Adicionar(
        TElemento::Rotulo({0, 8.0 + romaneio.Resumo.size() * 5, largura, 5}, romaneio.Assinatura, Fonte(8)));
    return r.Preparar();
}

} // namespace

// The express sale is read from VIEW_NOTAFISCAL. The customer's code and name are joined as "code
// - name", and the phone as "(DDD) number".
TDocumento RelatorioVendaExpressa(int venda) {
    const QVariantMap v = Linha(
        QStringLiteral("SELECT * FROM VIEW_NOTAFISCAL WHERE CODIGO=:CODIGO AND EMPRESA=:EMPRESA"), venda);
    TRomaneio r;
    r.Titulo = QStringLiteral("ROMANEIO DE VENDA");
    r.Empresa = NomeEmpresa("EMP_NOME_FANTASIA");
    r.Cabecalho = {
        {QStringLiteral("NOME/RAZÃO SOCIAL:"), Texto(v[QStringLiteral("CLIENTE")]) + QStringLiteral(" - ") +
                                                   Texto(v[QStringLiteral("CLIENTE_NOME")])},
        {QStringLiteral("ENDEREÇO:"), Texto(v[QStringLiteral("CLIENTE_ENDERECO")])},
        {QStringLiteral("NÚMERO"), Texto(v[QStringLiteral("CLIENTE_NUMERO")])},
        {QStringLiteral("BAIRRO:"), Texto(v[QStringLiteral("CLIENTE_BAIRRO")])},
        {QStringLiteral("CEP:"), Texto(v[QStringLiteral("CLIENTE_CEP")])},
        {QStringLiteral("MUNICIPIO:"), Texto(v[QStringLiteral("CLIENTE_CIDADE_NOME")])},
        {QStringLiteral("UF:"), Texto(v[QStringLiteral("CLIENTE_UF")])},
        {QStringLiteral("FONE:"), QStringLiteral("(") + Texto(v[QStringLiteral("CLIENTE_DDD")]) +
                                      QStringLiteral(") ") + Texto(v[QStringLiteral("CLIENTE_FONE")])},
        {QStringLiteral("VENDEDOR:"), Texto(v[QStringLiteral("VENDEDOR_NOME")])},
        {QStringLiteral("EMAIL DO CLIENTE:"), Texto(v[QStringLiteral("CLIENTE_EMAIL")])},
        {QStringLiteral("DATA DE EMISSAO:"), Texto(v[QStringLiteral("EMISSAO")])},
        {QStringLiteral("CÓDIGO:"), Texto(v[QStringLiteral("CODIGO")])},
    };
    // Items are printed in ID order. The six selected columns follow the order of kColunas.
    const ResultSet itens = ConexaoSessao().Query(
        QStringLiteral("SELECT PRODUTO, DESCRICAO, QTDE, VLR_UNITARIO, DESCONTO, VLR_TOTAL FROM "
                       "VIEW_NOTAFISCAL_ITENS WHERE CODIGO=:CODIGO AND EMPRESA=:EMPRESA ORDER BY ID"),
        {{QStringLiteral("CODIGO"), venda}, {QStringLiteral("EMPRESA"), EmpresaSessao()}});
    for (const auto& l : itens.Linhas)
        r.Itens.append({Texto(l[0]), Texto(l[1]), Quantidade(l[2]), Texto(l[3]), Texto(l[4]), Texto(l[5])});
    r.Resumo = {
        {QStringLiteral("QUANTIDADE:"), Quantidade(v[QStringLiteral("NF_QTDE_PRODUTOS")])},
        {QStringLiteral("VALOR BRUTO:"), Texto(v[QStringLiteral("NF_VALOR_PRODUTOS")])},
        {QStringLiteral("DESCONTO:"), Texto(v[QStringLiteral("VLR_DESCONTO")])},
        {QStringLiteral("TOTAL DA VENDA:"), Texto(v[QStringLiteral("NF_VALOR_TOTAL")])},
        {QStringLiteral("FORMA DE PAGAMENTO:"), Texto(v[QStringLiteral("FORMA_PAGTO_NOME")])},
    };
    r.Assinatura =
        QStringLiteral("CLIENTE: ______________________________________________________________    "
                       "ATENDENTE: ______________________________________________________");
    return Imprimir(r);
}

// The order prints as "ORÇAMENTO". Its company line joins name, phone and site with two spaces
// between them.
TDocumento RelatorioPedidoVenda(int pedido) {
    const QVariantMap p = Linha(
        QStringLiteral("SELECT * FROM VIEW_PEDIDOSVENDAS WHERE CODIGO=:CODIGO AND EMPRESA=:EMPRESA"), pedido);
    const QString fone = NomeEmpresa("EMP_FONE"), site = NomeEmpresa("EMP_SITE");
    TRomaneio r;
    r.Titulo = QStringLiteral("ORÇAMENTO");
    r.Empresa = NomeEmpresa("EMP_NOME") + QStringLiteral("  ") + fone + QStringLiteral("  ") + site;
    r.Cabecalho = {
        {QStringLiteral("PEDIDO:"), Texto(p[QStringLiteral("CODIGO")])},
        {QStringLiteral("NÚMERO:"), Texto(p[QStringLiteral("DOCUMENTO")])},
        {QStringLiteral("DATA DO PEDIDO:"), Texto(p[QStringLiteral("DATA")])},
        {QStringLiteral("PREV. ENTREGA:"), Texto(p[QStringLiteral("DATA_ENTREGA")])},
        {QStringLiteral("NOME/RAZÃO SOCIAL:"), Texto(p[QStringLiteral("CLIENTE")]) + QStringLiteral(" - ") +
                                                   Texto(p[QStringLiteral("CLIENTE_NOME")])},
        {QStringLiteral("CNPJ/CPF:"), Texto(p[QStringLiteral("CLIENTE_CPF_CNPJ")])},
        {QStringLiteral("I.E/RG:"), Texto(p[QStringLiteral("CLIENTE_RG_IE")])},
        {QStringLiteral("ENDEREÇO:"), Texto(p[QStringLiteral("CLIENTE_ENDERECO")])},
        {QStringLiteral("NÚMERO"), Texto(p[QStringLiteral("CLIENTE_NUMERO")])},
        {QStringLiteral("BAIRRO:"), Texto(p[QStringLiteral("CLIENTE_BAIRRO")])},
        {QStringLiteral("CEP:"), Texto(p[QStringLiteral("CLIENTE_CEP")])},
        {QStringLiteral("MUNICIPIO:"), Texto(p[QStringLiteral("CLIENTE_CIDADE")])},
        {QStringLiteral("UF:"), Texto(p[QStringLiteral("CLIENTE_UF")])},
        {QStringLiteral("FONE:"), QStringLiteral("(") + Texto(p[QStringLiteral("DDD")]) +
                                      QStringLiteral(") ") + Texto(p[QStringLiteral("CLIENTE_FONE")])},
        {QStringLiteral("FAX:"), Texto(p[QStringLiteral("CLIENTE_FAX")])},
        {QStringLiteral("CONTATO:"), Texto(p[QStringLiteral("CLIENTE_CONTATO")])},
        {QStringLiteral("EMAIL DO CLIENTE:"), Texto(p[QStringLiteral("CLIENTE_EMAIL")])},
        {QStringLiteral("REPRESENTANTE:"), Texto(p[QStringLiteral("VENDEDOR_NOME")])},
        {QStringLiteral("TRANSPORTADORA:"), Texto(p[QStringLiteral("TRANSPORTADORA_NOME")])},
    };
    // Items are joined to PEDIDOS so that the company filter, which sits on the order, also limits
    // the items.
    const ResultSet itens = ConexaoSessao().Query(
        QStringLiteral(
            "SELECT I.REFERENCIA, I.DESCRICAO, I.QTDE, I.VLR_UNIT, I.VLR_DESCONTO, I.VLR_TOTAL FROM "
            "PEDIDOS_ITENS I JOIN PEDIDOS P ON P.CODIGO = I.CODIGO WHERE I.CODIGO=:CODIGO AND "
            "P.EMPRESA=:EMPRESA ORDER BY I.ID"),
        {{QStringLiteral("CODIGO"), pedido}, {QStringLiteral("EMPRESA"), EmpresaSessao()}});
    for (const auto& l : itens.Linhas)
        r.Itens.append({Texto(l[0]), Texto(l[1]), Quantidade(l[2]), Texto(l[3]), Texto(l[4]), Texto(l[5])});
    r.Resumo = {
        {QStringLiteral("QUANTIDADE:"), Quantidade(p[QStringLiteral("QTDE_TOTAL")])},
        {QStringLiteral("VALOR BRUTO:"), Texto(p[QStringLiteral("VLR_PRODUTOS")])},
        {QStringLiteral("DESCONTO:"), Texto(p[QStringLiteral("VLR_DESCONTO")])},
        {QStringLiteral("TOTAL DO PEDIDO:"), Texto(p[QStringLiteral("VLR_TOTAL")])},
        {QStringLiteral("FORMA DE PAGAMENTO:"), Texto(p[QStringLiteral("FORMA_PAGTO_NOME")])},
        {QStringLiteral("OBSERVAÇÃO:"), Texto(p[QStringLiteral("OBSERVACAO")])},
    };
    r.Assinatura = QStringLiteral("CLIENTE: ___________________________    |    REPRESENTANTE: "
                                  "___________________________");
    return Imprimir(r);
}
