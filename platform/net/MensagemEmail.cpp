/*
 * Builds the RFC 5322 text of a TMensagemEmail and the list of envelope recipients. Every typed
 * address passes through LerEndereco, which refuses control characters and malformed forms and
 * splits off an optional display name. MontarMime writes the headers, with names quoted or as
 * encoded words, and puts the body in base64. When there are attachments it wraps body and files
 * in a multipart/mixed message with a random boundary. Destinatarios and MontarMime each read the
 * address fields on their own, and both go through LerEndereco.
 */
#include "platform/net/MensagemEmail.h"

#include "platform/core/Excecoes.h"

#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QUuid>

namespace {

bool EnderecoValido(const QString& endereco) {
    // The pattern needs exactly one '@', with no space, control or special character on either
    // side, and needs no dot: "a@b" passes, "a@b@c" and "a b@c" fail.
    static const QRegularExpression formato(
        QStringLiteral(R"(^[^\s\p{Cc}<>(),;:"@\\]+@[^\s\p{Cc}<>(),;:"@\\]+$)"));
    return formato.match(endereco).hasMatch();
}

// A NUL, a DEL, an escape or any other control character: in an address it reached the headers.
qsizetype Controle(const QString& texto) {
    for (qsizetype i = 0; i < texto.size(); ++i)
        if (texto.at(i).category() == QChar::Other_Control) return i;
    return -1;
}

// An address as typed: a bare address, or a name and the address in angle brackets ("Silva, Ana"
// <ana@exemplo.com>, Ana Silva <ana@exemplo.com>). Refused when malformed or holding a control character.
struct TEndereco {
    QString Nome, Endereco;
};

TEndereco LerEndereco(const QString& texto, const QString& papel) {
    const QString e = texto.trimmed();
    const auto invalido = [&] {
        return EVeloraErro(QStringLiteral("Endereço de e-mail inválido (%1): \"%2\"").arg(papel, e));
    };
    if (const qsizetype c = Controle(e); c >= 0) {
        QString visivel = e;
        for (QChar& ch : visivel)
            if (ch.category() == QChar::Other_Control) ch = QLatin1Char('?');
        throw EVeloraErro(
            QStringLiteral("Endereço de e-mail inválido (%1): \"%2\" tem um caractere de controle "
                           "(código %3).")
                .arg(papel, visivel)
                .arg(e.at(c).unicode()));
    }
    TEndereco r;
    const qsizetype abre = e.lastIndexOf(QLatin1Char('<'));
    if (abre >= 0 && e.endsWith(QLatin1Char('>'))) {
        // The length leaves out both brackets: for "A <x@y>" (size 7, abre 2) it is mid(3, 3),
        // giving "x@y".
        r.Endereco = e.mid(abre + 1, e.size() - abre - 2);
        QString nome = e.left(abre).trimmed();
        if (nome.size() >= 2 && nome.startsWith(QLatin1Char('"')) && nome.endsWith(QLatin1Char('"'))) {
            // A quoted name: its backslash escapes stand for the characters they escape.
            QString lido;
            for (qsizetype i = 1; i + 1 < nome.size(); ++i) {
                QChar ch = nome.at(i);
                // A backslash escapes only when a character other than the closing quote follows
                // it, so a backslash just before the closing quote is kept as is. An unescaped
                // inner quote is refused.
                if (ch == QLatin1Char('\\') && i + 2 < nome.size())
                    ch = nome.at(++i);
                else if (ch == QLatin1Char('"'))
                    throw invalido();
                lido += ch;
            }
            nome = lido;
        } else if (nome.contains(QLatin1Char('"')) || nome.contains(QLatin1Char('<')) ||
                   nome.contains(QLatin1Char('>')) || nome.contains(QLatin1Char(',')) ||
                   nome.contains(QLatin1Char(';'))) {
            throw invalido();
        }
        r.Nome = nome;
    } else {
        r.Endereco = e;
    }
    if (!EnderecoValido(r.Endereco)) throw invalido();
    return r;
}

// The sender must be a bare address. A name typed here is refused, because the header takes it
// from NomeRemetente instead.
QString ConferirEndereco(const QString& endereco, const QString& papel) {
    const TEndereco e = LerEndereco(endereco, papel);
    if (!e.Nome.isEmpty())
        throw EVeloraErro(
            QStringLiteral("Endereço de e-mail inválido (%1): \"%2\"").arg(papel, endereco.trimmed()));
    return e.Endereco;
}

// Only 32 to 126 count, so a tab or a DEL sends the text to encoded words.
bool SomenteAscii(const QString& texto) {
    for (const QChar c : texto)
        if (c.unicode() < 32 || c.unicode() > 126) return false;
    return true;
}

// A header text without line breaks or other control characters; outside printable ASCII as RFC 2047 words
// of whole characters.
QByteArray TextoCabecalho(QString texto) {
    // Each control character becomes one space, so "Oi\r\nBcc" becomes "Oi  Bcc" on a single
    // header line.
    for (QChar& c : texto)
        if (c.category() == QChar::Other_Control) c = QLatin1Char(' ');
    if (SomenteAscii(texto)) return texto.toUtf8();
    QByteArray saida;
    QString pedaco;
    const auto fechar = [&] {
        if (pedaco.isEmpty()) return;
        if (!saida.isEmpty()) saida += "\r\n ";
        saida += "=?UTF-8?B?" + pedaco.toUtf8().toBase64() + "?=";
        pedaco.clear();
    };
    for (qsizetype i = 0; i < texto.size(); ++i) {
        // A surrogate pair is moved as one unit, so no encoded word cuts a character in half.
        const qsizetype n = texto.at(i).isHighSurrogate() && i + 1 < texto.size() ? 2 : 1;
        // A cap of 45 UTF-8 bytes encodes to 60 base64 characters, and with "=?UTF-8?B?" and "?="
        // each word is 72 characters. Folded lines start with a space.
        if ((pedaco + texto.mid(i, n)).toUtf8().size() > 45) fechar();
        pedaco += texto.mid(i, n);
        i += n - 1;
    }
    fechar();
    return saida;
}

QByteArray Endereco(const QString& nome, const QString& endereco) {
    const QString n = nome.trimmed();
    if (n.isEmpty()) return endereco.toUtf8();
    QByteArray exibido = TextoCabecalho(n);
    // An ASCII name is quoted, with backslashes and quotes escaped ("Atendimento" becomes
    // "\"Atendimento\""). Any other name stays as the unquoted encoded words.
    if (SomenteAscii(n)) {
        QString citado = n;
        citado.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
            .replace(QLatin1Char('"'), QStringLiteral("\\\""));
        exibido = '"' + citado.toUtf8() + '"';
    }
    return exibido + " <" + endereco.toUtf8() + '>';
}

QByteArray Base64EmLinhas(const QByteArray& dados) {
    const QByteArray b64 = dados.toBase64();
    QByteArray saida;
    // Each 76-character line gains a CRLF, which adds 2 bytes per 76, that is size/38, plus room
    // for the last line.
    saida.reserve(b64.size() + b64.size() / 38 + 2);
    for (qsizetype i = 0; i < b64.size(); i += 76)
        saida += b64.mid(i, 76) + "\r\n";
    return saida;
}

QByteArray NomeArquivoParametro(const QString& nome) {
    // Only the last path part is kept: "/tmp/pasta/Relatório.pdf" becomes "Relatório.pdf", which
    // is then percent-encoded as filename*=UTF-8''Relat%C3%B3rio.pdf.
    QString simples = QFileInfo(nome).fileName();
    simples.remove(QLatin1Char('\r')).remove(QLatin1Char('\n')).remove(QLatin1Char('"'));
    if (simples.isEmpty()) simples = QStringLiteral("anexo");
    if (SomenteAscii(simples)) return "filename=\"" + simples.toUtf8() + '"';
    // RFC 2231 for names with accents.
    return "filename*=UTF-8''" + simples.toUtf8().toPercentEncoding();
}

// Anything other than a bare type/subtype, including one with parameters such as "; charset=", is
// sent as application/octet-stream.
QByteArray TipoSeguro(const QString& tipo) {
    static const QRegularExpression formato(
        QStringLiteral(R"(^[A-Za-z0-9!#$&^_.+-]+/[A-Za-z0-9!#$&^_.+-]+$)"));
    return formato.match(tipo).hasMatch() ? tipo.toLatin1() : QByteArray("application/octet-stream");
}

QByteArray DataRfc5322(const QDateTime& data) {
    // The offset is in minutes: -10800 s gives -180, written "-0300". QLocale::c keeps the day and
    // month names in English.
    const int deslocamento = data.offsetFromUtc() / 60;
    const int absoluto = deslocamento < 0 ? -deslocamento : deslocamento;
    return QLocale::c().toString(data, QStringLiteral("ddd, dd MMM yyyy hh:mm:ss ")).toLatin1() +
           (deslocamento < 0 ? '-' : '+') + QByteArray::number(absoluto / 60).rightJustified(2, '0') +
           QByteArray::number(absoluto % 60).rightJustified(2, '0');
}

} // namespace

