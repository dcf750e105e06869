/*
 * Tests how TVzBoleto loads beneficiary, bank, account and title data from INI text or an INI
 * file, and how it writes results back out. They also cover the INI that GravarArqIni writes after
 * a CNAB return is read, and how EnviarBoleto uses a test registration service. The fixture pins
 * the component's clock to 14/03/2025 09:45. Dates filled in when the INI gives none, and the name
 * of the registration log, are therefore fixed values the tests can assert. Every test but one
 * uses the fixture's own boleto, so any bank or titles set earlier in a test carry into later
 * calls.
 */
#include "boleto/VzBoleto.h"

#include "platform/core/ArquivoIni.h"
#include "platform/core/Excecoes.h"
#include "testsupport/ImpressaoQt.h"
#include "testsupport/InstalacaoTeste.h"
#include "boleto/testsupport/RetornoCNABTeste.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <functional>

namespace {

// Erro runs the action and returns the message of any EVeloraErro it throws, or an empty string
// when nothing is thrown. A whole error check then fits in one EXPECT_EQ. Any other exception type
// passes through and fails the test.
QString Erro(const std::function<void()>& acao) {
    try {
        acao();
    } catch (const EVeloraErro& e) {
        return e.Mensagem();
    }
    return {};
}

struct IniTest : ::testing::Test {
    TInstalacaoTeste instalacao{false};
    QTemporaryDir pasta;
    TVzBoleto boleto;
    // agora is injected through SetRelogio in the constructor. DataDocumento falls back to it,
    // DataProcessamento copies it, and the log name in EnviarBoletoPeloRegistroOnline is built
    // from it.
    const QDateTime agora{QDate(2025, 3, 14), QTime(9, 45)};

