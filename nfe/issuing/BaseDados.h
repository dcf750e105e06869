#pragma once

#include "app/DataModules.h"

#include "platform/db/Dataset.h"

#include <memory>

// The financial and NF-e data module: the company's parameters row and the receivable and payable
// records the registers edit. The NF-e engine joins it with the transmission layer.
class TBaseDados : public TBaseDadosBase {
    Q_OBJECT
public:
    explicit TBaseDados(Connection& conexao, QObject* parent = nullptr);

    void ReabrirParametros(int empresa) override;
    void SetCertificados() override;

    Dataset db_Parametros;
    Dataset db_ctaReceber;
    Dataset db_CtaPagar;
};
