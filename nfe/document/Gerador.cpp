/*
 * Builds the XML text of a fiscal document one group or field at a time and, when a TXT layout is
 * loaded, fills the fixed-layout TXT form from the same calls. wGrupo keeps three views of the
 * open groups: the indentation level, the alert path in FTagNivel, and the stack of TXT groups in
 * FGruposTXT. wCampo formats each value by its kind, checks it against its length and occurrence
 * rules, records alerts, then hands the value to gtCampo and appends the element. TXT mode copies
 * the layout rows of each opened group code into FArquivoFormatoTXT, one row per '\r'. It then
 * swaps each "|FIELD" placeholder (ended by the 0xA8 mark) for "|value". Calls go
 * IniciarDocumento, then wGrupo and wCampo in document order, then gtAjustarRegistros before
 * SalvarArquivo.
 */
#include "nfe/document/Gerador.h"

#include "nfe/document/FuncoesFiscais.h"
#include "platform/core/ArquivoAtomico.h"
#include "platform/core/Currency.h"
#include "platform/core/Datas.h"
#include "platform/core/Excecoes.h"
#include "platform/core/Texto.h"
#include "platform/core/Validador.h"

#include <QDateTime>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace {

// Ends each line when IdentarXML is on, and is added once at the end of a saved file.
const QString CRLF = QStringLiteral("\r\n");

// True only when the variant holds Currency itself; such values take exact decimal paths instead
// of going through double.
bool EhCurrency(const QVariant& v) {
    return v.metaType() == QMetaType::fromType<Currency>();
}

// The value's text as the caller passed it (for alerts and text kinds).
QString TextoDoValor(const QVariant& v) {
    // Money is always written with four decimals and '.', whatever DecimalChar is set to.
    if (EhCurrency(v)) return v.value<Currency>().ToString(4, QLatin1Char('.'));
    return v.toString();
}

// Date values become midnight UTC and time values sit on Datas::DataZero. Null or blank values
// become the zero date, which callers treat as empty through Datas::EhDataZero. Any other text
// must be ISO date-time or EVeloraErro is thrown, so a bad date string stops wCampo instead of
// raising an alert.
QDateTime DataHoraDoValor(const QVariant& v) {
    switch (v.metaType().id()) {
    case QMetaType::QDate:
        return QDateTime(v.toDate(), QTime(0, 0), Qt::UTC);
    case QMetaType::QTime:
        return QDateTime(Datas::DataZero(), v.toTime(), Qt::UTC);
    case QMetaType::QDateTime:
        return v.toDateTime();
    default:
        break;
    }
    // Checked before parsing, so a blank value gives the zero date rather than an error.
    if (v.isNull() || TextoDoValor(v).trimmed().isEmpty())
        return QDateTime(Datas::DataZero(), QTime(0, 0), Qt::UTC);
    const QDateTime dt = QDateTime::fromString(v.toString(), Qt::ISODate);
    if (!dt.isValid())
        throw EVeloraErro(QStringLiteral("'%1' não é uma data e hora válida").arg(v.toString()));
    return dt;
}

// Each part is zero padded, year to four places. diaPrimeiro gives the DD/MM/YYYY order, otherwise
// YYYY-MM-DD, with the given separator between parts; an empty separator gives YYYYMMDD.
QString FormatarData(const QDate& d, const char* separador, bool diaPrimeiro) {
    const QString s = QString::fromLatin1(separador);
    const QString ano = Texto::IntToStrZero(d.year(), 4), mes = Texto::IntToStrZero(d.month(), 2),
                  dia = Texto::IntToStrZero(d.day(), 2);
    return diaPrimeiro ? dia + s + mes + s + ano : ano + s + mes + s + dia;
}

// Gives HH, MM and SS joined by the separator; an empty separator yields HHMMSS.
QString FormatarHora(const QTime& t, const char* separador) {
    const QString s = QString::fromLatin1(separador);
    return Texto::IntToStrZero(t.hour(), 2) + s + Texto::IntToStrZero(t.minute(), 2) + s +
           Texto::IntToStrZero(t.second(), 2);
}

