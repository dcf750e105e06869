/*
 * Builds a period box with start and end date edits and runs its rules from focus events. The
 * frame hears application-wide focus changes to tell when focus first comes in from outside, and
 * filters each edit's FocusOut to complete and check its date. Every handler runs inside
 * Protegido, so a date that does not read ends that handler only.
 */
#include "FrameDatas.h"

#include "platform/core/Datas.h"
#include "platform/core/Excecoes.h"
#include "platform/ui/EditData.h"
#include "platform/ui/LogExcecao.h"
#include "platform/ui/Mensagens.h"

#include <QApplication>
#include <QDate>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace {

const QString FormatoData = QStringLiteral("dd/MM/yyyy");

QLineEdit* Data(QWidget* pai, const QString& nome) {
    auto* e = new QLineEdit(pai);
    e->setObjectName(nome);
    // The mask lets only digits in, with the slashes fixed.
    e->setInputMask(QStringLiteral("00/00/0000"));
    e->setMaxLength(10);
    e->setMinimumWidth(TEditData::LarguraData(e));
    return e;
}

QDate LerData(const QLineEdit* e) {
    // The format demands two-digit day and month and a four-digit year; anything else, an
    // impossible day included, throws.
    const QDate d = QDate::fromString(e->text(), FormatoData);
    if (!d.isValid()) throw EVeloraErro(QStringLiteral("'%1' não é uma data válida").arg(e->text()));
    return d;
}

} // namespace

TFrameDatas::TFrameDatas(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("FrameDatas1"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* fora = new QHBoxLayout(this);
    fora->setContentsMargins(0, 0, 0, 0);
    GrupoFrameData = new QGroupBox(QStringLiteral("[ Período ]"), this);
    GrupoFrameData->setObjectName(QStringLiteral("GrupoFrameData"));
    fora->addWidget(GrupoFrameData);
    auto* linha = new QHBoxLayout(GrupoFrameData);
    MskDataIni = Data(GrupoFrameData, QStringLiteral("MskDataIni"));
    MskDataFim = Data(GrupoFrameData, QStringLiteral("MskDataFim"));
    linha->addWidget(new QLabel(QStringLiteral("De"), GrupoFrameData));
    linha->addWidget(MskDataIni);
    linha->addWidget(new QLabel(QStringLiteral("Até"), GrupoFrameData));
    linha->addWidget(MskDataFim);
    linha->addStretch();
    MskDataIni->installEventFilter(this);
    MskDataFim->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, &TFrameDatas::FocoMudou);
}

TFrameDatas::~TFrameDatas() {
    // Dropped before the QWidget base deletes the children, whose loss of focus would otherwise
    // emit focusChanged into a frame half destroyed.
    disconnect(qApp, &QApplication::focusChanged, this, &TFrameDatas::FocoMudou);
}

void TFrameDatas::FocoMudou(QWidget* antes, QWidget* agora) {
    const bool dentroAgora = agora && isAncestorOf(agora);
    const bool dentroAntes = antes && isAncestorOf(antes);
    // Moving between the two edits keeps focus inside, so the dates are reset only on entering
    // from outside.
    if (dentroAgora && !dentroAntes) Protegido([this] { FrameEnter(); });
}

bool TFrameDatas::eventFilter(QObject* objeto, QEvent* evento) {
    if (evento->type() == QEvent::FocusOut) {
        if (objeto == MskDataIni) Protegido([this] { MskDataIniExit(); });
        if (objeto == MskDataFim) Protegido([this] { MskDataFimExit(); });
    }
    // Focus-out is only watched, never consumed; the edit still gets it.
    return QWidget::eventFilter(objeto, evento);
}

void TFrameDatas::FrameEnter() {
    const QString hoje = QDate::currentDate().toString(FormatoData);
    MskDataIni->setText(hoje);
    MskDataFim->setText(hoje);
    // This focus move starts inside the frame, so FocoMudou does not call FrameEnter again.
    MskDataIni->setFocus();
}

void TFrameDatas::MskDataIniExit() {
    MskDataIni->setText(Datas::CompletarData(MskDataIni->text()));
}

void TFrameDatas::MskDataFimExit() {
    MskDataFim->setText(Datas::CompletarData(MskDataFim->text()));
    // Reads the start edit too, so a start date that does not read also throws here.
    if (LerData(MskDataFim) < LerData(MskDataIni)) {
        MensagemAlerta(QStringLiteral("Data Final deve ser igual ou maior que a data Inicial\r\nVerifique."));
        MskDataFim->setFocus();
    }
}
