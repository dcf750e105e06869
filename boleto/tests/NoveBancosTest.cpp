// What every bank's remittance and return files must hold, run over the nine banks the program serves.
// Each bank's own test keeps only what is its own.
#include "RetornoDaRemessa.h"

#include "boleto/VzBoleto.h"
#include "boleto/testsupport/ArquivoCNABTeste.h"
#include "boleto/testsupport/BoletoTeste.h"

#include "platform/core/PaginaCodigo.h"
#include "platform/core/Validador.h"

#include <QBuffer>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// How a bank's return reader gives back the nosso número of a title, in the bank's own form (leading
// zeros aside).
enum class TNossoNumeroLido {
    DoTitulo,         // the title's own number, without check digit
    DaRemessa,        // the remittance's field, check digits included
    DaRemessaSemDigito, // the remittance's field without its last (check) digit
};

// The positions a return reader takes a field from.
struct TPosicoes {
    int inicio, fim;
};

struct TBancoSuite {
    const char* nome;
    TVzTipoCobranca tipo;
    int numero;
    const char* carteira;
    bool cnab240; // Mercantil takes CNAB 400 only
    TNossoNumeroLido lido400, lido240;
    // Where the reader takes the nosso número: the first detail (CNAB 400), the first segment T (CNAB 240).
    TPosicoes nossoNumero400, nossoNumero240;
    // Mercantil's returns are read with the base's code tables, which name no occurrence.
    bool ocorrencias = true;
};

void PrintTo(const TBancoSuite& b, std::ostream* os) {
    *os << b.nome;
}

using L = TNossoNumeroLido;
// clang-format off
const TBancoSuite Bancos[] = {
    {"Bradesco", TVzTipoCobranca::cobBradesco, 237, "09", true, L::DoTitulo, L::DoTitulo, {71, 81}, {46, 56}},
    {"BancoDoBrasil", TVzTipoCobranca::cobBancoDoBrasil, 1, "17", true, L::DoTitulo, L::DoTitulo, {69, 73}, {44, 48}},
    {"Caixa", TVzTipoCobranca::cobCaixaEconomica, 104, "RG", true, L::DoTitulo, L::DoTitulo, {59, 73}, {42, 56}},
    {"Itau", TVzTipoCobranca::cobItau, 341, "109", true, L::DoTitulo, L::DoTitulo, {63, 70}, {41, 48}},
    {"Mercantil", TVzTipoCobranca::cobBancoMercantil, 389, "11", false, L::DaRemessaSemDigito, L::DoTitulo, {71, 76}, {0, 0},
     false},
    {"Santander", TVzTipoCobranca::cobSantander, 33, "101", true, L::DoTitulo, L::DaRemessa, {63, 69}, {41, 53}},
    {"Sicredi", TVzTipoCobranca::cobSicred, 748, "1", true, L::DaRemessa, L::DaRemessaSemDigito, {48, 62}, {38, 45}},
    {"Sicoob", TVzTipoCobranca::cobBancoob, 756, "1", true, L::DoTitulo, L::DoTitulo, {63, 73}, {40, 46}},
    {"Banrisul", TVzTipoCobranca::cobBanrisul, 41, "1", true, L::DaRemessa, L::DoTitulo, {63, 72}, {38, 45}},
};
// clang-format on

QString SemZerosAEsquerda(const QString& numero) {
    const qsizetype i = numero.indexOf(QRegularExpression(QStringLiteral("[^0]")));
    return i < 0 ? QString() : numero.mid(i);
}

// A payer whose name loses its accents in a file that removes them.
const QString Pagador = QStringLiteral("São José da Conceição");

struct NoveBancos : ::testing::TestWithParam<TBancoSuite> {
    TVzBoleto boleto;

    NoveBancos() {
        BoletoTeste::PrepararBanco(boleto, GetParam().tipo);
        for (int i = 1; i <= 3; ++i) {
            TVzTitulo& t = BoletoTeste::AdicionarTitulo(boleto, i, QString::fromLatin1(GetParam().carteira));
            t.Sacado().NomeSacado = Pagador;
            t.Mensagem().append(QStringLiteral("Instrução %1 – não receber após 30 dias").arg(i));
        }
    }

    std::vector<TVzLayoutRemessa> Layouts() const {
        if (GetParam().cnab240) return {TVzLayoutRemessa::c400, TVzLayoutRemessa::c240};
        return {TVzLayoutRemessa::c400};
    }

