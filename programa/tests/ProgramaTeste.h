#pragma once

#include "app/Encerramento.h"
#include "app/FrmPrincipal.h"
#include "app/Global.h"
#include "app/Usuario.h"
#include "app/cadastros/FrmFormaPagto.h"
#include "boleto/screens/RegistroTelas.h"
#include "business/RegistroTelas.h"
#include "business/finance/FrmContaCorrente.h"
#include "business/finance/FrmPlanoContas.h"
#include "nfe/issuing/BaseDados.h"
#include "nfe/issuing/RegistroTelas.h"
#include "platform/ui/dbcontroles/DBEdit.h"
#include "platform/ui/searchdialog/FrmEstSearchDialog.h"
#include "testsupport/InstalacaoTeste.h"
#include "testsupport/ui/MensageiroTeste.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

// The whole program on the demo database: every subsystem's screens registered as the program registers
// them, ADMIN logged in, the main window shown at 1366x768.
class TProgramaTeste : public ::testing::Test {
protected:
    void SetUp() override {
        DefinirEncerramento([] {});
        instalacao.InstalarBancoDemo();
        RegistrarTelasNegocio();
        RegistrarTelasNFe();
        RegistrarTelasBoleto();
        RegistrarBaseDados([](Connection& conexao) { return std::make_unique<TBaseDados>(conexao); });
        TFrmPrincipal::RegistrarLogin([](QWidget*) {
            GUsuario->ID = 1;
            GUsuario->SetNome(QStringLiteral("ADMIN"));
            return true;
        });
        janela = std::make_unique<TFrmPrincipal>();
        janela->resize(1366, 768);
        janela->show();
        QApplication::processEvents();
    }
    void TearDown() override {
        janela.reset();
        DefinirEncerramento({});
        TFrmPrincipal::RegistrarLogin({});
    }

    TInstalacaoTeste instalacao;
    TMensageiroTeste::Instalado duplo;
    std::unique_ptr<TFrmPrincipal> janela;
};

// Presses the button and hands the modal window it opens to `conferir`, then closes it; false when none
// opened.
inline bool ConferirModalAberto(QAbstractButton* botao, const std::function<void(QWidget*)>& conferir) {
    bool abriu = false;
    QTimer::singleShot(0, [&] {
        QWidget* m = QApplication::activeModalWidget();
        if (!m) return;
        abriu = true;
        conferir(m);
        m->close();
    });
    botao->click();
    QApplication::processEvents();
    return abriu;
}

// Presses the button, runs the search that opens with its own criteria and takes the first row. Returns
// what went wrong, empty when a row was picked.
inline QString EscolherPrimeiraLinha(QAbstractButton* botao) {
    QString falha;
    bool abriu = false;
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<TFrmEstSearchDialog*>(QApplication::activeModalWidget());
        if (!d) return;
        abriu = true;
        d->btnSearch->click();
        QApplication::processEvents();
        if (!d->grdResult->model() || d->grdResult->model()->rowCount() == 0) {
            falha = QStringLiteral("a pesquisa não listou nada");
            d->reject();
            return;
        }
        d->grdResult->selectRow(0);
        d->btnOk->click();
        if (d->isVisible()) {
            falha = QStringLiteral("OK não fechou a pesquisa");
            d->reject();
        }
    });
    botao->click();
    QApplication::processEvents();
    if (!abriu && falha.isEmpty()) falha = QStringLiteral("a pesquisa não abriu");
    return falha;
}

// What a new record needs typed before a walk through its fields, as the clerk types it first: entering
// the grid below it writes the record (the bank account's boleto group takes its data), and is refused
// without these (the focus then goes back to
// the field to correct): the bank account's holder, the payment form's name, the account class's code, name
// and classification.
inline void PreencherObrigatorios(QWidget* tela) {
    const auto digitar = [tela](const char* campo, const char* texto) {
        auto* e = tela->findChild<QLineEdit*>(QLatin1String(campo));
        if (e && e->isVisible() && e->text().isEmpty()) QTest::keyClicks(e, QString::fromUtf8(texto));
    };
    if (qobject_cast<TFrmContaCorrente*>(tela)) digitar("EditNome", "CONTA DA VOLTA");
    if (qobject_cast<TFrmFormaPagto*>(tela)) digitar("EditNome", "FORMA DA VOLTA");
    if (qobject_cast<TFrmPlanoContas*>(tela)) {
        digitar("edtCODIGO", "99");
        digitar("edtDESCRICAO", "CLASSE DA VOLTA");
        if (QWidget* classificacao = tela->findChild<QWidget*>(QStringLiteral("rgTIPO")))
            if (auto* credito = classificacao->findChild<QRadioButton*>(); credito && !credito->isChecked())
                credito->click();
    }
}
