#pragma once

#include "platform/db/DatasetModel.h"

// A grid over a dataset whose fields not marked read-only are typed into; each change is saved at once.
class TModeloEditavel : public DatasetModel {
public:
    using DatasetModel::DatasetModel;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& valor, int role) override;
};
