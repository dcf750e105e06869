/*
 * Defines the program-wide report-components pointer, which starts null, and the constructor that
 * fills the e-mail defaults. These are a subject, a four-line message whose third line is blank,
 * and folder and log paths resolved through Caminhos.
 */
#include "platform/report/ComponentesRelatorio.h"

#include "platform/core/Caminhos.h"

TdmBaseComponentes* dmBaseComponentes = nullptr;

TdmBaseComponentes::TdmBaseComponentes(QObject* parent)
    : QObject(parent),
      AssuntoEmail(QStringLiteral("Relatório")), MensagemEmail{QStringLiteral("Prezado(a) Cliente,"),
                                                               QStringLiteral("segue em anexo XXXXX."),
                                                               QString(),
                                                               QStringLiteral("Aguardamos seu contato.")},
      PastaPadrao(Caminhos::Caminho(QStringLiteral("log/"))),
      ArquivoLog(Caminhos::Caminho(QStringLiteral("Log/LogMails.log"))) {
    setObjectName(QStringLiteral("dmBaseComponentes"));
}
