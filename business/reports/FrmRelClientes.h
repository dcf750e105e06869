#pragma once

#include "FrmRelatorioFiltro.h"
#include "RelatoriosCadastro.h"

class QComboBox;

// "Relatórios Clientes/Fornecedores": the customer listings or the supplier listings, by the kind the
// menu command gives ("CLIENTE" or "FORNECEDOR", the property fTipoRelatorio).
class TFrmRelClientes : public TFrmRelatorioFiltro {
    Q_OBJECT
public:
    explicit TFrmRelClientes(QWidget* dono = nullptr);

    // Shows the inputs of one party kind.
    void DefinirTipo(const QString& tipo);
    TFiltroCadastro Filtro() const;
    std::unique_ptr<TRelatorioListagem> CriarRelatorio() override;

    QButtonGroup* RadioG;
    QButtonGroup* RadioGForn;
    QButtonGroup* RadioGroupOrdenar;
    TFiltroCodigo Cliente, Vendedor;
    QCheckBox* chkCidades;
    QLineEdit* EditCidade;
    QCheckBox* chkEstados;
    QComboBox* EditEstado;
    QGroupBox *BoxCidades, *BoxEstados, *bxRepresentante, *BoxClientes;

protected:
    bool event(QEvent* e) override;

private:
    void RadioGClick();
    bool FFornecedores = false;
};
