/*
 * Lookups and readers the return readers of several banks share. An occurrence table answers a
 * missing code or type by its FFalta settings. Tables can be built from the FEBRABAN 240 lists
 * plus a bank's own rows. Remittance movement codes and reason texts each have their own fallback
 * rules. T and U segments of a 240 return are read into a title and its payer.
 */
#include "TabelasRetorno.h"

#include "boleto/LinhaRetorno.h"
#include "boleto/VzBanco.h"
#include "boleto/VzTitulo.h"

#include "platform/core/Texto.h"

#include <algorithm>

const TOcorrenciaRetorno* TTabelaOcorrencias::PorCodigo(TVzLayoutRemessa layout, int codigo) const {
    return Buscar(layout, [codigo](const TOcorrenciaRetorno& o) { return o.codigo == codigo; });
}

const TOcorrenciaRetorno* TTabelaOcorrencias::PorTipo(TVzLayoutRemessa layout, TVzTipoOcorrencia tipo) const {
    return Buscar(layout, [tipo](const TOcorrenciaRetorno& o) { return o.tipo == tipo; });
}

// A code no row of either layer has gives FFalta's type.
TVzTipoOcorrencia TTabelaOcorrencias::Tipo(TVzLayoutRemessa layout, int codigo) const {
    const TOcorrenciaRetorno* o = PorCodigo(layout, codigo);
    return o ? o->tipo : FFalta.tipo;
}

// With FFalta.soComTexto set, only rows with a description count, so a type whose rows all lack
// text finds none.
const TOcorrenciaRetorno* TTabelaOcorrencias::PorTipoParaCodigo(TVzLayoutRemessa layout,
                                                                TVzTipoOcorrencia tipo) const {
    if (!FFalta.soComTexto) return PorTipo(layout, tipo);
    return Buscar(layout, [tipo](const TOcorrenciaRetorno& o) { return o.tipo == tipo && o.descricao; });
}

QString TTabelaOcorrencias::Codigo(TVzLayoutRemessa layout, TVzTipoOcorrencia tipo) const {
    const TOcorrenciaRetorno* o = PorTipoParaCodigo(layout, tipo);
    // In that mode a type without a row has no code at all, instead of "02".
    if (!o && FFalta.soComTexto) return {};
    // Codes above 99 keep all their digits.
    return QString::number(o ? o->codigo : 2).rightJustified(2, QLatin1Char('0'));
}

// Rows without text are passed over, so a later row with the same code, such as a shared one, can
// supply the text.
QString TTabelaOcorrencias::Descricao(TVzLayoutRemessa layout, int codigo) const {
    const TOcorrenciaRetorno* o =
        Buscar(layout, [codigo](const TOcorrenciaRetorno& r) { return r.codigo == codigo && r.descricao; });
    return o ? QString::fromUtf8(o->descricao) : QString();
}

// The chosen FEBRABAN rows come in the order of `codigos`, then the bank's own rows, so a FEBRABAN
// row wins over a bank row with the same code and layout. Every code listed is expected to be in
// OcorrenciasFebraban240.
std::vector<TOcorrenciaRetorno> ComOcorrenciasFebraban240(std::initializer_list<int> codigos,
                                                          std::initializer_list<TOcorrenciaRetorno> proprias) {
    std::vector<TOcorrenciaRetorno> linhas;
    for (int codigo : codigos) {
        const auto f = std::find_if(std::begin(OcorrenciasFebraban240), std::end(OcorrenciasFebraban240),
                                    [codigo](const TOcorrenciaRetorno& o) { return o.codigo == codigo; });
        Q_ASSERT(f != std::end(OcorrenciasFebraban240));
        linhas.push_back(*f);
    }
    linhas.insert(linhas.end(), proprias);
    return linhas;
}

// The bank's commands come first, then each FEBRABAN movement whose code and type both differ from
// all of them. For example, a bank entry {31, X} hides the FEBRABAN row coded 31 and the one of
// type X.
std::vector<CamposRegistro::TComandoRemessa>
ComMovimentosFebraban240(std::initializer_list<CamposRegistro::TComandoRemessa> proprios) {
    std::vector<CamposRegistro::TComandoRemessa> tabela(proprios);
    for (const CamposRegistro::TComandoRemessa& f : MovimentosFebraban240) {
        const bool tomado = std::any_of(proprios.begin(), proprios.end(), [&f](const auto& p) {
            return p.codigo == f.codigo || p.tipo == f.tipo;
        });
        if (!tomado) tabela.push_back(f);
    }
    return tabela;
}

// A row of the type with no code for the layout is passed over, so a later row of the same type
// may answer. FEBRABAN 240 movements are consulted only when both flags hold.
QString CodigoMovimento(std::span<const TMovimentoRemessa> tabela, TVzTipoOcorrencia tipo, bool c240,
                        bool febraban240) {
    for (const TMovimentoRemessa& m : tabela)
        if (m.tipo == tipo)
            if (const char* codigo = c240 ? m.c240 : m.c400) return Texto::CodigoCurto(codigo);
    if (c240 && febraban240) return CamposRegistro::CodigoDoComando(MovimentosFebraban240, tipo);
    return QStringLiteral("01");
}

