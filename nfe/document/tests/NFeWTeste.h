#pragma once

// What the writer's tests share: a small valid document, the cutting of one element out of a text, its
// canonical form, and the schema check.

#include "nfe/document/NFe.h"
#include "nfe/document/NFeW.h"
#include "nfe/document/TimeZoneConf.h"

#include "testsupport/AmostrasNFe.h"
#include "testsupport/ImpressaoQt.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QStringList>

#include <libxml/c14n.h>
#include <libxml/parser.h>
#include <libxml/xmlschemas.h>

#include <gtest/gtest.h>

#include <memory>

namespace NFeWTeste {

inline const QString Amostras = AmostrasNFe::Pasta;
inline const QString EsquemaNFe = QStringLiteral(VELORA_SCHEMAS_DIR "/nfe_v4.00.xsd");

inline QStringList AmostrasValidas() {
    return AmostrasNFe::Validas();
}

inline QByteArray LerArquivo(const QString& caminho) {
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A model-55 sale of layout 4.00 from São Paulo with valid codes, one issuer and one addressee.
inline TNFe NotaMinima(int modelo = 55, double versao = 4.00) {
    TNFe nfe;
    nfe.infNFe.SetVersao(versao);
    TIde& ide = nfe.Ide;
    ide.cUF = 35;
    ide.cNF = 20192019;
    ide.natOp = QStringLiteral("VENDA");
    ide.modelo = modelo;
    ide.serie = 1;
    ide.nNF = 4321;
    ide.dEmi = QDateTime(QDate(2019, 5, 6), QTime(10, 11, 12));
    ide.tpNF = tnSaida;
    ide.cMunFG = 3550308;
    ide.tpImp = tiRetrato;
    ide.verProc = QStringLiteral("Velora 1.0");
    TEmit& emit_ = nfe.Emit;
    emit_.CNPJCPF = QStringLiteral("34128745000152");
    emit_.xNome = QStringLiteral("EMPRESA EMITENTE LTDA");
    emit_.EnderEmit.xLgr = QStringLiteral("RUA DAS FLORES");
    emit_.EnderEmit.nro = QStringLiteral("10");
    emit_.EnderEmit.xBairro = QStringLiteral("CENTRO");
    emit_.EnderEmit.cMun = 3550308;
    emit_.EnderEmit.xMun = QStringLiteral("SAO PAULO");
    emit_.EnderEmit.UF = QStringLiteral("SP");
    emit_.EnderEmit.CEP = 1001000;
    emit_.IE = QStringLiteral("110.042.490.114");
    TDest& dest = nfe.Dest;
    dest.CNPJCPF = QStringLiteral("75335849000115");
    dest.xNome = QStringLiteral("CLIENTE DESTINATARIO SA");
    dest.EnderDest.xLgr = QStringLiteral("AVENIDA BRASIL");
    dest.EnderDest.nro = QStringLiteral("200");
    dest.EnderDest.xBairro = QStringLiteral("JARDIM");
    dest.EnderDest.cMun = 3550308;
    dest.EnderDest.xMun = QStringLiteral("SAO PAULO");
    dest.EnderDest.UF = QStringLiteral("SP");
    dest.EnderDest.CEP = 1311000;
    dest.indIEDest = inNaoContribuinte;
    return nfe;
}

// A product line with valid codes, numbered after the lines already there, taxed by ICMS 00, PIS and
// COFINS 01.
inline TDetCollectionItem& NovoItem(TNFe& nfe) {
    TDetCollectionItem& item = nfe.Det.New();
    TProd& p = item.Prod;
    p.nItem = nfe.Det.Count();
    p.cProd = QStringLiteral("1208");
    p.cEAN = QStringLiteral("7897846902086");
    p.xProd = QStringLiteral("QUINOA 100G");
    p.NCM = QStringLiteral("10085090");
    p.CFOP = QStringLiteral("5102");
    p.uCom = QStringLiteral("UN");
    p.qCom = Currency(2);
    p.vUnCom = 7.5;
    p.vProd = Currency(15);
    p.cEANTrib = p.cEAN;
    p.uTrib = p.uCom;
    p.qTrib = p.qCom;
    p.vUnTrib = p.vUnCom;
    return item;
}

// The first element of that name, from its start tag to its end tag; empty when absent.
inline QString Elemento(const QString& xml, const QString& tag, int inicio = 0) {
    qsizetype a = inicio;
    for (;;) {
        a = xml.indexOf(QLatin1Char('<') + tag, a);
        if (a < 0) return {};
        const QChar depois = xml.at(a + tag.size() + 1);
        if (depois == QLatin1Char('>') || depois == QLatin1Char(' ') || depois == QLatin1Char('/')) break;
        ++a;
    }
    if (xml.mid(a).startsWith(QLatin1Char('<') + tag + QStringLiteral("/>")))
        return QLatin1Char('<') + tag + "/>";
    const QString fim = QStringLiteral("</") + tag + QLatin1Char('>');
    const qsizetype f = xml.indexOf(fim, a);
    return f < 0 ? QString() : xml.mid(a, f + fim.size() - a);
}

// Every element of that name, in order.
inline QStringList Elementos(const QString& xml, const QString& tag) {
    QStringList lista;
    qsizetype a = 0;
    for (;;) {
        const QString e = Elemento(xml, tag, int(a));
        if (e.isEmpty()) return lista;
        a = xml.indexOf(e, a) + e.size();
        lista << e;
    }
}

// The canonical form (C14N, blanks between elements dropped) of one element's text.
inline QString Canonico(const QString& fragmento) {
    const QByteArray bytes = fragmento.toUtf8();
    std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)> doc(xmlReadMemory(bytes.constData(), int(bytes.size()),
                                                                     nullptr, "UTF-8",
                                                                     XML_PARSE_NONET | XML_PARSE_NOBLANKS),
                                                       &xmlFreeDoc);
    if (!doc) return QStringLiteral("XML mal formado: ") + fragmento;
    xmlChar* saida = nullptr;
    const int n = xmlC14NDocDumpMemory(doc.get(), nullptr, XML_C14N_1_0, nullptr, 0, &saida);
    const QString texto = n < 0 ? QString() : QString::fromUtf8(reinterpret_cast<const char*>(saida), n);
    xmlFree(saida);
    return texto;
}

// The schema's errors, empty when the text is valid.
inline QStringList ErrosDoEsquema(const QString& xml, const QString& esquemaArquivo = EsquemaNFe) {
    QStringList erros;
    std::unique_ptr<xmlSchemaParserCtxt, decltype(&xmlSchemaFreeParserCtxt)> pctxt(
        xmlSchemaNewParserCtxt(esquemaArquivo.toUtf8().constData()), &xmlSchemaFreeParserCtxt);
    std::unique_ptr<xmlSchema, decltype(&xmlSchemaFree)> esquema(xmlSchemaParse(pctxt.get()), &xmlSchemaFree);
    if (!esquema) return {QStringLiteral("esquema não lido")};
    const QByteArray bytes = xml.toUtf8();
    std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)> doc(
        xmlReadMemory(bytes.constData(), int(bytes.size()), nullptr, nullptr, XML_PARSE_NONET), &xmlFreeDoc);
    if (!doc) return {QStringLiteral("XML mal formado")};
    std::unique_ptr<xmlSchemaValidCtxt, decltype(&xmlSchemaFreeValidCtxt)> vctxt(
        xmlSchemaNewValidCtxt(esquema.get()), &xmlSchemaFreeValidCtxt);
    xmlSchemaSetValidStructuredErrors(
        vctxt.get(),
        [](void* lista, xmlErrorPtr e) {
            static_cast<QStringList*>(lista)->append(QString::fromUtf8(e->message).trimmed());
        },
        &erros);
    if (xmlSchemaValidateDoc(vctxt.get(), doc.get()) != 0 && erros.isEmpty())
        erros << QStringLiteral("inválido");
    return erros;
}

// Fixed offsets and accents kept, as the engine's configuration sets them for these documents.
class Escrita : public ::testing::Test {
protected:
    void SetUp() override {
        GetTimeZoneConf().SetModoDeteccao(tzManual);
        GetTimeZoneConf().SetTimeZoneStr(QStringLiteral("-03:00"));
    }
    void TearDown() override { GetTimeZoneConf().SetModoDeteccao(tzSistema); }

    // Writes the document with accents kept and returns the text.
    static QString Escrever(TNFe& nfe, TNFeW* escritor = nullptr) {
        TNFeW proprio(nfe);
        TNFeW& w = escritor ? *escritor : proprio;
        w.Gerador().Opcoes().RetirarAcentos = false;
        w.GerarXml();
        return w.Gerador().ArquivoFormatoXML();
    }
};

} // namespace NFeWTeste
