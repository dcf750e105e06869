/*
 * Builds the payable-titles listings of the session company from VIEW_FIN_CTAPAGAR. GTipos holds
 * one row per report kind, indexed by TFiltroPagar::Tipo, giving the title, page orientation, how
 * the period applies, the settled filter, the sort and whether title totals are kept.
 * CriarRelatorioPagar rejects a kind outside that table and otherwise builds a TRelatorioPagar.
 * Its MontarConsulta turns the filter and the row into the query, and its Montar lays out the
 * groups, columns and total bands for the kind. The table's rows must follow the TTipo enum,
 * because the kind is used directly as the index.
 */
#include "RelatoriosPagar.h"

namespace {

using F = TFormatoColuna;

const QString CValor = QStringLiteral("VALOR");
const QString CPago = QStringLiteral("VALOR_PAGO");
const QString CVencimento = QStringLiteral("VENCIMENTO");
const QString MascaraTotal = QStringLiteral("###,###,##0.00");
const QString CVisao = QStringLiteral("VIEW_FIN_CTAPAGAR");

// Settled only when the flag, trimmed and upper-cased, equals "S", so " s " counts as settled,
// while a null, empty or "N" flag counts as open.
bool Quitado(const QVariant& v) {
    return v.toString().trimmed().toUpper() == QLatin1String("S");
}

struct TTipoPagar {
    const char* Titulo;
    TConfigPagina::TOrientacao Orientacao;
    bool Periodo;        // false: due today or before, whatever the period
    const char* Quitado; // "" both, "N" open, "S" settled
    // Also chooses the period rule: a kind whose sort starts with VENCIMENTO gets PeriodoOrdenado
    // instead of Periodo.
    const char* Ordem;
    bool Totais;       // running totals of value, paid and balance (TotaisDeTitulos)
    const char* Parte; // the party each group of those totals holds; "" the report's alone
};
// Rows in TTipo order: Extrato, Pagar, Atrasadas, Quitadas, Historico. Only Atrasadas ignores the
// period, and only Historico sets Parte, to FORNECEDOR.
const TTipoPagar GTipos[] = {
    {"Extrato do Contas a Pagar", TConfigPagina::Retrato, true, "", "VENCIMENTO, NOME_FORNECEDOR", true, ""},
    {"Contas a Pagar", TConfigPagina::Retrato, true, "N", "VENCIMENTO, NOME_FORNECEDOR", false, ""},
    {"Contas a Pagar Atrasadas", TConfigPagina::Retrato, false, "N", "VENCIMENTO, NOME_FORNECEDOR", false,
     ""},
    {"Contas a Pagar Quitadas", TConfigPagina::Retrato, true, "S", "VENCIMENTO, NOME_FORNECEDOR", true, ""},
    {"Histórico de Fornecedores", TConfigPagina::Paisagem, true, "", "NOME_FORNECEDOR, VENCIMENTO", true,
     "FORNECEDOR"},
};

// Precondition: filtro.Tipo is a valid GTipos index, because the constructor reads the row before
// anything else; CriarRelatorioPagar checks this before building.
class TRelatorioPagar : public TRelatorioListagem {
public:
    explicit TRelatorioPagar(const TFiltroPagar& filtro)
        : TRelatorioListagem(QString::fromUtf8(GTipos[filtro.Tipo].Titulo),
                             TConfigPagina::A4(GTipos[filtro.Tipo].Orientacao)),
          F(filtro), T(GTipos[filtro.Tipo]) {}

protected:
    TConsultaRelatorio MontarConsulta() const override {
        TConsultaRelatorio c(QStringLiteral("SELECT %1.* FROM %1").arg(CVisao));
        c.Empresa();
        // Of the kinds with a period, Extrato, Pagar and Quitadas sort first on VENCIMENTO and
        // take PeriodoOrdenado, while Historico sorts on the supplier name and takes plain
        // Periodo. Atrasadas has no period and keeps titles due today or earlier.
        if (T.Periodo && QByteArray(T.Ordem).startsWith("VENCIMENTO"))
            c.PeriodoOrdenado(CVencimento, F.DataIni, F.DataFim);
        else if (T.Periodo)
            c.Periodo(CVencimento, F.DataIni, F.DataFim);
        else
            c.Condicao(QStringLiteral("VENCIMENTO<=CURRENT_DATE"));
        // Open is anything not settled, as the flag is compared.
        if (QByteArray(T.Quitado) == "N") c.Condicao(QStringLiteral("QUITADO<>'S'"));
        // With the flag "", as in Extrato and Historico, neither condition is added, so open and
        // settled titles both come back.
        if (QByteArray(T.Quitado) == "S") c.Condicao(QStringLiteral("QUITADO='S'"));
        c.IgualCodigo(QStringLiteral("FORNECEDOR"), F.Fornecedor, QStringLiteral("Fornecedor"));
        c.IgualCodigo(QStringLiteral("CONTACAIXA"), F.ContaCaixa, QStringLiteral("Conta Caixa"));
        c.IgualCodigo(QStringLiteral("CONTACORRENTE"), F.ContaCorrente, QStringLiteral("Conta Corrente"));
        // Only Extrato, Quitadas and Historico keep title totals. Parte is empty except for
        // Historico, whose totals are also held per FORNECEDOR.
        if (T.Totais) SaldosContados(c, CVisao, QString::fromLatin1(T.Parte));
        c.Ordem(QString::fromLatin1(T.Ordem));
        return c;
    }

