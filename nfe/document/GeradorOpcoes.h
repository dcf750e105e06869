#pragma once

#include <QChar>
#include <QString>

// The options of one TGerador, with their defaults.
struct TGeradorOpcoes {
    // Fields are tested and raise their alerts but are not written (group tags still are).
    bool SomenteValidar = false;
    // Collapse runs of blanks and strip accents in cleaned text.
    bool RetirarEspacos = true;
    bool RetirarAcentos = true;
    // One tag or field per line, indented by TamanhoIdentacao blanks per level, ended by CR LF.
    bool IdentarXML = false;
    int TamanhoIdentacao = 3;
    // Integral decimal values written without decimals.
    bool SuprimirDecimais = false;
    // An empty required element as "<x/>" rather than "<x></x>".
    bool TagVaziaNoFormatoResumido = true;
    QString FormatoAlerta = QStringLiteral("TAG:%TAGNIVEL% ID:%ID%/%TAG%(%DESCRICAO%) - %MSG%.");
    QChar DecimalChar = QLatin1Char('.');
    // What a line break inside cleaned text becomes (the NF-e writer sets ";").
    QString QuebraLinha;
};
