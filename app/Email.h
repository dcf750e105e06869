#pragma once

#include <QString>

// EMAIL_SSLTSL as stored: "SIM", "NAO", or unset, which means "SIM" so that a password never travels in
// clear only because nobody ticked the box.
inline bool SslTlsLigado(const QString& valor) {
    const QString v = valor.trimmed().toUpper();
    return v.isEmpty() || v == QLatin1String("SIM");
}

// E-mail server settings of the company.
class TEmail {
public:
    QString POPHost;
    int POPPorta = 0;
    QString SMTPHost;
    int SMTPPorta = 0;
    QString Usuario;
    QString Senha;
    bool SSLTSL = false;
    QString Nome;
};
