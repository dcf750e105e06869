/*
 * Carries out the fiscal routines declared in the header, using lookup tables and small helpers in
 * an unnamed namespace. Every routine that reads an access key first passes it through ChaveLimpa.
 * The routines for model-dependent fields check the key's model through ExtrairModeloChave, which
 * validates the whole key first. The offset lookup first consults the process-wide TTimeZoneConf.
 * Only in its tzPCN mode does it use a state table, with a summer-time calendar built from the
 * Sunday, Carnival and Easter helpers. FiltrarTextoXML and RestaurarTextoXML form the write and
 * read sides of element text.
 */
#include "nfe/document/FuncoesFiscais.h"

#include "nfe/document/EnumsFiscais.h"
#include "nfe/document/TimeZoneConf.h"
#include "platform/core/Datas.h"
#include "platform/core/Texto.h"
#include "platform/core/Validador.h"

#include <QRegularExpression>

#include <algorithm>
#include <iterator>

namespace {

// Codes 90 and 91 are the national services, which answer for DF.
constexpr int CodigosServicosNacionais[] = {90, 91};

// The eight-digit runs of one repeated digit and of ascending digits wrapping past 9, plus 0. The
// entry 1234567 is "01234567" once zero-filled to eight.
constexpr int CodigosNumericosProibidos[] = {
    0,        11111111, 22222222, 33333333, 44444444, 55555555, 66666666, 77777777, 88888888, 99999999,
    12345678, 23456789, 34567890, 45678901, 56789012, 67890123, 78901234, 89012345, 90123456, 1234567};

// Municipalities created after the check-digit rule: valid as listed, without the digit.
constexpr int MunicipiosSemDigito[] = {2201919, 2202251, 2201988, 2611533, 3117836,
                                       3152131, 4305871, 5203939, 5203962};

// Country codes accepted as they are, without the check digit.
constexpr int CodigosPaisListados[] = {
    132,  7560, 175,  230,  370,  400,  418,  434,  477,  531,  590,  639,  647,  655,  698,  728,
    736,  779,  809,  817,  833,  850,  876,  884,  2291, 906,  973,  981,  1015, 1058, 1082, 1112,
    310,  1155, 1198, 1279, 1457, 1414, 1490, 1511, 1546, 1376, 1538, 7889, 1589, 1600, 1635, 5118,
    7412, 1651, 1694, 1732, 1775, 8885, 1830, 1872, 1902, 1937, 1961, 1988, 1953, 1996, 2321, 7838,
    2356, 2402, 6874, 2445, 2399, 2437, 2470, 2461, 2453, 2496, 2518, 2534, 2550, 2593, 8702, 2674,
    2712, 1619, 2755, 2810, 2852, 2895, 2917, 2933, 2976, 3018, 3050, 3093, 3131, 3174, 1504, 3379,
    3255, 3298, 3344, 3310, 3417, 3450, 3514, 3557, 3573, 3611, 3654, 3727, 3697, 3751, 3794, 3832,
    3867, 3913, 3999, 1508, 3964, 4030, 4111, 4200, 4235, 4260, 4278, 4316, 4340, 4383, 4405, 4421,
    4456, 4472, 4499, 4502, 4525, 4553, 4588, 4618, 4642, 4677, 3595, 4723, 4740, 4766, 4774, 4855,
    4880, 4936, 930,  4995, 4901, 5053, 4944, 4952, 4979, 4985, 5010, 5070, 5088, 5177, 5215, 5258,
    5282, 5312, 5355, 5380, 5428, 5487, 5568, 5665, 5738, 5754, 5800, 5452, 5762, 5860, 5894, 5932,
    5991, 6033, 6114, 6076, 6238, 6254, 6289, 6408, 6475, 6602, 6700, 6750, 6769, 6858, 6781, 6777,
    6904, 6912, 6971, 7102, 7153, 6955, 7005, 7056, 7285, 7358, 7370, 7315, 7447, 7480, 7501, 7544,
    7595, 7641, 7676, 7706, 7722, 7765, 7803, 7919, 7820, 7951, 8001, 8109, 8052, 8150, 8206, 8230,
    8249, 8273, 8281, 8311, 8338, 8451, 8478, 5517, 8486, 8508, 8583, 8630, 8664, 8737, 8907, 6653};

// The service list of the municipal service tax.
constexpr int CodigosServico[] = {
    101,  102,  103,  104,  105,  106,  107,  108,  201,  302,  303,  304,  305,  401,  402,  403,  404,
    405,  406,  407,  408,  409,  410,  411,  412,  413,  414,  415,  416,  417,  418,  419,  420,  421,
    422,  423,  501,  502,  503,  504,  505,  506,  507,  508,  509,  601,  602,  603,  604,  605,  701,
    702,  703,  704,  705,  706,  707,  708,  709,  710,  711,  712,  713,  716,  717,  718,  719,  720,
    721,  722,  801,  802,  901,  902,  903,  1001, 1002, 1003, 1004, 1005, 1006, 1007, 1008, 1009, 1010,
    1101, 1102, 1103, 1104, 1201, 1202, 1203, 1204, 1205, 1206, 1207, 1208, 1209, 1210, 1211, 1212, 1213,
    1214, 1215, 1216, 1217, 1302, 1303, 1304, 1305, 1401, 1402, 1403, 1404, 1405, 1406, 1407, 1408, 1409,
    1410, 1411, 1412, 1413, 1501, 1502, 1503, 1504, 1505, 1506, 1507, 1508, 1509, 1510, 1511, 1512, 1513,
    1514, 1515, 1516, 1517, 1518, 1601, 1701, 1702, 1703, 1704, 1705, 1706, 1708, 1709, 1710, 1711, 1712,
    1713, 1714, 1715, 1716, 1717, 1718, 1719, 1720, 1721, 1722, 1723, 1724, 1801, 1901, 2001, 2002, 2003,
    2101, 2201, 2301, 2401, 2501, 2502, 2503, 2504, 2601, 2701, 2801, 2901, 3001, 3101, 3201, 3301, 3401,
    3501, 3601, 3701, 3801, 3901, 4001};

// Linear search; N is deduced from the array, so only true arrays can be passed, not pointers.
template <std::size_t N> bool Contem(const int (&lista)[N], int valor) {
    return std::find(std::begin(lista), std::end(lista), valor) != std::end(lista);
}

// Wrapping the item in dots makes only a whole entry match. For example "S" gives ".S.", which is
// absent from ".SP.SC.", so a fragment of an abbreviation never passes.
bool Contem(const char* listaComPontos, const QString& item) {
    return !item.isEmpty() &&
           QString::fromLatin1(listaComPontos).contains(QLatin1Char('.') + item + QLatin1Char('.'));
}

// Digits at 1-based positions [inicio, fim] as an integer; 0 when they are not all digits.
int Digitos(const QString& digitos, int inicio, int fim) {
    bool ok = false;
    // mid takes 0-based start and length, hence the shifts. A failed toInt, on letters or an empty
    // slice, falls back to 0.
    const int v = digitos.mid(inicio - 1, fim - inicio + 1).toInt(&ok);
    return ok ? v : 0;
}

// Milliseconds since Julian day 0 from the wall-clock fields alone, ignoring the time spec.
// Comparisons made with it are between local readings, not UTC instants.
qint64 Instante(const QDateTime& dt) {
    return dt.date().toJulianDay() * 86400000LL + dt.time().msecsSinceStartOfDay();
}

qint64 Instante(const QDate& d) {
    // The date's midnight. A moment later on that same day compares greater.
    return d.toJulianDay() * 86400000LL;
}

// Sub-minute seconds are truncated. For example -10800 gives 180 minutes and "-03:00", and 19800
// gives 330 minutes and "+05:30".
QString FormatarFuso(int segundos) {
    const QChar sinal = segundos < 0 ? QLatin1Char('-') : QLatin1Char('+');
    const int minutos = std::abs(segundos) / 60;
    return sinal + Texto::IntToStrZero(minutos / 60, 2) + QLatin1Char(':') +
           Texto::IntToStrZero(minutos % 60, 2);
}

} // namespace

