#pragma once

// The Firebird client API as this layer uses it. Only the db library includes this header.
#include <firebird/Interface.h>

#include "Connection.h"

#include <QString>

#include <type_traits>
#include <utility>

namespace fb {

Firebird::IMaster* Master();
Firebird::IUtil* Util();

// A status wrapper that raises Firebird::FbException; disposed with the scope.
class Status : public Firebird::ThrowStatusWrapper {
public:
    Status() : Firebird::ThrowStatusWrapper(Master()->getStatus()) {}
    ~Status() { dispose(); }
};

// Raises the client's error as the data layer's typed database error.
[[noreturn]] void Lancar(const Firebird::FbException& e);
// Rolls a transaction back and lets go of it, whatever happens.
void Desfazer(Firebird::ITransaction* t) noexcept;

// One reference to a client interface, let go of on every path. Calls that let go of the object
// themselves when they succeed (free, close, commit, detach) are followed by Esquecer().
template <typename T> class Ref {
public:
    Ref() = default;
    explicit Ref(T* p) : FPtr(p) {}
    Ref(Ref&& o) noexcept : FPtr(std::exchange(o.FPtr, nullptr)) {}
    Ref& operator=(Ref&& o) noexcept {
        std::swap(FPtr, o.FPtr);
        return *this;
    }
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    ~Ref() {
        if (!FPtr) return;
        if constexpr (std::is_base_of_v<Firebird::IDisposable, T>)
            FPtr->dispose();
        else
            FPtr->release();
    }
    T* operator->() const { return FPtr; }
    T* get() const { return FPtr; }
    void Esquecer() { FPtr = nullptr; }

private:
    T* FPtr = nullptr;
};

// ISC_DATE/ISC_TIME/ISC_TIMESTAMP to and from Qt types.
QDate Data(int isc);
int IscData(const QDate& d);
QTime Hora(unsigned isc);
unsigned IscHora(const QTime& t);

} // namespace fb
