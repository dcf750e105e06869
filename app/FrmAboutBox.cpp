/*
 * Builds the about dialog: a bold, enlarged title, a form with the program's version and the Qt
 * version with the build's pointer width, and an Ok button that accepts. The version label stays
 * empty until the dialog is shown.
 */
#include "FrmAboutBox.h"

#include "VersaoPrograma.h"

#include <QApplication>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QSysInfo>
#include <QVBoxLayout>

QString TextoVersaoSistema() {
    // The version is read from the file of the running executable each time this is called, with a
    // fixed suffix appended.
    return ObterVersaoArquivo(QCoreApplication::applicationFilePath()) + QStringLiteral(" (Janeiro/2021)");
}

TFrmAboutBox::TFrmAboutBox(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FrmAboutBox"));
    setWindowTitle(QStringLiteral("Sistema ") + QApplication::applicationDisplayName());
    auto* raiz = new QVBoxLayout(this);
    auto* titulo = new QLabel(QStringLiteral("Sistema para Comércio"), this);
    QFont fonte = titulo->font();
    fonte.setBold(true);
    fonte.setPointSize(fonte.pointSize() + 4);
    titulo->setFont(fonte);
    raiz->addWidget(titulo);
    auto* f = new QFormLayout;
    lblVersaoSistema = new QLabel(this);
    lblVersaoSistema->setObjectName(QStringLiteral("lblVersaoSistema"));
    // qVersion() gives the Qt library loaded at run time, and QSysInfo::WordSize gives the pointer
    // width in bits, for example 64 on a 64-bit build.
    lblBancoDados = new QLabel(QStringLiteral("C++ / Qt %1 | Firebird 3.0 (%2 bits)")
                                   .arg(QLatin1String(qVersion()))
                                   .arg(QSysInfo::WordSize),
                               this);
    f->addRow(QStringLiteral("Versão:"), lblVersaoSistema);
    f->addRow(QStringLiteral("Linguagem | Banco de Dados:"), lblBancoDados);
    raiz->addLayout(f);
    btnOk = new QPushButton(QStringLiteral("Ok"), this);
    raiz->addWidget(btnOk, 0, Qt::AlignRight);
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
}

void TFrmAboutBox::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Filled on every show rather than in the constructor, so a dialog that is kept and shown
    // again reads the version again.
    lblVersaoSistema->setText(TextoVersaoSistema());
}