QString CodigoParaUF(int codigo) {
    // The national service codes are mapped before the state lookup.
    if (Contem(CodigosServicosNacionais, codigo)) return QStringLiteral("DF");
    return CodigoUFToUF(codigo);
}

int UFParaCodigo(const QString& uf) {
    const int codigo = UFToCodigoUF(uf);
    // Any non-positive lookup result collapses to 0.
    return codigo > 0 ? codigo : 0;
}

bool ValidarCodigoUF(int codigo) {
    return !CodigoParaUF(codigo).isEmpty();
}

bool UFValida(const QString& uf) {
    // "EX" is accepted on its own because it has no state code.
    return uf == QLatin1String("EX") || UFToCodigoUF(uf) > 0;
}

QString ChaveLimpa(const QString& texto) {
    // If no digit exists, inicio equals the size and the result is empty. For example "NFe3519…"
    // keeps "3519…", while letters after the first digit stay.
    const qsizetype inicio =
        std::find_if(texto.begin(), texto.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }) -
        texto.begin();
    return Texto::SomenteAlfanumericos(QStringView(texto).mid(inicio));
}

bool CalcularDVChave(int& dv, const QString& chave43) {
    const QString d = ChaveLimpa(chave43);
    // dv is reset first, so callers read 0 after any failure. With more than 43 characters dv is
    // still filled, but the result is false. ValidarChaveAcesso always passes exactly 43.
    dv = 0;
    if (d.size() < 43) return false;
    dv = Validador::Interno::Mod11(Validador::Interno::SomaCiclica(d, 43, 9));
    return d.size() == 43;
}

