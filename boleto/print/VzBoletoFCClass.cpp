/*
 * Turns the printer settings shared by the boleto printers into concrete paths and runs the file
 * outputs. It gives the logo folder and the per-bank logo file, and it resolves the output file
 * name once, keeping it in FPathNomeArquivo until SetNomeArquivo clears it. GerarPDF, GerarHTML
 * and GerarJPG check that a name exists and then go through GerarArquivo. GerarArquivo saves the
 * filter, preview, setup and printer, forces an unattended file output and calls the virtual
 * Imprimir. It puts those settings back whether or not Imprimir throws.
 */
#include "VzBoletoFCClass.h"

#include "boleto/VzBoleto.h"
#include "platform/core/Caminhos.h"
#include "platform/core/Excecoes.h"

#include <QFileInfo>
#include <QImage>

namespace {

// Both separator kinds count, so names written in Windows form split the same way as names with
// "/".
bool Separador(QChar c) {
    return c == QLatin1Char('\\') || c == QLatin1Char('/');
}

// Position just after the last folder separator (or drive colon); 0 for a bare file name.
qsizetype InicioNome(const QString& nome) {
    // Scans from the end, so the last separator wins: "a/b/c.pdf" gives 4 and "C:boleto" gives 2.
    for (qsizetype i = nome.size() - 1; i >= 0; --i)
        if (Separador(nome.at(i)) || nome.at(i) == QLatin1Char(':')) return i + 1;
    return 0;
}

// A document number as part of a file name: its folder separators become "-" ("123/1" → "123-1"),
// and what could leave the folder or is not allowed in a name goes.
QString DocumentoNoNome(const QString& numeroDocumento) {
    QString n = numeroDocumento;
    // replace returns the string itself, which lets the two calls chain before the result goes to
    // Caminhos::NomeArquivoSeguro.
    n.replace(QLatin1Char('/'), QLatin1Char('-')).replace(QLatin1Char('\\'), QLatin1Char('-'));
    return Caminhos::NomeArquivoSeguro(n);
}

} // namespace

QString TVzBoletoFCClass::PastaAplicacao() {
    return Caminhos::Binarios() + QLatin1Char('/');
}

QString TVzBoletoFCClass::TrocarExtensao(const QString& nome, const QString& extensao) {
    const qsizetype ponto = nome.lastIndexOf(QLatin1Char('.'));
    // A "." before the start of the file part, or no "." at all (-1), means there is no extension.
    // For "pasta.v1/boleto" the dot is at 5 and the name starts at 9, so the extension is
    // appended.
    if (ponto < InicioNome(nome)) return nome + extensao;
    return nome.left(ponto) + extensao;
}

QString TVzBoletoFCClass::DirLogo() {
    // Filled on first read, so an empty value set through SetDirLogo also falls back to
    // "<application folder>/Logos".
    if (FDirLogo.isEmpty()) FDirLogo = PastaAplicacao() + QStringLiteral("Logos");
    return FDirLogo;
}

void TVzBoletoFCClass::SetDirLogo(const QString& v) {
    QString d = v.trimmed();
    // Trailing separators are stripped so that ArquivoLogo adds exactly one. "C:\Logos\\" becomes
    // "C:\Logos", and a value made only of separators becomes empty, which brings back the
    // default.
    while (!d.isEmpty() && Separador(d.back()))
        d.chop(1);
    FDirLogo = d;
}

QString TVzBoletoFCClass::ArquivoLogo() {
    QString pasta = DirLogo();
    if (!pasta.isEmpty() && !Separador(pasta.back())) pasta += QLatin1Char('/');
    // Uses the linked component's bank, not the number passed to CarregaLogo; with no component
    // the file is "000.bmp". rightJustified pads 1 to "001", while left(3) cuts 1234 to "123".
    const int numero = VzBoleto() ? VzBoleto()->Banco().Numero() : 0;
    return pasta + QString::number(numero).rightJustified(3, QLatin1Char('0')).left(3) +
           QStringLiteral(".bmp");
}

void TVzBoletoFCClass::CarregaLogo(QImage& logo, int numeroBanco) {
    // An assigned callback replaces the file lookup entirely and is the only place the numeroBanco
    // argument is used.
    if (FOnObterLogo) {
        FOnObterLogo(logo, numeroBanco);
        return;
    }
    const QString arquivo = Caminhos::DeCaminhoWindows(ArquivoLogo());
    if (QFileInfo::exists(arquivo)) {
        QImage lida(arquivo);
        // A file that exists but cannot be decoded leaves the caller's picture untouched, just
        // like a missing file.
        if (!lida.isNull()) logo = lida;
    }
}

QString TVzBoletoFCClass::NomeArquivo() {
    if (FPathNomeArquivo.isEmpty()) {
        const qsizetype inicio = InicioNome(FNomeArquivo);
        // A name with no folder part goes to the application folder: "boleto.pdf" becomes
        // "<bin>/boleto.pdf". For "C:x.pdf" the start is 2, so the folder is "C:" and no "/" is
        // added after the colon.
        const QString pasta = inicio > 0 ? FNomeArquivo.left(inicio) : PastaAplicacao();
        const QString nome = FNomeArquivo.mid(inicio);
        QString completo = pasta;
        if (!completo.isEmpty() && !Separador(completo.back()) && !completo.endsWith(QLatin1Char(':')))
            completo += QLatin1Char('/');
        // A name that is only a folder, such as "saida/", ends as "saida/boleto".
        completo += nome.isEmpty() ? QStringLiteral("boleto") : nome;
        FPathNomeArquivo = completo.trimmed();
    }
    return FPathNomeArquivo;
}

