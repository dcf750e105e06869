#pragma once

#include "TituloFinanceiro.h"

#include "FrmFinanceiro.h"

class Dataset;
class QGridLayout;
class TCamposTela;
class TFrmFrameBotoes;
class TIDBEditDialog;

// The register of single receivable or payable titles: type, correct, find and delete, always within
// the session's company.
class TFrmTituloFinanceiro : public TFrmFinanceiro {
    Q_OBJECT
public:
    TFrmTituloFinanceiro(const TTipoTitulo& tipo, QWidget* parent);
    ~TFrmTituloFinanceiro() override;

    void FrmFrameBotoes1SpbProcurarClick();
    // Gravar on a receivable.
    void SpbSalvarReceberClick();

    TFrmFrameBotoes* FrmFrameBotoes1;
    TIDBEditDialog* dbDlgProcurar;
    Dataset* dbTitulo;

protected:
    // The fields both registers share, then the screen's own.
    void CamposComuns(TCamposTela& campos);
    const TTipoTitulo& FTipo;
};

class TFrmCtaReceber : public TFrmTituloFinanceiro {
    Q_OBJECT
public:
    explicit TFrmCtaReceber(QWidget* parent = nullptr);
};

class TFrmCtaPagar : public TFrmTituloFinanceiro {
    Q_OBJECT
public:
    explicit TFrmCtaPagar(QWidget* parent = nullptr);
};

// The party look-ups of the finance screens, limited to the session's company where the table has one.
namespace ConsultasFinanceiro {
QString ContaCorrenteSql();
QString ContaCorrentePesquisa();
QString ContaCaixaSql();
QString ContaCaixaPesquisa();
} // namespace ConsultasFinanceiro
