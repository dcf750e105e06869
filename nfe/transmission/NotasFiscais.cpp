/*
 * Keeps the engine's list of invoices and cuts loaded files into them. Each invoice is held by a
 * unique_ptr, so a reference from Add, Insert or GetItem stays valid while others are inserted,
 * until the list is cleared. A file or stream goes to LoadFromBytes, which cuts UTF-8 input into
 * byte pieces and parses each invoice from its own bytes. Any other encoding, or a remainder that
 * starts with a non-ASCII byte, goes to LoadFromString as decoded text. The batch methods visit
 * the invoices in order, and printing needs the engine's DANFE component to be attached.
 */
#include "nfe/transmission/NotasFiscais.h"

#include "nfe/transmission/DANFeImpressor.h"
#include "nfe/transmission/VzNFe.h"
#include "platform/xml/DocumentoXml.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>

#include <algorithm>
#include <type_traits>

namespace {

// The end of the next invoice of the text or of its UTF-8: an envelope's closing tag anywhere after it
// decides the piece.
template <typename V> qsizetype FimDaPeca(V texto) {
    using Marca = std::conditional_t<std::is_same_v<V, QByteArrayView>, QByteArrayView, QLatin1StringView>;
    // The envelope tags are tried before the bare NFe tag, so a piece ending in "</NFe></nfeProc>"
    // keeps its protocol; the first match of either envelope tag is taken, wherever it lies in the
    // rest.
    for (const char* tag : {"</nfeProc>", "</procNFe>"}) {
        const qsizetype fim = texto.indexOf(Marca(tag));
        if (fim >= 0) return fim + qsizetype(qstrlen(tag));
    }
    // Callers only come here when the text holds "</NFe>", so indexOf is not -1; the 6 is that
    // tag's length.
    return texto.indexOf(Marca("</NFe>")) + 6;
}

} // namespace

TNotasFiscais::TNotasFiscais(TVzNFe& vzNFe) : FVzNFe(vzNFe) {}

NotaFiscal& TNotasFiscais::Add() {
    FItens.push_back(std::make_unique<NotaFiscal>(FVzNFe));
    return *FItens.back();
}

NotaFiscal& TNotasFiscais::Insert(int index) {
    // An index out of range is clamped, not refused: with 2 invoices, Insert(-3) puts the new one
    // first and Insert(9) puts it last.
    const auto posicao = FItens.begin() + std::clamp(index, 0, Count());
    return **FItens.insert(posicao, std::make_unique<NotaFiscal>(FVzNFe));
}

NotaFiscal& TNotasFiscais::GetItem(int index) const {
    // Unlike Insert, an index outside 0..Count()-1 is refused with EVzNFeException.
    if (index < 0 || index >= Count())
        throw EVzNFeException(QStringLiteral("Índice de nota fiscal fora dos limites: %1").arg(index));
    return *FItens[std::size_t(index)];
}

void TNotasFiscais::Assinar() {
    for (auto& n : FItens)
        n->Assinar();
}

void TNotasFiscais::GerarNFe() {
    for (auto& n : FItens)
        n->GerarXML();
}

// An exception from one invoice's Validar leaves the loop, so the invoices after it are not
// validated.
void TNotasFiscais::Validar() {
    for (auto& n : FItens)
        n->Validar();
}

bool TNotasFiscais::VerificarAssinatura(QString& Erros) {
    Erros.clear();
    // Here an empty list is a failure, named after the engine's document model;
    // ValidarRegrasdeNegocios returns true on an empty list.
    if (FItens.empty()) {
        Erros = QStringLiteral("Nenhuma ") + FVzNFe.GetNomeModeloDFe() + QStringLiteral(" carregada");
        return false;
    }
    bool ok = true;
    // Every invoice is checked even after one fails, so Erros gets each failed invoice's
    // ErroValidacao on its own CRLF line.
    for (auto& n : FItens)
        if (!n->VerificarAssinatura()) {
            ok = false;
            Erros += n->ErroValidacao() + QStringLiteral("\r\n");
        }
    return ok;
}

bool TNotasFiscais::ValidarRegrasdeNegocios(QString& Erros) {
    Erros.clear();
    bool ok = true;
    for (auto& n : FItens)
        if (!n->ValidarRegrasdeNegocios()) {
            ok = false;
            Erros += n->ErroRegrasdeNegocios() + QStringLiteral("\r\n");
        }
    return ok;
}

