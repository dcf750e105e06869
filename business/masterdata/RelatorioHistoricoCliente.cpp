/*
 * Builds the customer history report. It first runs the header, order, receivable and averages
 * queries. It then lays out a page header, one detail record with the customer's lines, two
 * sub-detail tables (orders and receivable titles), each laid out by Secao, and a summary band of
 * sums and averages. The result sets are locals that the fields' closures hold by reference, so
 * the report is prepared before the function returns.
 */
#include "RelatorioHistoricoCliente.h"

#include "HistoricoCliente.h"
#include "PadraoRelatorio.h"
#include "app/Global.h"
#include "app/Sistema.h"
#include "platform/core/Currency.h"
#include "platform/core/Formatos.h"
#include "platform/db/Connection.h"
#include "platform/report/Relatorio.h"

namespace {

using PadraoRelatorio::Fonte;

// Money columns print with two decimals, and a NULL prints as a zero Currency.
QString Dinheiro(const QVariant& v) {
    return Formatos::Decimais(v.isNull() ? Currency() : v.value<Currency>(), 2);
}
// Quantities use the same conversion with no decimals.
QString Quantidade(const QVariant& v) {
    return Formatos::Decimais(v.isNull() ? Currency() : v.value<Currency>(), 0);
}
// A NULL date prints as empty text rather than as the text of an invalid date.
QString Data(const QVariant& v) {
    return v.isNull() ? QString() : v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
}

// One table column: its title, its width in the report's units, and how its text is made from a
// whole result row.
struct TColuna {
    QString Titulo;
    double Largura;
    std::function<QString(const QVector<QVariant>&)> Texto;
};

// A title line, the column titles and one sub-detail band over the rows.
void Secao(TRelatorio& r, TBanda& cabecalho, double y, const QString& titulo, const ResultSet& linhas,
           const QList<TColuna>& colunas) {
    // The section title sits at y and the column titles at y + 6, each column starting where the
    // last ended: widths 18, 20, 20 place the titles at x 0, 18 and 38.
    cabecalho.Adicionar(TElemento::Rotulo({0, y, 120, 5}, titulo, Fonte(9, true)));
    double x = 0;
    for (const TColuna& c : colunas) {
        cabecalho.Adicionar(TElemento::Rotulo({x, y + 6, c.Largura, 4}, c.Titulo, Fonte(7, true)));
        x += c.Largura;
    }
    // The current row index is shared through a shared_ptr by the data source and every field
    // closure, because these closures live in the band after Secao returns.
    auto atual = std::make_shared<int>(0);
    TBanda& b = r.AdicionarBanda(TTipoBanda::SubDetalhe, 4.5);
    // Records are numbered from 1: record n selects row n - 1, and the band stops once n passes
    // the row count, so 3 rows give records 1 to 3 and stop at 4. The result set is captured by
    // reference, so it must outlive Preparar.
    b.Dados = TFonteDados([atual, &linhas](int n) {
        *atual = n - 1;
        return std::size_t(n) <= linhas.Linhas.size();
    });
    x = 0;
    for (const TColuna& c : colunas) {
        // The formatter is copied into the closure because `c` belongs to the column list, a
        // temporary that ends when Secao returns.
        auto texto = c.Texto;
        b.Adicionar(TElemento::Campo(
            {x, 0, c.Largura, 4.5},
            [texto, atual, &linhas] { return texto(linhas.Linhas.at(std::size_t(*atual))); }, Fonte(7)));
        x += c.Largura;
    }
}

} // namespace