    IniTest() {
        boleto.SetRelogio([this] { return agora; });
    }
};

// The beneficiary INI shared by several tests, with LF line endings. CNAB=0 is expected to select
// the c240 layout, and VersaoArquivo=89 the file layout version. There is no key for the batch
// version, so the 42 asserted below comes from the component, not the INI.
const QString IniBradesco = QStringLiteral(R"([Cedente]
TipoPessoa=1
Nome=Comércio Ltda
CNPJCPF=11222333000181
CodigoCedente=1234567
CONVENIO=4455
RespEmis=1
[Banco]
Numero=237
CNAB=0
VersaoArquivo=89
[Conta]
Conta=12345
DigitoConta=6
Agencia=1234
DigitoAgencia=5
)");

// The INI values come back normalised. The CNPJ digits come back with punctuation, and Conta=12345
// is zero-padded to seven characters ("0012345"). RespEmis=1 becomes tbBancoEmite, and an INI with
// no title section leaves the list empty.
TEST_F(IniTest, CedenteBancoEContaDoIni) {
    EXPECT_TRUE(boleto.LerArqIni(IniBradesco));
    EXPECT_EQ(boleto.Banco().TipoCobranca(), TVzTipoCobranca::cobBradesco);
    EXPECT_EQ(boleto.LayoutRemessa(), TVzLayoutRemessa::c240);
    EXPECT_EQ(boleto.Banco().LayoutVersaoArquivo(), 89);
    EXPECT_EQ(boleto.Banco().LayoutVersaoLote(), 42);
    const TVzCedente& c = boleto.Cedente();
    EXPECT_EQ(c.Nome(), QStringLiteral("Comércio Ltda"));
    EXPECT_EQ(c.CNPJCPF(), QStringLiteral("11.222.333/0001-81"));
    EXPECT_EQ(c.ResponEmissao(), TVzResponEmissao::tbBancoEmite);
    EXPECT_EQ(c.Convenio(), QStringLiteral("4455"));
    EXPECT_EQ(c.Conta(), QStringLiteral("0012345"));
    EXPECT_EQ(c.Agencia(), QStringLiteral("1234"));
    EXPECT_EQ(c.ContaDigito(), QStringLiteral("6"));
    EXPECT_EQ(boleto.ListadeBoletos().Count(), 0);

    // Without a CNAB key the layout in use stays; IndiceVz wins over the number.
    EXPECT_TRUE(boleto.LerArqIni(QStringLiteral("[Banco]\r\nNumero=237\r\nIndiceVz=1\r\n")));
    EXPECT_EQ(boleto.LayoutRemessa(), TVzLayoutRemessa::c240);
    EXPECT_EQ(boleto.Banco().TipoCobranca(), TVzTipoCobranca::cobBancoDoBrasil);
    // A bank number the component does not serve makes LerArqIni throw, not return false.
    EXPECT_EQ(Erro([&] { boleto.LerArqIni(QStringLiteral("[Banco]\nNumero=643\n")); }),
              QStringLiteral("Banco não definido ou não implementado no VzBoleto!"));
}

// Titles are read from [Titulo1], [Titulo2] and so on, and numbering stops at the first gap, so
// [Titulo4] after [Titulo2] is not read (2 titles). A lone [Titulo] is read as one title. A
// [Titulo1] with no NumeroDocumento next to a [Titulo] still gives one title.
TEST_F(IniTest, SecoesDeTitulos) {
    struct Caso {
        const char* nome;
        QString ini;
        int titulos;
    } casos[] = {
        {"Titulo1 e Titulo2",
         QStringLiteral(
             "[Titulo1]\nNumeroDocumento=A\n[Titulo2]\nNumeroDocumento=B\n[Titulo4]\nNumeroDocumento=D\n"),
         2},
        {"Titulo sozinho", QStringLiteral("[Titulo]\nNumeroDocumento=A\n"), 1},
        {"Titulo1 sem número", QStringLiteral("[Titulo1]\nValorDocumento=1\n[Titulo]\nNumeroDocumento=A\n"),
         1},
    };
    for (const Caso& c : casos) {
        // Each case uses a fresh component whose bank is set directly, so no [Banco] section is
        // needed and no titles carry over between cases.
        TVzBoleto b;
        b.Banco().SetTipoCobranca(TVzTipoCobranca::cobBradesco);
        EXPECT_TRUE(b.LerArqIni(c.ini)) << c.nome;
        EXPECT_EQ(b.ListadeBoletos().Count(), c.titulos) << c.nome;
    }

    // The fixture's boleto has no bank yet, so a title section makes it throw, and no title is
    // kept from the failed read.
    EXPECT_EQ(Erro([&] { boleto.LerArqIni(QStringLiteral("[Titulo1]\nNumeroDocumento=A\n")); }),
              QStringLiteral("Banco não definido ou não implementado no VzBoleto!"));
    EXPECT_EQ(boleto.ListadeBoletos().Count(), 0);
}

TEST_F(IniTest, CamposDoTitulo) {
    // Worked cases follow. "1.234,56" uses Brazilian separators and gives 1234.56.
    // DiasDeProtesto=5 with Vencimento 10/04 gives DataProtesto 15/04. Titulo2 gives DataProtesto
    // 20/04 instead, so its days are derived as 10. The [NFe] sections are not numbered per title,
    // and every title receives both of them.
    const QString ini = IniBradesco + QStringLiteral(R"([Titulo1]
NumeroDocumento=NF-10
Mensagem=Não receber após 30 dias|Juros de 1% ao mês
Vencimento=10/04/2025
DataDocumento=data ruim
Especie=DM
Carteira= 9
NossoNumero=123
ValorDocumento=1.234,56
Sacado.NomeSacado=José da Silva
Sacado.CNPJCPF=529.982.247-25
Sacado.CEP=13015-904
Instrucao1=6
DiasDeProtesto=5
ValorMoraJuros=0,5
PercentualMulta=2
CodigoMoraJuros=1
Aceite=0
[Titulo2]
NumeroDocumento=NF-11
Sacado.CNPJCPF=12.abc.345/01de-35
DataProtesto=20/04/2025
Vencimento=10/04/2025
[Titulo3]
NumeroDocumento=NF-12
[NFe1]
ChaveNFe=35250311222333000181550010000000101000000100
NumNFe=10
ValorNFe=1234,56
EmissaoNFe=05/03/2025
[NFe2]
ChaveNFe=35250311222333000181550010000000111000000110
)");
    ASSERT_TRUE(boleto.LerArqIni(ini));
    const TListadeBoletos& lista = boleto.ListadeBoletos();
    ASSERT_EQ(lista.Count(), 3);
    const TVzTitulo& t = lista[0];
    // Mensagem is split on '|' into separate lines.
    EXPECT_EQ(t.Mensagem(), (QStringList{QStringLiteral("Não receber após 30 dias"),
                                         QStringLiteral("Juros de 1% ao mês")}));
    EXPECT_EQ(t.Vencimento(), QDate(2025, 4, 10));
    // "data ruim" is not a date, so DataDocumento falls back to the clock's date, not to an
    // invalid date.
    EXPECT_EQ(t.DataDocumento(), agora.date());
    EXPECT_EQ(t.DataProcessamento(), agora);
    // Carteira " 9" is trimmed and zero-padded to two digits. NossoNumero "123" is padded to
    // eleven digits.
    EXPECT_EQ(t.Carteira(), QStringLiteral("09"));
    EXPECT_EQ(t.NossoNumero(), QStringLiteral("00000000123"));
    EXPECT_EQ(t.ValorDocumento(), Currency::Parse(QStringLiteral("1234.56")));
    EXPECT_EQ(t.Sacado().NomeSacado, QStringLiteral("José da Silva"));
    // Punctuation is removed from the payer's CPF and CEP. Pessoa has no key in the INI and stays
    // pOutras even though eleven digits were given.
    EXPECT_EQ(t.Sacado().CNPJCPF, QStringLiteral("52998224725"));
    EXPECT_EQ(t.Sacado().CEP, QStringLiteral("13015904"));
    EXPECT_EQ(t.Sacado().Pessoa, TVzPessoa::pOutras);
    // Instrucao1 "6" is padded to two characters with a leading space, not a zero.
    EXPECT_EQ(t.Instrucao1(), QStringLiteral(" 6"));
    EXPECT_EQ(t.DiasDeProtesto(), 5);
    EXPECT_EQ(t.DataProtesto(), QDate(2025, 4, 15));
    EXPECT_EQ(t.ValorMoraJuros(), Currency::Parse(QStringLiteral("0.5")));
    EXPECT_EQ(t.PercentualMulta(), 2);
    // CodigoMoraJuros=1 becomes cjTaxaMensal and Aceite=0 becomes atSim. When these keys are
    // missing, as in Titulo2, the values are cjIsento and atNao.
    EXPECT_EQ(t.CodigoMoraJuros(), TVzCodigoJuros::cjTaxaMensal);
    EXPECT_EQ(t.Aceite(), TVzAceiteTitulo::atSim);
    EXPECT_EQ(t.CodigoMora(), QStringLiteral("1"));
    EXPECT_EQ(t.CodigoGeracao(), QStringLiteral("2"));
    // With no LocalPagamento key, the title takes the bank's own text.
    EXPECT_EQ(t.LocalPagamento(), boleto.Banco().LocalPagamento());

    // A CNPJ of letters keeps them, in capitals.
    EXPECT_EQ(lista[1].Sacado().CNPJCPF, QStringLiteral("12ABC34501DE35"));
    EXPECT_EQ(lista[1].DataProtesto(), QDate(2025, 4, 20));
    EXPECT_EQ(lista[1].DiasDeProtesto(), 10);
    EXPECT_EQ(lista[1].Aceite(), TVzAceiteTitulo::atNao);
    EXPECT_EQ(lista[1].CodigoMoraJuros(), TVzCodigoJuros::cjIsento);
    // All three titles, including Titulo3 with only a document number, hold the same two NFe
    // entries. [NFe2] gives just a key, and its ChaveNFe is still read.
    for (int i = 0; i < lista.Count(); ++i) {
        ASSERT_EQ(lista[i].ListaDadosNFe().size(), 2u) << i;
        EXPECT_EQ(lista[i].ListaDadosNFe()[0].NumNFe, QStringLiteral("10"));
        EXPECT_EQ(lista[i].ListaDadosNFe()[0].EmissaoNFe, QDate(2025, 3, 5));
        EXPECT_EQ(lista[i].ListaDadosNFe()[1].ChaveNFe,
                  QStringLiteral("35250311222333000181550010000000111000000110"));
    }
}

// LerArqIni takes either a path to an existing file or INI text.
TEST_F(IniTest, ArquivoIniInformadoPeloNome) {
    const QString arquivo = pasta.filePath(QStringLiteral("boletos.ini"));
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(IniBradesco.toUtf8());
    f.close();
    EXPECT_TRUE(boleto.LerArqIni(arquivo));
    EXPECT_EQ(boleto.Cedente().Nome(), QStringLiteral("Comércio Ltda"));

    const QString faltando = pasta.filePath(QStringLiteral("faltando.ini"));
    // A path that does not exist is reported as a missing file, with its full name.
    EXPECT_EQ(Erro([&] { boleto.LerArqIni(faltando); }),
              QStringLiteral("Arquivo: %1 não encontrado.").arg(faltando));
    // An empty string, two lines with no section, and a single 300-character line are each refused
    // with the invalid-INI message, not the missing-file one.
    for (const QString& invalido :
         {QString(), QStringLiteral("linha 1\nlinha 2"), QString(300, QLatin1Char('a'))})
        EXPECT_EQ(Erro([&] { boleto.LerArqIni(invalido); }),
                  QStringLiteral("String INI informada não é válida."));
}

// GravarArqIni writes Retorno.ini into the given folder after a return has been read. It merges
// into an existing file instead of replacing it. Sections and keys it does not write (Outros,
// Observacao) survive. A stale key in a title section it rewrites (MotivoRejeicao4) is removed,
// and a title section beyond the returned titles (Titulo3) is deleted.
TEST_F(IniTest, GravarArqIniDepoisDeUmRetorno) {
    using namespace RetornoCNABTeste;
    ASSERT_TRUE(boleto.LerArqIni(IniBradesco));
    TCedenteRetorno cedente;
    TTituloRetorno pago;
    pago.nossoNumero = QStringLiteral("123");
    pago.numeroDocumento = QStringLiteral("NF-1");
    pago.ocorrencia = 6;
    pago.vencimento = QDate(2025, 3, 10);
    pago.valor = Currency::Parse(QStringLiteral("150.5"));
    pago.valorPago = pago.valor;
    TTituloRetorno recusado = pago;
    recusado.ocorrencia = 3;
    // The reasons field is read two characters at a time: 08, 09, 10, then blanks. MotivoRejeicao1
    // and MotivoRejeicao3 below hold the texts of 08 and 10.
    recusado.motivos = QStringLiteral("080910    ");

    // An earlier run left a third title, a fourth reason and a section of its own.
    const QString anterior = pasta.filePath(QStringLiteral("Retorno.ini"));
    QFile f(anterior);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[Outros]\r\nChave=mantida\r\n[Titulo2]\r\nMotivoRejeicao4=velho\r\nObservacao=mantida\r\n"
            "[Titulo3]\r\nNumeroDocumento=velho\r\n");
    f.close();

