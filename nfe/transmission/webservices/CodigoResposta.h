#pragma once

#include "nfe/transmission/VzNFeException.h"

#include <QString>

class TLeitor;

// A damaged status code or protocol number in an answer: the readers of answers let it through their
// own "could not read" handling, so that the service fails with it.
class ECodigoResposta : public EVzNFeException {
public:
    using EVzNFeException::EVzNFeException;
};

// Status codes and protocol numbers of the tax authority's answers. These are read as they stand: all
// digits, or absent. A damaged one ("100abc", "100.9", "1e2") makes the answer a failure naming the tag,
// so that it can never read as another status, "authorised" among them.
namespace CodigoResposta {

// The first element `tag` of the reader's group as a number; 0 when absent or empty.
int Status(TLeitor& leitor, const QString& tag = QStringLiteral("cStat"));
// The first element `tag` of the reader's group as its digits; empty when absent.
QString Protocolo(TLeitor& leitor, const QString& tag = QStringLiteral("nProt"));

} // namespace CodigoResposta
