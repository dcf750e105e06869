/*
 * Produces the boleto output on the report engine. After the base checks, a form object builds the
 * report for the chosen layout, the report is prepared into a document, and the filter decides
 * whether that document goes to the preview, the printer or a file. The prontos callback runs once
 * the pages exist and before any output. File outputs create the target folder first through
 * ArquivoSaida.
 */
#include "VzBoletoFCFortes.h"

#include "VzBoletoFCFortesFr.h"
#include "platform/core/Caminhos.h"
#include "platform/core/Excecoes.h"
#include "platform/report/SaidaRelatorio.h"
#include "platform/ui/VisualizacaoRelatorio.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>

namespace {

// The file as the system names it here: a Windows install path moves below the install root.
QString ArquivoSaida(const QString& nome) {
    const QString arquivo = Caminhos::DeCaminhoWindows(nome);
    const QString pasta = QFileInfo(arquivo).absolutePath();
    // mkpath also succeeds when the folder already exists; only a failure to create it throws,
    // naming the folder.
    if (!QDir().mkpath(pasta)) throw EVeloraErro(QStringLiteral("Diretório inválido:\r\n") + pasta);
    return arquivo;
}

} // namespace

void TVzBoletoFCFortes::Imprimir(const std::function<void()>& prontos) {
    // prontos is withheld here and called below, after the document is prepared.
    TVzBoletoFCClass::Imprimir();
    // The form is local, so its reports are built again on every Imprimir call.
    TVzBoletoFCFortesFr form(*this);
    TRelatorio& relatorio = form.Relatorio(LayOut());
    relatorio.Titulo = MontarTituloRelatorio();
    TDocumento documento = relatorio.Preparar();
    if (prontos) prontos();

    switch (Filtro()) {
    case TVzBoletoFCFiltro::fiNenhum:
        if (MostrarPreview()) {
            // Saving from the preview proposes a PDF under NomeArquivo.
            documento.Titulo.clear();
            TOpcoesVisualizacao opcoes;
            opcoes.Titulo = TituloPreview();
            opcoes.ArquivoPdf = Caminhos::DeCaminhoWindows(NomeArquivo());
            SaidaRelatorio::Visualizar(documento, opcoes);
        } else {
            TOpcoesImpressao opcoes;
            opcoes.Impressora = PrinterName();
            opcoes.Copias = NumCopias();
            opcoes.MostrarDialogo = MostrarSetup();
            SaidaRelatorio::Imprimir(documento, opcoes);
        }
        break;
    case TVzBoletoFCFiltro::fiPDF:
        SaidaRelatorio::SalvarPDF(documento, ArquivoSaida(NomeArquivo()));
        break;
    case TVzBoletoFCFiltro::fiHTML:
        SaidaRelatorio::ExportarHTML(documento, ArquivoSaida(NomeArquivo()));
        break;
    case TVzBoletoFCFiltro::fiJPG: {
        // One bitmap per page: the name without its extension + the page number in three digits.
        SetNomeArquivo(TrocarExtensao(NomeArquivo(), QString()));
        const QString base = ArquivoSaida(NomeArquivo());
        for (int i = 0; i < documento.QuantidadePaginas(); ++i) {
            const QString arquivo =
                base + QString::number(i + 1).rightJustified(3, QLatin1Char('0')) + QStringLiteral(".bmp");
            SaidaRelatorio::GravarImagem(
                SaidaRelatorio::RenderizarPagina(documento, i, 96).convertToFormat(QImage::Format_RGB32),
                arquivo, "BMP");
        }
        break;
    }
    }
}
