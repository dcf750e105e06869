#pragma once

// The Firebird client API as this layer uses it. Only the db library includes this header.
#include <firebird/Interface.h>

#include "Connection.h"

#include <QString>

namespace fb {

Firebird::IMaster* Master();
Firebird::IUtil* Util();

// A status wrapper that raises Firebird::FbException; disposed with the scope.
class Status : public Firebird::ThrowStatusWrapper {
public:
    Status() : Firebird::ThrowStatusWrapper(Master()->getStatus()) {}
    ~Status() { dispose(); }
};

EDatabaseError Converter(const Firebird::FbException& e);

// ISC_DATE/ISC_TIME/ISC_TIMESTAMP to and from Qt types.
QDate Data(int isc);
int IscData(const QDate& d);
QTime Hora(unsigned isc);
unsigned IscHora(const QTime& t);

} // namespace fb