    // The bank's return to this run's remittance, every title settled.
    QStringList RetornoDoBanco(TVzLayoutRemessa layout) {
        return RetornoDaRemessa::Retorno(
            GetParam().tipo, layout,
            RetornoDaRemessa::TitulosDaRemessa(GetParam().tipo, layout, Remessa(layout, true)));
    }

    // Reads a return damaged at `linha`, field `inicio`-`fim`, with a new boleto of the bank: the reading
    // stops with the line, the positions and the field named (`nome`, when given), quoting the field and
    // ending with `fim`; no title is kept.
    void ConferirRecusa(TVzLayoutRemessa layout, const QStringList& danificado, int linha, int inicio,
                        int fim, const QString& nome, const char* final) {
        TVzBoleto leitor;
        BoletoTeste::PrepararBanco(leitor, GetParam().tipo);
        leitor.SetLayoutRemessa(layout);
        leitor.SetLeCedenteRetorno(true);
        const QString erro =
            ArquivoCNABTeste::Erro([&] { ArquivoCNABTeste::LerRetorno(leitor, danificado); });
        const QString onde =
            inicio == fim ? QStringLiteral("Linha %1, posição %2 (").arg(linha).arg(inicio)
                          : QStringLiteral("Linha %1, posições %2-%3 (").arg(linha).arg(inicio).arg(fim);
        EXPECT_TRUE(erro.contains(onde + (nome.isEmpty() ? QString() : nome + QLatin1Char(')'))))
            << erro.toStdString();
        const QString texto = danificado[linha - 1].mid(inicio - 1, fim - inicio + 1);
        EXPECT_TRUE(
            erro.endsWith(QStringLiteral("): '") + texto + QStringLiteral("' ") + QString::fromUtf8(final)))
            << erro.toStdString();
        EXPECT_EQ(leitor.ListadeBoletos().Count(), 0);
    }

    // The file's lines; each must end with CR LF.
    QList<QByteArray> Remessa(TVzLayoutRemessa layout, bool semAcentos) {
        boleto.SetLayoutRemessa(layout);
        boleto.SetRemoveAcentosArqRemessa(semAcentos);
        QBuffer b;
        b.open(QIODevice::WriteOnly);
        boleto.GerarRemessaStream(1, b);
        const QByteArray bytes = b.data();
        QList<QByteArray> r;
        for (qsizetype i = 0; i < bytes.size();) {
            const qsizetype fim = bytes.indexOf("\r\n", i);
            if (fim < 0) {
                ADD_FAILURE() << "última linha sem CR LF";
                break;
            }
            r.append(bytes.mid(i, fim - i));
            i = fim + 2;
        }
        return r;
    }
};

QString Banco3(int numero) {
    return QString::number(numero).rightJustified(3, QLatin1Char('0'));
}

QByteArray Campo(const QByteArray& linha, int inicio, int fim) {
    return linha.mid(inicio - 1, fim - inicio + 1);
}

int Numero(const QByteArray& linha, int inicio, int fim) {
    return Campo(linha, inicio, fim).toInt();
}

// Every record has its layout's width, holds no control character, and with the accents removed nothing
// but printable ASCII. Where a record carries the payer's name upper-cased, no letter in it stays lower
// case ("SaO JOSe" was the fault): the name is either as typed or all capitals.
TEST_P(NoveBancos, RegistrosComLarguraECaracteresDoLayout) {
    for (TVzLayoutRemessa layout : Layouts()) {
        const int largura = layout == TVzLayoutRemessa::c240 ? 240 : 400;
        for (bool semAcentos : {false, true}) {
            SCOPED_TRACE(testing::Message() << largura << (semAcentos ? " sem acentos" : " com acentos"));
            const QList<QByteArray> linhas = Remessa(layout, semAcentos);
            ASSERT_GE(linhas.size(), 5);
            for (const QByteArray& linha : linhas) {
                EXPECT_EQ(linha.size(), largura) << linha.constData();
                for (char c : linha) {
                    const auto b = static_cast<unsigned char>(c);
                    EXPECT_TRUE(b >= 32 && b != 127) << int(b) << " em " << linha.constData();
                    if (semAcentos) {
                        EXPECT_LT(b, 127) << linha.constData();
                    }
                }
                const QString texto = PaginaCodigo::DeWindows1252(linha);
                const QString nomes[] = {QStringLiteral("São José da Conceição"),
                                         QStringLiteral("Sao Jose da Conceicao")};
                const qsizetype onde = texto.indexOf(QStringLiteral("jos"), 0, Qt::CaseInsensitive);
                if (onde < 4) continue;
                const QString nome = texto.mid(onde - 4, Pagador.size());
                const bool comoDigitado = nome == nomes[0] || nome == nomes[1];
                EXPECT_TRUE(comoDigitado || nome == nome.toUpper()) << nome.toStdString();
                if (semAcentos && !comoDigitado) {
                    EXPECT_EQ(nome, QStringLiteral("SAO JOSE DA CONCEICAO"));
                }
            }
        }
    }
}

