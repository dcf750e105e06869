#include "Relatorio.h"

#include "MedidaTexto.h"

#include "platform/core/Excecoes.h"

#include <cmath>
#include <functional>
#include <limits>
#include <optional>

namespace {

constexpr double Folga = 0.001; // mm; sums of band heights must not break a page on rounding

void Deslocar(TBandaImpressa& banda, double dx, double dy) {
    banda.Area.translate(dx, dy);
    for (TItemImpresso& item : banda.Itens)
        item.Elemento.Area.translate(dx, dy);
}

bool CabeNaLargura(const QStringList& linhas, const QFont& fonte, double largura) {
    for (const QString& s : linhas)
        if (MedidaTexto::Largura(fonte, s) > largura + Folga) return false;
    return true;
}

// Whether lines fit the area: every one as wide as it at most, and, when there are several and the band
// does not grow with them, all of them as tall as it (a single line may fill its area to the brim).
bool Cabe(const QStringList& linhas, const QFont& fonte, const QSizeF& caixa, bool cresce) {
    if (!CabeNaLargura(linhas, fonte, caixa.width())) return false;
    return cresce || linhas.size() < 2 || linhas.size() * MedidaTexto::AlturaLinha(fonte) <= caixa.height() + Folga;
}

// The least size a text is shrunk to so that it fits its cell: its minimum when it asked to be shrunk to
// fit, else 70% of its own.
double Piso(const TElemento& e) {
    const double original = e.Fonte.pointSizeF();
    return e.AjustarFonte ? std::min(original, e.FonteMinima) : std::min(original, std::max(e.FonteMinima, original * 0.7));
}

// A text too wide (or with its lines too tall) for its cell never runs over its neighbours: the font
// shrinks (to its Piso); failing that the text wraps, when the cell is tall enough for its lines or its
// band grows with them. False when neither is enough.
bool AjustarACelula(const TElemento& e, const QString& texto, const QSizeF& caixa, bool cresce, QFont& fonte,
                    QStringList& linhas) {
    const double original = e.Fonte.pointSizeF();
    if (original <= 0) return false;
    const double piso = Piso(e);
    for (const bool quebrar : {e.QuebraLinha, true})
        for (double tamanho = original; tamanho >= piso - Folga; tamanho -= 0.5) {
            fonte.setPointSizeF(std::max(tamanho, piso));
            linhas = MedidaTexto::Linhas(texto, fonte, caixa.width(), quebrar);
            if (Cabe(linhas, fonte, caixa, cresce)) return true;
        }
    return false;
}

// The last resort: each line cut at the cell's edge and the lines below its foot left out, in the text
// itself (a clip would leave the whole text in a PDF's text layer, over the neighbour).
void Cortar(const QFont& fonte, const QSizeF& caixa, bool cresce, QStringList& linhas) {
    for (QString& s : linhas)
        while (s.size() > 1 && MedidaTexto::Largura(fonte, s) > caixa.width() + Folga)
            s.chop(1);
    const double altura = MedidaTexto::AlturaLinha(fonte);
    while (!cresce && linhas.size() > 1 && linhas.size() * altura > caixa.height() + Folga)
        linhas.removeLast();
}

// Fits the item's text to its area: shrinks the font when asked, then breaks the lines; a text that does
// not fit its area is fitted to it (AjustarACelula; `cresce`: its band grows with its lines). Returns the
// height the text needs.
double MontarTexto(TItemImpresso& item, const QString& texto, bool cresce = false) {
    const TElemento& e = item.Elemento;
    const bool deitado = std::abs(std::sin(qDegreesToRadians(e.Rotacao))) > 0.5;
    const QSizeF caixa = deitado ? e.Area.size().transposed() : e.Area.size();
    QFont fonte = e.Fonte;
    auto linhas = [&] { return MedidaTexto::Linhas(texto, fonte, caixa.width(), e.QuebraLinha); };
    QStringList l = linhas();
    if (e.AjustarFonte) {
        auto cabe = [&] {
            if (l.size() * MedidaTexto::AlturaLinha(fonte) > caixa.height() + Folga) return false;
            for (const QString& s : l)
                if (MedidaTexto::Largura(fonte, s) > caixa.width() + Folga) return false;
            return true;
        };
        while (fonte.pointSizeF() > e.FonteMinima && !cabe()) {
            fonte.setPointSizeF(std::max(e.FonteMinima, fonte.pointSizeF() - 0.5));
            l = linhas();
        }
    }
    if (!Cabe(l, fonte, caixa, cresce) && !AjustarACelula(e, texto, caixa, cresce, fonte, l)) {
        if (e.Fonte.pointSizeF() > 0) fonte.setPointSizeF(Piso(e));
        l = MedidaTexto::Linhas(texto, fonte, caixa.width(), e.QuebraLinha);
        Cortar(fonte, caixa, cresce, l);
        item.Cortado = true;
    }
    if (e.CortarNaArea)
        while (l.size() > 1 && l.size() * MedidaTexto::AlturaLinha(fonte) > caixa.height() + Folga)
            l.removeLast();
    item.Fonte = fonte;
    item.Linhas = l;
    item.AlturaLinha = MedidaTexto::AlturaLinha(fonte);
    return l.size() * item.AlturaLinha;
}

QString TextoSistema(const QString& modelo, const TPaginaImpressa& pagina, const QDateTime& data) {
    QString s = modelo;
    s.replace(QLatin1String("{pagina}"), QString::number(pagina.Numero));
    s.replace(QLatin1String("{paginas}"), QString::number(pagina.Total));
    s.replace(QLatin1String("{data}"), data.toString(QStringLiteral("dd/MM/yyyy")));
    s.replace(QLatin1String("{hora}"), data.toString(QStringLiteral("hh:mm:ss")));
    return s;
}

} // namespace