bool ValidarChaveAcesso(const QString& chave) {
    static const QRegularExpression forma(QRegularExpression::anchoredPattern(PadraoChaveAcesso));
    const QString d = ChaveLimpa(chave);
    // The order is shape, check digit, state and YYMM, then issuer document. The pattern
    // guarantees the 44th character is a digit, so subtracting '0' yields 0 to 9.
    if (!forma.match(d).hasMatch()) return false;
    int dv = 0;
    if (!CalcularDVChave(dv, d.left(43)) || dv != d[43].unicode() - '0') return false;
    if (!ValidarCodigoUF(Digitos(d, 1, 2)) || !AnoMesValido(d.mid(2, 4))) return false;
    const int serie = Digitos(d, 23, 25);
    // Series 920 to 969 mark an issuer identified by CPF. That CPF is the last 11 of the 14
    // characters of the document field (0-based 9 to 19). Every other series is checked as a CNPJ
    // over positions 7 to 20.
    if (serie >= 920 && serie <= 969) return CPFValido(d.mid(9, 11));
    return CNPJValido(d.mid(6, 14));
}

QString ExtrairModeloChave(const QString& chave) {
    // Characters 21 and 22, returned only for a fully valid key, else empty.
    if (!ValidarChaveAcesso(chave)) return {};
    return ChaveLimpa(chave).mid(20, 2);
}

int ExtrairCodigoUFChave(const QString& chave) {
    return Digitos(ChaveLimpa(chave), 1, 2);
}

QString ExtrairCNPJChave(const QString& chave) {
    return ChaveLimpa(chave).mid(6, 14);
}

int ExtrairSerieChave(const QString& chave) {
    const QString d = ChaveLimpa(chave);
    // For model 59 the series spans nine digits (23 to 31), otherwise three (23 to 25). An invalid
    // key has an empty model, so it is read with the three-digit layout.
    return ExtrairModeloChave(d) == QLatin1String("59") ? Digitos(d, 23, 31) : Digitos(d, 23, 25);
}

int ExtrairCodigoNumericoChave(const QString& chave) {
    const QString d = ChaveLimpa(chave);
    // Model 59 keeps a six-digit code at 38 to 43; other models keep eight digits at 36 to 43.
    return ExtrairModeloChave(d) == QLatin1String("59") ? Digitos(d, 38, 43) : Digitos(d, 36, 43);
}

int ExtrairTipoEmissaoChave(const QString& chave) {
    const QString d = ChaveLimpa(chave);
    // Model 59 has no issue-type digit, so 0 is returned.
    return ExtrairModeloChave(d) == QLatin1String("59") ? 0 : Digitos(d, 35, 35);
}

