#pragma once

// The owning list behind every repeated group of the NF-e document. Items live on the heap, so a reference
// returned by New stays valid while further items are appended; copying a list copies every item.

#include "platform/core/Excecoes.h"

#include <QString>

#include <memory>
#include <utility>
#include <vector>

// An index outside 0 to Count - 1.
class EListError : public EVeloraErro {
public:
    explicit EListError(int indice)
        : EVeloraErro(QStringLiteral("Índice da lista fora dos limites (%1)").arg(indice)) {}
};

template <typename T> class TNFeLista {
public:
    using TItem = T;

    TNFeLista() = default;
    TNFeLista(const TNFeLista& Source) { CopiarItens(Source); }
    TNFeLista(TNFeLista&&) noexcept = default;
    TNFeLista& operator=(const TNFeLista& Source) {
        if (this != &Source) CopiarItens(Source);
        return *this;
    }
    TNFeLista& operator=(TNFeLista&&) noexcept = default;
    ~TNFeLista() = default;

    // Replaces the items with copies of the source's; the source stays the caller's.
    void Assign(const TNFeLista& Source) { *this = Source; }

    // Creates an item with its defaults, appends it and returns it; the list owns it.
    T& New() {
        FItens.push_back(std::make_unique<T>());
        return *FItens.back();
    }
    T& Add() { return New(); }

    int Count() const { return static_cast<int>(FItens.size()); }
    T& Items(int Index) { return *FItens[Verificado(Index)]; }
    const T& Items(int Index) const { return *FItens[Verificado(Index)]; }
    T& GetItem(int Index) { return Items(Index); }
    const T& GetItem(int Index) const { return Items(Index); }
    T& operator[](int Index) { return Items(Index); }
    const T& operator[](int Index) const { return Items(Index); }

    // The item at Index takes Value's contents; references to that position stay valid.
    void SetItem(int Index, T Value) { *FItens[Verificado(Index)] = std::move(Value); }
    void Delete(int Index) { FItens.erase(FItens.begin() + Verificado(Index)); }
    void Clear() { FItens.clear(); }

    bool operator==(const TNFeLista& Outra) const {
        if (Count() != Outra.Count()) return false;
        for (std::size_t i = 0; i < FItens.size(); ++i)
            if (!(*FItens[i] == *Outra.FItens[i])) return false;
        return true;
    }

private:
    std::size_t Verificado(int Index) const {
        if (Index < 0 || Index >= Count()) throw EListError(Index);
        return static_cast<std::size_t>(Index);
    }
    void CopiarItens(const TNFeLista& Source) {
        std::vector<std::unique_ptr<T>> copia;
        copia.reserve(Source.FItens.size());
        for (const auto& item : Source.FItens)
            copia.push_back(std::make_unique<T>(*item));
        FItens = std::move(copia);
    }

    std::vector<std::unique_ptr<T>> FItens;
};