// Lays the bands out on pages, one report at a time.
class TMontador {
public:
    explicit TMontador(TRelatorio& r, const std::function<void(TPaginaImpressa&)>* entregar = nullptr)
        : R(r), Bobina(r.Pagina.AlturaIlimitada), Entregar(entregar) {}

    TDocumento Executar() {
        while (Passo()) {
        }
        for (TPaginaImpressa& pagina : Doc.Paginas) {
            pagina.Total = FPaginas;
            PreencherSistema(pagina);
        }
        return std::move(Doc);
    }

    // Lays out the start, one record with its bands, or the end; false once the report is complete. The
    // state between steps lives here, so the steps can be spread over an event loop's turns.
    bool Passo() {
        switch (FEtapa) {
        case TEtapa::Inicio:
            FData = R.DataImpressao.isValid() ? R.DataImpressao : QDateTime::currentDateTime();
            Doc.Titulo = R.Titulo;
            if (R.AntesImprimir) R.AntesImprimir(R);
            FHaRegistro = R.Dados.Registro(1);
            if (!FHaRegistro && !R.ImprimirSeVazio) {
                FEtapa = TEtapa::Fim;
                return false;
            }
            AbrirPagina();
            FEtapa = TEtapa::Registros;
            return true;
        case TEtapa::Registros:
            if (FHaRegistro) {
                QuebrarGrupos(FRegistro == 1);
                ImprimirTodas(TTipoBanda::Detalhe);
                for (TBanda* sub : DoTipo(TTipoBanda::SubDetalhe))
                    for (int k = 1; sub->Dados.Registro(k); ++k)
                        Imprimir(*sub);
                FRegistros = FRegistro;
                FHaRegistro = R.Dados.Registro(++FRegistro);
                return true;
            }
            FEtapa = TEtapa::Fim;
            if (FRegistros > 0) FecharGrupos(0);
            ImprimirTodas(TTipoBanda::Resumo);
            ColocarTitulos();
            FecharPagina();
            return false;
        case TEtapa::Fim:
            break;
        }
        return false;
    }

private:
    void PreencherSistema(TPaginaImpressa& pagina) {
        for (TBandaImpressa& banda : pagina.Bandas)
            for (TItemImpresso& item : banda.Itens)
                if (item.Elemento.Tipo == TTipoElemento::CampoSistema) {
                    if (Entregar && item.Elemento.Texto.contains(QLatin1String("{paginas}")))
                        throw EVeloraErro(
                            QStringLiteral("O total de páginas só existe no relatório completo"));
                    MontarTexto(item, TextoSistema(item.Elemento.Texto, pagina, FData));
                }
    }

    // On the first record every group opens; later, the outermost group whose break value changed
    // closes with the groups inside it, and they open again.
    void QuebrarGrupos(bool primeiro) {
        const int grupos = int(R.FGrupos.size());
        std::vector<QVariant> valores;
        for (const auto& g : R.FGrupos)
            valores.push_back(g.Quebra ? g.Quebra() : QVariant());
        int quebra = primeiro ? 0 : grupos;
        for (int g = 0; !primeiro && g < grupos; ++g)
            if (valores[std::size_t(g)] != R.FGrupos[std::size_t(g)].Valor) {
                quebra = g;
                break;
            }
        if (!primeiro) FecharGrupos(quebra);
        for (int g = quebra; g < grupos; ++g) {
            R.FGrupos[std::size_t(g)].Valor = valores[std::size_t(g)];
            ImprimirTodas(TTipoBanda::CabecalhoGrupo, g);
        }
    }

