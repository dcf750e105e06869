#pragma once

// The anchors' side of the database benchmarks: an attachment through the bare Firebird client API, with
// nothing of our data layer between.
#include <QByteArray>

#include <firebird/Interface.h>

namespace Bench {

struct TAnexoFirebird {
    Firebird::IMaster* Master = Firebird::fb_get_master_interface();
    Firebird::ThrowStatusWrapper St{Master->getStatus()};
    Firebird::IProvider* Provedor = Master->getDispatcher();
    Firebird::IAttachment* Anexo = nullptr;

    explicit TAnexoFirebird(const QByteArray& arquivo) {
        Firebird::IXpbBuilder* dpb =
            Master->getUtilInterface()->getXpbBuilder(&St, Firebird::IXpbBuilder::DPB, nullptr, 0);
        dpb->insertString(&St, isc_dpb_user_name, "SYSDBA");
        dpb->insertString(&St, isc_dpb_lc_ctype, "UTF8");
        Anexo = Provedor->attachDatabase(&St, arquivo.constData(), dpb->getBufferLength(&St),
                                         dpb->getBuffer(&St));
        dpb->dispose();
    }
    ~TAnexoFirebird() {
        Anexo->detach(&St);
        Provedor->release();
        St.dispose();
    }
    TAnexoFirebird(const TAnexoFirebird&) = delete;
    TAnexoFirebird& operator=(const TAnexoFirebird&) = delete;
};

} // namespace Bench
