#pragma once

#include <QString>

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
