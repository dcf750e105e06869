// The engine's operations on issued invoices: situation query, events and number voiding.

#include "nfe/transmission/VzNFe.h"
#include "nfe/transmission/WebServices.h"
#include "nfe/transmission/webservices/EventoNFe.h"
#include "platform/core/Texto.h"

#include <QBuffer>
#include <QFileDevice>

TCartaCorrecao::TCartaCorrecao() : FCCe(std::make_unique<TEventoNFe>()) {}

TCartaCorrecao::~TCartaCorrecao() = default;

bool TVzNFe::Inutilizar(const QString& aCNPJ, const QString& aJustificativa, int aAno, int aSerie,
                        int aNumInicial, int aNumFinal) {
    WebServices().Inutiliza(aCNPJ, aJustificativa, aAno, Configuracoes().Geral().ModeloDFCodigo(), aSerie,
                            aNumInicial, aNumFinal);
    return true;
}

bool TVzNFe::GravarStream(QIODevice& aStream) {
    if (EventoNFe().Gerador.ArquivoFormatoXML().isEmpty()) EventoNFe().GerarXML();
    if (auto* buffer = qobject_cast<QBuffer*>(&aStream)) {
        buffer->buffer().clear();
        buffer->seek(0);
    } else if (auto* arquivo = qobject_cast<QFileDevice*>(&aStream)) {
        arquivo->resize(0);
        arquivo->seek(0);
    }
    aStream.write(EventoNFe().Gerador.ArquivoFormatoXML().toUtf8());
    return true;
}
