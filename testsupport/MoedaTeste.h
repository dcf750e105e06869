#pragma once

#include "platform/core/Currency.h"

#include <gtest/gtest.h>

#include <ostream>

inline void PrintTo(const Currency& c, std::ostream* os) {
    *os << c.ToString(4).toStdString();
}

// A money value from its decimal text, for the tables of the tests.
inline Currency C(const char* texto) {
    bool ok = false;
    const Currency c = Currency::Parse(QString::fromLatin1(texto), &ok);
    EXPECT_TRUE(ok) << texto;
    return c;
}
