#pragma once

#include "DataModules.h"

#include <QMainWindow>
#include <QPointer>

#include <functional>
#include <memory>

class Connection;
class EDatabaseError;
struct ConnectionParams;
class Dataset;
class QDialog;
class QDockWidget;
class QLabel;
class QMdiArea;
class QToolButton;
class TFrmDashboardGrafico;
class TMenuLateral;
struct TComando;

// The main window: owner of the connection and the data modules, parent of every child screen. Its
// creation runs the first half of the start-up (FormCreate), its first showing the second (FormShow).
class TFrmPrincipal : public QMainWindow {
    Q_OBJECT
public:
    // The login dialog, shown modally by the start-up; true when a user logged in.
    using TLogin = std::function<bool(QWidget* dono)>;
    static void RegistrarLogin(TLogin login);

    explicit TFrmPrincipal(QWidget* parent = nullptr);
    ~TFrmPrincipal() override;

    QLabel* lblEmpresa = nullptr;
    QLabel* lblUsuario = nullptr;
    QMdiArea* AreaTelas = nullptr;
    QDockWidget* MenuLateral = nullptr;
    TMenuLateral* PnlMenu = nullptr;
    QToolButton* sbConfig = nullptr;
    QToolButton* btnMenu = nullptr; // "SISTEMA TESSALY": collapses or widens the side menu
    QToolButton* Image4 = nullptr;  // the title bar's close icon

    Connection* DBConexao() const { return FConexao.get(); }
    Dataset* db_empresa() const { return FEmpresa.get(); }
    bool FDirPrincipal = true;
    bool FErroConectaDB = false;

    void FormCreate();
    void FormShow();
    void Image4Click();
    // SIGTERM or the session's log-out: pending edits of the open screens are cancelled, nothing is
    // asked, and the window closes as any close does (screens, data modules, connection, way out).
    void EncerrarSemPerguntar();
    void AbrirEmpresa();
    void SetarEmpresa();
    void VerificacoesFinais();
    void ChecarPastas();
    static void CriarPastas();
    // First run: with no issuer row, offers the settings screen and locks the menu to it. Returns false
    // when the start-up must stop there.
    bool ChecarEmitente();
    void ConectarBanco();
    // A database an earlier version made, lacking what this one needs, stops the start-up before anything
    // is written to it, naming what it lacks and the script that adds it. Returns false then.
    bool ChecarVersaoBanco();
    void ExecutarLogin();
    // Runs a side-menu command: checks the user's right to it and opens its screen.
    void ExecutarComando(const TComando& comando);
    // Closes and frees an open charts window.
    void FecharGraficos();
    TFrmDashboardGrafico* Graficos() const;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void MontarTela();
    void MostrarPastaInexistente(const QString& caminho);
    // Stops the start-up with the "[Fechando sistema]" notice: what is wrong and what to do.
    void FecharInicio(const QString& motivo, const QString& sugestao);
    // The steps of FormShow, which stops the start-up when one of them fails.
    void ExecutarInicio();
    // The opening failures the user can mend in the INI file, as a sentence; empty for the others.
    static QString MotivoFalhaConexao(const EDatabaseError& erro, const ConnectionParams& parametros);
    void FormClose();

    std::unique_ptr<Connection> FConexao;
    std::unique_ptr<Dataset> FEmpresa;
    std::unique_ptr<TDataModules> FDataModules;
    QPointer<QDialog> FSobre;
    QPointer<TFrmDashboardGrafico> FGraficos;
    bool FMostrada = false;
    bool FFechando = false;
};
