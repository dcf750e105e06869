/*
 * Implements the shared routines declared in Funcoes.h on top of Texto, Validador, Datas and
 * Currency. Document checks funnel through ValidarDocumento, which strips punctuation and compares
 * the last two characters with the digits a Validador routine computes. State codes are looked up
 * in one concatenated text built on first use. The rest are small conversions that read only their
 * arguments.
 */
#include "Funcoes.h"
#include "Rotinas.h"

#include "platform/core/Datas.h"
#include "platform/core/Validador.h"

#include <QMetaType>
#include <QStringList>

#include <algorithm>

namespace {

// In this order: a one-letter text is valid only where its first occurrence starts a code.
constexpr const char* CodigosUF[] = {"SP", "MG", "RJ", "RS", "SC", "PR", "ES", "DF", "MT", "MS",
                                     "GO", "TO", "BA", "SE", "AL", "PB", "PE", "MA", "RN", "CE",
                                     "PI", "PA", "AM", "AP", "FN", "AC", "RR", "RO"};

// Built once into "SPMGRJ..."; ValidarUF searches this text instead of looping over the table.
const QString& TextoUFs() {
    static const QString texto = [] {
        QString t;
        for (const char* uf : CodigosUF)
            t += QLatin1String(uf);
        return t;
    }();
    return texto;
}

struct TTipoPessoa {
    const char* codigo;
    const char* descricao;
};

constexpr TTipoPessoa TiposPessoa[] = {{"F", "FÍSICA"}, {"J", "JURÍDICA"}, {"", "INDEFINIDO"}};

// The number without ".", "/" and "-", checked against its own check digits; empty is accepted.
bool ValidarDocumento(const QString& texto, int tamanho, QString (*digitos)(const QString&)) {
    QString numero = texto;
    numero.remove(QLatin1Char('.')).remove(QLatin1Char('/')).remove(QLatin1Char('-'));
    if (numero.isEmpty()) return true;
    if (numero.size() != tamanho) return false;
    // The check digits are digits and the base is what `digitos` takes (a CNPJ's takes capital letters).
    numero = Texto::MaiusculasASCII(numero);
    // The base is numero.left(tamanho - 2), 9 places for a CPF and 12 for a CNPJ. An empty result
    // from `digitos` fails the check.
    const QString dv = digitos(numero.left(tamanho - 2));
    return !dv.isEmpty() && dv == numero.right(2);
}

QChar MinusculaASCII(QChar c) {
    // Only A-Z move by 32 to a-z; accented and other letters stay as they are.
    return c.unicode() >= 'A' && c.unicode() <= 'Z' ? QChar(c.unicode() + 32) : c;
}

} // namespace

bool ValidarUF(const QString& uf) {
    if (uf.isEmpty()) return true;
    const qsizetype posicao = TextoUFs().indexOf(Texto::MaiusculasASCII(uf));
    // An odd position is a match across two codes, as "PM" found at 1 inside "SPMG", and is
    // rejected.
    return posicao >= 0 && posicao % 2 == 0;
}

bool ValidarCNPJ(const QString& cnpj) {
    return ValidarDocumento(cnpj, 14, &Validador::DigitosCNPJ);
}

bool ValidarCPF(const QString& cpf) {
    return ValidarDocumento(cpf, 11, &Validador::DigitosCPF);
}

QString FormatarCPFCNPJ(const QString& documento) {
    const QString digitos = Validador::DocumentoLimpo(documento);
    switch (digitos.size()) {
    case 11:
        return Validador::FormatarCPF(digitos);
    case 14:
        return Validador::FormatarCNPJ(digitos);
    default:
        return digitos.size() > 15 ? QStringLiteral("0") : QString();
    }
}

QString RemoverEspacos(const QString& texto) {
    return RemoverCaractere(texto, QLatin1Char(' '));
}

QString RemoverCaractere(const QString& texto, QChar caractere) {
    QString r = texto;
    return r.remove(caractere);
}

