#pragma once

#include "platform/ui/crudsimples/FrmCrudSimples.h"

class TDBGrade;

// Payment forms with their instalment day terms ("Prazos"), which the instalment generation reads.
class TFrmFormaPagto : public TFrmCrudSimples {
    Q_OBJECT
public:
    explicit TFrmFormaPagto(QWidget* parent = nullptr);

    void FormCreate() override;
    void FormClose() override;
    void FrmFrameBotoes1SpbSalvarClick() override;
    void dbTabelaNewRecord(Dataset& ds) override;
    // Entering the terms grid: a payment form being typed is stored first, so that it has its code.
    void dbGridPrazosEnter();
    void dbDiasBeforePost(Dataset& ds);
    // Removes the selected term, after the confirmation.
    void ExcluirPrazo();

    TDBEdit* EditDesconto;
    TDBEdit* EditAcrescimo;
    TDBEdit* EditVencimentoDia;
    TDBEdit* EditParcelaMinima;
    TDBRadioGroup* rgTipoPagamento;
    TDBRadioGroup* rgArredondar;
    TDBGrade* dbGridPrazos;
    Dataset* dbDias;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void AbrirPrazos();
};
