/*
 * The shared base of the bank layouts: defaults that a bank object overrides, built against the
 * selector TVzBanco, through which it reaches the boleto and its cedente. It turns a title into a
 * barcode, a digitable line and a nosso número check digit with one shared calculator, FModulo,
 * whose settings each method sets again before use. It writes CNAB 400 and 240 remittance records
 * through TRegistroCNAB at fixed positions. The 240 trailer reads the batch counters FQtdRegsLote,
 * FQtdRegsCobranca and FVlrRegsCobranca, then zeroes them, and it counts from remessa.size(), so
 * the header and every title must be appended before it. Occurrence codes come from the bank's
 * optional FTabelas, with fixed fallbacks when a bank has none.
 */
#include "VzBancoClass.h"

#include "RegistroCNAB.h"
#include "VzBanco.h"
#include "VzBoleto.h"
#include "VzTitulo.h"
#include "bancos/TabelasRetorno.h"

#include "platform/core/Datas.h"
#include "platform/core/Excecoes.h"
#include "platform/core/Formatos.h"
#include "platform/core/Texto.h"

#include <algorithm>
#include <array>

namespace {

// The day from which the due-date factor counts (factor 1000), and the length of its cycle.
const QDate BaseFatorVencimento(2000, 7, 3);
// The factor is the day count since the base, modulo this cycle, plus 1000. For example, the base
// day itself gives 1000, 8999 days later gives 9999, and 9000 days later gives 1000 again.
constexpr qint64 CicloFatorVencimento = 9000;

// A document species and its two-digit code in one layout's table.
struct TEspecie {
    const char* especie;
    const char* codigo;
};

// Looked up for CNAB 400 remittances; a species not in it makes EspecieDocToCodigo return the
// title's own text.
constexpr std::array<TEspecie, 9> Especies400 = {{
    {"DM", "01"},
    {"NP", "02"},
    {"NS", "03"},
    {"CS", "04"},
    {"REC", "05"},
    {"LC", "10"},
    {"ND", "11"},
    {"DS", "12"},
    {"OU", "99"},
}};

// Looked up for CNAB 240 remittances; a species not in it makes EspecieDocToCodigo return "99".
constexpr std::array<TEspecie, 25> Especies240 = {{
    {"CH", "01"},  {"DM", "02"},  {"DMI", "03"}, {"DS", "04"},  {"DSI", "05"}, {"DR", "06"},  {"LC", "07"},
    {"NCC", "08"}, {"NCE", "09"}, {"NCI", "10"}, {"NCR", "11"}, {"NP", "12"},  {"NPR", "13"}, {"TM", "14"},
    {"TS", "15"},  {"NS", "16"},  {"RC", "17"},  {"FAT", "18"}, {"ND", "19"},  {"AP", "20"},  {"ME", "21"},
    {"PC", "22"},  {"NF", "23"},  {"DD", "24"},  {"CPR", "25"},
}};

// `texto` without the blanks around it; one with a printable ASCII character at each end (a species, a
// code) as it stands.
QStringView Aparado(QStringView texto) {
    // Printable here means 0x21 to 0x7E, so a space or a control character at either end triggers
    // the trim.
    const auto imprimivel = [](QChar c) { return c.unicode() > 0x20 && c.unicode() < 0x7F; };
    // An empty view, or one already bounded by printable characters, is returned without calling
    // trimmed().
    if (texto.isEmpty() || (imprimivel(texto.front()) && imprimivel(texto.back()))) return texto;
    return texto.trimmed();
}

// Whether an ASCII `especie` is the table's `nome` in any case.
bool MesmaEspecieAscii(QStringView especie, const char* nome) {
    // Walks both strings together until either ends, and raises only a to z. For example, "dmi"
    // against "DMI" gives true, while "DM" against "DMI" stops at i 2 with nome[2] still 'I' and
    // gives false.
    qsizetype i = 0;
    for (; i < especie.size() && nome[i]; ++i) {
        const char16_t c = especie[i].unicode();
        if ((c >= 'a' && c <= 'z' ? c - 0x20 : c) != char16_t(nome[i])) return false;
    }
    return i == especie.size() && !nome[i];
}

// A linear scan that returns the code of the first matching species, or nullptr when none matches.
template <std::size_t N>
const char* CodigoEspecie(const std::array<TEspecie, N>& tabela, QStringView especie) {
    // The table's species are capitals: an ASCII species (nearly every one) is compared letter by letter,
    // anything else by Unicode's case folding.
    const bool ascii =
        std::all_of(especie.begin(), especie.end(), [](QChar c) { return c.unicode() < 0x80; });
    for (const TEspecie& e : tabela)
        if (ascii ? MesmaEspecieAscii(especie, e.especie)
                  : especie.compare(QLatin1String(e.especie), Qt::CaseInsensitive) == 0)
            return e.codigo;
    return nullptr;
}

// A number zero-filled to a width, refused when it does not fit.
QString Zerado(const QString& valor, int largura, const QString& campo) {
    // Builds a one-field record of the given width, so the value passes the same NumeroTexto rule
    // as inside a record; campo names the field for that rule.
    return TRegistroCNAB(largura).NumeroTexto(1, largura, valor, campo).Linha();
}

QString DataOuZeros(const QDate& data, const QString& mascara) {
    // An invalid date gives one '0' for each mask character; for example, a six-character mask
    // gives "000000".
    return data.isValid() ? Formatos::FormatarData(mascara, data) : QString(mascara.size(), QLatin1Char('0'));
}

} // namespace

TVzBancoClass::TVzBancoClass(TVzBanco& banco) : FVzBanco(banco) {}

