/*
 * Prints the NFC-e receipt, or its cancellation receipt, on roll paper. Each public print method
 * first sets FpNFe through AtribuirNFe and then calls ExecutarRelatorio. That method has Preparar
 * build the pages with the shared form, then sends the document to the preview, the printer or a
 * PDF file. Preparar sizes the page from LarguraBobina and the continuous-form setting, sets the
 * margins and the job title, and picks the sale or the cancellation report.
 */
#include "nfe/issuing/danfe/VzNFeDANFCeFortes.h"

#include "nfe/document/FuncoesFiscais.h"
#include "nfe/issuing/danfe/DANFCeFortesFr.h"
#include "nfe/issuing/danfe/DFeReportFortes.h"
#include "nfe/transmission/NotasFiscais.h"
#include "nfe/transmission/VzNFe.h"
#include "platform/core/Excecoes.h"
#include "platform/core/Texto.h"
#include "platform/report/FontesRelatorio.h"
#include "platform/report/SaidaRelatorio.h"
#include "platform/ui/VisualizacaoRelatorio.h"

#include <QFileInfo>

#include <cmath>

namespace {

// A roll printed page by page (not on a continuous form) is cut at the height of an A4 sheet.
constexpr double GAlturaPaginaBobinaMm = 297;

} // namespace

TVzNFeDANFCeFortes::TVzNFeDANFCeFortes() {
    MargemEsquerda = 0;
    MargemDireita = 0;
    MargemSuperior = 0;
    MargemInferior = 0;
    // Zero margins let the receipt use the roll's full width, and item lines use a 7-point
    // monospaced font.
    FonteLinhaItem = FontesRelatorio::Fonte(QStringLiteral("Lucida Console"), 7);
}

void TVzNFeDANFCeFortes::AtribuirNFe(const TNFe* NFE) {
    // Without an invoice argument, the first invoice loaded in the VzNFe component is used; with
    // neither, an error is thrown before anything is laid out.
    if (NFE)
        FpNFe = NFE;
    else if (VzNFe())
        FpNFe = &VzNFe()->NotasFiscais()[0].NFe();
    else
        throw EVeloraErro(QStringLiteral("Componente VzNFe não atribuído"));
}

int TVzNFeDANFCeFortes::LarguraPapelMm(int larguraBobina) {
    // Divides by the pixels in a millimetre: 302 pixels give 79.90, and so 80 mm.
    return int(std::nearbyint(larguraBobina / 3.7795275590551181));
}

QString TVzNFeDANFCeFortes::TituloTrabalho(bool cancelamento) const {
    if (!NomeDocumento().isEmpty()) return NomeDocumento();
    // With no invoice, the title is only the suffixes, such as "-nfe.xml".
    QString titulo = FpNFe ? ChaveLimpa(FpNFe->infNFe.ID) : QString();
    if (cancelamento) titulo += QStringLiteral("-cancelado");
    return titulo + QStringLiteral("-nfe.xml");
}

TDocumento TVzNFeDANFCeFortes::Preparar(bool cancelamento, bool resumido) {
    TVzNFeDANFCeFortesFr form(*this, *FpNFe);
    // Items are left out both for the summarized print and when ImprimeItens is off.
    form.fResumido = resumido || !ImprimeItens;
    TRelatorio& relatorio = cancelamento ? form.rlCancelamento : form.rlVenda;
    relatorio.Pagina = TConfigPagina::Bobina(LarguraPapelMm(LarguraBobina));
    // Only on a continuous form is the receipt one page as tall as its content; otherwise the roll is cut
    // into pages of the paper's usual height.
    if (!FormularioContinuo) {
        relatorio.Pagina.AlturaIlimitada = false;
        relatorio.Pagina.Tamanho.setHeight(GAlturaPaginaBobinaMm);
    }
    TDFeReportFortes::AjustarMargem(relatorio, *this);
    relatorio.Titulo = TituloTrabalho(cancelamento);
    return cancelamento ? form.PrepararCancelamento() : form.PrepararVenda();
}

void TVzNFeDANFCeFortes::ExecutarRelatorio(bool cancelamento, bool resumido, bool pdf) {
    TDocumento documento;
    {
        const TStatusRelatorio status(*this, QStringLiteral("DANFCe"), TStatusRelatorio::Gerando());
        documento = Preparar(cancelamento, resumido);
    }
    if (!pdf) {
        if (MostraPreview) {
            TOpcoesVisualizacao opcoes;
            opcoes.Titulo = documento.Titulo;
            // The preview is offered a PDF path in PathPDF, named after the title without its last
            // extension.
            opcoes.ArquivoPdf =
                PathPDF() + QFileInfo(documento.Titulo).completeBaseName() + QStringLiteral(".pdf");
            SaidaRelatorio::Visualizar(documento, opcoes);
        } else {
            TOpcoesImpressao opcoes = TDFeReportFortes::AjustarReport(*this);
            // The print dialog appears only when no printer is named.
            opcoes.MostrarDialogo = Impressora.isEmpty();
            SaidaRelatorio::Imprimir(documento, opcoes);
        }
        return;
    }
    const QString titulo = documento.Titulo;
    // The extension is cut at the last dot only when that dot is not the first character:
    // "key-nfe.xml" becomes "key-nfe.pdf".
    const int ponto = int(titulo.lastIndexOf(QLatin1Char('.')));
    const QString nome = (ponto > 0 ? titulo.left(ponto) : titulo) + QStringLiteral(".pdf");
    // The PDF folder is not created here: a missing folder fails the write.
    const QString arquivo = PathPDF() + nome;
    documento.Criador = QStringLiteral("Velora Tessaly");
    documento.Autor = Sistema;
    {
        const TStatusRelatorio status(*this, QStringLiteral("DANFCe"), TStatusRelatorio::GerandoPDF());
        SaidaRelatorio::SalvarPDF(documento, arquivo);
    }
    // FArquivoPDF is set only on the PDF path, after SalvarPDF returns.
    FArquivoPDF = arquivo;
}

void TVzNFeDANFCeFortes::ImprimirDANFE(const TNFe* NFE) {
    AtribuirNFe(NFE);
    ExecutarRelatorio(false, false, false);
}

void TVzNFeDANFCeFortes::ImprimirDANFECancelado(const TNFe* NFE) {
    AtribuirNFe(NFE);
    ExecutarRelatorio(true, true, false);
}

void TVzNFeDANFCeFortes::ImprimirDANFEResumido(const TNFe* NFE) {
    AtribuirNFe(NFE);
    ExecutarRelatorio(false, true, false);
}

void TVzNFeDANFCeFortes::ImprimirDANFEPDF(const TNFe* NFE) {
    AtribuirNFe(NFE);
    ExecutarRelatorio(false, false, true);
}

void TVzNFeDANFCeFortes::ImprimirDANFEResumidoPDF(const TNFe* NFE) {
    AtribuirNFe(NFE);
    ExecutarRelatorio(false, true, true);
}

void TVzNFeDANFCeFortes::ImprimirEVENTO(const TNFe* NFE) {
    // The event print is the summarized cancellation receipt, the same as ImprimirEVENTOPDF but
    // sent to the preview or printer.
    ImprimirDANFECancelado(NFE);
}

void TVzNFeDANFCeFortes::ImprimirEVENTOPDF(const TNFe* NFE) {
    AtribuirNFe(NFE);
    ExecutarRelatorio(true, true, true);
}
