/*
 * Converts values between the document's types and their INI text: numbers with a comma decimal
 * separator and no trailing zeros, dates as dd/MM/yyyy with an optional time, three-digit numbered
 * section names, line breaks escaped as \x sequences, and an INI loaded from text or a file. Each
 * reader pairs with a writer. Readers accept a comma or a point and report through `valido`
 * whether the text had numeric form. Empty text reads as nullopt, so callers can tell an absent
 * value from zero.
 */
#include "nfe/transmission/IniNFeValores.h"

#include "platform/core/Datas.h"
#include "platform/core/Excecoes.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <cmath>

namespace IniNFe {

namespace {

QString DoisDigitos(int n) {
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

// A number after the separators were made ".": digits with at most one point, optionally an exponent.
bool FormaNumerica(const QString& texto) {
    // Accepts "12", "12.", ".5" and "-1.5e3"; rejects "1.2.3", and rejects "1,5" unless
    // Normalizado ran first.
    static const QRegularExpression numero(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?$"));
    return numero.match(texto).hasMatch();
}

QString Normalizado(const QString& texto) {
    QString t = texto.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    return t;
}

bool HexadecimalEm(const QString& texto, qsizetype i) {
    return i + 3 < texto.size() && texto.at(i) == QLatin1Char('\\') && texto.at(i + 1) == QLatin1Char('x') &&
           isxdigit(texto.at(i + 2).toLatin1()) && isxdigit(texto.at(i + 3).toLatin1());
}

} // namespace

QString NumeroParaTexto(double valor) {
    // Zero, NaN and both infinities are all written as "0".
    if (valor == 0 || !std::isfinite(valor)) return QStringLiteral("0");
    // 15 significant digits as "-d.dddddddddddddde+XX", then laid out by hand.
    const QString e = QString::number(valor, 'e', 14);
    const bool negativo = e.startsWith(QLatin1Char('-'));
    const qsizetype posE = e.indexOf(QLatin1Char('e'));
    // For 1234.5: e = "1.23450000000000e+03", so digitos is "123450000000000" and expoente is 3;
    // the loop below trims digitos to "12345".
    QString digitos = e.mid(negativo ? 1 : 0, posE - (negativo ? 1 : 0)).remove(QLatin1Char('.'));
    const int expoente = e.mid(posE + 1).toInt();
    while (digitos.size() > 1 && digitos.endsWith(QLatin1Char('0')))
        digitos.chop(1);
    QString texto;
    // Exponents below -5, or 14 and above, use scientific form with a comma: 1.5e-7 gives
    // "1,5E-7".
    if (expoente < -5 || expoente >= 14) {
        texto = digitos.left(1);
        if (digitos.size() > 1) texto += QLatin1Char(',') + digitos.mid(1);
        texto += QLatin1Char('E') + QString::number(expoente);
    } else if (expoente >= 0) {
        // Continuing 1234.5: inteira "1234" and fracao "5" give "1234,5". For 1000, digitos "1" is
        // padded to "1000" with no fraction.
        const QString inteira = digitos.left(expoente + 1).leftJustified(expoente + 1, QLatin1Char('0'));
        const QString fracao = digitos.mid(expoente + 1);
        texto = fracao.isEmpty() ? inteira : inteira + QLatin1Char(',') + fracao;
    } else {
        // For 0.00012, expoente is -4: "0," + "000" + "12" gives "0,00012".
        texto = QStringLiteral("0,") + QString(-expoente - 1, QLatin1Char('0')) + digitos;
    }
    return negativo ? QLatin1Char('-') + texto : texto;
}

QString MoedaParaTexto(const Currency& valor) {
    // Trailing zeros go, then a bare comma: "12,5000" becomes "12,5" and "3,0000" becomes "3". A
    // negative value that rounds to zero would leave "-0", which is written as "0".
    QString texto = valor.ToString(4, QLatin1Char(','));
    while (texto.endsWith(QLatin1Char('0')))
        texto.chop(1);
    if (texto.endsWith(QLatin1Char(','))) texto.chop(1);
    return texto == QLatin1String("-0") ? QStringLiteral("0") : texto;
}

QString DataParaTexto(const QDateTime& valor) {
    // An invalid value is written as the zero date, not as empty text. TextoParaDataHora reads
    // that back as invalid.
    const QDate d = valor.isValid() ? valor.date() : Datas::DataZero();
    return QStringLiteral("%1/%2/%3")
        .arg(DoisDigitos(d.day()), DoisDigitos(d.month()))
        .arg(d.year(), 4, 10, QLatin1Char('0'));
}

QString DataHoraParaTexto(const QDateTime& valor) {
    const QString data = DataParaTexto(valor);
    if (!valor.isValid()) return data;
    const QTime t = valor.time();
    // At exact midnight, only the date is written.
    if (t.hour() == 0 && t.minute() == 0 && t.second() == 0) return data;
    return QStringLiteral("%1 %2:%3:%4")
        .arg(data, DoisDigitos(t.hour()), DoisDigitos(t.minute()), DoisDigitos(t.second()));
}

std::optional<double> TextoParaDecimal(const QString& texto, bool& valido) {
    const QString t = Normalizado(texto);
    // Empty text counts as valid but yields nullopt. "1,5" reads as 1.5; "abc" sets valido false.
    valido = t.isEmpty() || FormaNumerica(t);
    if (t.isEmpty() || !valido) return std::nullopt;
    return t.toDouble();
}

std::optional<Currency> TextoParaMoeda(const QString& texto, bool& valido) {
    QString t = Normalizado(texto);
    valido = t.isEmpty() || FormaNumerica(t);
    if (t.isEmpty() || !valido) return std::nullopt;
    // Exponent forms go through double. Other forms are made plain for Currency::Parse ("+.5"
    // becomes "0.5", "-.5" becomes "-0.5", "3." becomes "3"), and Parse's own result decides
    // valido.
    if (t.contains(QLatin1Char('e'), Qt::CaseInsensitive)) return Currency::FromDouble(t.toDouble());
    if (t.startsWith(QLatin1Char('+'))) t.remove(0, 1);
    if (t.endsWith(QLatin1Char('.'))) t.chop(1);
    const qsizetype sinal = t.startsWith(QLatin1Char('-')) ? 1 : 0;
    if (t.mid(sinal).startsWith(QLatin1Char('.'))) t.insert(sinal, QLatin1Char('0'));
    bool ok = false;
    const Currency c = Currency::Parse(t, &ok);
    valido = ok;
    return ok ? std::optional<Currency>(c) : std::nullopt;
}

bool TextoParaDataHora(const QString& texto, QDateTime& valor) {
    QString t = texto.trimmed();
    // Empty text and "0" are both a valid, absent date.
    if (t.isEmpty() || t == QLatin1String("0")) {
        valor = QDateTime();
        return true;
    }
    t.replace(QLatin1Char('-'), QLatin1Char('/'));
    static const QRegularExpression forma(QStringLiteral(
        "^(\\d{1,2})/(\\d{1,2})/(\\d{4}|\\d{2})(?: +(\\d{1,2}):(\\d{1,2})(?::(\\d{1,2}))?)?$"));
    const QRegularExpressionMatch m = forma.match(t);
    if (!m.hasMatch()) return false;
    int ano = m.captured(3).toInt();
    // Dashes are read as slashes. A two-digit year means 20yy, so 24 reads as 2024. Seconds may be
    // omitted and read as 0.
    if (m.captured(3).size() == 2) ano += 2000;
    const QDate data(ano, m.captured(2).toInt(), m.captured(1).toInt());
    const QTime hora = m.captured(4).isEmpty()
                           ? QTime(0, 0)
                           : QTime(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
    if (!data.isValid() || !hora.isValid()) return false;
    // The text has no offset: the wall-clock time is kept as the document keeps one without an offset.
    valor = Datas::EhDataZero(data) && hora == QTime(0, 0) ? QDateTime() : QDateTime(data, hora, Qt::UTC);
    return true;
}

QString NomeNumerado(const QString& prefixo, std::initializer_list<int> numeros) {
    QString nome = prefixo;
    for (int n : numeros)
        nome += QString::number(n).rightJustified(3, QLatin1Char('0')).left(3);
    return nome;
}

QString Codificar(const QString& valor) {
    QString r;
    r.reserve(valor.size());
    for (qsizetype i = 0; i < valor.size(); ++i) {
        const QChar c = valor.at(i);
        // CR and LF become \x0D and \x0A, keeping the value on one INI line. A backslash that
        // already starts a \xHH sequence becomes \x5C, so "a\x41" is written as "a\x5Cx41" and
        // decodes back unchanged.
        if (c == QLatin1Char('\r'))
            r += QLatin1String("\\x0D");
        else if (c == QLatin1Char('\n'))
            r += QLatin1String("\\x0A");
        else if (HexadecimalEm(valor, i))
            r += QLatin1String("\\x5C");
        else
            r += c;
    }
    return r;
}

QString Decodificar(const QString& valor) {
    if (!valor.contains(QLatin1String("\\x"))) return valor;
    QString r;
    r.reserve(valor.size());
    for (qsizetype i = 0; i < valor.size(); ++i) {
        if (HexadecimalEm(valor, i)) {
            // Each \xHH becomes the character with that hexadecimal code, and the index skips the
            // four characters it used.
            r += QChar(valor.mid(i + 2, 2).toInt(nullptr, 16));
            i += 3;
        } else {
            r += valor.at(i);
        }
    }
    return r;
}

void CarregarIniOuArquivo(TIniSecionado& ini, const QString& textoOuArquivo) {
    const QString& t = textoOuArquivo;
    // Text holding '[', ']' and '=' is taken as INI content. Anything else must be a file name:
    // non-empty, under 255 characters and not XML-like.
    if (t.contains(QLatin1Char('[')) && t.contains(QLatin1Char(']')) && t.contains(QLatin1Char('='))) {
        ini.CarregarTexto(t);
        return;
    }
    const bool pareceXml = t.contains(QLatin1Char('<')) && t.contains(QLatin1Char('>'));
    if (t.isEmpty() || t.size() >= 255 || pareceXml)
        throw EVeloraErro(QStringLiteral("String INI informada não é válida."));
    if (!QFileInfo(t).isFile()) throw EVeloraErro(QStringLiteral("Arquivo: %1 não encontrado.").arg(t));
    TArquivoIni arquivo;
    if (!arquivo.Carregar(t)) throw EVeloraErro(QStringLiteral("Não foi possível ler o arquivo %1.").arg(t));
    // The file's content also goes through CarregarTexto, so both paths fill the INI the same way.
    ini.CarregarTexto(arquivo.Texto());
}

} // namespace IniNFe
