#include "ReservaEnvioNFe.h"

#include "platform/core/Excecoes.h"
#include "platform/db/Connection.h"
#include "platform/db/DatabaseError.h"
#include "platform/ui/LogExcecao.h"

namespace {

// Two seats writing one row at once: the second waits for the first's commit; a conflict that outlasts
// the lock time-out, or a row the other changed meanwhile, is tried again before it is reported.
constexpr int GTentativasConflito = 50;
// Firebird's GDS code of "deadlock / update conflicts with concurrent update".
constexpr long GIscConflitoAtualizacao = 335544336;

} // namespace

QString CondicaoSemEnvioEmOutroPosto() {
    return QStringLiteral(
        "(VENDAS.NFE_ENVIO_CONEXAO IS NULL OR VENDAS.NFE_ENVIO_CONEXAO=CURRENT_CONNECTION OR "
        "NOT EXISTS (SELECT 1 FROM MON$ATTACHMENTS A WHERE "
        "A.MON$ATTACHMENT_ID=VENDAS.NFE_ENVIO_CONEXAO))");
}

void RepetirEmConflito(const std::function<void()>& escrita) {
    for (int tentativa = 1;; ++tentativa) {
        try {
            escrita();
            return;
        } catch (const EDatabaseError& e) {
            const bool conflito =
                e.Classe() == ClasseErroBanco::ConflitoBloqueio || e.TemGds(GIscConflitoAtualizacao);
            if (!conflito || tentativa >= GTentativasConflito) throw;
        }
    }
}

TReservaEnvioNFe::TReservaEnvioNFe(Connection& conexao, int empresa, int venda)
    : FConexao(conexao), FEmpresa(empresa), FVenda(venda) {}

TReservaEnvioNFe::~TReservaEnvioNFe() {
    if (!FTomada) return;
    try {
        RepetirEmConflito([this] {
            FConexao.ExecSQL(
                QStringLiteral("UPDATE VENDAS SET NFE_ENVIO_CONEXAO=NULL WHERE CODIGO=:CODIGO AND "
                               "EMPRESA=:EMPRESA AND NFE_ENVIO_CONEXAO=CURRENT_CONNECTION"),
                {{QStringLiteral("CODIGO"), FVenda}, {QStringLiteral("EMPRESA"), FEmpresa}});
        });
    } catch (const std::exception& e) {
        // Left on the row, the send reads as abandoned once this seat's connection is gone: the next seat
        // asks the authority before it takes it over.
        RegistrarExcecao(QStringLiteral("Emitir NF-e (4.0)"),
                         QStringLiteral("Não foi possível liberar o envio da venda %1.").arg(FVenda),
                         QString::fromUtf8(e.what()));
    }
}

TReservaEnvioNFe::TSituacao TReservaEnvioNFe::Tomar() {
    const Params chave{{QStringLiteral("CODIGO"), FVenda}, {QStringLiteral("EMPRESA"), FEmpresa}};
    int tomadas = 0;
    RepetirEmConflito([&] {
        tomadas = FConexao.ExecSQL(
            QStringLiteral(
                "UPDATE VENDAS SET NFE_ENVIO_CONEXAO=CURRENT_CONNECTION WHERE CODIGO=:CODIGO AND "
                "EMPRESA=:EMPRESA AND (NFE_ENVIO_CONEXAO IS NULL OR NFE_ENVIO_CONEXAO=CURRENT_CONNECTION)"),
            chave);
    });
    if (tomadas > 0) {
        FTomada = true;
        return TSituacao::Tomada;
    }
    const QVariant quem = FConexao.QueryValue(
        QStringLiteral("SELECT NFE_ENVIO_CONEXAO FROM VENDAS WHERE CODIGO=:CODIGO AND EMPRESA=:EMPRESA"),
        chave);
    if (!quem.isValid()) throw EVeloraErro(QStringLiteral("Venda %1 não encontrada.").arg(FVenda));
    // Given back between the two statements: the next try takes it.
    if (quem.isNull()) return Tomar();
    FAbandonadaPor = quem.toLongLong();
    // The server ends a seat's attachment when the seat ends or its connection drops.
    const bool conectada =
        FConexao
            .QueryValue(QStringLiteral("SELECT COUNT(*) FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID=:ID"),
                        {{QStringLiteral("ID"), FAbandonadaPor}})
            .toInt() > 0;
    return conectada ? TSituacao::OutroPosto : TSituacao::Abandonada;
}

bool TReservaEnvioNFe::Assumir() {
    int tomadas = 0;
    RepetirEmConflito([&] {
        tomadas = FConexao.ExecSQL(
            QStringLiteral("UPDATE VENDAS SET NFE_ENVIO_CONEXAO=CURRENT_CONNECTION WHERE "
                           "CODIGO=:CODIGO AND EMPRESA=:EMPRESA AND NFE_ENVIO_CONEXAO=:ANTIGA"),
            {{QStringLiteral("CODIGO"), FVenda},
             {QStringLiteral("EMPRESA"), FEmpresa},
             {QStringLiteral("ANTIGA"), FAbandonadaPor}});
    });
    FTomada = tomadas > 0;
    return FTomada;
}
