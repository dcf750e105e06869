// Reading a bank's return file into the component: layout and bank recognition, then the bank's reader.

#include "VzBoleto.h"

#include "LinhaRetorno.h"

#include "platform/core/Caminhos.h"
#include "platform/core/Excecoes.h"
#include "platform/core/PaginaCodigo.h"
#include "platform/core/Texto.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <array>
#include <utility>

namespace {

using C = TVzTipoCobranca;

// The fields a return's structure is checked by, as its refusals name them.
const QString CampoSequenciaRegistro = QStringLiteral("sequência do registro");
const QString CampoSequenciaLote = QStringLiteral("sequência do registro no lote");
const QString CampoTipoRegistro = QStringLiteral("tipo de registro");
const QString CampoBanco = QStringLiteral("banco");
const QString CampoLote = QStringLiteral("lote");
const QString CampoRegistrosLote = QStringLiteral("quantidade de registros do lote");
const QString CampoLotes = QStringLiteral("quantidade de lotes");
const QString CampoRegistrosArquivo = QStringLiteral("quantidade de registros do arquivo");
const QString LoteHeader = QStringLiteral("0000");
const QString LoteTrailer = QStringLiteral("9999");

// The text's lines as a list of lines: CR LF, LF or CR end a line; a break at the end opens no new line.
QStringList Linhas(const QString& texto) {
    QStringList linhas;
    linhas.reserve(texto.size() / 240 + 1);
    qsizetype inicio = 0;
    const qsizetype n = texto.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = texto.at(i);
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n')) continue;
        linhas.append(texto.mid(inicio, i - inicio));
        if (c == QLatin1Char('\r') && i + 1 < n && texto.at(i + 1) == QLatin1Char('\n')) ++i;
        inicio = i + 1;
    }
    if (inicio < n) linhas.append(texto.mid(inicio));
    return linhas;
}

} // namespace

TVzTipoCobranca TVzBoleto::GetTipoCobranca(int numeroBanco, const QString& carteira) {
    if (numeroBanco == 643)
        return Texto::TextoParaInteiro(carteira, -1) == 9 ? C::cobBancoPineBradesco : C::cobBancoPine;
    const TVzTipoCobranca tipo = TVzBanco::TipoDoNumero(numeroBanco);
    if (tipo != C::cobNenhum) return tipo;
    throw EVeloraErro(QStringLiteral("Erro ao configurar o tipo de cobrança.\r\nNúmero do Banco inválido: ") +
                      QString::number(numeroBanco));
}

void TVzBoleto::LerRetorno(QIODevice* stream) {
    FListadeBoletos.Clear();

    QString caminho = FNomeArqRetorno;
    QByteArray bytes;
    if (stream) {
        if (!stream->isSequential()) stream->seek(0);
        bytes = stream->readAll();
    } else {
        if (FNomeArqRetorno.trimmed().isEmpty())
            throw EVeloraErro(QStringLiteral("NomeArqRetorno deve ser informado."));
        caminho = Caminhos::DeCaminhoWindows(FNomeArqRetorno);
        if (!QFileInfo::exists(caminho) && !FDirArqRetorno.trimmed().isEmpty()) {
            QString pasta = Caminhos::DeCaminhoWindows(FDirArqRetorno.trimmed());
            if (!pasta.endsWith(QLatin1Char('/'))) pasta += QLatin1Char('/');
            caminho = pasta + caminho;
        }
        if (!QFileInfo(caminho).isFile())
            throw EVeloraErro(QStringLiteral("Arquivo não encontrado:\r\n") + caminho);
        QFile arquivo(caminho);
        if (!arquivo.open(QIODevice::ReadOnly))
            throw EVeloraErro(QStringLiteral("Não foi possível ler o arquivo de retorno:\r\n%1\r\n%2")
                                  .arg(caminho, arquivo.errorString()));
        bytes = arquivo.readAll();
    }

    // A byte-order mark that an editor put before the header is no part of it.
    if (bytes.startsWith("\xEF\xBB\xBF")) bytes.remove(0, 3);
    QStringList linhas = Linhas(PaginaCodigo::DeWindows1252(bytes));
    while (!linhas.isEmpty() && linhas.last().isEmpty())
        linhas.removeLast();
    if (linhas.isEmpty())
        throw EVeloraErro(QStringLiteral("O Arquivo de Retorno:\r\n") + caminho +
                          QStringLiteral("\r\nestá vazio.\r\n Não há dados para processar"));

    const QString& header = linhas.first();
    QString codigoBanco;
    TVzLayoutRemessa layout = FLayoutRemessa;
    if (header.size() == 240) {
        if (header.at(142) != QLatin1Char('2'))
            throw EVeloraErro(
                caminho + QStringLiteral("\r\nNão é um arquivo de Retorno de cobrança com layout CNAB240"));
        codigoBanco = header.left(3);
        layout = TVzLayoutRemessa::c240;
    } else if (header.size() == 400) {
        if (!header.startsWith(QLatin1String("02RETORNO")))
            throw EVeloraErro(
                caminho + QStringLiteral("\r\nNão é um arquivo de Retorno de cobrança com layout CNAB400"));
        codigoBanco = header.mid(76, 3);
        layout = TVzLayoutRemessa::c400;
    } else {
        throw EVeloraErro(caminho +
                          QStringLiteral("\r\nNão é um arquivo de  Retorno de cobrança CNAB240 ou CNAB400"));
    }

    if (codigoBanco != Texto::IntToStrZero(FBanco.Numero(), 3) &&
        codigoBanco != Texto::IntToStrZero(FBanco.NumeroCorrespondente(), 3)) {
        if (!FLeCedenteRetorno)
            throw EVeloraErro(QStringLiteral("Arquivo de retorno de banco diferente do Cedente"));
        FBanco.SetTipoCobranca(GetTipoCobranca(Texto::TextoParaInteiro(codigoBanco, -1)));
    }

    ConferirRegistros(linhas, layout);

    // Taken only now, so that a refused file leaves the layout in use as it was.
    FLayoutRemessa = layout;

    // The titles of one file are read at one moment: the clock is asked once, not once per title.
    const TRelogioParado relogio(*this);

    // A file that fails half-way gives no titles: a title read before the damage is not to be taken as
    // the whole answer.
    try {
        if (FLayoutRemessa == TVzLayoutRemessa::c240)
            FBanco.BancoClass().LerRetorno240(linhas);
        else
            FBanco.BancoClass().LerRetorno400(linhas);
    } catch (...) {
        FListadeBoletos.Clear();
        throw;
    }
}

