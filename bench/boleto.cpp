// Time to build the Bradesco barcodes and digitable lines of a thousand titles already filled in, beside
// its anchor: the same barcodes and lines built by a plain loop over the digits of the same titles. An
// iteration builds all thousand (some hundreds of microseconds) and a repetition runs for two seconds at
// least, so that no repetition's figure is a cache or clock accident of a few iterations.
#include "principal/Razao.h"

#include "boleto/VzBoleto.h"

namespace {

struct TBradesco {
    TVzBoleto Boleto;
    TBradesco() {
        Boleto.Banco().SetTipoCobranca(TVzTipoCobranca::cobBradesco);
        Boleto.Cedente().SetAgencia(QStringLiteral("1234"));
        Boleto.Cedente().SetConta(QStringLiteral("12345"));
        // Titles of different numbers, dates and values, so that no result repeats from one call to the next.
        for (int i = 1; i <= 1000; ++i) {
            TVzTitulo& t = Boleto.CriarTituloNaLista();
            t.SetCarteira(QStringLiteral("09"));
            t.SetNossoNumero(QString::number(i));
            t.SetVencimento(QDate(2025, 3, 10).addDays(i % 90));
            t.SetValorDocumento(Currency(100 + i));
        }
    }
};

// The digits of `texto` right-aligned in `n` positions, zero-filled.
char* Digitos(char* p, int n, const QString& texto) {
    const qsizetype m = texto.size();
    for (int i = 0; i < n; ++i)
        p[i] = i < n - m ? '0' : char(texto.at(m - n + i).unicode());
    return p + n;
}

char* Numero(char* p, int n, qint64 valor) {
    for (int i = n - 1; i >= 0; --i, valor /= 10)
        p[i] = char('0' + valor % 10);
    return p + n;
}

// Modulo 10 with weights 2, 1 from the right, a product's digits summed.
char Modulo10(const char* p, int n) {
    int soma = 0, peso = 2;
    for (int i = n - 1; i >= 0; --i, peso = 3 - peso) {
        const int v = (p[i] - '0') * peso;
        soma += v > 9 ? v - 9 : v;
    }
    return char('0' + (10 - soma % 10) % 10);
}

struct TCodigoELinha {
    QString Codigo, Linha;
};

// Bradesco's barcode (bank, currency, check digit, due-date factor, value, then the free field: agency,
// wallet, nosso número, account, 0) and its line, as a programmer writes them from the manual.
TCodigoELinha Simples(const TVzCedente& cedente, const TVzTitulo& titulo) {
    static const QDate Base(2025, 2, 22);
    char c[44];
    char* p = c;
    *p++ = '2', *p++ = '3', *p++ = '7', *p++ = '9', *p++ = '0';
    p = Numero(p, 4, 1000 + Base.daysTo(titulo.Vencimento()) % 9000);
    p = Numero(p, 10, titulo.ValorDocumento().Raw() / (Currency::Escala / 100));
    p = Digitos(p, 4, cedente.Agencia());
    p = Digitos(p, 2, titulo.Carteira());
    p = Digitos(p, 11, titulo.NossoNumero());
    p = Digitos(p, 7, cedente.Conta());
    *p = '0';
    int soma = 0, peso = 2;
    for (int i = 43; i >= 0; --i) {
        if (i == 4) continue;
        soma += (c[i] - '0') * peso;
        peso = peso == 9 ? 2 : peso + 1;
    }
    const int dv = 11 - soma % 11;
    c[4] = char('0' + (dv == 0 || dv >= 10 ? 1 : dv));

    char l[54];
    char* q = l;
    const auto campo = [&q](const char* a, int na, const char* b, int nb) {
        char d[10];
        std::memcpy(d, a, std::size_t(na));
        std::memcpy(d + na, b, std::size_t(nb));
        const int n = na + nb;
        std::memcpy(q, d, 5);
        q[5] = '.';
        std::memcpy(q + 6, d + 5, std::size_t(n - 5));
        q[n + 1] = Modulo10(d, n);
        q[n + 2] = ' ';
        q += n + 3;
    };
    campo(c, 4, c + 19, 5);
    campo(c + 24, 10, nullptr, 0);
    campo(c + 34, 10, nullptr, 0);
    *q++ = c[4];
    *q++ = ' ';
    std::memcpy(q, c + 5, 14);
    q += 14;
    return {QString::fromLatin1(c, 44), QString::fromLatin1(l, int(q - l))};
}

void CodigoDeBarrasELinhaDigitavel(benchmark::State& state) {
    TBradesco b;
    const TListadeBoletos& titulos = b.Boleto.ListadeBoletos();
    TVzBanco& banco = b.Boleto.Banco();
    for (auto _ : state)
        for (int i = 0; i < titulos.Count(); ++i) {
            const TVzTitulo& titulo = titulos[i];
            const QString codigo = banco.MontarCodigoBarras(titulo);
            benchmark::DoNotOptimize(banco.MontarLinhaDigitavel(codigo, titulo));
        }
    state.SetItemsProcessed(state.iterations() * titulos.Count());
}

void LacoSimples(benchmark::State& state) {
    TBradesco b;
    const TListadeBoletos& titulos = b.Boleto.ListadeBoletos();
    // The anchor must build what the program builds.
    for (int k = 0; k < titulos.Count(); ++k) {
        const TCodigoELinha s = Simples(b.Boleto.Cedente(), titulos[k]);
        const QString codigo = b.Boleto.Banco().MontarCodigoBarras(titulos[k]);
        if (s.Codigo != codigo || s.Linha != b.Boleto.Banco().MontarLinhaDigitavel(codigo, titulos[k])) {
            state.SkipWithError("a âncora não monta o mesmo código");
            return;
        }
    }
    for (auto _ : state)
        for (int i = 0; i < titulos.Count(); ++i)
            benchmark::DoNotOptimize(Simples(b.Boleto.Cedente(), titulos[i]));
    state.SetItemsProcessed(state.iterations() * titulos.Count());
}

} // namespace

BENCHMARK(CodigoDeBarrasELinhaDigitavel)->Unit(benchmark::kMicrosecond)->MinTime(2)->Repetitions(5);
BENCHMARK(LacoSimples)->Unit(benchmark::kMicrosecond)->MinTime(2)->Repetitions(5);
const bool GRazao = Bench::Razao("CodigoDeBarrasELinhaDigitavel", "LacoSimples", 3);
