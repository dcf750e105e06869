/*
 * Shared pieces of the event printouts: a helper that draws a framed cell with its caption and
 * value, the choice between preview and printing, and the static entry points. Each entry point
 * builds a layout through the factory, lets it fill and prepare its report, then sends the pages
 * to the preview, the printer or a PDF file. A subclass adds its bands in its RLEventoBeforePrint
 * hook, which Preparar runs before preparing the report.
 */
#include "nfe/issuing/danfe/DANFeEventoRL.h"

#include "nfe/issuing/danfe/DFeReportFortes.h"
#include "nfe/issuing/danfe/VzNFeDANFeRL.h"
#include "platform/core/Formatos.h"
#include "platform/report/SaidaRelatorio.h"
#include "platform/ui/VisualizacaoRelatorio.h"

// Coordinates are report pixels converted through Px. The caption takes 9 pixels starting 1 below
// the frame's top, and the value runs from 9 down to 1 above the frame's bottom, both inset 2
// pixels from the sides. For a 30-pixel row the value gets 20 pixels of height.
TElemento& AdicionarCelula(TBanda& banda, double x, double y, double w, double h, const QString& titulo,
                           const QString& valor, const QFont& fonteTitulo, const QFont& fonteValor) {
    banda.Adicionar(TElemento::Retangulo({Px(x), Px(y), Px(w), Px(h)}, 0.2));
    banda.Adicionar(TElemento::Rotulo({Px(x + 2), Px(y + 1), Px(w - 4), Px(9)}, titulo, fonteTitulo,
                                      Qt::AlignLeft | Qt::AlignTop));
    TElemento& e = banda.Adicionar(TElemento::Rotulo({Px(x + 2), Px(y + 9), Px(w - 4), Px(h - 10)}, valor,
                                                     fonteValor, Qt::AlignLeft | Qt::AlignVCenter));
    // The value's font may shrink to 4 points so a long value stays inside its cell. The value
    // element is returned so a caller can change it further.
    e.AjustarFonte = true;
    e.FonteMinima = 4;
    return e;
}

void MostrarOuImprimir(const TDocumento& documento, const TVzDFeReport& danfe,
                       const TOpcoesImpressao& opcoes) {
    if (danfe.MostraPreview) {
        TOpcoesVisualizacao visualizacao;
        visualizacao.Titulo = QStringLiteral("DANFe");
        SaidaRelatorio::Visualizar(documento, visualizacao);
    } else {
        SaidaRelatorio::Imprimir(documento, opcoes);
    }
}

TDocumento TfrlDANFeEventoRL::Preparar() {
    // The hook runs first because it adds the bands that the report then lays out.
    RLEventoBeforePrint();
    return RLEvento.Preparar();
}

void TfrlDANFeEventoRL::Imprimir(const TFabrica& layout, TVzNFeDANFeRL& danfe,
                                 const TInfEventoCollectionItem& evento, const TNFe* nfe) {
    TDocumento documento;
    {
        const TStatusRelatorio status(danfe, QStringLiteral("Evento"), TStatusRelatorio::Gerando());
        documento = layout(danfe, evento, nfe)->Preparar();
    }
    MostrarOuImprimir(documento, danfe, TDFeReportFortes::AjustarReport(danfe));
}

void TfrlDANFeEventoRL::SalvarPDF(const TFabrica& layout, TVzNFeDANFeRL& danfe,
                                  const TInfEventoCollectionItem& evento, const TNFe* nfe,
                                  const QString& arquivo) {
    const TStatusRelatorio status(danfe, QStringLiteral("Evento"), TStatusRelatorio::GerandoPDF());
    auto form = layout(danfe, evento, nfe);
    const QString nome = TDFeReportFortes::AjustarFiltroPDF(arquivo);
    TDocumento documento = form->Preparar();
    // Without the invoice the PDF gets only author and creator, with no title and no key words.
    if (nfe) {
        // The invoice number is formatted with the grouped mask and used in both the title and the
        // key words.
        const QString numero = Formatos::FormatarNumero(QStringLiteral("000,000,000"), double(nfe->Ide.nNF));
        documento.Titulo = QStringLiteral("Evento - Nota fiscal nº ") + numero;
        documento.PalavrasChave =
            QStringLiteral("Número:") + numero + QStringLiteral("; Data de emissão: ") +
            nfe->Ide.dEmi.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral("; Destinatário: ") +
            nfe->Dest.xNome + QStringLiteral("; CNPJ: ") + nfe->Dest.CNPJCPF +
            QStringLiteral("; Valor total: ") + FormatarDinheiro(nfe->Total.ICMSTot.vNF.ToDouble());
    }
    documento.Autor = danfe.Sistema;
    documento.Criador = QStringLiteral("Velora Tessaly");
    SaidaRelatorio::SalvarPDF(documento, nome);
}
