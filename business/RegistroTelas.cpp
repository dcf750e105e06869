#include "RegistroTelas.h"

#include "app/Telas.h"
#include "finance/FrmBaixaTitulo.h"
#include "finance/FrmComissoes.h"
#include "finance/FrmContaCorrente.h"
#include "finance/FrmControleCaixa.h"
#include "finance/FrmPlanoContas.h"
#include "finance/FrmTituloFinanceiro.h"

template <class T> static void Registrar(const char* classe) {
    RegistrarTela(QString::fromLatin1(classe), [](QWidget* dono) { return new T(dono); });
}

void RegistrarTelasNegocio() {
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
