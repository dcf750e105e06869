#include "FrmStatusNFe.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

TFrmStatusNFe::TFrmStatusNFe(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("FrmStatusNFe"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    LblBarraTitulo = new QLabel(QStringLiteral("[...]"), this);
    LblBarraTitulo->setObjectName(QStringLiteral("LblBarraTitulo"));
    LblBarraTitulo->setStyleSheet(
        QStringLiteral("background:#008080; color:white; font-weight:bold; padding:6px;"));
    lblStatus = new QLabel(QStringLiteral("..."), this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    lblStatus->setAlignment(Qt::AlignCenter);
    lblStatus->setMinimumSize(380, 60);
    layout->addWidget(LblBarraTitulo);
    layout->addWidget(lblStatus);
}

void MostrarJanelaStatusNFe(const QString& titulo, const QString& status, bool mostrar) {
    static QPointer<TFrmStatusNFe> janela;
    if (mostrar) {
        if (!janela) janela = new TFrmStatusNFe(QApplication::activeWindow());
        janela->LblBarraTitulo->setText(titulo);
        janela->lblStatus->setText(status);
        janela->adjustSize();
        if (QWidget* dono = janela->parentWidget())
            janela->move(dono->geometry().center() - janela->rect().center());
        janela->show();
        janela->raise();
    } else if (janela) {
        janela->close();
    }
}
