#include "ICMSVenda.h"

#include "nfe/document/FuncoesFiscais.h"

#include <algorithm>

namespace {

// A product's tax id as a number; 0 when empty or not numeric.
int Id(const QString& texto) {
    bool ok = false;
    const int n = texto.trimmed().toInt(&ok);
    return ok ? n : 0;
}

// Whether a sale to someone who is no ICMS contributor states this CST on a document of this model. An NF-e
// states the product's CST whoever buys it, worked out as for a company: the code says how the issuer's
// goods are taxed, and the authority takes any of them for such a buyer. The consumer invoice (model 65)
// takes neither suspension (50) nor deferral (51), which hand the tax to a later operation of the buyer
// that a consumer has not; the authority refuses both there (766, 740).
bool CSTParaNaoContribuinte(TdfCSTIcms cst, int modelo) {
    return modelo != TICMSVenda::ModeloNFCe || (cst != cst50 && cst != cst51);
}

// The item's codes from its product's ids.
void Codigos(int modelo, bool contribuinte, const QString& idCST, const QString& idCSOSN, TICMSItemVenda& i) {
    const TdfCSTIcms cst = TICMSVenda::CST(idCST);
    if (cst != cstVazio && (contribuinte || CSTParaNaoContribuinte(cst, modelo))) i.CST = cst;
    bool ok = false;
    const TdfCSOSNIcms csosn = StrToCSOSNIcms(ok, QString::number(Id(idCSOSN)));
    if (ok) i.CSOSN = csosn;
}

// Whether the code's ICMS group carries a base in the layout.
bool ComBase(TdfCRT crt, const TICMSItemVenda& i) {
    if (crt == crtSimplesNacional) return i.CSOSN == csosn900;
    static constexpr TdfCSTIcms comBase[] = {cst00, cst10, cst20, cst51, cst70, cst90};
    return std::find(std::begin(comBase), std::end(comBase), i.CST) != std::end(comBase);
}

// A charge of the whole sale shared over the items in proportion to their value, in cents, the last item
// taking what the rounding left: the items add up to the total.
void Ratear(QVector<TICMSItemVenda>& itens, const QVector<TItemICMSVenda>& valores, Currency total,
            Currency TICMSItemVenda::*parte) {
    const qsizetype n = itens.size();
    if (n == 0 || total.IsZero()) return;
    Currency soma;
    for (const TItemICMSVenda& v : valores)
        soma += v.Valor;
    Currency resto = total;
    for (qsizetype i = 0; i < n; ++i) {
        Currency p = resto;
        if (i < n - 1)
            p = soma.IsZero() ? Currency() : std::min((total * valores[i].Valor / soma).RoundABNT(2), resto);
        itens[i].*parte = p;
        resto -= p;
    }
}

// The addressee's indicator as the customer is registered.
std::optional<TdfindIEDest> IndicadorCadastrado(const QString& classificacao, const QString& contribuinte) {
    const QString c = contribuinte.isEmpty() ? QStringLiteral("1") : contribuinte;
    if (classificacao == QLatin1String("F")) return inNaoContribuinte;
    if (!classificacao.isEmpty() && classificacao != QLatin1String("J")) return std::nullopt;
    static const struct {
        const char* codigo;
        TdfindIEDest indicador;
    } contribuintes[] = {{"1", inContribuinte}, {"2", inIsento}, {"9", inNaoContribuinte}};
    for (const auto& k : contribuintes)
        if (c == QLatin1String(k.codigo)) return k.indicador;
    return std::nullopt;
}

} // namespace

TdfCRT TICMSVenda::CRT(int regime, bool* reconhecido) {
    bool ok = false;
    const TdfCRT crt = StrToCRT(ok, QString::number(regime));
    if (reconhecido) *reconhecido = ok;
    return ok ? crt : crtSimplesNacional;
}

TdfCSTIcms TICMSVenda::CST(const QString& idCST) {
    bool ok = false;
    const TdfCSTIcms cst = StrToCSTICMS(ok, QString::number(Id(idCST)).rightJustified(2, QLatin1Char('0')));
    return ok ? cst : cstVazio;
}

std::optional<TdfindIEDest> TICMSVenda::IndicadorIEDest(const QString& classificacao,
                                                        const QString& contribuinte, const QString& uf) {
    const std::optional<TdfindIEDest> cadastrado = IndicadorCadastrado(classificacao, contribuinte);
    if (cadastrado == inIsento && UFSemContribuinteIsento(uf)) return inNaoContribuinte;
    return cadastrado;
}

