/*
 * Builds the frameless start-up splash and lets the start-up report its progress through
 * StatusSplash, which writes into the splash's status label only while the global FrmSplash still
 * points at a live window.
 */
#include "FrmSplash.h"

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>

QPointer<TFrmSplash> FrmSplash;

TFrmSplash::TFrmSplash(QWidget* parent) : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("FrmSplash"));
    // Deleting on close is what nulls the FrmSplash guard, so StatusSplash turns into a no-op
    // afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setStyleSheet(QStringLiteral("TFrmSplash { background: #008080; } QLabel { color: white; }"));
    auto* layout = new QVBoxLayout(this);
    auto* titulo = new QLabel(QStringLiteral("Sistema para Comércio"), this);
    titulo->setStyleSheet(QStringLiteral("font-size: 20pt; font-weight: bold;"));
    auto* subtitulo = new QLabel(QStringLiteral("NF-e | NFC-e | SAT"), this);
    lblStatus = new QLabel(this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    layout->addWidget(titulo);
    layout->addWidget(subtitulo);
    layout->addStretch();
    layout->addWidget(lblStatus);
    resize(420, 220);
}

void StatusSplash(const QString& texto) {
    if (!FrmSplash) return;
    FrmSplash->lblStatus->setText(QLatin1Char('[') + texto.trimmed() + QLatin1Char(']'));
    QApplication::processEvents();
}
