#pragma once

#include "testsupport/ui/MensageiroTeste.h"

#include <gtest/gtest.h>

// A start-up test: the way out counts instead of ending the process, and the login dialog is replaced
// by one that logs "ADMIN" (id 1) in at once.
class TInicioTeste : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    int encerramentos = 0;
    TMensageiroTeste::Instalado duplo;
};
