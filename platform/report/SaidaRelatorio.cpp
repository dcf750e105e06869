/*
 * Turns laid-out reports into outputs: a PDF (from a whole document, or page by page while a
 * report is being prepared), a printer, PNG images, and CSV or HTML tables. The painting paths
 * take their pages through TPaginasPintadas (a count, each page's size and a painter callback),
 * which PaginasDo builds over a TDocumento. PDF bytes pass through TSaidaPdf, which counts them
 * and keeps the tail, so that GravarInformacoes can append an information dictionary once the
 * writer is done. CSV and HTML share LinhasExportadas, which flattens the text of body bands into
 * rows of cells.
 */
#include "SaidaRelatorio.h"

#include "platform/core/ArquivoAtomico.h"
#include "platform/core/Excecoes.h"

#include <QBuffer>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>

#include <algorithm>

namespace SaidaRelatorio {

namespace {

EVeloraErro ErroGravacao(const QString& arquivo) {
    return EVeloraErro(QStringLiteral("Não foi possível gravar o arquivo %1").arg(arquivo));
}

// ExactMatch keeps the laid-out millimetres instead of snapping to the nearest standard paper, so
// a continuous-roll page keeps its own height.
QPageSize Papel(const QSizeF& mm) {
    return QPageSize(mm, QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
}

// The lambdas hold the document by reference, so the result is only usable while that document
// lives and keeps its pages.
TPaginasPintadas PaginasDo(const TDocumento& documento) {
    return {documento.QuantidadePaginas(),
            [&documento](int i) { return documento.Paginas[std::size_t(i)].Tamanho; },
            [&documento](QPainter& p, int i) { documento.PintarPagina(p, i); }};
}

// A PDF text string: UTF-16BE with its byte-order mark, in hex, so accents survive.
QByteArray TextoPdf(const QString& texto) {
    // Each QChar is one UTF-16 unit written as four hex digits; e.g. "Sé" becomes <FEFF005300E9>.
    QByteArray hex = "<FEFF";
    for (QChar c : texto)
        hex += QByteArray::number(c.unicode(), 16).rightJustified(4, '0').toUpper();
    return hex + '>';
}

// The PDF goes on to the file as it is painted; this keeps what the information update needs: the size
// written so far and the last bytes (the trailer).
class TSaidaPdf : public QIODevice {
public:
    // Opens itself at once so the PDF writer can write into it without opening it; it cannot seek,
    // only append.
    explicit TSaidaPdf(QIODevice& destino) : FDestino(destino) { open(QIODevice::WriteOnly); }
    bool isSequential() const override { return true; }
    qint64 Tamanho() const { return FTamanho; }
    QByteArray Cauda() const { return FCauda.right(4096); }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    // A short write to the destination returns -1, so the caller's write reports failure. The tail
    // is cut back to its last 4096 bytes only once it passes 64 KiB, so it stays small but always
    // holds at least the last 4096 bytes that Cauda returns.
    qint64 writeData(const char* dados, qint64 n) override {
        if (FDestino.write(dados, n) != n) return -1;
        FTamanho += n;
        FCauda.append(dados, n);
        if (FCauda.size() > 65536) FCauda = FCauda.right(4096);
        return n;
    }

private:
    QIODevice& FDestino;
    qint64 FTamanho = 0;
    QByteArray FCauda;
};

// QPdfWriter has no author or key words: an incremental update appends a complete information
// dictionary and points the trailer at it.
void GravarInformacoes(TSaidaPdf& saida, const QString& arquivo, const TDocumento& d) {
    // Latin-1 maps each byte to one character, so the patterns read the raw trailer; `ultimo`
    // keeps the last match because the latest trailer is the one in force.
    const QString cauda = QString::fromLatin1(saida.Cauda());
    const auto ultimo = [&](const char* padrao) {
        QString valor;
        auto it = QRegularExpression(QLatin1String(padrao)).globalMatch(cauda);
        while (it.hasNext())
            valor = it.next().captured(1);
        return valor;
    };
    const QString inicioXref = ultimo("startxref\\s+(\\d+)");
    const QString tamanho = ultimo("/Size\\s+(\\d+)");
    const QString raiz = ultimo("/Root\\s+(\\d+\\s+\\d+\\s+R)");
    // Any of the three values missing from the tail means the update cannot be built, and the file
    // is reported as not written.
    if (inicioXref.isEmpty() || tamanho.isEmpty() || raiz.isEmpty()) throw ErroGravacao(arquivo);

    // /Size is one past the highest object number, so it is the number of the new object; e.g.
    // /Size 12 gives object 12 and a new trailer with /Size 13.
    const int objeto = tamanho.toInt();
    QByteArray extra = "\n";
    // Offsets are counted from the start of the file: the bytes written so far plus what `extra`
    // holds before the object.
    const qint64 posicaoObjeto = saida.Tamanho() + extra.size();
    extra += QByteArray::number(objeto) + " 0 obj\n<<\n";
    const std::pair<const char*, QString> campos[] = {{"Title", d.Titulo},
                                                      {"Author", d.Autor},
                                                      {"Creator", d.Criador},
                                                      {"Keywords", d.PalavrasChave},
                                                      {"Producer", QStringLiteral("Velora Tessaly")}};
    for (const auto& [chave, valor] : campos)
        if (!valor.isEmpty()) extra += QByteArray("/") + chave + ' ' + TextoPdf(valor) + '\n';
    extra += ">>\nendobj\n";
    const qint64 posicaoXref = saida.Tamanho() + extra.size();
    // The table has the free entry for object 0 and a one-entry subsection for the new object, its
    // offset padded to ten digits; /Prev chains to the earlier table so every older object is
    // still found.
    extra += "xref\n0 1\n0000000000 65535 f \n" + QByteArray::number(objeto) + " 1\n" +
             QByteArray::number(posicaoObjeto).rightJustified(10, '0') + " 00000 n \n";
    extra += "trailer\n<< /Size " + QByteArray::number(objeto + 1) + " /Root " + raiz.toLatin1() + " /Info " +
             QByteArray::number(objeto) + " 0 R /Prev " + inicioXref.toLatin1() + " >>\nstartxref\n" +
             QByteArray::number(posicaoXref) + "\n%%EOF\n";
    if (saida.write(extra) != extra.size()) throw ErroGravacao(arquivo);
}

struct TLinhaExportada {
    TTipoBanda Tipo;
    QStringList Celulas;
};

// Only the first column header of each run of pages with the same Relatorio value becomes a row;
// body and group bands each give a row, and every other kind (page headers and footers, titles,
// side strips) is left out.
std::vector<TLinhaExportada> LinhasExportadas(const TDocumento& d) {
    std::vector<TLinhaExportada> linhas;
    int relatorioComCabecalho = -1;
    for (const TPaginaImpressa& pagina : d.Paginas)
        for (const TBandaImpressa& banda : pagina.Bandas) {
            switch (banda.Tipo) {
            case TTipoBanda::CabecalhoColunas:
                if (relatorioComCabecalho == pagina.Relatorio) continue;
                relatorioComCabecalho = pagina.Relatorio;
                break;
            case TTipoBanda::CabecalhoGrupo:
            case TTipoBanda::Detalhe:
            case TTipoBanda::SubDetalhe:
            case TTipoBanda::RodapeGrupo:
            case TTipoBanda::Resumo:
                break;
            default:
                continue;
            }
            std::vector<const TItemImpresso*> textos;
            for (const TItemImpresso& item : banda.Itens)
                if (item.Elemento.Tipo == TTipoElemento::Texto ||
                    item.Elemento.Tipo == TTipoElemento::CampoSistema)
                    textos.push_back(&item);
            // Cells follow the items' left edges; the stable sort keeps items with the same left
            // edge in the band's order. A text's lines are joined with spaces into one cell.
            std::stable_sort(textos.begin(), textos.end(), [](auto a, auto b) {
                return a->Elemento.Area.left() < b->Elemento.Area.left();
            });
            TLinhaExportada linha{banda.Tipo, {}};
            for (const TItemImpresso* item : textos)
                linha.Celulas << item->Linhas.join(QLatin1Char(' '));
            linhas.push_back(std::move(linha));
        }
    return linhas;
}

void GravarTexto(const QString& arquivo, const QByteArray& conteudo) {
    TArquivoAtomico::Gravar(arquivo, conteudo);
}

} // namespace

namespace {

// Paints pages into a PDF as they come, one at a time, into a temporary file that takes the final name
// only when the whole document is written.
class TGravadorPdf {
public:
    // The members are built in declaration order, each from the one before (file, counting device,
    // writer, painter), and destroyed in reverse.
    TGravadorPdf(const QString& arquivo, const QString& titulo, const QString& criador)
        : FArquivo(arquivo), FSaida(FArquivo.Dispositivo()), FPdf(&FSaida) {
        FPdf.setTitle(titulo);
        FPdf.setCreator(criador);
        FPdf.setPageMargins(QMarginsF(0, 0, 0, 0));
    }
    void Pintar(const TPaginasPintadas& paginas, int indice) {
        // The size is set before beginning or opening a page, so each page takes its own size; the
        // first call begins the painter, later ones start a new page.
        FPdf.setPageSize(Papel(paginas.Tamanho(indice)));
        if (!FPainter.isActive() ? !FPainter.begin(&FPdf) : !FPdf.newPage()) throw Erro();
        paginas.Pintar(FPainter, indice);
    }
    void Terminar(const TDocumento& informacoes) {
        // Ending the painter makes the writer finish the file, so its trailer is in the tail that
        // GravarInformacoes reads.
        if (FPainter.isActive() && !FPainter.end()) throw Erro();
        GravarInformacoes(FSaida, FArquivo.Arquivo(), informacoes);
        FArquivo.Finalizar();
    }

private:
    EVeloraErro Erro() const { return ErroGravacao(FArquivo.Arquivo()); }