TVzBancoClass::TVzBancoClass(TVzBanco& banco, int numero, int digito, const QString& nome)
    : FDigito(digito), FNome(nome), FNumero(numero), FVzBanco(banco) {}

TVzBancoClass::~TVzBancoClass() = default;

// The boleto is reached through the selector on each call; the bank object keeps only the selector
// reference.
TVzBoleto& TVzBancoClass::Boleto() const {
    return FVzBanco.VzBoleto();
}

const TVzCedente& TVzBancoClass::Cedente() const {
    return FVzBanco.VzBoleto().Cedente();
}

// TVzBanco::LocalPagamento falls back on this text while the caller has set none.
QString TVzBancoClass::MontarLocalPagamentoPadrao() const {
    return QStringLiteral("Pagar preferencialmente nas agencias do %1").arg(FNome);
}

QString TVzBancoClass::CalcularFatorVencimento(const QDate& vencimento) const {
    // Zero-padded to four digits, so a date that yields factor 0 gives "0000".
    return Texto::IntToStrZero(FatorVencimento(vencimento), 4);
}

int TVzBancoClass::FatorVencimento(const QDate& vencimento) {
    // An invalid date or the zero date gives factor 0.
    if (!vencimento.isValid() || Datas::EhDataZero(vencimento)) return 0;
    // The factor runs from 1000 to 9999 and starts again at 1000 (22/02/2025); dates before the first
    // cycle give 0.
    const qint64 d = BaseFatorVencimento.daysTo(vencimento) % CicloFatorVencimento;
    // C++'s % keeps the sign of daysTo, so an earlier date gives a negative d. For example, 10
    // days before the base gives 990, and the sum is clamped to 0 only from 1000 days before the
    // base on.
    return int(d + 1000 > 0 ? d + 1000 : 0);
}

QString TVzBancoClass::CalcularDigitoCodigoBarras(const QString& codigoBarras43) {
    // The 43 characters are expected to be ASCII digits; they go to the calculator as Latin-1
    // bytes.
    const QByteArray digitos = codigoBarras43.toLatin1();
    return QString(QLatin1Char(DigitoCodigoBarras(digitos.constData(), digitos.size())));
}

char TVzBancoClass::DigitoCodigoBarras(const char* digitos, qsizetype n) {
    FModulo.CalculoPadrao();
    FModulo.Calcular(digitos, n);
    const int digito = FModulo.DigitoFinal();
    // A result of 0, or of 10 and above, is written as '1', so the digit is always '1' to '9'. For
    // example, DigitoFinal 0 gives '1' and 7 gives '7'.
    return char('0' + (digito == 0 || digito >= 10 ? 1 : digito));
}

QString TVzBancoClass::FormatarMoraJuros(int largura, const TVzTitulo& titulo) const {
    // Decimal places are clamped to 0 through 4; the loop then drops 4 - casas trailing digits
    // from Raw. With casas 2 it divides by 100, so the value is rounded to 2 places before the
    // cut.
    const int casas = std::clamp(FCasasDecimaisMoraJuros, 0, 4);
    std::int64_t valor = titulo.ValorMoraJuros().RoundABNT(casas).Raw();
    for (int i = casas; i < 4; ++i)
        valor /= 10;
    return Zerado(QString::number(valor), largura, QStringLiteral("Juros de mora"));
}

QString TVzBancoClass::MontarDocumentoNossoNumero(const TVzTitulo& titulo) const {
    // Made in the same memory title after title: a remittance asks for one per title, and the text given
    // back is let go (CalcularDigitoVerificador) before the next.
    const QString &carteira = titulo.Carteira(), &nosso = titulo.NossoNumero();
    // The shared buffer is sized to carteira plus nosso número; for example, carteira "09" and
    // nosso "123" give "09123".
    FDocumentoNossoNumero.resize(carteira.size() + nosso.size());
    QChar* d = FDocumentoNossoNumero.data();
    std::copy(carteira.cbegin(), carteira.cend(), d);
    std::copy(nosso.cbegin(), nosso.cend(), d + carteira.size());
    return FDocumentoNossoNumero;
}

// Reads the digit of the last FModulo.Calcular, so it must follow a calculation.
// CalcularDigitoVerificador calls it that way.
QString TVzBancoClass::MontarDigitoNossoNumero() {
    return Texto::NumeroCurto(FModulo.DigitoFinal());
}

// Empty in the base, so MontarCodigoBarras throws for a bank that does not override this.
QString TVzBancoClass::MontarCampoLivre(const TVzTitulo&) {
    return {};
}

TVzNossoNumeroRemessa TVzBancoClass::MontarNossoNumeroRemessa(const TVzTitulo& titulo) {
    // When the bank emits, the number sent is all zeros at the bank's maximum length, with digit
    // "0", and no calculation is made.
    if (Cedente().ResponEmissao() == TVzResponEmissao::tbBancoEmite) {
        const int tamanho = CalcularTamMaximoNossoNumero(titulo.Carteira(), titulo.NossoNumero(), {});
        return {QString(tamanho, QLatin1Char('0')), QStringLiteral("0")};
    }
    const QString digito =
        titulo.NossoNumero().isEmpty() ? QStringLiteral("0") : CalcularDigitoVerificador(titulo);
    return {titulo.NossoNumero(), digito};
}

QString TVzBancoClass::GerarRegistroMensagem400(const TVzTitulo& titulo, int sequencia) {
    return MontarRegistroMensagem400(titulo, sequencia, false);
}