    // The bytes are a CNAB 400 return for the two titles, read from memory through a QBuffer, not
    // from a file.
    QByteArray bytes = Arquivo(Retorno400(cedente, {pago, recusado}));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    boleto.LerRetorno(&buffer);
    boleto.GravarArqIni(pasta.path(), {});

    TArquivoIni ini(anterior);
    EXPECT_EQ(ini.LerTexto(QStringLiteral("Outros"), QStringLiteral("Chave")), QStringLiteral("mantida"));
    EXPECT_EQ(ini.LerTexto(QStringLiteral("CEDENTE"), QStringLiteral("CNPJCPF")),
              QStringLiteral("11.222.333/0001-81"));
    EXPECT_EQ(ini.LerInteiro(QStringLiteral("BANCO"), QStringLiteral("Numero")), 237);
    // IndiceVz is written beside Numero. Its value 5 for Bradesco differs from the 1 that selected
    // Banco do Brasil in the first test.
    EXPECT_EQ(ini.LerInteiro(QStringLiteral("BANCO"), QStringLiteral("IndiceVz")), 5);
    EXPECT_EQ(ini.LerTexto(QStringLiteral("CONTA"), QStringLiteral("Conta")), QStringLiteral("0012345"));
    EXPECT_EQ(ini.LerTexto(QStringLiteral("Titulo1"), QStringLiteral("NossoNumero")),
              QStringLiteral("00000000123"));
    // Money is written with a comma and two decimals (150.5 becomes "150,50"), and dates as
    // dd/MM/yyyy. A title with no credit date gets 30/12/1899.
    EXPECT_EQ(ini.LerTexto(QStringLiteral("Titulo1"), QStringLiteral("ValorDocumento")),
              QStringLiteral("150,50"));
    EXPECT_EQ(ini.LerTexto(QStringLiteral("Titulo1"), QStringLiteral("Vencimento")),
              QStringLiteral("10/03/2025"));
    EXPECT_EQ(ini.LerTexto(QStringLiteral("Titulo1"), QStringLiteral("DataCredito")),
              QStringLiteral("30/12/1899"));
    EXPECT_EQ(ini.LerTexto(QStringLiteral("Titulo1"), QStringLiteral("CodTipoOcorrencia")),
              QStringLiteral("toRetornoLiquidado"));
    EXPECT_EQ(ini.LerTexto(QStringLiteral("Titulo1"), QStringLiteral("DescricaoTipoOcorrencia")),
              QStringLiteral("06-Liquidação Normal"));
    EXPECT_EQ(ini.LerTexto(QStringLiteral("Titulo2"), QStringLiteral("CodTipoOcorrencia")),
              QStringLiteral("toRetornoRegistroRecusado"));
    EXPECT_EQ(ini.LerTexto(QStringLiteral("Titulo2"), QStringLiteral("MotivoRejeicao1")),
              QStringLiteral("Nosso numero inválido"));
    EXPECT_EQ(ini.LerTexto(QStringLiteral("Titulo2"), QStringLiteral("MotivoRejeicao3")),
              QStringLiteral("Carteira inválida"));
    EXPECT_FALSE(ini.ExisteValor(QStringLiteral("Titulo2"), QStringLiteral("MotivoRejeicao4")));
    EXPECT_EQ(ini.LerTexto(QStringLiteral("Titulo2"), QStringLiteral("Observacao")),
              QStringLiteral("mantida"));
    EXPECT_FALSE(ini.ExisteSecao(QStringLiteral("Titulo3")));

