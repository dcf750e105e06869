/*
 * Builds the six receivable reports over the financial views. A shared base turns the filter into
 * one statement: company, settled flag, credit restriction, a date period on the chosen order
 * column, the code filters, optional running balances and the sort. Each subclass then sets its
 * view, columns, totals and bands in Montar. The chosen order (due, issue or payment date) gives
 * both the group column and its caption through GOrdens. Subclasses shape the statement by
 * overriding the virtual hooks that MontarConsulta reads, and CriarRelatorioReceber maps the
 * filter's kind to its class.
 */
#include "RelatoriosReceber.h"

namespace {

using F = TFormatoColuna;

struct TOrdemReceber {
    const char* Coluna;
    const char* Titulo; // the order's caption, upper case with its colon
};
// Indexed by TFiltroReceber::TOrdem, so its rows follow Vencimento, Emissao, Pagamento: the
// payment order groups on DATA_PAGTO under the caption "PAGAMENTO:".
const TOrdemReceber GOrdens[] = {
    {"VENCIMENTO", "VENCIMENTO:"}, {"DATA", "EMISSÃO:"}, {"DATA_PAGTO", "PAGAMENTO:"}};

// The value columns most reports sum and print. MascaraTotal formats only the report-wide totals
// in the summary bands; the group footers pass no mask.
const QString CValor = QStringLiteral("VALOR");
const QString CPago = QStringLiteral("VALOR_PAGO");
const QString MascaraTotal = QStringLiteral("###,###,##0.00");

// True for the yes flag in any case or padding: " s " and "S" both give true, and an empty or null
// value gives false.
bool Sim(const QVariant& v) {
    return v.toString().trimmed().toUpper() == QLatin1String("S");
}

// What the six receivable reports share: the statement over the view with the filter's conditions, the
// group on the order column and the running totals of the report and of the group.
class TRelatorioReceber : public TRelatorioListagem {
public:
    // FOrdem copies the GOrdens row for the filter's order, so the group column and caption stay
    // fixed for the report's life. F keeps its own copy of the filter.
    TRelatorioReceber(const TFiltroReceber& filtro, QString titulo, TConfigPagina::TOrientacao orientacao)
        : TRelatorioListagem(std::move(titulo), TConfigPagina::A4(orientacao)), F(filtro),
          FOrdem(GOrdens[filtro.Ordem]) {}

protected:
    QString CampoGrupo() const { return QString::fromLatin1(FOrdem.Coluna); }
    // The caption is the order's title followed by the current row's group column shown as a date,
    // e.g. "VENCIMENTO:" and that row's due date.
    QString CabecalhoGrupo() const {
        return QString::fromUtf8(FOrdem.Titulo) + QLatin1Char(' ') + TextoCampo(CampoGrupo(), F::Data);
    }
    // The default view; only the overdue report reads another.
    virtual QString Visao() const { return QStringLiteral("VIEW_FIN_CTARECEBER"); }
    // The columns the report prints or adds up, besides its order's ("*": all): the engine sorts every
    // selected column of every row, and the view's texts are wide (all of them sort twice the data).
    virtual QString Lidas() const { return QStringLiteral("*"); }
    // An empty flag adds no QUITADO condition, so settled and open titles both come; "N" or "S"
    // keeps one side.
    virtual QString Quitado() const { return {}; }
    // Whether the report keeps running totals (TotaisDeTitulos), and the party its groups of them hold ("":
    // the report's alone).
    virtual bool ComTotais() const { return false; }
    virtual QString ParteDosTotais() const { return {}; }
    // The default sort is the group column, then the customer name within each date.
    virtual QString OrdemSql() const { return CampoGrupo() + QStringLiteral(", NOME_CLIENTE"); }
    // The period bounds the group column. PeriodoOrdenado is used while the sort starts with that
    // column (the default sort) and Periodo otherwise, as in the history report, whose sort starts
    // with the customer name.
    virtual void Periodo(TConsultaRelatorio& c) const {
        if (OrdemSql().startsWith(CampoGrupo()))
            c.PeriodoOrdenado(CampoGrupo(), F.DataIni, F.DataFim);
        else
            c.Periodo(CampoGrupo(), F.DataIni, F.DataFim);
    }

