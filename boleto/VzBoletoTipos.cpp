/*
 * Names each occurrence by stringizing the shared list into a table indexed by enumerator value,
 * returning empty past its end.
 */
#include "VzBoletoTipos.h"

#include <array>

namespace {

#define VZ_NOME(nome) #nome,
constexpr std::array NomesTiposOcorrencia = {VZ_TIPOS_OCORRENCIA(VZ_NOME)};
#undef VZ_NOME

} // namespace

const char* NomeTipoOcorrencia(TVzTipoOcorrencia tipo) {
    const auto i = std::size_t(tipo);
    return i < NomesTiposOcorrencia.size() ? NomesTiposOcorrencia[i] : "";
}
