#include "nfe/document/TimeZoneConf.h"

#include "nfe/document/FuncoesFiscais.h"
#include "platform/core/Excecoes.h"

// Leaving manual mode clears the text. Entering manual mode with no text fills it from the
// system's offset, so TimeZoneStr is empty exactly when the mode is not manual.
void TTimeZoneConf::SetModoDeteccao(TTimeZoneModoDeteccao modo) {
    if (modo == FModoDeteccao) return;
    FModoDeteccao = modo;
    if (modo != tzManual)
        FTimeZoneStr.clear();
    else if (FTimeZoneStr.isEmpty())
        FTimeZoneStr = FusoHorarioSistema();
}

void TTimeZoneConf::SetTimeZoneStr(const QString& texto) {
    if (texto == FTimeZoneStr) return;
    // Outside manual mode any text is discarded without an error.
    if (FModoDeteccao != tzManual) {
        FTimeZoneStr.clear();
        return;
    }
    // Blank text in manual mode falls back to the system's offset instead of being rejected.
    if (texto.trimmed().isEmpty()) {
        FTimeZoneStr = FusoHorarioSistema();
        return;
    }
    if (texto.size() != 6) throw EVeloraErro(QStringLiteral("Tamanho de TimeZone deve ser 6. Ex: -03:00"));
    if (texto[0] != QLatin1Char('+') && texto[0] != QLatin1Char('-'))
        throw EVeloraErro(QStringLiteral("Primeiro caractere deve ser \"+,-\". Ex: -03:00"));
    if (texto[3] != QLatin1Char(':'))
        throw EVeloraErro(QStringLiteral("Quarto caractere deve ser \":\". Ex: -03:00"));
    bool ok = false;
    // The hour includes its sign: "-03:00" gives "-03", which is -3, and "00" as the minutes.
    const int hora = texto.left(3).toInt(&ok);
    if (!ok || hora < -11 || hora > 14)
        throw EVeloraErro(QStringLiteral("Hora deve estar entre -11 a +14. Ex: -03:00"));
    const int minuto = texto.mid(4, 2).toInt(&ok);
    if (!ok || minuto < 0 || minuto > 59)
        throw EVeloraErro(QStringLiteral("Minuto deve estar entre 0 a 59. Ex: -03:00"));
    FTimeZoneStr = texto;
}

void TTimeZoneConf::Assign(const TTimeZoneConf& origem) {
    FModoDeteccao = origem.FModoDeteccao;
    FTimeZoneStr = origem.FTimeZoneStr;
}

// A function-local static, created on the first call.
TTimeZoneConf& GetTimeZoneConf() {
    static TTimeZoneConf conf;
    return conf;
}
