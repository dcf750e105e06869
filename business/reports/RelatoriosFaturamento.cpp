/*
 * Builds the billing reports chosen by TFiltroFaturamento::Relatorio. One class handles the ten
 * kinds listed in GTipos: the invoice list, billing per seller, two commission layouts, two
 * item-level analytic listings, three rankings and the CFOP totals. It indexes GTipos for its
 * titles and switches on the kind in both MontarConsulta and Montar. Two more classes give the
 * point-of-sale summary and the commission per sales order. CriarRelatorioFaturamento sends each
 * kind to the right class and checks the range before GTipos is indexed. Some layouts keep their
 * own state, filled per row in AoImprimirLinha and cleared in AntesImprimir or in a group footer's
 * AposImprimir, for totals that the field sums cannot give.
 */
#include "RelatoriosFaturamento.h"

#include "app/Global.h"
#include "platform/core/Formatos.h"
#include "platform/db/Connection.h"

#include <QSet>

namespace {

using F = TFormatoColuna;
using TF = TFiltroFaturamento;

// The wider money mask, used for the grand totals of the seller and commission reports.
const QString MascaraTotal = QStringLiteral("###,###,##0.00");

// Title, printed title and page orientation of one report kind.
struct TTipoFaturamento {
    const char* Titulo;
    const char* Impressao;
    TConfigPagina::TOrientacao Orientacao;
};
// Indexed by TF::Relatorio, so the entries follow the kinds in order. The two commission kinds
// share a title, and so do the two analytic kinds.
const TTipoFaturamento GTipos[] = {
    {"RELATÓRIO DE NOTA FISCAL", "Notas Fiscais - Contabilidade", TConfigPagina::Retrato},
    {"FATURAMENTO DE VENDEDORES", "Faturamento por Atendentes", TConfigPagina::Retrato},
    {"COMISSÃO DE VENDEDORES", "Comissão de Vendedores", TConfigPagina::Retrato},
    {"COMISSÃO DE VENDEDORES", "Comissão de Vendedores", TConfigPagina::Retrato},
    {"FATURAMENTO ANALÍTICO DE NOTAS FISCAIS POR CLIENTES", "Diario do Caixa - Analítico",
     TConfigPagina::Paisagem},
    {"FATURAMENTO ANALÍTICO DE NOTAS FISCAIS POR PRODUTOS", "Diario do Caixa - Analítico",
     TConfigPagina::Paisagem},
    {"RANKING DE CLIENTES", "CURVA ABC DE CLIENTES", TConfigPagina::Retrato},
    {"RANKING DE REPRESENTANTES", "Curva ABC de Faturamento por Vendedor", TConfigPagina::Retrato},
    {"RANKING DE FORMAS DE PAGAMENTOS", "Curva ABC de Faturamento por Forma de Pagamento",
     TConfigPagina::Retrato},
    {"TOTAIS POR C.F.O.P.", "TOTAIS POR C.F.O.P.", TConfigPagina::Retrato},
};

QString Data(const QDate& d) {
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

// The title's second line by the "Nota Fiscal" choice: the invoice list has short words of its own.
QString Sufixo(int notaFiscal, bool notaFiscalLista) {
    // Devolucao, FrenteDeCaixa and any other value give an empty suffix, which the constructor
    // then leaves out of the subtitles.
    switch (notaFiscal) {
    case TF::Todas:
        return notaFiscalLista ? QStringLiteral("(TODAS)") : QStringLiteral("(TODAS AS NOTAS FISCAIS)");
    case TF::Saidas:
        return notaFiscalLista ? QStringLiteral("(SAÍDAS)") : QStringLiteral("(NF SAÍDAS)");
    case TF::Entrada:
        return notaFiscalLista ? QStringLiteral("(ENTRADAS)") : QStringLiteral("(NF ENTRADAS)");
    case TF::Canceladas:
        return notaFiscalLista ? QStringLiteral("(CANCELADAS)") : QStringLiteral("(NF CANCELADAS)");
    default:
        return {};
    }
}

// The operation condition of the "Nota Fiscal" choice; "Devolução" selects the entries as "Entrada" does.
// "Saídas" are the sales that bill (FATURADA): a denied NF-e keeps OPERACAO "S", and an open sale billed
// nothing yet.
QString Operacao(int notaFiscal) {
    switch (notaFiscal) {
    case TF::Saidas:
        return QStringLiteral("FATURADA='S'");
    case TF::Entrada:
    case TF::Devolucao:
        return QStringLiteral("OPERACAO='E'");
    case TF::Canceladas:
        return QStringLiteral("OPERACAO='C'");
    case TF::FrenteDeCaixa:
        return QStringLiteral("TIPONF IN ('NFCE', 'SAT')");
    // Every other choice, Todas included, matches each row whose OPERACAO is not NULL, so the
    // query always receives a valid condition.
    default:
        return QStringLiteral("OPERACAO LIKE '%'");
    }
}

// Any order not named here sorts by emission date and then by invoice number.
QString Ordem(int ordem) {
    switch (ordem) {
    case TF::NumeroNota:
        return QStringLiteral("NOTAFISCAL");
    case TF::NomeCliente:
        return QStringLiteral("CLIENTE_NOME");
    case TF::NomeVendedor:
        return QStringLiteral("VENDEDOR_NOME");
    default:
        return QStringLiteral("EMISSAO, NOTAFISCAL");
    }
}

// The value with two decimals through Formatos::Decimais, followed by a percent sign.
QString Percentual(double valor) {
    return Formatos::Decimais(valor, 2) + QLatin1Char('%');
}

// Serves the ten kinds in GTipos. The query and the layout are both chosen by the same kind, so
// the fields a layout reads must be the ones its query selects.
class TRelatorioFaturamento : public TRelatorioListagem {
public:
    explicit TRelatorioFaturamento(const TF& filtro)
        : TRelatorioListagem(QString::fromUtf8(GTipos[filtro.Relatorio].Titulo),
                             TConfigPagina::A4(GTipos[filtro.Relatorio].Orientacao)),
          FF(filtro) {
        FTituloImpressao = QString::fromUtf8(GTipos[filtro.Relatorio].Impressao);
        FRotuloPagina = QStringLiteral("Página:");
        const QString sufixo = Sufixo(filtro.NotaFiscal, filtro.Relatorio == TF::NotasFiscais);
        if (!sufixo.isEmpty()) FSubtitulos << sufixo;
        FSubtitulos << QStringLiteral("PERÍODO: %1 - %2").arg(Data(filtro.DataIni), Data(filtro.DataFim))
                    << QStringLiteral("CLIENTE: ") +
                           (filtro.Cliente.isEmpty() ? QStringLiteral("TODOS") : filtro.ClienteNome)
                    << QStringLiteral("VENDEDOR: ") +
                           (filtro.Vendedor.isEmpty() ? QStringLiteral("TODOS") : filtro.VendedorNome);
    }

protected:
    // Chooses the source by kind: the commission view, the item view, a grouped sum for the
    // rankings, the CFOP aggregates, or the invoice view. It then applies the company, the
    // emission period, the operation, the optional product, the customer and the seller, and
    // finally the kind's grouping and order. Ranking also calls this to read its grand total.
    TConsultaRelatorio MontarConsulta() const override {
        const int r = FF.Relatorio;
        // Relies on the three ranking kinds being consecutive values between RankingClientes and
        // RankingFormaPagto.
        const bool ranking = r >= TF::RankingClientes && r <= TF::RankingFormaPagto;
        QString cabeca;
        if (r == TF::ComissaoSintetico || r == TF::ComissaoAnalitico)
            cabeca = QStringLiteral("SELECT * FROM VIEW_COMISSAO");
        else if (r == TF::AnaliticoClientes || r == TF::AnaliticoProdutos)
            cabeca = QStringLiteral("SELECT * FROM VIEW_VENDAITEM");
        else if (ranking)
            // The seller ranking sums the invoices as the others do: over the items each invoice's total
            // would count once per item.
            cabeca = QStringLiteral("SELECT %1, SUM(NF_VALOR_TOTAL) AS FATURAMENTO FROM VIEW_NOTAFISCAL")
                         .arg(ColunaRanking());
        else if (r == TF::Cfop)
            cabeca = QStringLiteral(
                "SELECT CFOP, CFOP_NOME, COUNT(CFOP) AS QTEVENDA, SUM(NF_QTDE_PRODUTOS) AS QTDE_PRODUTOS, "
                "SUM(NF_VALOR_PRODUTOS) AS VALOR_PRODUTOS, SUM(NF_VALOR_TOTAL) AS VALOR_CONTABIL, "
                "SUM(NF_VALOR_BASEICMS) AS VALOR_BASE_CALCULO, SUM(NF_VALOR_ICMS) AS VALOR_ICMS "
                "FROM VIEW_NOTAFISCAL");
        else
            cabeca = QStringLiteral("SELECT * FROM VIEW_NOTAFISCAL");
        TConsultaRelatorio c(cabeca);
        c.Empresa();
        c.Periodo(QStringLiteral("EMISSAO"), FF.DataIni, FF.DataFim);
        c.Condicao(Operacao(FF.NotaFiscal));
        // The product is chosen by its code; the items carry its reference.
        if (r == TF::AnaliticoClientes || r == TF::AnaliticoProdutos) {
            // A null result means no product was chosen, so no condition is added.
            const QVariant produto = TConsultaRelatorio::Codigo(FF.Produto, QStringLiteral("Produto"));
            if (!produto.isNull())
                c.Condicao(
                     QStringLiteral("PRODUTO IN (SELECT REFERENCIA FROM CAD_PRODUTOS WHERE CODIGO=:PRODUTO)"))
                    .Parametro(QStringLiteral("PRODUTO"), produto);
        }
        c.IgualCodigo(QStringLiteral("CLIENTE"), FF.Cliente, QStringLiteral("Cliente"));
        c.IgualCodigo(QStringLiteral("VENDEDOR"), FF.Vendedor, QStringLiteral("Vendedor"));
        // Rankings group by the name column and order by the summed value, largest first, with
        // ties broken by name.
        if (ranking) {
            c.Agrupar(ColunaRanking());
            c.Ordem(QStringLiteral("FATURAMENTO DESC, %1 ASC").arg(ColunaRanking()));
        } else if (r == TF::Cfop) {
            c.Agrupar(QStringLiteral("CFOP, CFOP_NOME"));
            c.Ordem(QStringLiteral("CFOP"));
        } else if (r == TF::AnaliticoProdutos) {
            c.Ordem(Ordem(FF.Ordem) + QStringLiteral(", DESCRICAO"));
        } else {
            c.Ordem(Ordem(FF.Ordem));
        }
        return c;
    }

    // Every kind not named here goes to Ranking. Only the three ranking kinds can reach the
    // default, because the factory allows only GTipos' range.
    void Montar(TRelatorio& r) override {
        switch (FF.Relatorio) {
        case TF::NotasFiscais:
            return NotasFiscais(r);
        case TF::PorVendedores:
            return PorVendedores(r);
        case TF::ComissaoSintetico:
        case TF::ComissaoAnalitico:
            return Comissao(r, FF.Relatorio == TF::ComissaoAnalitico);
        case TF::AnaliticoClientes:
        case TF::AnaliticoProdutos:
            return Analitico(r, FF.Relatorio == TF::AnaliticoProdutos);
        case TF::Cfop:
            return Cfop(r);
        default:
            return Ranking(r);
        }
    }

private:
    // Any kind other than the two named gives FORMA_PAGTO_NOME. The same column is selected,
    // grouped, ordered and printed.
    QString ColunaRanking() const {
        return FF.Relatorio == TF::RankingClientes     ? QStringLiteral("CLIENTE_NOME")
               : FF.Relatorio == TF::RankingVendedores ? QStringLiteral("VENDEDOR_NOME")
                                                       : QStringLiteral("FORMA_PAGTO_NOME");
    }
    std::function<Currency(const QString&)> DoGrupo() const {
        return [this](const QString& c) { return SomaGrupo(c); };
    }
    std::function<Currency(const QString&)> DoTotal() const {
        return [this](const QString& c) { return SomaTotal(c); };
    }

    // A flat list without groups. The invoice total, the ICMS base and the ICMS value are summed
    // into one summary line.
    void NotasFiscais(TRelatorio& r) {
        const QStringList somas{QStringLiteral("NF_VALOR_TOTAL"), QStringLiteral("NF_VALOR_BASEICMS"),
                                QStringLiteral("NF_VALOR_ICMS")};
        Somar(somas);
        Colunas(r, {{QStringLiteral("Emissão:"), QStringLiteral("EMISSAO"), 18, F::Data},
                    {QStringLiteral("N.F."), QStringLiteral("NOTAFISCAL"), 14},
                    {QStringLiteral("Cliente"), QStringLiteral("CLIENTE_NOME"), 50},
                    {QStringLiteral("CFOP"), QStringLiteral("CFOP"), 11},
                    {QStringLiteral("Total da NF."), somas[0], 22, F::Valor},
                    {QStringLiteral("Base ICMS"), somas[1], 22, F::Valor},
                    {QStringLiteral("Valor ICMS"), somas[2], 20, F::Valor},
                    {QStringLiteral("Nat. Operação"), QStringLiteral("CFOP_NOME"), 33}});
        LinhaTotais(r.AdicionarBanda(TTipoBanda::Resumo, 5.5), QStringLiteral("Totais =>"), somas, DoTotal());
    }

    // Groups by the seller code and shows the seller's name in the heading. Only the summary uses
    // the wider MascaraTotal.
    void PorVendedores(TRelatorio& r) {
        const QString total = QStringLiteral("NF_VALOR_TOTAL");
        const int g = Grupo(r, QStringLiteral("VENDEDOR"), [this] {
            return QStringLiteral("Representante: ") + TextoCampo(QStringLiteral("VENDEDOR_NOME"));
        });
        Somar({total});
        Colunas(r, {{QStringLiteral("Emissão:"), QStringLiteral("EMISSAO"), 25, F::Data},
                    {QStringLiteral("Nota Fiscal"), QStringLiteral("NOTAFISCAL"), 30},
                    {QStringLiteral("Cliente"), QStringLiteral("CLIENTE_NOME"), 95},
                    {QStringLiteral("Total do Pedido"), total, 40, F::Valor}});
        LinhaTotais(r.AdicionarRodapeGrupo(g, 5.5), QStringLiteral("Subtotais =>"), {total}, DoGrupo());
        LinhaTotais(r.AdicionarBanda(TTipoBanda::Resumo, 5.5), QStringLiteral("Total =>"), {total}, DoTotal(),
                    MascaraTotal);
    }

    // The analytic layout groups by the seller code; the synthetic one groups by DATA. Both share
    // the two sums and the percentage column.
    void Comissao(TRelatorio& r, bool analitico) {
        const QStringList somas{QStringLiteral("TOTAL"), QStringLiteral("COMISSAO_VENDA")};
        const int g = analitico
                          ? Grupo(r, QStringLiteral("COD_VENDEDOR"),
                                  [this] {
                                      return QStringLiteral("Vendedor(a): ") +
                                             TextoCampo(QStringLiteral("VENDEDOR_NOME"));
                                  })
                          : Grupo(r, QStringLiteral("DATA"), [this] {
                                return QStringLiteral("Data: ") + TextoCampo(QStringLiteral("DATA"), F::Data);
                            });
        Somar(somas);
        // Replaces the money mask with a percentage: COMISSAO_PERC is read as Currency, turned
        // into a double and passed to Percentual.
        const TColunaListagem percentual{
            QStringLiteral("Comissão %:"), QStringLiteral("COMISSAO_PERC"), 22, F::Valor,
            [this] { return Percentual(Dinheiro(QStringLiteral("COMISSAO_PERC")).ToDouble()); }};
        if (analitico)
            Colunas(r, {{QStringLiteral("Emissão:"), QStringLiteral("EMISSAO"), 20, F::Data},
                        {QStringLiteral("NOTA FISCAL:"), QStringLiteral("NOTAFISCAL"), 22},
                        {QStringLiteral("CLIENTE:"), QStringLiteral("CLIENTE_NOME"), 70},
                        {QStringLiteral("Total da Nota"), somas[0], 26, F::Valor},
                        percentual,
                        {QStringLiteral("Valor Comissão:"), somas[1], 30, F::Valor}});
        else
            Colunas(r, {{QStringLiteral("Vendedor(a):"), QStringLiteral("VENDEDOR_NOME"), 70},
                        {QStringLiteral("NOTA FISCAL:"), QStringLiteral("NOTAFISCAL"), 28},
                        {QStringLiteral("Total da Nota"), somas[0], 30, F::Valor},
                        percentual,
                        {QStringLiteral("Valor Comissão:"), somas[1], 40, F::Valor}});
        LinhaTotais(r.AdicionarRodapeGrupo(g, 5.5), QStringLiteral("Subtotais =>"), somas, DoGrupo());
        LinhaTotais(r.AdicionarBanda(TTipoBanda::Resumo, 5.5), QStringLiteral("Total =>"), somas, DoTotal(),
                    MascaraTotal);
    }

    // Item lines grouped by customer or product. An invoice's total is on each of its items: it counts
    // once per invoice in the group's and the report's "TOTAL:".
    void Analitico(TRelatorio& r, bool produtos) {
        // The quantity gets an integer mask in the footers. The three money fields and the invoice
        // totals get the money masks.
        const QStringList somas{QStringLiteral("QUANTIDADE"), QStringLiteral("VLR_TOTAL"),
                                QStringLiteral("VLR_IPI"), QStringLiteral("VLR_ICMS")};
        int g;
        if (produtos) {
            // The product heading is the row's FAT_DADOS text as it stands.
            g = Grupo(r, QStringLiteral("PRODUTO"),
                      [this] { return TextoCampo(QStringLiteral("FAT_DADOS")); });
        } else {
            // The customer heading is built from the first row of the group, with its invoice,
            // date, type, CFOP, customer and seller.
            g = Grupo(r, QStringLiteral("CLIENTE"), [this] {
                return QStringLiteral(
                           "NOTA FISCAL: %1   DATA: %2   TIPO DE NOTA: %3   CFOP: %4   CLIENTE: %5   "
                           "VENDEDOR: %6")
                    .arg(TextoCampo(QStringLiteral("NOTAFISCAL")),
                         TextoCampo(QStringLiteral("EMISSAO"), F::Data), TextoCampo(QStringLiteral("TIPONF")),
                         TextoCampo(QStringLiteral("CFOP")), TextoCampo(QStringLiteral("CLIENTE_NOME")),
                         TextoCampo(QStringLiteral("VENDEDOR_NOME")));
            });
        }
        Somar(somas);
        // Adds TOTAL_NF once per invoice CODIGO. It goes into the group sum if FNotasGrupo lacks
        // the invoice, and into the grand sum if FNotasTotal lacks it. Example: an invoice of
        // 100.00 with three items adds 100.00, not 300.00.
        AoImprimirLinha = [this] {
            const qint64 nota = Campo(QStringLiteral("CODIGO")).toLongLong();
            const Currency total = Dinheiro(QStringLiteral("TOTAL_NF"));
            if (!FNotasGrupo.contains(nota)) FTotais.TotalGrupo += total;
            if (!FNotasTotal.contains(nota)) FTotais.Total += total;
            FNotasGrupo.insert(nota);
            FNotasTotal.insert(nota);
        };
        // Empties both sets of seen invoices so a new print counts each invoice again.
        r.AntesImprimir = [this](TRelatorio&) {
            FNotasGrupo.clear();
            FNotasTotal.clear();
        };
        // Per-item TOTAL_NF, shown only in the product layout. The customer layout prints an empty
        // "TOTAL:" column, so there the invoice total appears only in the footers.
        const TColunaListagem total{QStringLiteral("TOTAL:"), QStringLiteral("TOTAL_NF"), 25, F::Valor};
        if (produtos)
            Colunas(r, {{QStringLiteral("DATA:"), QStringLiteral("EMISSAO"), 20, F::Data},
                        {QStringLiteral("NOTA:"), QStringLiteral("NOTAFISCAL"), 18},
                        {QStringLiteral("CFOP:"), QStringLiteral("CFOP"), 12},
                        {QStringLiteral("NOME DO CLIENTE:"), QStringLiteral("CLIENTE_NOME"), 73},
                        {QStringLiteral("QUANTIDADE:"), somas[0], 22, F::Quantidade},
                        {QStringLiteral("VALOR UNIT:"), QStringLiteral("VLR_UNIT"), 22, F::Valor},
                        {QStringLiteral("VALOR MERCADORIA:"), somas[1], 27, F::Valor},
                        {QStringLiteral("VALOR IPI:"), somas[2], 20, F::Valor},
                        {QStringLiteral("VALOR ICMS:"), somas[3], 20, F::Valor},
                        total});
        else
            Colunas(r, {{QStringLiteral("PRODUTO:"), QStringLiteral("PRODUTO"), 28},
                        {QStringLiteral("DESCRIÇÃO:"), QStringLiteral("DESCRICAO"), 92},
                        {QStringLiteral("QUANTIDADE:"), somas[0], 22, F::Quantidade},
                        {QStringLiteral("VALOR UNITÁRIO:"), QStringLiteral("VLR_UNIT"), 25, F::Valor},
                        {QStringLiteral("VALOR MERCADORIA:"), somas[1], 27, F::Valor},
                        {QStringLiteral("VALOR IPI:"), somas[2], 20, F::Valor},
                        {QStringLiteral("VALOR ICMS:"), somas[3], 20, F::Valor},
                        {QStringLiteral("TOTAL:"), QString(), 25, F::Valor, [] { return QString(); }}});
        // The columns fill 259 mm; "TOTAL:" is the last 25.
        TBanda& rodape = r.AdicionarRodapeGrupo(g, 5.5);
        // The footer uses two calls so the quantity gets an integer mask and the remaining sums
        // keep the money mask.
        LinhaTotais(rodape, QString(), somas.mid(0, 1), DoGrupo(), QStringLiteral("###,##0"));
        LinhaTotais(rodape, QString(), somas.mid(1), DoGrupo());
        // 234 is 259 - 25, the left edge of "TOTAL:", so the invoice total lines up under its
        // column.
        rodape.Adicionar(TElemento::Campo({234, 0.5, 25, 4.5}, Exibir(FTotais.TotalGrupo), Fonte(7, true),
                                          Qt::AlignRight | Qt::AlignVCenter));
        // After each group footer, the group's invoice total and its set of seen invoices restart.
        // An invoice spread over two groups therefore counts in both groups, but only once in the
        // grand total, because FNotasTotal is kept.
        rodape.AposImprimir = [this](TBanda&) {
            FTotais.TotalGrupo = Currency();
            FNotasGrupo.clear();
        };
        // The summary repeats the footer's layout with the grand sums and FTotais.Total at the
        // same 234 mm.
        TBanda& resumo =
            LinhaTotais(r.AdicionarBanda(TTipoBanda::Resumo, 5.5), QStringLiteral("SOMA TOTAL ----->"),
                        somas.mid(0, 1), DoTotal(), QStringLiteral("###,##0"));
        LinhaTotais(resumo, QString(), somas.mid(1), DoTotal());
        resumo.Adicionar(TElemento::Campo({234, 0.5, 25, 4.5}, Exibir(FTotais.Total), Fonte(7, true),
                                          Qt::AlignRight | Qt::AlignVCenter));
    }

    // Each line's share of the grand total and the running share; the grand total is read first, and is 1
    // when there is nothing to share, so an empty period divides by nothing.
    void Ranking(TRelatorio& r) {
        // Reads the grand total by running the report's own query once before printing and summing
        // FATURAMENTO over every row.
        FTotalGeral = 0;
        {
            const TConsultaRelatorio c = MontarConsulta();
            auto cursor = GConexao->OpenCursor(c.Sql(), c.Parametros());
            while (cursor->Next()) {
                const QVariant v = cursor->Value(QStringLiteral("FATURAMENTO"));
                // Goes through Currency when the variant holds one, and otherwise reads it as a
                // plain double.
                FTotalGeral += v.canConvert<Currency>() ? v.value<Currency>().ToDouble() : v.toDouble();
            }
        }
        if (FTotalGeral <= 0) FTotalGeral = 1;
        const QString coluna = ColunaRanking();
        const QString titulo = FF.Relatorio == TF::RankingClientes     ? QStringLiteral("Cliente")
                               : FF.Relatorio == TF::RankingVendedores ? QStringLiteral("Atendente")
                                                                       : QStringLiteral("Forma de Pagamento");
        Somar({QStringLiteral("FATURAMENTO")});
        AoImprimirLinha = [this] {
            // Example: 250 out of a total of 1000 gives 25. Whenever the total was positive, the
            // running share reaches about 100 at the last row.
            FParticipacao = Dinheiro(QStringLiteral("FATURAMENTO")).ToDouble() / FTotalGeral * 100;
            FParticipacaoAcumulada += FParticipacao;
        };
        Colunas(r, {{titulo, coluna, 110},
                    {QStringLiteral("Faturamento"), QStringLiteral("FATURAMENTO"), 40, F::Valor},
                    {QStringLiteral("Partic. %"), QString(), 30, F::Valor,
                     [this] { return Percentual(FParticipacao); }}});
        TBanda& resumo = LinhaTotais(r.AdicionarBanda(TTipoBanda::Resumo, 5.5), QStringLiteral("Totais =>"),
                                     {QStringLiteral("FATURAMENTO")}, DoTotal());
        // 150 is 110 + 40, the left edge of "Partic. %". The summary shows the running share there
        // instead of a sum.
        resumo.Adicionar(TElemento::Campo(
            {150, 0.5, 29, 4.5}, [this] { return Percentual(FParticipacaoAcumulada); }, Fonte(7, true),
            Qt::AlignRight | Qt::AlignVCenter));
        // Zeroes both shares before each print; FTotalGeral is recomputed only when Montar runs.
        r.AntesImprimir = [this](TRelatorio&) { FParticipacao = FParticipacaoAcumulada = 0; };
    }

    // The query already aggregates the rows per CFOP. The summary totals the two counts with an
    // integer mask and the three values with the money mask.
    void Cfop(TRelatorio& r) {
        const QStringList somas{QStringLiteral("QTEVENDA"), QStringLiteral("QTDE_PRODUTOS"),
                                QStringLiteral("VALOR_CONTABIL"), QStringLiteral("VALOR_BASE_CALCULO"),
                                QStringLiteral("VALOR_ICMS")};
        Somar(somas);
        Colunas(r, {{QStringLiteral("CFOP"), QStringLiteral("CFOP"), 12},
                    {QStringLiteral("Descrição"), QStringLiteral("CFOP_NOME"), 55},
                    {QStringLiteral("Qtd Notas"), somas[0], 17, F::Quantidade},
                    {QStringLiteral("Qtd Produtos"), somas[1], 20, F::Quantidade},
                    {QStringLiteral("Valor Contábil"), somas[2], 26, F::Valor},
                    {QStringLiteral("Base de Cálculo"), somas[3], 26, F::Valor},
                    {QStringLiteral("ICMS"), somas[4], 24, F::Valor}});
        TBanda& resumo = r.AdicionarBanda(TTipoBanda::Resumo, 5.5);
        LinhaTotais(resumo, QStringLiteral("Totais =>"), somas.mid(0, 2), DoTotal(),
                    QStringLiteral("###,##0"));
        LinhaTotais(resumo, QString(), somas.mid(2), DoTotal());
    }

    TF FF;
    // FTotalGeral starts at 1 so a share is never divided by zero before Ranking sets it.
    double FTotalGeral = 1, FParticipacao = 0, FParticipacaoAcumulada = 0;
    // The invoices already added to the group's "TOTAL:" and to the report's "TOTAL:".
    QSet<qint64> FNotasGrupo, FNotasTotal; // invoices already in the "TOTAL:" sums
};

// The point-of-sale summary of the period: sales, cancelled sales and discounts of the NFC-e.
class TRelatorioFrenteCaixa : public TRelatorioListagem {
public:
    // The summary has no printed title or subtitles of its own beyond the report name and the page
    // label.
    explicit TRelatorioFrenteCaixa(const TF& filtro)
        : TRelatorioListagem(QStringLiteral("Relatório - VENDAS: Frente de Caixa"), TConfigPagina::A4()),
          FF(filtro) {
        FRotuloPagina = QStringLiteral("Página:");
    }

protected:
    TConsultaRelatorio MontarConsulta() const override {
        // The sub-selects take the same company and period as the sales.
        const QString nfce = QStringLiteral(
            "FROM VENDAS X WHERE X.EMPRESA=:EMPRESA AND X.TIPONF='NFCE' AND X.MODELO=65 AND X.STATUS='S' AND "
            "X.EMISSAO BETWEEN :DTINI AND :DTFIM");
        // The outer select counts and sums the billed sales. Cancellations and discounts come from
        // sub-selects over NFC-e sales of model 65 with STATUS 'S', filtered by OPERACAO 'C' or by
        // a positive discount. The sub-selects need a parameter named EMPRESA as well as DTINI and
        // DTFIM.
        TConsultaRelatorio c(
            QStringLiteral(
                "SELECT COUNT(VEN.CODIGO) AS QTDEVENDA, SUM(COALESCE(VEN.TOTAL_NF,0)) AS VVALORTOTAL, "
                "(SELECT COUNT(X.CODIGO) %1 AND X.OPERACAO='C') AS QTOTALVENDCANC, "
                "(SELECT SUM(COALESCE(X.TOTAL_NF,0)) %1 AND X.OPERACAO='C') AS VTOTALVENDCANC, "
                "SUM(COALESCE(VEN.VALORDINHEIRO,0)) AS VVALORDINHEIRO, "
                "SUM(COALESCE(VEN.VALORCARTAOCREDITO,0)) AS VVALORCARTAOCREDITO, "
                "SUM(COALESCE(VEN.VALORCARTAODEBITO,0)) AS VVALORCARTAODEBITO, "
                "(SELECT COUNT(X.CODIGO) %1 AND X.VLR_DESCONTO>0) AS QTOTVENDDESC, "
                "(SELECT SUM(COALESCE(X.VLR_DESCONTO,0)) %1 AND X.VLR_DESCONTO>0) AS VTOTVENDDESC, "
                "SUM(COALESCE(VEN.TROCO,0)) AS VVALORTROCO FROM VENDAS VEN")
                .arg(nfce));
        c.Empresa(QStringLiteral("VEN.EMPRESA"));
        // The sales made are those that bill, as in the other billing reports.
        c.Condicao(QStringLiteral(
            "VEN.TIPONF='NFCE' AND VEN.MODELO=65 AND "
            "FN_VENDA_FATURADA(VEN.STATUS, VEN.OPERACAO, VEN.NFE_TRANSMITIDO)='S' AND VEN.EMISSAO BETWEEN "
            ":DTINI AND :DTFIM"));
        // Bound by hand because the period is written into the condition text rather than added
        // through Periodo.
        c.Parametro(QStringLiteral("DTINI"), FF.DataIni);
        c.Parametro(QStringLiteral("DTFIM"), FF.DataFim);
        return c;
    }

    // A single detail band holds three headed boxes. Each heading is placed 3 mm below the band's
    // height after the previous box, so the sections stack down the band.
    void Montar(TRelatorio& r) override {
        TBanda& d = r.AdicionarBanda(TTipoBanda::Detalhe, 4);
        // These helpers return text producers for a field: counts as whole numbers, and money
        // through Formatar. The field names are literals, so the captured pointers stay valid.
        const auto quantidade = [this](const char* campo) {
            return [this, campo] { return QString::number(Campo(QString::fromLatin1(campo)).toLongLong()); };
        };
        const auto valor = [this](const char* campo) {
            return [this, campo] { return Formatar(Dinheiro(QString::fromLatin1(campo))); };
        };
        const double y0 = 2;
        d.Adicionar(TElemento::Rotulo({0, y0, 80, 5}, QStringLiteral("VENDAS REALIZADAS"), Fonte(9, true)));
        Caixa(d, 0, y0 + 5,
              {{QStringLiteral("Quantidade de Venda:"), quantidade("QTDEVENDA")},
               {QStringLiteral("Dinheiro:"), valor("VVALORDINHEIRO")},
               {QStringLiteral("Cartão de Crédito:"), valor("VVALORCARTAOCREDITO")},
               {QStringLiteral("Cartão de Débito:"), valor("VVALORCARTAODEBITO")},
               {QStringLiteral("Valor Total:"),
                [this] {
                    // "Valor Total" is the sum of the cash, credit and debit sums of the row.
                    return Formatar(Dinheiro(QStringLiteral("VVALORDINHEIRO")) +
                                    Dinheiro(QStringLiteral("VVALORCARTAOCREDITO")) +
                                    Dinheiro(QStringLiteral("VVALORCARTAODEBITO")));
                }}},
              35);
        const double y1 = d.Altura + 3;
        d.Adicionar(TElemento::Rotulo({0, y1, 80, 5}, QStringLiteral("VENDAS CANCELADAS"), Fonte(9, true)));
        Caixa(d, 0, y1 + 5,
              {{QStringLiteral("Quantidade de Venda:"), quantidade("QTOTALVENDCANC")},
               {QStringLiteral("Valor Total:"), valor("VTOTALVENDCANC")}},
              35);
        const double y2 = d.Altura + 3;
        d.Adicionar(
            TElemento::Rotulo({0, y2, 80, 5}, QStringLiteral("DESCONTOS REALIZADOS"), Fonte(9, true)));
        Caixa(d, 0, y2 + 5,
              {{QStringLiteral("Quantidade de Venda:"), quantidade("QTOTVENDDESC")},
               {QStringLiteral("Valor Total:"), valor("VTOTVENDDESC")}},
              35);
    }

private:
    TF FF;
};

// Commission per sales order, grouped by seller, with the group's and the report's sums.
class TRelatorioComissaoPedidos : public TRelatorioListagem {
public:
    // The printed title is also the first subtitle. A non-empty Parametro from the filter is added
    // below it.
    explicit TRelatorioComissaoPedidos(const TFiltroComissaoPedidos& filtro)
        : TRelatorioListagem(QStringLiteral("Relatório - VENDAS:"), TConfigPagina::A4()), FF(filtro) {
        FTituloImpressao = QStringLiteral("Comissão por Pedidos de Vendas");
        FRotuloPagina = QStringLiteral("Página:");
        FSubtitulos << FTituloImpressao;
        if (!filtro.Parametro.isEmpty()) FSubtitulos << filtro.Parametro;
    }

protected:
    TConsultaRelatorio MontarConsulta() const override {
        TConsultaRelatorio c(QStringLiteral("SELECT * FROM VIEW_PEDIDOSCOMISSAO"));
        c.Empresa();
        // Faturamento filters the period on the billing date instead of the order date, and it
        // also switches the layout in Montar.
        c.Periodo(FF.Faturamento ? QStringLiteral("DATAFATURAMENTO") : QStringLiteral("DATA"), FF.DataIni,
                  FF.DataFim);
        c.IgualCodigo(QStringLiteral("CLIENTE"), FF.Cliente, QStringLiteral("Cliente"));
        c.IgualCodigo(QStringLiteral("VENDEDOR"), FF.Vendedor, QStringLiteral("Vendedor"));
        // false: the Faturados kind requires only STATUS 'S' here, without approval.
        CondicaoTiposPedido(c, FF.Tipos, false);
        // By seller code first, so each seller is one group even when two share a name.
        c.Ordem(QStringLiteral("VENDEDORNOME, VENDEDOR, CLIENTE_NOME"));
        return c;
    }

    void Montar(TRelatorio& r) override {
        const QStringList somas{QStringLiteral("VALORTOTAL"), QStringLiteral("COMISSAO_VALORVIAPEDIDO")};
        // The heading shows the seller's code and name, joined by a hyphen.
        const int g = Grupo(r, QStringLiteral("VENDEDOR"), [this] {
            return QStringLiteral("VENDEDOR: ") + TextoCampo(QStringLiteral("VENDEDOR")) + QLatin1Char('-') +
                   TextoCampo(QStringLiteral("VENDEDORNOME"));
        });
        Somar(somas);
        // An untitled 10 mm column with COMISSAOPEDIDO formatted by an integer mask inside "(" and
        // "%)".
        const TColunaListagem percentual{QString(), QString(), 10, F::Texto, [this] {
                                             return QStringLiteral("(") +
                                                    Formatar(Dinheiro(QStringLiteral("COMISSAOPEDIDO")),
                                                             QStringLiteral("###,##0")) +
                                                    QStringLiteral("%)");
                                         }};
        const TColunaListagem comissao{QStringLiteral("COMISSÃO PEDIDO:"), somas[1], 26, F::Valor};
        // With Faturamento the layout adds the document number, the billing date and the approval
        // flag.
        if (FF.Faturamento)
            Colunas(r,
                    {{QStringLiteral("DATA:"), QStringLiteral("DATA"), 15, F::Data},
                     {QStringLiteral("PEDIDO:"), QStringLiteral("CODIGO"), 11},
                     {QStringLiteral("NUMERO:"), QStringLiteral("DOCUMENTO"), 15},
                     {QStringLiteral("CLIENTE:"), QStringLiteral("CLIENTE_NOME"), 40},
                     {QStringLiteral("DATA FATURAMENTO:"), QStringLiteral("DATAFATURAMENTO"), 22, F::Data},
                     {QStringLiteral("TOTAL DO PEDIDO:"), somas[0], 23, F::Valor},
                     {QStringLiteral("COMISSÃO PEDIDO:"), somas[1], 21, F::Valor},
                     percentual,
                     {QStringLiteral("APROVADO:"), QStringLiteral("APROVADO"), 15},
                     {QStringLiteral("FATURADO:"), QStringLiteral("STATUS"), 15}},
                    6);
        else
            Colunas(r, {{QStringLiteral("DATA:"), QStringLiteral("DATA"), 20, F::Data},
                        {QStringLiteral("PEDIDO:"), QStringLiteral("CODIGO"), 18},
                        {QStringLiteral("CLIENTE:"), QStringLiteral("CLIENTE_NOME"), 64},
                        {QStringLiteral("TOTAL DO PEDIDO:"), somas[0], 28, F::Valor},
                        comissao,
                        percentual,
                        {QStringLiteral("FATURADO:"), QStringLiteral("STATUS"), 14}});
        LinhaTotais(r.AdicionarRodapeGrupo(g, 5.5), QString(), somas, DoGrupo());
        // The summary shows the grand totals of orders and commissions as a labelled box instead
        // of a totals line.
        TBanda& resumo = r.AdicionarBanda(TTipoBanda::Resumo, 10);
        Caixa(resumo, 0, 1,
              {{QStringLiteral("VALOR TOTAL DOS PEDIDOS:"),
                [this, s = somas[0]] { return Formatar(SomaTotal(s)); }},
               {QStringLiteral("VALOR TOTAL DAS COMISSÕES:"),
                [this, s = somas[1]] { return Formatar(SomaTotal(s)); }}},
              45);
    }

private:
    std::function<Currency(const QString&)> DoGrupo() const {
        return [this](const QString& c) { return SomaGrupo(c); };
    }
    TFiltroComissaoPedidos FF;
};

} // namespace

// Sends each kind to its class. The order commission and the point-of-sale kinds are checked
// before the GTipos range.
std::unique_ptr<TRelatorioListagem> CriarRelatorioFaturamento(const TFiltroFaturamento& filtro) {
    if (filtro.Relatorio == TF::ComissaoPedidos) {
        // Only the dates, the customer and the seller are copied. The other fields of the order
        // filter keep the defaults of TFiltroComissaoPedidos.
        TFiltroComissaoPedidos f;
        f.DataIni = filtro.DataIni;
        f.DataFim = filtro.DataFim;
        f.Cliente = filtro.Cliente;
        f.Vendedor = filtro.Vendedor;
        return CriarRelatorioComissaoPedidos(f);
    }
    if (filtro.Relatorio == TF::FrenteCaixa) return std::make_unique<TRelatorioFrenteCaixa>(filtro);
    // Returns nullptr for kinds outside GTipos. This is the check that comes before
    // TRelatorioFaturamento indexes the table.
    if (filtro.Relatorio < 0 || filtro.Relatorio >= int(std::size(GTipos))) return nullptr;
    return std::make_unique<TRelatorioFaturamento>(filtro);
}

// Adds the approval or status condition for the kind of orders; any other kind adds nothing.
// faturadosAprovados also asks billed orders to be approved.
void CondicaoTiposPedido(TConsultaRelatorio& c, int tipos, bool faturadosAprovados) {
    switch (tipos) {
    case TFiltroComissaoPedidos::NaoAprovados:
        c.Condicao(QStringLiteral("APROVADO IN ('N')"));
        break;
    case TFiltroComissaoPedidos::Aprovados:
        c.Condicao(QStringLiteral("APROVADO IN ('S')"));
        break;
    case TFiltroComissaoPedidos::Faturados:
        c.Condicao(QStringLiteral("STATUS IN ('S')"));
        if (faturadosAprovados) c.Condicao(QStringLiteral("APROVADO IN ('S')"));
        break;
    case TFiltroComissaoPedidos::NaoFaturados:
        c.Condicao(QStringLiteral("STATUS IN ('N')"));
        break;
    default:
        break;
    }
}

// Returns the order commission report; the filter is stored by value in the report.
std::unique_ptr<TRelatorioListagem> CriarRelatorioComissaoPedidos(const TFiltroComissaoPedidos& filtro) {
    return std::make_unique<TRelatorioComissaoPedidos>(filtro);
}