    TArquivoAtomico FArquivo;
    TSaidaPdf FSaida;
    QPdfWriter FPdf;
    QPainter FPainter;
};

} // namespace

void SalvarPDF(const TDocumento& documento, const QString& arquivo) {
    SalvarPDF(PaginasDo(documento), documento, arquivo);
}

void SalvarPDF(const TPaginasPintadas& paginas, const TDocumento& informacoes, const QString& arquivo) {
    if (paginas.Quantidade == 0) throw EVeloraErro(QStringLiteral("O relatório não tem páginas"));
    TGravadorPdf pdf(arquivo, informacoes.Titulo, informacoes.Criador);
    for (int i = 0; i < paginas.Quantidade; ++i)
        pdf.Pintar(paginas, i);
    pdf.Terminar(informacoes);
}

// Each page handed over replaces the one before in a one-page document, is painted at once and is
// then dropped, so pages never pile up; `paginaPronta` receives its number.
int SalvarPDF(TRelatorio& relatorio, const QString& arquivo, const std::function<void(int)>& paginaPronta) {
    TDocumento umaPagina;
    umaPagina.Titulo = relatorio.Titulo;
    TGravadorPdf pdf(arquivo, relatorio.Titulo, umaPagina.Criador);
    const int paginas = relatorio.Preparar([&](TPaginaImpressa& pagina) {
        umaPagina.Paginas.clear();
        umaPagina.Paginas.push_back(std::move(pagina));
        pdf.Pintar(PaginasDo(umaPagina), 0);
        if (paginaPronta) paginaPronta(umaPagina.Paginas.front().Numero);
    });
    // Without pages the temporary file is dropped and nothing takes the name.
    if (paginas == 0) throw EVeloraErro(QStringLiteral("O relatório não tem páginas"));
    pdf.Terminar(umaPagina);
    return paginas;
}

void Imprimir(const TDocumento& documento, QPrinter& impressora) {
    Imprimir(PaginasDo(documento), documento.Titulo, impressora);
}

void Imprimir(const TPaginasPintadas& paginas, const QString& titulo, QPrinter& impressora) {
    // Full-page mode puts the painter's origin at the paper's corner, as the laid-out pages with
    // zero margins expect.
    impressora.setFullPage(true);
    impressora.setDocName(titulo);
    QPainter p;
    for (int i = 0; i < paginas.Quantidade; ++i) {
        impressora.setPageSize(Papel(paginas.Tamanho(i)));
        if (i == 0 ? !p.begin(&impressora) : !impressora.newPage())
            throw EVeloraErro(
                QStringLiteral("Não foi possível imprimir em %1").arg(impressora.printerName()));
        paginas.Pintar(p, i);
    }
    // With no pages the painter never began, so there is nothing to end.
    if (p.isActive()) p.end();
}

bool Imprimir(const TDocumento& documento, const TOpcoesImpressao& opcoes) {
    QPrinter impressora(QPrinter::HighResolution);
    if (!opcoes.Impressora.isEmpty() && opcoes.Impressora != impressora.printerName()) {
        // An unknown name would silently print elsewhere.
        if (!QPrinterInfo::availablePrinterNames().contains(opcoes.Impressora))
            throw EVeloraErro(QStringLiteral("Impressora \"%1\" não encontrada").arg(opcoes.Impressora));
        impressora.setPrinterName(opcoes.Impressora);
    }
    // A count of zero or less keeps the printer's own number of copies.
    if (opcoes.Copias > 0 && opcoes.Copias != impressora.copyCount()) impressora.setCopyCount(opcoes.Copias);
    // Duplex is turned off before the dialog, so the user can still choose it there.
    impressora.setDuplex(QPrinter::DuplexNone);
    if (opcoes.MostrarDialogo) {
        QPrintDialog dialogo(&impressora);
        if (dialogo.exec() != QDialog::Accepted) return false;
    }
    Imprimir(documento, impressora);
    return true;
}

QImage RenderizarPagina(const TDocumento& documento, int indice, int dpi) {
    const QSizeF mm = documento.Paginas.at(std::size_t(indice)).Tamanho;
    // Pixels are millimetres times dpi over 25.4; e.g. 210 mm at 150 dpi gives qRound(1240.16) =
    // 1240. The image starts blank, hence the white fill.
    QImage imagem(qRound(mm.width() * dpi / 25.4), qRound(mm.height() * dpi / 25.4), QImage::Format_RGB32);
    imagem.setDotsPerMeterX(qRound(dpi / 0.0254));
    imagem.setDotsPerMeterY(qRound(dpi / 0.0254));
    imagem.fill(Qt::white);
    QPainter p(&imagem);
    documento.PintarPagina(p, indice);
    return imagem;
}

void GravarImagem(const QImage& imagem, const QString& arquivo, const char* formato) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // The image is encoded in memory first, so a failed encoding writes nothing to the file.
    if (!buffer.open(QIODevice::WriteOnly) || !imagem.save(&buffer, formato)) throw ErroGravacao(arquivo);
    TArquivoAtomico::Gravar(arquivo, bytes);
}

QStringList SalvarPNG(const TDocumento& documento, const QString& base, int dpi) {
    QStringList arquivos;
    for (int i = 0; i < documento.QuantidadePaginas(); ++i) {
        // The page number is padded to three digits; e.g. base "rel" gives rel001.png, and page
        // 1000 gives rel1000.png.
        const QString arquivo = base + QStringLiteral("%1.png").arg(i + 1, 3, 10, QLatin1Char('0'));
        GravarImagem(RenderizarPagina(documento, i, dpi), arquivo, "PNG");
        arquivos << arquivo;
    }
    return arquivos;
}

void ExportarCSV(const TDocumento& documento, const QString& arquivo) {
    QString csv;
    for (const TLinhaExportada& linha : LinhasExportadas(documento)) {
        QStringList celulas;
        // A cell holding a semicolon, quote or newline is quoted with its quotes doubled; e.g.
        // a;"b" becomes "a;""b""". Cells are joined with semicolons and rows end in CRLF.
        for (QString c : linha.Celulas) {
            if (c.contains(QLatin1Char(';')) || c.contains(QLatin1Char('"')) || c.contains(QLatin1Char('\n')))
                c = QLatin1Char('"') + c.replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
            celulas << c;
        }
        csv += celulas.join(QLatin1Char(';')) + QLatin1String("\r\n");
    }
    // The UTF-8 byte-order mark lets readers that look for it take the file as UTF-8.
    GravarTexto(arquivo, "\xEF\xBB\xBF" + csv.toUtf8());
}

void ExportarHTML(const TDocumento& documento, const QString& arquivo) {
    QString html =
        QStringLiteral("<!DOCTYPE html>\n<html lang=\"pt-BR\">\n<head><meta charset=\"utf-8\"><title>%1"
                       "</title></head>\n<body>\n<h1>%1</h1>\n<table>\n")
            .arg(documento.Titulo.toHtmlEscaped());
    for (const TLinhaExportada& linha : LinhasExportadas(documento)) {
        // Column-header rows use th cells, all others td; every cell and the title are
        // HTML-escaped.
        const QLatin1String celula(linha.Tipo == TTipoBanda::CabecalhoColunas ? "th" : "td");
        html += QLatin1String("<tr>");
        for (const QString& c : linha.Celulas)
            html += QStringLiteral("<%1>%2</%1>").arg(celula, c.toHtmlEscaped());
        html += QLatin1String("</tr>\n");
    }
    html += QLatin1String("</table>\n</body>\n</html>\n");
    GravarTexto(arquivo, html.toUtf8());
}

} // namespace SaidaRelatorio