TDocumento RelatorioHistoricoCliente(int cliente) {
    // Orders, titles and averages are filtered by the session's company; the customer's header is
    // read by code alone.
    const int empresa = EmpresaSessao();
    Connection& con = *GConexao;
    const Params p{{QStringLiteral("CODIGO"), cliente}, {QStringLiteral("EMPRESA"), empresa}};
    const ResultSet cab = con.Query(
        QStringLiteral(
            "SELECT NOME, CPF_CNPJ, RG_IE, ENDERECO, NUMERO, BAIRRO, CEP, CIDADENOME, UF, DDD, FONE, FAX, "
            "CONTATO, VENDEDOR_NOME, EMAIL FROM VIEW_CLIENTES WHERE CODIGO=:CODIGO"),
        {{QStringLiteral("CODIGO"), cliente}});
    // The report's fields read these until it is prepared, at the end.
    const ResultSet pedidos = con.Query(
        QStringLiteral("SELECT CODIGO, DATA, DATA_ENTREGA, VENDEDOR_NOME, FORMA_PAGTO_NOME, QTDE_TOTAL, "
                       "STATUS, VLR_TOTAL FROM VIEW_PEDIDOSVENDAS WHERE CLIENTE=:CODIGO AND "
                       "EMPRESA=:EMPRESA ORDER BY DATA"),
        p);
    const ResultSet titulos =
        con.Query(QStringLiteral("SELECT DOCUMENTO, DATA, NOTAFISCAL, VENCIMENTO, VALOR, DATA_PAGTO, "
                                 "FORMAPAGAMENTO, VALOR_PAGO, QUITADO FROM VIEW_FIN_CTARECEBER WHERE "
                                 "CLIENTE=:CODIGO AND EMPRESA=:EMPRESA ORDER BY VENCIMENTO"),
                  p);
    // One row of six aggregates taken from RDB$DATABASE. An AVG over no rows is NULL, which the
    // `media` lambda below prints as zero.
    const ResultSet medias = con.Query(
        QStringLiteral(
            "SELECT (SELECT COUNT(*) FROM VIEW_PEDIDOSVENDAS WHERE CLIENTE=:CODIGO AND EMPRESA=:EMPRESA), "
            "(SELECT AVG(QTDE_TOTAL) FROM VIEW_PEDIDOSVENDAS WHERE CLIENTE=:CODIGO AND EMPRESA=:EMPRESA), "
            "(SELECT AVG(VLR_TOTAL) FROM VIEW_PEDIDOSVENDAS WHERE CLIENTE=:CODIGO AND EMPRESA=:EMPRESA), "
            "(SELECT AVG(VALOR) FROM VIEW_FIN_CTARECEBER WHERE CLIENTE=:CODIGO AND EMPRESA=:EMPRESA), "
            "(SELECT AVG(PRAZO_DIAS) FROM VIEW_FIN_CTARECEBER WHERE CLIENTE=:CODIGO AND EMPRESA=:EMPRESA), "
            "(SELECT AVG(ATRASO_DIAS) FROM VIEW_FIN_CTARECEBER WHERE CLIENTE=:CODIGO AND EMPRESA=:EMPRESA) "
            "FROM RDB$DATABASE"),
        p);
    // The summary band's sums come from TResumoHistorico, not from the queries above.
    const TResumoHistorico resumo = TResumoHistorico::Calcular(cliente, empresa);

    TRelatorio r;
    r.Pagina = TConfigPagina::A4();
    r.Titulo = QStringLiteral("HISTÓRICO DE CLIENTE");
    const double largura = r.Pagina.LarguraUtil();

    TBanda& topo = r.AdicionarBanda(TTipoBanda::CabecalhoPagina, 12);
    topo.Adicionar(
        TElemento::Rotulo({0, 0, largura * 0.7, 7}, QStringLiteral("HISTÓRICO DE CLIENTE"), Fonte(12, true)));
    PadraoRelatorio::EmissaoHoraPagina(topo, largura, 4, 7);

    // When the customer is not found, every header column reads as empty text, so the report still
    // prints with blank header lines.
    const auto c = [&cab](int i) {
        return cab.Linhas.empty() ? QString() : cab.Linhas[0].value(i).toString();
    };
    // The report has exactly one main record, so the customer band prints once and the sub-detail
    // bands follow it.
    r.Dados = TFonteDados([](int n) { return n == 1; });
    // The height of 38.5 holds the customer lines at 0 to 25 and the order section, whose title is
    // at 28 and column titles at 34 to 38.
    TBanda& cliente_ = r.AdicionarBanda(TTipoBanda::Detalhe, 38.5);
    const QStringList linhas = {
        c(0), QStringLiteral("CNPJ/CPF: ") + c(1) + QStringLiteral("   IE/RG: ") + c(2),
        c(3) + QStringLiteral(", ") + c(4) + QStringLiteral(" - ") + c(5) + QStringLiteral(" - CEP: ") + c(6),
        c(7) + QStringLiteral(" - ") + c(8) + QStringLiteral("   Fone: (") + c(9) + QStringLiteral(") ") +
            c(10) + QStringLiteral("   Fax: ") + c(11),
        QStringLiteral("Contato: ") + c(12) + QStringLiteral("   Representante: ") + c(13) +
            QStringLiteral("   E-mail: ") + c(14)};
    for (int i = 0; i < linhas.size(); ++i)
        cliente_.Adicionar(
            TElemento::Rotulo({0, i * 5.0, largura, 5}, linhas[i], Fonte(i == 0 ? 10 : 8, i == 0)));
    using L = QVector<QVariant>;
    Secao(r, cliente_, 28, QStringLiteral("HISTÓRICO DE VENDAS"), pedidos,
          {{QStringLiteral("PEDIDO"), 18, [](const L& l) { return l[0].toString(); }},
           {QStringLiteral("DATA"), 20, [](const L& l) { return Data(l[1]); }},
           {QStringLiteral("ENTREGA"), 20, [](const L& l) { return Data(l[2]); }},
           {QStringLiteral("REPRESENTANTE"), 40, [](const L& l) { return l[3].toString(); }},
           {QStringLiteral("FORMA PAGTO"), 30, [](const L& l) { return l[4].toString(); }},
           {QStringLiteral("QTDE"), 18, [](const L& l) { return Quantidade(l[5]); }},
           {QStringLiteral("FATURADO"), 16, [](const L& l) { return l[6].toString(); }},
           {QStringLiteral("VALOR VENDA"), 25, [](const L& l) { return Dinheiro(l[7]); }}});
    // A one-record sub-detail band carries the financial section's title and column titles, at 2
    // and 8, ahead of the band of title rows that Secao adds after it.
    TBanda& fin = r.AdicionarBanda(TTipoBanda::SubDetalhe, 14);
    fin.Dados = TFonteDados([](int n) { return n == 1; });
    Secao(r, fin, 2, QStringLiteral("HISTÓRICO FINANCEIRO"), titulos,
          {{QStringLiteral("DOCUMENTO"), 22, [](const L& l) { return l[0].toString(); }},
           {QStringLiteral("EMISSÃO"), 19, [](const L& l) { return Data(l[1]); }},
           {QStringLiteral("NOTA"), 14, [](const L& l) { return l[2].toString(); }},
           {QStringLiteral("VENCIMENTO"), 19, [](const L& l) { return Data(l[3]); }},
           {QStringLiteral("VALOR"), 22, [](const L& l) { return Dinheiro(l[4]); }},
           {QStringLiteral("PAGAMENTO"), 19, [](const L& l) { return Data(l[5]); }},
           {QStringLiteral("FORMA PAGTO"), 30, [](const L& l) { return l[6].toString(); }},
           {QStringLiteral("VALOR PAGO"), 22, [](const L& l) { return Dinheiro(l[7]); }},
           {QStringLiteral("QUITADO"), 14, [](const L& l) { return l[8].toString(); }}});

    // m(i) is aggregate i, or an empty QVariant when the averages query returned no row.
    const auto m = [&medias](int i) {
        return medias.Linhas.empty() ? QVariant() : medias.Linhas[0].value(i);
    };
    // Cresce lets the band grow when the wrapped sentence needs more than its 52 units. The seven
    // total lines end at 33.5, the label is at 35 and the sentence at 40.
    TBanda& soma = r.AdicionarBanda(TTipoBanda::Resumo, 52);
    soma.Cresce = true;
    // The order and title counts are the sizes of the fetched result sets.
    const QStringList totais = {
        QStringLiteral("QUANTIDADE VENDIDA: ") + Quantidade(QVariant::fromValue(resumo.Quantidade)),
        QStringLiteral("VALOR TOTAL DE VENDAS: ") + Dinheiro(QVariant::fromValue(resumo.TotalVendas)),
        QStringLiteral("A RECEBER: ") + Dinheiro(QVariant::fromValue(resumo.AReceber)),
        QStringLiteral("RECEBIDOS: ") + Dinheiro(QVariant::fromValue(resumo.Recebidos)),
        QStringLiteral("SALDO A RECEBER: ") + Dinheiro(QVariant::fromValue(resumo.Saldo)),
        QStringLiteral("QUANTIDADE DE PEDIDOS: ") + QString::number(pedidos.Linhas.size()),
        QStringLiteral("QUANTIDADE DE TITULOS:") + QString::number(titulos.Linhas.size())};
    for (int i = 0; i < totais.size(); ++i)
        soma.Adicionar(TElemento::Rotulo({0, 2 + i * 4.5, largura, 4.5}, totais[i], Fonte(8, true)));
    // Average 1 is a quantity; averages 2 and 3 are money. A NULL prints as zero, and any value
    // that is not already a Currency is converted through double.
    const auto media = [&](int i) {
        const QVariant v = m(i);
        if (v.isNull()) return i == 1 ? Quantidade({}) : Dinheiro({});
        return (i == 1 ? Quantidade : Dinheiro)(QVariant::fromValue(
            v.metaType() == QMetaType::fromType<Currency>() ? v.value<Currency>()
                                                            : Currency::FromDouble(v.toDouble())));
    };
    // The day averages 4 and 5 print as integers, and a NULL prints as 0.
    const QString frase =
        QStringLiteral("Esse cliente possui ") + m(0).toString() +
        QStringLiteral(" Pedido(s) de Venda(s). Em cada Pedido foi vendido ") + media(1) +
        QStringLiteral(" itens (em média). Significam R$ ") + media(2) +
        QStringLiteral(
            " por cada Pedido (em média). Cada parcela de titulo(s) a receber desse cliente ficam em torno "
            "de R$ ") +
        media(3) + QStringLiteral(". Prazo médio de pagamento é ") + QString::number(m(4).toInt()) +
        QStringLiteral(" dia(s).  Prazo médio de atraso é de ") + QString::number(m(5).toInt()) +
        QStringLiteral(" dia(s). ");
    soma.Adicionar(
        TElemento::Rotulo({0, 35, largura, 5}, QStringLiteral("ANÁLISE DE MÉDIAS:"), Fonte(8, true)));
    // QuebraLinha lets the long sentence wrap inside its label instead of being cut at the band's
    // width.
    TElemento& texto = soma.Adicionar(TElemento::Rotulo({0, 40, largura, 10}, frase, Fonte(8)));
    texto.QuebraLinha = true;

    PadraoRelatorio::RodapeEmpresa(r, QStringLiteral("EMP_SITE"));
    // Preparar runs here, while the result sets that the field closures reference still exist.
    return r.Preparar();
}
