#include "platform/net/ClienteHttps.h"

#include "testsupport/PkiTeste.h"
#include "testsupport/ServidorHttpsTeste.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// A server that does not announce the size of its answer is cut off once the answer passes the limit,
// with a clear error and nothing kept of it; an answer within the limit reads whole either way.
TEST(ClienteHttps, RespostaSemTamanhoAcimaDoLimiteEInterrompida) {
    TServidorHttpsTeste servidor(true, false);
    TClienteHttps cliente;
    cliente.ArquivoCA = TPkiTeste::Instancia().ArquivoCA();
    cliente.TamanhoMaximo = 1024 * 1024;
    struct TCaso {
        qsizetype Tamanho;
        bool SemTamanho;
        bool Aceita;
    };
    for (const TCaso& caso : {TCaso{1024 * 1024 + 1, true, false}, TCaso{1024 * 1024 + 1, false, false},
                              TCaso{1024 * 1024, true, true}}) {
        SCOPED_TRACE(std::to_string(caso.Tamanho) + (caso.SemTamanho ? " sem tamanho" : " com tamanho"));
        TServidorHttpsTeste::TResposta resposta{200, QByteArray(caso.Tamanho, 'x')};
        resposta.SemTamanho = caso.SemTamanho;
        servidor.Responder(resposta);
        const TClienteHttps::TResposta r = cliente.Executar(QStringLiteral("GET"), servidor.Url(), {}, {});
        if (caso.Aceita) {
            EXPECT_EQ(r.CodigoErro, 0) << r.DescricaoErro.toStdString();
            EXPECT_EQ(r.Corpo.size(), caso.Tamanho);
            continue;
        }
        EXPECT_NE(r.CodigoErro, 0);
        EXPECT_EQ(r.DescricaoErro,
                  QStringLiteral("A resposta do servidor passou do limite de 1 MB e foi descartada."));
        EXPECT_TRUE(r.Corpo.isEmpty());
    }
}

// The trusted roots folder's authorities anchor only a chain that ends in a self-signed root of theirs: a
// server certified by an intermediate authority is trusted with the root in the folder, never with the
// intermediate alone.
TEST(ClienteHttps, IntermediariaDaPastaDeRaizesNaoAncoraACadeia) {
    const TPkiTeste& pki = TPkiTeste::Instancia();
    TServidorHttpsTeste servidor(true, false);
    servidor.ApresentarCadeia(pki.ArquivoServidorPelaIntermediaria());
    servidor.SetTratador([](const TServidorHttpsTeste::TRequisicao&) {
        return TServidorHttpsTeste::TResposta{200, "ok"};
    });
    QTemporaryDir soIntermediaria, ambas;
    ASSERT_TRUE(QFile::copy(pki.ArquivoIntermediaria(), soIntermediaria.filePath(QStringLiteral("ac.crt"))));
    ASSERT_TRUE(QFile::copy(pki.ArquivoIntermediaria(), ambas.filePath(QStringLiteral("ac.crt"))));
    ASSERT_TRUE(QFile::copy(pki.ArquivoCA(), ambas.filePath(QStringLiteral("raiz.crt"))));
    const struct {
        const char* caso;
        QString pasta;
        bool aceita;
    } casos[] = {
        {"so a intermediaria", soIntermediaria.path(), false},
        {"so a raiz", pki.PastaRaizes(), true},
        {"raiz e intermediaria", ambas.path(), true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        TClienteHttps cliente;
        cliente.PastaRaizes = c.pasta;
        const TClienteHttps::TResposta r = cliente.Executar(QStringLiteral("GET"), servidor.Url(), {}, {});
        EXPECT_EQ(r.CodigoErro == 0, c.aceita) << r.DescricaoErro.toStdString();
        EXPECT_EQ(r.Corpo, c.aceita ? QByteArray("ok") : QByteArray());
    }
}
