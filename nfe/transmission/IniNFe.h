#pragma once

// The pass of GerarNFeIni and LerArqIni over the document: which way it goes, the INI it fills or reads,
// the configuration, and the sections by group (header, items with their taxes, closing groups), each
// described once for both ways in NFeIni.cpp, NFeIniItens.cpp, NFeIniTributos.cpp and NFeIniTotais.cpp.

#include "nfe/transmission/IniNFeValores.h"
#include "nfe/transmission/NFeIni.h"
#include "nfe/transmission/SecaoIniNFe.h"

#include <type_traits>

class TIniNFe {
public:
    TIniNFe(TIniSecionado& ini, bool escrita, const TConfiguracaoIniNFe& config)
        : FIni(ini), FEscrita(escrita), FConfig(config) {}

    bool Escrevendo() const { return FEscrita; }
    bool Lendo() const { return !FEscrita; }
    const TConfiguracaoIniNFe& Config() const { return FConfig; }

    // Writing goes to `escrita`; reading takes `leitura`, or `alternativa` when `leitura` is missing.
    TSecaoIniNFe Secao(const QString& escrita, const QString& leitura = {}, const QString& alternativa = {}) {
        if (FEscrita) return TSecaoIniNFe(FIni, true, escrita);
        const QString& nome = leitura.isEmpty() ? escrita : leitura;
        if (alternativa.isEmpty() || FIni.Secao(nome)) return TSecaoIniNFe(FIni, false, nome);
        return TSecaoIniNFe(FIni, false, alternativa);
    }

    // A repeated group, one section per entry, numbered k from 1 by `secao(k)`. Writing: each entry in
    // the section of its own position when `escrever(entry)` holds; at the first that fails, the rest are
    // written too when `pular`, else none. Reading: sections from 1 on while `ler(section)` holds, each
    // adding an entry at the end. `corpo(section, entry)` or `corpo(section, entry, k)` binds the keys.
    template <typename Lista, typename FSecao, typename FEscrever, typename FLer, typename FCorpo>
    void Repetidas(Lista& lista, FSecao secao, FEscrever escrever, bool pular, FLer ler, FCorpo corpo) {
        if (FEscrita) {
            for (int i = 0; i < lista.Count(); ++i) {
                if (!escrever(lista[i])) {
                    if (pular) continue;
                    break;
                }
                TSecaoIniNFe s = secao(i + 1);
                Corpo(corpo, s, lista[i], i + 1);
            }
            return;
        }
        for (int k = 1;; ++k) {
            TSecaoIniNFe s = secao(k);
            if (!ler(s)) break;
            Corpo(corpo, s, lista.New(), k);
        }
    }

    // Header: infNFe, identification, references, issuer, separate issue, recipient, places, readers.
    void Cabecalho(TNFe& nfe);
    // Each item's product sections followed by its tax sections.
    void Itens(TNFe& nfe);
    void ProdutoSubgrupos(TNFe& nfe, TDetCollectionItem& det, int n);
    void Tributos(TDetCollectionItem& det, int n);
    // Totals, transport, billing, payment, additional information, export, purchase, cane, protocol and
    // technical responsible.
    void Fechamento(TNFe& nfe);

private:
    template <typename FCorpo, typename Item>
    static void Corpo(FCorpo& corpo, TSecaoIniNFe& s, Item& item, int k) {
        if constexpr (std::is_invocable_v<FCorpo&, TSecaoIniNFe&, Item&, int>)
            corpo(s, item, k);
        else
            corpo(s, item);
    }

    TIniSecionado& FIni;
    bool FEscrita;
    TConfiguracaoIniNFe FConfig;
};

// Every entry is written.
inline constexpr auto TodasIni = [](const auto&) { return true; };
