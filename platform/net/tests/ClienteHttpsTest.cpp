#include "platform/net/ClienteHttps.h"

#include "testsupport/MemoriaLimitada.h"
#include "testsupport/PkiTeste.h"
#include "testsupport/ServidorHttpsTeste.h"
#include "testsupport/main/ProcessoFilho.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>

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

namespace {

// The child of the next test: one request to the address the test names, trusting its roots folder.
int RequisicaoComPastaDeRaizes() {
    MemoriaLimitada::Limitar();
    TClienteHttps cliente;
    cliente.PastaRaizes = qEnvironmentVariable("VELORA_PASTA_RAIZES");
    const TClienteHttps::TResposta r =
        cliente.Executar(QStringLiteral("GET"), qEnvironmentVariable("VELORA_URL"), {}, {});
    std::printf("%d %s\n", r.CodigoErro, qPrintable(r.DescricaoErro));
    return r.CodigoErro == 0 && r.Corpo == "ok" ? 0 : 1;
}
const bool RequisicaoRegistrada =
    ProcessoFilho::Registrar("https-pasta-de-raizes", &RequisicaoComPastaDeRaizes);

} // namespace

// Links named like certificates to a device and to a pipe in the trusted roots folder hung every request
// (the folder is read inside the TLS set-up, which the client's time limit does not stop); they are passed
// over and the request is answered. In a child, so that a request that hangs fails the test.
TEST(ClienteHttps, PastaDeRaizesComDispositivosNaoTravaARequisicao) {
    ASSERT_TRUE(RequisicaoRegistrada);
    TServidorHttpsTeste servidor(true, false);
    servidor.SetTratador([](const TServidorHttpsTeste::TRequisicao&) {
        return TServidorHttpsTeste::TResposta{200, "ok"};
    });
    QTemporaryDir pasta, fora;
    const QString fifo = fora.filePath(QStringLiteral("fifo"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    ASSERT_TRUE(QFile::copy(TPkiTeste::Instancia().ArquivoCA(), pasta.filePath(QStringLiteral("raiz.crt"))));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), pasta.filePath(QStringLiteral("zero.pem"))));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/urandom"), pasta.filePath(QStringLiteral("aleatorio.pem"))));
    ASSERT_TRUE(QFile::link(fifo, pasta.filePath(QStringLiteral("fifo.pem"))));
    QProcessEnvironment variaveis = MemoriaLimitada::Variaveis();
    variaveis.insert(QStringLiteral("VELORA_PASTA_RAIZES"), pasta.path());
    variaveis.insert(QStringLiteral("VELORA_URL"), servidor.Url());
    const ProcessoFilho::TResultado r = ProcessoFilho::Executar("https-pasta-de-raizes", variaveis);
    EXPECT_FALSE(r.Morto) << r.Saida.toStdString();
    EXPECT_EQ(r.Codigo, 0) << r.Saida.toStdString();
}
