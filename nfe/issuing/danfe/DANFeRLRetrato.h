#pragma once

#include "nfe/issuing/danfe/DANFeRL.h"

#include <QFont>
#include <QImage>

// The portrait DANFE on A4: receipt stub, issuer and DANFE block with the key's barcode, status marks,
// addressee, places, bill, instalments, payments, taxes, transport, the items across pages with "fl. x/N",
// the ISSQN and additional-data footers and the continuation of a long additional text.
class TfrlDANFeRLRetrato : public TfrlDANFeRL {
public:
    using TfrlDANFeRL::TfrlDANFeRL;

    // What fits the box (its height in mm) and what continues on a later page: the text is cut at its
    // last blank or line break until the part kept fits; the delimiter is dropped.
    static std::pair<QString, QString> DividirTexto(const QString& texto, const QFont& fonte,
                                                    double larguraMm, double alturaMm);

protected:
    void RLNFeBeforePrint() override;

private:
    // Classes of elements by which the font settings apply.
    enum TClasse { clRecibo, clRazaoSocial, clTitulo, clInfAdic, clSecao, clCampo, clConsulta, clNenhuma };

    QFont Fonte(TClasse classe, double pontos, bool negrito = false) const;
    QString Numero() const;
    QString Serie() const;

    void MontarCanhoto();
    void MontarDivisao();
    void MontarEmitente();
    void MontarDestinatario();
    void MontarLocal(bool entrega);
    void MontarFatura();
    void MontarQuadro(bool duplicatas);
    void MontarImpostos();
    void MontarTransporte();
    void MontarAvisos();
    void MontarCabecalhoItens();
    void MontarItens();
    void MontarContinuacao();
    void MontarISSQN();
    void MontarDadosAdicionais();

    TBanda& Banda(TTipoBanda tipo, double alturaPx);
    // A boxed cell: its frame, its small title at the top and its value at the bottom.
    TElemento& Caixa(TBanda& b, double x, double y, double w, double h, const QString& titulo,
                     const QString& valor, Qt::Alignment alinhamento = Qt::AlignLeft);
    void Secao(TBanda& b, double y, const QString& titulo);
    void Texto(TBanda& b, double x, double y, double w, double h, const QString& texto, const QFont& fonte,
               Qt::Alignment alinhamento = Qt::AlignLeft | Qt::AlignVCenter);
    void Linha(TBanda& b, double x1, double y1, double x2, double y2);
    // Page 1 only; a footer also frees its room on the later pages.
    void SoPrimeiraPagina(TBanda& b);

    int FNumItem = 0;
    int FAltura = 30;        // boxed rows of the header blocks
    double FLarguraQtd = 45; // item value columns, as the discount column leaves them
    double FXUnitario = 405, FXTotal = 455, FLarguraTotal = 52;
    bool FColunaDesconto = true;
    QString FDadosAdicionais;
    QString FContinuacao;
    QImage FLogo;
};
