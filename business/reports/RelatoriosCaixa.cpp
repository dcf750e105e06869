/*
 * Holds three cash reports, each a listing subclass whose query uses the dates given at
 * construction and whose layout is set up in Montar. TRelatorioFechamentoCaixa groups payment
 * lines by closing and adds the extra entries and exits once per closing. TRelatorioFluxoCaixa and
 * TRelatorioCaixa sum credits and debits and keep the last row's balance for the totals. The
 * running values live in members updated by row or band hooks and are reset in the report's
 * AntesImprimir, so printing again starts from zero. The three factories at the end are the only
 * entry points.
 */
#include "RelatoriosCaixa.h"

#include <QSet>

namespace {

using F = TFormatoColuna;

class TRelatorioFechamentoCaixa : public TRelatorioListagem {
public:
    TRelatorioFechamentoCaixa(const QDate& de, const QDate& ate)
        : TRelatorioListagem(QStringLiteral("Relatório - Caixa"), TConfigPagina::A4()), FDe(de), FAte(ate) {
        // The print title is also pushed as the first subtitle.
        FTituloImpressao = QStringLiteral("Fechamento de Caixa");
        FRotuloPagina = QStringLiteral("Página:");
        FSubtitulos << FTituloImpressao;
    }

protected:
    TConsultaRelatorio MontarConsulta() const override {
        TConsultaRelatorio c(QStringLiteral("SELECT * FROM VIEW_FECHAMENTOCAIXA"));
        // Adds the company condition; the flow and daily reports use EmpresaNoBanco instead.
        c.Empresa();
        // Closings carry the time: the last day counts whole.
        c.Condicao(QStringLiteral("DATA_FECHAMENTO>=:DATA_INI AND DATA_FECHAMENTO<:DATA_FIM"))
            .Parametro(QStringLiteral("DATA_INI"), QDateTime(FDe, QTime(0, 0)))
            .Parametro(QStringLiteral("DATA_FIM"), QDateTime(FAte.addDays(1), QTime(0, 0)));
        // Sorting by date and then CODIGO keeps each closing's lines together for the group keyed
        // on CODIGO.
        c.Ordem(QStringLiteral("DATA_FECHAMENTO, CODIGO"));
        return c;
    }

