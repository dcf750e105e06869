#pragma once

#include "nfe/document/NFe.h"
#include "nfe/document/NFeR.h"
#include "nfe/document/NFeW.h"

#include <QIODevice>
#include <QString>
#include <QStringList>

#include <memory>

class TVzNFe;
class TConfiguracoesNFe;
class TDocumentoXml;
struct _xmlDoc;

// One invoice of the engine's list: the document with its XML as generated or read and as signed, the
// file it came from or went to, and the messages of its last checks.
class NotaFiscal {
public:
    explicit NotaFiscal(TVzNFe& vzNFe);
    NotaFiscal(const NotaFiscal&) = delete;
    NotaFiscal& operator=(const NotaFiscal&) = delete;

    TNFe& NFe() { return FNFe; }
    const TNFe& NFe() const { return FNFe; }

    const QString& NomeArq() const { return FNomeArq; }
    void SetNomeArq(const QString& nome) { FNomeArq = nome; }
    const QString& XML() const { return FXMLOriginal; }
    void SetXML(const QString& xml) { LerXML(xml); }
    const QString& XMLOriginal() const { return FXMLOriginal; }
    // Kept with a UTF-8 declaration; a text carrying a signature is also the signed text.
    void SetXMLOriginal(const QString& xml);
    // Signs the invoice first when it is not signed yet.
    const QString& XMLAssinado();
    void SetXMLAssinado(const QString& xml) { FXMLAssinado = xml; }

    bool Confirmada() const;
    bool Processada() const;
    bool Cancelada() const;
    int cStat() const { return FNFe.procNFe.cStat; }
    const QString& Msg() const { return FNFe.procNFe.xMotivo; }
    // The digits of infNFe's Id: normally the 44-digit access key.
    QString NumID() const;
    const QString& Alertas() const { return FAlertas; }
    const QString& ErroValidacao() const { return FErroValidacao; }
    const QString& ErroValidacaoCompleto() const { return FErroValidacaoCompleto; }
    const QString& ErroRegrasdeNegocios() const { return FErroRegrasdeNegocios; }

    QString GerarXML();
    // A run with the TXT form on (the time-zone and CSRT settings left as they are): the TXT text. The
    // invoice's XML, file name and alerts are left as they were.
    QString GerarTXT();
    void Assinar();
    // Checks the invoice against its schema; raises EVzNFeException with the failure.
    void Validar();
    // Verifies infNFe's signature in `documento` when given (a whole file as it was received), else in the
    // invoice's own NFe element.
    bool VerificarAssinatura(const QString& documento = {});
    // The same on the tree of a whole received file, parsed once for all its checks.
    bool VerificarAssinatura(const TDocumentoXml& documento);
    // The tree the reading made of `xml`, when the invoice was read from that very text; null otherwise.
    std::shared_ptr<_xmlDoc> ArvoreLida(const QString& xml) const;
    bool ValidarRegrasdeNegocios();
    // Reads the text into the document; the text itself is kept as it is in XMLOriginal.
    bool LerXML(const QString& AXML);
    // The same for a text given as its own UTF-8 (valid, no byte-order mark), parsed from those bytes.
    bool LerXMLUtf8(const QByteArray& AXML);
    // The same with the text already made from those bytes.
    bool LerXMLUtf8(const QByteArray& AXML, const QString& texto);
    bool LerArqIni(const QString& AIniString);
    QString GerarNFeIni() const;
    bool GravarXML(const QString& NomeArquivo = {}, const QString& PathArquivo = {});
    // The TXT form under the name GravarXML would give, with the extension ".txt"; NomeArq is not changed.
    bool GravarTXT(const QString& NomeArquivo = {}, const QString& PathArquivo = {});
    bool GravarStream(QIODevice& AStream);
    QString CalcularNomeArquivoCompleto(const QString& NomeArquivo = {}, const QString& PathArquivo = {});

    void EnviarEmail(const QString& sPara, const QString& sAssunto, const QStringList* sMensagem = nullptr,
                     bool EnviaPDF = true, const QStringList* sCC = nullptr,
                     const QStringList* Anexos = nullptr, const QStringList* sReplyTo = nullptr);
    void Imprimir();
    void ImprimirPDF();

private:
    friend class TRegrasNegocioNFe;

    // Whether the access key agrees with the fields it is made of (check digit not compared).
    bool ConferirChaveComCampos() const;
    // The NFe element of the text to check (its declaration kept in front), or empty.
    QString ElementoNFe();
    // Keeps what a failed signature check says.
    bool AnotarVerificacao(bool valida, const QString& detalhe);
    // LerXML, with the text's UTF-8 when the caller has it.
    bool Ler(const QString& xml, const QByteArray& utf8);
    // Copies the engine's settings into the writer; the time zone and the CSRT only for the XML run.
    void ConfigurarEscritor(bool txt);

    TVzNFe& FVzNFe;
    TConfiguracoesNFe& FConfiguracoes;
    TNFe FNFe;
    TNFeW FNFeW;
    TNFeR FNFeR;
    QString FXMLAssinado, FXMLOriginal, FAlertas, FErroValidacao, FErroValidacaoCompleto,
        FErroRegrasdeNegocios, FNomeArq;
};
