/*
 * Builds the customer and supplier register listings from one filter copy, FF. MontarConsulta
 * turns the filter into a query over VIEW_CLIENTES: a TIPO condition, the filters that apply to
 * the kind, and a sort order. Montar picks a group key and a column set for the kind, and the
 * Analitico kind gets its own bands. The group lambdas are kept and called later, so they read
 * whatever row is current at that point. CriarRelatorioCadastro is the only entry point outside
 * the anonymous namespace.
 */
#include "RelatoriosCadastro.h"

namespace {

using F = TFormatoColuna;
using TR = TFiltroCadastro;

// A code of the filter: "0" is no filter, as an empty one.
QString SemZero(const QString& codigo) {
    // Trimming comes first, so " 0 " also becomes empty, while "00" or "01" pass through
    // unchanged.
    const QString t = codigo.trimmed();
    return t == QLatin1String("0") ? QString() : t;
}

// Titles are decoded as UTF-8 because they carry accents, and field names as Latin-1. The format
// defaults to plain text.
TColunaListagem Coluna(const char* titulo, const char* campo, double largura, F formato = F::Texto) {
    return {QString::fromUtf8(titulo), QString::fromLatin1(campo), largura, formato};
}

class TRelatorioCadastro : public TRelatorioListagem {
public:
    // The title comes from the static Titulo, so it can be computed in the initializer list before
    // FF exists.
    explicit TRelatorioCadastro(const TR& filtro)
        : TRelatorioListagem(Titulo(filtro), TConfigPagina::Carta()), FF(filtro) {
        FRotuloEmissao = QStringLiteral("Data");
    }

protected:
    TConsultaRelatorio MontarConsulta() const override {
        // The initial of the name, for the groups by letter.
        TConsultaRelatorio c(
            QStringLiteral("SELECT V.*, SUBSTRING(V.NOME FROM 1 FOR 1) AS INICIAL FROM VIEW_CLIENTES V"));
        // The TIPO condition is always added, so customers and suppliers never mix in one listing.
        c.Condicao(FF.Fornecedores ? QStringLiteral("TIPO='FORNECEDOR'") : QStringLiteral("TIPO='CLIENTE'"));
        // Only the first two letters of the trimmed state count, so "SP-Sao Paulo" gives "SP" and
        // a blank entry gives "".
        const QString uf = FF.Estado.trimmed().left(2);
        // The blocked flag, registration period, customer and seller apply only to customers; for
        // suppliers they are ignored even when set.
        if (!FF.Fornecedores) {
            if (FF.Tipo == TR::Bloqueados) c.Condicao(QStringLiteral("BLOQUEADO='S'"));
            c.Periodo(QStringLiteral("DATA"), FF.DataIni, FF.DataFim);
            c.IgualCodigo(QStringLiteral("CODIGO"), SemZero(FF.Cliente), QStringLiteral("Cliente"));
            c.IgualCodigo(QStringLiteral("VENDEDOR"), SemZero(FF.Vendedor), QStringLiteral("Vendedor"));
        }
        c.IgualCodigo(QStringLiteral("CIDADECODIGO"), SemZero(FF.Cidade), QStringLiteral("Código IBGE"));
        // An empty state goes to Igual as a null QVariant rather than as an empty string.
        c.Igual(QStringLiteral("UF"), uf.isEmpty() ? QVariant() : QVariant(uf));
        if (!FF.Fornecedores) {
            // The array follows the TOrdem order. qBound clamps the index to 0..3, so an Ordem of
            // 7 sorts by "UF, NOME" and -1 sorts by "VENDEDOR_NOME, NOME".
            const char* ordens[] = {"VENDEDOR_NOME, NOME", "NOME", "CIDADENOME, NOME", "UF, NOME"};
            c.Ordem(QString::fromLatin1(ordens[qBound(0, FF.Ordem, 3)]));
        } else if (FF.Tipo == TR::FornFones) {
            // The phone list groups by INICIAL, the name's first letter, so sorting by NOME keeps
            // each letter's rows together.
            c.Ordem(QStringLiteral("NOME"));
        } else {
            // By city as by state: each city one group.
            c.Ordem(FF.Tipo == TR::FornEstados ? QStringLiteral("UF, CIDADENOME, NOME")
                                               : QStringLiteral("CIDADENOME, UF, NOME"));
        }
        return c;
    }