// Decimal places for the tcDeN kinds; every other kind gives 0.
int CasasDecimais(TdfTipoCampo tipo) {
    switch (tipo) {
    case tcDe2:
        return 2;
    case tcDe3:
        return 3;
    case tcDe4:
        return 4;
    case tcDe6:
        return 6;
    case tcDe8:
        return 8;
    case tcDe10:
        return 10;
    default:
        return 0;
    }
}

// Zero decides whether an optional decimal field counts as empty; CasasDemais flags nonzero digits
// beyond the requested places and makes wCampo raise an alert.
struct TDecimal {
    QString Texto;
    bool Zero = true;
    bool CasasDemais = false;
};

// The value with exactly `casas` decimals; money is formatted from its exact value.
TDecimal FormatarDecimal(const QVariant& valor, int casas, QChar separador, bool suprimirDecimais) {
    TDecimal r;
    if (EhCurrency(valor)) {
        const Currency c = valor.value<Currency>();
        r.Zero = c.IsZero();
        // The divisor is 10^(4-casas). With casas 2 it is 100, so a raw value ending in 56 has
        // digits past the second decimal. With four or more places nothing can be lost.
        r.CasasDemais = casas < 4 && c.Raw() % std::int64_t(std::pow(10, 4 - casas)) != 0;
        // An integral amount is written as its integer part only when decimals are suppressed.
        if (suprimirDecimais && c.Raw() % Currency::Escala == 0) {
            r.Texto = QString::number(c.Trunc());
        } else {
            r.Texto = c.ToString(casas, separador);
            // Money has no digits past the fourth place, so for casas 6 two zeros are added after
            // the four written decimals.
            if (casas > 4) r.Texto += QString(casas - 4, QLatin1Char('0'));
        }
        return r;
    }
    bool ok = false;
    double v = valor.toDouble(&ok);
    // Text that is not a number, infinity and NaN are all treated as zero.
    if (!ok || !std::isfinite(v)) v = 0;
    r.Zero = v == 0;
    // Digits past the precision, looked at to ten places so that binary tails do not count.
    const QString dez = QString::number(v, 'f', 10);
    r.CasasDemais = casas < 10 && dez.mid(dez.indexOf(QLatin1Char('.')) + 1 + casas).toLongLong() > 0;
    // The 1e18 bound keeps the cast inside the qint64 range.
    if (suprimirDecimais && v == std::trunc(v) && std::abs(v) < 1e18)
        r.Texto = QString::number(qint64(v));
    else
        r.Texto = QString::number(v, 'f', casas).replace(QLatin1Char('.'), separador);
    // A negative value that rounds to zero is written without its sign.
    if (r.Texto.startsWith(QLatin1Char('-')) && QString::number(v, 'f', casas).toDouble() == 0)
        r.Texto.remove(0, 1);
    return r;
}

} // namespace

// Resets only the per-document state; FLayoutArquivoTXT, FOpcoes, FPrefixo and the ignore lists
// stay for the next document.
void TGerador::IniciarDocumento() {
    FArquivoFormatoXML.clear();
    FArquivoFormatoTXT.clear();
    FListaDeAlertas.clear();
    FIDNivel.clear();
    FTagNivel.clear();
    FGruposTXT.clear();
    FNivelIdentacao = 0;
}

// TamanhoIdentacao blanks per level, e.g. 3 × 2 = 6 blanks. The level can drop below zero through
// FIgnorarTagIdentacao, so the count is clamped at 0.
QString TGerador::Identacao() const {
    return FOpcoes.IdentarXML
               ? QString(std::max(0, FOpcoes.TamanhoIdentacao * FNivelIdentacao), QLatin1Char(' '))
               : QString();
}

