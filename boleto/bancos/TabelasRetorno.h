#pragma once

#include "boleto/LinhaRetorno.h"
#include "boleto/VzBoletoTipos.h"

#include "platform/core/Currency.h"

#include <QString>

#include <initializer_list>
#include <span>
#include <vector>

// Code tables of a bank's return files, shared by the bank layouts of this folder.

// The layout a row belongs to; a row of both is looked up after the rows of the layout in use.
enum class TCamadaRetorno { Ambos, C240, C400 };

struct TOcorrenciaRetorno {
    int codigo;
    TVzTipoOcorrencia tipo;
    TCamadaRetorno camada;
    const char* descricao; // nullptr: the code has no text of its own
};

// A bank's return occurrences, over a table the bank keeps (a static array of rows).
class TTabelaOcorrencias {
public:
    explicit TTabelaOcorrencias(std::span<const TOcorrenciaRetorno> linhas) : FLinhas(linhas) {}

    // The first row, of the layout in use and then of both, that meets the condition.
    template <typename Condicao>
    const TOcorrenciaRetorno* Buscar(TVzLayoutRemessa layout, Condicao condicao) const {
        const TCamadaRetorno emUso =
            layout == TVzLayoutRemessa::c240 ? TCamadaRetorno::C240 : TCamadaRetorno::C400;
        for (TCamadaRetorno camada : {emUso, TCamadaRetorno::Ambos})
            for (const TOcorrenciaRetorno& o : FLinhas)
                if (o.camada == camada && condicao(o)) return &o;
        return nullptr;
    }
    const TOcorrenciaRetorno* PorCodigo(TVzLayoutRemessa layout, int codigo) const;
    const TOcorrenciaRetorno* PorTipo(TVzLayoutRemessa layout, TVzTipoOcorrencia tipo) const;

    // The type of a code; an unknown code is "other occurrences".
    TVzTipoOcorrencia Tipo(TVzLayoutRemessa layout, int codigo) const;
    // The code of a type, at least two digits; an unknown type has the code 02.
    QString Codigo(TVzLayoutRemessa layout, TVzTipoOcorrencia tipo) const;
    // The text of a code; empty when no row of it has one.
    QString Descricao(TVzLayoutRemessa layout, int codigo) const;

private:
    std::span<const TOcorrenciaRetorno> FLinhas;
};

// How a reason code that its group does not list reads.
enum class TFaltaMotivo {
    OutrosMotivos,        // "05 - Outros motivos" (the group's own wording)
    NaoIdentificados,     // "X1 - Motivos não identificados"
    NumeroOuIdentificado, // a number as OutrosMotivos, anything else as NaoIdentificados
    VazioSeNaoNumero,     // a number as OutrosMotivos, anything else gives no text
};

struct TMotivoTexto {
    const char* codigo;
    const char* texto;
};

// The reasons one group of occurrences lists, each text whole with its code.
struct TGrupoMotivos {
    std::vector<TVzTipoOcorrencia> tipos;
    std::vector<TMotivoTexto> textos;
    TFaltaMotivo falta = TFaltaMotivo::OutrosMotivos;
};

class TTabelaMotivos {
public:
    // `outros` is the wording after the code of an unlisted number (" - Outros motivos"); a type in no
    // group reads as `semGrupo`. With `letrasComoZero` a code that is not a number and not listed reads as
    // the number 0 (banks whose reasons are numbers with a few letter exceptions).
    TTabelaMotivos(std::vector<TGrupoMotivos> grupos, const char* outros, TFaltaMotivo semGrupo,
                   bool letrasComoZero = false)
        : FGrupos(std::move(grupos)), FOutros(QString::fromUtf8(outros)), FSemGrupo(semGrupo),
          FLetrasComoZero(letrasComoZero) {}
    QString Descricao(TVzTipoOcorrencia tipo, const QString& codigo) const;

private:
    std::vector<TGrupoMotivos> FGrupos;
    QString FOutros;
    TFaltaMotivo FSemGrupo;
    bool FLetrasComoZero;
};

class TVzTitulo;

// A reason code read and its text, appended to the title's two parallel lists.
void AdicionarMotivoRetorno(TVzTitulo& titulo, const QString& codigo, const QString& descricao);

// The refusal of a CNAB 240 return file whose header names another bank.
QString NaoERetornoDoBanco(const QString& arquivo, const QString& nomeBanco);

// Movement codes of a remittance command, by layout; nullptr where the layout has none of its own.
struct TMovimentoRemessa {
    TVzTipoOcorrencia tipo;
    const char* c400;
    const char* c240;
};

// The command's code in the layout, "01" (register) for any command the table does not give one.
template <std::size_t N>
QString CodigoMovimento(const TMovimentoRemessa (&tabela)[N], TVzTipoOcorrencia tipo, bool c240) {
    for (const TMovimentoRemessa& m : tabela)
        if (m.tipo == tipo)
            if (const char* codigo = c240 ? m.c240 : m.c400) return QLatin1String(codigo);
    return QStringLiteral("01");
}

void LerValoresRetorno(const TLinhaRetorno& linha, TVzTitulo& titulo,
                       std::initializer_list<TCampoValor> campos);

// The values of the standard CNAB 240 segment U, read into a title.
void LerValoresSegmentoU(const TLinhaRetorno& segmentoU, TVzTitulo& titulo);
