#pragma once

#include <csignal>

#include <sys/resource.h>

// A "full disk" for this process while the object lives: no file may grow past the given size, so a write
// beyond it fails (EFBIG) as it would on a full disk, instead of killing the process with SIGXFSZ.
class TDiscoCheio {
public:
    explicit TDiscoCheio(rlim_t limite) {
        FSinalAnterior = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &FAnterior);
        rlimit novo = FAnterior;
        novo.rlim_cur = limite;
        setrlimit(RLIMIT_FSIZE, &novo);
    }
    ~TDiscoCheio() {
        setrlimit(RLIMIT_FSIZE, &FAnterior);
        std::signal(SIGXFSZ, FSinalAnterior);
    }
    TDiscoCheio(const TDiscoCheio&) = delete;
    TDiscoCheio& operator=(const TDiscoCheio&) = delete;

private:
    rlimit FAnterior{};
    void (*FSinalAnterior)(int) = nullptr;
};
