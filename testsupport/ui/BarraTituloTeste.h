#pragma once

#include <QMdiSubWindow>
#include <QStyle>
#include <QStyleOptionTitleBar>

// The rectangle of a part of a child window's title bar, in the window's own coordinates: where the user
// clicks its close button or sees its icon.
inline QRect ParteDaBarra(QMdiSubWindow* janela, QStyle::SubControl parte) {
    QStyleOptionTitleBar opt;
    opt.initFrom(janela);
    opt.rect =
        QRect(0, 0, janela->width(), janela->style()->pixelMetric(QStyle::PM_TitleBarHeight, &opt, janela));
    opt.titleBarFlags = janela->windowFlags();
    opt.titleBarState = int(janela->windowState());
    opt.subControls = QStyle::SC_All;
    return janela->style()->subControlRect(QStyle::CC_TitleBar, &opt, parte, janela);
}

inline QPoint BotaoFechar(QMdiSubWindow* janela) {
    return ParteDaBarra(janela, QStyle::SC_TitleBarCloseButton).center();
}
