#pragma once

#include <functional>

class Dataset;

// The records a detail band prints once each: a dataset walked from its first record, a callback
// asked for record n (1-based) that says whether it exists, or, with neither, one single record.
class TFonteDados {
public:
    using TProximo = std::function<bool(int registro)>;

    TFonteDados() = default;
    TFonteDados(Dataset& dados) : FDataset(&dados) {}
    TFonteDados(TProximo proximo) : FProximo(std::move(proximo)) {}

    // Moves to record n; n == 1 starts over. False when there is no such record.
    bool Registro(int n) const;

private:
    Dataset* FDataset = nullptr; // not owned
    TProximo FProximo;
};
