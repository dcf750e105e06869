#include "nfe/issuing/danfe/VzNFeDANFeRL.h"

#include "nfe/issuing/danfe/DANFeRL.h"
#include "nfe/issuing/danfe/DANFeRLRetrato.h"
#include "nfe/transmission/NotasFiscais.h"
#include "nfe/transmission/VzNFe.h"
#include "platform/core/Caminhos.h"
#include "platform/core/Texto.h"

namespace {

// The landscape and simplified layouts are not drawn in this system: every kind prints portrait.
TfrlDANFeRL::TFabrica Layout(TdfTipoImpressao) {
    return [](TVzNFeDANFeRL& danfe, const TNFe& nfe) -> std::unique_ptr<TfrlDANFeRL> {
        return std::make_unique<TfrlDANFeRLRetrato>(danfe, nfe);
    };
}

} // namespace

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
    FExibeEAN = TipoDANFE() == tiRetrato ? false : valor;
}

void TVzNFeDANFeRL::SetTipoDANFE(TdfTipoImpressao valor) {
    TVzNFeDANFEClass::SetTipoDANFE(valor);
    if (TipoDANFE() == tiRetrato) FExibeEAN = false;
}

QList<const TNFe*> TVzNFeDANFeRL::Notas(const TNFe* ANFe) const {
    if (ANFe) return {ANFe};
    if (!VzNFe()) throw EVzNFeException(QStringLiteral("Componente VzNFe não associado ao DANFE."));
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
    const QString nome = NomeDocumento().trimmed().isEmpty()
                             ? Texto::SomenteNumeros(nfe.infNFe.ID) + QStringLiteral("-nfe.pdf")
                             : NomeDocumento();
    const QString arquivo = PathPDF() + Caminhos::NomeArquivoSeguro(nome);
    TfrlDANFeRL::SalvarPDF(Layout(TipoDANFE()), *this, nfe, arquivo);
    return arquivo;
}

void TVzNFeDANFeRL::ImprimirDANFEPDF(const TNFe* ANFe) {
    FArquivoPDF.clear();
    for (const TNFe* nfe : Notas(ANFe)) {
        if (!FArquivoPDF.isEmpty()) FArquivoPDF += QStringLiteral("\r\n");
        FArquivoPDF += GerarPDFNota(*nfe);
    }
}

void ConfigurarDANFE(TVzNFeDANFeRL& danfe, const QString& pastaPDF) {
    danfe.SetPathPDF(pastaPDF);
    danfe.PosCanhoto = prRodape;
    danfe.CasasDecimais.MaskqCom = QStringLiteral("###,###,###,##0.00");
    danfe.CasasDecimais.MaskvUnCom = QStringLiteral("###,###,###,##0.00");
}