    // Footers of the innermost groups out to `ate`.
    void FecharGrupos(int ate) {
        for (int g = int(R.FGrupos.size()) - 1; g >= ate; --g)
            ImprimirTodas(TTipoBanda::RodapeGrupo, g);
    }

    std::vector<TBanda*> DoTipo(TTipoBanda tipo, int grupo = -1) const {
        std::vector<TBanda*> bandas;
        for (const auto& b : R.FBandas)
            if (b->Tipo == tipo && (grupo < 0 || b->Grupo == grupo)) bandas.push_back(b.get());
        return bandas;
    }

    void ImprimirTodas(TTipoBanda tipo, int grupo = -1) {
        for (TBanda* b : DoTipo(tipo, grupo))
            Imprimir(*b);
    }

    TPaginaImpressa& Pagina() { return Doc.Paginas.back(); }

    double AlturaRodapes() const {
        double altura = 0;
        for (TBanda* b : DoTipo(TTipoBanda::RodapePagina))
            if (b->Visivel) altura += b->Altura;
        return altura;
    }

    void AbrirPagina() {
        TPaginaImpressa pagina;
        pagina.Tamanho = R.Pagina.TamanhoImpresso();
        pagina.Numero = ++FPaginas;
        Doc.Paginas.push_back(std::move(pagina));
        R.FPaginaAtual = Pagina().Numero;
        FY = R.Pagina.Margens.top();
        FLimite = Bobina ? std::numeric_limits<double>::max()
                         : Pagina().Tamanho.height() - R.Pagina.Margens.bottom() - AlturaRodapes();
        FPendente = -1;
        ColocarFaixas();
        for (TBanda* b : DoTipo(TTipoBanda::CabecalhoPagina))
            Fixar(*b);
        if (Pagina().Numero == 1)
            for (TBanda* b : DoTipo(TTipoBanda::Titulo))
                if (auto banda = Montar(*b)) {
                    FTitulos.push_back(std::move(*banda));
                    if (b->AposImprimir) b->AposImprimir(*b);
                }
        // The titles fill the page as far as they leave room for the column headers; the rest go on to
        // the next page (the first one on a page stays whatever its height), ahead of any body band.
        double colunas = 0;
        for (TBanda* b : DoTipo(TTipoBanda::CabecalhoColunas))
            if (b->Visivel) colunas += b->Altura;
        bool titulos = false;
        while (!FTitulos.empty() &&
               (!titulos || FY + FTitulos.front().Area.height() + colunas <= FLimite + Folga)) {
            TBandaImpressa banda = std::move(FTitulos.front());
            FTitulos.erase(FTitulos.begin());
            Deslocar(banda, FEsquerda - banda.Area.left(), 0);
            Colocar(std::move(banda));
            titulos = true;
        }
        for (TBanda* b : DoTipo(TTipoBanda::CabecalhoColunas))
            Fixar(*b);
        // Titles may give way to a body band that does not fit under them.
        FCorpo = titulos;
    }

    // Pages of titles until the last one is placed.
    void ColocarTitulos() {
        while (!FTitulos.empty()) {
            FecharPagina();
            AbrirPagina();
        }
    }

    void FecharPagina() {
        if (!Bobina) FY = Pagina().Tamanho.height() - R.Pagina.Margens.bottom() - AlturaRodapes();
        for (TBanda* b : DoTipo(TTipoBanda::RodapePagina))
            Fixar(*b);
        if (Bobina) Pagina().Tamanho.setHeight(FY + R.Pagina.Margens.bottom());
        if (!Entregar) return;
        TPaginaImpressa& pagina = Pagina();
        pagina.Total = 0;
        PreencherSistema(pagina);
        (*Entregar)(pagina);
        Doc.Paginas.pop_back();
    }

    // A band at the current position, with no page break (headers and footers).
    void Fixar(TBanda& b) {
        auto banda = Montar(b);
        if (!banda) return;
        Colocar(std::move(*banda));
        if (b.AposImprimir) b.AposImprimir(b);
    }

