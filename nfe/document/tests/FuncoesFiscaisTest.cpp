/*
 * Checks the fiscal helper functions: state codes, building, validating and splitting access keys
 * (including series 920-969 keys that carry a CPF, and alphanumeric CNPJs), the numeric code, and
 * the municipality, country, service and Suframa checks. It also checks daylight-saving dates,
 * per-state offsets, XML text filtering and restoring, list lookups and document validators. The
 * FusoHorario fixture saves the shared TTimeZoneConf from GetTimeZoneConf in SetUp and restores it
 * in TearDown, because its tests change the detection mode and the manual offset.
 */
#include "nfe/document/FuncoesFiscais.h"
#include "nfe/document/FuncoesDFe.h"
#include "nfe/document/TimeZoneConf.h"
#include "platform/core/Datas.h"
#include "platform/core/Excecoes.h"
#include "platform/core/Texto.h"

#include "testsupport/ImpressaoQt.h"

#include <gtest/gtest.h>

namespace {

// The process-wide time-zone setting is put back after each test.
class FusoHorario : public ::testing::Test {
protected:
    // Assign copies the shared setting into FSalvo before the test changes it. Without the reverse
    // copy in TearDown, later tests would run with tzManual or tzPCN left over.
    void SetUp() override { FSalvo.Assign(GetTimeZoneConf()); }
    void TearDown() override { GetTimeZoneConf().Assign(FSalvo); }
    TTimeZoneConf FSalvo;
};

// Builds a UTC date-time at hour h, noon unless given, so the daylight-saving tests can pick
// midnight or 1 o'clock on a boundary day.
QDateTime Em(int a, int m, int d, int h = 12) {
    return QDateTime(QDate(a, m, d), QTime(h, 0), Qt::UTC);
}

// A key of São Paulo, model 55, series 1, normal emission, valid alone and as infNFe's Id, read back part by
// part.
void LidaDeVolta(const QString& chave, const char* cnpj, int cNF, int dv) {
    SCOPED_TRACE(chave.toStdString());
    EXPECT_TRUE(ValidarChaveAcesso(chave));
    EXPECT_TRUE(ValidarChaveAcesso("NFe" + chave));
    EXPECT_EQ(ExtrairModeloChave(chave), "55");
    EXPECT_EQ(ExtrairCodigoUFChave(chave), 35);
    // ExtrairCNPJChave also accepts the "NFe" prefix and returns the 14 characters of the
    // document.
    EXPECT_EQ(ExtrairCNPJChave("NFe" + chave), QString::fromLatin1(cnpj));
    EXPECT_EQ(ExtrairSerieChave(chave), 1);
    EXPECT_EQ(ExtrairTipoEmissaoChave(chave), 1);
    EXPECT_EQ(ExtrairCodigoNumericoChave(chave), cNF);
    EXPECT_EQ(ExtrairDVChave(chave), dv);
}

} // namespace

TEST(FuncoesFiscais, EstadosNasDuasDirecoes) {
    // CodigoParaUF maps both 90 and 91 to DF and gives empty text for an unknown code.
    // UFParaCodigo returns 0 on a miss or for lower case, where UFToCodigoUF returns -1.
    EXPECT_EQ(CodigoParaUF(35), "SP");
    EXPECT_EQ(CodigoParaUF(91), "DF");
    EXPECT_EQ(CodigoParaUF(90), "DF");
    EXPECT_EQ(CodigoParaUF(99), "");
    EXPECT_EQ(UFParaCodigo("SP"), 35);
    EXPECT_EQ(UFParaCodigo("sp"), 0);
    EXPECT_EQ(UFParaCodigo("EX"), 0);
    EXPECT_TRUE(ValidarCodigoUF(91));
    EXPECT_FALSE(ValidarCodigoUF(10));
    // UFValida accepts "EX", but only in upper case.
    EXPECT_TRUE(UFValida("EX"));
    EXPECT_FALSE(UFValida("ex"));
}