void TVzBoletoFCClass::SetNomeArquivo(const QString& v) {
    FNomeArquivo = v.trimmed();
    // Clearing the cache makes the next NomeArquivo call rebuild the path from the new name.
    FPathNomeArquivo.clear();
}

TVzBoleto& TVzBoletoFCClass::BoletoVinculado() const {
    if (!VzBoleto()) throw EVeloraErro(QStringLiteral("Componente não está associado a VzBoleto"));
    return *VzBoleto();
}

void TVzBoletoFCClass::Imprimir(const std::function<void()>& prontos) {
    // An empty list throws before prontos, so callers never get the callback for nothing to print.
    if (BoletoVinculado().ListadeBoletos().Count() == 0)
        throw EVeloraErro(QStringLiteral("Lista de Boletos está vazia"));
    if (prontos) prontos();
}

QString TVzBoletoFCClass::MontarTituloRelatorio() const {
    const TVzBoleto& b = BoletoVinculado();
    const TVzCedente& c = b.Cedente();
    return QStringLiteral("Boleto - ") + b.Banco().Nome() + QStringLiteral(" Ag:") + c.Agencia() +
           QLatin1Char('-') + c.AgenciaDigito() + QStringLiteral(" Conta:") + c.Conta() + QLatin1Char('-') +
           c.ContaDigito();
}

QString TVzBoletoFCClass::MontarNomeArquivoIndividual(const QString& nomeArquivo, int indice) const {
    // Index bounds are left to the list. A document "123/1" becomes "123-1", and an empty document
    // number at index 0 becomes "1".
    QString documento = DocumentoNoNome(BoletoVinculado().ListadeBoletos()[indice].NumeroDocumento());
    if (documento.isEmpty()) documento = QString::number(indice + 1);
    if (nomeArquivo.isEmpty()) return PastaAplicacao() + TrocarExtensao(documento, QStringLiteral(".pdf"));
    // Name "C:/out/boletos.pdf" with document "123-1" gives "C:/out/boletos_123-1.pdf".
    return TrocarExtensao(TrocarExtensao(nomeArquivo, QString()) + QLatin1Char('_') + documento,
                          QStringLiteral(".pdf"));
}

void TVzBoletoFCClass::GerarPDF() {
    if (NomeArquivo().isEmpty()) throw EVeloraErro(QStringLiteral("NomeArquivo não especificado"));
    // Called only for its throw, so an unlinked component fails before any setting is switched.
    BoletoVinculado();
    GerarArquivo(TVzBoletoFCFiltro::fiPDF, QStringLiteral(".pdf"));
}

void TVzBoletoFCClass::GerarHTML() {
    if (NomeArquivo().isEmpty()) throw EVeloraErro(QStringLiteral("NomeArquivo não especificado"));
    // The changed name stays set after generation, because GerarArquivo puts the name back only
    // around an individual PDF.
    SetNomeArquivo(TrocarExtensao(NomeArquivo(), QStringLiteral(".html")));
    GerarArquivo(TVzBoletoFCFiltro::fiHTML, {});
}

void TVzBoletoFCClass::GerarJPG() {
    if (NomeArquivo().isEmpty()) throw EVeloraErro(QStringLiteral("NomeArquivo não especificado"));
    SetNomeArquivo(TrocarExtensao(NomeArquivo(), QStringLiteral(".jpg")));
    GerarArquivo(TVzBoletoFCFiltro::fiJPG, {});
}

void TVzBoletoFCClass::GerarArquivo(TVzBoletoFCFiltro filtro, const QString& extensaoPdf) {
    const TVzBoletoFCFiltro filtroAnterior = FFiltro;
    const bool previewAnterior = FMostrarPreview;
    const bool setupAnterior = FMostrarSetup;
    const QString impressoraAnterior = FPrinterName;
    // The resolved full path, captured before any branch renames the file.
    const QString nomeAnterior = NomeArquivo();
    const auto restaurar = [&] {
        FFiltro = filtroAnterior;
        FMostrarPreview = previewAnterior;
        FMostrarSetup = setupAnterior;
        FPrinterName = impressoraAnterior;
    };
    FFiltro = filtro;
    // No preview, dialog or named printer, so a file run never waits on a user.
    FMostrarPreview = false;
    FMostrarSetup = false;
    FPrinterName.clear();
    try {
        if (filtro != TVzBoletoFCFiltro::fiPDF) {
            Imprimir();
        } else if (BoletoVinculado().ListadeBoletos().Count() == 0) {
            throw EVeloraErro(QStringLiteral("Lista de Boletos está vazia"));
        } else if (IndiceImprimirIndividual() < 0) {
            SetNomeArquivo(TrocarExtensao(nomeAnterior, extensaoPdf));
            Imprimir();
        } else {
            SetNomeArquivo(MontarNomeArquivoIndividual(nomeAnterior, IndiceImprimirIndividual()));
            // The inner handler puts the name back and rethrows, so the outer handler then
            // restores the other settings.
            try {
                Imprimir();
            } catch (...) {
                SetNomeArquivo(nomeAnterior);
                throw;
            }
            SetNomeArquivo(nomeAnterior);
        }
    } catch (...) {
        restaurar();
        throw;
    }
    restaurar();
}