    void Montar(TRelatorio& r) override {
        // Each closing code is a group, with a 20-high header of four text lines.
        const int g = r.AdicionarGrupo([this] { return Campo(QStringLiteral("CODIGO")); });
        TBanda& cabecalho = r.AdicionarCabecalhoGrupo(g, 20);
        // Each header line is a bold size-8 field, 190 wide, at the given y.
        const auto linha = [&cabecalho](double y, std::function<QString()> texto) {
            cabecalho.Adicionar(TElemento::Campo({0, y, 190, 4.5}, std::move(texto), Fonte(8, true)));
        };
        const auto valor = [this](const char* campo) {
            return Formatar(Dinheiro(QString::fromLatin1(campo)));
        };
        linha(0.5, [this] {
            return QStringLiteral("CONTA CAIXA: ") + TextoCampo(QStringLiteral("CONTACAIXA")) +
                   QLatin1Char('-') + TextoCampo(QStringLiteral("CONTACAIXANOME"));
        });
        linha(5, [this] {
            // Opening and closing times are shown with hours and minutes, not as dates only.
            const auto dataHora = [this](const char* campo) {
                return Campo(QString::fromLatin1(campo))
                    .toDateTime()
                    .toString(QStringLiteral("dd/MM/yyyy hh:mm"));
            };
            return QStringLiteral("DATA DE ABERTURA: ") + dataHora("DATA_ABERTURA") +
                   QStringLiteral("   |   DATA DE FECHAMENTO: ") + dataHora("DATA_FECHAMENTO");
        });
        linha(9.5, [valor] {
            return QStringLiteral(
                       "Valor Abertura do Caixa: %1 | Valor Saídas Extras: %2 | Valor Fechamento do "
                       "Caixa: %3")
                .arg(valor("VLR_ABERTURACAIXA"), valor("VLR_SAIDAS"), valor("VLR_FECHAMENTOCAIXA"));
        });
        linha(14, [valor] {
            return QStringLiteral("Valor Entradas Extras: %1 | Valor Total de Vendas %2")
                .arg(valor("VLR_ENTRADAS"), valor("VLR_TOTALVENDASCAIXA"));
        });
        // The group sums restart at each closing's header, so the footer total covers only that
        // closing.
        cabecalho.AntesImprimir = [this](TBanda&) {
            ZerarSomasGrupo();
            // The extras are on every payment line of a closing: they count once per closing.
            if (!FContados.contains(Campo(QStringLiteral("CODIGO")).toLongLong())) {
                FContados.insert(Campo(QStringLiteral("CODIGO")).toLongLong());
                FEntradas += Dinheiro(QStringLiteral("VLR_ENTRADAS"));
                FSaidas += Dinheiro(QStringLiteral("VLR_SAIDAS"));
            }
            return true;
        };
        // VALOR feeds both the per-closing footer through SomaGrupo and the summary through
        // SomaTotal.
        Somar({QStringLiteral("VALOR")});
        Colunas(r, {{QStringLiteral("TIPO DE PAGAMENTO:"), QStringLiteral("TIPOPAGAMENTO"), 60},
                    {QStringLiteral("FORMA DE PAGAMENTO:"), QStringLiteral("FORMAPAGAMENTO"), 90},
                    {QStringLiteral("VALOR:"), QStringLiteral("VALOR"), 30, F::Valor}});
        LinhaTotais(r.AdicionarRodapeGrupo(g, 6), QStringLiteral("VALOR TOTAL:"), {QStringLiteral("VALOR")},
                    [this](const QString& c) { return SomaGrupo(c); });
        TBanda& resumo = r.AdicionarBanda(TTipoBanda::Resumo, 20);
        const auto vendas = [this] { return Formatar(SomaTotal(QStringLiteral("VALOR"))); };
        // The summary box at x 0 shows the entries and exits accumulated from the headers, plus
        // the sales total.
        Caixa(resumo, 0, 2,
              {{QStringLiteral("VALOR TOTAL ENTRADAS EXTRAS:"), Exibir(FEntradas)},
               {QStringLiteral("VALOR TOTAL SAÍDAS EXTRAS:"), Exibir(FSaidas)},
               {QStringLiteral("VALOR TOTAL DE VENDAS:"), vendas},
               {QStringLiteral("VALOR TOTAL DE FECHAMENTOS DE CAIXA:"), vendas}},
              60);
        // Clears the counted codes and totals before each print, so a second print does not double
        // them.
        r.AntesImprimir = [this](TRelatorio&) {
            FContados.clear();
            FEntradas = FSaidas = Currency();
        };
    }

private:
    QDate FDe, FAte;
    // The closing codes whose extras have already been added.
    QSet<qint64> FContados;
    Currency FEntradas, FSaidas;
};

class TRelatorioFluxoCaixa : public TRelatorioListagem {
public:
    TRelatorioFluxoCaixa(const QDate& de, const QDate& ate)
        : TRelatorioListagem(QStringLiteral("RELATÓRIO CAIXA - SINTÉTICO"), TConfigPagina::A4()), FDe(de),
          FAte(ate) {
        FTituloImpressao = QStringLiteral("RELATÓRIO CAIXA");
        FRotuloPagina = QStringLiteral("Página:");
    }

protected:
    TConsultaRelatorio MontarConsulta() const override {
        // The rows come from FNC_FLUXOCAIXA, called with the period's two dates as parameters.
        TConsultaRelatorio c(QStringLiteral("SELECT * FROM FNC_FLUXOCAIXA(:DTINICIAL, :DTFINAL)"));
        c.Parametro(QStringLiteral("DTINICIAL"), FDe)
            .Parametro(QStringLiteral("DTFINAL"), FAte)
            .EmpresaNoBanco();
        c.Ordem(QStringLiteral("DATAMOVIMENTO"));
        return c;
    }

