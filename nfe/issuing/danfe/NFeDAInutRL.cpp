/*
 * Runs a voiding printout built by a layout factory, either to the preview or printer through
 * MostrarOuImprimir, or into a PDF file. Preparar has the subclass add its bands in
 * RLInutBeforePrint and then prepares RLNFeInut, so each layout object is made, prepared once and
 * dropped. The PDF path sets a 1-pixel frame pen before preparing, then fills the document's
 * title, keywords, author and creator.
 */
#include "nfe/issuing/danfe/NFeDAInutRL.h"

#include "nfe/issuing/danfe/DANFeEventoRL.h"
#include "nfe/issuing/danfe/DFeReportFortes.h"
#include "nfe/issuing/danfe/VzNFeDANFeRL.h"
#include "platform/core/Formatos.h"
#include "platform/report/SaidaRelatorio.h"

TDocumento TfrmNFeDAInutRL::Preparar() {
    // The bands have to be in RLNFeInut before it is prepared, so the subclass's layout runs
    // first.
    RLInutBeforePrint();
    return RLNFeInut.Preparar();
}

void TfrmNFeDAInutRL::Imprimir(const TFabrica& layout, TVzNFeDANFeRL& danfe, const TinutNFe& inutilizacao,
                               const TNFe* nfe) {
    // The voiding printout never shows the print dialog.
    TOpcoesImpressao opcoes = TDFeReportFortes::AjustarReport(danfe);
    opcoes.MostrarDialogo = false;
    TDocumento documento;
    {
        // The status object lives only in this block, so it covers the layout and its preparation
        // but not the output.
        const TStatusRelatorio status(danfe, QStringLiteral("Inutilização"), TStatusRelatorio::Gerando());
        documento = layout(danfe, inutilizacao, nfe)->Preparar();
    }
    MostrarOuImprimir(documento, danfe, opcoes);
}

void TfrmNFeDAInutRL::SalvarPDF(const TFabrica& layout, TVzNFeDANFeRL& danfe, const TinutNFe& inutilizacao,
                                const TNFe* nfe, const QString& arquivo) {
    const TStatusRelatorio status(danfe, QStringLiteral("Inutilização"), TStatusRelatorio::GerandoPDF());
    auto form = layout(danfe, inutilizacao, nfe);
    const QString nome = TDFeReportFortes::AjustarFiltroPDF(arquivo);
    // Set before Preparar, because Celula reads the pen as each frame is added.
    form->fpEspessura = 1;
    TDocumento documento = form->Preparar();
    if (nfe) {
        const QString numero = Formatos::FormatarNumero(QStringLiteral("000,000,000"), double(nfe->Ide.nNF));
        documento.Titulo = QStringLiteral("Inutilização - Nota fiscal nº ") + numero;
        documento.PalavrasChave = QStringLiteral("Número:") + numero + QStringLiteral("; Data de emissão: ") +
                                  nfe->Ide.dEmi.toString(QStringLiteral("dd/MM/yyyy")) +
                                  QStringLiteral("; Destinatário: ") + nfe->Dest.xNome +
                                  QStringLiteral("; CNPJ: ") + nfe->Dest.CNPJCPF;
    }
    documento.Autor = danfe.Sistema;
    documento.Criador = QStringLiteral("Velora Tessaly");
    SaidaRelatorio::SalvarPDF(documento, nome);
}