void TGerador::wGrupo(const QString& tag, const QString& id, bool identar) {
    const bool fechamento = tag.startsWith(QLatin1Char('/'));
    // The prefix goes after the slash of an end tag, so "/infNFe" with prefix "p:" becomes
    // "/p:infNFe".
    const QString nome = fechamento ? QLatin1Char('/') + FPrefixo + tag.mid(1) : FPrefixo + tag;

    // A self-closing element or a processing instruction opens no group.
    const bool semGrupo = tag.endsWith(QLatin1Char('/')) || tag.startsWith(QLatin1Char('?'));
    // Self-closing elements and processing instructions still set FIDNivel and open TXT records,
    // but push no TXT group, so no end tag is expected for them.
    if (semGrupo) {
        gtNivel(id);
    } else if (!fechamento) {
        // Inicio is taken before gtNivel appends the group's rows, so it is the index of the first
        // record this group opens.
        FGruposTXT.append({id.trimmed().toUpper(), LinhasTXT()});
        gtNivel(id);
    } else {
        // Fields written after a subgroup closed belong to the group around it.
        if (!FGruposTXT.isEmpty()) FGruposTXT.removeLast();
        FIDNivel.clear();
        for (qsizetype i = FGruposTXT.size() - 1; i >= 0 && FIDNivel.isEmpty(); --i)
            FIDNivel = FGruposTXT.at(i).Id;
    }
    // Only the first name="value" pair reaches TXT mode. For "infNFe versao=\"4.00\"" the name
    // between the first blank and '=' ("versao") and the text between the first two quotes
    // ("4.00") go to gtCampo.
    if (nome.contains(QLatin1String("=\"")) || nome.contains(QLatin1String("= \""))) {
        const qsizetype espaco = nome.indexOf(QLatin1Char(' '));
        const qsizetype igual = nome.indexOf(QLatin1Char('='), espaco);
        const qsizetype aspas1 = nome.indexOf(QLatin1Char('"'));
        const qsizetype aspas2 = nome.indexOf(QLatin1Char('"'), aspas1 + 1);
        gtCampo(nome.mid(espaco + 1, igual - espaco - 1), nome.mid(aspas1 + 1, aspas2 - aspas1 - 1));
    }

    // Tags found in FIgnorarTagNivel by ConstaNaLista are neither pushed nor popped, so opening
    // and closing them leaves the alert path unchanged.
    if (!semGrupo && !ConstaNaLista(nome, FIgnorarTagNivel)) {
        if (!fechamento) {
            FTagNivel.append(QLatin1Char('<') + nome + QLatin1Char('>'));
        } else {
            // An entry is closed by its element name, whatever attributes its start tag carried; closing
            // an item cuts the path back to before it.
            const QString elemento = nome.mid(1);
            for (qsizetype i = FTagNivel.size() - 1; i >= 0; --i) {
                const QString& entrada = FTagNivel.at(i);
                if (!entrada.startsWith(QLatin1Char('<') + elemento)) continue;
                // The character after the name must be '>' or a blank. This way "/det" closes
                // "<det nItem=\"1\">" but never "<detPag>".
                const QChar depois = entrada.at(elemento.size() + 1);
                if (depois != QLatin1Char('>') && depois != QLatin1Char(' ')) continue;
                // Erasing from the item onward also drops any entries left open inside it.
                if (elemento == QLatin1String("det"))
                    FTagNivel.erase(FTagNivel.begin() + i, FTagNivel.end());
                else
                    FTagNivel.removeAt(i);
                break;
            }
        }
    }

    // An end tag steps out before it is written, so it lines up with its start tag; a start tag
    // steps in only after it is written.
    if (identar && fechamento) --FNivelIdentacao;
    if (ConstaNaLista(nome, FIgnorarTagIdentacao)) --FNivelIdentacao;

    const QString elemento = QLatin1Char('<') + nome + QLatin1Char('>');
    // With IdentarXML off, elements are joined with no blanks or line breaks.
    FArquivoFormatoXML += FOpcoes.IdentarXML ? Identacao() + elemento + CRLF : elemento;

    if (identar && !fechamento) ++FNivelIdentacao;
}

