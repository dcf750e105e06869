/*
 * Holds the shared behaviour of DANFE printers: a two-way link with a TVzNFe engine, default print
 * operations that raise an exception naming the concrete class until a subclass overrides them,
 * and helpers that turn invoice fields into the texts of the printed boxes. The link setters on
 * both sides call each other and stop once the pointers already match. The box helpers read only
 * their arguments and the public printing options, so a printer can call them in any order while
 * laying out a page.
 */
#include "nfe/transmission/VzDFeDANFeReport.h"

#include "nfe/transmission/NotasFiscais.h"
#include "nfe/transmission/VzNFe.h"
#include "platform/core/Formatos.h"
#include "platform/core/Texto.h"
#include "platform/core/Validador.h"

namespace {

// Line break used inside multi-line cells such as units, quantities and unit prices, and as the
// detail separator when QuebraLinhaEmDetalhamentos is set.
const QString CRLF = QStringLiteral("\r\n");

// Entries as "campo: texto" joined by ";" and closed by "; ".
template <typename Lista, typename Texto> QString Entradas(const Lista& lista, Texto texto) {
    // An empty list yields an empty string rather than a lone "; ", so callers can append the
    // result unconditionally; two entries "a: 1" and "b: 2" give "a: 1;b: 2; ".
    QStringList partes;
    for (int i = 0; i < lista.Count(); ++i)
        partes << texto(lista[i]);
    return partes.isEmpty() ? QString() : partes.join(QLatin1Char(';')) + QStringLiteral("; ");
}

} // namespace

QString FormatarDinheiro(double valor) {
    return Formatos::Decimais(valor, 2);
}

TVzDFeDANFeReport::~TVzDFeDANFeReport() {
    // Unlinks so the engine does not keep a pointer to a destroyed printer.
    SetVzNFe(nullptr);
}

void TVzDFeDANFeReport::SetVzNFe(TVzDFe* valor) {
    // The cast comes first so a non-NF-e engine is refused before anything changes; null passes
    // through as a request to unlink.
    TVzNFe* nfe = dynamic_cast<TVzNFe*>(valor);
    if (valor && !nfe) throw EVzNFeException(QStringLiteral("VzDANFE.NFE deve ser do tipo TVzNFe"));
    // Stops the recursion: TVzNFe::SetDANFE calls back into this setter, and by then FVzNFe
    // already equals the engine.
    if (nfe == FVzNFe) return;
    TVzNFe* antigo = FVzNFe;
    // Stored before notifying either engine so their callbacks see the new link.
    FVzNFe = nfe;
    // The old engine is detached only if it still points at this printer, so a printer it has
    // since been given is left alone.
    if (antigo && antigo->DANFE() == this) antigo->SetDANFE(nullptr);
    if (nfe) nfe->SetDANFE(this);
}

void TVzDFeDANFeReport::SetTipoDANFE(TdfTipoImpressao valor) {
    if (valor != FTipoDANFE) FTipoDANFE = valor;
}

void TVzDFeDANFeReport::NaoImplementado(const char* operacao) const {
    // ClassName is virtual, so the message names the concrete printer, e.g. "ImprimirEVENTO não
    // implementado em: " followed by the subclass's name.
    throw EVzNFeException(QString::fromLatin1(operacao) + QStringLiteral(" não implementado em: ") +
                          ClassName());
}

void TVzDFeDANFeReport::ImprimirDANFE(const TNFe*) {
    NaoImplementado("ImprimirDANFE");
}

void TVzDFeDANFeReport::ImprimirDANFECancelado(const TNFe* ANFe) {
    // Cancelada is cleared on both the normal and the exception path, so a failed print never
    // leaves later prints marked as cancelled; it ends false whatever it held before the call.
    Cancelada = true;
    try {
        ImprimirDANFE(ANFe);
    } catch (...) {
        Cancelada = false;
        throw;
    }
    Cancelada = false;
}

void TVzDFeDANFeReport::ImprimirDANFEResumido(const TNFe*) {
    NaoImplementado("ImprimirDANFEResumido");
}

void TVzDFeDANFeReport::ImprimirDANFEPDF(const TNFe*) {
    NaoImplementado("ImprimirDANFEPDF");
}

void TVzDFeDANFeReport::ImprimirDANFEResumidoPDF(const TNFe*) {
    NaoImplementado("ImprimirDANFEResumidoPDF");
}

