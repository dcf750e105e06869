/*
 * Holds the current messenger and the Qt one the program uses by default. A function-local static
 * unique_ptr holds the current messenger: it starts as a TMensageiroQt, and DefinirMensageiro
 * swaps it. The plain boxes (Mostrar, Confirmar, Escolher) are QMessageBox objects parented to the
 * active window, each filled through TextoDaCaixa, which folds long texts into columns. The
 * program's own notice, error notice and question come from static factories that return dialogs
 * not yet run; the overrides run them modally with exec. StatusNFe passes its arguments to
 * whatever function RegistrarJanelaStatusNFe stored, then processes pending events.
 */
#include "MensageiroQt.h"

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {
// Empty until the program registers a window; StatusNFe tests it before calling it.
TJanelaStatusNFe& JanelaStatus() {
    static TJanelaStatusNFe janela;
    return janela;
}

// Created on the first call to Mensageiro or DefinirMensageiro, so a messenger exists even if
// nothing was ever installed.
std::unique_ptr<TMensageiro>& Atual() {
    static std::unique_ptr<TMensageiro> m = std::make_unique<TMensageiroQt>();
    return m;
}
} // namespace

TMensageiro& Mensageiro() {
    return *Atual();
}

std::unique_ptr<TMensageiro> DefinirMensageiro(std::unique_ptr<TMensageiro> novo) {
    // The previous messenger goes back to the caller, who now owns it; a test can put it back when
    // it is done.
    std::unique_ptr<TMensageiro> anterior = std::move(Atual());
    Atual() = std::move(novo);
    return anterior;
}

void TextoDaCaixa(QMessageBox& caixa, const QString& texto) {
    // Windows line ends are folded to "\n" only to count the lines; a short message is shown from
    // the unchanged text.
    const QStringList linhas =
        QString(texto).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).split(QLatin1Char('\n'));
    const QScreen* tela = caixa.screen() ? caixa.screen() : QGuiApplication::primaryScreen();
    // When no screen is known, 768 is taken as the available height.
    const int altura = tela ? tela->availableGeometry().height() : 768;
    // Room for the title bar, the margins and the button row.
    const int cabem = std::max(5, (altura - 200) / std::max(1, caixa.fontMetrics().lineSpacing()));
    // With a height of 1000 and a line spacing of 16, cabem = (1000 - 200) / 16 = 50. At least 5
    // lines always fit, and max(1, …) keeps a zero line spacing from dividing.
    if (linhas.size() <= cabem) {
        caixa.setTextFormat(Qt::AutoText);
        caixa.setText(texto);
        return;
    }
    // With 120 lines and cabem 50, colunas = ceil(120/50) = 3 and porColuna = ceil(120/3) = 40, so
    // the columns come out even (40, 40, 40) rather than 50, 50, 20.
    const int colunas = int((linhas.size() + cabem - 1) / cabem);
    const int porColuna = int((linhas.size() + colunas - 1) / colunas);
    QString html = QStringLiteral("<table cellspacing=\"0\" cellpadding=\"0\"><tr>");
    for (int c = 0; c < colunas; ++c) {
        html += QStringLiteral("<td style=\"padding-right:24px; vertical-align:top\">");
        QStringList coluna;
        // mid past the end of the list gives a shorter or empty slice, so the last column simply
        // holds fewer lines.
        for (const QString& l : linhas.mid(c * porColuna, porColuna))
            coluna << l.toHtmlEscaped();
        html += coluna.join(QStringLiteral("<br>")) + QStringLiteral("</td>");
    }
    html += QStringLiteral("</tr></table>");
    // Each line was escaped with toHtmlEscaped, so markup inside the message shows as text inside
    // the table.
    caixa.setTextFormat(Qt::RichText);
    caixa.setText(html);
}

void RegistrarJanelaStatusNFe(TJanelaStatusNFe janela) {
    JanelaStatus() = std::move(janela);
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
    // No standard buttons: the Portuguese buttons are added by hand. Parenting to the active
    // window keeps the box over the screen that asked.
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
    // True only when "Sim" was the button clicked; any other way out of the box counts as No.
    return caixa.clickedButton() == sim;
}

bool TMensageiroQt::Escolher(const QString& titulo, const QString& texto, const QString& padrao,
                             const QString& outra) {
    QMessageBox caixa(QMessageBox::Question, titulo, QString(), QMessageBox::NoButton,
                      QApplication::activeWindow());
    TextoDaCaixa(caixa, texto);
    // The default choice is also the escape button, so both Enter and Esc land on it; only a click
    // on `outra` returns true.
    QPushButton* primeira = caixa.addButton(padrao, QMessageBox::RejectRole);
    QPushButton* segunda = caixa.addButton(outra, QMessageBox::DestructiveRole);
    caixa.setDefaultButton(primeira);
    caixa.setEscapeButton(primeira);
    caixa.exec();
    return caixa.clickedButton() == segunda;
}