QString TVzBancoClass::MontarRegistroMensagem400(const TVzTitulo& titulo, int sequencia, bool maiusculas) {
    const QStringList& mensagem = titulo.Mensagem();
    if (mensagem.size() < 2) return {};
    const TVzCedente& cedente = Cedente();
    const TVzNossoNumeroRemessa nosso = MontarNossoNumeroRemessa(titulo);
    TRegistroCNAB r(400, maiusculas);
    r.Texto(1, 1, QStringLiteral("2"))
        .Texto(2, 81, mensagem.at(1))
        .Texto(82, 161, mensagem.value(2))
        .Texto(162, 241, mensagem.value(3))
        .Texto(242, 321, mensagem.value(4))
        .Zeros(322, 359)
        .Brancos(360, 366)
        .NumeroTexto(367, 369, titulo.Carteira(), QStringLiteral("Carteira"))
        .NumeroTexto(370, 374, cedente.Agencia(), QStringLiteral("Agência"))
        .NumeroTexto(375, 381, cedente.Conta(), QStringLiteral("Conta"))
        .Texto(382, 382, cedente.ContaDigito())
        .NumeroTexto(383, 393, nosso.Numero, QStringLiteral("Nosso número"))
        .Texto(394, 394, nosso.Digito)
        .Numero(395, 400, sequencia + 1, QStringLiteral("Sequência do registro"));
    // The record's own sequence is one past the number passed in.
    return r.Linha();
}

QString TVzBancoClass::EspecieDocToCodigo(const TVzTitulo& titulo) const {
    // Trimmed only for the lookup; the CNAB 400 fallback returns the untrimmed original.
    const QStringView especie = Aparado(titulo.EspecieDoc());
    if (Boleto().LayoutRemessa() == TVzLayoutRemessa::c240) {
        const char* codigo = CodigoEspecie(Especies240, especie);
        return Texto::CodigoCurto(codigo ? codigo : "99");
    }
    const char* codigo = CodigoEspecie(Especies400, especie);
    return codigo ? Texto::CodigoCurto(codigo) : titulo.EspecieDoc();
}

QString TVzBancoClass::TipoInscricaoSacadoToCodigo(const TVzTitulo& titulo) const {
    // Any person kind other than física or jurídica is coded "99".
    switch (titulo.Sacado().Pessoa) {
    case TVzPessoa::pFisica:
        return QStringLiteral("01");
    case TVzPessoa::pJuridica:
        return QStringLiteral("02");
    default:
        return QStringLiteral("99");
    }
}

// A value outside the three listed cases falls through to "0".
QString TVzBancoClass::TipoInscricaoAvalistaToCodigo(const TVzTitulo& titulo) const {
    switch (titulo.Sacado().SacadoAvalista.Pessoa) {
    case TVzPessoa::pFisica:
        return QStringLiteral("1");
    case TVzPessoa::pJuridica:
        return QStringLiteral("2");
    case TVzPessoa::pOutras:
        return QStringLiteral("9");
    }
    return QStringLiteral("0");
}

QString TVzBancoClass::CarteiraEnvioToCodigo(const TVzTitulo& titulo) const {
    // Only tceCedente gives "2"; every other value gives "1".
    return titulo.CarteiraEnvio() == TVzCarteiraEnvio::tceCedente ? QStringLiteral("2") : QStringLiteral("1");
}

QString TVzBancoClass::MontarInstrucaoProtesto(const TVzTitulo& titulo) const {
    // A four-character scratch record at position 1 receives a two-digit instruction followed by a
    // two-digit day count.
    TRegistroCNAB r(4);
    ColocarInstrucaoProtesto(r, 1, titulo, TipoOcorrenciaToCodRemessa(titulo.OcorrenciaOriginal().Tipo()));
    return r.Linha();
}

void TVzBancoClass::ColocarInstrucaoProtesto(TRegistroCNAB& r, int inicio, const TVzTitulo& titulo,
                                             QStringView movimento) const {
    const QDate& vencimento = titulo.Vencimento();
    // A date counts only when it is valid and either later than the due date or the due date is
    // invalid.
    const auto depois = [&](const QDate& d) {
        return d.isValid() && (!vencimento.isValid() || d > vencimento);
    };
    const auto codigo = [](const QString& instrucao, const QString& campo) {
        return Zerado(instrucao.trimmed(), 2, campo);
    };
    const auto dias = [&](const QDate& d, const QString& campo) {
        // Days from the due date to d; a negative count becomes 0 before zero-filling to two
        // digits.
        return Zerado(QString::number(std::max(Datas::DiasEntre(vencimento, d), 0)), 2, campo);
    };
    // Precedence: a protest date after the due date, then movement "31", then a write-off date
    // after the due date, and otherwise the two plain instruction codes.
    if (depois(titulo.DataProtesto())) {
        QString instrucao = codigo(titulo.Instrucao1(), QStringLiteral("Instrução 1"));
        // For example, Instrucao1 "0" fills to "00" and becomes "06"; with protest 5 days after
        // the due date the four characters are "0605".
        if (instrucao == QLatin1String("00")) instrucao = QStringLiteral("06");
        r.Texto(inicio, inicio + 3,
                instrucao + dias(titulo.DataProtesto(), QStringLiteral("Dias de protesto")));
        return;
    }
    // Movement "31" writes "9999" in both code and days; it is checked only when no protest date
    // applies.
    if (movimento == QLatin1String("31")) {
        r.Texto(inicio, inicio + 3, QStringLiteral("9999"));
        return;
    }
    if (depois(titulo.DataBaixa())) {
        r.Texto(inicio, inicio + 3,
                codigo(titulo.Instrucao2(), QStringLiteral("Instrução 2")) +
                    dias(titulo.DataBaixa(), QStringLiteral("Dias para baixa")));
        return;
    }
    // The usual case, once per title of a remittance: both codes straight into the record.
    r.NumeroTexto(inicio, inicio + 1, titulo.Instrucao1(), QStringLiteral("Instrução 1"))
        .NumeroTexto(inicio + 2, inicio + 3, titulo.Instrucao2(), QStringLiteral("Instrução 2"));
}

