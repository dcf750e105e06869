/*
 * Builds, for the tests, the return file a bank would send back for a remittance. TitulosDaRemessa
 * reads each title's nosso número, document, due date and value out of the remittance lines,
 * taking the nosso número at the positions the NossoNumeroRemessa row for the bank gives. Retorno
 * then hands the titles to one builder per bank. The CNAB 400 builders share Header400, Detalhe400
 * and Arquivo400, which lay fields out with TRegistroRetorno and let a lambda add the bank's own
 * positions. The CNAB 240 builders go through Header240, Lote240 and Arquivo240, and Bradesco
 * reuses RetornoCNABTeste's generic layout.
 */
#include "RetornoDaRemessa.h"

#include "CNABTeste.h"
#include "boleto/testsupport/RetornoCNABTeste.h"

#include <gtest/gtest.h>

namespace RetornoDaRemessa {

namespace {

using B = TVzTipoCobranca;

// A return record: blanks, with each field written at its 1-based position.
class TRegistroRetorno {
public:
    // Starts as largura blanks, so any position never written stays a blank, as unused CNAB fields
    // are.
    explicit TRegistroRetorno(int largura) : FTexto(largura, QLatin1Char(' ')) {}
    // Writes valor over the text from the 1-based position inicio and returns the record, so calls
    // chain as r(1, a)(109, b). A field running past the end is reported as a test failure, and
    // the truncate below cuts the text back to largura so the line keeps its width; with largura
    // 400, a 6-character field at 395 ends exactly at 400 and passes.
    TRegistroRetorno& operator()(int inicio, const QString& valor) {
        const qsizetype largura = FTexto.size();
        if (inicio - 1 + valor.size() > largura) ADD_FAILURE() << "campo além do registro na posição " << inicio;
        FTexto.replace(inicio - 1, valor.size(), valor);
        FTexto.truncate(largura);
        return *this;
    }
    // Lets a record be appended to a QStringList or returned where a QString line is expected.
    operator QString() const { return FTexto; }

private:
    QString FTexto;
};

// Six-digit date as the CNAB 400 fields take it: 12/03/2025 gives 120325.
QString D6(const QDate& d) {
    return d.toString(QStringLiteral("ddMMyy"));
}

// Eight-digit form used by the CNAB 240 fields: 12/03/2025 gives 12032025.
QString D8(const QDate& d) {
    return d.toString(QStringLiteral("ddMMyyyy"));
}

// The digits of Centavos(valor), zero-filled on the left to largura: 12345 at width 13 becomes
// 0000000012345. A longer number is not cut; TRegistroRetorno reports it if it overruns the
// record.
QString V(Currency valor, int largura) {
    return QString::number(Centavos(valor)).rightJustified(largura, QLatin1Char('0'));
}

// Six-digit record sequence written at 395-400 of every CNAB 400 line: 3 gives 000003.
QString Seq(qsizetype n) {
    return QString::number(n).rightJustified(6, QLatin1Char('0'));
}

// Where a bank's remittance carries the nosso número: the detail record's first character in CNAB 400
// (the segment P in CNAB 240) and the field's positions.
struct TNossoNumeroRemessa {
    // Key that TitulosDaRemessa looks up.
    TVzTipoCobranca banco;
    // Leading character a CNAB 400 line must have to be read as a title detail.
    char detalhe400;
    // 1-based inclusive positions of the nosso número in the CNAB 400 detail and in the CNAB 240
    // segment P, passed to Campo as they are.
    int inicio400, fim400, inicio240, fim240;
};

// One row per bank that Retorno builds; the Mercantil row has zeros for CNAB 240, and the
// Mercantil builder writes only CNAB 400.
constexpr TNossoNumeroRemessa NossoNumeroRemessa[] = {
    {B::cobBradesco, '1', 71, 82, 46, 57},     {B::cobBancoDoBrasil, '1', 63, 74, 38, 57},
    {B::cobCaixaEconomica, '1', 57, 73, 41, 57}, {B::cobItau, '1', 63, 70, 38, 49},
    {B::cobBancoMercantil, '1', 71, 77, 0, 0}, {B::cobSantander, '1', 63, 69, 45, 57},
    {B::cobSicred, '1', 48, 56, 38, 46},       {B::cobBancoob, '1', 63, 74, 38, 47},
    {B::cobBanrisul, '1', 63, 72, 38, 47},
};

// The standard fields of a CNAB 400 return detail: occurrence 06 with its date, document, due date, value
// and the amount received.
TRegistroRetorno Detalhe400(const TTituloRemetido& t, qsizetype sequencia) {
    TRegistroRetorno r(400);
    // Occurrence 06 at 109, payment date at 111, document at 117, due date at 147, value at 153
    // and the same value as amount received at 254, sequence at 395; each bank's lambda then adds
    // or overwrites fields.
    r(1, QStringLiteral("1"))(109, QStringLiteral("06"))(111, D6(DataPagamento))(117, t.documento)(
        147, D6(t.vencimento))(153, V(t.valor, 13))(254, V(t.valor, 13))(395, Seq(sequencia));
    return r;
}

// Fields in campos are written after the defaults, so a bank can overwrite one: Sicredi puts an
// eight-digit date at 95 over the six-digit one.
QString Header400(const char* banco, std::initializer_list<std::pair<int, QString>> campos) {
    TRegistroRetorno r(400);
    r(1, QStringLiteral("02RETORNO01COBRANCA"))(77, QLatin1String(banco))(95, D6(DataPagamento))(395, Seq(1));
    for (const auto& [inicio, texto] : campos)
        r(inicio, texto);
    return r;
}

// Header, a detail per title completed by `detalhe`, and a trailer starting with `trailer`.
template <typename Detalhe>
QStringList Arquivo400(const QString& header, const std::vector<TTituloRemetido>& titulos, Detalhe detalhe,
                       const QString& trailer) {
    QStringList linhas{header};
    for (const TTituloRemetido& t : titulos) {
        TRegistroRetorno r = Detalhe400(t, linhas.size() + 1);
        // The bank's lambda runs after the standard fields, so whatever it writes at the same
        // positions wins.
        detalhe(r, t);
        linhas.append(r);
    }
    // The trailer text sits at position 1 and the next sequence number at 395.
    linhas.append(TRegistroRetorno(400)(1, trailer)(395, Seq(linhas.size() + 1)));
    return linhas;
}

// File header, batch header, segments T (completed by `segmentoT`) and U of each title, batch and file
// trailers.
template <typename SegmentoT>
QStringList Arquivo240(const char* banco, const QString& header, const QString& lote,
                       const std::vector<TTituloRemetido>& titulos, SegmentoT segmentoT) {
    // Each title comes back settled with occurrence 06, its nosso número and document, and value,
    // amount paid and amount received all equal to the remitted value.
    std::vector<CNABTeste::TTituloRetornoTeste> retorno;
    for (const TTituloRemetido& t : titulos) {
        CNABTeste::TTituloRetornoTeste r;
        r.ocorrencia = QStringLiteral("06");
        r.nossoNumero = t.nossoNumero;
        r.seuNumero = t.documento;
        r.vencimento = t.vencimento;
        r.valor = r.pago = r.recebido = t.valor;
        r.dataOcorrencia = DataPagamento;
        r.dataCredito = DataCredito;
        retorno.push_back(r);
    }
    // Builds one segment T: bank code, fixed text at 4, the five-digit sequence number passed in
    // at 9, the letter T at 14, occurrence at 16, due date at 74 and value at 82; segmentoT then
    // adds the bank's nosso número and document positions.
    const auto t = [&](const CNABTeste::TTituloRetornoTeste& r, int sequencia) -> QString {
        TRegistroRetorno s(240);
        s(1, QLatin1String(banco))(4, QStringLiteral("00013"))(9, QString::number(sequencia).rightJustified(5, QLatin1Char('0')))(
            14, QStringLiteral("T"))(16, r.ocorrencia)(74, D8(r.vencimento))(82, V(r.valor, 15));
        segmentoT(s, r);
        return s;
    };
    // The lines are assembled by CNABTeste::Retorno240, which receives the header, the batch
    // header, the titles, this segment T builder and the bank code.
    return CNABTeste::Retorno240(header, lote, retorno, t, QLatin1String(banco));
}

// Common CNAB 240 file header: bank code, fixed text, a 2 at 18 with the beneficiary's CNPJ at 19,
// the name at 73, a 2 at 143 and the payment date at 144; campos then add or overwrite the bank's
// own fields.
QString Header240(const char* banco, std::initializer_list<std::pair<int, QString>> campos) {
    TRegistroRetorno r(240);
    r(1, QLatin1String(banco))(4, QStringLiteral("00000"))(18, QStringLiteral("2"))(
        19, QStringLiteral("11222333000181"))(73, QStringLiteral("COMERCIO LTDA"))(143, QStringLiteral("2"))(
        144, D8(DataPagamento))(158, QStringLiteral("000321"));
    for (const auto& [inicio, texto] : campos)
        r(inicio, texto);
    return r;
}

// Batch header with the CNPJ at 19, the payment date at 192 and the credit date at 200; Banrisul
// passes its agency and account through campos.
QString Lote240(const char* banco, std::initializer_list<std::pair<int, QString>> campos = {}) {
    TRegistroRetorno r(240);
    r(1, QLatin1String(banco))(4, QStringLiteral("00011T01"))(18, QStringLiteral("2"))(
        19, QStringLiteral("011222333000181"))(192, D8(DataPagamento))(200, D8(DataCredito));
    for (const auto& [inicio, texto] : campos)
        r(inicio, texto);
    return r;
}

// Bradesco: the generic return layout of the shared fixture.
QStringList Bradesco(TVzLayoutRemessa layout, const std::vector<TTituloRemetido>& titulos) {
    // The remittance writes 12 characters for Bradesco's nosso número (71-82 in the table): 11 for
    // the number and the check digit after them, so 000000001239 splits into 00000000123 and 9.
    const int tamanhoNossoNumero = 11;
    RetornoCNABTeste::TCedenteRetorno c;
    c.dataArquivo = DataPagamento;
    c.dataCredito = DataCredito;
    std::vector<RetornoCNABTeste::TTituloRetorno> retorno;
    for (const TTituloRemetido& t : titulos) {
        RetornoCNABTeste::TTituloRetorno r;
        r.nossoNumero = t.nossoNumero.left(tamanhoNossoNumero);
        r.digitoNossoNumero = t.nossoNumero.mid(tamanhoNossoNumero, 1);
        r.numeroDocumento = t.documento;
        // Numeric occurrence 6, the settlement the other builders write as the text 06.
        r.ocorrencia = 6;
        r.dataOcorrencia = DataPagamento;
        r.dataCredito = DataCredito;
        r.vencimento = t.vencimento;
        r.valor = r.valorPago = t.valor;
        retorno.push_back(r);
    }
    // Any layout other than c240 gets the CNAB 400 form.
    return layout == TVzLayoutRemessa::c240 ? RetornoCNABTeste::Retorno240(c, retorno)
                                            : RetornoCNABTeste::Retorno400(c, retorno);
}

// Mercantil is read by the generic CNAB 400 reader, whose nosso número starts at 71 as in its remittance.
QStringList Mercantil(const std::vector<TTituloRemetido>& titulos) {
    // The layout is not consulted here: Mercantil always gets a CNAB 400 return.
    return Arquivo400(
        Header400("389", {{109, QStringLiteral("00321")}}), titulos,
        [](TRegistroRetorno& r, const TTituloRemetido& t) { r(71, t.nossoNumero)(296, D6(DataCredito)); },
        QStringLiteral("9201389"));
}

QStringList Itau(TVzLayoutRemessa layout, const std::vector<TTituloRemetido>& titulos) {
    if (layout == TVzLayoutRemessa::c240)
        return Arquivo240("341", Header240("341", {}), Lote240("341"), titulos,
                          [](TRegistroRetorno& s, const auto& r) {
                              // Nosso número at 38 as in the remittance's segment P, a 1 at 58 and
                              // the document at 59.
                              s(38, r.nossoNumero)(58, QStringLiteral("1"))(59, r.seuNumero);
                          });
    // Header fields at 27 and 109 and the credit date at 114; each detail gets the CNPJ from
    // position 2, the nosso número at 63 as in the remittance, 109 at 83 and the credit date at
    // 296.
    return Arquivo400(
        Header400("341", {{27, QStringLiteral("005700123456")}, {109, QStringLiteral("00077")},
                          {114, D6(DataCredito)}}),
        titulos,
        [](TRegistroRetorno& r, const TTituloRemetido& t) {
            r(2, QStringLiteral("0211222333000181"))(63, t.nossoNumero)(83, QStringLiteral("109"))(
                296, D6(DataCredito));
        },
        QStringLiteral("9201341"));
}

QStringList BancoDoBrasil(TVzLayoutRemessa layout, const std::vector<TTituloRemetido>& titulos) {
    if (layout == TVzLayoutRemessa::c240)
        return Arquivo240("001",
                          Header240("001", {{33, QStringLiteral("000123456")},
                                            {53, QStringLiteral("012345")},
                                            {59, QStringLiteral("0000000123456")}}),
                          Lote240("001"), titulos,
                          [](TRegistroRetorno& s, const auto& r) {
                              // Same positions as Itaú's segment T, with 7 at 58 instead of 1.
                              s(38, r.nossoNumero)(58, QStringLiteral("7"))(59, r.seuNumero);
                          });
    return Arquivo400(
        Header400("001", {{27, QStringLiteral("12345000123456")}, {41, QStringLiteral("123456")},
                          {101, QStringLiteral("0000045")}}),
        titulos,
        [](TRegistroRetorno& r, const TTituloRemetido& t) {
            // Nosso número at 63, matching the remittance table; the credit date sits at 176 here,
            // not at 296 as for Itaú and Mercantil.
            r(63, t.nossoNumero)(81, QStringLiteral("00"))(107, QStringLiteral("17"))(176, D6(DataCredito));
        },
        QStringLiteral("9201001"));
}

QStringList Caixa(TVzLayoutRemessa layout, const std::vector<TTituloRemetido>& titulos) {
    if (layout == TVzLayoutRemessa::c240)
        return Arquivo240("104",
                          Header240("104", {{53, QStringLiteral("012347")}, {59, QStringLiteral("123456")}}),
                          Lote240("104"), titulos, [](TRegistroRetorno& s, const auto& r) {
                              // Wallet and nosso número one position before where the remittance has them.
                              s(40, r.nossoNumero)(59, r.seuNumero.left(11));
                          });
    // The trailer text is only the 9 at position 1.
    return Arquivo400(
        Header400("104", {{27, QStringLiteral("12340123456")}, {390, QStringLiteral("00321")}}), titulos,
        [](TRegistroRetorno& r, const TTituloRemetido& t) {
            // Caixa's CNAB 400 settles with 21.
            r(57, t.nossoNumero)(109, QStringLiteral("21"))(294, D6(DataCredito));
        },
        QStringLiteral("9"));
}

QStringList Santander(TVzLayoutRemessa layout, const std::vector<TTituloRemetido>& titulos) {
    if (layout == TVzLayoutRemessa::c240)
        return Arquivo240("033",
                          Header240("033", {{17, QStringLiteral("2")},
                                            {33, QStringLiteral("123451234567890")},
                                            {53, QStringLiteral("001234567")}}),
                          Lote240("033"), titulos, [](TRegistroRetorno& s, const auto& r) {
                              // The nosso número, the wallet and the dates four positions before the
                              // segment P's; the value paid counts from the segment U.
                              s(41, r.nossoNumero)(54, QStringLiteral("5"))(55, r.seuNumero)(
                                  70, D8(r.vencimento) + V(r.valor, 15))(93, QString(4, QLatin1Char(' ')));
                          });
    return Arquivo400(
        Header400("033", {{27, QStringLiteral("00000123400001234567")}, {392, QStringLiteral("321")}}),
        titulos,
        [](TRegistroRetorno& r, const TTituloRemetido& t) {
            // The detail carries the CNPJ and account text from position 2, the nosso número at
            // 63, a 5 at 108, the credit date at 296 and 90 at 384.
            r(2, QStringLiteral("021122233300018112341234567"))(63, t.nossoNumero)(108, QStringLiteral("5"))(
                296, D6(DataCredito))(384, QStringLiteral("90"));
        },
        QStringLiteral("9"));
}

QStringList Sicredi(TVzLayoutRemessa layout, const std::vector<TTituloRemetido>& titulos) {
    if (layout == TVzLayoutRemessa::c240)
        return Arquivo240("748",
                          Header240("748", {{33, QStringLiteral("34567")}, {54, QStringLiteral("0100")}}),
                          Lote240("748"), titulos, [](TRegistroRetorno& s, const auto& r) {
                              s(38, r.nossoNumero)(58, QStringLiteral("1"))(59, r.seuNumero);
                          });
    return Arquivo400(
        Header400("748", {{27, QStringLiteral("3456711222333000181")},
                          {95, DataPagamento.toString(QStringLiteral("yyyyMMdd"))},
                          {111, QStringLiteral("0000042")}}),
        titulos,
        [](TRegistroRetorno& r, const TTituloRemetido& t) {
            // Sicredi takes the nosso número at 48 and writes dates with four-digit years: the
            // credit date goes as yyyyMMdd at 329.
            r(14, QStringLiteral("1"))(48, t.nossoNumero)(329, DataCredito.toString(QStringLiteral("yyyyMMdd")));
        },
        QStringLiteral("9274834567"));
}

QStringList Sicoob(TVzLayoutRemessa layout, const std::vector<TTituloRemetido>& titulos) {
    if (layout == TVzLayoutRemessa::c240)
        return Arquivo240("756",
                          Header240("756", {{53, QStringLiteral("043279")}, {59, QStringLiteral("0000000123456")}}),
                          Lote240("756"), titulos, [](TRegistroRetorno& s, const auto& r) {
                              s(38, r.nossoNumero)(58, QStringLiteral("1"))(59, r.seuNumero);
                          });
    return Arquivo400(
        Header400("756", {{101, QStringLiteral("0000321")}}), titulos,
        [](TRegistroRetorno& r, const TTituloRemetido& t) {
            // Credit date at 176, as Banco do Brasil has it.
            r(2, QStringLiteral("02112223330001814327900123456"))(63, t.nossoNumero)(86, QStringLiteral("001"))(
                176, D6(DataCredito));
        },
        QStringLiteral("9"));
}

QStringList Banrisul(TVzLayoutRemessa layout, const std::vector<TTituloRemetido>& titulos) {
    // Banrisul's agency and account go in the batch header, and its file header keeps only the
    // defaults.
    if (layout == TVzLayoutRemessa::c240)
        return Arquivo240("041", Header240("041", {}),
                          Lote240("041", {{54, QStringLiteral("01102")}, {60, QStringLiteral("000000123456")}}),
                          titulos, [](TRegistroRetorno& s, const auto& r) {
                              s(38, r.nossoNumero)(58, QStringLiteral("1"))(59, r.seuNumero);
                          });
    return Arquivo400(
        Header400("041", {{27, QStringLiteral("1102900015046")}, {386, QStringLiteral("000000044")}}), titulos,
        [](TRegistroRetorno& r, const TTituloRemetido& t) { r(63, t.nossoNumero)(296, D6(DataCredito)); },
        QStringLiteral("9"));
}

// Text between the 1-based positions inicio and fim, both included: Campo(l, 71, 82) is the 12
// bytes from index 70, read as Latin-1.
QString Campo(const QByteArray& linha, int inicio, int fim) {
    return QString::fromLatin1(linha.mid(inicio - 1, fim - inicio + 1));
}

// A six-digit date is parsed with a two-digit year, which QDate::fromString places in the 1900s,
// so 100 years are added: 100325 gives 10/03/1925 and then 10/03/2025. Eight digits are taken as
// they are.
QDate Data(const QString& texto) {
    return QDate::fromString(texto, texto.size() == 6 ? QStringLiteral("ddMMyy") : QStringLiteral("ddMMyyyy"))
        .addYears(texto.size() == 6 ? 100 : 0);
}

} // namespace

std::vector<TTituloRemetido> TitulosDaRemessa(TVzTipoCobranca banco, TVzLayoutRemessa layout,
                                              const QList<QByteArray>& remessa) {
    // The bank's row in NossoNumeroRemessa tells where its nosso número is read.
    const auto* nn = std::find_if(std::begin(NossoNumeroRemessa), std::end(NossoNumeroRemessa),
                                  [banco](const TNossoNumeroRemessa& n) { return n.banco == banco; });
    std::vector<TTituloRemetido> titulos;
    // Starts after the first line and stops before the last, so the header and trailer are never
    // read as titles.
    for (qsizetype i = 1; i + 1 < remessa.size(); ++i) {
        const QByteArray& l = remessa[i];
        if (layout == TVzLayoutRemessa::c400) {
            // Records of any other kind, such as Bradesco's message record starting with 2, are
            // skipped.
            if (l.at(0) != nn->detalhe400) continue;
            // Document 111-120 trimmed, due date 121-126, value 127-139; the value's digits are
            // multiplied by 100 before Currency::FromRaw.
            titulos.push_back({Campo(l, nn->inicio400, nn->fim400), Campo(l, 111, 120).trimmed(),
                               Data(Campo(l, 121, 126)), Currency::FromRaw(Campo(l, 127, 139).toLongLong() * 100)});
        } else {
            // Only detail records (character 8 is 3) of segment P (character 14) describe a title;
            // headers, trailers and segments Q and R are skipped.
            if (l.at(7) != '3' || l.at(13) != 'P') continue;
            // In segment P the document is 63-77, the due date 78-85 with a four-digit year and
            // the value 86-100.
            titulos.push_back({Campo(l, nn->inicio240, nn->fim240), Campo(l, 63, 77).trimmed(),
                               Data(Campo(l, 78, 85)), Currency::FromRaw(Campo(l, 86, 100).toLongLong() * 100)});
        }
    }
    return titulos;
}

QStringList Retorno(TVzTipoCobranca banco, TVzLayoutRemessa layout, const std::vector<TTituloRemetido>& titulos) {
    // Dispatch by bank; the layout matters only to the builders that read it.
    switch (banco) {
    case B::cobBradesco:
        return Bradesco(layout, titulos);
    case B::cobBancoMercantil:
        return Mercantil(titulos);
    case B::cobItau:
        return Itau(layout, titulos);
    case B::cobBancoDoBrasil:
        return BancoDoBrasil(layout, titulos);
    case B::cobCaixaEconomica:
        return Caixa(layout, titulos);
    case B::cobSantander:
        return Santander(layout, titulos);
    case B::cobSicred:
        return Sicredi(layout, titulos);
    case B::cobBancoob:
        return Sicoob(layout, titulos);
    case B::cobBanrisul:
        return Banrisul(layout, titulos);
    default:
        // A bank without a builder fails the running test and gets an empty file.
        ADD_FAILURE() << "banco sem retorno";
        return {};
    }
}

} // namespace RetornoDaRemessa