void TGerador::wCampo(TdfTipoCampo tipo, const QString& idCampo, const QString& tagCampo, int min, int max,
                      int ocorrencias, const QVariant& valor, const QString& descricao, bool parseTextoXML,
                      const QString& atributoCampo) {
    // A negative rule skips the field entirely: no formatting, alerts, TXT or XML.
    if (ocorrencias < 0) return;
    const QString id = idCampo.trimmed();
    const QString tag = FPrefixo + tagCampo.trimmed();
    QString atributo = atributoCampo.trimmed();
    // Copies, because the decimal kinds widen both limits by one for the separator.
    int tamMin = min, tamMax = max;

    QString conteudo;
    bool vazio = false;
    switch (tipo) {
    case tcStr:
        conteudo = TextoDoValor(valor).trimmed();
        // Emptiness is judged after trimming, so blanks alone count as empty.
        vazio = conteudo.isEmpty();
        break;
    case tcStrOrig:
        conteudo = TextoDoValor(valor);
        vazio = conteudo.isEmpty();
        break;
    case tcNumStr:
        conteudo = TextoDoValor(valor).trimmed();
        vazio = conteudo.isEmpty();
        // Emptiness is decided before padding, so an empty value stays empty even though it gets
        // zeros up to tamMin.
        conteudo = Texto::ZerosEsquerda(conteudo, tamMin);
        break;
    case tcInt: {
        bool ok = false;
        qint64 v = EhCurrency(valor) ? valor.value<Currency>().Trunc() : valor.toLongLong(&ok);
        if (!EhCurrency(valor) && !ok) v = 0;
        // A zero counts as empty only for an optional field; a required zero is written as "0",
        // padded to tamMin. Text that does not parse becomes 0.
        vazio = v == 0 && ocorrencias == 0;
        conteudo = Texto::ZerosEsquerda(QString::number(v), tamMin);
        break;
    }
    case tcEsp:
        conteudo = TextoDoValor(valor).trimmed();
        // Emptiness uses the untrimmed text, so a value of blanks is not empty although its
        // written content is.
        vazio = TextoDoValor(valor).isEmpty();
        if (!Texto::TextoNumerico(conteudo)) wAlerta(id, tag, descricao, QStringLiteral("Conteúdo inválido"));
        break;
    case tcDat:
    case tcDatCFe:
    case tcDatVcto: {
        const QDate d = DataHoraDoValor(valor).date();
        // An invalid date or the zero date means no value.
        vazio = !d.isValid() || Datas::EhDataZero(d);
        conteudo = tipo == tcDat      ? FormatarData(d, "-", false)
                   : tipo == tcDatCFe ? FormatarData(d, "", false)
                                      : FormatarData(d, "/", true);
        break;
    }
    case tcDatHor: {
        const QDateTime dt = DataHoraDoValor(valor);
        vazio = !dt.isValid() || Datas::EhDataZero(dt.date());
        // Always written as YYYY-MM-DDTHH:MM:SS with no offset.
        conteudo = FormatarData(dt.date(), "-", false) + QLatin1Char('T') + FormatarHora(dt.time(), ":");
        break;
    }
    case tcHor:
    case tcHorCFe: {
        // An unset time (invalid) counts as empty, as midnight does, never as "-1:-1:-1".
        QTime t = DataHoraDoValor(valor).time();
        // Date-only values also reach here as midnight, so they count as empty too.
        if (!t.isValid()) t = QTime(0, 0);
        vazio = t == QTime(0, 0);
        conteudo = FormatarHora(t, tipo == tcHor ? ":" : "");
        break;
    }
    case tcDe2:
    case tcDe3:
    case tcDe4:
    case tcDe6:
    case tcDe8:
    case tcDe10: {
        const int casas = CasasDecimais(tipo);
        if (!FOpcoes.SuprimirDecimais) {
            // Example: tcDe2 with limits 1 and 13 becomes 2 and 14, room for "12.50" plus the
            // separator.
            ++tamMin;
            ++tamMax;
        }
        const TDecimal d = FormatarDecimal(valor, casas, FOpcoes.DecimalChar, FOpcoes.SuprimirDecimais);
        // A zero decimal is empty only when optional; a required zero is written.
        vazio = d.Zero && ocorrencias == 0;
        if (d.CasasDemais)
            wAlerta(id, tag, descricao,
                    QStringLiteral("Numero máximo de casas decimais permitidas %1").arg(casas));
        conteudo = Texto::ZerosEsquerda(d.Texto, tamMin);
        break;
    }
    case tcBoolStr:
        // This kind never counts as empty.
        conteudo = valor.toBool() ? QStringLiteral("true") : QStringLiteral("false");
        break;
    case tcDatHorCFe:
        // No format of its own: nothing is written between the tags.
        break;
    }

    QString mensagem;
    // A required empty field reports no value, and only when tamMin is above 0. A nonempty value
    // shorter than tamMin reports the minimum. Exceeding tamMax overrides either message.
    if (ocorrencias == 1 && vazio && tamMin > 0)
        mensagem = QStringLiteral("Nenhum valor informado");
    else if (!conteudo.isEmpty() && conteudo.size() < tamMin)
        mensagem = QStringLiteral("Tamanho menor que o mínimo permitido");
    if (conteudo.size() > tamMax) mensagem = QStringLiteral("Tamanho maior que o máximo permitido");
    // The passed value is appended for a size message, e.g. "Tamanho maior que o máximo permitido
    // [ABC]" for "ABC" with a maximum of 2.
    if (!mensagem.isEmpty() && mensagem != QLatin1String("Nenhum valor informado") && !vazio)
        mensagem += QStringLiteral(" [") + TextoDoValor(valor) + QLatin1Char(']');
    // wAlerta ignores a blank message, so a field without problems adds nothing.
    wAlerta(id, tag, descricao, mensagem);

    // In validate-only mode the field reaches neither the TXT form nor the XML.
    if (FOpcoes.SomenteValidar) return;
    // An empty field still fills its TXT place, with nothing, but it cannot open new records in
    // gtCampo.
    gtCampo(tag, vazio ? QString() : conteudo, id);
    if (!atributo.isEmpty()) atributo.prepend(QLatin1Char(' '));

    // A required empty field is written as an empty element, keeping its attribute, in the short
    // or long form set by TagVaziaNoFormatoResumido.
    if (ocorrencias == 1 && vazio) {
        const QString elemento =
            FOpcoes.TagVaziaNoFormatoResumido
                ? QLatin1Char('<') + tag + atributo + QStringLiteral("/>")
                : QLatin1Char('<') + tag + atributo + QStringLiteral("></") + tag + QLatin1Char('>');
        FArquivoFormatoXML += FOpcoes.IdentarXML ? Identacao() + elemento + CRLF : elemento;
        return;
    }
    // Reached with an optional empty field, which is left out entirely.
    if (ocorrencias == 1 || !vazio) {
        const QString texto = parseTextoXML
                                  ? FiltrarTextoXML(FOpcoes.RetirarEspacos, conteudo, FOpcoes.RetirarAcentos,
                                                    true, FOpcoes.QuebraLinha)
                                  : conteudo;
        const QString elemento = QLatin1Char('<') + tag + atributo + QLatin1Char('>') + texto +
                                 QStringLiteral("</") + tag + QLatin1Char('>');
        FArquivoFormatoXML += FOpcoes.IdentarXML ? Identacao() + elemento + CRLF : elemento;
    }
}