    TConsultaRelatorio MontarConsulta() const override {
        // The order's columns hold the group's (a period of payment dates has none among the overdue).
        QStringList lidas = Lidas().split(QStringLiteral(", "));
        // A list of named columns gets each sort column it lacks, so the statement can order and
        // group by them. Example: the open-titles report ordered by due date has no VENCIMENTO;
        // OrdemSql "VENCIMENTO, NOME_CLIENTE" adds VENCIMENTO and skips NOME_CLIENTE, already
        // present.
        if (lidas != QStringList{QStringLiteral("*")})
            for (const QString& coluna : OrdemSql().split(QStringLiteral(", ")))
                if (!lidas.contains(coluna)) lidas << coluna;
        // "*" selects the view's columns qualified by its name, giving "SELECT
        // VIEW_FIN_CTARECEBER.* FROM VIEW_FIN_CTARECEBER"; otherwise the joined list is selected.
        TConsultaRelatorio c(QStringLiteral("SELECT ") +
                             (lidas == QStringList{QStringLiteral("*")} ? Visao() + QStringLiteral(".*")
                                                                        : lidas.join(QStringLiteral(", "))) +
                             QStringLiteral(" FROM ") + Visao());
        c.Empresa();
        if (!Quitado().isEmpty()) c.Igual(QStringLiteral("QUITADO"), Quitado());
        // Bloqueados becomes RESTRICAO = 'S' and NaoBloqueados becomes 'N'; Todas adds no
        // condition.
        if (F.Restricao != TFiltroReceber::Todas)
            c.Igual(QStringLiteral("RESTRICAO"),
                    F.Restricao == TFiltroReceber::Bloqueados ? QStringLiteral("S") : QStringLiteral("N"));
        Periodo(c);
        c.IgualCodigo(QStringLiteral("CLIENTE"), F.Cliente, QStringLiteral("Cliente"));
        c.IgualCodigo(QStringLiteral("VENDEDOR"), F.Vendedor, QStringLiteral("Vendedor"));
        c.IgualCodigo(QStringLiteral("CONTACAIXA"), F.ContaCaixa, QStringLiteral("Conta Caixa"));
        c.IgualCodigo(QStringLiteral("CARTEIRA"), F.Carteira, QStringLiteral("Carteira"));
        c.IgualCodigo(QStringLiteral("CONTACORRENTE"), F.ContaCorrente, QStringLiteral("Conta Corrente"));
        c.IgualCodigo(QStringLiteral("FORMA_PAGTO"), F.FormaPagto, QStringLiteral("Forma de Pagamento"));
        // The balances are asked of the statement, with the view and the party, only when
        // ComTotais holds. The sort is applied after every condition.
        if (ComTotais()) SaldosContados(c, Visao(), ParteDosTotais());
        c.Ordem(OrdemSql());
        return c;
    }

