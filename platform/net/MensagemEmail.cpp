#include "platform/net/MensagemEmail.h"

#include "platform/core/Excecoes.h"

#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QUuid>

namespace {

bool EnderecoValido(const QString& endereco) {
    static const QRegularExpression formato(QStringLiteral(R"(^[^\s<>(),;:"@\\]+@[^\s<>(),;:"@\\]+$)"));
    return formato.match(endereco).hasMatch();
}

QString ConferirEndereco(const QString& endereco, const QString& papel) {
    const QString e = endereco.trimmed();
    if (!EnderecoValido(e))
        throw EVeloraErro(QStringLiteral("Endereço de e-mail inválido (%1): \"%2\"").arg(papel, e));
    return e;
}

bool SomenteAscii(const QString& texto) {
    for (const QChar c : texto)
        if (c.unicode() < 32 || c.unicode() > 126) return false;
    return true;
}

// A header text without line breaks; outside printable ASCII as RFC 2047 words of whole characters.
QByteArray TextoCabecalho(QString texto) {
    texto.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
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
        const qsizetype n = texto.at(i).isHighSurrogate() && i + 1 < texto.size() ? 2 : 1;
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
    saida.reserve(b64.size() + b64.size() / 38 + 2);
    for (qsizetype i = 0; i < b64.size(); i += 76)
        saida += b64.mid(i, 76) + "\r\n";
    return saida;
}

QByteArray NomeArquivoParametro(const QString& nome) {
    QString simples = QFileInfo(nome).fileName();
    simples.remove(QLatin1Char('\r')).remove(QLatin1Char('\n')).remove(QLatin1Char('"'));
    if (simples.isEmpty()) simples = QStringLiteral("anexo");
    if (SomenteAscii(simples)) return "filename=\"" + simples.toUtf8() + '"';
    // RFC 2231 for names with accents.
    return "filename*=UTF-8''" + simples.toUtf8().toPercentEncoding();
}

QByteArray TipoSeguro(const QString& tipo) {
    static const QRegularExpression formato(
        QStringLiteral(R"(^[A-Za-z0-9!#$&^_.+-]+/[A-Za-z0-9!#$&^_.+-]+$)"));
    return formato.match(tipo).hasMatch() ? tipo.toLatin1() : QByteArray("application/octet-stream");
}

QByteArray DataRfc5322(const QDateTime& data) {
    const int deslocamento = data.offsetFromUtc() / 60;
    const int absoluto = deslocamento < 0 ? -deslocamento : deslocamento;
    return QLocale::c().toString(data, QStringLiteral("ddd, dd MMM yyyy hh:mm:ss ")).toLatin1() +
           (deslocamento < 0 ? '-' : '+') + QByteArray::number(absoluto / 60).rightJustified(2, '0') +
           QByteArray::number(absoluto % 60).rightJustified(2, '0');
}

} // namespace

QStringList TMensagemEmail::Destinatarios() const {
    QStringList todos;
    for (const QStringList* lista : {&Para, &Copia, &CopiaOculta})
        for (const QString& e : *lista) {
            const QString d = e.trimmed();
            if (!d.isEmpty() && !todos.contains(d, Qt::CaseInsensitive)) todos << d;
        }
    return todos;
}

QByteArray TMensagemEmail::MontarMime(const QDateTime& data) const {
    const QString de = ConferirEndereco(Remetente, QStringLiteral("remetente"));
    if (Destinatarios().isEmpty()) throw EVeloraErro(QStringLiteral("Informe o e-mail do destinatário."));
    const auto lista = [](const QStringList& enderecos, const QString& papel) {
        QByteArrayList partes;
        for (const QString& e : enderecos)
            if (!e.trimmed().isEmpty()) partes << ConferirEndereco(e, papel).toUtf8();
        return partes.join(", ");
    };
    const QByteArray para = lista(Para, QStringLiteral("destinatário"));
    const QByteArray copia = lista(Copia, QStringLiteral("cópia"));
    lista(CopiaOculta, QStringLiteral("cópia oculta"));
    const QByteArray responder =
        ResponderPara.trimmed().isEmpty()
            ? QByteArray()
            : ConferirEndereco(ResponderPara, QStringLiteral("responder para")).toUtf8();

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
    if (Anexos.isEmpty()) return m + corpo;

    const QByteArray limite = "=_velora_" + QUuid::createUuid().toString(QUuid::Id128).toLatin1();
    m += "Content-Type: multipart/mixed; boundary=\"" + limite + "\"\r\n\r\n";
    m += "--" + limite + "\r\n" + corpo;
    for (const TAnexoEmail& a : Anexos) {
        const QByteArray nome = NomeArquivoParametro(a.NomeArquivo);
        m += "--" + limite + "\r\n";
        m += "Content-Type: " + TipoSeguro(a.TipoMime) + "\r\n";
        m += "Content-Transfer-Encoding: base64\r\n";
        m += "Content-Disposition: attachment; " + nome + "\r\n\r\n";
        m += Base64EmLinhas(a.Conteudo);
    }
    m += "--" + limite + "--\r\n";
    return m;
}