void TGerador::wCampoCNPJCPF(const QString& id1, const QString& id2, const QString& cnpjCpf, bool obrigatorio,
                             bool preencheZeros) {
    // Any text of 1 to 11 characters after cleaning is taken as a CPF; everything else, including
    // empty and 12 or more characters, as a CNPJ.
    QString digitos = Validador::DocumentoLimpo(cnpjCpf.trimmed());
    qsizetype n = digitos.size();
    const int ocorrencias = obrigatorio ? 1 : 0;
    if (n >= 1 && n <= 11) {
        // Example: "123" becomes the CPF "00000000123".
        if (preencheZeros && n != 11) {
            digitos = Texto::ZerosEsquerda(digitos, 11);
            n = 11;
        }
        // A minimum of 0 means neither the no-value nor the too-short message can fire here;
        // validity is checked separately below.
        wCampo(tcStr, id2, QStringLiteral("CPF"), 0, 11, ocorrencias, digitos, QString(), true);
        if (!CPFValido(digitos))
            wAlerta(id2, QStringLiteral("CPF"), QStringLiteral("CPF"), QStringLiteral("Conteúdo inválido"));
    } else {
        // With padding on, a required empty CNPJ is padded as well, and anything longer than 14 is
        // cut to its first 14 characters.
        if (preencheZeros && (obrigatorio || n > 0) && n != 14) {
            digitos = Texto::ZerosEsquerda(digitos, 14).left(14);
            n = 14;
        }
        wCampo(tcStr, id1, QStringLiteral("CNPJ"), 0, 14, ocorrencias, digitos, QString(), true);
        if (n > 0 && !CNPJValido(digitos))
            wAlerta(id1, QStringLiteral("CNPJ"), QStringLiteral("CNPJ"), QStringLiteral("Conteúdo inválido"));
    }
    // Reached only with padding off, when the length is neither a CPF's nor a CNPJ's.
    if (n != 0 && n != 11 && n != 14)
        wAlerta(id1 + QLatin1Char('-') + id2, QStringLiteral("CNPJ-CPF"), QStringLiteral("CNPJ/CPF"),
                QStringLiteral("Conteúdo inválido"));
}