bool TICMSVenda::Contribuinte(const QString& classificacao, const QString& contribuinte) {
    return IndicadorCadastrado(classificacao, contribuinte).value_or(inContribuinte) == inContribuinte;
}

bool TICMSVenda::NaoContribuinte(const QString& classificacao, const QString& contribuinte,
                                 const QString& uf) {
    return IndicadorIEDest(classificacao, contribuinte, uf) == inNaoContribuinte;
}

bool TICMSVenda::OperacaoInterna(const QString& ufEmitente, const QString& ufCliente, bool naoContribuinte,
                                 int cfop) {
    if (ufEmitente.trimmed().compare(ufCliente.trimmed(), Qt::CaseInsensitive) == 0) return true;
    return naoContribuinte && CFOPInterno(cfop);
}

TdfCSOSNIcms TICMSVenda::CSOSNNaoContribuinte(TdfCSOSNIcms csosn) {
    switch (csosn) {
    case csosn101:
    case csosn201:
    case csosn202:
        return csosn102;
    case csosn203:
        return csosn103;
    default:
        return csosn;
    }
}

QString TICMSVenda::CSOSNRecusado(int regime, bool naoContribuinte, const QString& idCSOSN) {
    if (!naoContribuinte || CRT(regime) != crtSimplesNacional) return {};
    bool ok = false;
    const TdfCSOSNIcms csosn = StrToCSOSNIcms(ok, QString::number(Id(idCSOSN)));
    return ok && csosn == csosn900 ? CSOSNIcmsToStr(csosn) : QString();
}

Currency TICMSVenda::ValorBruto(Currency quantidade, Currency valorUnitario) {
    return (quantidade.RoundABNT(4) * valorUnitario.RoundABNT(4)).RoundABNT(2);
}

TItemICMSVenda TICMSVenda::Item(Currency quantidade, Currency valorUnitario, Currency valorDesconto,
                                Currency aliquota, const QString& idCST, const QString& idCSOSN) {
    const bool comQuantidade = quantidade.RoundABNT(4) > Currency();
    return {ValorBruto(quantidade, valorUnitario), comQuantidade ? valorDesconto.RoundABNT(2) : Currency(),
            aliquota, idCST, idCSOSN};
}

QString TICMSVenda::CSTRecusado(int regime, int modelo, bool contribuinte, const QString& idCST) {
    if (contribuinte || CRT(regime) == crtSimplesNacional) return {};
    bool ok = false;
    const QString codigo = QString::number(Id(idCST)).rightJustified(2, QLatin1Char('0'));
    const TdfCSTIcms cst = StrToCSTICMS(ok, codigo);
    return ok && !CSTParaNaoContribuinte(cst, modelo) ? codigo : QString();
}

bool TICMSVenda::ComICMS(int regime, int modelo, bool contribuinte, const QString& idCST,
                         const QString& idCSOSN) {
    TICMSItemVenda i;
    Codigos(modelo, contribuinte, idCST, idCSOSN, i);
    return ComBase(CRT(regime), i);
}

TICMSVendaItens TICMSVenda::Calcular(int regime, int modelo, bool contribuinte,
                                     const QVector<TItemICMSVenda>& itens, Currency frete, Currency seguro,
                                     Currency outras) {
    const TdfCRT crt = CRT(regime);
    TICMSVendaItens r;
    r.Itens.resize(itens.size());
    Ratear(r.Itens, itens, frete.RoundABNT(2), &TICMSItemVenda::Frete);
    Ratear(r.Itens, itens, seguro.RoundABNT(2), &TICMSItemVenda::Seguro);
    Ratear(r.Itens, itens, outras.RoundABNT(2), &TICMSItemVenda::Outras);
    for (qsizetype n = 0; n < itens.size(); ++n) {
        const TItemICMSVenda& e = itens[n];
        TICMSItemVenda& i = r.Itens[n];
        Codigos(modelo, contribuinte, e.IDCST, e.IDCSOSN, i);
        i.Aliquota = e.Aliquota.RoundABNT(3);
        if (!ComBase(crt, i)) continue;
        i.Base = e.Valor - e.Desconto + i.Frete + i.Outras;
        // R2(base x rate / 100): the base (cents) times a rate of up to two decimals is exact, and is the
        // tax in cents, rounded once.
        i.Valor = (i.Base * i.Aliquota).RoundABNT(0) / 100;
        r.Base += i.Base;
        r.Valor += i.Valor;
    }
    return r;
}