void TVzDFeDANFeReport::ImprimirEVENTO(const TNFe*) {
    NaoImplementado("ImprimirEVENTO");
}

void TVzDFeDANFeReport::ImprimirEVENTOPDF(const TNFe*) {
    NaoImplementado("ImprimirEVENTOPDF");
}

void TVzDFeDANFeReport::ImprimirINUTILIZACAO(const TNFe*) {
    NaoImplementado("ImprimirINUTILIZACAO");
}

void TVzDFeDANFeReport::ImprimirINUTILIZACAOPDF(const TNFe*) {
    NaoImplementado("ImprimirINUTILIZACAOPDF");
}

QString TVzDFeDANFeReport::SeparadorDetalhamentos() {
    // Goes between pieces of a product's additional text: a new line, or " - " to keep them on one
    // line.
    return QuebraLinhaEmDetalhamentos ? CRLF : QStringLiteral(" - ");
}

QString TVzDFeDANFeReport::ManterCodigo(const QString& scEAN, const QString& scProd) {
    const QString ean = scEAN.trimmed();
    // The EAN replaces the product code only when enabled, present and not the "SEM GTIN"
    // placeholder; otherwise the trimmed product code is shown.
    if (ImprimeCodigoEan && !ean.isEmpty() && ean != QLatin1String("SEM GTIN")) return ean;
    return scProd.trimmed();
}

QString TVzDFeDANFeReport::ManterNomeImpresso(const QString& sXNome, const QString& sXFant) const {
    return ImprimeNomeFantasia && !sXFant.isEmpty() ? sXFant : sXNome;
}

QString TVzDFeDANFeReport::ManterUnidades(const QString& sUCom, const QString& sUTrib) {
    QString texto = sUCom.trimmed();
    // The taxable unit goes on a second line of the same cell; an empty one leaves the commercial
    // unit alone.
    if (!sUTrib.trimmed().isEmpty()) texto += CRLF + sUTrib.trimmed();
    return texto;
}

QString TVzDFeDANFeReport::ManterQuantidades(double dQCom, double dQTrib) {
    QString texto = FormatarQuantidade(dQCom, true);
    // A taxable quantity of zero or below is omitted, so callers that have none can rely on the
    // default 0.
    if (dQTrib > 0) texto += CRLF + FormatarQuantidade(dQTrib, true);
    return texto;
}

QString TVzDFeDANFeReport::ManterValoresUnitarios(double dVCom, double dVTrib) {
    QString texto = FormatarValorUnitario(dVCom);
    if (dVTrib > 0) texto += CRLF + FormatarValorUnitario(dVTrib);
    return texto;
}

QString TVzDFeDANFeReport::ManterInfAdFisco(const TNFe& ANFe) {
    QString texto = ANFe.InfAdic.infAdFisco;
    // The separator is added only when both texts exist and the fiscal text does not already end
    // in ';', so infCpl can follow it directly.
    if (!texto.isEmpty() && !ANFe.InfAdic.infCpl.isEmpty() && !texto.endsWith(QLatin1Char(';')))
        texto += QStringLiteral("; ");
    return texto;
}

QString TVzDFeDANFeReport::TrataDocumento(const QString& sCNPJCPF) {
    if (sCNPJCPF.isEmpty()) return {};
    const QString digitos = Validador::DocumentoLimpo(sCNPJCPF);
    // The label depends on the length of the text as given, the format on the count of digits
    // after cleaning; a CPF with fewer than 11 digits is left-padded with zeros, e.g. 9 digits get
    // two.
    const QString rotulo = sCNPJCPF.size() == 14 ? QStringLiteral(" CNPJ: ") : QStringLiteral(" CPF: ");
    const QString numero = digitos.size() == 14 ? Validador::FormatarCNPJ(digitos)
                                                : Validador::FormatarCPF(Texto::ZerosEsquerda(digitos, 11));
    return rotulo + numero;
}

QString TVzDFeDANFeReport::ManterinfAdProd(const TNFe& aNFE, int inItem) {
    // Empty unless the option asks for the text inside the description; an out-of-range item also
    // gives empty rather than failing.
    if (ExibeInforAdicProduto != infDescricao || inItem < 0 || inItem >= aNFE.Det.Count()) return {};
    QString texto = aNFE.Det[inItem].infAdProd.trimmed();
    if (texto.isEmpty()) return {};
    const QString separador = SeparadorDetalhamentos();
    // Each ';' becomes the separator and one more goes in front, so the result can be appended
    // straight after xProd: "lote 1;val 2" with line breaks on becomes CRLF, "lote 1", CRLF, "val
    // 2".
    texto.replace(QLatin1Char(';'), separador);
    return separador + texto;
}