    // Read back, the file gives the same titles.
    TVzBoleto outro;
    outro.Banco().SetTipoCobranca(TVzTipoCobranca::cobBradesco);
    ASSERT_TRUE(outro.LerArqIni(anterior));
    ASSERT_EQ(outro.ListadeBoletos().Count(), 2);
    EXPECT_EQ(outro.ListadeBoletos()[0].ValorDocumento(), Currency::Parse(QStringLiteral("150.5")));
    EXPECT_EQ(outro.ListadeBoletos()[1].NossoNumero(), QStringLiteral("00000000123"));
}

// An online registration standing in for a bank's web service.
class TRegistroTeste : public TVzRegistroOnline {
public:
    bool falhar = false;
    // Enviar gives one reply per title, with messages numbered from 1. Only the second reply
    // carries a TituloRet with a document and a value of 20. When falhar is set, it throws before
    // filling any reply, and the code and message methods return the failure values.
    bool Enviar(TVzBoleto& boleto, std::vector<TVzRetornoRegistroWeb>& retornos) override {
        if (falhar) throw EVeloraErro(QStringLiteral("falha de comunicação"));
        for (int i = 0; i < boleto.ListadeBoletos().Count(); ++i) {
            TVzRetornoRegistroWeb r;
            r.Cod_Retorno = QStringLiteral("0");
            r.Msg_Retorno = QStringLiteral("Registrado %1").arg(i + 1);
            r.Header.Operacao = TOperacao::tpInclui;
            r.IDBoleto.Nosso_Numero = boleto.ListadeBoletos()[i].NossoNumero();
            if (i == 1) {
                r.TituloRet.Numero_Documento = QStringLiteral("NF-2");
                r.TituloRet.Valor = Currency(20);
            }
            retornos.push_back(r);
        }
        return true;
    }
    QString CodigoRetorno() const override { return falhar ? QStringLiteral("401") : QStringLiteral("0"); }
    QString MensagemRetorno() const override { return falhar ? QStringLiteral("Não autorizado") : QString(); }
};