namespace {

// Every print method goes through here, so EVzNFeException is raised before any printing when the
// engine has no DANFE component.
TDANFeImpressor& DANFEAssociado(TVzNFe& vzNFe) {
    if (!vzNFe.DANFE()) throw EVzNFeException(QStringLiteral("Componente DANFE não associado."));
    return *vzNFe.DANFE();
}

} // namespace

void TNotasFiscais::Imprimir() {
    DANFEAssociado(FVzNFe).ImprimirDANFE(nullptr);
}

void TNotasFiscais::ImprimirCancelado() {
    DANFEAssociado(FVzNFe).ImprimirDANFECancelado(nullptr);
}

void TNotasFiscais::ImprimirResumido() {
    DANFEAssociado(FVzNFe).ImprimirDANFEResumido(nullptr);
}

void TNotasFiscais::ImprimirPDF() {
    DANFEAssociado(FVzNFe).ImprimirDANFEPDF(nullptr);
}

void TNotasFiscais::ImprimirResumidoPDF() {
    DANFEAssociado(FVzNFe).ImprimirDANFEResumidoPDF(nullptr);
}

bool TNotasFiscais::LoadFromFile(const QString& CaminhoArquivo, bool AGerarNFe) {
    QFile arquivo(CaminhoArquivo);
    if (!arquivo.open(QIODevice::ReadOnly))
        throw EVzNFeException(QStringLiteral("Não foi possível ler o arquivo: %1").arg(CaminhoArquivo));
    // Only the invoices this file adds get its path: with 2 invoices already listed and a file of
    // 3, items 2 to 4 are named.
    const int antes = Count();
    const bool ok = LoadFromBytes(arquivo.readAll(), AGerarNFe);
    for (int i = antes; i < Count(); ++i)
        GetItem(i).SetNomeArq(CaminhoArquivo);
    return ok;
}

bool TNotasFiscais::LoadFromStream(QIODevice& AStream, bool AGerarNFe) {
    // The stream is rewound first, so one that was already read is loaded from its start.
    AStream.seek(0);
    return LoadFromBytes(AStream.readAll(), AGerarNFe);
}

bool TNotasFiscais::LoadFromBytes(QByteArray bytes, bool AGerarNFe) {
    // Bytes that are not plain UTF-8 are decoded whole and then cut as text.
    if (!Utf8Proprio(bytes)) return LoadFromString(DecodificarXml(bytes), AGerarNFe);
    // The same pieces LoadFromString cuts from the text: the marks are ASCII, and so are the blanks
    // trimmed here (a piece after other blanks is left to the text's own trimming).
    const QByteArrayView fimNFe("</NFe>");
    // Each turn cuts one invoice starting at offset de, until no "</NFe>" is left after that
    // offset.
    for (qsizetype de = 0; QByteArrayView(bytes).sliced(de).contains(fimNFe);) {
        const QByteArrayView resto = QByteArrayView(bytes).sliced(de);
        const qsizetype fim = FimDaPeca(resto);
        const QByteArrayView seguinte = resto.sliced(fim).trimmed();
        // Text after the last piece that holds no "</NFe>" is not read.
        const bool ultima = !seguinte.contains(fimNFe);
        QByteArray peca;
        // The move happens only on the turn that ends the loop, so bytes is never read after it.
        if (de == 0 && ultima) {
            // The usual file, one invoice: its own buffer, without a copy.
            peca = std::move(bytes);
            peca.truncate(fim);
        } else
            peca = resto.first(fim).toByteArray();
        LerPeca(peca, QString::fromUtf8(peca), AGerarNFe);
        if (ultima) break;
        // The rest as the text has it: a byte order mark there is a character of the text, which
        // QString::fromUtf8 would drop.
        if (static_cast<unsigned char>(seguinte.front()) >= 0x80) {
            QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
            const QString resto = utf8.decode(seguinte);
            return LoadFromString(resto.trimmed(), AGerarNFe);
        }
        // seguinte is a view into bytes, so the next turn's offset is its distance from bytes' own
        // data.
        de = seguinte.data() - bytes.constData();
    }
    // Invoices that were in the list before this call also count.
    return Count() > 0;
}