    // Switches on the filter's kind, not on T. Any value past Quitadas lands on Historico, which
    // after the factory's check can only be the last index.
    void Montar(TRelatorio& r) override {
        switch (F.Tipo) {
        case TFiltroPagar::Extrato:
            return Extrato(r);
        case TFiltroPagar::Pagar:
            return Simples(r, true);
        case TFiltroPagar::Atrasadas:
            return Simples(r, false);
        case TFiltroPagar::Quitadas:
            return Quitadas(r);
        default:
            return Historico(r);
        }
    }

private:
    // Adapters giving LinhaTotais the group or whole-report sum of a column. They capture this, so
    // they must not outlive the report.
    std::function<Currency(const QString&)> DoGrupo() const {
        return [this](const QString& c) { return SomaGrupo(c); };
    }
    std::function<Currency(const QString&)> DoTotal() const {
        return [this](const QString& c) { return SomaTotal(c); };
    }
    // The group header reads "Vencimento " followed by the due date as TextoCampo formats it with
    // F::Data.
    int GrupoVencimento(TRelatorio& r) {
        return Grupo(r, CVencimento,
                     [this] { return QStringLiteral("Vencimento ") + TextoCampo(CVencimento, F::Data); });
    }
    // Shows "QUITADO" in black for settled titles and "A PAGAR" in red otherwise. With
    // ocultarSemValor it shows nothing when both VALOR and VALOR_PAGO are zero, the same test
    // Extrato's comValor applies to its value columns.
    TColunaListagem Situacao(double largura, bool ocultarSemValor) const {
        return {QStringLiteral("Situação"),
                {},
                largura,
                F::Texto,
                [this, ocultarSemValor] {
                    if (ocultarSemValor && SemValores()) return QString();
                    return Quitado(Campo(QStringLiteral("QUITADO"))) ? QStringLiteral("QUITADO")
                                                                     : QStringLiteral("A PAGAR");
                },
                [this] {
                    return Quitado(Campo(QStringLiteral("QUITADO"))) ? QColor(Qt::black) : QColor(Qt::red);
                }};
    }
    bool SemValores() const { return Dinheiro(CValor).IsZero() && Dinheiro(CPago).IsZero(); }
    // The running totals of the report or of the group; the balance is what is left, whatever its size.
    void CaixaTotais(TBanda& banda, const QString& aPagar, const QString& saldo, const Currency& total,
                     const Currency& pago, double topo) {
        // The box sits 62 units left of the page's right edge. The balance is a lambda over the
        // referenced totals, worked out each time it is evaluated. For example, Total 1,000.00 and
        // Pago 400.00 give 600.00, and Pago 1,200.00 gives -200.00. Callers pass FTotais members,
        // which last as long as the report.
        Caixa(banda, Largura() - 62, topo,
              {{aPagar, Exibir(total)},
               {QStringLiteral("Valor Pago:"), Exibir(pago)},
               {saldo, [&total, &pago] { return Formatar(total - pago); }}});
    }

