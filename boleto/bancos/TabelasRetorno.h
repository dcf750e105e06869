#pragma once

#include "CamposRegistro.h"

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

// How a bank's table answers what it does not list.
struct TFaltaOcorrencia {
    // The type of a code no row gives.
    TVzTipoOcorrencia tipo = TVzTipoOcorrencia::toRetornoOutrasOcorrencias;
    // Only the rows with a text give a type its code and text; a type without one has no code (rather
    // than 02).
    bool soComTexto = false;
};

// The CNAB 240 return occurrences of FEBRABAN's layout whose wording the banks share.
inline constexpr TOcorrenciaRetorno OcorrenciasFebraban240[] = {
    {4, TVzTipoOcorrencia::toRetornoTransferenciaCarteiraEntrada, TCamadaRetorno::C240,
     "04-Transferência de Carteira/Entrada"},
    {5, TVzTipoOcorrencia::toRetornoTransferenciaCarteiraBaixa, TCamadaRetorno::C240,
     "05-Transferência de Carteira/Baixa"},
    {7, TVzTipoOcorrencia::toRetornoRecebimentoInstrucaoConcederDesconto, TCamadaRetorno::C240,
     "07-Confirmação do Recebimento da Instrução de Desconto"},
    {8, TVzTipoOcorrencia::toRetornoRecebimentoInstrucaoCancelarDesconto, TCamadaRetorno::C240,
     "08-Confirmação do Recebimento do Cancelamento do Desconto"},
    {24, TVzTipoOcorrencia::toRetornoRetiradoDeCartorio, TCamadaRetorno::C240,
     "24-Retirada de Cartório e Manutenção em Carteira"},
    {25, TVzTipoOcorrencia::toRetornoBaixaPorProtesto, TCamadaRetorno::C240, "25-Protestado e Baixado"},
    {26, TVzTipoOcorrencia::toRetornoInstrucaoRejeitada, TCamadaRetorno::C240, "26-Instrução Rejeitada"},
};

// A bank's return occurrences: FEBRABAN's CNAB 240 rows of the codes it takes, then its own rows.
std::vector<TOcorrenciaRetorno> ComOcorrenciasFebraban240(std::initializer_list<int> codigos,
                                                          std::initializer_list<TOcorrenciaRetorno> proprias);

// A bank's return occurrences, over a table the bank keeps (static rows).
class TTabelaOcorrencias {
public:
    explicit TTabelaOcorrencias(std::span<const TOcorrenciaRetorno> linhas, TFaltaOcorrencia falta = {})
        : FLinhas(linhas), FFalta(falta) {}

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

    // The type of a code; an unknown code is "other occurrences" unless the bank says otherwise.
    TVzTipoOcorrencia Tipo(TVzLayoutRemessa layout, int codigo) const;
    // The code of a type, at least two digits; an unknown type has the code 02 (or none, see
    // TFaltaOcorrencia).
    QString Codigo(TVzLayoutRemessa layout, TVzTipoOcorrencia tipo) const;
    // The text of a code; empty when no row of it has one.
    QString Descricao(TVzLayoutRemessa layout, int codigo) const;

private:
    const TOcorrenciaRetorno* PorTipoParaCodigo(TVzLayoutRemessa layout, TVzTipoOcorrencia tipo) const;

    std::span<const TOcorrenciaRetorno> FLinhas;
    TFaltaOcorrencia FFalta;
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

// The CNAB 240 movement codes of FEBRABAN's layout, kept by every bank that follows it.
inline constexpr CamposRegistro::TComandoRemessa MovimentosFebraban240[] = {
    {2, TVzTipoOcorrencia::toRemessaBaixar},
    {4, TVzTipoOcorrencia::toRemessaConcederAbatimento},
    {5, TVzTipoOcorrencia::toRemessaCancelarAbatimento},
    {6, TVzTipoOcorrencia::toRemessaAlterarVencimento},
    {7, TVzTipoOcorrencia::toRemessaConcederDesconto},
    {8, TVzTipoOcorrencia::toRemessaCancelarDesconto},
    {9, TVzTipoOcorrencia::toRemessaProtestar},
    {10, TVzTipoOcorrencia::toRemessaCancelarInstrucaoProtestoBaixa},
    {11, TVzTipoOcorrencia::toRemessaCancelarInstrucaoProtesto},
};

// A bank's own CNAB 240 movement codes followed by FEBRABAN's (those whose code or command the bank's
// rows do not take).
std::vector<CamposRegistro::TComandoRemessa>
ComMovimentosFebraban240(std::initializer_list<CamposRegistro::TComandoRemessa> proprios);

// Movement codes of a remittance command, by layout; nullptr where the layout has none of its own.
struct TMovimentoRemessa {
    TVzTipoOcorrencia tipo;
    const char* c400;
    const char* c240;
};

// The command's code in the layout: the bank's row; in CNAB 240, with `febraban240`, FEBRABAN's code;
// "01" (register) for any other command.
QString CodigoMovimento(std::span<const TMovimentoRemessa> tabela, TVzTipoOcorrencia tipo, bool c240,
                        bool febraban240 = false);

// The code tables of a bank, which the code operations of the bank-layout base forward to.
struct TTabelasCodigos {
    const TTabelaOcorrencias* ocorrencias = nullptr;           // return occurrences
    std::span<const CamposRegistro::TComandoRemessa> comandos; // remittance codes read back
    std::span<const TMovimentoRemessa> movimentos;             // remittance codes written, by layout
    bool febraban240 = false; // CNAB 240 commands the movements do not list take FEBRABAN's codes
};

// The money of a CNAB 400 return title from 215 to 292, where BB and Caixa keep it alike: IOF, rebate,
// discount, amount received, interest and other credits.
inline constexpr TCampoValor ValoresPagamento400[] = {
    {&TVzTitulo::SetValorIOF, 215, 227},        {&TVzTitulo::SetValorAbatimento, 228, 240},
    {&TVzTitulo::SetValorDesconto, 241, 253},   {&TVzTitulo::SetValorRecebido, 254, 266},
    {&TVzTitulo::SetValorMoraJuros, 267, 279},  {&TVzTitulo::SetValorOutrosCreditos, 280, 292},
};

// The values of the standard CNAB 240 segment U, read into a title.
void LerValoresSegmentoU(const TLinhaRetorno& segmentoU, TVzTitulo& titulo);
// The payer of a segment T: kind (133: 1 person, 2 company, else other), CNPJ/CPF by the kind (138-148,
// 135-148 or 134-148), name (149-188).
void LerSacadoSegmentoT240(const TLinhaRetorno& segmentoT, TVzSacado& sacado);
// The standard segment U whole: its values, then the occurrence's and the credit's dates.
void LerSegmentoU240(const TLinhaRetorno& segmentoU, TVzTitulo& titulo);