int ExtrairDVChave(const QString& chave) {
    const QString d = ChaveLimpa(chave);
    // No validation: the last character minus '0', whatever it is.
    return d.isEmpty() ? 0 : d.back().unicode() - '0';
}

bool ValidarCodigoNumerico(int cNF, int nNF) {
    return cNF != nNF && !Contem(CodigosNumericosProibidos, cNF);
}

// Each field is zero-filled to a fixed width; the time spec is ignored and milliseconds are
// dropped.
QString DataHoraParaXML(const QDateTime& dataHora) {
    const QDate d = dataHora.date();
    const QTime t = dataHora.time();
    return Texto::IntToStrZero(d.year(), 4) + QLatin1Char('-') + Texto::IntToStrZero(d.month(), 2) +
           QLatin1Char('-') + Texto::IntToStrZero(d.day(), 2) + QLatin1Char('T') +
           Texto::IntToStrZero(t.hour(), 2) + QLatin1Char(':') + Texto::IntToStrZero(t.minute(), 2) +
           QLatin1Char(':') + Texto::IntToStrZero(t.second(), 2);
}

QString FusoHorarioSistema() {
    return FormatarFuso(QDateTime::currentDateTime().offsetFromUtc());
}

QString ObterFusoHorarioUF(const QString& ufInformada, const QDateTime& dataHora) {
    // A moment read with its own offset keeps it: another offset would be another instant.
    if (dataHora.timeSpec() == Qt::OffsetFromUTC || dataHora.timeSpec() == Qt::TimeZone)
        return FormatarFuso(dataHora.offsetFromUtc());
    // Only the tzPCN mode breaks out of the switch into the state table below.
    const TTimeZoneConf& conf = GetTimeZoneConf();
    switch (conf.ModoDeteccao()) {
    case tzSistema:
        return FusoHorarioSistema();
    case tzManual:
        return conf.TimeZoneStr();
    case tzPCN:
        break;
    }
    QString uf = ufInformada;
    // An empty state and the national service codes are read as DF.
    if (uf.isEmpty() || uf == QLatin1String("90") || uf == QLatin1String("91")) uf = QStringLiteral("DF");
    const bool verao = EstaEmHorarioVerao(uf, dataHora);
    // Of these, only MT and MS are in the summer-time list, so AM, RR and RO always get "-04:00".
    if (Contem(".AM.RR.RO.MT.MS.", uf)) return verao ? QStringLiteral("-03:00") : QStringLiteral("-04:00");
    // Summer time shifts only the states also in EstaEmHorarioVerao's list. For example BA is
    // always "-03:00" and SP in summer is "-02:00".
    if (Contem(".AP.PA.MA.PI.TO.GO.CE.RN.PB.PE.AL.SE.BA.MG.ES.RJ.SP.PR.SC.RS.DF.", uf))
        return verao ? QStringLiteral("-02:00") : QStringLiteral("-03:00");
    if (uf == QLatin1String("AC")) return QStringLiteral("-05:00");
    // Any other text, "EX" included, falls to "-03:00".
    return QStringLiteral("-03:00");
}

bool EstaEmHorarioVerao(const QString& uf, const QDateTime& dataHora) {
    const int ano = dataHora.date().year();
    // A season begins late in a year and ends in February of the next, so dates before October
    // belong to the season begun the year before. For example 2019-01-15 gives 2018, so the window
    // runs from 2018-11-04 to 2019-02-17. The end is compared at that day's midnight.
    const int anoInicio = dataHora.date().month() < 10 ? ano - 1 : ano;
    const qint64 t = Instante(dataHora);
    return t >= Instante(InicioHorarioVerao(anoInicio)) && t <= Instante(FimHorarioVerao(anoInicio + 1)) &&
           Contem(".MT.MS.GO.MG.ES.RJ.SP.PR.SC.RS.DF.", uf);
}

QDate InicioHorarioVerao(int ano) {
    // Before 2018 the season started on the third Sunday of October; for example 2017 gives
    // October 15.
    if (ano < 2018) return TerceiroDomingoMes(ano, 10);
    if (ano == 2018) return PrimeiroDomingoMes(ano, 11);
    return Datas::DataZero();
}