    // Grouped by due date. VALOR and VALOR_PAGO are summed per group for the "Totais =>" footer
    // and over the report for the summary line, and title totals feed the closing box.
    void Extrato(TRelatorio& r) {
        const int g = GrupoVencimento(r);
        Somar({CValor, CPago});
        TotaisDeTitulos();
        const auto comValor = [this] { return !SemValores(); };
        Colunas(r, {{QStringLiteral("Data"), QStringLiteral("DATA"), 18, F::Data},
                    {QStringLiteral("NF:"), QStringLiteral("NOTAFISCAL"), 18},
                    {QStringLiteral("Documento:"), QStringLiteral("DOCUMENTO"), 24},
                    {QStringLiteral("Fornecedor"), QStringLiteral("NOME_FORNECEDOR"), 62},
                    {QStringLiteral("A Pagar"), CValor, 22, F::Valor, {}, {}, comValor},
                    {QStringLiteral("Valor Pago"), CPago, 22, F::Valor, {}, {}, comValor},
                    Situacao(24, true)});
        LinhaTotais(r.AdicionarRodapeGrupo(g, 5.5), QStringLiteral("Totais =>"), {CValor, CPago}, DoGrupo());
        // The summary band carries the report sums under MascaraTotal, and then the totals box is
        // added to the same band.
        TBanda& resumo = LinhaTotais(r.AdicionarBanda(TTipoBanda::Resumo, 5.5), QString(), {CValor, CPago},
                                     DoTotal(), MascaraTotal);
        CaixaTotais(resumo, QStringLiteral("A Pagar:"), QStringLiteral("Saldo a pagar:"), FTotais.Total,
                    FTotais.Pago, 6);
    }

    // Pagar (abertas) is grouped by due date. Atrasadas groups on NOME with no header lambda and
    // shows the due date as its own column. Only VALOR is summed, and title totals are not kept,
    // matching Totais false in their GTipos rows.
    void Simples(TRelatorio& r, bool abertas) {
        const int g = abertas ? GrupoVencimento(r) : Grupo(r, QStringLiteral("NOME"), nullptr);
        Somar({CValor});
        if (abertas)
            Colunas(r, {{QStringLiteral("Data"), QStringLiteral("DATA"), 20, F::Data},
                        {QStringLiteral("Documento:"), QStringLiteral("DOCUMENTO"), 28},
                        {QStringLiteral("Fornecedor"), QStringLiteral("NOME_FORNECEDOR"), 62},
                        {QStringLiteral("Historico:"), QStringLiteral("HISTORICO"), 52},
                        {QStringLiteral("Valor"), CValor, 28, F::Valor}});
        else
            Colunas(r, {{QStringLiteral("Documento:"), QStringLiteral("DOCUMENTO"), 30},
                        {QStringLiteral("Data"), QStringLiteral("DATA"), 22, F::Data},
                        {QStringLiteral("Vencimento"), CVencimento, 22, F::Data},
                        {QStringLiteral("Fornecedor:"), QStringLiteral("NOME_FORNECEDOR"), 80},
                        {QStringLiteral("Valor"), CValor, 36, F::Valor}});
        // The two subtotal labels differ only in spacing between the two kinds.
        LinhaTotais(r.AdicionarRodapeGrupo(g, 5.5),
                    abertas ? QStringLiteral("Subtotal =>") : QStringLiteral("Subtotal  =>"), {CValor},
                    DoGrupo());
        LinhaTotais(r.AdicionarBanda(TTipoBanda::Resumo, 5.5), QStringLiteral("Total =>"), {CValor},
                    DoTotal(), MascaraTotal);
    }

