#pragma once

#include <QDate>
#include <QDialog>

class QBoxLayout;
class QCheckBox;
class QGridLayout;
class QGroupBox;
class QLineEdit;
class QRadioButton;
class QButtonGroup;
class TIDBEditDialog;
class TRelatorioListagem;

// The filter screen of the listing-report pattern: a title bar, the period, code filters with their
// "Todos" boxes, radio groups, and "Imprimir"/"Sair" (Esc closes). Its inputs keep their values between
// runs; "Imprimir" reads them and runs the report the screen builds from them (preview, print, PDF).
class TFrmRelatorioFiltro : public QDialog {
    Q_OBJECT
public:
    // A code filter: the "Todos" box and the lookup edit it disables.
    struct TFiltroCodigo {
        QCheckBox* Todos = nullptr;
        TIDBEditDialog* Edit = nullptr;
        // The typed code, trimmed; empty while "Todos" is ticked (no filter).
        QString Codigo() const;
    };

    // Reads the period and builds the chosen report; null when the chosen kind has none. Raises
    // EVeloraErro for a date that does not read.
    virtual std::unique_ptr<TRelatorioListagem> CriarRelatorio() = 0;
    // "Imprimir": the report's preview, any error shown.
    void Btn_ImprimirClick();

    QLineEdit* MskDataIni = nullptr;
    QLineEdit* MskDataFim = nullptr;
    QGroupBox* GrupoPeriodo = nullptr;

protected:
    TFrmRelatorioFiltro(QWidget* dono, const QString& titulo, const QString& objeto);

    // The parts a screen is made of, in the order it adds them.
    void Periodo(const QString& titulo, int diasAntes, int diasDepois);
    TFiltroCodigo Codigo(const QString& grupo, const QString& todos, const QString& legenda,
                         const QString& sql, const QString& retorno, const QString& pesquisa,
                         const QString& inicial);
    // The cash account of the session's company, and the bank account (its group's caption given).
    TFiltroCodigo ContaCaixaDaEmpresa(const QString& inicial);
    TFiltroCodigo ContaCorrente(const QString& grupo, const QString& inicial);
    QButtonGroup* Opcoes(const QString& titulo, const QStringList& itens, const QString& objeto);
    // A box of the screen's own, below the others.
    void Adicionar(QWidget* caixa);
    QDate DataIni() const;
    QDate DataFim() const;

    void keyPressEvent(QKeyEvent* evento) override;
    // First shown at the size of its contents (bounded by the display), not at two thirds of the display.
    void showEvent(QShowEvent* evento) override;

private:
    bool FDimensionado = false;
    // Boxes go in two columns, each to the shorter one, inside a scroll area above the buttons.
    void Colocar(QWidget* caixa);
    QBoxLayout* FColunas[2] = {nullptr, nullptr};
};