QDate FimHorarioVerao(int ano) {
    if (ano > 2019) return Datas::DataZero();
    // For example 2012: the third Sunday of February is the 19th. Carnival Tuesday is the 21st, so
    // the Sunday before it is the 19th, and the end moves to the 26th.
    QDate fim = TerceiroDomingoMes(ano, 2);
    // Summer time never ended on Carnival Sunday: it moved a week on.
    if (fim == TercaCarnaval(ano).addDays(-2)) fim = fim.addDays(7);
    return fim;
}

QDate PrimeiroDomingoMes(int ano, int mes) {
    QDate d(ano, mes, 1);
    // At most six steps, from any first day to Sunday.
    while (d.dayOfWeek() != Qt::Sunday)
        d = d.addDays(1);
    return d;
}

QDate TerceiroDomingoMes(int ano, int mes) {
    return PrimeiroDomingoMes(ano, mes).addDays(14);
}

QDate TercaCarnaval(int ano) {
    return DomingoPascoa(ano).addDays(-47);
}

QDate DomingoPascoa(int ano) {
    // Gauss's method with the constants 24 and 5 of the Gregorian years 1900 to 2099. For example
    // 2012: a=17, b=0, c=3, d=17, e=0, and d+e=17>9 gives April 8.
    const int a = ano % 19, b = ano % 4, c = ano % 7;
    const int d = (19 * a + 24) % 30;
    const int e = (2 * b + 4 * c + 6 * d + 5) % 7;
    return d + e > 9 ? QDate(ano, 4, d + e - 9) : QDate(ano, 3, d + e + 22);
}

bool ValidarCodigoMunicipio(int codigo) {
    // The code 9999999 is accepted with no further check.
    if (codigo == 9999999) return true;
    const QString s = QString::number(codigo);
    for (int excecao : MunicipiosSemDigito)
        if (QString::number(excecao).left(6) == s.left(6)) return Contem(MunicipiosSemDigito, codigo);
    if (s.size() != 7 || !ValidarCodigoUF(Digitos(s, 1, 2)) || s.mid(2, 4) == QLatin1String("0000"))
        return false;
    // Weights 1,2,1,2,1,2 on the first six digits; the seventh gets weight 0. Two-digit products
    // add their digits.
    static const char Pesos[] = "1212120";
    int soma = 0;
    for (int i = 0; i < 7; ++i) {
        const int p = (s[i].unicode() - '0') * (Pesos[i] - '0');
        soma += p >= 10 ? p / 10 + p % 10 : p;
    }
    // For example 3550308: 3+(10→1)+5+0+3+0 = 12, so dv = 10-2 = 8, equal to the last digit.
    const int dv = soma % 10 == 0 ? 0 : 10 - soma % 10;
    return dv == s[6].unicode() - '0';
}

int VerificarCodigoPais(int codigo) {
    // Zero-filled to four; a longer number keeps only its last four digits.
    const QString s = (QStringLiteral("0000") + QString::number(codigo)).right(4);
    if (Contem(CodigosPaisListados, s.toInt())) return 1;
    const int soma = (s[0].unicode() - '0') * 4 + (s[1].unicode() - '0') * 3 + (s[2].unicode() - '0') * 2;
    const int r = soma % 11;
    const int quarto = s[3].unicode() - '0';
    // Weights 4,3,2 on the first three digits. A remainder below 2 needs 0, otherwise 11 minus the
    // remainder. For example 1000: sum 4, r=4, so 1007 passes.
    if ((r < 2 && quarto == 0) || (r >= 2 && quarto == 11 - r)) return 0;
    return -1;
}

bool ServicoNaLista(int codigo) {
    return Contem(CodigosServico, codigo);
}

bool ModeloRefValido(int modelo, double versao) {
    // Model 1 is accepted at any version; model 2 only from version 4.
    return modelo == 1 || (versao >= 4 && modelo == 2);
}

