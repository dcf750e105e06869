/*
 * Builds a frameless, non-modal status window of fixed size: a 48-pixel teal title panel painted
 * by hand over a sunken label that takes the rest of the height. MostrarJanelaStatusNFe keeps at
 * most one such window, holding it in a static QPointer; a close deletes it and clears that
 * pointer, so the next call that shows it builds a fresh one over whichever window is then active.
 */
#include "FrmStatusNFe.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace {

// Used both as the panel's fill and as the rounded rectangle's brush, so only the dotted outline
// stands out from the background.
const QColor GTeal(0, 128, 128);

// The title panel: teal, with a teal rounded rectangle outlined by a dotted pen inside it.
class TPainelTitulo : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillRect(rect(), GTeal);
        p.setPen(QPen(Qt::black, 1, Qt::DotLine));
        p.setBrush(GTeal);
        // The 3.5-pixel inset puts the one-pixel antialiased pen on pixel centres; on the 828x48
        // panel the outline runs from (3.5, 3.5) to (824.5, 44.5).
        p.drawRoundedRect(QRectF(rect()).adjusted(3.5, 3.5, -3.5, -3.5), 10, 10);
    }
};

// The fonts the window is drawn in, or the nearest of their kind where they are not installed.
QFont Fonte(const QString& familia, QFont::StyleHint tipo, int pixels) {
    // When the family is not installed, the style hint lets Qt pick a substitute of the same kind.
    QFont f(familia);
    f.setStyleHint(tipo);
    f.setPixelSize(pixels);
    return f;
}

} // namespace

TFrmStatusNFe::TFrmStatusNFe(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("FrmStatusNFe"));
    // A close deletes the window, which turns the QPointer in MostrarJanelaStatusNFe null.
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(828, 130);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    pnTitulo = new TPainelTitulo(this);
    pnTitulo->setObjectName(QStringLiteral("pnTitulo"));
    pnTitulo->setFixedHeight(48);
    auto* titulo = new QVBoxLayout(pnTitulo);
    LblBarraTitulo = new QLabel(QStringLiteral("[...]"), pnTitulo);
    LblBarraTitulo->setObjectName(QStringLiteral("LblBarraTitulo"));
    LblBarraTitulo->setAlignment(Qt::AlignCenter);
    LblBarraTitulo->setFont(Fonte(QStringLiteral("Consolas"), QFont::Monospace, 16));
    LblBarraTitulo->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    titulo->addWidget(LblBarraTitulo);
    layout->addWidget(pnTitulo);

    pnMensagens = new QWidget(this);
    pnMensagens->setObjectName(QStringLiteral("pnMensagens"));
    auto* mensagens = new QVBoxLayout(pnMensagens);
    mensagens->setContentsMargins(4, 4, 4, 4);
    lblStatus = new QLabel(QStringLiteral("..."), pnMensagens);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    lblStatus->setAlignment(Qt::AlignCenter);
    lblStatus->setWordWrap(true);
    // A lowered panel.
    lblStatus->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    lblStatus->setFont(Fonte(QStringLiteral("Segoe UI"), QFont::SansSerif, 15));
    lblStatus->setStyleSheet(QStringLiteral("color: black;"));
    mensagens->addWidget(lblStatus);
    // The stretch hands the messages panel all the height left below the title, 130 less 48.
    layout->addWidget(pnMensagens, 1);
}

void MostrarJanelaStatusNFe(const QString& titulo, const QString& status, bool mostrar) {
    static QPointer<TFrmStatusNFe> janela;
    if (mostrar) {
        // The parent is chosen only when the window is created; later calls reuse it even if
        // another window has become active since. With no active window, the window has no parent
        // and is not centred.
        if (!janela) janela = new TFrmStatusNFe(QApplication::activeWindow());
        janela->LblBarraTitulo->setText(titulo);
        janela->lblStatus->setText(status);
        // Centred on the window it belongs to.
        if (QWidget* dono = janela->parentWidget())
            janela->move(dono->geometry().center() - janela->rect().center());
        janela->show();
        janela->raise();
    } else if (janela) {
        // A hide would keep the window alive; close deletes it, and the next show rebuilds it.
        janela->close();
    }
}
