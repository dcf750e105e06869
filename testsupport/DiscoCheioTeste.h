#pragma once

#include <csignal>
#include <sys/resource.h>

// While it lives, every write of this process past `limite` bytes into a file fails as on a full disk
// (or a read-only one, with 0): a file-size limit with SIGXFSZ ignored. It holds for root too.
struct TDiscoCheio {
    rlimit anterior{};
    void (*sinal)(int);
    explicit TDiscoCheio(rlim_t limite) {
        sinal = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &anterior);
        rlimit novo = anterior;
        novo.rlim_cur = limite;
        setrlimit(RLIMIT_FSIZE, &novo);
    }
    ~TDiscoCheio() {
        setrlimit(RLIMIT_FSIZE, &anterior);
        std::signal(SIGXFSZ, sinal);
    }
    TDiscoCheio(const TDiscoCheio&) = delete;
    TDiscoCheio& operator=(const TDiscoCheio&) = delete;
};
