/*
 * Implements the DANFE printer's output paths. Each print or PDF call collects what it renders
 * (the invoice passed in, or everything loaded in the engine), picks a layout factory and hands
 * that factory, this component and the documents to the report class's static Imprimir or
 * SalvarPDF. The PDF calls rebuild FArquivoPDF on each call, joining several paths with CRLF.
 * Motor() guards the paths that need the engine and throws when no engine is associated. The file
 * also holds the font family lookup and the program's default settings for this printer.
 */
#include "nfe/issuing/danfe/VzNFeDANFeRL.h"

#include "nfe/document/FuncoesFiscais.h"
#include "nfe/issuing/danfe/DANFeEventoRLRetrato.h"
#include "nfe/issuing/danfe/DANFeRL.h"
#include "nfe/issuing/danfe/DANFeRLPaisagem.h"
#include "nfe/issuing/danfe/DANFeRLRetrato.h"
#include "nfe/issuing/danfe/DANFeRLSimplificado.h"
#include "nfe/issuing/danfe/NFeDAInutRLRetrato.h"
#include "nfe/transmission/NotasFiscais.h"
#include "nfe/transmission/VzNFe.h"
#include "platform/core/Caminhos.h"
#include "platform/core/Texto.h"

namespace {

// The layout of each kind of DANFE; the kinds without a layout of their own print portrait.
TfrlDANFeRL::TFabrica Layout(TdfTipoImpressao tipo) {
    // Returns a factory rather than a form, so the report class can build one layout per invoice
    // it prints; tiRetrato and every other kind reach the portrait factory at the end.
    if (tipo == tiPaisagem)
        return [](TVzNFeDANFeRL& danfe, const TNFe& nfe) -> std::unique_ptr<TfrlDANFeRL> {
            return std::make_unique<TfrlDANFeRLPaisagem>(danfe, nfe);
        };
    if (tipo == tiSimplificado)
        return [](TVzNFeDANFeRL& danfe, const TNFe& nfe) -> std::unique_ptr<TfrlDANFeRL> {
            return std::make_unique<TfrlDANFeRLSimplificado>(danfe, nfe);
        };
    return [](TVzNFeDANFeRL& danfe, const TNFe& nfe) -> std::unique_ptr<TfrlDANFeRL> {
        return std::make_unique<TfrlDANFeRLRetrato>(danfe, nfe);
    };
}

} // namespace

// A Nome outside the three listed values also ends up at Times New Roman, since the switch only
// breaks out to the final return.
QString TFonte::Familia() const {
    switch (Nome) {
    case nfCourierNew:
        return QStringLiteral("Courier New");
    case nfArial:
        return QStringLiteral("Arial");
    case nfTimesNewRoman:
        break;
    }
    return QStringLiteral("Times New Roman");
}

void TVzNFeDANFeRL::SetExibeEAN(bool valor) {
    // While the kind is portrait the stored flag is false whatever valor is, so a layout reading
    // ExibeEAN never sees true there.
    FExibeEAN = TipoDANFE() == tiRetrato ? false : valor;
}

void TVzNFeDANFeRL::SetTipoDANFE(TdfTipoImpressao valor) {
    TVzNFeDANFEClass::SetTipoDANFE(valor);
    // Runs after the base setter so TipoDANFE() already reports the new kind; leaving portrait
    // later does not restore an earlier EAN choice, SetExibeEAN must be called again.
    if (TipoDANFE() == tiRetrato) FExibeEAN = false;
}

TVzNFe& TVzNFeDANFeRL::Motor() const {
    // Throws instead of returning null, so every caller may dereference the result.
    if (!VzNFe()) throw EVzNFeException(QStringLiteral("Componente VzNFe não associado ao DANFE."));
    return *VzNFe();
}

QList<const TNFe*> TVzNFeDANFeRL::Notas(const TNFe* ANFe) const {
    if (ANFe) return {ANFe};
    // Called only for its check: with no invoice given, a missing engine throws here before
    // VzNFe() is dereferenced.
    Motor();
    QList<const TNFe*> notas;
    const TNotasFiscais& lista = VzNFe()->NotasFiscais();
    for (int i = 0; i < lista.Count(); ++i)
        notas << &lista[i].NFe();
    return notas;
}

void TVzNFeDANFeRL::ImprimirDANFE(const TNFe* ANFe) {
    TfrlDANFeRL::Imprimir(Layout(TipoDANFE()), *this, Notas(ANFe));
}

QString TVzNFeDANFeRL::GerarPDFNota(const TNFe& nfe) {
    // A blank or whitespace-only NomeDocumento falls back to the cleaned invoice key plus
    // "-nfe.pdf"; a non-blank one is used as given for each invoice.
    const QString nome = NomeDocumento().trimmed().isEmpty()
                             ? ChaveLimpa(nfe.infNFe.ID) + QStringLiteral("-nfe.pdf")
                             : NomeDocumento();
    // The name passes through NomeArquivoSeguro and is appended to PathPDF with no separator added
    // here.
    const QString arquivo = PathPDF() + Caminhos::NomeArquivoSeguro(nome);
    TfrlDANFeRL::SalvarPDF(Layout(TipoDANFE()), *this, nfe, arquivo);
    return arquivo;
}

