/*
 * Asks the logged-in user to type their password again before an action goes ahead. The name field
 * is pre-filled with the current user, and Ok accepts only when the typed password matches the
 * stored one, case aside. Cancelar rejects. The name field takes no part in the check.
 */
#include "FrmAutenticarAcao.h"

#include "Global.h"
#include "Usuario.h"
#include "platform/ui/Mensagens.h"

#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFrmAutenticarAcao::TFrmAutenticarAcao(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FrmAutenticarAcao"));
    setWindowTitle(QStringLiteral("Assinatura eletrônica"));
    auto* l = new QVBoxLayout(this);
    auto* titulo = new QLabel(QStringLiteral("Assinatura eletrônica"), this);
    titulo->setStyleSheet(QStringLiteral("font-weight: bold;"));
    l->addWidget(titulo);
    l->addWidget(new QLabel(QStringLiteral("Você estará se responsabilizando pelas informações"), this));
    auto* f = new QFormLayout;
    EditUsuario = new QLineEdit(this);
    EditUsuario->setObjectName(QStringLiteral("EditUsuario"));
    EditSenha = new QLineEdit(this);
    EditSenha->setObjectName(QStringLiteral("EditSenha"));
    EditSenha->setEchoMode(QLineEdit::Password);
    f->addRow(QStringLiteral("Responsável:"), EditUsuario);
    f->addRow(QStringLiteral("Digite sua Senha:"), EditSenha);
    l->addLayout(f);
    auto* b = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("Ok"), this);
    ok->setDefault(true);
    auto* cancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    b->addStretch();
    b->addWidget(ok);
    b->addWidget(cancelar);
    l->addLayout(b);
    connect(ok, &QPushButton::clicked, this, &TFrmAutenticarAcao::Ok);
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
    // Pre-fills the name only. Changing it has no effect, because Ok compares only against
    // GUsuario's password.
    if (GUsuario) EditUsuario->setText(GUsuario->Nome());
    EditSenha->setFocus();
}

void TFrmAutenticarAcao::Ok() {
    // Both sides are upper-cased, so "abc" matches a stored "ABC". Without a current user every
    // attempt is refused and the dialog stays open.
    if (!GUsuario || EditSenha->text().toUpper() != GUsuario->Senha().toUpper()) {
        MensagemAlerta(QStringLiteral("Senha incorreta"));
        EditSenha->setFocus();
        return;
    }
    accept();
}