void TGerador::wCampoCNPJ(const QString& id, const QString& cnpj, int cPais, bool obrigatorio) {
    // Outside 1058 an empty required CNPJ element is written whatever obrigatorio says.
    if (cPais != 1058) {
        wCampo(tcStr, id, QStringLiteral("CNPJ"), 0, 0, 1, QString());
        return;
    }
    const QString documento = Validador::DocumentoLimpo(cnpj.trimmed());
    // Not tcEsp, which takes digits only: a CNPJ's first twelve places take letters, and CNPJValido checks
    // every place. No CNPJ at all is still reported as no number too, as tcEsp did.
    wCampo(tcStr, id, QStringLiteral("CNPJ"), 14, 14, obrigatorio ? 1 : 0, documento,
           QStringLiteral("CNPJ(MF)"));
    if (documento.isEmpty())
        wAlerta(id, QStringLiteral("CNPJ"), QStringLiteral("CNPJ(MF)"), QStringLiteral("Conteúdo inválido"));
    if (!CNPJValido(documento))
        wAlerta(id, QStringLiteral("CNPJ"), QStringLiteral("CNPJ(MF)"), QStringLiteral("Conteúdo inválido"));
}

void TGerador::wCampoChave(const QString& id, const QString& tag, const QString& chave,
                           const QString& descricao) {
    // Compiled once for all calls, and anchored so the whole cleaned key must match.
    static const QRegularExpression forma(QRegularExpression::anchoredPattern(PadraoChaveAcesso));
    const QString caracteres = ChaveLimpa(chave);
    // An empty key hits the required rule with minimum 44, so it reports no value; the form check
    // below is skipped for it.
    wCampo(tcStr, id, tag, 44, 44, 1, caracteres, descricao);
    if (!caracteres.isEmpty() && !forma.match(caracteres).hasMatch())
        wAlerta(id, tag, descricao, QStringLiteral("Conteúdo inválido"));
}

void TGerador::wCampoCPF(const QString& id, const QString& cpf, int cPais, bool obrigatorio) {
    if (cPais != 1058) {
        wCampo(tcStr, id, QStringLiteral("CPF"), 0, 0, 1, QString());
        return;
    }
    const QString digitos = Texto::SomenteNumeros(cpf.trimmed());
    // Only digits reach tcEsp, with exactly 11 places.
    wCampo(tcEsp, id, QStringLiteral("CPF"), 11, 11, obrigatorio ? 1 : 0, digitos, QStringLiteral("CPF"));
    if (!CPFValido(digitos))
        wAlerta(id, QStringLiteral("CPF"), QStringLiteral("CPF"), QStringLiteral("Conteúdo inválido"));
}