    void Montar(TRelatorio& r) override {
        // Returns a closure factory: inicial(true) prefixes "Iniciais: ", which only the Analitico
        // kind uses.
        const auto inicial = [this](bool rotulo) {
            return [this, rotulo] {
                return (rotulo ? QStringLiteral("Iniciais: ") : QString()) +
                       TextoCampo(QStringLiteral("INICIAL"));
            };
        };
        // The city name is cut to 40 characters before " - " and the state are appended.
        const auto cidade = [this] {
            return QStringLiteral("Cidade: ") + TextoCampo(QStringLiteral("CIDADENOME")).left(40) +
                   QStringLiteral(" - ") + TextoCampo(QStringLiteral("UF"));
        };
        const auto estado = [this] { return QStringLiteral("Estado: ") + TextoCampo(QStringLiteral("UF")); };
        // FornFones and any Tipo outside the supplier enum fall to the default case.
        if (FF.Fornecedores) {
            switch (FF.Tipo) {
            case TR::FornCidades:
                Grupo(r, QStringLiteral("CIDADENOME"), cidade);
                Colunas(r, {Coluna("Código:", "CODIGO", 20), Coluna("Nome", "NOME", 80),
                            Coluna("Fone", "FONE", 35), Coluna("Contato:", "CONTATO", 50)});
                return;
            case TR::FornEstados:
                Grupo(r, QStringLiteral("UF"), estado);
                Colunas(r, {Coluna("Código:", "CODIGO", 18), Coluna("Nome", "NOME", 70),
                            Coluna("Fone", "FONE", 30), Coluna("Cidade:", "CIDADENOME", 40),
                            Coluna("Contato:", "CONTATO", 35)});
                return;
            default:
                Grupo(r, QStringLiteral("INICIAL"), inicial(false));
                Colunas(r, {Coluna("Código:", "CODIGO", 20), Coluna("Nome", "NOME", 85),
                            Coluna("Contato", "CONTATO", 50), Coluna("Fone", "FONE", 35)});
                return;
            }
        }
        // Fones and any Tipo outside TCliente fall to the default case, which is the only one with
        // a date column.
        switch (FF.Tipo) {
        case TR::Analitico:
            Grupo(r, QStringLiteral("INICIAL"), inicial(true));
            // Analitico adds no columns; its four-line blocks come from Analitico(r).
            return Analitico(r);
        case TR::Cidades:
            Grupo(r, QStringLiteral("CIDADENOME"), cidade);
            Colunas(r, {Coluna("Código:", "CODIGO", 20), Coluna("Nome", "NOME", 80),
                        Coluna("Fone", "FONE", 35), Coluna("Representante:", "VENDEDOR_NOME", 55)});
            return;
        case TR::Estados:
            Grupo(r, QStringLiteral("UF"), estado);
            Colunas(r,
                    {Coluna("Código:", "CODIGO", 18), Coluna("Nome", "NOME", 65), Coluna("Fone", "FONE", 30),
                     Coluna("Cidade:", "CIDADENOME", 40), Coluna("Representante", "VENDEDOR_NOME", 40)});
            return;
        case TR::Vendedores:
            Grupo(r, QStringLiteral("VENDEDOR_NOME"), [this] {
                return QStringLiteral("Vendedor/Representante:") +
                       TextoCampo(QStringLiteral("VENDEDOR_NOME"));
            });
            Colunas(r,
                    {Coluna("Código:", "CODIGO", 13), Coluna("Nome", "NOME", 45), Coluna("Fone", "FONE", 22),
                     Coluna("CPF/CNPJ", "CPF_CNPJ", 28), Coluna("Endereço:", "ENDERECO", 32),
                     Coluna("Contato:", "CONTATO", 20), Coluna("Cidade:", "CIDADENOME", 24),
                     Coluna("UF:", "UF", 8)},
                    6.5);
            return;
        case TR::Bloqueados:
            Grupo(r, QStringLiteral("INICIAL"), inicial(false));
            Colunas(r, {Coluna("Código:", "CODIGO", 16), Coluna("Nome", "NOME", 62),
                        Coluna("Fone", "FONE", 28), Coluna("Cidade:", "CIDADENOME", 40),
                        Coluna("UF", "UF", 10), Coluna("Representante", "VENDEDOR_NOME", 40)});
            return;
        default:
            Grupo(r, QStringLiteral("INICIAL"), inicial(false));
            Colunas(r, {Coluna("Código:", "CODIGO", 18), Coluna("Nome", "NOME", 70),
                        Coluna("Contato", "CONTATO", 40), Coluna("Fone", "FONE", 32),
                        Coluna("Data Cadastro", "DATA", 26, F::Data)});
            return;
        }
    }

private:
    // Each array is indexed by Tipo clamped to its own range, so a supplier Tipo of 4 prints the
    // "POR ESTADO" title and a customer Tipo of 9 prints the blocked title.
    static QString Titulo(const TR& f) {
        const char* clientes[] = {"Lista Telefônica de Clientes",       "Relação de Cadastros Analíticos",
                                  "RELAÇÃO DE CLIENTES POR CIDADE",     "RELAÇÃO DE CLIENTES POR ESTADO",
                                  "Relação de Clientes por Vendedores", "Relação de Clientes Bloqueados"};
        const char* fornecedores[] = {"Lista Telefônica de Fornecedores",
                                      "RELAÇÃO DE FORNECEDORES POR CIDADE",
                                      "RELAÇÃO DE FORNECEDORES POR ESTADO"};
        return QString::fromUtf8(f.Fornecedores ? fornecedores[qBound(0, f.Tipo, 2)]
                                                : clientes[qBound(0, f.Tipo, 5)]);
    }

