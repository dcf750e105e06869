#pragma once

#include <QFile>
#include <QProcessEnvironment>

#include <sys/resource.h>
#include <unistd.h>

// A child of a test whose reading may never end (a device read to its end, as a regression would) is held
// to some hundreds of megabytes more than it started with: it fails at once instead of taking the machine's
// memory until the test gives up waiting for it.
namespace MemoriaLimitada {

inline constexpr long long Folga = 512LL * 1024 * 1024;

// The variables to start the child with: under the sanitizers, which reserve far more address space than
// any limit on it allows, their own limit on the memory in use.
inline QProcessEnvironment Variaveis() {
    QProcessEnvironment variaveis;
#ifdef __SANITIZE_ADDRESS__
    variaveis.insert(QStringLiteral("ASAN_OPTIONS"),
                     qEnvironmentVariable("ASAN_OPTIONS") + QStringLiteral(":hard_rss_limit_mb=2048"));
#endif
    return variaveis;
}

// Called first in the child's body: without the sanitizers, the limit on its address space.
inline void Limitar() {
#ifndef __SANITIZE_ADDRESS__
    QFile estado(QStringLiteral("/proc/self/statm"));
    if (!estado.open(QIODevice::ReadOnly)) return;
    const long long paginas = estado.readLine(64).split(' ').value(0).toLongLong();
    const rlim_t limite = rlim_t(paginas * ::sysconf(_SC_PAGESIZE) + Folga);
    const rlimit r{limite, limite};
    ::setrlimit(RLIMIT_AS, &r);
#endif
}

} // namespace MemoriaLimitada
