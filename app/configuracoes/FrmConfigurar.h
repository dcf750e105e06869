/*
 * Declares a settings widget that owns one TConfiguracaoEmpresa and lays its columns out as tabbed
 * forms of data-aware edits. Its buttons, labels and secret-entry edits are public pointers that
 * start null, and its click handlers are public as well, so they can be called directly without
 * pressing a widget. Private builders assemble the pages, the form groups, each row and the button
 * bar. FEdits, FPaginas and FFormularios keep what was built so that later lookups such as Edit
 * can find it.
 */
#pragma once

#include "ConfiguracaoEmpresa.h"

#include <QHash>
#include <QWidget>

#include <memory>

class QFormLayout;
class QLabel;
class QLayout;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QToolButton;
class QVBoxLayout;
class TDBEdit;
class TDBRadioGroup;
class TIDBEditDialog;

// "Configuração do Sistema": the current company's settings, over TConfiguracaoEmpresa.
class TFrmConfigurar : public QWidget {
    Q_OBJECT
public:
    explicit TFrmConfigurar(QWidget* parent = nullptr);
    ~TFrmConfigurar() override;

    // Dereferences FConfig with no null check, so both this accessor and NovoCadastro require the
    // settings object to exist already.
    TConfiguracaoEmpresa& Configuracao() const { return *FConfig; }
    bool NovoCadastro() const { return FConfig->NovoCadastro(); }
    QString FTipoDANFE;

    QTabWidget* PageControl = nullptr;
    QPushButton* btnGravar = nullptr;
    QPushButton* btnCancelar = nullptr;
    QPushButton* btnCadastrarEmpresa = nullptr;
    QToolButton* btnCertificado = nullptr;
    QToolButton* btnNumSerie = nullptr;
    QPushButton* btnLogoPrincipal = nullptr;
    QPushButton* btnLogoNFe = nullptr;
    QPushButton* btnExportarChave = nullptr;
    QPushButton* btnImportarChave = nullptr;
    QPushButton* btnTestarEmail = nullptr;
    QLineEdit* edtSenhaCertificado = nullptr;
    QLineEdit* edtSenhaEmail = nullptr;
    QLineEdit* edtRaizesConfiaveis = nullptr;
    QToolButton* btnRaizesConfiaveis = nullptr;
    QLabel* lblCertificado = nullptr;
    QLabel* imgPrincipal = nullptr;
    QLabel* imgNFe = nullptr;

    // A data-aware edit by its column.
    TDBEdit* Edit(const QString& coluna) const;

    void FormShow();
    void btnGravarClick();
    void btnCancelarClick();
    void btnCadastrarEmpresaClick();
    // The certificate file chosen (the dialog's answer, or a path given by a test).
    void DefinirCertificado(const QString& arquivo);
    void btnNumSerieClick();
    void DefinirLogo(const QString& coluna, const QString& arquivo);
    void LimparLogo(const QString& coluna);
    void MostrarCertificado();
    void btnTestarEmailClick();
    // The seat's secret key, to and from a file chosen by the user.
    void ExportarChave(const QString& destino);
    void ImportarChave(const QString& origem);

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    // The layout, part by part.
    void Montar();
    QFormLayout* Formulario(int pagina, const QString& grupo);
    void MontarLinha(QFormLayout* f, const QString& rotulo, const QString& coluna, TDBEdit* e);
    void MontarCertificado(QFormLayout* f, const QString& rotulo, TDBEdit* local);
    void MontarRaizes(QFormLayout* f);
    QWidget* MontarImagens();
    QLayout* MontarBotoes();
    void MostrarSegredos();
    void MostrarImagens();
    void GuardarSegredosDigitados();
    void Fechar();

    // The form is the only owner of the settings object, which is released together with the form.
    std::unique_ptr<TConfiguracaoEmpresa> FConfig;
    QList<TDBEdit*> FEdits;
    QList<QVBoxLayout*> FPaginas;
    QHash<QString, QFormLayout*> FFormularios;
    bool FMostrada = false;
    bool FFechada = false;
};
