#pragma once

#include "boleto/VzBoletoTipos.h"

#include <QString>

#include <span>

// Which remittance layout a row of a bank's return-occurrence table serves.
enum class TLayoutOcorrencia { Ambos, C240, C400 };

struct TOcorrenciaRetorno {
    int codigo;
    TVzTipoOcorrencia tipo;
    TLayoutOcorrencia layout;
    const char* descricao;
};

// A bank's return occurrences: the rows of the layout in use are looked up before the rows both layouts
// share. An unknown code is "other occurrences"; an unknown type has the code 02.
class TTabelaOcorrencias {
public:
    explicit TTabelaOcorrencias(std::span<const TOcorrenciaRetorno> linhas) : FLinhas(linhas) {}

    TVzTipoOcorrencia Tipo(TVzLayoutRemessa layout, int codigo) const;
    QString Codigo(TVzLayoutRemessa layout, TVzTipoOcorrencia tipo) const;
    // The text of the type's code; empty when the code has none.
    QString Descricao(TVzLayoutRemessa layout, TVzTipoOcorrencia tipo) const;

private:
    template <typename Condicao>
    const TOcorrenciaRetorno* Buscar(TVzLayoutRemessa layout, Condicao condicao) const;

    std::span<const TOcorrenciaRetorno> FLinhas;
};