// CNAB 400: header first, trailer last, records numbered 1, 2, 3 ... at 395-400. CNAB 240: file header,
// batch header, batch trailer whose count (18-23) is the batch's records, file trailer with one batch
// and every record counted.
TEST_P(NoveBancos, CabecalhosETrailersContamOsRegistros) {
    for (TVzLayoutRemessa layout : Layouts()) {
        const QList<QByteArray> l = Remessa(layout, false);
        const int n = int(l.size());
        if (layout == TVzLayoutRemessa::c400) {
            SCOPED_TRACE("CNAB 400");
            EXPECT_TRUE(l.first().startsWith("01REMESSA")) << l.first().constData();
            EXPECT_EQ(l.last().at(0), '9');
            EXPECT_EQ(Numero(l.first(), 77, 79), GetParam().numero);
            for (int i = 0; i < n; ++i)
                EXPECT_EQ(Numero(l[i], 395, 400), i + 1) << l[i].constData();
            continue;
        }
        SCOPED_TRACE("CNAB 240");
        for (const QByteArray& linha : l)
            EXPECT_EQ(Numero(linha, 1, 3), GetParam().numero);
        EXPECT_EQ(Campo(l[0], 8, 8), "0");
        EXPECT_EQ(Campo(l[1], 8, 8), "1");
        EXPECT_EQ(Campo(l[n - 2], 8, 8), "5");
        EXPECT_EQ(Campo(l[n - 1], 8, 8), "9");
        for (int i = 2; i < n - 2; ++i) {
            EXPECT_EQ(Campo(l[i], 8, 8), "3");
            EXPECT_EQ(Numero(l[i], 9, 13), i - 1) << "sequência no lote";
        }
        EXPECT_EQ(Numero(l[n - 2], 18, 23), n - 2) << "registros do lote";
        EXPECT_EQ(Numero(l[n - 1], 18, 23), 1) << "lotes";
        EXPECT_EQ(Numero(l[n - 1], 24, 29), n) << "registros do arquivo";
    }
}

// The round trip: the bank's return to the remittance, every title settled, gives back each title the
// remittance sent with its nosso número, document number, due date and value, so that the program finds
// the receivable the bank paid.
TEST_P(NoveBancos, RetornoDaRemessaDevolveCadaTitulo) {
    const TBancoSuite& banco = GetParam();
    for (TVzLayoutRemessa layout : Layouts()) {
        SCOPED_TRACE(layout == TVzLayoutRemessa::c240 ? "CNAB 240" : "CNAB 400");
        const auto remetidos = RetornoDaRemessa::TitulosDaRemessa(banco.tipo, layout, Remessa(layout, true));
        ASSERT_EQ(remetidos.size(), 3u);
        TVzBoleto leitor;
        BoletoTeste::PrepararBanco(leitor, banco.tipo);
        leitor.SetLayoutRemessa(layout);
        leitor.SetLeCedenteRetorno(true);
        const QStringList retorno = RetornoDaRemessa::Retorno(banco.tipo, layout, remetidos);
        const QString erro = ArquivoCNABTeste::Erro([&] { ArquivoCNABTeste::LerRetorno(leitor, retorno); });
        ASSERT_EQ(erro, QString()) << retorno.join(QLatin1Char('\n')).toStdString();
        const TListadeBoletos& lidos = leitor.ListadeBoletos();
        ASSERT_EQ(lidos.Count(), 3);
        for (int i = 0; i < 3; ++i) {
            const TVzTitulo& enviado = boleto.ListadeBoletos()[i];
            const TVzTitulo& lido = lidos[i];
            SCOPED_TRACE(enviado.NumeroDocumento().toStdString());
            const QString remetido = remetidos[size_t(i)].nossoNumero.trimmed();
            const TNossoNumeroLido forma = layout == TVzLayoutRemessa::c240 ? banco.lido240 : banco.lido400;
            const QString nossoNumero = forma == L::DoTitulo    ? enviado.NossoNumero()
                                        : forma == L::DaRemessa ? remetido
                                                                : remetido.chopped(1);
            EXPECT_EQ(SemZerosAEsquerda(lido.NossoNumero().trimmed()), SemZerosAEsquerda(nossoNumero));
            if (banco.ocorrencias) {
                EXPECT_EQ(lido.OcorrenciaOriginal().Tipo(), TVzTipoOcorrencia::toRetornoLiquidado);
            }
            EXPECT_EQ(lido.NumeroDocumento().trimmed(), enviado.NumeroDocumento());
            EXPECT_EQ(lido.Vencimento(), enviado.Vencimento());
            EXPECT_EQ(lido.ValorDocumento(), enviado.ValorDocumento());
            EXPECT_EQ(lido.ValorRecebido(), enviado.ValorDocumento());
            EXPECT_EQ(lido.DataOcorrencia(), RetornoDaRemessa::DataPagamento);
            EXPECT_EQ(lido.DataCredito(), RetornoDaRemessa::DataCredito);
        }
    }
}