    // Built like Extrato, but the value columns are never hidden, and the closing box uses the
    // labels "A Receber:" and "Diferença:".
    void Quitadas(TRelatorio& r) {
        const int g = GrupoVencimento(r);
        Somar({CValor, CPago});
        TotaisDeTitulos();
        Colunas(r, {{QStringLiteral("Data Emissão"), QStringLiteral("DATA"), 22, F::Data},
                    {QStringLiteral("Documento:"), QStringLiteral("DOCUMENTO"), 30},
                    {QStringLiteral("Fornecedor"), QStringLiteral("NOME_FORNECEDOR"), 78},
                    {QStringLiteral("Valor"), CValor, 30, F::Valor},
                    {QStringLiteral("Valor Pago"), CPago, 30, F::Valor}});
        LinhaTotais(r.AdicionarRodapeGrupo(g, 5.5), QStringLiteral("Totais =>"), {CValor, CPago}, DoGrupo());
        TBanda& resumo = LinhaTotais(r.AdicionarBanda(TTipoBanda::Resumo, 5.5), QString(), {CValor, CPago},
                                     DoTotal(), MascaraTotal);
        CaixaTotais(resumo, QStringLiteral("A Receber:"), QStringLiteral("Diferença:"), FTotais.Total,
                    FTotais.Pago, 6);
    }

    // Grouped per supplier code, with a header such as "Fornecedor: 12-" followed by the
    // supplier's name. No column is summed with Somar; both footers show only the title totals
    // box.
    void Historico(TRelatorio& r) {
        const int g = Grupo(r, QStringLiteral("FORNECEDOR"), [this] {
            return QStringLiteral("Fornecedor: ") + TextoCampo(QStringLiteral("FORNECEDOR")) +
                   QStringLiteral("-") + TextoCampo(QStringLiteral("NOME_FORNECEDOR"));
        });
        TotaisDeTitulos();
        Colunas(r, {{QStringLiteral("Vencimento"), CVencimento, 24, F::Data},
                    {QStringLiteral("Documento/NF"), QStringLiteral("DOCUMENTO"), 34},
                    {QStringLiteral("Emissão"), QStringLiteral("DATA"), 24, F::Data},
                    {QStringLiteral("Data Pagto."), QStringLiteral("DATA_PAGTO"), 24, F::Data},
                    {QStringLiteral("Histórico:"), QStringLiteral("HISTORICO"), 75},
                    {QStringLiteral("Valor"), CValor, 28, F::Valor},
                    {QStringLiteral("Valor Pago"), CPago, 28, F::Valor},
                    Situacao(24, false)});
        TBanda& rodape = r.AdicionarRodapeGrupo(g, 5.5);
        rodape.Adicionar(
            TElemento::Rotulo({0, 0.5, 60, 4.5}, QStringLiteral("Totais do Fornecedor =>"), Fonte(7, true)));
        // The group box reads the per-group title totals, while the summary box below reads the
        // report-wide ones.
        CaixaTotais(rodape, QStringLiteral("A Pagar:"), QStringLiteral("Saldo a Pagar:"), FTotais.TotalGrupo,
                    FTotais.PagoGrupo, 0.5);
        ZerarGrupoApos(rodape);
        TBanda& resumo = r.AdicionarBanda(TTipoBanda::Resumo, 5.5);
        resumo.Adicionar(
            TElemento::Rotulo({0, 0.5, 60, 4.5}, QStringLiteral("Total Global =>"), Fonte(7, true)));
        CaixaTotais(resumo, QStringLiteral("A Pagar:"), QStringLiteral("Saldo a Pagar:"), FTotais.Total,
                    FTotais.Pago, 0.5);
    }

    TFiltroPagar F;
    // A copy of the kind's GTipos row. Its strings point at literals, so the copy owns nothing.
    TTipoPagar T;
};

} // namespace

// Returns null for a kind outside GTipos, such as -1 or 5.
std::unique_ptr<TRelatorioListagem> CriarRelatorioPagar(const TFiltroPagar& filtro) {
    if (filtro.Tipo < 0 || filtro.Tipo >= int(std::size(GTipos))) return nullptr;
    return std::make_unique<TRelatorioPagar>(filtro);
}
