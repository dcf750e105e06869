#pragma once

#include "EstSearchPreset.h"

#include <QList>
#include <QSettings>
#include <QString>

#include <memory>
#include <optional>

// A criteria line as it is stored: positions in the line's lists (-1 none) and the typed value.
struct TEstSearchStoredLine {
    int Field = -1;
    int Comparison = -1;
    QString Value;
    int Operator = -1;
};

// The last search and the user's own presets of one lookup edit, kept in the program's settings under
// the edit's key (the Windows registry path, with its "Software\Zodovari\Tessaly\" part dropped since
// the settings file is the program's own).
class TEstSearchDialogRegistry {
public:
    TEstSearchDialogRegistry(const QString& chave, int storeVersion);

    // Nothing when no search was stored or it was stored by another version.
    std::optional<QList<TEstSearchStoredLine>> LerCriterios() const;
    void GravarCriterios(const QList<TEstSearchStoredLine>& linhas, bool comValores) const;
    // The custom presets, in stored order.
    QList<TEstSearchPresetItem> LerPresets() const;
    void GravarPresets(const QList<TEstSearchPresetItem>& custom) const;

    const QString& Grupo() const { return FGrupo; }

private:
    bool VersaoConfere(QSettings& s) const;
    QString FGrupo;
    int FStoreVersion;
};

// The settings of the program ("Zodovari", "Tessaly"), where the search dialog keeps what it remembers.
std::unique_ptr<QSettings> ConfiguracoesUsuario();