void TVzNFeDANFeRL::ImprimirDANFEPDF(const TNFe* ANFe) {
    // Cleared first so the property lists only this call's files; two invoices give
    // "a.pdf\r\nb.pdf", one gives the bare path.
    FArquivoPDF.clear();
    for (const TNFe* nfe : Notas(ANFe)) {
        if (!FArquivoPDF.isEmpty()) FArquivoPDF += QStringLiteral("\r\n");
        FArquivoPDF += GerarPDFNota(*nfe);
    }
}

QList<std::pair<const TInfEventoCollectionItem*, const TNFe*>>
TVzNFeDANFeRL::Eventos(const TNFe* ANFe) const {
    // Motor() runs even when ANFe is given, so printing events always needs an associated engine.
    const TInfEventoCollection& eventos = Motor().EventoNFe().Evento;
    const TNotasFiscais& notas = Motor().NotasFiscais();
    QList<std::pair<const TInfEventoCollectionItem*, const TNFe*>> pares;
    for (int i = 0; i < eventos.Count(); ++i) {
        const TNFe* nota = ANFe;
        if (!ANFe) {
            // Both keys go through ChaveLimpa before comparing; the first matching invoice wins,
            // and an event with no match keeps a null invoice yet is still printed.
            const QString chave = ChaveLimpa(eventos[i].InfEvento.chNFe);
            for (int n = 0; n < notas.Count() && !nota; ++n)
                if (ChaveLimpa(notas[n].NFe().infNFe.ID) == chave) nota = &notas[n].NFe();
        }
        // Every event is kept; when ANFe is given it is paired with each event without checking
        // the event's key.
        pares.append({&eventos[i], nota});
    }
    return pares;
}

namespace {

std::unique_ptr<TfrlDANFeEventoRL> LayoutEvento(TVzNFeDANFeRL& danfe, const TInfEventoCollectionItem& evento,
                                                const TNFe* nfe) {
    // Events and voidings have only a portrait layout, whatever TipoDANFE is.
    return std::make_unique<TfrlDANFeEventoRLRetrato>(danfe, evento, nfe);
}

std::unique_ptr<TfrmNFeDAInutRL> LayoutInutilizacao(TVzNFeDANFeRL& danfe, const TinutNFe& inutilizacao,
                                                    const TNFe* nfe) {
    return std::make_unique<TfrmNFeDAInutRLRetrato>(danfe, inutilizacao, nfe);
}

} // namespace

void TVzNFeDANFeRL::ImprimirEVENTO(const TNFe* ANFe) {
    for (const auto& [evento, nota] : Eventos(ANFe))
        TfrlDANFeEventoRL::Imprimir(LayoutEvento, *this, *evento, nota);
}

void TVzNFeDANFeRL::ImprimirEVENTOPDF(const TNFe* ANFe) {
    FArquivoPDF.clear();
    for (const auto& [evento, nota] : Eventos(ANFe)) {
        // Each event gets its own file, named by its cleaned id unless NomeDocumento is set.
        const QString nome = NomeDocumento().trimmed().isEmpty()
                                 ? ChaveLimpa(evento->InfEvento.id) + QStringLiteral("-procEventoNFe.pdf")
                                 : NomeDocumento();
        const QString arquivo = PathPDF() + Caminhos::NomeArquivoSeguro(nome);
        TfrlDANFeEventoRL::SalvarPDF(LayoutEvento, *this, *evento, nota, arquivo);
        if (!FArquivoPDF.isEmpty()) FArquivoPDF += QStringLiteral("\r\n");
        FArquivoPDF += arquivo;
    }
}

void TVzNFeDANFeRL::ImprimirINUTILIZACAO(const TNFe* ANFe) {
    TfrmNFeDAInutRL::Imprimir(LayoutInutilizacao, *this, Motor().InutNFe(), ANFe);
}

void TVzNFeDANFeRL::ImprimirINUTILIZACAOPDF(const TNFe* ANFe) {
    const TinutNFe& inutilizacao = Motor().InutNFe();
    const QString nome = NomeDocumento().trimmed().isEmpty()
                             ? ChaveLimpa(inutilizacao.ID) + QStringLiteral("-procInutNFe.pdf")
                             : NomeDocumento();
    // A single path is assigned here, since the engine holds one voiding.
    FArquivoPDF = PathPDF() + Caminhos::NomeArquivoSeguro(nome);
    TfrmNFeDAInutRL::SalvarPDF(LayoutInutilizacao, *this, inutilizacao, ANFe, FArquivoPDF);
}

void ConfigurarDANFE(TVzNFeDANFeRL& danfe, const QString& pastaPDF) {
    danfe.SetPathPDF(pastaPDF);
    // Stub at the page foot; both masks print two decimal places.
    danfe.PosCanhoto = prRodape;
    danfe.CasasDecimais.MaskqCom = QStringLiteral("###,###,###,##0.00");
    danfe.CasasDecimais.MaskvUnCom = QStringLiteral("###,###,###,##0.00");
}
