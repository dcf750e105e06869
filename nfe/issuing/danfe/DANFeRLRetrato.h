#pragma once

#include "nfe/issuing/danfe/DANFeRL.h"
#include "nfe/issuing/danfe/DesenhoDANFeRL.h"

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
    void Secao(TBanda& b, double y, const QString& titulo);
    // Page 1 only; a footer also frees its room on the later pages.
    void SoPrimeiraPagina(TBanda& b);

    TDesenhoDANFeRL FDesenho{fpDANFe, fpAuxDiferencaPDF, {}};
    int FNumItem = 0;
    int FAltura = 30;        // boxed rows of the header blocks
    double FLarguraQtd = 45; // item value columns, as the discount column leaves them
    double FXUnitario = 405, FXTotal = 455, FLarguraTotal = 52;
    bool FColunaDesconto = true;
    QString FDadosAdicionais;
    QString FContinuacao;
    QImage FLogo;
};