// Companies registered with a CNPJ of letters: the beneficiary, the payers and a guarantor. The remittance
// carries their fourteen characters wherever it carried a numeric CNPJ's fourteen digits (each kept as a
// company's), and is otherwise the same file; the bank's return with the beneficiary's CNPJ is the
// beneficiary's own. Before, the letters were dropped and the run refused ("não cabe", "só aceita
// dígitos"), a payer read as a person where its kind went by its digits, and the return refused.
TEST_P(NoveBancos, CNPJComLetrasOndeOLayoutTemOCNPJ) {
    const TBancoSuite& banco = GetParam();
    struct TCnpj {
        const char *numerico, *letras;
    };
    const TCnpj beneficiario{"11222333000181", "12ABC34501DE35"}, pagador{"11444777000161", "ZX9K7R2M000135"},
        avalista{"33000167000101", "AB1CD2EF000170"};
    const auto definir = [&](bool letras) {
        const auto escolha = [letras](const TCnpj& c) {
            return QString::fromLatin1(letras ? c.letras : c.numerico);
        };
        boleto.Cedente().SetCNPJCPF(escolha(beneficiario));
        for (int i = 0; i < boleto.ListadeBoletos().Count(); ++i) {
            TVzSacado& s = boleto.ListadeBoletos()[i].Sacado();
            s.Pessoa = TVzPessoa::pJuridica;
            // Typed in small letters: the capitals go to the file.
            s.CNPJCPF = letras ? Validador::FormatarCNPJ(escolha(pagador)).toLower() : escolha(pagador);
            TVzSacadoAvalista& a = s.SacadoAvalista;
            a.Pessoa = TVzPessoa::pJuridica;
            a.NomeAvalista = QStringLiteral("Garantidora SA");
            a.CNPJCPF = escolha(avalista);
            a.Logradouro = QStringLiteral("Rua do Comércio");
            a.Numero = QStringLiteral("20");
            a.Bairro = QStringLiteral("Centro");
            a.Cidade = QStringLiteral("Campinas");
            a.UF = QStringLiteral("SP");
            a.CEP = QStringLiteral("13010-100");
        }
    };
    for (TVzLayoutRemessa layout : Layouts()) {
        SCOPED_TRACE(layout == TVzLayoutRemessa::c240 ? "CNAB 240" : "CNAB 400");
        definir(false);
        QList<QByteArray> esperadas = Remessa(layout, true);
        definir(true);
        const QList<QByteArray> linhas = Remessa(layout, true);
        for (QByteArray& l : esperadas)
            for (const TCnpj& c : {beneficiario, pagador, avalista})
                l.replace(c.numerico, c.letras);
        ASSERT_EQ(linhas.size(), esperadas.size());
        for (qsizetype i = 0; i < linhas.size(); ++i)
            EXPECT_EQ(linhas[i].toStdString(), esperadas[i].toStdString()) << "linha " << i + 1;
        // Every layout holds the payer's registration in each title's record.
        EXPECT_GE(linhas.join('\n').count(pagador.letras), 3);

        // The bank's return to it, with the beneficiary's CNPJ where the bank writes one, reads as the
        // numeric company's return reads: checked against the beneficiary, or taken from the file (the CNPJ
        // whole).
        const QStringList retornoNumerico = RetornoDaRemessa::Retorno(
            banco.tipo, layout, RetornoDaRemessa::TitulosDaRemessa(banco.tipo, layout, linhas));
        struct TLido {
            QString erro, cnpj;
            int titulos;
        };
        const auto ler = [&](bool letras, bool doArquivo) {
            QStringList retorno = retornoNumerico;
            if (letras)
                for (QString& l : retorno)
                    l.replace(QLatin1String(beneficiario.numerico), QLatin1String(beneficiario.letras));
            TVzBoleto leitor;
            BoletoTeste::PrepararBanco(leitor, banco.tipo);
            leitor.Cedente().SetCNPJCPF(
                doArquivo ? QString()
                          : QString::fromLatin1(letras ? beneficiario.letras : beneficiario.numerico));
            leitor.SetLayoutRemessa(layout);
            leitor.SetLeCedenteRetorno(doArquivo);
            const QString erro =
                ArquivoCNABTeste::Erro([&] { ArquivoCNABTeste::LerRetorno(leitor, retorno); });
            return TLido{erro, leitor.Cedente().CNPJCPF(), leitor.ListadeBoletos().Count()};
        };
        for (bool doArquivo : {false, true}) {
            SCOPED_TRACE(doArquivo ? "beneficiário do arquivo" : "beneficiário conferido");
            const TLido numerico = ler(false, doArquivo), comLetras = ler(true, doArquivo);
            EXPECT_EQ(comLetras.erro, numerico.erro);
            EXPECT_EQ(comLetras.titulos, numerico.titulos);
            EXPECT_EQ(comLetras.cnpj, numerico.cnpj == QLatin1String("11.222.333/0001-81")
                                          ? QStringLiteral("12.ABC.345/01DE-35")
                                          : numerico.cnpj);
        }
    }
}