TEST(FuncoesFiscais, ChavesComCNPJeComCPFNaSerie920) {
    const QDateTime emissao = Em(2018, 8, 1);
    // Punctuation in the CNPJ is stripped. The expected key reads 35, 1808, 34128745000152, 55,
    // 001, 000047605, 1, 69551186, and check digit 0.
    const QString comCNPJ = MontarChaveAcesso(35, emissao, "34.128.745/0001-52", 1, 47605, 1, 69551186, 55);
    EXPECT_EQ(comCNPJ, "35180834128745000152550010000476051695511860");
    LidaDeVolta(comCNPJ, "34128745000152", 69551186, 0);

    // Series 920-969: a CPF in positions 10-20, whatever positions 7-9 hold.
    QString comCPF = MontarChaveAcesso(35, emissao, "529.982.247-25", 920, 12, 1, 12345, 55);
    EXPECT_EQ(comCPF.mid(6, 14), "00052998224725");
    EXPECT_TRUE(ValidarChaveAcesso(comCPF));
    comCPF.replace(6, 3, "987");
    int dv = 0;
    // The key digit is recomputed over the first 43 characters and written back, so the key still
    // passes on the CPF rule alone.
    CalcularDVChave(dv, comCPF.left(43));
    comCPF[43] = QChar('0' + dv);
    EXPECT_TRUE(ValidarChaveAcesso(comCPF));
    // The same CPF outside that series is read as a CNPJ and refused.
    const QString foraDaSerie = MontarChaveAcesso(35, emissao, "529.982.247-25", 1, 12, 1, 12345, 55);
    EXPECT_FALSE(ValidarChaveAcesso(foraDaSerie));

    // A 43-character key fails, and so does a wrong key digit. ExtrairModeloChave returns empty
    // text for that refused key.
    EXPECT_FALSE(ValidarChaveAcesso(comCNPJ.left(43)));
    QString dvErrado = comCNPJ;
    dvErrado[43] = QLatin1Char('1');
    EXPECT_FALSE(ValidarChaveAcesso(dvErrado));
    EXPECT_EQ(ExtrairModeloChave(dvErrado), "");
}

// The Receita's example CNPJ 12.ABC.345/01DE-35: its letters stay in the key and weigh their code minus 48
// in the key's check digit (worked out by hand: 7); a numeric key is the test above, unchanged.
TEST(FuncoesFiscais, ChaveDeEmitenteComCNPJAlfanumerico) {
    const QDateTime emissao = Em(2026, 7, 10);
    const QString chave = MontarChaveAcesso(35, emissao, "12.abc.345/01DE-35", 1, 123, 1, 12345678, 55);
    // The CNPJ's letters are upper-cased and kept in positions 6-19.
    EXPECT_EQ(chave, "35260712ABC34501DE35550010000001231123456787");
    LidaDeVolta(chave, "12ABC34501DE35", 12345678, 7);
    // ChaveLimpa removes the "NFe" prefix and upper-cases the rest.
    EXPECT_EQ(ChaveLimpa("NFe" + chave.toLower()), chave);
    EXPECT_EQ(FormatarChaveEmGrupos(chave), "3526 0712 ABC3 4501 DE35 5500 1000 0001 2311 2345 6787");

    struct Caso {
        const char* descricao;
        QString chave;
    };
    // The key digit is recomputed over 43 characters, so each refused key below fails on its own
    // rule rather than on the key digit.
    const auto comDigito = [](QString chave43) {
        int dv = 0;
        CalcularDVChave(dv, chave43);
        return chave43 + QString::number(dv);
    };
    // Letters are refused in the code field and in the CNPJ's two check digits. A CNPJ whose check
    // digit is wrong is refused even though the key digit was computed for it.
    const Caso recusadas[] = {
        {"dígito da chave errado", chave.left(43) + "8"},
        {"dígito do CNPJ errado", MontarChaveAcesso(35, emissao, "12ABC34501DE36", 1, 123, 1, 12345678, 55)},
        {"letra fora do CNPJ", comDigito(chave.left(35) + "A" + chave.mid(36, 7))},
        {"letra no dígito do CNPJ", comDigito(chave.left(18) + "D5" + chave.mid(20, 23))},
    };
    for (const Caso& c : recusadas)
        EXPECT_FALSE(ValidarChaveAcesso(c.chave)) << c.descricao << ": " << c.chave.toStdString();
}

