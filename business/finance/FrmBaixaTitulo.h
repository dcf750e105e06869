#pragma once

#include "TituloFinanceiro.h"

#include "FrmFinanceiro.h"

#include <functional>

class Dataset;
class QPushButton;
class TDBEdit;
class TIDBEditDialog;

// Settlement and reversal of one title at a time: locate it, type the payment, settle; or reverse a
// settled one. The writing is TBaixaTitulo's; this screen asks and tells.
class TFrmBaixaTitulo : public TFrmFinanceiro {
    Q_OBJECT
public:
    TFrmBaixaTitulo(const TTipoTitulo& tipo, QWidget* parent);
    ~TFrmBaixaTitulo() override;

    void btnLocalizarClick();
    void btnBaixarClick();
    void btnCancelarClick();
    void btnEstornarClick();

    QPushButton* btnLocalizar;
    QPushButton* btnBaixar;
    QPushButton* btnCancelar;
    QPushButton* btnEstornar;
    QPushButton* btnSair;
    TDBEdit* edtDataPagto;
    TDBEdit* edtValorPago;
    TIDBEditDialog* dbEditConta;
    TIDBEditDialog* dbDlgProcurar;
    Dataset* db_Titulo;

private:
    bool TituloAberto() const;
    // Runs a settlement or reversal; one refused because another user changed the title since this screen
    // read it shows the title as it now is and says so (false).
    bool GravarNoTituloGravado(const std::function<void()>& gravar);
    void AtualizarLegenda();
    QString Legenda(const QString& estado) const;
    const TTipoTitulo& FTipo;
};

class TFrmCtaReceberBaixas : public TFrmBaixaTitulo {
    Q_OBJECT
public:
    explicit TFrmCtaReceberBaixas(QWidget* parent = nullptr) : TFrmBaixaTitulo(TituloReceber, parent) {}
};

class TFrmCtaPagarBaixas : public TFrmBaixaTitulo {
    Q_OBJECT
public:
    explicit TFrmCtaPagarBaixas(QWidget* parent = nullptr) : TFrmBaixaTitulo(TituloPagar, parent) {}
};
