#include "MensageiroQt.h"

#include "FrmStatusNFe.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>

namespace {
std::unique_ptr<TMensageiro>& Atual() {
    static std::unique_ptr<TMensageiro> m = std::make_unique<TMensageiroQt>();
    return m;
}
} // namespace

TMensageiro& Mensageiro() {
    return *Atual();
}

std::unique_ptr<TMensageiro> DefinirMensageiro(std::unique_ptr<TMensageiro> novo) {
    std::unique_ptr<TMensageiro> anterior = std::move(Atual());
    Atual() = std::move(novo);
    return anterior;
}

void TextoDaCaixa(QMessageBox& caixa, const QString& texto) {
    const QStringList linhas =
        QString(texto).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).split(QLatin1Char('\n'));
    const QScreen* tela = caixa.screen() ? caixa.screen() : QGuiApplication::primaryScreen();
    const int altura = tela ? tela->availableGeometry().height() : 768;
    // Room for the title bar, the margins and the button row.
    const int cabem = std::max(5, (altura - 200) / std::max(1, caixa.fontMetrics().lineSpacing()));
    if (linhas.size() <= cabem) {
        caixa.setTextFormat(Qt::AutoText);
        caixa.setText(texto);
        return;
    }
    const int colunas = int((linhas.size() + cabem - 1) / cabem);
    const int porColuna = int((linhas.size() + colunas - 1) / colunas);
    QString html = QStringLiteral("<table cellspacing=\"0\" cellpadding=\"0\"><tr>");
    for (int c = 0; c < colunas; ++c) {
        html += QStringLiteral("<td style=\"padding-right:24px; vertical-align:top\">");
        QStringList coluna;
        for (const QString& l : linhas.mid(c * porColuna, porColuna))
            coluna << l.toHtmlEscaped();
        html += coluna.join(QStringLiteral("<br>")) + QStringLiteral("</td>");
    }
    html += QStringLiteral("</tr></table>");
    caixa.setTextFormat(Qt::RichText);
    caixa.setText(html);
}

TMensageiroQt::~TMensageiroQt() {
    if (FStatus) FStatus->deleteLater();
}

void TMensageiroQt::Mostrar(Icone icone, const QString& titulo, const QString& texto) {
    QMessageBox::Icon i = QMessageBox::Information;
    switch (icone) {
    case Icone::Informacao:
        i = QMessageBox::Information;
        break;
    case Icone::Pergunta:
        i = QMessageBox::Question;
        break;
    case Icone::Aviso:
        i = QMessageBox::Warning;
        break;
    case Icone::Erro:
        i = QMessageBox::Critical;
        break;
    }
    QMessageBox caixa(i, titulo, QString(), QMessageBox::NoButton, QApplication::activeWindow());
    TextoDaCaixa(caixa, texto);
    caixa.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    caixa.exec();
}

bool TMensageiroQt::Confirmar(const QString& titulo, const QString& texto) {
    QMessageBox caixa(QMessageBox::Question, titulo, QString(), QMessageBox::NoButton,
                      QApplication::activeWindow());
    TextoDaCaixa(caixa, texto);
    QPushButton* sim = caixa.addButton(QStringLiteral("Sim"), QMessageBox::YesRole);
    caixa.addButton(QStringLiteral("Não"), QMessageBox::NoRole);
    caixa.setDefaultButton(sim);
    caixa.exec();
    return caixa.clickedButton() == sim;
}

void TMensageiroQt::StatusNFe(const QString& titulo, const QString& status, bool mostrar) {
    if (mostrar) {
        if (!FStatus) FStatus = new TFrmStatusNFe(QApplication::activeWindow());
        FStatus->LblBarraTitulo->setText(titulo);
        FStatus->lblStatus->setText(status);
        FStatus->adjustSize();
        if (QWidget* dono = FStatus->parentWidget())
            FStatus->move(dono->geometry().center() - FStatus->rect().center());
        FStatus->show();
        FStatus->raise();
    } else if (FStatus) {
        FStatus->close();
    }
    QApplication::processEvents();
}