void TVzBoleto::ConferirRegistros(const QStringList& linhas, TVzLayoutRemessa layout) const {
    const bool c240 = layout == TVzLayoutRemessa::c240;
    const int largura = c240 ? 240 : 400;
    for (qsizetype i = 0; i < linhas.size(); ++i)
        if (linhas.at(i).size() != largura)
            throw EVeloraErro(QStringLiteral("Linha %1: o registro tem %2 posições; no layout CNAB%3 cada "
                                             "registro tem %3.")
                                  .arg(i + 1)
                                  .arg(linhas.at(i).size())
                                  .arg(largura));
    // The trailer closes the file: without it the file was cut, and its last titles are missing.
    const QString& ultima = linhas.last();
    const bool trailer =
        linhas.size() > 1 && (c240 ? ultima.at(7) == QLatin1Char('9') : ultima.at(0) == QLatin1Char('9'));
    if (!trailer)
        throw EVeloraErro(QStringLiteral("O arquivo de retorno termina na linha %1 sem o registro trailer: o "
                                         "arquivo está incompleto.")
                              .arg(linhas.size()));
    // A bank's file is printable text: a control character (a NUL, an escape) is damage, whatever field
    // it falls in.
    for (qsizetype i = 0; i < linhas.size(); ++i) {
        const QString& linha = linhas.at(i);
        const char16_t* c = reinterpret_cast<const char16_t*>(linha.constData());
        for (qsizetype p = 0; p < linha.size(); ++p)
            if (c[p] < 0x20 || (c[p] >= 0x7F && c[p] <= 0x9F))
                throw EVeloraErro(
                    QStringLiteral("Linha %1, posição %2: o caractere de código %3 não pertence a "
                                   "um registro CNAB.")
                        .arg(i + 1)
                        .arg(p + 1)
                        .arg(int(c[p])));
    }
    if (c240)
        ConferirEstrutura240(linhas);
    else
        ConferirEstrutura400(linhas);
}

void TVzBoleto::ConferirEstrutura400(const QStringList& linhas) const {
    // Every record carries its place in the file at 395-400: a record repeated, lost or moved shows
    // there. The trailer closes the file and nothing but the header opens it.
    const int ano = Hoje().year();
    const qsizetype n = linhas.size();
    for (qsizetype i = 0; i < n; ++i) {
        const TLinhaRetorno l(linhas.at(i), int(i + 1), ano);
        if (l.Codigo(395, 400, CampoSequenciaRegistro) != i + 1)
            l.Recusar(395, 400, CampoSequenciaRegistro,
                      QStringLiteral("não é a sequência %1 desta linha.")
                          .arg(QString::number(i + 1).rightJustified(6, QLatin1Char('0'))));
        const QChar tipo = l.Linha().at(0);
        if (i > 0 && i + 1 < n && (tipo == QLatin1Char('0') || tipo == QLatin1Char('9')))
            l.Recusar(1, 1, CampoTipoRegistro,
                      tipo == QLatin1Char('9') ? QStringLiteral("é um trailer no meio do arquivo.")
                                               : QStringLiteral("é um header no meio do arquivo."));
    }
}