QString TVzBancoClass::CaracTituloToCodigo(const TVzTitulo& titulo) const {
    // Any characteristic not listed, simple ones included, is coded "1".
    switch (titulo.CaracTitulo()) {
    case TVzCaracTitulo::tcVinculada:
        return QStringLiteral("2");
    case TVzCaracTitulo::tcCaucionada:
        return QStringLiteral("3");
    case TVzCaracTitulo::tcDescontada:
        return QStringLiteral("4");
    case TVzCaracTitulo::tcVendor:
        return QStringLiteral("5");
    default:
        return QStringLiteral("1");
    }
}

QString TVzBancoClass::CodigoNegativacaoToCodigo(const TVzTitulo& titulo) const {
    switch (titulo.CodigoNegativacao()) {
    case TVzCodigoNegativacao::cnProtestarCorrido:
        return QStringLiteral("1");
    case TVzCodigoNegativacao::cnProtestarUteis:
        return QStringLiteral("2");
    case TVzCodigoNegativacao::cnNaoProtestar:
        return QStringLiteral("3");
    case TVzCodigoNegativacao::cnNegativar:
        return QStringLiteral("7");
    case TVzCodigoNegativacao::cnNaoNegativar:
        return QStringLiteral("8");
    case TVzCodigoNegativacao::cnNenhum:
        break;
    }
    // cnNenhum, and any value not matched above, give "0".
    return QStringLiteral("0");
}

QString TVzBancoClass::TipoDiasProtestoToCodigo(const TVzTitulo& titulo) const {
    switch (titulo.TipoDiasProtesto()) {
    case TVzTipoDiasIntrucao::diCorridos:
        return QStringLiteral("1");
    case TVzTipoDiasIntrucao::diUteis:
        return QStringLiteral("2");
    }
    // Any value other than diCorridos or diUteis gives "3".
    return QStringLiteral("3");
}

QString TVzBancoClass::AceiteToCodigo(const TVzTitulo& titulo) const {
    return titulo.Aceite() == TVzAceiteTitulo::atSim ? QStringLiteral("A") : QStringLiteral("N");
}

QString TVzBancoClass::CodigoMoraToCodigo(const TVzTitulo& titulo) const {
    // An explicit mora code from the title wins. Otherwise positive interest gives "2" when
    // monthly and "1" when not, and no interest gives "3".
    if (!titulo.CodigoMora().isEmpty()) return titulo.CodigoMora();
    if (titulo.ValorMoraJuros() > Currency()) {
        const bool mensal = titulo.CodigoMoraJuros() == TVzCodigoJuros::cjTaxaMensal ||
                            titulo.CodigoMoraJuros() == TVzCodigoJuros::cjValorMensal;
        return mensal ? QStringLiteral("2") : QStringLiteral("1");
    }
    return QStringLiteral("3");
}

QString TVzBancoClass::FormatarDataMoraJuros(const TVzTitulo& titulo, const QString& mascara) const {
    // The date is written only when there is interest; otherwise the mask becomes zeros.
    return DataOuZeros(titulo.ValorMoraJuros() > Currency() ? titulo.DataMoraJuros() : QDate(), mascara);
}

QString TVzBancoClass::CodigoDescontoToCodigo(const TVzTitulo& titulo) const {
    // Without a positive discount the code is "0" and the date is zeros, whatever TipoDesconto
    // says.
    if (titulo.ValorDesconto() <= Currency()) return QStringLiteral("0");
    return titulo.TipoDesconto() == TVzTipoDesconto::tdPercentualAteDataInformada ? QStringLiteral("2")
                                                                                  : QStringLiteral("1");
}

QString TVzBancoClass::FormatarDataDesconto(const TVzTitulo& titulo, const QString& mascara) const {
    return DataOuZeros(titulo.ValorDesconto() > Currency() ? titulo.DataDesconto() : QDate(), mascara);
}

QString TVzBancoClass::CodigoMultaToCodigo(const TVzTitulo& titulo) const {
    return titulo.PercentualMulta() > Currency() ? QStringLiteral("2") : QStringLiteral("0");
}

QString TVzBancoClass::FormatarDataMulta(const TVzTitulo& titulo, const QString& mascara) const {
    // Without a positive fine percentage the date is zeros. Otherwise the title's DataMulta is
    // used, or the day after the due date when none is set; for example, a due date on the 10th
    // gives the 11th.
    if (titulo.PercentualMulta() <= Currency()) return DataOuZeros(QDate(), mascara);
    const QDate data = titulo.DataMulta().isValid() ? titulo.DataMulta() : titulo.Vencimento().addDays(1);
    return DataOuZeros(data, mascara);
}

QString TVzBancoClass::ExtrairNossoNumeroRetorno(const TLinhaRetorno& linha) const {
    // Reading the full number uses the maximum length; otherwise the bank's return-file length is
    // used. The end position is inclusive, so CNAB 240 with length 10 reads 46 to 55.
    const int tamanho =
        Boleto().LerNossoNumeroCompleto() ? FTamanhoMaximoNossoNum : TamanhoNossoNumeroRetorno();
    const int inicio = PosicaoNossoNumeroRetorno();
    return linha.NossoNumero(inicio, inicio + tamanho - 1);
}