    // Four lines per party, each caption before its value, then a rule. Each line is a band of its own
    // that grows, so a long name, e-mail or address wraps under itself instead of being cut.
    void Analitico(TRelatorio& r) {
        // Four rows of caption and field pairs, holding 4, 5, 5 and 2 fields.
        const std::vector<std::vector<std::pair<const char*, const char*>>> linhas = {
            {{"Código:", "CODIGO"}, {"Data Cadastro:", "DATA"}, {"CNPJ/CPF:", "CNPJ"}, {"I.E/R.G:", "IE"}},
            {{"Nome:", "NOME"},
             {"Vendedor:", "VENDEDOR_NOME"},
             {"Contato:", "CONTATO"},
             {"E-Mail:", "EMAIL"},
             {"Site:", "SITE"}},
            {{"Endereço:", "ENDERECO"},
             {"Bairro:", "BAIRRO"},
             {"CEP:", "CEP"},
             {"Fone:", "FONE"},
             {"Fax:", "FAX"}},
            {{"Cidade:", "CIDADENOME"}, {"UF:", "UF"}},
        };
        for (std::size_t i = 0; i < linhas.size(); ++i) {
            const auto& linha = linhas[i];
            // The first line keeps the half millimetre above it.
            const double y = i == 0 ? 0.5 : 0;
            // The band height is y + 5: 5.5 for the first row and 5 for the others.
            TBanda& d = r.AdicionarBanda(TTipoBanda::Detalhe, y + 5);
            d.Cresce = true;
            // The row's width is split evenly. With a width W and four fields, each field gets W/4
            // and is drawn 1 narrower, which leaves a gap.
            const double largura = Largura() / linha.size();
            double x = 0;
            for (const auto& [rotulo, campo] : linha) {
                const QString nome = QString::fromLatin1(campo);
                d.Adicionar(TElemento::Campo(
                    {x, y, largura - 1, 4.5},
                    [this, rotulo = QString::fromUtf8(rotulo), nome] {
                        // DATA is the only field formatted as a date; every other field prints as
                        // text.
                        return rotulo + QLatin1Char(' ') +
                               TextoCampo(nome, nome == QLatin1String("DATA") ? F::Data : F::Texto);
                    },
                    Fonte(7)));
                x += largura;
            }
        }
        // A 1-high band draws a 0.1 rule at 0.5 across the full width after each party.
        r.AdicionarBanda(TTipoBanda::Detalhe, 1).Adicionar(TElemento::Linha({0, 0.5}, {Largura(), 0.5}, 0.1));
    }

    // The constructor's copy of the filter, read by both MontarConsulta and Montar.
    TR FF;
};

} // namespace

// Returns the listing through its base pointer; only the filter is passed in.
std::unique_ptr<TRelatorioListagem> CriarRelatorioCadastro(const TFiltroCadastro& filtro) {
    return std::make_unique<TRelatorioCadastro>(filtro);
}