    void Colocar(TBandaImpressa banda) {
        const double altura = banda.Area.height();
        Deslocar(banda, 0, FY);
        Pagina().Bandas.push_back(std::move(banda));
        FY += altura;
    }

    // A body band: on this page when it fits, else on the next, taking along the bands kept with it.
    void Imprimir(TBanda& b) {
        auto banda = Montar(b);
        if (!banda) return;
        std::vector<TBandaImpressa> levar;
        const bool quebrar =
            b.SaltarPagina || !FTitulos.empty() || (FCorpo && FY + banda->Area.height() > FLimite + Folga);
        if (quebrar && !b.SaltarPagina && FPendente >= 0) {
            auto& bandas = Pagina().Bandas;
            for (auto it = bandas.begin() + FPendente; it != bandas.end(); ++it) {
                Deslocar(*it, 0, -it->Area.top());
                levar.push_back(std::move(*it));
            }
            bandas.erase(bandas.begin() + FPendente, bandas.end());
        }
        if (quebrar) {
            const double esquerda = FEsquerda, largura = R.FLarguraBandas;
            FecharPagina();
            AbrirPagina();
            ColocarTitulos();
            // Strips shown on one page and not the next change the bands' room: the band is laid out
            // again for the new page, and the bands it takes along move with the left edge.
            if (FEsquerda != esquerda || R.FLarguraBandas != largura) {
                for (TBandaImpressa& l : levar)
                    Deslocar(l, FEsquerda - esquerda, 0);
                banda = Montar(b);
                if (!banda) return;
            }
            if (!levar.empty()) FPendente = int(Pagina().Bandas.size());
            for (TBandaImpressa& l : levar)
                Colocar(std::move(l));
        }
        if (b.MantemJunto && FPendente < 0) FPendente = int(Pagina().Bandas.size());
        if (!b.MantemJunto) FPendente = -1;
        Colocar(std::move(*banda));
        FCorpo = true;
        if (b.AposImprimir) b.AposImprimir(b);
    }

    // Runs the band's handlers and lays out its elements with the band's top at 0.
    std::optional<TBandaImpressa> Montar(TBanda& b) {
        if (!b.Visivel || (b.AntesImprimir && !b.AntesImprimir(b))) return std::nullopt;
        TBandaImpressa banda{b.Tipo, QRectF(FEsquerda, 0, R.FLarguraBandas, b.Altura), {}};
        banda.Itens.reserve(b.Elementos.size());
        double altura = b.Altura;
        for (TElemento& e : b.Elementos) {
            auto item = MontarElemento(e, QPointF(FEsquerda, 0), b.Cresce);
            if (!item) continue;
            if (b.Cresce && e.Tipo == TTipoElemento::Texto && e.Rotacao == 0) {
                const double necessaria = item->Linhas.size() * item->AlturaLinha;
                if (necessaria > e.Area.height()) {
                    item->Elemento.Area.setHeight(necessaria);
                    altura = std::max(altura, e.Area.top() + necessaria);
                }
            }
            banda.Itens.push_back(std::move(*item));
        }
        banda.Area.setHeight(altura);
        return banda;
    }

    // An element placed from `origem`, its text fitted and its barcode encoded; nothing when it does
    // not print this time.
    static std::optional<TItemImpresso> MontarElemento(TElemento& e, const QPointF& origem, bool cresce = false) {
        if (!e.Visivel || (e.AntesImprimir && !e.AntesImprimir(e))) return std::nullopt;
        const QString texto = e.Tipo == TTipoElemento::Texto || e.Tipo == TTipoElemento::CodigoBarras
                                  ? e.TextoAtual()
                                  : QString();
        // The printed copy takes no handlers: copying them (and what they hold) for every row cost more
        // than the rest of the layout.
        std::function<QString()> valor = std::move(e.Valor);
        std::function<bool(TElemento&)> antes = std::move(e.AntesImprimir);
        e.Valor = nullptr;
        e.AntesImprimir = nullptr;
        TItemImpresso item;
        item.Elemento = e;
        e.Valor = std::move(valor);
        e.AntesImprimir = std::move(antes);
        item.Elemento.Area.translate(origem);
        if (e.Tipo == TTipoElemento::Texto)
            MontarTexto(item, texto, cresce && e.Rotacao == 0);
        else if (e.Tipo == TTipoElemento::CodigoBarras && !texto.isEmpty())
            item.Codigo = TCodigoBarras(e.TipoCodigo, texto);
        return item;
    }