bool AnoMesValido(const QString& anoMes) {
    if (anoMes.size() != 4 || !Texto::TextoNumerico(anoMes)) return false;
    // Only the month is range-checked; any two-digit year passes.
    const int mes = anoMes.mid(2, 2).toInt();
    return mes >= 1 && mes <= 12;
}

bool CFOPInterno(int cfop) {
    // Integer division keeps the first digit, so 5102 gives 5.
    const int grupo = cfop / 1000;
    return grupo == 1 || grupo == 5;
}

bool CFOPInterestadual(int cfop) {
    const int grupo = cfop / 1000;
    return grupo == 2 || grupo == 6;
}

bool ICMSUFDestExigido(TdfCRT crt, TdfTipoNFe tpNF, TdfCSTIcms cst, int cfop) {
    // Returns of goods bought or received, shipments the goods come back from (industrialisation, storage,
    // loan, demonstration, exhibition, repair, packaging, use of a fixed asset elsewhere), and the three
    // named ones.
    static constexpr int dispensados[] = {6201, 6202, 6208, 6209, 6210, 6410, 6411, 6412, 6413, 6503,
                                          6552, 6553, 6554, 6555, 6556, 6660, 6661, 6662, 6901, 6902,
                                          6903, 6905, 6906, 6907, 6908, 6909, 6912, 6913, 6914, 6915,
                                          6916, 6918, 6919, 6920, 6921, 6922, 6924, 6925, 6929};
    if (crt == crtSimplesNacional || tpNF == tnEntrada || cst == cst40) return false;
    // binary_search needs the list in ascending order; new CFOPs must keep it sorted. Any CFOP
    // outside the list, interstate or not, gives true.
    return !std::binary_search(std::begin(dispensados), std::end(dispensados), cfop);
}

bool UFSemContribuinteIsento(const QString& uf) {
    static const QStringList estados = {QStringLiteral("AM"), QStringLiteral("BA"), QStringLiteral("CE"),
                                        QStringLiteral("GO"), QStringLiteral("MG"), QStringLiteral("MS"),
                                        QStringLiteral("MT"), QStringLiteral("PA"), QStringLiteral("PE"),
                                        QStringLiteral("RN"), QStringLiteral("SE"), QStringLiteral("SP")};
    // Surrounding blanks and letter case are ignored.
    return estados.contains(uf.trimmed(), Qt::CaseInsensitive);
}

bool ISUFValida(const QString& isuf) {
    // Digits are counted anywhere in the text, while the nine checked below are the leftmost
    // characters.
    if (Texto::SomenteNumeros(isuf).size() < 9) return false;
    // A non-digit among the first nine characters makes the registration invalid.
    const QString nove = isuf.left(9);
    if (!Texto::TextoNumerico(nove)) return false;
    int soma = 0;
    for (int i = 0; i < 9; ++i)
        soma += (nove[i].unicode() - '0') * (9 - i);
    int dv = 11 - soma % 11;
    // A result of 10 or 11 maps to 0.
    if (dv > 9) dv = 0;
    return dv == nove[8].unicode() - '0';
}

bool CNPJValido(const QString& cnpj) {
    // These validators forward to platform/core's Validador unchanged.
    return Validador::CNPJValido(cnpj);
}

bool CPFValido(const QString& cpf) {
    return Validador::CPFValido(cpf);
}

bool ValidarCNPJouCPF(const QString& documento) {
    return Validador::CNPJouCPFValido(documento);
}

bool ValidarGTIN(const QString& gtin) {
    return Validador::GTINValido(gtin);
}

bool ValidarPrefixoGTIN(const QString& gtin) {
    return Validador::PrefixoGTINValido(gtin);
}

bool ValidarIE(const QString& ie, const QString& uf) {
    return Validador::IEValida(ie, uf);
}