TEST_F(IniTest, EnviarBoletoPeloRegistroOnline) {
    // The checks run in order: an empty title list first, then a missing registration service. The
    // second message starts with "Erro: " and an empty code.
    EXPECT_EQ(Erro([&] { boleto.EnviarBoleto(); }), QStringLiteral("Lista de Boletos está vazia"));
    ASSERT_TRUE(
        boleto.LerArqIni(IniBradesco + QStringLiteral("[Titulo1]\nNumeroDocumento=NF-1\nNossoNumero=1\n"
                                                      "[Titulo2]\nNumeroDocumento=NF-2\nNossoNumero=2\n")));
    EXPECT_EQ(Erro([&] { boleto.EnviarBoleto(); }),
              QStringLiteral("Erro: \r\nNenhum serviço de registro online foi configurado."));

    auto registro = std::make_unique<TRegistroTeste>();
    // A reference is kept before ownership moves into the component, so the test can still switch
    // falhar on the live service.
    TRegistroTeste& servico = *registro;
    boleto.SetRegistroOnline(std::move(registro));
    const QString pastaLog = pasta.filePath(QStringLiteral("log/registro"));
    boleto.Configuracoes().Arquivos.LogRegistro = true;
    boleto.Configuracoes().Arquivos.PathGravarRegistro = pastaLog;
    EXPECT_TRUE(boleto.EnviarBoleto());
    ASSERT_EQ(boleto.ListaRetornoWeb().size(), 2u);

    // The log name comes from the fixed clock: "ret" followed by ddMMyyhhmm, so 14/03/25 09:45
    // gives ret1403250945.txt.
    TArquivoIni log(pastaLog + QStringLiteral("/ret1403250945.txt"));
    EXPECT_EQ(log.LerTexto(QStringLiteral("REGISTRO1"), QStringLiteral("Msg_Retorno")),
              QStringLiteral("Registrado 1"));
    EXPECT_EQ(log.LerTexto(QStringLiteral("REGISTRO2"), QStringLiteral("Msg_Retorno")),
              QStringLiteral("Registrado 2"));
    // The unnumbered sections keep the last reply.
    EXPECT_EQ(log.LerTexto(QStringLiteral("ID_BOLETO"), QStringLiteral("Nosso_Numero")),
              QStringLiteral("00000000002"));
    EXPECT_EQ(log.LerTexto(QStringLiteral("HEADER"), QStringLiteral("Operacao")),
              QStringLiteral("INCLUI_BOLETO"));
    EXPECT_EQ(log.LerTexto(QStringLiteral("CONSULTA_BOLETO"), QStringLiteral("Valor")),
              QStringLiteral("20,00"));

    servico.falhar = true;
    // The failure message joins the service's code, its message and the exception text with CRLF,
    // and the earlier replies are cleared.
    EXPECT_EQ(Erro([&] { boleto.EnviarBoleto(); }),
              QStringLiteral("Erro: 401\r\nNão autorizado\r\nfalha de comunicação"));
    EXPECT_TRUE(boleto.ListaRetornoWeb().empty());

    // Without a folder the reply log goes to the program's own folder.
    servico.falhar = false;
    boleto.EnviarBoleto();
    // Given empty arguments, GravarIniRetornoWeb writes Retorno_Registro.ini under the test
    // installation's Binarios folder.
    boleto.GravarIniRetornoWeb({}, {});
    EXPECT_TRUE(QFile::exists(instalacao.Raiz() + QStringLiteral("/Binarios/Retorno_Registro.ini")));
}

} // namespace
