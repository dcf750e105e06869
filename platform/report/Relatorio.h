#pragma once

#include "Banda.h"
#include "ConfigPagina.h"
#include "Documento.h"
#include "FonteDados.h"

#include <QDateTime>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

// A strip down one side of the page, beside the bands, as tall as the page inside its margins (as a
// panel aligned to a side of the report): while it shows, the bands print narrowed by its width and its
// elements, placed from its top-left corner, print on the page. Whether it shows is read as each page
// opens, so a handler that hides it acts from the next page on.
struct TFaixaLateral {
    bool Direita = false;
    double Largura = 0; // mm
    bool Visivel = true;
    std::vector<TElemento> Elementos;

    TElemento& Adicionar(TElemento elemento) { return Elementos.emplace_back(std::move(elemento)); }
};

// A banded report: a page setup and bands printed in their kinds' order. Every detail band prints once
// per record of `Dados`, in the order the bands were added, each followed by the sub-detail bands;
// groups print their header when their break value changes and their footer when the group ends.
// Preparar lays out every page (running the handlers) without output; the outputs paint the result.
class TRelatorio {
public:
    TRelatorio() = default;
    TRelatorio(const TRelatorio&) = delete;
    TRelatorio& operator=(const TRelatorio&) = delete;

    TConfigPagina Pagina;
    QString Titulo;              // document title and print-job name
    TFonteDados Dados;           // the records of the detail bands
    QDateTime DataImpressao;     // the time the system fields show; the time of Preparar when not set
    bool ImprimirSeVazio = true; // without records: headers and summary, or no page at all
    // Called once before the first band (running totals start here).
    std::function<void(TRelatorio&)> AntesImprimir;

    TBanda& AdicionarBanda(TTipoBanda tipo, double alturaMm);
    // A side strip; on each side, the strips added first stand nearer the page's edge.
    TFaixaLateral& AdicionarFaixa(bool direita, double larguraMm);
    // A group with its break value, read on each record; groups added first are the outer ones.
    // Returns its index for the group's header and footer bands.
    int AdicionarGrupo(std::function<QVariant()> quebra);
    TBanda& AdicionarCabecalhoGrupo(int grupo, double alturaMm);
    TBanda& AdicionarRodapeGrupo(int grupo, double alturaMm);
    // The break value of the group printing now; in a footer, that of the group that just ended.
    QVariant ValorGrupo(int grupo) const { return FGrupos.at(std::size_t(grupo)).Valor; }

    // The n-th band of a kind (0 the first); raises EVeloraErro when there is none.
    TBanda& Banda(TTipoBanda tipo, int n = 0);
    // The page being laid out, counted from 1, for the handlers.
    int PaginaAtual() const { return FPaginaAtual; }
    // The width the bands have on that page (mm): the page inside its margins less the strips shown.
    double LarguraBandas() const { return FLarguraBandas; }

    TDocumento Preparar();
    // Lays the pages out one at a time and hands each to `entregar` as soon as it is complete, keeping
    // none: a report over any number of records shows its first page before the last record is read, in
    // little memory. The page count is unknown until the end, so "{paginas}" is refused (EVeloraErro).
    // Returns the number of pages.
    int Preparar(const std::function<void(TPaginaImpressa&)>& entregar);

private:
    friend class TMontador;
    friend class TProducaoRelatorio;
    struct TGrupo {
        std::function<QVariant()> Quebra;
        QVariant Valor;
    };
    std::vector<std::unique_ptr<TBanda>> FBandas;
    std::vector<TGrupo> FGrupos;
    std::vector<std::unique_ptr<TFaixaLateral>> FFaixas;
    int FPaginaAtual = 0;
    double FLarguraBandas = 0;
};

class TMontador;

// A report laid out in steps, for a window that shows its pages as they come while its event loop keeps
// running: each Avancar lays records out until one page has been handed to `entregar` or the report has
// ended. Destroying it before the end stops the layout where it is (no handler runs after that); the
// report can be prepared again afterwards. As with Preparar(entregar), "{paginas}" is refused.
class TProducaoRelatorio {
public:
    TProducaoRelatorio(TRelatorio& relatorio, std::function<void(TPaginaImpressa&)> entregar);
    ~TProducaoRelatorio();
    TProducaoRelatorio(const TProducaoRelatorio&) = delete;
    TProducaoRelatorio& operator=(const TProducaoRelatorio&) = delete;

    // False once the report has ended (its last page, if any, handed over). An error of the report's
    // handlers or data ends it too, and goes on to the caller.
    bool Avancar();
    bool Terminada() const { return FTerminada; }
    // Pages handed over so far.
    int Paginas() const { return FEntregues; }

private:
    std::function<void(TPaginaImpressa&)> FEntregar;
    std::function<void(TPaginaImpressa&)> FContar;
    std::unique_ptr<TMontador> FMontador;
    int FEntregues = 0;
    bool FTerminada = false;
};