namespace {
// A title bar: a coloured panel with its label in white bold.
QLabel* BarraTitulo(QWidget* dono, const QString& nome, const QString& texto, const QColor& cor) {
    // The label is a child of the dialog, so Qt deletes it with the dialog.
    auto* barra = new QLabel(texto, dono);
    barra->setObjectName(nome);
    // Without autoFillBackground a QLabel does not paint the palette's Window colour behind its
    // text.
    barra->setAutoFillBackground(true);
    QPalette p = barra->palette();
    p.setColor(QPalette::Window, cor);
    p.setColor(QPalette::WindowText, Qt::white);
    barra->setPalette(p);
    QFont f = barra->font();
    f.setBold(true);
    barra->setFont(f);
    barra->setMargin(8);
    return barra;
}

std::unique_ptr<QDialog> Dialogo(const QString& legenda, QWidget* dono) {
    auto d = std::make_unique<QDialog>(dono);
    // A dialog border with no system menu; Esc closes it (QDialog's reject).
    d->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    d->setWindowTitle(legenda);
    return d;
}

// The notice's memo: an empty line, then the text.
QPlainTextEdit* MemoAviso(QWidget* dono, const QString& texto) {
    auto* memo = new QPlainTextEdit(dono);
    memo->setObjectName(QStringLiteral("MemoAviso"));
    memo->setReadOnly(true);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The "\n" in front leaves an empty first line above the text.
    memo->setPlainText(QStringLiteral("\n") +
                       QString(texto).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    return memo;
}
} // namespace

std::unique_ptr<QDialog> TMensageiroQt::DialogoAviso(const QString& texto, QWidget* dono) {
    auto d = Dialogo(QStringLiteral("Mensagem"), dono);
    auto* l = new QVBoxLayout(d.get());
    l->addWidget(BarraTitulo(d.get(), QStringLiteral("LblBarraTitulo"), QStringLiteral("Mensagem"),
                             QColor(0, 128, 128)));
    // Stretch factor 1 makes the memo take any extra height when the dialog is resized.
    l->addWidget(MemoAviso(d.get(), texto), 1);
    auto* rodape = new QHBoxLayout;
    rodape->addWidget(new QLabel(QStringLiteral("Tecle ESC para sair"), d.get()), 1);
    auto* ok = new QPushButton(QStringLiteral("OK"), d.get());
    ok->setObjectName(QStringLiteral("btnOk"));
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, d.get(), &QDialog::accept);
    rodape->addWidget(ok);
    l->addLayout(rodape);
    d->resize(480, 260);
    return d;
}

// No button is added, so Esc (QDialog's reject) is the only way the dialog closes.
std::unique_ptr<QDialog> TMensageiroQt::DialogoAvisoErro(const QString& titulo, const QString& texto,
                                                         QWidget* dono) {
    auto d = Dialogo(QStringLiteral("Atenção"), dono);
    auto* l = new QVBoxLayout(d.get());
    l->addWidget(BarraTitulo(d.get(), QStringLiteral("LblBarraTitulo"), titulo, QColor(Qt::red)));
    l->addWidget(MemoAviso(d.get(), texto), 1);
    l->addWidget(BarraTitulo(d.get(), QStringLiteral("PnlRodape"), QStringLiteral("Tecle ESC para sair"),
                             QColor(Qt::red)));
    d->resize(480, 260);
    return d;
}

std::unique_ptr<QDialog> TMensageiroQt::DialogoQuestionar(const QString& titulo, const QString& texto,
                                                          bool destaque, QWidget* dono) {
    // The window caption is the caller's title, while the coloured bar always reads "Atenção".
    auto d = Dialogo(titulo, dono);
    auto* l = new QVBoxLayout(d.get());
    l->addWidget(BarraTitulo(d.get(), QStringLiteral("lblTitulo"), QStringLiteral("Atenção"),
                             destaque ? QColor(Qt::red) : QColor(0, 128, 128)));
    auto* mensagem = new QLabel(texto, d.get());
    mensagem->setObjectName(QStringLiteral("lblMensagem"));
    mensagem->setWordWrap(true);
    // Plain text, so a message is never read as HTML. With destaque, a fixed-width font keeps
    // tabular columns aligned.
    mensagem->setTextFormat(Qt::PlainText);
    if (destaque) mensagem->setFont(QFont(QStringLiteral("Courier New"), 10));
    l->addWidget(mensagem, 1);
    auto* botoes = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("&Ok"), d.get());
    ok->setObjectName(QStringLiteral("btnOk"));
    ok->setDefault(true);
    auto* nao = new QPushButton(QStringLiteral("Não"), d.get());
    nao->setObjectName(QStringLiteral("btnCancelar"));
    QObject::connect(ok, &QPushButton::clicked, d.get(), &QDialog::accept);
    QObject::connect(nao, &QPushButton::clicked, d.get(), &QDialog::reject);
    botoes->addWidget(ok);
    botoes->addWidget(nao);
    l->addLayout(botoes);
    d->setMinimumWidth(360);
    // Ok takes the first focus and, as the default button, also answers Enter.
    ok->setFocus();
    return d;
}

void TMensageiroQt::Aviso(const QString& texto) {
    // The returned unique_ptr is a temporary: the dialog lives through exec and is destroyed at
    // the end of the statement.
    DialogoAviso(texto, QApplication::activeWindow())->exec();
}

void TMensageiroQt::AvisoErro(const QString& titulo, const QString& texto) {
    DialogoAvisoErro(titulo, texto, QApplication::activeWindow())->exec();
}

bool TMensageiroQt::Questionar(const QString& titulo, const QString& texto, bool destaque) {
    // Only Ok accepts; "Não", Esc and closing the window all return false.
    return DialogoQuestionar(titulo, texto, destaque, QApplication::activeWindow())->exec() ==
           QDialog::Accepted;
}

void TMensageiroQt::StatusNFe(const QString& titulo, const QString& status, bool mostrar) {
    // processEvents lets the non-modal window repaint at once, even when the caller goes on with
    // long work without returning to the event loop.
    if (JanelaStatus()) JanelaStatus()(titulo, status, mostrar);
    QApplication::processEvents();
}
