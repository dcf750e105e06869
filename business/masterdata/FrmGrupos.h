#pragma once

#include "platform/ui/crudsimples/FrmCrudSimples.h"

// Product groups: a code and a description.
class TFrmGrupos : public TFrmCrudSimples {
    Q_OBJECT
public:
    explicit TFrmGrupos(QWidget* parent = nullptr)
        : TFrmGrupos(parent, QStringLiteral("CAD_GRUPO"), QStringLiteral("Grupo de Mercadorias")) {}

protected:
    TFrmGrupos(QWidget* parent, const QString& tabela, const QString& titulo);
};

// Product subgroups, the same shape as the groups.
class TFrmSubGrupos : public TFrmGrupos {
    Q_OBJECT
public:
    explicit TFrmSubGrupos(QWidget* parent = nullptr)
        : TFrmGrupos(parent, QStringLiteral("CAD_SUBGRUPO"), QStringLiteral("Subgrupo de Mercadorias")) {}
};