int TVzBancoClass::TamanhoContaRetorno() const {
    return FTamanhoConta;
}

int TVzBancoClass::PosicaoNossoNumeroRetorno() const {
    // Fixed start positions for each layout; banks with other layouts override these.
    return Boleto().LayoutRemessa() == TVzLayoutRemessa::c240 ? 46 : 71;
}

int TVzBancoClass::TamanhoNossoNumeroRetorno() const {
    return FTamanhoMaximoNossoNum;
}

int TVzBancoClass::PosicaoCarteiraRetorno() const {
    return Boleto().LayoutRemessa() == TVzLayoutRemessa::c240 ? 39 : 22;
}

QString TVzBancoClass::TipoInscricaoCedenteToCodigo() const {
    // Every inscription other than pFisica gives "2", empty included.
    return Cedente().TipoInscricao() == TVzPessoa::pFisica ? QStringLiteral("1") : QStringLiteral("2");
}

QString TVzBancoClass::ResponEmissaoToCodigo() const {
    // Responsibilities not listed, including cedente-emits, give "2".
    switch (Cedente().ResponEmissao()) {
    case TVzResponEmissao::tbBancoEmite:
        return QStringLiteral("1");
    case TVzResponEmissao::tbBancoReemite:
        return QStringLiteral("4");
    case TVzResponEmissao::tbBancoNaoReemite:
        return QStringLiteral("5");
    default:
        return QStringLiteral("2");
    }
}

QString TVzBancoClass::FormatarConvenio(int largura) const {
    return Zerado(Cedente().Convenio(), largura, QStringLiteral("Convênio"));
}

bool TVzBancoClass::ConvenioInformado() const {
    const QString& convenio = Cedente().Convenio();
    // True when any character is 1 to 9, so an empty or all-zero convenio counts as not given.
    return std::any_of(convenio.cbegin(), convenio.cend(), [](QChar c) { return c >= u'1' && c <= u'9'; });
}

QString TVzBancoClass::MontarCodigoEmpresa(int largura) const {
    return Zerado(Cedente().CodigoCedente(), largura, QStringLiteral("Código do cedente"));
}

// Only the first character of the cedente's digit is used; an empty digit becomes "0".
QString TVzBancoClass::MontarDigitoAgencia() const {
    const QString& d = Cedente().AgenciaDigito();
    return d.isEmpty() ? QStringLiteral("0") : d.left(1);
}

QString TVzBancoClass::MontarDigitoConta() const {
    const QString& d = Cedente().ContaDigito();
    return d.isEmpty() ? QStringLiteral("0") : d.left(1);
}

QString TVzBancoClass::MontarDigitoAgenciaConta() const {
    const QString& d = Cedente().DigitoVerificadorAgenciaConta();
    // Empty gives a blank rather than "0", unlike the two methods above.
    return d.isEmpty() ? QStringLiteral(" ") : d.left(1);
}

QString TVzBancoClass::MontarReservadoHeader240() const {
    // 20 + 20 + 29 = 69 characters, exactly filling positions 172 to 240 of the file header.
    return QString(20, QLatin1Char(' ')) + Texto::PreencherDireita(QStringLiteral("REMESSA-PRODUCAO"), 20) +
           QString(29, QLatin1Char(' '));
}

QString TVzBancoClass::MontarCodigoCedente240() const {
    // Empty in the base, so ColocarContaCedente240 writes the account, its digit and the combined
    // digit instead.
    return {};
}

QString TVzBancoClass::CalcularDigitoVerificador(const TVzTitulo& titulo) {
    // The calculator is reset to its standard rule first; a multiplier override of 0 or less keeps
    // the standard value.
    FModulo.CalculoPadrao();
    if (FModuloMultiplicadorInicial > 0) FModulo.SetMultiplicadorInicial(FModuloMultiplicadorInicial);
    if (FModuloMultiplicadorFinal > 0) FModulo.SetMultiplicadorFinal(FModuloMultiplicadorFinal);
    if (FModuloMultiplicadorAtual > 0) FModulo.SetMultiplicadorAtual(FModuloMultiplicadorAtual);
    // The text is built in the shared buffer that MontarDocumentoNossoNumero reuses.
    FModulo.Calcular(MontarDocumentoNossoNumero(titulo));
    return MontarDigitoNossoNumero();
}

int TVzBancoClass::CalcularTamMaximoNossoNumero(const QString&, const QString&, const QString&) {
    // The base ignores carteira, nosso número and convenio and returns the stored maximum.
    return FTamanhoMaximoNossoNum;
}

QString TVzBancoClass::TipoDescontoToString(TVzTipoDesconto tipo) const {
    // The enum's underlying number as decimal text.
    return QString::number(int(tipo));
}

const TTabelaOcorrencias* TVzBancoClass::TabelaOcorrencias() const {
    // FTabelas may be null; the lookups below then use their fixed fallbacks.
    return FTabelas ? FTabelas->ocorrencias : nullptr;
}

QString TVzBancoClass::TipoOcorrenciaToDescricao(TVzTipoOcorrencia tipo) const {
    const TTabelaOcorrencias* tabela = TabelaOcorrencias();
    if (!tabela) return {};
    // Goes from type to code text and back to a number; a code that is not numeric gives 0 to the
    // lookup.
    return tabela->Descricao(Boleto().LayoutRemessa(), TipoOCorrenciaToCod(tipo).toInt());
}

