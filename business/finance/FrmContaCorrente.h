#pragma once

#include "platform/ui/crudsimples/FrmCrudSimples.h"

class QGroupBox;
class QLabel;

// The company's bank accounts and, per account, the boleto settings the boleto screens read.
class TFrmContaCorrente : public TFrmCrudSimples {
    Q_OBJECT
public:
    explicit TFrmContaCorrente(QWidget* parent = nullptr);
    ~TFrmContaCorrente() override;

    void FormCreate() override;
    void FormClose() override;
    void FrmFrameBotoes1SpbAdicionarClick() override;
    void FrmFrameBotoes1SpbSalvarClick() override;
    void FrmFrameBotoes1SpbCancelarClick() override;
    void tabDetalheShow() override;
    // Entering the group "Configurar Boleto Bancário" while the account is being typed: the settings take
    // the account's data as typed, and nothing is written. Gravar writes the account and its settings
    // together; Cancelar discards both; leaving the group keeps what was typed.
    void gbBoletoEnter();

    TIDBEditDialog* dbEditBanco;
    QGroupBox* gbBoleto;
    QLabel* lblCodigoBeneficiario;
    Dataset* dbBoleto;
    int FContaAtual = 0;
    // Application-wide signal: dropped in the destructor, before the child widgets go and move the focus.
    QMetaObject::Connection FFocoGrupo;

private:
    void ContaAtualDaLinha();
    QString NomeBanco() const;
    // The beneficiary's code labelled as the settings' bank calls it.
    void RotularCodigo();
    // Boleto settings typed and not yet written.
    bool BoletoDigitado() const;
};
