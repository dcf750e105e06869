#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

// Report components: the e-mail export settings of the reports.
class TdmBaseComponentes : public QObject {
    Q_OBJECT
public:
    explicit TdmBaseComponentes(QObject* parent = nullptr);
    QString AssuntoEmail;
    QStringList MensagemEmail;
    int PortaSMTP = 465;
    QString PastaPadrao;
    QString ArquivoLog;
    // Set by ConfigurarEmailRelatorio before a report is sent: the recipient and the sender's name.
    QString Destinatario;
    QString NomeRemetente;
    // The CA bundle that verifies the SMTP server; the system's store when empty.
    QString ArquivoCA;
};

// The program-wide report components, owned by the main window; null before they exist.
extern TdmBaseComponentes* dmBaseComponentes;