// A numeric code becomes at least two digits: " 3" and "003" both look up "03", while "A1" is
// looked up as read.
QString TTabelaMotivos::Descricao(TVzTipoOcorrencia tipo, const QString& codigo) const {
    const QString lido = codigo.trimmed();
    bool numero = false;
    const int valor = lido.toInt(&numero);
    // A number is the same reason with or without its leading zero.
    QString chave = numero ? QString::number(valor).rightJustified(2, QLatin1Char('0')) : lido;

    // The first group listing the type supplies both the texts and the fallback.
    const auto grupo = std::find_if(FGrupos.begin(), FGrupos.end(), [tipo](const TGrupoMotivos& g) {
        return std::find(g.tipos.begin(), g.tipos.end(), tipo) != g.tipos.end();
    });
    const auto listado = [&](const QString& c) -> const char* {
        if (grupo == FGrupos.end()) return nullptr;
        for (const TMotivoTexto& m : grupo->textos)
            if (c == QLatin1String(m.codigo)) return m.texto;
        return nullptr;
    };
    if (const char* texto = listado(chave)) return QString::fromUtf8(texto);
    // With FLetrasComoZero, a code that is not a number is retried as "00". From then on it counts
    // as a number for the prefix and for the fallback.
    if (!numero && FLetrasComoZero) {
        chave = QStringLiteral("00");
        numero = true;
        if (const char* texto = listado(chave)) return QString::fromUtf8(texto);
    }
    const TFaltaMotivo falta = grupo == FGrupos.end() ? FSemGrupo : grupo->falta;

    // The prefix is the normalized number, or the read text zero-padded to two characters, so "A"
    // becomes "0A".
    const QString prefixo = numero ? chave : Texto::PreencherEsquerda(lido, 2, QLatin1Char('0'));
    switch (falta) {
    case TFaltaMotivo::OutrosMotivos:
        return prefixo + FOutros;
    case TFaltaMotivo::NaoIdentificados:
        return prefixo + QStringLiteral(" - Motivos não identificados");
    case TFaltaMotivo::NumeroOuIdentificado:
        return prefixo + (numero ? FOutros : QStringLiteral(" - Motivos não identificados"));
    // A code that is not a number gets no text at all in this case.
    case TFaltaMotivo::VazioSeNaoNumero:
        return numero ? prefixo + FOutros : QString();
    }
    return {};
}

// Each reason is appended to both lists at once, so the code and its text share an index.
void AdicionarMotivoRetorno(TVzTitulo& titulo, const QString& codigo, const QString& descricao) {
    titulo.MotivoRejeicaoComando().append(codigo);
    titulo.DescricaoMotivoRejeicaoComando().append(descricao);
}

QString NaoERetornoDoBanco(const QString& arquivo, const QString& nomeBanco) {
    return QLatin1Char('"') + arquivo + QLatin1Char('"') +
           QStringLiteral(" não é um arquivo de retorno do(a) ") + nomeBanco.toUpper();
}

// Eight 15-character money fields, one after another, from position 18 to 137 of the U segment.
void LerValoresSegmentoU(const TLinhaRetorno& u, TVzTitulo& titulo) {
    LerValores(u, titulo,
               {{&TVzTitulo::SetValorMoraJuros, 18, 32},
                {&TVzTitulo::SetValorDesconto, 33, 47},
                {&TVzTitulo::SetValorAbatimento, 48, 62},
                {&TVzTitulo::SetValorIOF, 63, 77},
                {&TVzTitulo::SetValorPago, 78, 92},
                {&TVzTitulo::SetValorRecebido, 93, 107},
                {&TVzTitulo::SetValorOutrasDespesas, 108, 122},
                {&TVzTitulo::SetValorOutrosCreditos, 123, 137}});
}

// The person kind at position 133 decides how much of positions 134 to 148 is the document. "1"
// takes the 11 characters from 138, "2" the 14 from 135, and any other kind all 15.
void LerSacadoSegmentoT240(const TLinhaRetorno& t, TVzSacado& sacado) {
    const QString pessoa = t.Texto(133);
    sacado.Pessoa = pessoa == QLatin1String("1")   ? TVzPessoa::pFisica
                    : pessoa == QLatin1String("2") ? TVzPessoa::pJuridica
                                                   : TVzPessoa::pOutras;
    sacado.CNPJCPF = sacado.Pessoa == TVzPessoa::pFisica     ? t.Texto(138, 148)
                     : sacado.Pessoa == TVzPessoa::pJuridica ? t.Texto(135, 148)
                                                             : t.Texto(134, 148);
    sacado.NomeSacado = t.Texto(149, 188).trimmed();
}

// The U segment's values, then its occurrence and credit dates, which start at positions 138 and
// 146.
void LerSegmentoU240(const TLinhaRetorno& u, TVzTitulo& titulo) {
    LerValoresSegmentoU(u, titulo);
    titulo.SetDataOcorrencia(u.Data(138, 140, 142, 4, CampoDataOcorrencia));
    titulo.SetDataCredito(u.Data(146, 148, 150, 4, CampoDataCredito));
}
