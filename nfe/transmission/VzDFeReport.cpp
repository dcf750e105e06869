/*
 * Implements the shared report settings: decimal-place limits, copy count, the PDF folder and
 * document name, the number masks for quantities and unit prices, and drawing a QR code bitmap.
 * SetPathPDF and SetNomeDocumento hand each other the part of a value that belongs to the other,
 * and PathPDF lets a subclass add folder levels through GetSeparadorPathPDF.
 */
#include "nfe/transmission/VzDFeReport.h"

#include "platform/core/Caminhos.h"
#include "platform/core/Formatos.h"
#include "platform/report/CodigoBarras.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStringEncoder>

#include <algorithm>
#include <cmath>

namespace {

QString ComBarra(const QString& pasta) {
    // An empty folder stays empty instead of becoming "/".
    return pasta.isEmpty() || pasta.endsWith(QLatin1Char('/')) ? pasta : pasta + QLatin1Char('/');
}

// "0" for no decimals, else ",0." and one zero per decimal place.
QString MascaraDecimais(int casas) {
    // MascaraDecimais(3) gives ",0.000"; zero or a negative count gives the integer mask.
    return casas < 1 ? QStringLiteral("0") : QStringLiteral(",0.") + QString(casas, QLatin1Char('0'));
}

} // namespace

void TCasasDecimais::SetqCom(int valor) {
    FqCom = std::clamp(valor, 0, 4);
}

void TCasasDecimais::SetvUnCom(int valor) {
    FvUnCom = std::clamp(valor, 0, 10);
}

void TVzDFeReport::SetNumCopias(int valor) {
    // Zero is accepted; only a negative value keeps the old count.
    if (valor >= 0) FNumCopias = valor;
}

QString TVzDFeReport::PathPDF() {
    QString pasta = FPathPDF.trimmed();
    if (pasta.isEmpty()) {
        pasta = QCoreApplication::applicationDirPath();
        // Falls back to the working folder when the program's folder is unknown.
        if (pasta.isEmpty()) pasta = QDir::currentPath();
        pasta = ComBarra(pasta) + QStringLiteral("pdf/");
    }
    // The subclass result goes through ComBarra again so the trailing separator holds whatever it
    // returns.
    if (UsaSeparadorPathPDF) pasta = ComBarra(GetSeparadorPathPDF(pasta));
    return pasta;
}

void TVzDFeReport::SetPathPDF(const QString& valor) {
    // Compared with the stored folder before conversion and trimming, so a value that differs only
    // in form is still processed.
    if (valor == FPathPDF) return;
    const QString v = Caminhos::DeCaminhoWindows(valor.trimmed());
    // A blank value is ignored, so the stored folder cannot be cleared through this setter.
    if (v.isEmpty()) return;
    QString pasta = v;
    QString nome;
    const QFileInfo info(v);
    // A name with an extension is split off, e.g. "/tmp/notas/x.pdf" stores "/tmp/notas/" and
    // names the document "x.pdf"; a trailing "/" keeps the whole value a folder even if it has a
    // dot.
    if (!info.suffix().isEmpty() && !v.endsWith(QLatin1Char('/'))) {
        nome = info.fileName();
        pasta = v.left(v.size() - nome.size());
    }
    if (!pasta.isEmpty()) FPathPDF = ComBarra(pasta);
    // The name passed on holds no "/", so SetNomeDocumento does not call back into this setter.
    if (!nome.isEmpty()) SetNomeDocumento(nome);
}

void TVzDFeReport::SetNomeDocumento(const QString& valor) {
    if (valor == FNomeDocumento) return;
    QString nome = Caminhos::DeCaminhoWindows(valor.trimmed());
    if (nome.isEmpty()) return;
    const int barra = int(nome.lastIndexOf(QLatin1Char('/')));
    if (barra >= 0) {
        const QString pasta = nome.left(barra + 1);
        nome = nome.mid(barra + 1);
        // The folder part ends with "/", so SetPathPDF stores it without splitting: "/tmp/a/nota"
        // stores "/tmp/a/" and the name "nota.pdf".
        SetPathPDF(pasta);
    }
    if (!nome.isEmpty() && QFileInfo(nome).suffix().isEmpty()) nome += QStringLiteral(".pdf");
    FNomeDocumento = nome;
}

QString TVzDFeReport::GetSeparadorPathPDF(const QString& aFolder) {
    return aFolder;
}

QString TVzDFeReport::FormatarQuantidade(double dValor, bool dForcarDecimais) {
    double inteira = 0;
    const double fracao = std::modf(dValor, &inteira);
    // A positive fractional part, or forcing, selects the mask; a whole number unforced prints
    // without decimals, e.g. 3 as "3".
    if (fracao > 0 || dForcarDecimais) {
        const QString mascara = CasasDecimais.Formato == tdetMascara ? CasasDecimais.MaskqCom
                                                                     : MascaraDecimais(CasasDecimais.qCom());
        return Formatos::FormatarNumero(mascara, dValor);
    }
    // The shortest plain text of the number, with the program's decimal comma.
    return QString::number(dValor, 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
}

QString TVzDFeReport::FormatarValorUnitario(double dValor) {
    const QString mascara = CasasDecimais.Formato == tdetMascara ? CasasDecimais.MaskvUnCom
                                                                 : MascaraDecimais(CasasDecimais.vUnCom());
    return Formatos::FormatarNumero(mascara, dValor);
}

void PintarQRCode(const QString& texto, QImage& bitmap, const QString& codificacao) {
    auto codificador = QStringEncoder(codificacao.toLatin1().constData());
    // An encoding name the encoder does not know falls back to UTF-8.
    const QByteArray dados = codificador.isValid() ? QByteArray(codificador.encode(texto)) : texto.toUtf8();
    const QVector<QBitArray> matriz = MatrizQRCode(dados);
    const int linhas = int(matriz.size());
    const int colunas = linhas > 0 ? int(matriz.first().size()) : 0;
    // One extra column and row on each side leave a white border; an empty matrix gives a 2×2
    // white image, and the row width is taken from the first row.
    QImage imagem(colunas + 2, linhas + 2, QImage::Format_RGB32);
    imagem.fill(0xFFFFFF);
    for (int y = 0; y < linhas; ++y)
        for (int x = 0; x < colunas; ++x)
            if (matriz[y].testBit(x)) imagem.setPixel(x + 1, y + 1, 0);
    bitmap = imagem;
}