QStringList TMensagemEmail::Destinatarios() const {
    QStringList todos;
    const std::pair<const QStringList*, QString> listas[] = {{&Para, QStringLiteral("destinatário")},
                                                             {&Copia, QStringLiteral("cópia")},
                                                             {&CopiaOculta, QStringLiteral("cópia oculta")}};
    for (const auto& [lista, papel] : listas)
        for (const QString& e : *lista) {
            // Blank entries are skipped. Duplicates are compared without case and keep the first
            // spelling, in To, Cc, Bcc order.
            if (e.trimmed().isEmpty()) continue;
            const QString d = LerEndereco(e, papel).Endereco;
            if (!todos.contains(d, Qt::CaseInsensitive)) todos << d;
        }
    return todos;
}

QByteArray TMensagemEmail::MontarMime(const QDateTime& data) const {
    const QString de = ConferirEndereco(Remetente, QStringLiteral("remetente"));
    // This call also checks every Bcc address, which appears nowhere else in MontarMime.
    if (Destinatarios().isEmpty()) throw EVeloraErro(QStringLiteral("Informe o e-mail do destinatário."));
    // Each address as the header writes it: the name, when typed, before the address.
    const auto lista = [](const QStringList& enderecos, const QString& papel) {
        QByteArrayList partes;
        for (const QString& e : enderecos)
            if (!e.trimmed().isEmpty()) {
                const TEndereco lido = LerEndereco(e, papel);
                partes << Endereco(lido.Nome, lido.Endereco);
            }
        return partes.join(", ");
    };
    const QByteArray para = lista(Para, QStringLiteral("destinatário"));
    const QByteArray copia = lista(Copia, QStringLiteral("cópia"));
    const QByteArray responder = ResponderPara.trimmed().isEmpty()
                                     ? QByteArray()
                                     : lista({ResponderPara}, QStringLiteral("responder para"));

    // The sender's domain closes the Message-ID.
    const QString dominio = de.section(QLatin1Char('@'), 1);
    QByteArray m;
    m += "From: " + Endereco(NomeRemetente, de) + "\r\n";
    if (!para.isEmpty()) m += "To: " + para + "\r\n";
    if (!copia.isEmpty()) m += "Cc: " + copia + "\r\n";
    if (!responder.isEmpty()) m += "Reply-To: " + responder + "\r\n";
    m += "Subject: " + TextoCabecalho(Assunto) + "\r\n";
    m += "Date: " + DataRfc5322(data) + "\r\n";
    m += "Message-ID: <" + QUuid::createUuid().toString(QUuid::WithoutBraces).toLatin1() + '@' +
         dominio.toUtf8() + ">\r\n";
    m += "MIME-Version: 1.0\r\n";

    const QByteArray tipoCorpo = CorpoHtml ? "text/html" : "text/plain";
    const QByteArray corpo = "Content-Type: " + tipoCorpo +
                             "; charset=utf-8\r\nContent-Transfer-Encoding: base64\r\n\r\n" +
                             Base64EmLinhas(Corpo.toUtf8());
    // Without attachments the body's Content-Type and encoding lines join the top headers as a
    // single-part message.
    if (Anexos.isEmpty()) return m + corpo;

    // '_' is not in the base64 alphabet and every part is base64, so the boundary cannot occur
    // inside any part.
    const QByteArray limite = "=_velora_" + QUuid::createUuid().toString(QUuid::Id128).toLatin1();
    m += "Content-Type: multipart/mixed; boundary=\"" + limite + "\"\r\n\r\n";
    m += "--" + limite + "\r\n" + corpo;
    for (const TAnexoEmail& a : Anexos) {
        const QByteArray nome = NomeArquivoParametro(a.NomeArquivo);
        m += "--" + limite + "\r\n";
        m += "Content-Type: " + TipoSeguro(a.TipoMime) + "\r\n";
        m += "Content-Transfer-Encoding: base64\r\n";
        m += QByteArray("Content-Disposition: ") + (a.EmLinha ? "inline; " : "attachment; ") + nome +
             "\r\n\r\n";
        m += Base64EmLinhas(a.Conteudo);
    }
    // The trailing "--" marks the final delimiter.
    m += "--" + limite + "--\r\n";
    return m;
}