bool EstaVazio(const QVariant& valor) {
    if (!valor.isValid() || valor.isNull()) return true;
    const int tipo = valor.typeId();
    // Currency is tested before the switch because its type id is registered at run time and
    // cannot be a case label.
    if (tipo == qMetaTypeId<Currency>()) return valor.value<Currency>().IsZero();
    switch (tipo) {
    case QMetaType::Short:
    case QMetaType::Int:
        return valor.toInt() == 0;
    case QMetaType::Float:
    case QMetaType::Double:
        return valor.toDouble() == 0;
    case QMetaType::QDate:
        return !valor.toDate().isValid() || Datas::EhDataZero(valor.toDate());
    case QMetaType::QDateTime: {
        const QDate data = valor.toDateTime().date();
        return !data.isValid() || Datas::EhDataZero(data);
    }
    case QMetaType::QString:
        return RemoverEspacos(valor.toString()).isEmpty();
    case QMetaType::QByteArray:
        // Blanks are removed from a copy; only the byte ' ' counts, as for text.
        return valor.toByteArray().replace(' ', QByteArray()).isEmpty();
    default:
        return false;
    }
}

QString NomeArquivoSemExtensao(const QString& caminho) {
    // The later of the two separators wins, so mixed paths work; with neither, lastIndexOf gives
    // -1 and mid(0) keeps the whole text. Example: "C:\dados/nota.xml.bak" gives "nota.xml".
    const qsizetype barra =
        std::max(caminho.lastIndexOf(QLatin1Char('/')), caminho.lastIndexOf(QLatin1Char('\\')));
    const QString nome = caminho.mid(barra + 1);
    const qsizetype ponto = nome.lastIndexOf(QLatin1Char('.'));
    // A name with no dot is returned whole; a name that starts with its only dot, as ".ini", gives
    // an empty text.
    return ponto < 0 ? nome : nome.left(ponto);
}

Currency AplicarDesconto(Currency valor, Currency percentual) {
    // A zero percent must keep the price: the price tables apply it to every product.
    if (percentual <= Currency()) return valor;
    // A 10 percent discount passes 90 to ValorPercentual; AplicarAcrescimo passes 110 for the same
    // percent.
    return ValorPercentual(valor, Currency(100) - percentual);
}

Currency AplicarAcrescimo(Currency valor, Currency percentual) {
    if (percentual <= Currency()) return valor;
    return ValorPercentual(valor, Currency(100) + percentual);
}

Currency ArredondarValor(Currency valor) {
    return valor.RoundABNT(2);
}

QString CompletarData(const QString& texto, const QDate& hoje) {
    return Datas::CompletarData(texto, hoje);
}

int MesDaData(const QDate& data) {
    return data.month();
}

int AnoDaData(const QDate& data) {
    return data.year();
}

QString SubstituirTexto(const QString& texto, const QString& antigo, const QString& novo) {
    // An empty pattern or an empty text returns the text untouched.
    if (antigo.isEmpty() || texto.isEmpty()) return texto;
    // Only the part before the first NUL is searched, so no match spans it, and the rest is
    // appended unchanged.
    const qsizetype nulo = texto.indexOf(QChar(u'\0'));
    QString r = nulo < 0 ? texto : texto.left(nulo);
    r.replace(antigo, novo, Qt::CaseSensitive);
    if (nulo >= 0) r += texto.mid(nulo);
    return r;
}

QString PrimeiraMaiuscula(const QString& texto) {
    QString r = texto;
    for (qsizetype i = 1; i < r.size(); ++i)
        r[i] = MinusculaASCII(r[i]);
    // Characters are lowered from index 1, and then only the first character is raised by
    // Texto::MaiusculasASCII: "mARIA" gives "Maria".
    return r.isEmpty() ? r : Texto::MaiusculasASCII(r.left(1)) + r.mid(1);
}

QString DescricaoTipoPessoa(const QString& codigo) {
    // The empty code matches only the "" entry, so an empty text gives "INDEFINIDO".
    for (const TTipoPessoa& tipo : TiposPessoa)
        if (codigo == QLatin1String(tipo.codigo)) return QString::fromUtf8(tipo.descricao);
    return {};
}