    void Montar(TRelatorio& r) override {
        const QStringList somas{QStringLiteral("RECEBER"), QStringLiteral("PAGAR")};
        Somar(somas);
        // Each printed row overwrites FSaldo, so after rows with balances 100, 80 and 120 the
        // summary shows 120.
        AoImprimirLinha = [this] { FSaldo = Dinheiro(QStringLiteral("SALDOS")); };
        Colunas(r, {{QStringLiteral("MOVIMENTO:"), QStringLiteral("DATAMOVIMENTO"), 40, F::Data},
                    {QStringLiteral("RECEITAS:"), somas[0], 45, F::Valor},
                    {QStringLiteral("DESPESAS:"), somas[1], 45, F::Valor},
                    {QStringLiteral("SALDO:"), QStringLiteral("SALDOS"), 45, F::Valor}});
        // The balance is the last day's, not a sum.
        TBanda& resumo = LinhaTotais(r.AdicionarBanda(TTipoBanda::Resumo, 5.5), QString(), somas,
                                     [this](const QString& c) { return SomaTotal(c); });
        // x 130 is where the SALDO column starts (40 + 45 + 45), so the last balance lines up
        // under that column.
        resumo.Adicionar(TElemento::Campo({130, 0.5, 44, 4.5}, Exibir(FSaldo), Fonte(7, true),
                                          Qt::AlignRight | Qt::AlignVCenter));
        // Resets the balance before each print.
        r.AntesImprimir = [this](TRelatorio&) { FSaldo = Currency(); };
    }

private:
    QDate FDe, FAte;
    Currency FSaldo;
};

// Daily totals or the entries by account class, from the cash procedures, with the last balance.
class TRelatorioCaixa : public TRelatorioListagem {
public:
    TRelatorioCaixa(TTipoCaixa tipo, const QDate& de, const QDate& ate, bool saldoAnterior,
                    const QString& plano)
        : TRelatorioListagem(tipo == TTipoCaixa::Resumo ? QStringLiteral("CAIXA - RESUMO DIÁRIO")
                                                        : QStringLiteral("CAIXA - DIÁRIO ANALÍTICO"),
                             TConfigPagina::A4()),
          FTipo(tipo), FDe(de), FAte(ate), FSaldoAnterior(saldoAnterior), FPlano(plano.trimmed()) {
        // The print title depends on the kind as well.
        FTituloImpressao = tipo == TTipoCaixa::Resumo ? QStringLiteral("Totais por Conta")
                                                      : QStringLiteral("Diario do Caixa - Analítico");
        FRotuloEmissao = QStringLiteral("Data:");
        FRotuloPagina = QStringLiteral("Página:");
    }

protected:
    TConsultaRelatorio MontarConsulta() const override {
        // Both procedures take the same four parameters, so only the name changes with the kind.
        TConsultaRelatorio c(
            FTipo == TTipoCaixa::Resumo
                ? QStringLiteral("SELECT * FROM SP_CAIXA_SALDO_01(:DATA1, :DATA2, :SLDANTERIOR, :PLANO_CTA)")
                : QStringLiteral(
                      "SELECT * FROM SP_CAIXA_SALDO_02(:DATA1, :DATA2, :SLDANTERIOR, :PLANO_CTA)"));
        c.Parametro(QStringLiteral("DATA1"), FDe)
            .Parametro(QStringLiteral("DATA2"), FAte)
            .Parametro(QStringLiteral("SLDANTERIOR"),
                       FSaldoAnterior ? QStringLiteral("S") : QStringLiteral("N"))
            .Parametro(QStringLiteral("PLANO_CTA"), FPlano.isEmpty() ? QStringLiteral("%") : FPlano)
            .EmpresaNoBanco();
        return c;
    }

