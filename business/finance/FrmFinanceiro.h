#pragma once

#include <QWidget>

#include <functional>

class Dataset;
class QTabWidget;
class QVBoxLayout;
class TDBGrade;
class TFrmFrameBarra;
class TFrmFrameBotoes;
class TIDBEditDialog;
class TCamposTela;
class QGridLayout;

// What the finance screens share: the title bar on top, Esc closes, closing runs the screen's own
// clean-up inside the guard, a hidden search dialog on the session's connection, and a button bar whose
// state follows its dataset (closing with that dataset's record typed into asks first).
class TFrmFinanceiro : public QWidget {
    Q_OBJECT
public:
    TFrmFinanceiro(const QString& nome, const QString& legenda, const QString& titulo, QWidget* parent);
    ~TFrmFinanceiro() override;

    TFrmFrameBarra* FrmFrameBarra1;

protected:
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    TIDBEditDialog* CriarPesquisa(const QString& nome);
    TFrmFrameBotoes* CriarBotoes(Dataset* dataset);
    // Two pages: a read-only grid of the records, whose double click runs `duploClique`, and the page
    // where one record is edited. Returns the grid.
    TDBGrade* CriarPaginas(const QString& edicao, std::function<void()> duploClique);
    // The fields of a one-record screen, made on the first call: labelled fields on the left, lists of
    // values in a column beside them, scrolling above the button bar when the display is short.
    TCamposTela AreaCampos(Dataset* dataset);
    QTabWidget* PageControl = nullptr;
    QWidget* tabRegistros = nullptr;
    QWidget* tabEdicao = nullptr;
    QVBoxLayout* FLayoutTela;
    std::function<void()> AoFechar;

private:
    QGridLayout* FGradeCampos = nullptr;
    QGridLayout* FGradeListas = nullptr;
};