    TFiltroReceber F;
    TOrdemReceber FOrdem;
};

class TRelReceb_Extrato : public TRelatorioReceber {
public:
    explicit TRelReceb_Extrato(const TFiltroReceber& f)
        : TRelatorioReceber(f, QStringLiteral("Extrato do Contas a Receber"), TConfigPagina::Retrato) {}

protected:
    bool ComTotais() const override { return true; }
    void Montar(TRelatorio& r) override {
        // The five expense columns are printed per row and totalled only in the summary band,
        // together with the two values.
        const QStringList despesas = {QStringLiteral("DESPESAS_JUROSVALOR"),
                                      QStringLiteral("DESPESAS_CARTORIO"), QStringLiteral("DESPESAS_MULTA"),
                                      QStringLiteral("DESPESAS_OUTRAS"), QStringLiteral("DESPESAS_TOTAL")};
        // A row whose value and amount paid are both zero gets no Situação text; comValor is also
        // handed to the two value columns.
        const auto comValor = [this] { return !Dinheiro(CValor).IsZero() || !Dinheiro(CPago).IsZero(); };
        // The group breaks on the order column, with CabecalhoGrupo as its header.
        const int g = Grupo(r, CampoGrupo(), [this] { return CabecalhoGrupo(); });
        // SomaGrupo and SomaTotal in the footer and summary bands below read the columns named
        // here.
        Somar(QStringList{CValor, CPago} + despesas);
        TotaisDeTitulos();
        Colunas(r,
                {{QStringLiteral("DATA:"), QStringLiteral("DATA"), 13, F::Data},
                 {QStringLiteral("DOC:"), QStringLiteral("DOCUMENTO"), 13},
                 {QStringLiteral("NOSSO NÚMERO:"), QStringLiteral("NOSSONUMERO"), 14},
                 {QStringLiteral("CLIENTE:"), QStringLiteral("NOME_CLIENTE"), 25},
                 {QStringLiteral("Forma Pagamento"), QStringLiteral("FORMAPAGAMENTO"), 14},
                 {QStringLiteral("Data Pagto:"), QStringLiteral("DATA_PAGTO"), 13, F::Data},
                 {QStringLiteral("Juros"), despesas[0], 8, F::Valor},
                 {QStringLiteral("Cartório"), despesas[1], 8, F::Valor},
                 {QStringLiteral("Multa"), despesas[2], 8, F::Valor},
                 {QStringLiteral("Outras Desp."), despesas[3], 8, F::Valor},
                 {QStringLiteral("Total Desp."), despesas[4], 9, F::Valor},
                 {QStringLiteral("A Receber"), CValor, 12, F::Valor, {}, {}, comValor},
                 {QStringLiteral("Valor Pago"), CPago, 12, F::Valor, {}, {}, comValor},
                 {QStringLiteral("Diferença"), QStringLiteral("VALOR_DIFERENCA"), 11, F::Valor},
                 {QStringLiteral("Situação"),
                  {},
                  10,
                  F::Texto,
                  [this, comValor] {
                      // Rows with both values zero show nothing. Otherwise a QUITADO flag of yes
                      // gives PAGO, and anything else gives RECEBER, printed in red.
                      if (!comValor()) return QString();
                      return Sim(Campo(QStringLiteral("QUITADO"))) ? QStringLiteral("PAGO")
                                                                   : QStringLiteral("RECEBER");
                  },
                  [this] {
                      return Sim(Campo(QStringLiteral("QUITADO"))) ? QColor(Qt::black) : QColor(Qt::red);
                  }}},
                6);
        // The group footer totals only the value and the amount paid.
        LinhaTotais(r.AdicionarRodapeGrupo(g, 5.5), QStringLiteral("Totais =>"), {CValor, CPago},
                    [this](const QString& c) { return SomaGrupo(c); });
        TBanda& resumo = LinhaTotais(
            r.AdicionarBanda(TTipoBanda::Resumo, 5.5), QString(), QStringList{CValor, CPago} + despesas,
            [this](const QString& c) { return SomaTotal(c); }, MascaraTotal);
        // The box sits 62 units in from the summary band's right edge and reads the title totals
        // kept by TotaisDeTitulos.
        Caixa(resumo, Largura() - 62, 6,
              {{QStringLiteral("A Receber:"), Exibir(FTotais.Total)},
               {QStringLiteral("Valor Pago:"), Exibir(FTotais.Pago)},
               // More received than invoiced leaves nothing to receive.
               {QStringLiteral("Saldo a Receber:"), [this] {
                    // Example: 100,00 to receive and 120,00 paid give -20,00, shown as 0,00.
                    const Currency saldo = FTotais.Total - FTotais.Pago;
                    return Formatar(saldo < Currency() ? Currency() : saldo);
                }}});
    }
};

class TRelReceb_Receber : public TRelatorioReceber {
public:
    explicit TRelReceb_Receber(const TFiltroReceber& f)
        : TRelatorioReceber(f, QStringLiteral("Contas a Receber"), TConfigPagina::Retrato) {}

protected:
    QString Lidas() const override {
        return QStringLiteral("DOCUMENTO, NOME_CLIENTE, FORMAPAGAMENTO, HISTORICO, DATA, DESCONTADO, VALOR");
    }
    // Open titles only, with no running balances, so both totals are plain VALOR sums.
    QString Quitado() const override { return QStringLiteral("N"); }
    void Montar(TRelatorio& r) override {
        const int g = Grupo(r, CampoGrupo(), [this] { return CabecalhoGrupo(); });
        Somar({CValor});
        Colunas(r, {{QStringLiteral("DOC/NF."), QStringLiteral("DOCUMENTO"), 22},
                    {QStringLiteral("Cliente"), QStringLiteral("NOME_CLIENTE"), 50},
                    {QStringLiteral("Tipo de Pagamento"), QStringLiteral("FORMAPAGAMENTO"), 25},
                    {QStringLiteral("Histórico:"), QStringLiteral("HISTORICO"), 35},
                    {QStringLiteral("Data"), QStringLiteral("DATA"), 16, F::Data},
                    {QStringLiteral("Borderô:"), QStringLiteral("DESCONTADO"), 14},
                    {QStringLiteral("Valor"), CValor, 28, F::Valor}});
        LinhaTotais(r.AdicionarRodapeGrupo(g, 5.5), QStringLiteral("Totais =>"), {CValor},
                    [this](const QString& c) { return SomaGrupo(c); });
        LinhaTotais(
            r.AdicionarBanda(TTipoBanda::Resumo, 5.5), QStringLiteral("Total =>"), {CValor},
            [this](const QString& c) { return SomaTotal(c); }, MascaraTotal);
    }
};

class TRelReceb_Vencidas : public TRelatorioReceber {
public:
    explicit TRelReceb_Vencidas(const TFiltroReceber& f)
        : TRelatorioReceber(f, QStringLiteral("Contas Atrasadas"), TConfigPagina::Paisagem) {}

protected:
    QString Lidas() const override {
        return QStringLiteral(
            "VENCIMENTO, DIAS_ATRASO, DOCUMENTO, NOME_CLIENTE, FONE, CONTATO, CIDADE_UF, CPF_CNPJ, VALOR");
    }
    // The overdue view, which holds DIAS_ATRASO, FONE, CONTATO and the other contact columns this
    // report prints.
    QString Visao() const override { return QStringLiteral("VIEW_ATRASOS"); }
    // Open titles have no payment date (the view has no such column), so no overdue title falls in a
    // period of payment dates.
    bool SemPeriodo() const { return F.Ordem == TFiltroReceber::Pagamento; }
    // "1=0" keeps the statement valid and returns no rows, rather than bounding a column the view
    // lacks.
    void Periodo(TConsultaRelatorio& c) const override {
        if (SemPeriodo())
            c.Condicao(QStringLiteral("1=0"));
        else
            TRelatorioReceber::Periodo(c);
    }
    // The sort avoids DATA_PAGTO too. Because MontarConsulta adds the sort columns to the selected
    // ones, DATA_PAGTO never reaches the statement.
    QString OrdemSql() const override {
        return SemPeriodo() ? QStringLiteral("VENCIMENTO, NOME_CLIENTE") : TRelatorioReceber::OrdemSql();
    }
    void Montar(TRelatorio& r) override {
        // Indexed by TRestricao (Todas, Bloqueados, NaoBloqueados). The title band states which
        // restriction filtered the list.
        static const char* restricoes[] = {"Restrição Ignorada", "Com Crédito Bloqueado",
                                           "Com Crédito Liberado"};
        r.AdicionarBanda(TTipoBanda::Titulo, 5.5)
            .Adicionar(TElemento::Rotulo({0, 0.5, Largura(), 4.5}, QString::fromUtf8(restricoes[F.Restricao]),
                                         Fonte(8, true)));
        // A null caption gives the group no header; the footer below names the group's date
        // instead.
        const int g = Grupo(r, CampoGrupo(), nullptr);
        Somar({CValor});
        Colunas(r, {{QStringLiteral("Vencimento"), QStringLiteral("VENCIMENTO"), 20, F::Data},
                    {QStringLiteral("Atraso:"), QStringLiteral("DIAS_ATRASO"), 14},
                    {QStringLiteral("Documento:"), QStringLiteral("DOCUMENTO"), 24},
                    {QStringLiteral("Cliente"), QStringLiteral("NOME_CLIENTE"), 58},
                    {QStringLiteral("Fone"), QStringLiteral("FONE"), 24},
                    {QStringLiteral("Contato:"), QStringLiteral("CONTATO"), 30},
                    {QStringLiteral("CIDADE/UF"), QStringLiteral("CIDADE_UF"), 36},
                    {QStringLiteral("CPF/CNPJ"), QStringLiteral("CPF_CNPJ"), 28},
                    {QStringLiteral("Valor"), CValor, 23, F::Valor}});
        TBanda& rodape = r.AdicionarRodapeGrupo(g, 5.5);
        LinhaTotais(rodape, QString(), {CValor}, [this](const QString& c) { return SomaGrupo(c); });
        // The label shares the footer's line with the group's VALOR sum. It reads the group's
        // current value from r, formatted day/month/year.
        rodape.Adicionar(TElemento::Campo(
            {0, 0.5, 100, 4.5},
            [this, &r, g] {
                return QStringLiteral("Valor Total de Atraso em: ") +
                       r.ValorGrupo(g).toDate().toString(QStringLiteral("dd/MM/yyyy"));
            },
            Fonte(7, true)));
        LinhaTotais(
            r.AdicionarBanda(TTipoBanda::Resumo, 5.5), QStringLiteral("Total =>"), {CValor},
            [this](const QString& c) { return SomaTotal(c); }, MascaraTotal);
    }
};

// Settled titles by due date (kind 3) or by payment date (kind 4): the same totals, a different column
// set and the difference signed or absolute.
class TRelReceb_Quitadas : public TRelatorioReceber {
public:
    TRelReceb_Quitadas(const TFiltroReceber& f, bool porPagamento)
        : TRelatorioReceber(f, QStringLiteral("Contas Quitadas"), TConfigPagina::Paisagem),
          FPorPagamento(porPagamento) {}

protected:
    QString Lidas() const override {
        return QStringLiteral("DOCUMENTO, NOME_CLIENTE, FORMAPAGAMENTO, HISTORICO, DATA, VENCIMENTO, VALOR, "
                              "VALOR_PAGO");
    }
    // Settled titles only, with the running balances the box below reads.
    QString Quitado() const override { return QStringLiteral("S"); }
    bool ComTotais() const override { return true; }
    void Montar(TRelatorio& r) override {
        const int g = Grupo(r, CampoGrupo(), [this] { return CabecalhoGrupo(); });
        Somar({CValor, CPago});
        TotaisDeTitulos();
        std::vector<TColunaListagem> colunas = {
            {QStringLiteral("DOC/NF."), QStringLiteral("DOCUMENTO"), 28},
            {QStringLiteral("Cliente"), QStringLiteral("NOME_CLIENTE"), 70},
            {QStringLiteral("Tipo de Pagamento"), QStringLiteral("FORMAPAGAMENTO"), 35},
            {QStringLiteral("Histórico:"), QStringLiteral("HISTORICO"), 60},
            {QStringLiteral("Data"), QStringLiteral("DATA"), 20, F::Data},
            {QStringLiteral("Valor"), CValor, 22, F::Valor},
            {QStringLiteral("Valor Pago"), CPago, 22, F::Valor}};
        // The erase of DATA at index 4 must come before the insert at index 2; inserting first
        // would shift DATA to index 5 and remove Histórico instead. Result: DOC/NF., Cliente,
        // Vencimento, Tipo de Pagamento, Histórico, Valor, Valor Pago.
        if (FPorPagamento) {
            colunas.erase(colunas.begin() + 4);
            colunas.insert(colunas.begin() + 2,
                           {QStringLiteral("Vencimento:"), QStringLiteral("VENCIMENTO"), 20, F::Data});
        }
        Colunas(r, colunas);
        LinhaTotais(r.AdicionarRodapeGrupo(g, 5.5), QStringLiteral("Totais =>"), {CValor, CPago},
                    [this](const QString& c) { return SomaGrupo(c); });
        TBanda& resumo = LinhaTotais(
            r.AdicionarBanda(TTipoBanda::Resumo, 5.5), QString(), {CValor, CPago},
            [this](const QString& c) { return SomaTotal(c); }, MascaraTotal);
        Caixa(resumo, Largura() - 62, 6,
              {{QStringLiteral("A Receber:"), Exibir(FTotais.Total)},
               {QStringLiteral("Valor Pago:"), Exibir(FTotais.Pago)},
               {QStringLiteral("Diferença:"), [this] {
                    // Example: 100,00 to receive and 110,00 paid give -10,00 by due date and 10,00
                    // by payment date.
                    const Currency d = FTotais.Total - FTotais.Pago;
                    return Formatar(FPorPagamento ? d.Abs() : d);
                }}});
    }

private:
    // It sets only the column set and the sign of the difference; the grouping and sort still
    // follow the filter's order.
    bool FPorPagamento;
};

// One group per customer, whatever the order chosen (which orders the rows inside each customer).
class TRelReceb_Historico : public TRelatorioReceber {
public:
    explicit TRelReceb_Historico(const TFiltroReceber& f)
        : TRelatorioReceber(f, QStringLiteral("Histórico de Cliente"), TConfigPagina::Paisagem) {}

protected:
    QString Lidas() const override {
        return QStringLiteral(
            "CLIENTE, NOME_CLIENTE, NOME_VENDEDOR, VENCIMENTO, DATA, DOCUMENTO, DATA_PAGTO, FORMAPAGAMENTO, "
            "HISTORICO, VALOR, VALOR_PAGO, QUITADO");
    }
    // CLIENTE follows the name so that two customers sharing a name still come as separate runs,
    // since the group breaks on CLIENTE. The order column then sorts the rows within each
    // customer.
    QString OrdemSql() const override { return QStringLiteral("NOME_CLIENTE, CLIENTE, ") + CampoGrupo(); }
    bool ComTotais() const override { return true; }
    // The balances are kept per customer, matching the group column.
    QString ParteDosTotais() const override { return QStringLiteral("CLIENTE"); }
    void Montar(TRelatorio& r) override {
        // The header shows the code, name and salesperson of the current row.
        const int g = Grupo(r, QStringLiteral("CLIENTE"), [this] {
            return QStringLiteral("Cliente: ") + TextoCampo(QStringLiteral("CLIENTE")) +
                   QStringLiteral(" - ") + TextoCampo(QStringLiteral("NOME_CLIENTE")) +
                   QStringLiteral("     Vendedor: ") + TextoCampo(QStringLiteral("NOME_VENDEDOR"));
        });
        // There is no Somar here: every total this report prints comes from FTotais.
        TotaisDeTitulos();
        Colunas(r, {{QStringLiteral("Vencimento"), QStringLiteral("VENCIMENTO"), 22, F::Data},
                    {QStringLiteral("Data Emissão"), QStringLiteral("DATA"), 22, F::Data},
                    {QStringLiteral("Documento/NF"), QStringLiteral("DOCUMENTO"), 28},
                    {QStringLiteral("Data Pagto."), QStringLiteral("DATA_PAGTO"), 22, F::Data},
                    {QStringLiteral("Tipo de Pagamento"), QStringLiteral("FORMAPAGAMENTO"), 35},
                    {QStringLiteral("Histórico:"), QStringLiteral("HISTORICO"), 60},
                    {QStringLiteral("Valor"), CValor, 24, F::Valor},
                    {QStringLiteral("Valor Pago"), CPago, 24, F::Valor},
                    {QStringLiteral("Situação"),
                     {},
                     20,
                     F::Texto,
                     [this] {
                         return Sim(Campo(QStringLiteral("QUITADO"))) ? QStringLiteral("QUITADO")
                                                                      : QStringLiteral("A RECEBER");
                     },
                     [this] {
                         return Sim(Campo(QStringLiteral("QUITADO"))) ? QColor(Qt::black) : QColor(Qt::red);
                     }}});
        TBanda& rodape = r.AdicionarRodapeGrupo(g, 5.5);
        rodape.Adicionar(
            TElemento::Rotulo({0, 0.5, 60, 4.5}, QStringLiteral("Totais do Cliente =>"), Fonte(7, true)));
        // Unlike the statement, this balance is not clamped and can be negative.
        Caixa(rodape, Largura() - 62, 0.5,
              {{QStringLiteral("A Receber:"), Exibir(FTotais.TotalGrupo)},
               {QStringLiteral("Valor Pago:"), Exibir(FTotais.PagoGrupo)},
               {QStringLiteral("Saldo a Receber:"),
                [this] { return Formatar(FTotais.TotalGrupo - FTotais.PagoGrupo); }}});
        ZerarGrupoApos(rodape);
        TBanda& resumo = r.AdicionarBanda(TTipoBanda::Resumo, 5.5);
        resumo.Adicionar(
            TElemento::Rotulo({0, 0.5, 60, 4.5}, QStringLiteral("Total Global =>"), Fonte(7, true)));
        Caixa(resumo, Largura() - 62, 0.5,
              {{QStringLiteral("A Receber:"), Exibir(FTotais.Total)},
               {QStringLiteral("Valor Pago:"), Exibir(FTotais.Pago)},
               {QStringLiteral("Saldo a Receber:"),
                [this] { return Formatar(FTotais.Total - FTotais.Pago); }}});
    }
};

} // namespace

// Each kind has its own class, except the two settled kinds, which share one; the flag selects the
// by-payment layout. Tipo is an int, so a value outside TTipo leaves the switch and gets null.
std::unique_ptr<TRelatorioListagem> CriarRelatorioReceber(const TFiltroReceber& filtro) {
    switch (filtro.Tipo) {
    case TFiltroReceber::Extrato:
        return std::make_unique<TRelReceb_Extrato>(filtro);
    case TFiltroReceber::Receber:
        return std::make_unique<TRelReceb_Receber>(filtro);
    case TFiltroReceber::Atrasadas:
        return std::make_unique<TRelReceb_Vencidas>(filtro);
    case TFiltroReceber::QuitadasVencimento:
        return std::make_unique<TRelReceb_Quitadas>(filtro, false);
    case TFiltroReceber::QuitadasPagamento:
        return std::make_unique<TRelReceb_Quitadas>(filtro, true);
    case TFiltroReceber::Historico:
        return std::make_unique<TRelReceb_Historico>(filtro);
    }
    return nullptr;
}
