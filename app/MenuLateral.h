#pragma once

#include <QToolButton>
#include <QWidget>

#include <map>

class QFrame;
struct TComando;

// A side-menu button: a caption wider than the button is shown cut with "…", and the whole caption is
// then its tooltip. text() stays the whole caption (the menu rights match it).
class TBotaoMenu : public QToolButton {
public:
    using QToolButton::QToolButton;
    QString TextoVisivel() const;
    // The caption shown when the whole one does not fit (the collapsed menu's group buttons).
    void SetLegendaCurta(const QString& curta) { FCurta = curta; }

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void AtualizarDica();
    QString FCurta;
};

// The collapsible side menu: five group buttons, each folding out its panel of command buttons.
// Every command button carries tag 1 and its caption, which the menu rights match.
class TMenuLateral : public QWidget {
    Q_OBJECT
public:
    static constexpr int LarguraAberta = 200;
    static constexpr int LarguraFechada = 46;

    explicit TMenuLateral(QWidget* parent = nullptr);

    // Folds every sub-menu panel whose name differs from nome (an empty name folds them all).
    void SubMenuExpandido(const QString& nome);
    void ExpandirMenus();
    // The title bar's toggle: open becomes collapsed, anything else open; folds all, hides the marker.
    void AlternarMenu();
    void Recolher() { Largura(LarguraFechada); }
    void ClicarGrupo(const QString& legenda);

    QFrame* Painel(const QString& nome) const;
    QToolButton* Botao(const QString& nome) const;
    QWidget* pnlLateral = nullptr;

signals:
    void ComandoAcionado(const TComando* comando);

private:
    void Largura(int largura);
    std::map<QString, QFrame*> FPaineis;
    std::map<QString, QToolButton*> FGrupos;
};
