#include "FrmGeraParcelaNFe.h"

#include <QKeyEvent>
#include <QPushButton>

TFrmGeraParcelaNFe::TFrmGeraParcelaNFe(int venda, int notaFiscal, Currency valorReceber, QWidget* parent)
    : TFrmGeraParcelas(venda, valorReceber, parent, notaFiscal) {
    setObjectName(QStringLiteral("FrmGeraParcelaNFe"));
}

void TFrmGeraParcelaNFe::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_F11)
        BtnExcluir->click();
    else
        TFrmGeraParcelas::keyPressEvent(e);
}