// A damaged field of a title in the bank's return stops the reading with the line, the positions and the
// field named, and no title is kept: a value in letters, with a sign or a letter among its digits (read as
// 0, negative or cut before), a due date of 31/02. CNAB 400: the title's value and due date in the first
// detail; CNAB 240: the amount paid in the first segment U and the due date in the first segment T.
TEST_P(NoveBancos, RetornoComCampoDanificadoRecusado) {
    const TBancoSuite& banco = GetParam();
    for (TVzLayoutRemessa layout : Layouts()) {
        const bool c240 = layout == TVzLayoutRemessa::c240;
        SCOPED_TRACE(c240 ? "CNAB 240" : "CNAB 400");
        const QStringList retorno = RetornoDoBanco(layout);
        // Santander's segment T has its due date four positions before the others'.
        const int vencimento = !c240 ? 147 : banco.tipo == TVzTipoCobranca::cobSantander ? 70 : 74;
        const struct {
            int linha, inicio;
            QString texto;
            const char* fim;
        } casos[] = {
            {c240 ? 4 : 2, c240 ? 78 : 153, c240 ? "ABCDEFGHIJKLMNO" : "ABCDEFGHIJKLM", "não é um número."},
            {c240 ? 4 : 2, c240 ? 78 : 153, c240 ? "-00000000004000" : "-000000004000", "não é um número."},
            {c240 ? 4 : 2, c240 ? 78 : 153, c240 ? "000000001x37900" : "00000001x3790", "não é um número."},
            {c240 ? 3 : 2, vencimento, c240 ? "31022025" : "310225", "não é uma data válida."},
        };
        for (const auto& c : casos) {
            SCOPED_TRACE(c.texto.toStdString());
            QStringList danificado = retorno;
            danificado[c.linha - 1].replace(c.inicio - 1, c.texto.size(), c.texto);
            ConferirRecusa(layout, danificado, c.linha, c.inicio, c.inicio + int(c.texto.size()) - 1, {},
                           c.fim);
        }
    }
}