TVzTipoOcorrencia TVzBancoClass::CodOcorrenciaToTipo(int codigo) const {
    const TTabelaOcorrencias* tabela = TabelaOcorrencias();
    // With no table every code maps to toRemessaRegistrar.
    return tabela ? tabela->Tipo(Boleto().LayoutRemessa(), codigo) : TVzTipoOcorrencia::toRemessaRegistrar;
}

QString TVzBancoClass::TipoOCorrenciaToCod(TVzTipoOcorrencia tipo) const {
    const TTabelaOcorrencias* tabela = TabelaOcorrencias();
    return tabela ? tabela->Codigo(Boleto().LayoutRemessa(), tipo) : QString();
}

QString TVzBancoClass::CodMotivoRejeicaoToDescricao(TVzTipoOcorrencia, int) const {
    return {};
}

QString TVzBancoClass::CodMotivoRejeicaoToDescricao(TVzTipoOcorrencia, const QString&) const {
    return {};
}

QString TVzBancoClass::CompOcorrenciaOutrosDadosToDescricao(TVzComplementoOcorrenciaOutrosDados) const {
    return {};
}

QString TVzBancoClass::CompOcorrenciaOutrosDadosToCodigo(TVzComplementoOcorrenciaOutrosDados) const {
    return {};
}

TVzTipoOcorrencia TVzBancoClass::CodOcorrenciaToTipoRemessa(int codigo) const {
    if (!FTabelas) return TVzTipoOcorrencia::toRemessaRegistrar;
    return CamposRegistro::ComandoDoCodigo(FTabelas->comandos, codigo);
}

QString TVzBancoClass::TipoOcorrenciaToCodRemessa(TVzTipoOcorrencia tipo) const {
    // With no table every type maps to movement "01".
    if (!FTabelas) return QStringLiteral("01");
    return CodigoMovimento(FTabelas->movimentos, tipo, Boleto().LayoutRemessa() == TVzLayoutRemessa::c240,
                           FTabelas->febraban240);
}

QString TVzBancoClass::MontarCodigoBarras(const TVzTitulo& titulo) {
    const QString campoLivre = MontarCampoLivre(titulo);
    // Positions 20 to 44 must hold exactly 25 digits from the bank; anything else throws with the
    // bank's name and the text received.
    if (campoLivre.size() != 25 || !Texto::TextoNumerico(campoLivre))
        throw EVeloraErro(
            QStringLiteral("O campo livre do código de barras do banco %1 deve ter 25 dígitos: \"%2\"")
                .arg(FNome, campoLivre));
    TRegistroCNAB r(44);
    // Layout: bank 1 to 3, currency 4, check digit 5 (zero for now), factor 6 to 9, value 10 to
    // 19, campo livre 20 to 44.
    r.Numero(1, 3, FNumero, QStringLiteral("Número do banco"))
        .Texto(4, 4, QStringLiteral("9"))
        .Zeros(5, 5)
        .Numero(6, 9, FatorVencimento(titulo.Vencimento()), QStringLiteral("Fator de vencimento"))
        .Valor(10, 19, titulo.ValorDocumento(), QStringLiteral("Valor do documento"))
        .Texto(20, 44, campoLivre);
    // The check digit is worked out over the other 43 digits, in place: a barcode per boleto printed.
    char codigo[44];
    // sem is positions 1 to 4 and 6 to 44 (indices 0 to 3 and 5 to 43); the digit goes into index
    // 4.
    std::memcpy(codigo, r.Bytes().data(), sizeof codigo);
    char sem[43];
    std::memcpy(sem, codigo, 4);
    std::memcpy(sem + 4, codigo + 5, 39);
    codigo[4] = DigitoCodigoBarras(sem, 43);
    return QString::fromLatin1(codigo, 44);
}

QString TVzBancoClass::MontarCampoNossoNumero(const TVzTitulo& titulo) {
    return titulo.NossoNumero();
}

QString TVzBancoClass::MontarLinhaDigitavel(const QString& codigoBarras, const TVzTitulo&) {
    // Only a 44-digit barcode is accepted; any other text throws with the barcode quoted.
    if (codigoBarras.size() != 44 || !Texto::TextoNumerico(codigoBarras))
        throw EVeloraErro(QStringLiteral("Código de barras inválido: \"%1\"").arg(codigoBarras));
    char c[44];
    const QChar* u = codigoBarras.constData();
    for (int i = 0; i < 44; ++i)
        c[i] = char(u[i].unicode());
    // Set once for all three fields. FModulo keeps these settings afterwards, which is why other
    // methods reset it before use.
    FModulo.SetFormulaDigito(TVzCalcDigFormula::frModulo10);
    FModulo.SetMultiplicadorInicial(1);
    FModulo.SetMultiplicadorFinal(2);
    FModulo.SetMultiplicadorAtual(2);
    // "AAAAA.BBBBBD ": a field's digits, a dot after the fifth, its modulo 10 digit, a blank.
    char linha[54];
    char* p = linha;
    // Writes n + 3 characters per field: 5 digits, the dot, n - 5 digits, the check digit and a
    // blank. This gives 12 for field 1 and 13 for each of fields 2 and 3.
    const auto campo = [this, &p](const char* digitos, int n) {
        std::memcpy(p, digitos, 5);
        p[5] = '.';
        std::memcpy(p + 6, digitos + 5, std::size_t(n - 5));
        FModulo.Calcular(digitos, n);
        // Assumes DigitoFinal is a single digit under this modulo 10 setup.
        p[n + 1] = char('0' + FModulo.DigitoFinal());
        p[n + 2] = ' ';
        p += n + 3;
    };
    // Field 1 carries the currency code 9 itself, not barcode position 4.
    const char primeiro[9] = {c[0], c[1], c[2], '9', c[19], c[20], c[21], c[22], c[23]};
    // Field 1 is bank code, '9' and the first five campo livre digits (barcode indices 19 to 23).
    campo(primeiro, 9);
    // Fields 2 and 3 carry the remaining campo livre, barcode indices 24 to 33 and 34 to 43.
    campo(c + 24, 10);
    campo(c + 34, 10);
    *p++ = c[4];
    *p++ = ' ';
    // After the general check digit comes the factor and value, barcode indices 5 to 18: 38 + 2 +
    // 14 = 54 characters.
    std::memcpy(p, c + 5, 14);
    return QString::fromLatin1(linha, 54);
}

