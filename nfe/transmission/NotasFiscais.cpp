#include "nfe/transmission/NotasFiscais.h"

#include "nfe/transmission/DANFeImpressor.h"
#include "nfe/transmission/VzNFe.h"
#include "platform/xml/DocumentoXml.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

// The end of the next invoice of the text: an envelope's closing tag anywhere after it decides the piece.
qsizetype FimDaPeca(const QString& texto) {
    for (const char* tag : {"</nfeProc>", "</procNFe>"}) {
        const qsizetype fim = texto.indexOf(QLatin1String(tag));
        if (fim >= 0) return fim + qsizetype(qstrlen(tag));
    }
    return texto.indexOf(QLatin1String("</NFe>")) + 6;
}

} // namespace

TNotasFiscais::TNotasFiscais(TVzNFe& vzNFe) : FVzNFe(vzNFe) {}

NotaFiscal& TNotasFiscais::Add() {
    FItens.push_back(std::make_unique<NotaFiscal>(FVzNFe));
    return *FItens.back();
}

NotaFiscal& TNotasFiscais::Insert(int index) {
    const auto posicao = FItens.begin() + std::clamp(index, 0, Count());
    return **FItens.insert(posicao, std::make_unique<NotaFiscal>(FVzNFe));
}

NotaFiscal& TNotasFiscais::GetItem(int index) const {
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

void TNotasFiscais::Validar() {
    for (auto& n : FItens)
        n->Validar();
}

bool TNotasFiscais::VerificarAssinatura(QString& Erros) {
    Erros.clear();
    if (FItens.empty()) {
        Erros = QStringLiteral("Nenhuma ") + FVzNFe.GetNomeModeloDFe() + QStringLiteral(" carregada");
        return false;
    }
    bool ok = true;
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
    const int antes = Count();
    const bool ok = LoadFromString(DecodificarXml(arquivo.readAll()), AGerarNFe);
    for (int i = antes; i < Count(); ++i)
        GetItem(i).SetNomeArq(CaminhoArquivo);
    return ok;
}

bool TNotasFiscais::LoadFromStream(QIODevice& AStream, bool AGerarNFe) {
    AStream.seek(0);
    return LoadFromString(DecodificarXml(AStream.readAll()), AGerarNFe);
}

bool TNotasFiscais::LoadFromString(const QString& AXMLString, bool AGerarNFe) {
    QString resto = AXMLString;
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
    Add().LerArqIni(AIniString);
    return Count() > 0;
}

QString TNotasFiscais::GerarIni() const {
    return FItens.empty() ? QString() : FItens.front()->GerarNFeIni();
}

bool TNotasFiscais::GravarTXT(const QString& APathNomeArquivo) {
    if (FItens.empty()) return false;
    QStringList linhas{QStringLiteral("NOTA FISCAL|%1").arg(FItens.size())};
    for (auto& n : FItens)
        for (const QString& linha : n->GerarTXT().split(QRegularExpression(QStringLiteral("[\r\n]"))))
            if (!linha.isEmpty()) linhas << linha;
    const QString arquivo = APathNomeArquivo.isEmpty()
                                ? FVzNFe.Configuracoes().Arquivos().PathSalvar() + QStringLiteral("NFe.TXT")
                                : APathNomeArquivo;
    return FVzNFe.GravarTexto(arquivo, linhas.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

bool TNotasFiscais::GravarXML(const QString& APathNomeArquivo) {
    const QFileInfo info(APathNomeArquivo);
    const QString nome = APathNomeArquivo.isEmpty() ? QString() : info.fileName();
    const QString pasta =
        APathNomeArquivo.isEmpty() || !APathNomeArquivo.contains(QLatin1Char('/')) ? QString() : info.path();
    bool ok = true;
    for (auto& n : FItens) {
        ok = n->GravarXML(nome, pasta);
        if (!ok) break;
    }
    return ok;
}