TEST(FuncoesFiscais, DigitoDaChaveZeroQuandoORestoEZeroOuUm) {
    int dv = -1;
    // The last digit weighs 2: sums 0, 12 and 2 leave remainders 0, 1 and 2.
    EXPECT_TRUE(CalcularDVChave(dv, QString(43, '0')));
    EXPECT_EQ(dv, 0);
    EXPECT_TRUE(CalcularDVChave(dv, QString(42, '0') + "6"));
    EXPECT_EQ(dv, 0);
    EXPECT_TRUE(CalcularDVChave(dv, QString(42, '0') + "1"));
    EXPECT_EQ(dv, 9);
    // A 42- or 44-character input returns false, and for 42 characters dv is reset to 0.
    EXPECT_FALSE(CalcularDVChave(dv, QString(42, '0')));
    EXPECT_EQ(dv, 0);
    EXPECT_FALSE(CalcularDVChave(dv, QString(44, '0')));
}

TEST(FuncoesFiscais, CodigoNumericoProibido) {
    // Refused codes: 12345678, 1234567, zero, and a code equal to the number. 69551186 with number
    // 47605 passes.
    EXPECT_FALSE(ValidarCodigoNumerico(12345678, 1));
    EXPECT_FALSE(ValidarCodigoNumerico(1234567, 1));
    EXPECT_FALSE(ValidarCodigoNumerico(0, 1));
    EXPECT_FALSE(ValidarCodigoNumerico(5, 5));
    EXPECT_TRUE(ValidarCodigoNumerico(69551186, 47605));
}

TEST(FuncoesFiscais, CodigosDeMunicipio) {
    const struct {
        int codigo;
        bool valido;
    } casos[] = {
        {9999999, true},  {3550308, true},  {3550309, false}, {2201919, true}, {2201988, true},
        {2201910, false}, {3500001, false}, {1000000, false}, {355030, false},
    };
    for (const auto& c : casos)
        EXPECT_EQ(ValidarCodigoMunicipio(c.codigo), c.valido) << c.codigo;
}

TEST(FuncoesFiscais, CodigosDePaisServicosModelosEAnoMes) {
    // VerificarCodigoPais returns 1 for known countries such as 1058 and 132.
    EXPECT_EQ(VerificarCodigoPais(1058), 1);
    EXPECT_EQ(VerificarCodigoPais(132), 1);
    // 1 0 0 weighted 4 3 2 = 4, remainder 4: digit 7.
    EXPECT_EQ(VerificarCodigoPais(1007), 0);
    // 1008 has the wrong digit and returns -1.
    EXPECT_EQ(VerificarCodigoPais(1008), -1);
    // Service items are passed as integers such as 101 and 4001.
    EXPECT_TRUE(ServicoNaLista(101));
    EXPECT_TRUE(ServicoNaLista(4001));
    EXPECT_FALSE(ServicoNaLista(1707));
    EXPECT_FALSE(ServicoNaLista(0));
    // Model 2 as a reference is refused at layout 3.10 but accepted at 4.00.
    EXPECT_TRUE(ModeloRefValido(1, 3.10));
    EXPECT_FALSE(ModeloRefValido(2, 3.10));
    EXPECT_TRUE(ModeloRefValido(2, 4.00));
    // AnoMesValido takes YYMM, so month 13, month 00 and a non-digit all fail.
    EXPECT_TRUE(AnoMesValido("1812"));
    EXPECT_FALSE(AnoMesValido("1813"));
    EXPECT_FALSE(AnoMesValido("1800"));
    EXPECT_FALSE(AnoMesValido("18a2"));
}

