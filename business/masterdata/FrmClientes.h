#pragma once

#include "BuscaCEP.h"
#include "business/parceiros/FrmRegistro.h"

#include <QByteArray>

class QLabel;
class QPushButton;
class QTextEdit;
class TDBGrade;

// Customers of one person kind ("F" or "J", handed over by the side menu through GTipoCliente): the
// kind's registration page, the history of the current company's orders and receivables, the
// postal-code look-up, the photo and the duplicate-document check.
class TFrmClientes : public TFrmRegistro {
    Q_OBJECT
public:
    explicit TFrmClientes(QWidget* parent = nullptr);
    ~TFrmClientes() override;

    void FormCreate() override;
    void Iniciar();
    void NovoRegistro(Dataset& ds) override;
    void FrmFrameBotoes1SpbAdicionarClick() override;
    void FrmFrameBotoes1SpbCancelarClick() override;
    void FrmFrameBotoes1SpbExcluirClick() override;
    void FrmFrameBotoes1SpbProcurarClick() override;
    // The printed history of the customer on screen.
    void FrmFrameBotoes1SpbImprimirClick();
    // Leaving the CPF/CNPJ edit: a document another customer of the kind holds shows that customer,
    // asking first when there is typing to lose.
    void DocumentoSaida();
    void CEPSaida() override;
    void btnEmailClick();
    void btnDicasClick();
    void AdicionarFoto(const QString& arquivo);
    void LimparFoto();
    void MostrarHistorico();
    void FecharHistorico();

    QString FDefineTipoCliente;
    TBuscaCEP BuscaCEP;
    QWidget* tabCadastro;
    QWidget* tabHistorico;
    QLabel* lblFoto;
    QPushButton* btnEmail;
    QPushButton* btnFotoAdicionar;
    QPushButton* btnFotoLimpar;
    Dataset* db_Pedido;
    Dataset* db_ctareceber;
    TDBGrade* gridPedidos;
    TDBGrade* gridReceber;
    QList<QLabel*> lblResumo;

protected:
    void closeEvent(QCloseEvent* e) override;
    // Esc closes the screen from the registration page and cancels from the history page.
    void keyPressEvent(QKeyEvent* e) override;

private:
    // FOTO set to the picture's bytes (none: cleared).
    void DefinirFoto(const QByteArray& bytes);
    void MostrarFoto();
    // A seller chosen while editing brings its region.
    void VendedorMudou(int campo);
};