// A money, date or nosso-número field is all digits or all blanks: a blank that cuts its digits, at either
// end or among them, or a letter in the nosso número stops the reading with the line, the positions and
// the field named, and no title is kept. Before, "000000001500 " read as 15,00 (the digits before the
// blank), a date with a blank as another day, and a nosso número as its digits run together or as zeros.
// CNAB 400: the title's value, due date and nosso número in the first detail; CNAB 240: the amount paid in
// the first segment U, the due date and the nosso número in the first segment T.
TEST_P(NoveBancos, RetornoComBrancoEntreDigitosRecusado) {
    const TBancoSuite& banco = GetParam();
    for (TVzLayoutRemessa layout : Layouts()) {
        const bool c240 = layout == TVzLayoutRemessa::c240;
        SCOPED_TRACE(c240 ? "CNAB 240" : "CNAB 400");
        const QStringList retorno = RetornoDoBanco(layout);
        const int detalhe = c240 ? 3 : 2;
        const TPosicoes valor = c240 ? TPosicoes{78, 92} : TPosicoes{153, 165};
        // Santander's segment T has its due date four positions before the others'.
        const TPosicoes vencimento = !c240                                         ? TPosicoes{147, 152}
                                     : banco.tipo == TVzTipoCobranca::cobSantander ? TPosicoes{70, 77}
                                                                                   : TPosicoes{74, 81};
        const TPosicoes nossoNumero = c240 ? banco.nossoNumero240 : banco.nossoNumero400;
        const struct {
            const char* caso;
            int linha;
            TPosicoes campo;
            int posicao;
            QChar troca;
            const char* nome; // nullptr: the bank's own name of the value
            const char* fim;
        } casos[] = {
            {"valor sem o último dígito", c240 ? 4 : 2, valor, valor.fim, u' ', nullptr, "não é um número."},
            {"valor sem o primeiro dígito", c240 ? 4 : 2, valor, valor.inicio, u' ', nullptr,
             "não é um número."},
            {"vencimento sem o último dígito", detalhe, vencimento, vencimento.fim, u' ', "vencimento",
             "não é uma data válida."},
            {"vencimento sem o primeiro dígito", detalhe, vencimento, vencimento.inicio, u' ', "vencimento",
             "não é uma data válida."},
            {"nosso número com um branco", detalhe, nossoNumero, nossoNumero.inicio + 2, u' ', "nosso número",
             "não é um número."},
            {"nosso número com uma letra", detalhe, nossoNumero, nossoNumero.inicio + 2, u'X', "nosso número",
             "não é um número."},
        };
        for (const auto& c : casos) {
            SCOPED_TRACE(c.caso);
            QStringList danificado = retorno;
            danificado[c.linha - 1][c.posicao - 1] = c.troca;
            ConferirRecusa(layout, danificado, c.linha, c.campo.inicio, c.campo.fim,
                           c.nome ? QString::fromUtf8(c.nome) : QString(), c.fim);
        }
    }
}

// A return file of the bank refused as a whole before any title is taken: a record of another width, a
// file cut before its trailer. A byte-order mark before the header is no damage.
TEST_P(NoveBancos, RetornoComRegistroDeOutraLarguraOuSemTrailerRecusado) {
    const TBancoSuite& banco = GetParam();
    for (TVzLayoutRemessa layout : Layouts()) {
        const bool c240 = layout == TVzLayoutRemessa::c240;
        const int largura = c240 ? 240 : 400;
        QString header(largura, QLatin1Char('0'));
        if (c240) {
            header.replace(0, 3, Banco3(banco.numero));
            header[142] = QLatin1Char('2');
        } else {
            header.replace(0, 9, QStringLiteral("02RETORNO"));
            header.replace(76, 3, Banco3(banco.numero));
        }
        const QString detalhe = QString(largura, QLatin1Char('0')).replace(0, 1, QStringLiteral("1"));
        QString trailer = QString(largura, QLatin1Char('9'));
        if (c240) trailer.replace(0, 3, Banco3(banco.numero));
        const struct {
            const char* caso;
            QStringList linhas;
            const char* mensagem;
        } casos[] = {
            {"399", {header, detalhe.left(largura - 1), trailer},
             "Linha 2: o registro tem %1 posições; no layout CNAB%2 cada registro tem %2."},
            {"401", {header, detalhe + QLatin1Char('0'), trailer},
             "Linha 2: o registro tem %1 posições; no layout CNAB%2 cada registro tem %2."},
            {"200", {header, detalhe.left(200), trailer},
             "Linha 2: o registro tem %1 posições; no layout CNAB%2 cada registro tem %2."},
            {"sem trailer", {header, detalhe, detalhe},
             "O arquivo de retorno termina na linha 3 sem o registro trailer: o arquivo está incompleto."},
        };
        for (const auto& c : casos) {
            SCOPED_TRACE(testing::Message() << largura << ' ' << c.caso);
            boleto.SetLeCedenteRetorno(true);
            const QString erro = ArquivoCNABTeste::Erro([&] { ArquivoCNABTeste::LerRetorno(boleto, c.linhas); });
            const int tamanho = int(c.linhas.at(1).size());
            QString esperado = QString::fromUtf8(c.mensagem);
            if (esperado.contains(QLatin1Char('%'))) esperado = esperado.arg(tamanho).arg(largura);
            EXPECT_EQ(erro, esperado);
            EXPECT_EQ(boleto.ListadeBoletos().Count(), 0);
        }
    }
}

