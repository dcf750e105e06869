#pragma once

#include <QString>

enum TTimeZoneModoDeteccao { tzSistema, tzPCN, tzManual };

// The one process-wide time-zone setting that every UTC offset written into XML follows. TimeZoneStr is
// empty unless the mode is tzManual.
class TTimeZoneConf {
public:
    TTimeZoneModoDeteccao ModoDeteccao() const { return FModoDeteccao; }
    void SetModoDeteccao(TTimeZoneModoDeteccao modo);
    const QString& TimeZoneStr() const { return FTimeZoneStr; }
    // Raises EVeloraErro when the text is not of the form "-03:00"; the stored text is then unchanged.
    void SetTimeZoneStr(const QString& texto);
    // Copies both settings as they are, without the setters' rules.
    void Assign(const TTimeZoneConf& origem);

private:
    TTimeZoneModoDeteccao FModoDeteccao = tzSistema;
    QString FTimeZoneStr;
};

// Created on first use; lives until the program ends.
TTimeZoneConf& GetTimeZoneConf();
