/*
 * Keeps a process-wide list of pending writes, each tied to a dataset and to an owner held by
 * QPointer. An entry whose dataset or owner has been destroyed stops counting. Registering prunes
 * dead entries, while the query and the run only look at the live entries of the dataset given.
 */
#include "AvisoGravacao.h"

#include "Dataset.h"

#include <vector>

namespace {

struct TEscritaPendente {
    QPointer<Dataset> dataset;
    QPointer<QObject> dono;
    std::function<void()> escrever;
    std::function<bool()> pendente;
};

std::vector<TEscritaPendente>& EscritasPendentes() {
    static std::vector<TEscritaPendente> escritas;
    return escritas;
}

} // namespace

AvisoGravacao& AvisoGravacao::Instancia() {
    static AvisoGravacao aviso;
    return aviso;
}

void AdicionarEscritaPendente(Dataset* dataset, QObject* dono, std::function<void()> escrever,
                              std::function<bool()> pendente) {
    // Dead entries are removed only here, when another is added. Until then the checks below skip
    // them by testing the owner.
    std::erase_if(EscritasPendentes(),
                  [](const TEscritaPendente& e) { return e.dataset.isNull() || e.dono.isNull(); });
    EscritasPendentes().push_back({dataset, dono, std::move(escrever), std::move(pendente)});
}

bool HaEscritaPendente(Dataset* dataset) {
    for (const TEscritaPendente& e : EscritasPendentes())
        if (e.dataset == dataset && !e.dono.isNull() && e.pendente && e.pendente()) return true;
    return false;
}

void ExecutarEscritasPendentes(Dataset* dataset) {
    // Copied first: a write may register or drop others.
    std::vector<std::function<void()>> escritas;
    for (const TEscritaPendente& e : EscritasPendentes())
        if (e.dataset == dataset && !e.dono.isNull()) escritas.push_back(e.escrever);
    for (const auto& escrever : escritas)
        escrever();
}