// A damaged return file whose fields all still read stops at the record where it is damaged, with the
// line, the positions and the field named, and no title is kept: a detail repeated, a trailer in the
// middle of the file, a record whose type is damaged (a CNAB 240 U lost with the amount paid), a batch or
// file count that is not the records', a record of another bank or batch, an occurrence code in letters,
// a nosso número one digit short (Sicredi's read as another number). Before, each was read without a word.
TEST_P(NoveBancos, RetornoComRegistroForaDoLugarRecusado) {
    const TBancoSuite& banco = GetParam();
    for (TVzLayoutRemessa layout : Layouts()) {
        const bool c240 = layout == TVzLayoutRemessa::c240;
        SCOPED_TRACE(c240 ? "CNAB 240" : "CNAB 400");
        const QStringList retorno = RetornoDoBanco(layout);
        const auto trocar = [&](int linha, int inicio, const QString& texto) {
            QStringList l = retorno;
            l[linha - 1].replace(inicio - 1, texto.size(), texto);
            return l;
        };
        const auto inserir = [&](int linha, const QString& registro) {
            QStringList l = retorno;
            l.insert(linha - 1, registro);
            return l;
        };
        // The records of a CNAB 400 file numbered again in their new order.
        const auto numerar = [](QStringList l) {
            for (qsizetype i = 0; i < l.size(); ++i)
                l[i].replace(394, 6, QString::number(i + 1).rightJustified(6, QLatin1Char('0')));
            return l;
        };
        const TPosicoes nossoNumero = c240 ? banco.nossoNumero240 : banco.nossoNumero400;
        const int detalhe = c240 ? 3 : 2;
        const QString nosso =
            retorno[detalhe - 1].mid(nossoNumero.inicio - 1, nossoNumero.fim - nossoNumero.inicio + 1);
        const QString nossoCurto =
            (nosso.trimmed().mid(1) + QString(nosso.size(), QLatin1Char(' '))).left(nosso.size());
        const QString nomeBanco = boleto.Banco().Nome();
        struct TCaso {
            const char* caso;
            QStringList linhas;
            int linha, inicio, fim;
            const char* nome;
            QString final;
        };
        std::vector<TCaso> casos;
        if (!c240) {
            casos = {
                {"detalhe repetido", inserir(3, retorno[1]), 3, 395, 400, "sequência do registro",
                 QStringLiteral("não é a sequência 000003 desta linha.")},
                {"trailer no meio", numerar(inserir(3, retorno.last())), 3, 1, 1, "tipo de registro",
                 QStringLiteral("é um trailer no meio do arquivo.")},
                {"registro que não é detalhe", trocar(3, 1, QStringLiteral("2")), 3, 1, 1, "tipo de registro",
                 QStringLiteral("não é um registro de detalhe do %1.").arg(nomeBanco)},
                {"ocorrência em letras", trocar(2, 109, QStringLiteral("AB")), 2, 109, 110, "ocorrência",
                 QStringLiteral("não é um número.")},
            };
        } else {
            casos = {
                {"tipo de registro danificado", trocar(4, 8, QStringLiteral("4")), 4, 8, 8,
                 "tipo de registro",
                 QStringLiteral("não é o tipo de registro esperado nesta linha (3 ou 5).")},
                {"trailer no meio", inserir(5, retorno.last()), 5, 8, 8, "tipo de registro",
                 QStringLiteral("não é o tipo de registro esperado nesta linha (3 ou 5).")},
                {"segmento repetido", inserir(4, retorno[2]), 4, 9, 13, "sequência do registro no lote",
                 QStringLiteral("não é a sequência 00002 deste registro no lote.")},
                {"segmento que não é letra", trocar(4, 14, QStringLiteral("1")), 4, 14, 14, "segmento",
                 QStringLiteral("não é um segmento.")},
                {"registros do lote", trocar(9, 18, QStringLiteral("000007")), 9, 18, 23,
                 "quantidade de registros do lote",
                 QStringLiteral("não é 8, a quantidade de registros do lote, nem 6, a de seus detalhes.")},
                {"lotes do arquivo", trocar(10, 18, QStringLiteral("000002")), 10, 18, 23,
                 "quantidade de lotes", QStringLiteral("não é 1, a quantidade de lotes do arquivo.")},
                {"registros do arquivo", trocar(10, 24, QStringLiteral("000011")), 10, 24, 29,
                 "quantidade de registros do arquivo",
                 QStringLiteral("não é 10, a quantidade de registros do arquivo.")},
                {"outro banco", trocar(4, 1, QStringLiteral("999")), 4, 1, 3, "banco",
                 QStringLiteral("não é o banco %1 do arquivo.").arg(Banco3(banco.numero))},
                {"outro lote", trocar(4, 4, QStringLiteral("0002")), 4, 4, 7, "lote",
                 QStringLiteral("não é o lote 0001 deste registro.")},
                // A number of the bank's own in the batch header is the number its details must carry.
                {"outro lote no header do lote", trocar(2, 4, QStringLiteral("9692")), 3, 4, 7, "lote",
                 QStringLiteral("não é o lote 9692 deste registro.")},
                {"lote em letras no header do lote", trocar(2, 4, QStringLiteral("000A")), 2, 4, 7, "lote",
                 QStringLiteral("não é o lote 0001 deste registro.")},
                {"lote do trailer do arquivo", trocar(10, 4, QStringLiteral("0002")), 10, 4, 7, "lote",
                 QStringLiteral("não é o lote 9999 nem o lote 0001 deste registro.")},
                {"ocorrência em letras", trocar(3, 16, QStringLiteral("XY")), 3, 16, 17, "ocorrência",
                 QStringLiteral("não é um número.")},
            };
            // Banks that read the line after a T as its U whatever it says.
            if (banco.tipo == TVzTipoCobranca::cobSicred || banco.tipo == TVzTipoCobranca::cobBanrisul)
                casos.push_back({"segmento U trocado", trocar(4, 14, QStringLiteral("V")), 4, 14, 14,
                                 "segmento", QStringLiteral("não é o segmento U do segmento T da linha 3.")});
        }
        casos.push_back({"nosso número com um dígito a menos",
                         trocar(detalhe, nossoNumero.inicio, nossoCurto), detalhe, nossoNumero.inicio,
                         nossoNumero.fim, "nosso número", QStringLiteral("não é um número.")});
        for (const TCaso& c : casos) {
            SCOPED_TRACE(c.caso);
            ConferirRecusa(layout, c.linhas, c.linha, c.inicio, c.fim, QString::fromUtf8(c.nome),
                           c.final.toUtf8().constData());
        }

        // A control character anywhere in a record, a free text field included.
        for (const char16_t controle : {u'\0', u'\x1b', u'\x7f'}) {
            SCOPED_TRACE(int(controle));
            QStringList danificado = retorno;
            danificado[detalhe - 1][c240 ? 159 : 49] = QChar(controle);
            TVzBoleto leitor;
            BoletoTeste::PrepararBanco(leitor, banco.tipo);
            leitor.SetLeCedenteRetorno(true);
            EXPECT_EQ(ArquivoCNABTeste::Erro([&] { ArquivoCNABTeste::LerRetorno(leitor, danificado); }),
                      QStringLiteral(
                          "Linha %1, posição %2: o caractere de código %3 não pertence a um registro CNAB.")
                          .arg(detalhe)
                          .arg(c240 ? 160 : 50)
                          .arg(int(controle)));
            EXPECT_EQ(leitor.ListadeBoletos().Count(), 0);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Bancos, NoveBancos, ::testing::ValuesIn(Bancos),
                         [](const auto& info) { return std::string(info.param.nome); });

} // namespace
