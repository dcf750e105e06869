#pragma once

// The database of the receivables benchmarks: VELORA_BENCH_BANCO names one filled by
// bench/encher-receber.sh; without it the program fills one of its own (VELORA_BENCH_TITULOS titles,
// 1,000,000 by default; about a minute).
#include "Razao.h"

#include "app/Global.h"
#include "platform/db/Connection.h"

#include <QApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <memory>
#include <stdexcept>

namespace Bench {

struct TBancoReceber {
    QTemporaryDir Pasta;
    Connection Conexao;
    int Titulos = 0; // of company 1
};

inline TBancoReceber& BancoReceber() {
    static std::unique_ptr<TBancoReceber> banco = [] {
        auto b = std::make_unique<TBancoReceber>();
        QString arquivo = qEnvironmentVariable("VELORA_BENCH_BANCO");
        if (arquivo.isEmpty()) {
            arquivo = b->Pasta.filePath(QStringLiteral("receber.fdb"));
            const QString titulos = qEnvironmentVariable("VELORA_BENCH_TITULOS", QStringLiteral("1000000"));
            if (QProcess::execute(
                    QStringLiteral("bash"),
                    {QStringLiteral(VELORA_SOURCE_DIR "/bench/encher-receber.sh"), arquivo, titulos}) != 0)
                throw std::runtime_error("encher-receber.sh falhou");
        }
        ConnectionParams p;
        p.Database = arquivo;
        b->Conexao.Open(p);
        b->Titulos =
            b->Conexao.QueryValue(QStringLiteral("SELECT COUNT(*) FROM FIN_CTARECEBER WHERE EMPRESA=1"))
                .toInt();
        GConexao = &b->Conexao;
        return b;
    }();
    return *banco;
}

// The main of a program that needs the application's global objects (the report's connection, settings).
inline int ExecutarComObjetosGlobais(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    CriarObjetosGlobais();
    const int r = Executar(argc, argv);
    GConexao = nullptr;
    LiberarObjetosGlobais();
    return r;
}

} // namespace Bench
