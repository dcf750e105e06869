#pragma once

#include "nfe/transmission/NotaFiscal.h"

#include <QIODevice>
#include <QString>

#include <memory>
#include <vector>

class TVzNFe;

// The invoices the engine is working on. The engine owns the list; the list owns its invoices.
class TNotasFiscais {
public:
    explicit TNotasFiscais(TVzNFe& vzNFe);
    TNotasFiscais(const TNotasFiscais&) = delete;
    TNotasFiscais& operator=(const TNotasFiscais&) = delete;

    TVzNFe& VzNFe() const { return FVzNFe; }

    int Count() const { return int(FItens.size()); }
    void Clear() { FItens.clear(); }
    // A new invoice with the configuration's defaults, at the end or at the index given.
    NotaFiscal& Add();
    NotaFiscal& Insert(int index);
    NotaFiscal& GetItem(int index) const;
    NotaFiscal& Items(int index) const { return GetItem(index); }
    NotaFiscal& operator[](int index) const { return GetItem(index); }

    void Assinar();
    void GerarNFe();
    void Validar();
    bool VerificarAssinatura(QString& Erros);
    bool ValidarRegrasdeNegocios(QString& Erros);

    void Imprimir();
    void ImprimirCancelado();
    void ImprimirResumido();
    void ImprimirPDF();
    void ImprimirResumidoPDF();

    // Each one adds an invoice per NFe, nfeProc or procNFe of the text; true when the list is not
    // empty afterwards.
    bool LoadFromFile(const QString& CaminhoArquivo, bool AGerarNFe = false);
    bool LoadFromStream(QIODevice& AStream, bool AGerarNFe = false);
    bool LoadFromString(const QString& AXMLString, bool AGerarNFe = false);
    // A file's bytes, as LoadFromString(DecodificarXml(bytes)) reads them: UTF-8 ones are cut into invoices
    // as bytes, each parsed from its own.
    bool LoadFromBytes(QByteArray bytes, bool AGerarNFe = false);
    // The same, also giving the text the invoices were read from: DecodificarXml(bytes), without the blanks
    // after the invoice when the file is one invoice and blanks. That text is then the invoice's own, and
    // the file is decoded once.
    bool LoadFromBytes(QByteArray bytes, QString& texto, bool AGerarNFe = false);
    bool LoadFromIni(const QString& AIniString);
    // The INI text of the first invoice, or empty.
    QString GerarIni() const;
    // Every invoice under its own name, or all under the one file name given.
    bool GravarXML(const QString& APathNomeArquivo = {});
    // The TXT form of every invoice in one file, after the line "NOTA FISCAL|" + their number: the file
    // given, or "NFe.TXT" in the save folder. False, and nothing written, without invoices.
    bool GravarTXT(const QString& APathNomeArquivo = {});

private:
    void LerPeca(const QByteArray& peca, const QString& texto, bool AGerarNFe);

    TVzNFe& FVzNFe;
    std::vector<std::unique_ptr<NotaFiscal>> FItens;
};