TEST(FuncoesFiscais, InscricaoSuframa) {
    // All nine characters weigh 9 down to 1, the ninth too: 18 + 2 = 20, 11 - 20 % 11 = 2.
    EXPECT_TRUE(ISUFValida("100100102"));
    EXPECT_FALSE(ISUFValida("100100104"));
    EXPECT_FALSE(ISUFValida("12345"));
    // Non-digits among the first nine characters give false instead of an error.
    EXPECT_FALSE(ISUFValida("10.010.010-2"));
}

TEST(FuncoesFiscais, TextosNumericosEZeros) {
    // When the number is longer than the width, IntToStrZero keeps its last digits.
    // DataHoraParaXML writes no zone offset.
    EXPECT_EQ(Texto::IntToStrZero(12345, 4), "2345");
    EXPECT_EQ(Texto::IntToStrZero(7, 3), "007");
    EXPECT_EQ(DataHoraParaXML(QDateTime(QDate(2019, 3, 5), QTime(14, 7, 9))), "2019-03-05T14:07:09");
}

TEST(FuncoesFiscais, DatasDoHorarioDeVerao) {
    EXPECT_EQ(DomingoPascoa(2019), QDate(2019, 4, 21));
    // Daylight saving started on the third Sunday of October in 2017 and on the first Sunday of
    // November in 2018. It normally ends on the third Sunday of February.
    EXPECT_EQ(InicioHorarioVerao(2017), QDate(2017, 10, 15));
    EXPECT_EQ(FimHorarioVerao(2018), QDate(2018, 2, 18));
    EXPECT_EQ(InicioHorarioVerao(2018), QDate(2018, 11, 4));
    EXPECT_EQ(FimHorarioVerao(2019), QDate(2019, 2, 17));
    // The third Sunday of February was Carnival Sunday: one week later.
    EXPECT_EQ(FimHorarioVerao(2015), QDate(2015, 2, 22));
    EXPECT_EQ(FimHorarioVerao(2012), QDate(2012, 2, 26));
    // There is no start date for 2019 and no end date for 2020, and both are returned as the zero
    // date.
    EXPECT_TRUE(Datas::EhDataZero(InicioHorarioVerao(2019)));
    EXPECT_TRUE(Datas::EhDataZero(FimHorarioVerao(2020)));
    // The last day counts only at midnight.
    EXPECT_TRUE(EstaEmHorarioVerao("SP", Em(2019, 2, 17, 0)));
    EXPECT_FALSE(EstaEmHorarioVerao("SP", Em(2019, 2, 17, 1)));
    // BA is outside daylight saving even in January.
    EXPECT_FALSE(EstaEmHorarioVerao("BA", Em(2019, 1, 10)));
}

