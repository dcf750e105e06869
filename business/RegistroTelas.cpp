#include "RegistroTelas.h"

#include "business/finance/FrmBaixaTitulo.h"
#include "business/finance/FrmComissoes.h"
#include "business/finance/FrmContaCorrente.h"
#include "business/finance/FrmControleCaixa.h"
#include "business/finance/FrmPlanoContas.h"
#include "business/finance/FrmTituloFinanceiro.h"
#include "business/masterdata/FrmTabelaPreco.h"

#include "app/Telas.h"

template <class T> static void Registrar(const char* classe) {
    RegistrarTela(QString::fromLatin1(classe), [](QWidget* dono) { return new T(dono); });
}

void RegistrarTelasNegocio() {
    Registrar<TFrmTabelaPreco>("TFrmTabelaPreco");
    Registrar<TFrmCtaReceber>("TFrmCtaReceber");
    Registrar<TFrmCtaPagar>("TFrmCtaPagar");
    Registrar<TFrmCtaReceberBaixas>("TFrmCtaReceberBaixas");
    Registrar<TFrmCtaPagarBaixas>("TFrmCtaPagarBaixas");
    Registrar<TFrmControleCaixa>("TFrmControleCaixa");
    Registrar<TFrmComissoes>("TFrmComissoes");
    Registrar<TFrmPlanoContas>("TFrmPlanoContas");
    RegistrarTela(QStringLiteral("TFrmContaCorrente"),
                  [](QWidget* dono) { return TFrmCrudSimples::Criar<TFrmContaCorrente>(dono); });
}
