#include "platform/crypto/Resumo.h"

#include "platform/core/Excecoes.h"

#include <gtest/gtest.h>

// A digest fed in pieces is the digest of the whole (the standard's vectors), and an unknown algorithm is
// refused as the one-shot form refuses it.
TEST(Resumo, EmPedacosIgualAoTodo) {
    const struct {
        const char* algoritmo;
        const char* hex;
    } casos[] = {
        {"SHA1", "a9993e364706816aba3e25717850c26c9cd0d89d"},
        {"SHA256", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.algoritmo);
        Resumo::TIncremental resumo(c.algoritmo);
        resumo.Acrescentar("a");
        resumo.Acrescentar("");
        resumo.Acrescentar("bc");
        const QByteArray esperado = QByteArray::fromHex(c.hex);
        EXPECT_EQ(resumo.Final(), esperado);
        EXPECT_EQ(Resumo::Calcular("abc", c.algoritmo), esperado);
    }
    EXPECT_THROW(Resumo::TIncremental("NAO-EXISTE"), EVeloraErro);
}