void TGerador::wAlerta(const QString& id, const QString& tag, const QString& descricao,
                       const QString& alerta) {
    // Placeholders in FormatoAlerta are replaced in turn. %TAGNIVEL% becomes the open group
    // entries joined with no separator, e.g. "<NFe><infNFe versao=\"4.00\">".
    if (alerta.trimmed().isEmpty()) return;
    QString linha = FOpcoes.FormatoAlerta;
    linha.replace(QLatin1String("%TAGNIVEL%"), FTagNivel.join(QString()))
        .replace(QLatin1String("%TAG%"), tag)
        .replace(QLatin1String("%ID%"), id)
        .replace(QLatin1String("%MSG%"), alerta)
        .replace(QLatin1String("%DESCRICAO%"), descricao.trimmed());
    FListaDeAlertas.append(linha);
}

bool TGerador::SalvarArquivo(const QString& caminhoArquivo, TdfFormatoGravacao formato) const {
    const QString& texto = formato == fgXML ? FArquivoFormatoXML : FArquivoFormatoTXT;
    // Returns true whenever Gravar returns; a write failure comes through Gravar instead of a
    // false result.
    TArquivoAtomico::Gravar(caminhoArquivo, (texto + CRLF).toUtf8());
    return true;
}

void TGerador::gtNivel(const QString& id) {
    FIDNivel = id.toUpper();
    // Without a layout, or for a group with no code, only FIDNivel changes.
    if (FLayoutArquivoTXT.isEmpty() || id.isEmpty()) return;
    AbrirRegistrosTXT(FIDNivel);
}

// Every layout row carrying the "<code>" marker is appended in layout order, each ended by '\r'.
// Opening the same group again, as each item does, appends a fresh copy of its rows.
void TGerador::AbrirRegistrosTXT(const QString& id) {
    const QString marca = QLatin1Char('<') + id + QLatin1Char('>');
    for (const QString& linha : std::as_const(FLayoutArquivoTXT))
        if (linha.toUpper().contains(marca)) FArquivoFormatoTXT += linha + QLatin1Char('\r');
}

