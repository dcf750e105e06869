/*
 * Stores and reads back, through QSettings, the last search of one lookup edit and its user-made
 * presets. The constructor turns the edit's key into a settings group. The last search lives in
 * that group's own values as field and comparison positions, and the presets live in its Presets
 * sub-group by field name. Each read and write opens its own settings object, and each part
 * carries StoreVersion, so data written under another store version is ignored on reading.
 */
#include "EstSearchDialogRegistry.h"

namespace {

// Zero-pads to two digits for key suffixes: 7 gives "07", 12 gives "12", and 123 keeps all three
// digits.
QString Num(int n) {
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

const QString Raiz = QStringLiteral("Software/Zodovari/Tessaly/");

} // namespace

std::unique_ptr<QSettings> ConfiguracoesUsuario() {
    // A new object per call. QSettings writes its changes when destroyed, which happens at the end
    // of the method that made it.
    return std::make_unique<QSettings>(QStringLiteral("Zodovari"), QStringLiteral("Tessaly"));
}

TEstSearchDialogRegistry::TEstSearchDialogRegistry(const QString& chave, int storeVersion)
    : FStoreVersion(storeVersion) {
    // A registry-style path with backslashes becomes a slash-separated group. The program's own
    // root prefix, matched in any letter case, is dropped so the group starts below it.
    FGrupo = QString(chave).replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (FGrupo.startsWith(Raiz, Qt::CaseInsensitive)) FGrupo = FGrupo.mid(Raiz.size());
}

bool TEstSearchDialogRegistry::VersaoConfere(QSettings& s) const {
    // Data with no StoreVersion at all is accepted as matching.
    return !s.contains(QStringLiteral("StoreVersion")) ||
           s.value(QStringLiteral("StoreVersion")).toInt() == FStoreVersion;
}

std::optional<QList<TEstSearchStoredLine>> TEstSearchDialogRegistry::LerCriterios() const {
    auto s = ConfiguracoesUsuario();
    s->beginGroup(FGrupo);
    if (!s->contains(QStringLiteral("CriteriaCount")) || !VersaoConfere(*s)) return std::nullopt;
    QList<TEstSearchStoredLine> linhas;
    const int n = s->value(QStringLiteral("CriteriaCount")).toInt();
    for (int k = 1; k <= n; ++k) {
        TEstSearchStoredLine l;
        // Missing keys read as -1 (none). The last line's Operator always reads this way, because
        // GravarCriterios never writes it.
        l.Field = s->value(QStringLiteral("Field") + Num(k), -1).toInt();
        l.Comparison = s->value(QStringLiteral("Comparison") + Num(k), -1).toInt();
        l.Value = s->value(QStringLiteral("Value") + Num(k)).toString();
        l.Operator = s->value(QStringLiteral("Operator") + Num(k), -1).toInt();
        linhas << l;
    }
    return linhas;
}

void TEstSearchDialogRegistry::GravarCriterios(const QList<TEstSearchStoredLine>& linhas,
                                               bool comValores) const {
    auto s = ConfiguracoesUsuario();
    s->beginGroup(FGrupo);
    // Only the values of this key: the presets live in a sub-group of their own.
    for (const QString& v : s->childKeys())
        s->remove(v);
    s->setValue(QStringLiteral("StoreVersion"), FStoreVersion);
    s->setValue(QStringLiteral("CriteriaCount"), linhas.size());
    for (int k = 0; k < linhas.size(); ++k) {
        const QString kk = Num(k + 1);
        s->setValue(QStringLiteral("Field") + kk, linhas[k].Field);
        s->setValue(QStringLiteral("Comparison") + kk, linhas[k].Comparison);
        // Without values, the Value keys stay removed by the loop above, so a later read gives
        // empty text for each line.
        if (comValores) s->setValue(QStringLiteral("Value") + kk, linhas[k].Value);
        // The last line joins nothing, so its operator is not stored.
        if (k + 1 < linhas.size()) s->setValue(QStringLiteral("Operator") + kk, linhas[k].Operator);
    }
}

QList<TEstSearchPresetItem> TEstSearchDialogRegistry::LerPresets() const {
    QList<TEstSearchPresetItem> r;
    auto s = ConfiguracoesUsuario();
    s->beginGroup(FGrupo + QStringLiteral("/Presets"));
    // The Presets group has its own StoreVersion, checked apart from the one for the last search.
    if (!VersaoConfere(*s) || !s->contains(QStringLiteral("PresetCount"))) return r;
    const int n = s->value(QStringLiteral("PresetCount")).toInt();
    for (int nn = 1; nn <= n; ++nn) {
        const QString sub = QStringLiteral("Preset") + Num(nn);
        // A numbered sub-group missing from the settings is skipped, so fewer presets than
        // PresetCount may come back.
        if (!s->childGroups().contains(sub)) continue;
        s->beginGroup(sub);
        TEstSearchPresetItem p;
        p.Custom = true;
        p.Name = s->value(QStringLiteral("Name")).toString();
        p.ShortCut = s->value(QStringLiteral("Shortcut"), 0).toInt();
        const int criterios = s->value(QStringLiteral("CriteriaCount")).toInt();
        for (int k = 1; k <= criterios; ++k) {
            const QString kk = Num(k);
            const int comp = s->value(QStringLiteral("Comparison") + kk).toInt();
            const int op = s->value(QStringLiteral("Operator") + kk).toInt();
            // Out-of-range ordinals fall back to scEqual and soAnd instead of becoming invalid
            // enum values.
            p.Criteria.Add(s->value(QStringLiteral("Field") + kk).toString(),
                           comp >= 0 && comp < SearchComparisonCount ? TSearchComparison(comp) : scEqual,
                           s->value(QStringLiteral("Value") + kk).toString(),
                           op >= 0 && op < SearchOperatorCount ? TSearchOperator(op) : soAnd);
        }
        s->endGroup();
        r << p;
    }
    return r;
}

void TEstSearchDialogRegistry::GravarPresets(const QList<TEstSearchPresetItem>& custom) const {
    auto s = ConfiguracoesUsuario();
    s->beginGroup(FGrupo + QStringLiteral("/Presets"));
    s->remove(QString()); // every value and sub-group of Presets
    s->setValue(QStringLiteral("StoreVersion"), FStoreVersion);
    for (int i = 0; i < custom.size(); ++i) {
        s->beginGroup(QStringLiteral("Preset") + Num(i + 1));
        const TEstSearchPresetItem& p = custom[i];
        s->setValue(QStringLiteral("Name"), p.Name);
        s->setValue(QStringLiteral("Shortcut"), p.ShortCut);
        s->setValue(QStringLiteral("CriteriaCount"), p.Criteria.Count());
        for (int k = 0; k < p.Criteria.Count(); ++k) {
            const QString kk = Num(k + 1);
            const TEstSearchDialogCriterium& c = p.Criteria.Items(k);
            s->setValue(QStringLiteral("Field") + kk, c.FieldName);
            s->setValue(QStringLiteral("Comparison") + kk, int(c.Comparison));
            s->setValue(QStringLiteral("Value") + kk, c.Value);
            s->setValue(QStringLiteral("Operator") + kk, int(c.Operator));
        }
        s->endGroup();
    }
    s->setValue(QStringLiteral("PresetCount"), custom.size());
}
