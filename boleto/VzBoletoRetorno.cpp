// Reading a bank's return file into the component: layout and bank recognition, then the bank's reader.

#include "VzBoleto.h"

#include "platform/core/Caminhos.h"
#include "platform/core/Excecoes.h"
#include "platform/core/PaginaCodigo.h"
#include "platform/core/Texto.h"

#include <QFile>
#include <QFileInfo>

#include <array>
#include <utility>

namespace {

using C = TVzTipoCobranca;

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

void TVzBoleto::ConferirRegistros(const QStringList& linhas, TVzLayoutRemessa layout) {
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
    const bool trailer = linhas.size() > 1 && (c240 ? ultima.at(7) == QLatin1Char('9') : ultima.at(0) == QLatin1Char('9'));
    if (!trailer)
        throw EVeloraErro(QStringLiteral("O arquivo de retorno termina na linha %1 sem o registro trailer: o "
                                         "arquivo está incompleto.")
                              .arg(linhas.size()));
}