TEST_F(FusoHorario, DeslocamentoPorEstado) {
    // In tzPCN mode the offset depends on state and date. SP gives -02:00 during daylight saving
    // and -03:00 outside it and in 2020. AM gives -04:00 all year, AC -05:00, and MT -03:00 in
    // January 2019. Empty text follows SP, while "91" and "XX" give -03:00.
    GetTimeZoneConf().SetModoDeteccao(tzPCN);
    const struct {
        const char* uf;
        QDateTime quando;
        const char* fuso;
    } casos[] = {
        {"SP", Em(2019, 1, 10), "-02:00"}, {"SP", Em(2019, 3, 10), "-03:00"},
        {"SP", Em(2020, 1, 10), "-03:00"}, {"AM", Em(2019, 1, 10), "-04:00"},
        {"AM", Em(2019, 7, 10), "-04:00"}, {"MT", Em(2019, 1, 10), "-03:00"},
        {"AC", Em(2019, 1, 10), "-05:00"}, {"", Em(2019, 1, 10), "-02:00"},
        {"91", Em(2019, 7, 10), "-03:00"}, {"XX", Em(2019, 1, 10), "-03:00"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(ObterFusoHorarioUF(c.uf, c.quando), c.fuso) << c.uf;

    // tzManual returns the stored text whatever the state, and tzSistema returns
    // FusoHorarioSistema().
    GetTimeZoneConf().SetModoDeteccao(tzManual);
    GetTimeZoneConf().SetTimeZoneStr("+01:00");
    EXPECT_EQ(ObterFusoHorarioUF("SP", Em(2019, 1, 10)), "+01:00");
    GetTimeZoneConf().SetModoDeteccao(tzSistema);
    EXPECT_EQ(ObterFusoHorarioUF("SP", Em(2019, 1, 10)), FusoHorarioSistema());
}

TEST_F(FusoHorario, TextoDoFusoManual) {
    TTimeZoneConf& conf = GetTimeZoneConf();
    // A value set in tzSistema mode is not kept: TimeZoneStr reads empty there, and after
    // switching to tzManual it falls back to the system offset.
    conf.SetModoDeteccao(tzSistema);
    conf.SetTimeZoneStr("-03:00");
    EXPECT_EQ(conf.TimeZoneStr(), "");
    conf.SetModoDeteccao(tzManual);
    EXPECT_EQ(conf.TimeZoneStr(), FusoHorarioSistema());
    const struct {
        const char* texto;
        const char* mensagem;
    } erros[] = {
        {"-3:00", "Tamanho de TimeZone deve ser 6. Ex: -03:00"},
        {"003:00", "Primeiro caractere deve ser \"+,-\". Ex: -03:00"},
        {"-03-00", "Quarto caractere deve ser \":\". Ex: -03:00"},
        {"-12:00", "Hora deve estar entre -11 a +14. Ex: -03:00"},
        {"+15:00", "Hora deve estar entre -11 a +14. Ex: -03:00"},
        {"-03:60", "Minuto deve estar entre 0 a 59. Ex: -03:00"},
    };
    conf.SetTimeZoneStr("-04:00");
    // Each invalid text throws EVeloraErro with its message and leaves "-04:00" in place. Hours
    // must lie within -11 to +14 and minutes within 0 to 59.
    for (const auto& e : erros) {
        try {
            conf.SetTimeZoneStr(e.texto);
            ADD_FAILURE() << e.texto << " aceito";
        } catch (const EVeloraErro& erro) {
            EXPECT_EQ(erro.Mensagem(), e.mensagem);
        }
        EXPECT_EQ(conf.TimeZoneStr(), "-04:00");
    }
    // Blank text resets to the system offset, and +14:00, the top of the range, is accepted.
    conf.SetTimeZoneStr("   ");
    EXPECT_EQ(conf.TimeZoneStr(), FusoHorarioSistema());
    conf.SetTimeZoneStr("+14:00");
    EXPECT_EQ(conf.TimeZoneStr(), "+14:00");
    // In tzPCN mode TimeZoneStr reads empty even after a manual value was set.
    conf.SetModoDeteccao(tzPCN);
    EXPECT_EQ(conf.TimeZoneStr(), "");
}

TEST(FuncoesFiscais, FiltrarTextoXML) {
    // Each case gives: collapse spaces, text, strip accents, replace line breaks, and the
    // replacement. XML specials become entities, with the apostrophe as "&#39;". "\r\n", "\r" and
    // "\n" each become the replacement. In the accent case the outer spaces are also gone.
    const struct {
        bool espacos;
        const char* texto;
        bool acentos;
        bool quebras;
        const char* quebra;
        const char* esperado;
    } casos[] = {
        {true, "a  b   c", false, false, "", "a b c"},
        {false, "a  b", false, false, "", "a  b"},
        {true, "x<y & \"z\" 'w'>", false, false, "", "x&lt;y &amp; &quot;z&quot; &#39;w&#39;&gt;"},
        {true, "linha 1\r\nlinha 2\rlinha 3", false, true, ";", "linha 1;linha 2;linha 3"},
        {true, "a\nb", false, true, "\n", "a\nb"},
        {true, "  Ação São Paulo  ", true, true, ";", "Acao Sao Paulo"},
        // Without accent stripping the text stays Unicode, beyond Latin-1 too.
        {true, "Ação € 5 — ok", false, true, ";", "Ação € 5 — ok"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(FiltrarTextoXML(c.espacos, QString::fromUtf8(c.texto), c.acentos, c.quebras, c.quebra),
                  QString::fromUtf8(c.esperado))
            << c.texto;
}

TEST(FuncoesFiscais, RestaurarTextoXML) {
    // Decoding goes through both levels, so "&amp;lt;" ends as "<". CDATA loses its wrapper and
    // keeps its content as is. Hex references map to Unicode, an invalid "&#xZZ;" leaves "ZZ", and
    // outer spaces are trimmed.
    const struct {
        const char* texto;
        const char* esperado;
    } casos[] = {
        {"&amp;lt;", "<"},
        {"&#x41;BC", "ABC"},
        {"&#xE7;&#x20AC;", "ç€"},
        {"<![CDATA[a &amp; b]]>", "a &amp; b"},
        {"  &quot;x&quot; &#39;y&#39; &gt; ", "\"x\" 'y' >"},
        {"&#xZZ;", "ZZ"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(RestaurarTextoXML(QString::fromUtf8(c.texto)), QString::fromUtf8(c.esperado)) << c.texto;
}

TEST(FuncoesFiscais, ListasEPosicoes) {
    // Items sit between "|" separators, and a text matches when it begins with an item. The last
    // item needs a closing "|", so "|a|b" misses "b".
    const QString lista = "|?xml version|NFe xmlns|infNFe versao|obsCont|";
    EXPECT_TRUE(ConstaNaLista("NFe xmlns=\"x\"", lista));
    EXPECT_TRUE(ConstaNaLista("obsCont xCampo=\"a\"", lista));
    EXPECT_FALSE(ConstaNaLista("ide", lista));
    EXPECT_FALSE(ConstaNaLista("ide", ""));
    EXPECT_FALSE(ConstaNaLista("b", "|a|b"));
    // PosAPartirDe gives 1-based positions, searching from the given start. It returns 0 when
    // there is no match or the pattern is empty.
    EXPECT_EQ(PosAPartirDe("ab", "abcab", 1), 1);
    EXPECT_EQ(PosAPartirDe("ab", "abcab", 2), 4);
    EXPECT_EQ(PosAPartirDe("", "abcab", 1), 0);
    EXPECT_EQ(PosAPartirDe("x", "abcab", 1), 0);
    EXPECT_EQ(EscolherValor(true, 1, 2), 1);
    EXPECT_EQ(EscolherValor(false, QString("a"), QString("b")), "b");
}

TEST(FuncoesFiscais, DocumentosPeloValidador) {
    // CNPJ and CPF accept punctuation. ValidarCNPJouCPF accepts bare digits of either kind and
    // refuses empty text.
    EXPECT_TRUE(CNPJValido("34.128.745/0001-52"));
    EXPECT_FALSE(CNPJValido("34.128.745/0001-53"));
    EXPECT_TRUE(CPFValido("529.982.247-25"));
    EXPECT_TRUE(ValidarCNPJouCPF("34128745000152"));
    EXPECT_TRUE(ValidarCNPJouCPF("52998224725"));
    EXPECT_FALSE(ValidarCNPJouCPF(""));
    // GTIN is checked on its last digit: 7 passes, 8 fails.
    EXPECT_TRUE(ValidarGTIN("7891000315507"));
    EXPECT_FALSE(ValidarGTIN("7891000315508"));
}
