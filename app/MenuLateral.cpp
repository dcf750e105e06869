/*
 * Builds the collapsible side menu from the group and command tables, and paints its buttons with
 * captions fitted to their width. For each group the constructor adds a bold group button and then
 * a panel of command buttons. Each panel starts at height zero, so all begin folded. Clicking a
 * group widens the menu, folds the other panels, moves the marker strip beside that group and
 * toggles its panel. Command clicks are sent on as ComandoAcionado, carrying a pointer into the
 * command table.
 */
#include "MenuLateral.h"

#include "Comandos.h"

#include <algorithm>

#include <QEvent>
#include <QFrame>
#include <QStyleOptionToolButton>
#include <QStylePainter>
#include <QVBoxLayout>

QString TBotaoMenu::TextoVisivel() const {
    QStyleOptionToolButton opt;
    initStyleOption(&opt);
    // What the style adds around the text: padding, border and its own margins.
    const int moldura = style()->sizeFromContents(QStyle::CT_ToolButton, &opt, QSize(0, 0), this).width();
    // The room for text is the button's width minus what the style adds around empty contents. For
    // example, a 198-wide button whose style adds 16 leaves 182 pixels, and the result is clamped
    // at 0.
    const int cabe = std::max(0, width() - moldura);
    // The full caption, elided at the right if needed, is used when no short caption is set or
    // when the full one fits. Only a too-wide caption that has a short form switches to it.
    if (FCurta.isEmpty() || fontMetrics().horizontalAdvance(text()) <= cabe)
        return fontMetrics().elidedText(text(), Qt::ElideRight, cabe);
    // Too narrow for the caption (the collapsed menu): its short form, never an empty strip.
    return FCurta;
}

void TBotaoMenu::paintEvent(QPaintEvent*) {
    QStylePainter pintor(this);
    QStyleOptionToolButton opt;
    initStyleOption(&opt);
    // Only the painted text is replaced; text() still holds the whole caption.
    opt.text = TextoVisivel();
    pintor.drawComplexControl(QStyle::CC_ToolButton, opt);
}

void TBotaoMenu::resizeEvent(QResizeEvent* e) {
    QToolButton::resizeEvent(e);
    AtualizarDica();
}

// The style sheet may change the font (bold group captions) after the button has its size.
void TBotaoMenu::changeEvent(QEvent* e) {
    QToolButton::changeEvent(e);
    if (e->type() == QEvent::FontChange || e->type() == QEvent::StyleChange) AtualizarDica();
}

void TBotaoMenu::AtualizarDica() {
    // The tooltip carries the full caption only when the painted text differs from it, so a
    // caption that fits has no tooltip.
    setToolTip(TextoVisivel() == text() ? QString() : text());
}