bool TNotasFiscais::LoadFromBytes(QByteArray bytes, QString& texto, bool AGerarNFe) {
    const QByteArrayView fimNFe("</NFe>");
    // Shortcut for one invoice: UTF-8 input holding "</NFe>", with only spaces, tabs, CR and LF
    // after the piece.
    if (Utf8Proprio(bytes) && QByteArrayView(bytes).contains(fimNFe)) {
        const qsizetype fim = FimDaPeca(QByteArrayView(bytes));
        // Only what XML itself takes for blanks: after the root they change nothing a parser reads.
        const QByteArrayView depois = QByteArrayView(bytes).sliced(fim);
        if (std::all_of(depois.begin(), depois.end(),
                        [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; })) {
            bytes.truncate(fim);
            // texto is made from the truncated bytes, so it is exactly the text the invoice is
            // read from.
            texto = QString::fromUtf8(bytes);
            LerPeca(bytes, texto, AGerarNFe);
            return true;
        }
    }
    // texto is decoded before bytes is moved into the general overload, which takes the buffer
    // over.
    texto = DecodificarXml(bytes);
    return LoadFromBytes(std::move(bytes), AGerarNFe);
}

void TNotasFiscais::LerPeca(const QByteArray& peca, const QString& texto, bool AGerarNFe) {
    NotaFiscal& nota = Add();
    // The invoice is parsed from the UTF-8 bytes, with texto kept as its text.
    nota.LerXMLUtf8(peca, texto);
    if (AGerarNFe) nota.GerarXML();
}

bool TNotasFiscais::LoadFromString(const QString& AXMLString, bool AGerarNFe) {
    QString resto = AXMLString;
    // Each turn cuts up to FimDaPeca's end and trims the rest, so blanks between invoices are
    // dropped.
    while (resto.contains(QLatin1String("</NFe>"))) {
        const qsizetype fim = FimDaPeca(resto);
        const QString peca = resto.left(fim);
        resto = resto.mid(fim).trimmed();
        NotaFiscal& nota = Add();
        nota.LerXML(peca);
        if (AGerarNFe) nota.GerarXML();
    }
    return Count() > 0;
}

bool TNotasFiscais::LoadFromIni(const QString& AIniString) {
    // One invoice is always added, so the result is true whatever LerArqIni reports.
    Add().LerArqIni(AIniString);
    return Count() > 0;
}

QString TNotasFiscais::GerarIni() const {
    return FItens.empty() ? QString() : FItens.front()->GerarNFeIni();
}

bool TNotasFiscais::GravarTXT(const QString& APathNomeArquivo) {
    if (FItens.empty()) return false;
    // The header counts the invoices, e.g. "NOTA FISCAL|3" for three.
    QStringList linhas{QStringLiteral("NOTA FISCAL|%1").arg(FItens.size())};
    // Each TXT is split on CR and on LF, so a CRLF leaves empty parts, which are dropped; all
    // lines are rejoined with CRLF and the file ends in one.
    for (auto& n : FItens)
        for (const QString& linha : n->GerarTXT().split(QRegularExpression(QStringLiteral("[\r\n]"))))
            if (!linha.isEmpty()) linhas << linha;
    // "NFe.TXT" is appended to the save path as it stands, with no separator added.
    const QString arquivo = APathNomeArquivo.isEmpty()
                                ? FVzNFe.Configuracoes().Arquivos().PathSalvar() + QStringLiteral("NFe.TXT")
                                : APathNomeArquivo;
    return FVzNFe.GravarTexto(arquivo, linhas.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

bool TNotasFiscais::GravarXML(const QString& APathNomeArquivo) {
    const QFileInfo info(APathNomeArquivo);
    const QString nome = APathNomeArquivo.isEmpty() ? QString() : info.fileName();
    // A folder is passed only when the path has a '/': "C:/x/a.xml" gives the name "a.xml" and the
    // folder "C:/x", and "a.xml" gives only the name.
    const QString pasta =
        APathNomeArquivo.isEmpty() || !APathNomeArquivo.contains(QLatin1Char('/')) ? QString() : info.path();
    // Writing stops at the first invoice that fails; an empty list returns true.
    bool ok = true;
    for (auto& n : FItens) {
        ok = n->GravarXML(nome, pasta);
        if (!ok) break;
    }
    return ok;
}