QString FiltrarTextoXML(bool retirarEspacos, QString texto, bool retirarAcentos, bool substituirQuebrasLinha,
                        const QString& quebraDeLinha) {
    // Accents are stripped before escaping, and breaks are replaced after it. A break text holding
    // '&' or '<' therefore reaches the XML unescaped.
    if (retirarAcentos) texto = Texto::RemoverAcentos(texto);
    texto = texto.toHtmlEscaped().replace(QLatin1Char('\''), QLatin1String("&#39;"));
    // Repeats until no double blank is left, so runs of any length shrink to one.
    if (retirarEspacos)
        while (texto.contains(QLatin1String("  ")))
            texto.replace(QLatin1String("  "), QLatin1String(" "));
    // Text made only of blanks gets no break replacement; the final trim removes it.
    if (substituirQuebrasLinha && !texto.trimmed().isEmpty()) {
        texto.replace(QLatin1String("\r\n"), QLatin1String("\n"))
            .replace(QLatin1Char('\r'), QLatin1Char('\n'));
        if (quebraDeLinha != QLatin1String("\n")) texto.replace(QLatin1Char('\n'), quebraDeLinha);
    }
    return AparadoXML(texto);
}

QString AparadoXML(const QString& texto) {
    qsizetype inicio = 0, fim = texto.size();
    // Codes 0 to 32 are dropped, control characters included, unlike QString::trimmed.
    while (inicio < fim && texto[inicio].unicode() <= 32)
        ++inicio;
    while (fim > inicio && texto[fim - 1].unicode() <= 32)
        --fim;
    return texto.mid(inicio, fim - inicio);
}

QString RestaurarTextoXML(const QString& texto) {
    QString r = texto;
    const QLatin1String inicioCDATA("<![CDATA["), fimCDATA("]]>");
    // Only the first CDATA opener and the first closer after it are removed. Entity references are
    // then left as they are.
    if (r.contains(inicioCDATA)) {
        r.remove(r.indexOf(inicioCDATA), inicioCDATA.size());
        const qsizetype f = r.indexOf(fimCDATA);
        if (f >= 0) r.remove(f, fimCDATA.size());
        return r.trimmed();
    }
    r.replace(QLatin1String("&amp;"), QLatin1String("&"))
        .replace(QLatin1String("&lt;"), QLatin1String("<"))
        .replace(QLatin1String("&gt;"), QLatin1String(">"))
        .replace(QLatin1String("&quot;"), QLatin1String("\""))
        .replace(QLatin1String("&#39;"), QLatin1String("'"));
    // A hexadecimal reference is one Unicode character, so nothing outside Latin-1 is lost.
    qsizetype p = 0;
    while ((p = r.indexOf(QLatin1String("&#x"), p)) >= 0) {
        qsizetype f = r.indexOf(QLatin1Char(';'), p);
        const qsizetype fimRef = f < 0 ? r.size() : f + 1;
        const QString referencia = r.mid(p, fimRef - p);
        const QString hex = r.mid(p + 3, (f < 0 ? r.size() : f) - p - 3);
        bool ok = false;
        const uint codigo = hex.toUInt(&ok, 16);
        QString troca = hex;
        // A reference outside 1 to 0x10FFFF, or with no hexadecimal digits, leaves its digits in
        // place of the whole reference. For example "&#xE9;" becomes "é".
        if (ok && codigo > 0 && codigo <= 0x10FFFF) {
            const char32_t c = codigo;
            troca = QString::fromUcs4(&c, 1);
        }
        // Replaces every copy of this exact reference at once. p then skips the inserted text so
        // it is not rescanned.
        r.replace(referencia, troca);
        p += troca.size();
    }
    return r.trimmed();
}

bool ConstaNaLista(const QString& texto, const QString& lista) {
    // For example "|a|b|" splits into "", "a", "b", "". Empty items are skipped, so only "a" and
    // "b" are tried; a list "a|b" tries only "a".
    const QStringList itens = lista.split(QLatin1Char('|'));
    // Text after the last "|" is not an item.
    for (qsizetype i = 0; i + 1 < itens.size(); ++i)
        if (!itens[i].isEmpty() && texto.startsWith(itens[i])) return true;
    return false;
}

int PosAPartirDe(const QString& procurado, const QString& texto, int inicio) {
    if (procurado.isEmpty()) return 0;
    // A start below 1 is taken as 1. For example "b" in "abc" from 1 searches from index 0, finds
    // 1, and returns 2. A miss returns -1+1 = 0.
    return int(texto.indexOf(procurado, std::max(inicio, 1) - 1)) + 1;
}