QString TVzDFeDANFeReport::ManterInfCompl(const TNFe& ANFe) {
    return ANFe.InfAdic.infCpl;
}

QString TVzDFeDANFeReport::ManterInfContr(const TNFe& ANFe) {
    if (!ImprimeInfContr) return {};
    // Observations are left out entirely when ImprimeInfContr is off.
    return Entradas(ANFe.InfAdic.obsCont, [](const TobsContCollectionItem& o) {
        return o.xCampo + QStringLiteral(": ") + o.xTexto;
    });
}

QString TVzDFeDANFeReport::ManterObsFisco(const TNFe& ANFe) {
    return Entradas(ANFe.InfAdic.obsFisco, [](const TobsFiscoCollectionItem& o) {
        return o.xCampo + QStringLiteral(": ") + o.xTexto;
    });
}

QString TVzDFeDANFeReport::ManterProcreferenciado(const TNFe& ANFe) {
    return Entradas(ANFe.InfAdic.procRef, [](const TprocRefCollectionItem& p) {
        // indProc is turned into its description text, so each entry reads as process number plus
        // origin.
        return QStringLiteral("PROCESSO OU ATO CONCESSÓRIO Nº: ") + p.nProc + QStringLiteral(" - ORIGEM: ") +
               IndicadorProcessoToDescrStr(p.indProc);
    });
}

QString TVzDFeDANFeReport::ManterVprod(double dVProd, double dvDesc) {
    // With ImprimeTotalLiquido the discount is subtracted first: 100 and 10 print as 90 with two
    // decimals.
    return FormatarDinheiro(ImprimeTotalLiquido ? dVProd - dvDesc : dVProd);
}

QString TVzDFeDANFeReport::ManterCst(TdfCRT dCRT, TdfCSOSNIcms dCSOSN, TdfCSTIcms dCST) {
    // Simples Nacional issuers show the CSOSN code, all others the CST.
    return dCRT == crtSimplesNacional ? CSOSNIcmsToStr(dCSOSN) : CSTICMSToStr(dCST);
}

QString TVzDFeDANFeReport::ManterdvTotTrib(double dvTotTrib) {
    // When the per-item total is off the cell still shows zero money rather than staying blank.
    return FormatarDinheiro(ExibeTotalTributosItem ? dvTotTrib : 0);
}

QString TVzDFeDANFeReport::ManterXProd(const TNFe& aNFE, int inItem) {
    // Det is indexed directly, so the index is checked here; ManterinfAdProd checks it again for
    // its own callers.
    if (inItem < 0 || inItem >= aNFE.Det.Count()) return {};
    return aNFE.Det[inItem].Prod.xProd + ManterinfAdProd(aNFE, inItem);
}

QString TVzDFeDANFeReport::GetSeparadorPathPDF(const QString& aFolder) {
    // Without an engine or loaded invoices the folder is returned unchanged; otherwise only the
    // first invoice decides the subfolders.
    if (!FVzNFe || FVzNFe->NotasFiscais().Count() == 0) return aFolder;
    const TNFe& nfe = FVzNFe->NotasFiscais()[0].NFe();
    TArquivosConfNFe& arquivos = FVzNFe->Configuracoes().Arquivos();
    // EmissaoPathNFe makes the folder follow the invoice's emission date instead of the current
    // date.
    const QDateTime data = arquivos.EmissaoPathNFe ? nfe.Ide.dEmi : QDateTime::currentDateTime();
    QString modelo;
    if (arquivos.AdicionarLiteral) {
        // Model 55 and 65 get fixed literals, model 0 the engine's current model name, and any
        // other model no literal.
        if (nfe.Ide.modelo == 55)
            modelo = QStringLiteral("NFe");
        else if (nfe.Ide.modelo == 65)
            modelo = QStringLiteral("NFCe");
        else if (nfe.Ide.modelo == 0)
            modelo = FVzNFe->GetNomeModeloDFe();
    }
    return arquivos.GetPath(aFolder, modelo, nfe.Emit.CNPJCPF, nfe.Emit.IE, data);
}
