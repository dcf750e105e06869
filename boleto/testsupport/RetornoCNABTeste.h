#pragma once

#include "platform/core/Currency.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>

#include <vector>

class TVzBoleto;

// Bank return files for tests, written field by field from Bradesco's CNAB 400 and CNAB 240 return
// layouts (the generic readers read other banks' 400 files at the same positions).
namespace RetornoCNABTeste {

struct TCedenteRetorno {
    int banco = 237;
    QString nomeBanco = QStringLiteral("BRADESCO");
    QString codigoEmpresa = QStringLiteral("1234567");
    QString nome = QStringLiteral("Comércio Ltda");
    QString tipoInscricao400 = QStringLiteral("02"); // "11" marks a CPF in the generic reader
    QString cnpjcpf = QStringLiteral("11222333000181");
    QString agencia = QStringLiteral("01234");
    QString conta = QStringLiteral("0012345");
    QString digitoConta = QStringLiteral("6");
    QString convenio = QStringLiteral("4455");
    QDate dataArquivo = QDate(2025, 3, 12);
    int numeroArquivo = 321;
    QDate dataCredito = QDate(2025, 3, 13);
};

struct TTituloRetorno {
    QString carteira = QStringLiteral("009");
    QString nossoNumero;
    QString digitoNossoNumero = QStringLiteral("0");
    QString seuNumero;
    QString numeroDocumento;
    int ocorrencia = 2;
    QDate dataOcorrencia, vencimento, dataCredito;
    Currency valor, valorPago, despesa, outrasDespesas, iof, abatimento, desconto, juros, outrosCreditos;
    QString motivos = QString(10, QLatin1Char(' ')); // five two-character reason codes
    QString motivoProtesto = QStringLiteral(" ");    // CNAB 400 position 295, for occurrence 19
    QString caracTitulo = QStringLiteral("1");       // CNAB 240 segment T position 58
    int bancoCobrador = 237;
    QString agenciaCobradora = QStringLiteral("01234");
};

QString Header400(const TCedenteRetorno& c);
QString Detalhe400(const TCedenteRetorno& c, const TTituloRetorno& t, int sequencia);
QString Trailer400(const TCedenteRetorno& c, int quantidade, int sequencia);
// Header, one detail per title and trailer.
QStringList Retorno400(const TCedenteRetorno& c, const std::vector<TTituloRetorno>& titulos);

QString HeaderArquivo240(const TCedenteRetorno& c);
QString HeaderLote240(const TCedenteRetorno& c);
QString SegmentoT(const TCedenteRetorno& c, const TTituloRetorno& t, int sequencia);
QString SegmentoU(const TCedenteRetorno& c, const TTituloRetorno& t, int sequencia);
QString TrailerLote240(const TCedenteRetorno& c, int registros);
QString TrailerArquivo240(const TCedenteRetorno& c, int registros);
// File and batch headers, the segments T and U of each title, batch and file trailers.
QStringList Retorno240(const TCedenteRetorno& c, const std::vector<TTituloRetorno>& titulos);

// Bradesco and the beneficiary of the fixtures' headers (agency digit 5) on the component.
void PrepararBoleto(TVzBoleto& boleto, const TCedenteRetorno& c = {});

// The lines as the bank sends them: Windows-1252, CR LF after each.
QByteArray Arquivo(const QStringList& linhas);

} // namespace RetornoCNABTeste