QString TVzBancoClass::MontarCampoCodigoCedente(const TVzTitulo&) const {
    const TVzCedente& c = Cedente();
    // For example, agência "1234", digit "5", conta "67890", digit "1" give "1234-5/67890-1".
    return c.Agencia() + QLatin1Char('-') + c.AgenciaDigito() + QLatin1Char('/') + c.Conta() +
           QLatin1Char('-') + c.ContaDigito();
}

QString TVzBancoClass::MontarCampoCarteira(const TVzTitulo& titulo) const {
    return titulo.Carteira();
}

void TVzBancoClass::GerarRegistroHeader400(int numeroRemessa, TRemessaCNAB& remessa) {
    const TVzCedente& cedente = Cedente();
    // The true flag is the record's maiusculas option, as in MontarRegistroMensagem400's
    // parameter.
    TRegistroCNAB r(400, true);
    r.Texto(1, 1, QStringLiteral("0"))
        .Texto(2, 2, QStringLiteral("1"))
        .Texto(3, 9, QStringLiteral("REMESSA"))
        .Texto(10, 11, QStringLiteral("01"))
        .Texto(12, 26, QStringLiteral("COBRANCA"))
        .Texto(27, 46, MontarCodigoEmpresa(20))
        .Texto(47, 76, cedente.Nome())
        .Numero(77, 79, FNumero, QStringLiteral("Número do banco"))
        .Texto(80, 94, FNome)
        .Data(95, 100, Boleto().Agora().date())
        .Brancos(101, 107)
        .TextoDireita(108, 110, FCodParametroMovimento)
        .Numero(111, 117, numeroRemessa, QStringLiteral("Número da remessa"))
        .Brancos(118, 394)
        .Numero(395, 400, 1, QStringLiteral("Sequência do registro"));
    remessa.append(r);
}

void TVzBancoClass::ColocarContaCedente240(TRegistroCNAB& registro, int inicio) const {
    // Fills 14 positions, from inicio to inicio + 13. A bank code takes all of them; otherwise the
    // layout is 12 for the account, 1 for the account digit and 1 for the combined digit.
    const QString codigo = MontarCodigoCedente240().trimmed();
    if (!codigo.isEmpty()) {
        registro.NumeroTexto(inicio, inicio + 13, codigo, QStringLiteral("Código do cedente"));
        return;
    }
    registro.NumeroTexto(inicio, inicio + 11, Cedente().Conta(), QStringLiteral("Conta"))
        .Texto(inicio + 12, inicio + 12, MontarDigitoConta())
        .Texto(inicio + 13, inicio + 13, MontarDigitoAgenciaConta());
}

void TVzBancoClass::GerarRegistroHeader240(int numeroRemessa, TRemessaCNAB& remessa) {
    TVzCedente& cedente = Boleto().Cedente();
    // Writes back to the cedente: an account digit "12" with no combined digit gives combined "2",
    // while MontarDigitoConta still writes "1".
    if (cedente.ContaDigito().size() > 1 && cedente.DigitoVerificadorAgenciaConta().trimmed().isEmpty())
        cedente.SetDigitoVerificadorAgenciaConta(cedente.ContaDigito().right(1));
    const QDateTime agora = Boleto().Agora();
    // Zero-filled to 20 and shared by both records.
    const QString convenio = FormatarConvenio(20);

    TRegistroCNAB arquivo(240);
    arquivo.Numero(1, 3, FNumero, QStringLiteral("Número do banco"))
        .Texto(4, 7, QStringLiteral("0000"))
        .Texto(8, 8, QStringLiteral("0"))
        .Brancos(9, 17)
        .Texto(18, 18, TipoInscricaoCedenteToCodigo())
        .Documento(19, 32, cedente.CNPJCPF(), QStringLiteral("CNPJ/CPF do cedente"))
        .Texto(33, 52, convenio)
        .NumeroTexto(53, 57, cedente.Agencia(), QStringLiteral("Agência"))
        .Texto(58, 58, MontarDigitoAgencia());
    // Account fields 59 to 72 in the file header and 60 to 73 in the batch header, one position
    // later as the document field is one longer.
    ColocarContaCedente240(arquivo, 59);
    arquivo.Texto(73, 102, cedente.Nome())
        .Texto(103, 132, FNome)
        .Brancos(133, 142)
        .Texto(143, 143, QStringLiteral("1"))
        .Data(144, 151, agora.date())
        .Texto(152, 157, agora.time().toString(QStringLiteral("HHmmss")))
        .Numero(158, 163, numeroRemessa, QStringLiteral("Número da remessa"))
        .Numero(164, 166, FLayoutVersaoArquivo, QStringLiteral("Versão do layout do arquivo"))
        .NumeroTexto(167, 171, FDensidadeGravacao, QStringLiteral("Densidade de gravação"))
        .Texto(172, 240, MontarReservadoHeader240());

    TRegistroCNAB lote(240);
    lote.Numero(1, 3, FNumero, QStringLiteral("Número do banco"))
        .Texto(4, 7, QStringLiteral("0001"))
        .Texto(8, 8, QStringLiteral("1"))
        .Texto(9, 9, QStringLiteral("R"))
        .Texto(10, 11, QStringLiteral("01"))
        .Brancos(12, 13)
        .Numero(14, 16, FLayoutVersaoLote, QStringLiteral("Versão do layout do lote"))
        .Brancos(17, 17)
        .Texto(18, 18, TipoInscricaoCedenteToCodigo())
        .Documento(19, 33, cedente.CNPJCPF(), QStringLiteral("CNPJ/CPF do cedente"))
        .Texto(34, 53, convenio)
        .NumeroTexto(54, 58, cedente.Agencia(), QStringLiteral("Agência"))
        .Texto(59, 59, MontarDigitoAgencia());
    ColocarContaCedente240(lote, 60);
    lote.Texto(74, 103, cedente.Nome())
        .Brancos(104, 183)
        .Numero(184, 191, numeroRemessa, QStringLiteral("Número da remessa"))
        .Data(192, 199, Boleto().Hoje())
        .Zeros(200, 207)
        .Brancos(208, 240);
    // Header and batch header form one list item; Continuar adds the batch to the item just
    // appended.
    remessa.append(arquivo);
    remessa.Continuar(lote);
}