TMenuLateral::TMenuLateral(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("PnlMenu"));
    setAttribute(Qt::WA_StyledBackground);
    // Group buttons are matched by their grupo property. Their bold font therefore arrives through
    // the style sheet, and changeEvent refreshes their tooltips when it does.
    setStyleSheet(QStringLiteral(
        "#PnlMenu { background: #1f2d3a; } QToolButton { color: white; background: transparent; border: "
        "none; "
        "text-align: left; padding: 4px 8px; } QToolButton:hover { background: #008080; } "
        "QToolButton:disabled { color: #6c7a86; } QToolButton[grupo=\"true\"] { font-weight: bold; padding: "
        "4px 4px; }"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (const TGrupoMenu& g : GruposMenu()) {
        const QString legenda = QString::fromUtf8(g.legenda);
        auto* grupo = new TBotaoMenu(this);
        grupo->setObjectName(QStringLiteral("btn") + legenda);
        grupo->setText(legenda);
        grupo->setProperty("grupo", true);
        // Group buttons are 198 wide when the menu is open. Largura restores this width after a
        // collapse.
        grupo->setFixedSize(198, 55);
        grupo->SetLegendaCurta(QString::fromUtf8(g.curta));
        grupo->setToolButtonStyle(Qt::ToolButtonTextOnly);
        layout->addWidget(grupo);
        FGrupos[legenda] = grupo;

        auto* painel = new QFrame(this);
        painel->setObjectName(QString::fromLatin1(g.painel));
        // The open height is kept as a property because the panel's fixed height stays zero while
        // it is folded. ClicarGrupo reads this value back.
        painel->setProperty("alturaAberta", g.altura);
        painel->setFixedHeight(0);
        auto* lp = new QVBoxLayout(painel);
        lp->setContentsMargins(12, 0, 0, 0);
        lp->setSpacing(0);
        for (const TComando& c : ComandosMenu()) {
            if (qstrcmp(c.grupo, g.legenda) != 0) continue;
            auto* botao = new TBotaoMenu(painel);
            botao->setObjectName(QString::fromLatin1(c.botao));
            botao->setText(QString::fromUtf8(c.legenda));
            // Tag 1 marks command buttons for the rights code, which enables or disables them by
            // caption.
            botao->setProperty("tag", 1);
            botao->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
            lp->addWidget(botao);
            // The lambda keeps a pointer into the ComandosMenu table, so that table must outlive
            // the menu.
            connect(botao, &QToolButton::clicked, this, [this, cmd = &c] { emit ComandoAcionado(cmd); });
        }
        lp->addStretch();
        layout->addWidget(painel);
        FPaineis[painel->objectName()] = painel;
        connect(grupo, &QToolButton::clicked, this, [this, legenda] { ClicarGrupo(legenda); });
    }
    layout->addStretch();
    // The marker sits outside the layout, so move() can place it freely over the group buttons.
    pnlLateral = new QWidget(this);
    pnlLateral->setObjectName(QStringLiteral("pnlLateral"));
    pnlLateral->setStyleSheet(QStringLiteral("background: #00b3b3;"));
    pnlLateral->setFixedSize(5, 55);
    pnlLateral->hide();
    setFixedWidth(LarguraAberta);
}

QFrame* TMenuLateral::Painel(const QString& nome) const {
    auto it = FPaineis.find(nome);
    return it == FPaineis.end() ? nullptr : it->second;
}

QToolButton* TMenuLateral::Botao(const QString& nome) const {
    return findChild<QToolButton*>(nome);
}

void TMenuLateral::SubMenuExpandido(const QString& nome) {
    for (auto& [n, painel] : FPaineis)
        if (n != nome) painel->setFixedHeight(0);
}

void TMenuLateral::ExpandirMenus() {
    // Only a collapsed menu is widened; an open one is left as it is.
    if (maximumWidth() == LarguraFechada) Largura(LarguraAberta);
}

void TMenuLateral::AlternarMenu() {
    Largura(maximumWidth() == LarguraAberta ? LarguraFechada : LarguraAberta);
    SubMenuExpandido(QString());
    pnlLateral->hide();
}

void TMenuLateral::Largura(int largura) {
    setFixedWidth(largura);
    // Collapsed, a group button is as wide as the menu and shows its short caption, the whole one as
    // its tooltip; open, it shows the caption.
    for (auto& [legenda, grupo] : FGrupos)
        grupo->setFixedWidth(largura == LarguraFechada ? largura : 198);
}

void TMenuLateral::ClicarGrupo(const QString& legenda) {
    const auto grupo = FGrupos.find(legenda);
    // A caption that names no group does nothing.
    if (grupo == FGrupos.end()) return;
    QString nomePainel;
    for (const TGrupoMenu& g : GruposMenu())
        if (legenda == QString::fromUtf8(g.legenda)) nomePainel = QString::fromLatin1(g.painel);
    QFrame* painel = Painel(nomePainel);
    ExpandirMenus();
    SubMenuExpandido(nomePainel);
    pnlLateral->move(0, grupo->second->y());
    pnlLateral->show();
    pnlLateral->raise();
    // Acts as a toggle. A folded panel (maximum height 0) opens to its stored height, and an open
    // one folds. SubMenuExpandido skipped this panel, so its own state decides which happens.
    painel->setFixedHeight(painel->maximumHeight() <= 0 ? painel->property("alturaAberta").toInt() : 0);
}