    void Montar(TRelatorio& r) override {
        const QStringList somas{QStringLiteral("CREDITO"), QStringLiteral("DEBITO")};
        const bool resumo = FTipo == TTipoCaixa::Resumo;
        // g stays -1 for the summary kind; it is used only when the kind is analytic.
        int g = -1;
        if (!resumo)
            g = Grupo(r, QStringLiteral("PLANO_CLASSE"), [this] {
                return QStringLiteral("CONTA CLASSE: ") + TextoCampo(QStringLiteral("PLANO_CLASSE_NOME"));
            });
        Somar(somas);
        // FSaldo keeps the SALDOATUAL of the last printed row.
        AoImprimirLinha = [this] { FSaldo = Dinheiro(QStringLiteral("SALDOATUAL")); };
        // Widths add up to 170 for the summary (22 + 40 + 30 + 3 × 26). For the analytic kind they
        // add up to 190 with the previous balance and 160 without it.
        std::vector<TColunaListagem> colunas{{QStringLiteral("DATA:"), QStringLiteral("DATA"), 22, F::Data}};
        if (resumo)
            colunas.push_back({QStringLiteral("MOVIMENTAÇÃO:"), QStringLiteral("TIPO"), 40});
        else
            colunas.push_back({QStringLiteral("HISTÓRICO:"), QStringLiteral("HISTORICO"), 60});
        // Without the previous balance its column is not printed.
        if (resumo || FSaldoAnterior)
            colunas.push_back(
                {QStringLiteral("SALDO ANTERIOR:"), QStringLiteral("SALDO_ANTERIOR"), 30, F::Valor});
        colunas.push_back({QStringLiteral("RECEITAS:"), somas[0], 26, F::Valor});
        colunas.push_back({QStringLiteral("DESPESAS:"), somas[1], 26, F::Valor});
        colunas.push_back({QStringLiteral("SALDO:"), QStringLiteral("SALDOATUAL"), 26, F::Valor});
        Colunas(r, colunas);
        // The last balance is right-aligned in the rightmost 30 of the page width, over the SALDO
        // column.
        const auto ultimoSaldo = [this](TBanda& banda) {
            banda.Adicionar(TElemento::Campo({Largura() - 30, 0.5, 30, 4.5}, Exibir(FSaldo), Fonte(7, true),
                                             Qt::AlignRight | Qt::AlignVCenter));
        };
        // In the analytic kind, each class footer also shows the last balance printed so far.
        if (!resumo)
            ultimoSaldo(LinhaTotais(r.AdicionarRodapeGrupo(g, 5.5), QStringLiteral("TOTAL CONTA CLASSE::"),
                                    somas, [this](const QString& c) { return SomaGrupo(c); }));
        ultimoSaldo(LinhaTotais(r.AdicionarBanda(TTipoBanda::Resumo, 5.5), QString(), somas,
                                [this](const QString& c) { return SomaTotal(c); }));
        // Resets the balance before each print.
        r.AntesImprimir = [this](TRelatorio&) { FSaldo = Currency(); };
    }

private:
    TTipoCaixa FTipo;
    QDate FDe, FAte;
    bool FSaldoAnterior;
    QString FPlano;
    Currency FSaldo;
};

} // namespace

// The three factories pass their arguments straight to the constructors.
std::unique_ptr<TRelatorioListagem> CriarRelatorioCaixa(TTipoCaixa tipo, const QDate& de, const QDate& ate,
                                                        bool saldoAnterior, const QString& plano) {
    return std::make_unique<TRelatorioCaixa>(tipo, de, ate, saldoAnterior, plano);
}

std::unique_ptr<TRelatorioListagem> CriarRelatorioFechamentoCaixa(const QDate& de, const QDate& ate) {
    return std::make_unique<TRelatorioFechamentoCaixa>(de, ate);
}

std::unique_ptr<TRelatorioListagem> CriarRelatorioFluxoCaixa(const QDate& de, const QDate& ate) {
    return std::make_unique<TRelatorioFluxoCaixa>(de, ate);
}
