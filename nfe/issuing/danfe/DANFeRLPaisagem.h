#pragma once

#include "nfe/issuing/danfe/DANFeRL.h"
#include "nfe/issuing/danfe/DadosDANFeRL.h"
#include "nfe/issuing/danfe/DesenhoDANFeRL.h"

#include <QFont>
#include <QImage>
#include <QStringList>

#include <vector>

// The landscape DANFE on A4: the receipt stub as a strip down one side of the first page, each block's
// caption turned a quarter at its left edge, instalments and payments five to a row, and the item list
// with the EAN and the ICMS ST columns. Fields, marks and rules are the portrait's.
class TfrlDANFeRLPaisagem : public TfrlDANFeRL {
public:
    using TfrlDANFeRL::TfrlDANFeRL;

    // The box height (report pixels) of an instalments or payments grid of that many cells, five a row.
    static double CalcularAlturaQuadro(int celulas);

protected:
    void RLNFeBeforePrint() override;

private:
    // One boxed cell of a row: its width (0: up to the band's right edge), title and value.
    struct TCelula {
        double Largura;
        QString Titulo, Valor;
        Qt::Alignment Alinhamento = Qt::AlignLeft;
    };
    // An item column of the second item panel, from that panel's left edge.
    struct TColunaItem {
        double X, Largura;
        QString Nome, Titulo;
        Qt::Alignment Alinhamento;
    };

    QString Numero() const;
    QString Serie() const;
    // The room the bands have on the page being laid out, in report pixels.
    double LarguraAtual() const;
    std::vector<TColunaItem> ColunasItens() const;

    void MontarCanhoto(TFaixaLateral& canhoto, double comprimento);
    void MontarDivisao(TFaixaLateral& divisao, double comprimento);
    void MontarEmitente(TBanda& b, double largura);
    void MontarAvisos();
    void MontarDestinatario();
    void MontarLocal(bool entrega);
    void MontarFatura();
    void MontarQuadro(bool duplicatas);
    void MontarImpostos();
    void MontarTransporte();
    void MontarCabecalhoItens(TBanda& b, double largura);
    void MontarItens(TBanda& b, double largura);
    void PreencherItem(TBanda& b);
    void MontarInfAdProd();
    void MontarContinuacao();
    void MontarISSQN();
    void MontarDadosAdicionais();

    TBanda& Banda(TTipoBanda tipo, double alturaPx);
    // A row of cells from the caption column to the band's right edge.
    void Celulas(TBanda& b, double y, double h, const std::vector<TCelula>& celulas);
    // The block's caption, one turned label a line, in the column at the block's left edge.
    void Legenda(TBanda& b, double y, double altura, const QStringList& linhas);
    // Page 1 only; a footer also frees its room, and the stub's, on the later pages.
    void SoPrimeiraPagina(TBanda& b);

    // Value fields a point larger than the portrait's, and kept at their size with Courier New.
    TDesenhoDANFeRL FDesenho{fpDANFe, fpAuxDiferencaPDF, {1, false}};
    int fNumItem = 0;
    bool FSombrear = false; // the next item line is shaded
    int FAltura = 30;       // boxed rows of the blocks
    double FLargura = 0;    // the bands on page 1, beside the stub
    double FAlturaItem = 11;
    double FMemo = 62; // the additional-information memo's height
    TColunasValores FColunas;
    TSituacaoDANFe FSituacao;
    QString FDadosAdicionais;
    QString FContinuacao;
    QImage FLogo;
    bool FTemLogo = false;
    QImage FMarca;
    double FLarguraCabecalho = -1, FLarguraItens = -1; // the widths those bands were laid out for
    TFaixaLateral* FCanhoto = nullptr;
    TFaixaLateral* FDivisao = nullptr;
};