// The base writes no CNAB 400 title records.
void TVzBancoClass::GerarRegistroTransacao400(const TVzTitulo&, TRemessaCNAB&) {}

// A layout without title records: each title is an empty item, counted as a title still (the trailer
// counts three records a title).
void TVzBancoClass::GerarRegistroTransacao240(const TVzTitulo&, TRemessaCNAB& remessa) {
    // An empty item is still counted by the 240 trailer.
    remessa.append(QString());
}

void TVzBancoClass::GerarRegistroTrailler400(TRemessaCNAB& remessa) {
    // The sequence is one past the item count, which treats each item as one record.
    TRegistroCNAB r(400, true);
    r.Texto(1, 1, QStringLiteral("9"))
        .Brancos(2, 394)
        .Numero(395, 400, remessa.size() + 1, QStringLiteral("Sequência do registro"));
    remessa.append(r);
}

void TVzBancoClass::GerarRegistroTrailler240(TRemessaCNAB& remessa) {
    // The counters belong to one batch: they start again at 0 whatever happens here.
    struct TZerarContadores {
        TVzBancoClass& banco;
        // Runs when the function leaves, after both appends or when a field throws.
        ~TZerarContadores() {
            banco.FQtdRegsLote = 0;
            banco.FQtdRegsCobranca = 0;
            banco.FVlrRegsCobranca = Currency();
        }
    } zerar{*this};
    // Three segments per title when the bank did not count its own: the list holds the headers item and
    // one item per title.
    if (FQtdRegsLote == 0) FQtdRegsLote = int(remessa.size()) * 3 - 3;

    TRegistroCNAB lote(240);
    lote.Numero(1, 3, FNumero, QStringLiteral("Número do banco"))
        .Texto(4, 7, QStringLiteral("0001"))
        .Texto(8, 8, QStringLiteral("5"))
        .Brancos(9, 17)
        .Numero(18, 23, FQtdRegsLote + 2, QStringLiteral("Quantidade de registros do lote"))
        .Numero(24, 29, FQtdRegsCobranca, QStringLiteral("Quantidade de títulos em cobrança"))
        .Valor(30, 46, FVlrRegsCobranca, QStringLiteral("Valor total dos títulos em cobrança"))
        .Zeros(47, 115)
        .Brancos(116, 240);

    TRegistroCNAB arquivo(240);
    arquivo.Numero(1, 3, FNumero, QStringLiteral("Número do banco"))
        .Texto(4, 7, QStringLiteral("9999"))
        .Texto(8, 8, QStringLiteral("9"))
        .Brancos(9, 17)
        .Numero(18, 23, 1, QStringLiteral("Quantidade de lotes"))
        .Numero(24, 29, FQtdRegsLote + 4, QStringLiteral("Quantidade de registros do arquivo"))
        .Zeros(30, 35)
        .Brancos(36, 240);
    // Batch trailer and file trailer form one item, as the headers do.
    remessa.append(lote);
    remessa.Continuar(arquivo);
}

QString TVzBancoClass::CalcularNomeArquivoRemessa(const TVzNomeReservado& reservado) const {
    const TVzBoleto& boleto = Boleto();
    // A name set by the user wins, passed through the boleto's own handling of the reserved names.
    if (!boleto.NomeArqRemessa().isEmpty()) return boleto.NomeArquivoRemessaInformado(reservado);
    const QString radical =
        boleto.PastaRemessa() + QStringLiteral("/cb") + boleto.Hoje().toString(QStringLiteral("ddMM"));
    // Tries folder/cbDDMM01.rem up to cbDDMM99.rem and takes the first one the boleto reports as
    // free; when all 99 are taken it throws naming the folder.
    for (int n = 1; n <= 99; ++n) {
        const QString candidato = radical + Texto::IntToStrZero(n, 2) + QStringLiteral(".rem");
        if (TVzBoleto::NomeRemessaLivre(candidato, reservado)) return candidato;
    }
    throw EVeloraErro(QStringLiteral("Não há nome livre para o arquivo de remessa do dia em:\r\n") +
                      boleto.PastaRemessa());
}