    // The side strips shown on the page being opened, and the room they leave to the bands.
    void ColocarFaixas() {
        const QMarginsF& m = R.Pagina.Margens;
        const double altura = Pagina().Tamanho.height() - m.top() - m.bottom();
        double esquerda = 0, direita = 0;
        for (const auto& f : R.FFaixas) {
            if (!f->Visivel) continue;
            const double x = f->Direita ? Pagina().Tamanho.width() - m.right() - direita - f->Largura
                                        : m.left() + esquerda;
            (f->Direita ? direita : esquerda) += f->Largura;
            TBandaImpressa faixa{TTipoBanda::CabecalhoPagina, QRectF(x, m.top(), f->Largura, altura), {}};
            for (TElemento& e : f->Elementos)
                if (auto item = MontarElemento(e, faixa.Area.topLeft()))
                    faixa.Itens.push_back(std::move(*item));
            Pagina().Bandas.push_back(std::move(faixa));
        }
        FEsquerda = m.left() + esquerda;
        R.FLarguraBandas = R.Pagina.LarguraUtil() - esquerda - direita;
    }

    TRelatorio& R;
    const bool Bobina;
    const std::function<void(TPaginaImpressa&)>* Entregar;
    int FPaginas = 0;
    TDocumento Doc;
    QDateTime FData;
    double FY = 0;
    double FLimite = 0;
    double FEsquerda = 0;                 // left edge of the bands on this page
    int FPendente = -1;                   // first band of this page held to the band that follows
    bool FCorpo = false;                  // a body band, or a title, is on this page
    std::vector<TBandaImpressa> FTitulos; // laid out, waiting for a page with room
    int FRegistros = 0;
    enum class TEtapa { Inicio, Registros, Fim } FEtapa = TEtapa::Inicio;
    int FRegistro = 1;        // the record the next step lays out
    bool FHaRegistro = false; // whether the data has it
};

TBanda& TRelatorio::AdicionarBanda(TTipoBanda tipo, double alturaMm) {
    return *FBandas.emplace_back(std::make_unique<TBanda>(tipo, alturaMm));
}

TFaixaLateral& TRelatorio::AdicionarFaixa(bool direita, double larguraMm) {
    TFaixaLateral& f = *FFaixas.emplace_back(std::make_unique<TFaixaLateral>());
    f.Direita = direita;
    f.Largura = larguraMm;
    return f;
}

int TRelatorio::AdicionarGrupo(std::function<QVariant()> quebra) {
    FGrupos.push_back({std::move(quebra), QVariant()});
    return int(FGrupos.size()) - 1;
}

TBanda& TRelatorio::AdicionarCabecalhoGrupo(int grupo, double alturaMm) {
    TBanda& b = AdicionarBanda(TTipoBanda::CabecalhoGrupo, alturaMm);
    b.Grupo = grupo;
    return b;
}

TBanda& TRelatorio::AdicionarRodapeGrupo(int grupo, double alturaMm) {
    TBanda& b = AdicionarBanda(TTipoBanda::RodapeGrupo, alturaMm);
    b.Grupo = grupo;
    return b;
}

TBanda& TRelatorio::Banda(TTipoBanda tipo, int n) {
    for (const auto& b : FBandas)
        if (b->Tipo == tipo && n-- == 0) return *b;
    throw EVeloraErro(QStringLiteral("O relatório não tem essa banda"));
}

TDocumento TRelatorio::Preparar() {
    return TMontador(*this).Executar();
}

int TRelatorio::Preparar(const std::function<void(TPaginaImpressa&)>& entregar) {
    TProducaoRelatorio producao(*this, entregar);
    while (producao.Avancar()) {
    }
    return producao.Paginas();
}

TProducaoRelatorio::TProducaoRelatorio(TRelatorio& relatorio, std::function<void(TPaginaImpressa&)> entregar)
    : FEntregar(std::move(entregar)),
      FContar([this](TPaginaImpressa& pagina) {
          ++FEntregues;
          FEntregar(pagina);
      }),
      FMontador(std::make_unique<TMontador>(relatorio, &FContar)) {}

TProducaoRelatorio::~TProducaoRelatorio() = default;

bool TProducaoRelatorio::Avancar() {
    const int antes = FEntregues;
    try {
        while (!FTerminada && FEntregues == antes)
            FTerminada = !FMontador->Passo();
    } catch (...) {
        FTerminada = true;
        throw;
    }
    return !FTerminada;
}