void TVzBoleto::ConferirEstrutura240(const QStringList& linhas) const {
    // Records of the bank of the header, in the order of the layout: file header (0), batches of a header
    // (1), details (3) numbered from 1 and a trailer (5) counting the batch's records, file trailer (9)
    // counting batches and records.
    // A batch is numbered from 0001 or with a number of the bank's own (Santander's 4-7 carry its batch
    // number in every record of the batch, and in the file trailer's in place of 9999); its details and
    // trailer repeat its header's number whichever it is. A batch trailer counts all the batch's records
    // or, as Santander's does, only its details.
    const int ano = Hoje().year();
    const qsizetype n = linhas.size();
    const QString banco = linhas.first().left(3);
    int lotes = 0, registrosLote = 0, sequencia = 0;
    QString lote = LoteHeader;
    QHash<QString, int> linhaDoLote; // each batch's number and the line of its header
    for (qsizetype i = 0; i < n; ++i) {
        const TLinhaRetorno l(linhas.at(i), int(i + 1), ano);
        if (l.Vista(1, 3) != banco)
            l.Recusar(1, 3, CampoBanco, QStringLiteral("não é o banco %1 do arquivo.").arg(banco));
        const QChar tipo = l.Linha().at(7);
        const QLatin1String esperados(i == 0 ? "0" : registrosLote > 0 ? "35" : i + 1 == n ? "9" : "1");
        if (!esperados.contains(tipo))
            l.Recusar(8, 8, CampoTipoRegistro,
                      QStringLiteral("não é o tipo de registro esperado nesta linha (%1).")
                          .arg(esperados.size() > 1 ? QStringLiteral("3 ou 5") : QString(esperados)));
        const QString numero = l.Texto(4, 7);
        const auto outroLote = [&l](const QString& esperado) {
            l.Recusar(4, 7, CampoLote, QStringLiteral("não é o lote %1 deste registro.").arg(esperado));
        };
        switch (tipo.unicode()) {
        case '0':
            if (numero != LoteHeader) outroLote(LoteHeader);
            break;
        case '1': {
            const QString sequencial = QString::number(++lotes).rightJustified(4, QLatin1Char('0'));
            if (numero != sequencial && (!l.Digitos(4, 7) || numero == LoteHeader || numero == LoteTrailer))
                outroLote(sequencial);
            if (const auto anterior = linhaDoLote.constFind(numero); anterior != linhaDoLote.cend())
                l.Recusar(4, 7, CampoLote,
                          QStringLiteral("é o número do lote da linha %1.").arg(anterior.value()));
            linhaDoLote.insert(numero, int(i + 1));
            lote = numero;
            registrosLote = 1;
            sequencia = 0;
            break;
        }
        case '3': {
            if (numero != lote) outroLote(lote);
            ++registrosLote;
            if (l.Codigo(9, 13, CampoSequenciaLote) != ++sequencia)
                l.Recusar(9, 13, CampoSequenciaLote,
                          QStringLiteral("não é a sequência %1 deste registro no lote.")
                              .arg(QString::number(sequencia).rightJustified(5, QLatin1Char('0'))));
            const QChar segmento = l.Texto(14).at(0);
            if (segmento < QLatin1Char('A') || segmento > QLatin1Char('Z'))
                l.Recusar(14, 14, QStringLiteral("segmento"), QStringLiteral("não é um segmento."));
            break;
        }
        case '5': {
            if (numero != lote) outroLote(lote);
            ++registrosLote;
            const int contados = l.Codigo(18, 23, CampoRegistrosLote);
            if (contados != registrosLote && contados != sequencia)
                l.Recusar(18, 23, CampoRegistrosLote,
                          QStringLiteral("não é %1, a quantidade de registros do lote, nem %2, a de seus "
                                         "detalhes.")
                              .arg(registrosLote)
                              .arg(sequencia));
            registrosLote = 0;
            break;
        }
        case '9':
            // 9999, or the number the file's last batch carries.
            if (lotes == 0 && numero != LoteTrailer) outroLote(LoteTrailer);
            if (numero != LoteTrailer && numero != lote)
                l.Recusar(
                    4, 7, CampoLote,
                    QStringLiteral("não é o lote %1 nem o lote %2 deste registro.").arg(LoteTrailer, lote));
            if (l.Codigo(18, 23, CampoLotes) != lotes)
                l.Recusar(18, 23, CampoLotes,
                          QStringLiteral("não é %1, a quantidade de lotes do arquivo.").arg(lotes));
            if (l.Codigo(24, 29, CampoRegistrosArquivo) != n)
                l.Recusar(24, 29, CampoRegistrosArquivo,
                          QStringLiteral("não é %1, a quantidade de registros do arquivo.").arg(n));
            break;
        }
    }
}
