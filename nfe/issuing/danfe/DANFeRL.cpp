/*
 * Drives the DANFE layouts. Each invoice gets a fresh layout object from the factory, which fills
 * and prepares its own report. For printing or preview the resulting documents are joined into one
 * job; for PDF a single invoice is saved with its title and key words. The fpAuxDiferencaPDF field
 * is set before preparing, because the layout reads it while placing values.
 */
#include "nfe/issuing/danfe/DANFeRL.h"

#include "nfe/issuing/danfe/DFeReportFortes.h"
#include "nfe/issuing/danfe/DadosDANFeRL.h"
#include "nfe/issuing/danfe/VzNFeDANFeRL.h"
#include "platform/core/Formatos.h"
#include "platform/report/SaidaRelatorio.h"
#include "platform/ui/VisualizacaoRelatorio.h"

TDocumento TfrlDANFeRL::Preparar() {
    RLNFeBeforePrint();
    return RLNFe.Preparar();
}

TDocumento TfrlDANFeRL::MontarTrabalho(const TFabrica& layout, TVzNFeDANFeRL& danfe,
                                       const QList<const TNFe*>& notas) {
    const TStatusRelatorio status(danfe, QStringLiteral("DANFE"), TStatusRelatorio::Gerando());
    TDocumento trabalho;
    bool primeiro = true;
    for (const TNFe* nfe : notas) {
        // A new layout for each invoice, so each report starts its own page count with its own
        // bands. The PDF adjustment is zero because these pages go to the printer or the preview.
        auto form = layout(danfe, *nfe);
        form->fpAuxDiferencaPDF = 0;
        TDocumento documento = form->Preparar();
        // The first document becomes the job, keeping its title, and each later one is appended to
        // it. An empty list returns a default document.
        if (primeiro)
            trabalho = std::move(documento);
        else
            trabalho.Anexar(std::move(documento));
        primeiro = false;
    }
    return trabalho;
}

void TfrlDANFeRL::Imprimir(const TFabrica& layout, TVzNFeDANFeRL& danfe, const QList<const TNFe*>& notas) {
    if (notas.isEmpty()) return;
    const TDocumento trabalho = MontarTrabalho(layout, danfe, notas);
    if (danfe.MostraPreview) {
        TOpcoesVisualizacao opcoes;
        opcoes.Titulo = QStringLiteral("DANFe");
        // The preview offers a PDF named from the component's PDF path, the job's title and
        // "-nfe.pdf".
        opcoes.ArquivoPdf = danfe.PathPDF() + trabalho.Titulo + QStringLiteral("-nfe.pdf");
        SaidaRelatorio::Visualizar(trabalho, opcoes);
    } else {
        SaidaRelatorio::Imprimir(trabalho, TDFeReportFortes::AjustarReport(danfe));
    }
}

void TfrlDANFeRL::SalvarPDF(const TFabrica& layout, TVzNFeDANFeRL& danfe, const TNFe& nfe,
                            const QString& arquivo) {
    const TStatusRelatorio status(danfe, QStringLiteral("DANFE"), TStatusRelatorio::GerandoPDF());
    auto form = layout(danfe, nfe);
    const QString nome = TDFeReportFortes::AjustarFiltroPDF(arquivo);
    // A PDF takes 10 pixels off left-aligned values, where printing and preview take none.
    form->fpAuxDiferencaPDF = 10;
    TDocumento documento = form->Preparar();
    // The number is formatted once and used in both the title and the key words.
    const QString numero = NumeroNotaDANFe(nfe.Ide.nNF);
    documento.Titulo = QStringLiteral("DANFE - Nota fiscal nº ") + numero;
    documento.PalavrasChave =
        QStringLiteral("Número:") + numero + QStringLiteral("; Data de emissão: ") +
        nfe.Ide.dEmi.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral("; Destinatário: ") +
        nfe.Dest.xNome + QStringLiteral("; CNPJ: ") + nfe.Dest.CNPJCPF + QStringLiteral("; Valor total: ") +
        FormatarDinheiro(nfe.Total.ICMSTot.vNF.ToDouble());
    documento.Autor = danfe.Sistema;
    documento.Criador = QStringLiteral("Velora Tessaly");
    SaidaRelatorio::SalvarPDF(documento, nome);
}
