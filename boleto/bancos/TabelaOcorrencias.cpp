/*
 * Looks up a bank's return occurrences by code or by type, searching the rows marked for the
 * layout in use before the rows both layouts share. Descricao goes from type to code and back to a
 * row, so its text is that of the first row carrying the type's code, which need not be the row
 * that matched the type.
 */
#include "TabelaOcorrencias.h"

#include "platform/core/Texto.h"

template <typename Condicao>
const TOcorrenciaRetorno* TTabelaOcorrencias::Buscar(TVzLayoutRemessa layout, Condicao condicao) const {
    // Any layout other than c240 searches the C400 rows.
    const TLayoutOcorrencia emUso =
        layout == TVzLayoutRemessa::c240 ? TLayoutOcorrencia::C240 : TLayoutOcorrencia::C400;
    // Within a layer the first matching row wins, so table order decides between duplicates.
    for (TLayoutOcorrencia camada : {emUso, TLayoutOcorrencia::Ambos})
        for (const TOcorrenciaRetorno& o : FLinhas)
            if (o.layout == camada && condicao(o)) return &o;
    return nullptr;
}

TVzTipoOcorrencia TTabelaOcorrencias::Tipo(TVzLayoutRemessa layout, int codigo) const {
    const TOcorrenciaRetorno* o =
        Buscar(layout, [codigo](const TOcorrenciaRetorno& r) { return r.codigo == codigo; });
    return o ? o->tipo : TVzTipoOcorrencia::toRetornoOutrasOcorrencias;
}

QString TTabelaOcorrencias::Codigo(TVzLayoutRemessa layout, TVzTipoOcorrencia tipo) const {
    const TOcorrenciaRetorno* o =
        Buscar(layout, [tipo](const TOcorrenciaRetorno& r) { return r.tipo == tipo; });
    return Texto::IntToStrZero(o ? o->codigo : 2, 2);
}

QString TTabelaOcorrencias::Descricao(TVzLayoutRemessa layout, TVzTipoOcorrencia tipo) const {
    // With a type the table lacks, Codigo gives "02", so the text of code 02's row is returned
    // when the table has one.
    const int codigo = Codigo(layout, tipo).toInt();
    const TOcorrenciaRetorno* o =
        Buscar(layout, [codigo](const TOcorrenciaRetorno& r) { return r.codigo == codigo; });
    return o ? QString::fromUtf8(o->descricao) : QString();
}