void TGerador::gtCampo(const QString& tag, const QString& conteudoProcessado, const QString& idCampo) {
    if (FLayoutArquivoTXT.isEmpty()) return;
    // The placeholder searched for is "|TAG" plus the 0xA8 mark, upper case, as MontarLayoutTXT
    // builds it.
    const QString campo = QLatin1Char('|') + tag.trimmed().toUpper() + QChar(0xA8);
    // The innermost open group with a code: its records, and those its subgroups opened after them.
    int inicio = 0;
    QString grupo;
    for (qsizetype i = FGruposTXT.size() - 1; i >= 0 && grupo.isEmpty(); --i)
        if (!FGruposTXT.at(i).Id.isEmpty()) {
            grupo = FGruposTXT.at(i).Id;
            inicio = FGruposTXT.at(i).Inicio;
        }
    // Each '\r' ends a row, so a row's index here equals the LinhasTXT count taken when it was
    // appended.
    QStringList linhas = FArquivoFormatoTXT.split(QLatin1Char('\r'));
    const auto procurar = [&](int de, const QString& marca) -> int {
        for (int i = de; i < int(linhas.size()); ++i)
            if ((marca.isEmpty() || linhas.at(i).contains(marca, Qt::CaseInsensitive)) &&
                linhas.at(i).contains(campo, Qt::CaseInsensitive))
                return i;
        return -1;
    };
    // Rows with the group's own marker are tried first, then any row from Inicio on. Because a
    // placeholder disappears once filled, a repeated field goes to the next copy still holding it.
    int alvo = procurar(inicio, QLatin1Char('<') + grupo + QLatin1Char('>'));
    if (alvo < 0) alvo = procurar(inicio, {});
    const QString codigo = idCampo.trimmed().toUpper();
    if (alvo < 0 && !codigo.isEmpty() && !conteudoProcessado.isEmpty()) {
        // A record the field itself opens: its rows join the group's records now.
        const QString marca = QLatin1Char('<') + codigo + QLatin1Char('>');
        const bool abre =
            std::any_of(FLayoutArquivoTXT.cbegin(), FLayoutArquivoTXT.cend(), [&](const QString& l) {
                return l.contains(marca, Qt::CaseInsensitive) && l.contains(campo, Qt::CaseInsensitive);
            });
        if (abre) {
            // The new rows start at the old row count, so the search begins there and skips
            // earlier copies.
            const int fim = LinhasTXT();
            AbrirRegistrosTXT(codigo);
            linhas = FArquivoFormatoTXT.split(QLatin1Char('\r'));
            alvo = procurar(fim, {});
        }
    }
    if (alvo < 0) return;
    QString valor = conteudoProcessado;
    // Line breaks and pipes become blanks, so the row keeps its field count.
    valor.replace(QLatin1String("\r\n"), QLatin1String(" "))
        .replace(QLatin1Char('\r'), QLatin1Char(' '))
        .replace(QLatin1Char('\n'), QLatin1Char(' '))
        .replace(QLatin1Char('|'), QLatin1Char(' '));
    QString& linha = linhas[alvo];
    // Only the first occurrence of the placeholder on that row is replaced.
    linha.replace(linha.indexOf(campo, 0, Qt::CaseInsensitive), campo.size(), QLatin1Char('|') + valor);
    FArquivoFormatoTXT = linhas.join(QLatin1Char('\r'));
}

void TGerador::gtAjustarRegistros(const QString& id) {
    if (FLayoutArquivoTXT.isEmpty()) return;
    const QChar trema(0xA8);
    QStringList marcadores;
    // Collects every placeholder of the layout ("|NAME" plus the 0xA8 mark) so that those never
    // filled can be blanked below.
    for (const QString& linha : std::as_const(FLayoutArquivoTXT))
        for (const QString& parte : linha.split(QLatin1Char('|')).mid(1)) {
            const qsizetype fim = parte.indexOf(trema);
            if (fim >= 0) marcadores.append(QLatin1Char('|') + parte.left(fim + 1));
        }
    QStringList resultado;
    for (QString linha : FArquivoFormatoTXT.split(QLatin1Char('\r'), Qt::SkipEmptyParts)) {
        // A record that received no value stays out.
        if (linha.contains(trema) && FLayoutArquivoTXT.contains(linha)) continue;
        // MontarLayoutTXT upper-cases the version row's "^id^" token; here it is replaced by the
        // given id.
        const qsizetype marcaId = linha.indexOf(QLatin1String("^ID^"), 1);
        if (marcaId >= 0) linha.replace(marcaId, 4, id);
        for (const QString& m : std::as_const(marcadores)) {
            const qsizetype p = linha.indexOf(m);
            // Each unfilled place becomes a bare "|", so empty fields keep their position.
            if (p >= 0) linha.replace(p, m.size(), QLatin1String("|"));
        }
        // Drops the "<code>" marker and padding, e.g. "<C05>   C05|..." becomes "C05|...".
        linha = linha.mid(linha.indexOf(QLatin1Char('>')) + 1).trimmed();
        const QString registro = linha.section(QLatin1Char('|'), 0, 0);
        // The layout text is all upper case, so a final letter is lowered again: "C02A" becomes
        // "C02a". Names of two characters ("JA") and those ending in a digit ("BA02") stay as they
        // are.
        if (registro.size() > 2 && registro != QLatin1String("NOTA FISCAL") && !registro.back().isDigit())
            linha[registro.size() - 1] = linha[registro.size() - 1].toLower();
        resultado.append(linha);
    }
    FArquivoFormatoTXT = resultado.join(QLatin1Char('\r'));
}
