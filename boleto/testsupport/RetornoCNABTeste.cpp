/*
 * Builds bank return files record by record for the return readers' tests, with TRegistroCNAB
 * writing each field between its 1-based start and end positions. TCedenteRetorno supplies the
 * file-level data that headers, details and trailers share, and TTituloRetorno holds one title's
 * values. Retorno400 and Retorno240 assemble whole files and number the records so that the
 * sequence and count fields agree with the lines actually present. Arquivo turns the lines into
 * bytes, and PrepararBoleto sets the component to the same beneficiary, so the reader meets the
 * data the fixture wrote.
 */
#include "RetornoCNABTeste.h"

#include "boleto/RegistroCNAB.h"
#include "boleto/VzBoleto.h"

#include "platform/core/PaginaCodigo.h"

namespace RetornoCNABTeste {

namespace {

const QString Campo = QStringLiteral("campo do retorno");

// Positions 1 to 8 are common to every CNAB 240 record: the bank code, the batch number, and the
// record type. The batch is 0000 for the file header, 0001 for the single batch and 9999 for the
// file trailer.
TRegistroCNAB Inicio240(const TCedenteRetorno& c, const char* lote, const char* tipo) {
    TRegistroCNAB r(240);
    r.Numero(1, 3, c.banco, Campo).Texto(4, 7, QLatin1String(lote)).Texto(8, 8, QLatin1String(tipo));
    return r;
}

// Detail segments sit in batch 0001 as record type 3. Positions 9 to 17 hold the sequence within
// the batch, the segment letter, a blank and the occurrence code. For sequence 3, letter T and
// occurrence 6 they read 00003, T, a blank, 06.
TRegistroCNAB InicioSegmento(const TCedenteRetorno& c, int sequencia, const char* segmento, int ocorrencia) {
    TRegistroCNAB r = Inicio240(c, "0001", "3");
    r.Numero(9, 13, sequencia, Campo)
        .Texto(14, 14, QLatin1String(segmento))
        .Brancos(15, 15)
        .Numero(16, 17, ocorrencia, Campo);
    return r;
}

} // namespace

// The header is always record 1, which is why Retorno400 starts numbering its details at 2.
QString Header400(const TCedenteRetorno& c) {
    TRegistroCNAB r(400);
    r.Texto(1, 9, QStringLiteral("02RETORNO"))
        .Texto(10, 11, QStringLiteral("01"))
        .Texto(12, 26, QStringLiteral("COBRANCA"))
        .NumeroTexto(27, 46, c.codigoEmpresa, Campo)
        .Texto(47, 76, c.nome)
        .Numero(77, 79, c.banco, Campo)
        .Texto(80, 94, c.nomeBanco)
        .Data(95, 100, c.dataArquivo)
        .Texto(101, 108, QStringLiteral("01600000"))
        .Numero(109, 113, c.numeroArquivo, Campo)
        .Brancos(114, 379)
        .Data(380, 385, c.dataCredito)
        .Brancos(386, 394)
        .Numero(395, 400, 1, Campo);
    return r.Linha();
}

// The wallet fills positions 22 to 24, and only its last character goes at 108: "009" puts 9
// there. The nosso número and its digit appear twice: apart at 71 to 82, and joined and
// zero-filled to 20 at 127 to 146. For example, "123" with digit "0" becomes sixteen zeros
// followed by 1230.
QString Detalhe400(const TCedenteRetorno& c, const TTituloRetorno& t, int sequencia) {
    TRegistroCNAB r(400);
    r.Texto(1, 1, QStringLiteral("1"))
        .Texto(2, 3, c.tipoInscricao400)
        .Documento(4, 17, c.cnpjcpf, Campo)
        .Zeros(18, 21)
        .NumeroTexto(22, 24, t.carteira, Campo)
        .NumeroTexto(25, 29, c.agencia, Campo)
        .NumeroTexto(30, 36, c.conta, Campo)
        .Texto(37, 37, c.digitoConta)
        .Texto(38, 62, t.seuNumero)
        .Zeros(63, 70)
        .NumeroTexto(71, 81, t.nossoNumero, Campo)
        .Texto(82, 82, t.digitoNossoNumero)
        .Zeros(83, 104)
        .Brancos(105, 105)
        .Zeros(106, 107)
        .Texto(108, 108, t.carteira.right(1))
        .Numero(109, 110, t.ocorrencia, Campo)
        .Data(111, 116, t.dataOcorrencia)
        .Texto(117, 126, t.numeroDocumento)
        .Texto(127, 146, (t.nossoNumero + t.digitoNossoNumero).rightJustified(20, QLatin1Char('0')))
        .Data(147, 152, t.vencimento)
        .Valor(153, 165, t.valor, Campo)
        .Numero(166, 168, t.bancoCobrador, Campo)
        .NumeroTexto(169, 173, t.agenciaCobradora, Campo)
        .Brancos(174, 175)
        .Valor(176, 188, t.despesa, Campo)
        .Valor(189, 201, t.outrasDespesas, Campo)
        .Zeros(202, 214)
        .Valor(215, 227, t.iof, Campo)
        .Valor(228, 240, t.abatimento, Campo)
        .Valor(241, 253, t.desconto, Campo)
        .Valor(254, 266, t.valorPago, Campo)
        .Valor(267, 279, t.juros, Campo)
        .Valor(280, 292, t.outrosCreditos, Campo)
        .Brancos(293, 294)
        .Texto(295, 295, t.motivoProtesto)
        .Data(296, 301, t.dataCredito)
        .Brancos(302, 314)
        .Zeros(315, 318)
        .Texto(319, 328, t.motivos)
        .Brancos(329, 368)
        .Zeros(369, 380)
        .Brancos(381, 394)
        .Numero(395, 400, sequencia, Campo);
    return r.Linha();
}

// quantidade counts only the detail records. sequencia is the trailer's own record number, one
// past the last detail.
QString Trailer400(const TCedenteRetorno& c, int quantidade, int sequencia) {
    TRegistroCNAB r(400);
    r.Texto(1, 4, QStringLiteral("9201"))
        .Numero(5, 7, c.banco, Campo)
        .Brancos(8, 17)
        .Numero(18, 25, quantidade, Campo)
        .Zeros(26, 39)
        .Brancos(40, 394)
        .Numero(395, 400, sequencia, Campo);
    return r.Linha();
}

// Each detail's sequence is the number of lines before it plus one. With two titles the header is
// 1, the details are 2 and 3, and the trailer is 4 with quantity 2.
QStringList Retorno400(const TCedenteRetorno& c, const std::vector<TTituloRetorno>& titulos) {
    QStringList linhas{Header400(c)};
    for (const TTituloRetorno& t : titulos)
        linhas.append(Detalhe400(c, t, int(linhas.size()) + 1));
    linhas.append(Trailer400(c, int(titulos.size()), int(linhas.size()) + 1));
    return linhas;
}

// dataArquivo and numeroArquivo also go into the batch header, so the two headers of one file
// always agree.
QString HeaderArquivo240(const TCedenteRetorno& c) {
    TRegistroCNAB r = Inicio240(c, "0000", "0");
    r.Brancos(9, 17)
        .Texto(18, 18, QStringLiteral("2"))
        .Documento(19, 32, c.cnpjcpf, Campo)
        .Texto(33, 52, c.convenio)
        .NumeroTexto(53, 57, c.agencia, Campo)
        .Texto(58, 58, QStringLiteral("5"))
        .NumeroTexto(59, 70, c.conta, Campo)
        .Texto(71, 71, c.digitoConta)
        .Brancos(72, 72)
        .Texto(73, 102, c.nome)
        .Texto(103, 132, c.nomeBanco)
        .Brancos(133, 142)
        .Texto(143, 143, QStringLiteral("2"))
        .Data(144, 151, c.dataArquivo)
        .Texto(152, 157, QStringLiteral("101500"))
        .Numero(158, 163, c.numeroArquivo, Campo)
        .Texto(164, 166, QStringLiteral("084"))
        .Texto(167, 171, QStringLiteral("06250"))
        .Brancos(172, 240);
    return r.Linha();
}

QString HeaderLote240(const TCedenteRetorno& c) {
    TRegistroCNAB r = Inicio240(c, "0001", "1");
    r.Texto(9, 9, QStringLiteral("T"))
        .Texto(10, 11, QStringLiteral("01"))
        .Brancos(12, 13)
        .Texto(14, 16, QStringLiteral("042"))
        .Brancos(17, 17)
        .Texto(18, 18, QStringLiteral("2"))
        .Documento(19, 33, c.cnpjcpf, Campo)
        .Texto(34, 53, c.convenio)
        .NumeroTexto(54, 58, c.agencia, Campo)
        .Texto(59, 59, QStringLiteral("5"))
        .NumeroTexto(60, 71, c.conta, Campo)
        .Texto(72, 72, c.digitoConta)
        .Brancos(73, 73)
        .Texto(74, 103, c.nome)
        .Brancos(104, 183)
        .Numero(184, 191, c.numeroArquivo, Campo)
        .Data(192, 199, c.dataArquivo)
        .Data(200, 207, c.dataCredito)
        .Brancos(208, 240);
    return r.Linha();
}

// Segment T identifies the title and where it was collected. The payer's document type, number and
// name at 133 to 188 are fixed literals, not taken from t.
QString SegmentoT(const TCedenteRetorno& c, const TTituloRetorno& t, int sequencia) {
    TRegistroCNAB r = InicioSegmento(c, sequencia, "T", t.ocorrencia);
    r.NumeroTexto(18, 22, c.agencia, Campo)
        .Texto(23, 23, QStringLiteral("5"))
        .NumeroTexto(24, 35, c.conta, Campo)
        .Texto(36, 36, c.digitoConta)
        .Brancos(37, 37)
        .NumeroTexto(38, 40, t.carteira, Campo)
        .Zeros(41, 45)
        .NumeroTexto(46, 56, t.nossoNumero, Campo)
        .Texto(57, 57, t.digitoNossoNumero)
        .Texto(58, 58, t.caracTitulo)
        .Texto(59, 73, t.numeroDocumento)
        .Data(74, 81, t.vencimento)
        .Valor(82, 96, t.valor, Campo)
        .Numero(97, 99, t.bancoCobrador, Campo)
        .NumeroTexto(100, 104, t.agenciaCobradora, Campo)
        .Zeros(105, 105)
        .Texto(106, 130, t.seuNumero)
        .Texto(131, 132, QStringLiteral("09"))
        .Texto(133, 133, QStringLiteral("1"))
        .NumeroTexto(134, 148, QStringLiteral("52998224725"), Campo)
        .Texto(149, 188, QStringLiteral("José da Silva"))
        .Zeros(189, 198)
        .Valor(199, 213, t.despesa, Campo)
        .Texto(214, 223, t.motivos)
        .Brancos(224, 240);
    return r.Linha();
}

QString SegmentoU(const TCedenteRetorno& c, const TTituloRetorno& t, int sequencia) {
    // The net amount at 93 to 107 is valorPago minus despesa, floored at zero. Paid 100,00 with
    // expense 2,50 gives 97,50. Paid 2,50 or less with the same expense gives 0.
    const Currency liquido = t.valorPago > t.despesa ? t.valorPago - t.despesa : Currency();
    TRegistroCNAB r = InicioSegmento(c, sequencia, "U", t.ocorrencia);
    r.Valor(18, 32, t.juros, Campo)
        .Valor(33, 47, t.desconto, Campo)
        .Valor(48, 62, t.abatimento, Campo)
        .Valor(63, 77, t.iof, Campo)
        .Valor(78, 92, t.valorPago, Campo)
        .Valor(93, 107, liquido, Campo)
        .Valor(108, 122, t.outrasDespesas, Campo)
        .Valor(123, 137, t.outrosCreditos, Campo)
        .Data(138, 145, t.dataOcorrencia)
        .Data(146, 153, t.dataCredito)
        .Zeros(154, 180)
        .Brancos(181, 210)
        .Zeros(211, 233)
        .Brancos(234, 240);
    return r.Linha();
}

// registros counts every record of the batch, its own header and trailer included.
QString TrailerLote240(const TCedenteRetorno& c, int registros) {
    TRegistroCNAB r = Inicio240(c, "0001", "5");
    r.Brancos(9, 17).Numero(18, 23, registros, Campo).Zeros(24, 115).Brancos(116, 240);
    return r.Linha();
}

// Positions 18 to 23 hold the number of batches, always 1 here. Positions 24 to 29 hold the total
// number of records in the file.
QString TrailerArquivo240(const TCedenteRetorno& c, int registros) {
    TRegistroCNAB r = Inicio240(c, "9999", "9");
    r.Brancos(9, 17).Numero(18, 23, 1, Campo).Numero(24, 29, registros, Campo).Zeros(30, 35).Brancos(36, 240);
    return r.Linha();
}

// The segments are numbered across titles, two per title. With two titles: segments 1 to 4, then a
// batch trailer count of 4 + 2 = 6 (adding the batch header and trailer). Seven lines precede the
// file trailer, so its count is 8.
QStringList Retorno240(const TCedenteRetorno& c, const std::vector<TTituloRetorno>& titulos) {
    QStringList linhas{HeaderArquivo240(c), HeaderLote240(c)};
    int sequencia = 0;
    for (const TTituloRetorno& t : titulos) {
        linhas.append(SegmentoT(c, t, ++sequencia));
        linhas.append(SegmentoU(c, t, ++sequencia));
    }
    linhas.append(TrailerLote240(c, sequencia + 2));
    linhas.append(TrailerArquivo240(c, int(linhas.size()) + 1));
    return linhas;
}

// The agency digit is the literal "5" that the 240 headers and segment T write after the agency.
// The bank type is found from c.banco, so a fixture for another bank code prepares that bank.
void PrepararBoleto(TVzBoleto& boleto, const TCedenteRetorno& c) {
    boleto.Banco().SetTipoCobranca(TVzBoleto::GetTipoCobranca(c.banco));
    TVzCedente& cedente = boleto.Cedente();
    cedente.SetNome(c.nome);
    cedente.SetCodigoCedente(c.codigoEmpresa);
    cedente.SetAgencia(c.agencia);
    cedente.SetAgenciaDigito(QStringLiteral("5"));
    cedente.SetConta(c.conta);
    cedente.SetContaDigito(c.digitoConta);
    cedente.SetConvenio(c.convenio);
    cedente.SetCNPJCPF(c.cnpjcpf);
}

QByteArray Arquivo(const QStringList& linhas) {
    QByteArray bytes;
    for (const QString& l : linhas)
        bytes += PaginaCodigo::ParaWindows1252(l) + "\r\n";
    return bytes;
}

} // namespace RetornoCNABTeste
