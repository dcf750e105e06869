#include "nfe/issuing/EmissaoNFe.h"
#include "nfe/issuing/BaseDados.h"
#include "nfe/issuing/FrmGeraParcelaNFe.h"
#include "nfe/issuing/FrmNotaFiscal.h"
#include "nfe/issuing/FrmNotaFiscalEmitidas.h"
#include "nfe/issuing/NotaFiscal.h"
#include "nfe/issuing/NotasEmitidas.h"
#include "nfe/issuing/RotinasNFe.h"

#include "app/BaseDadosBase.h"
#include "app/Global.h"
#include "app/Parametros.h"
#include "app/Segredos.h"
#include "app/Sistema.h"
#include "app/configuracoes/FrmConfigurar.h"
#include "business/finance/BaixaTitulo.h"
#include "business/finance/TituloFinanceiro.h"
#include "business/reports/RelatoriosFaturamento.h"
#include "business/sales/GeracaoParcelas.h"
#include "business/tests/FinanceiroTeste.h"
#include "business/tests/ListagemTeste.h"
#include "nfe/document/FuncoesDFe.h"
#include "nfe/document/FuncoesFiscais.h"
#include "nfe/document/NFe.h"
#include "nfe/issuing/tests/VendaNFeTeste.h"
#include "nfe/transmission/NotasFiscais.h"
#include "nfe/transmission/WebServices.h"
#include "nfe/transmission/ssl/DFeSSL.h"
#include "nfe/transmission/tests/AmbienteSSL.h"
#include "nfe/transmission/tests/NotasFiscaisTeste.h"
#include "nfe/transmission/tests/SchemaArquivoTeste.h"
#include "nfe/transmission/webservices/EventoNFe.h"
#include "nfe/transmission/webservices/NFeInutilizacao.h"
#include "platform/core/Caminhos.h"
#include "platform/core/Excecoes.h"
#include "platform/core/Formatos.h"
#include "platform/db/Connection.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Dataset.h"
#include "platform/ui/Mensagens.h"
#include "platform/ui/VisualizacaoRelatorio.h"
#include "testsupport/AssinaturaXmlTeste.h"
#include "testsupport/AutorizacaoTeste.h"
#include "testsupport/BancoTeste.h"
#include "testsupport/FerramentasPdf.h"
#include "testsupport/MoedaTeste.h"
#include "testsupport/PkiTeste.h"
#include "testsupport/ServidorFirebird.h"
#include "testsupport/ServidorSmtpTeste.h"
#include "testsupport/app/SessaoTeste.h"
#include "testsupport/main/ProcessoFilho.h"
#include "testsupport/ui/MensageiroTeste.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <thread>
#include <tuple>

namespace {

QString S(const char* s) {
    return QString::fromUtf8(s);
}

// The XML folder failing while a send waits for its answer: once the batch has reached the authority the
// folder is moved away and a file takes its name (a rename works even as root). Put back on Devolver.
class TPastaXMLQueFalha {
public:
    TPastaXMLQueFalha() {
        QObject::connect(&FSonda, &QTimer::timeout, [this] {
            if (FTirada || TAutorizacaoTeste::Instancia().UltimoLote().isEmpty()) return;
            FTirada = true;
            Tirar();
        });
        FSonda.start(20);
    }
    void Devolver() {
        FSonda.stop();
        ASSERT_TRUE(QFile::remove(FPasta));
        if (QFileInfo(FGuardada).isDir()) {
            ASSERT_TRUE(QDir().rename(FGuardada, FPasta));
        } else {
            ASSERT_TRUE(QDir().mkpath(FPasta));
        }
    }
    bool Tirada() const { return FTirada; }
    const QString& Pasta() const { return FPasta; }

private:
    void Tirar() {
        if (QFileInfo(FPasta).isDir()) {
            ASSERT_TRUE(QDir().rename(FPasta, FGuardada));
        }
        QFile arquivo(FPasta);
        ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    }

    const QString FPasta = Caminhos::Caminho(QStringLiteral("NFE\\GERADAS"));
    const QString FGuardada = FPasta + QStringLiteral("-guardada");
    QTimer FSonda;
    bool FTirada = false;
};

// The key this invoice's number has when issued with this issue type (1 normal, 9 offline contingency) and
// the same code: the key of a send that went before its contingency issue, or after.
QString ChaveComEmissao(const QString& chave, int tpEmis) {
    const QDateTime mes(QDate(2000 + chave.mid(2, 2).toInt(), chave.mid(4, 2).toInt(), 1), QTime(0, 0));
    return MontarChaveAcesso(chave.left(2).toInt(), mes, chave.mid(6, 14), chave.mid(22, 3).toInt(),
                             chave.mid(25, 9).toInt(), tpEmis, chave.mid(35, 8).toInt());
}

// The company's stock of the products the test sales carry.
Currency EstoqueDosItensDaVenda() {
    return ConexaoSessao()
        .QueryValue(S("SELECT SUM(ESTOQUESALDO) FROM CAD_PRODUTOS WHERE EMPRESA=1 AND REFERENCIA IN "
                      "('CF-6X100', 'MART-27')"))
        .value<Currency>();
}

// The company issuing against the local tax authority with the test PKI's certificate, its mail on the
// test SMTP server, the invoice sequence at 41.
// The DANFE e-mailed last, written into `pasta`; empty when no mail brought one.
QString DANFEEnviado(const TServidorSmtpTeste& smtp, const QTemporaryDir& pasta) {
    const QList<TEmailRecebido> recebidas = smtp.Mensagens();
    if (recebidas.isEmpty() || recebidas.last().Anexos().size() < 2) return {};
    const QString pdf = pasta.filePath(S("danfe.pdf"));
    QFile f(pdf);
    if (!f.open(QIODevice::WriteOnly)) return {};
    f.write(recebidas.last().Anexos()[1].Conteudo);
    return pdf;
}

class EnvioNFe : public TSessaoDemo {
protected:
    void SetUp() override {
        TSessaoDemo::SetUp();
        GSistema->SetEmpresa(1);
        // The program reads the schemas from its install root.
        ASSERT_TRUE(QFile::link(S(VELORA_SCHEMAS_DIR), QDir(instalacao.Raiz()).filePath(S("SCHEMAS"))));
        TAutoridadeFiscalTeste::Instancia().Reiniciar();
        TAutorizacaoTeste::Instancia().Reiniciar();
        Con().ExecSQL(S("UPDATE CONFIG_PARAMETROS SET NFE_SEQUENCIA=41 WHERE EMPRESA=1"));
        Configurar(S("1"), S("SIM"));
        // The DANFE preview is closed as soon as it opens.
        QObject::connect(&fechaPreview, &QTimer::timeout, [this] {
            if (auto* d = qobject_cast<TJanelaVisualizacao*>(QApplication::activeModalWidget())) {
                ++previews;
                titulosPreview << d->windowTitle();
                d->reject();
            }
        });
        fechaPreview.start(20);
    }
    void Configurar(const QString& forma, const QString& email) {
        Con().ExecSQL(
            S("UPDATE CONFIG_PARAMETROS SET NFE_CERTIFICADO_LOCAL=:C, NFE_CERTIFICADO_SENHA=:S, "
              "NFE_AMBIENTE='1', NFE_FORMAEMISSAO=:F, NFE_ENVIAREMAIL=:E, EMAIL_SMTPHOST='127.0.0.1', "
              "EMAIL_SMTPPORTA=:P, EMAIL_USUARIO='nfe@velora.test', EMAIL_SSLTSL='NAO' WHERE EMPRESA=1"),
            {{S("C"), TPkiTeste::Instancia().ArquivoEmpresaPFX()},
             {S("S"), Segredos::Selar(QString::fromLatin1(TPkiTeste::Senha))},
             {S("F"), forma},
             {S("E"), email},
             {S("P"), smtp.Porta()}});
        CarregarParametros();
        dados = NovaBaseDados(Con());
    }
    // A seat's data module over its connection, its engine on the local authority (its services as the
    // table given).
    static std::unique_ptr<TBaseDados>
    NovaBaseDados(Connection& con,
                  const QString& servicos = TAutoridadeFiscalTeste::Instancia().TabelaServicos()) {
        auto d = std::make_unique<TBaseDados>(con);
        d->ReabrirParametros(1);
        d->VzNFe1.SSL().ArquivoCA = TPkiTeste::Instancia().ArquivoCA();
        d->VzNFe1.Configuracoes().WebServices().Params =
            QStringList{S("[NFe_SP_H]"), S("Usar=NFe_SVRS_H")} + servicos.split(QLatin1Char('\n'));
        return d;
    }
    // The company and its customer 2 moved to another state, the engine sending that state's invoices to
    // the local authority (the real table names each state's own address).
    struct TEstado {
        const char* uf;
        int codigoUF, cidade;
        const char *nomeCidade, *cepEmpresa, *ieEmpresa, *cepCliente, *ieCliente;
    };
    void MudarDeEstado(const TEstado& e) {
        const auto lugar = [&e](const char* cep, const char* ie) {
            return Params{{S("UF"), S(e.uf)},           {S("CUF"), e.codigoUF}, {S("CID"), e.cidade},
                          {S("NOME"), S(e.nomeCidade)}, {S("CEP"), S(cep)},     {S("IE"), S(ie)}};
        };
        Con().ExecSQL(
            S("UPDATE CONFIG_PARAMETROS SET UF=:UF, IDUF=:CUF, IDCIDADE=:CID, CIDADE=:NOME, CEP=:CEP, "
              "IE=:IE WHERE EMPRESA=1"),
            lugar(e.cepEmpresa, e.ieEmpresa));
        Con().ExecSQL(S("UPDATE CAD_CLIENTES SET UF=:UF, CODIGOUF=:CUF, IDCIDADE=:CID, NOMECIDADE=:NOME, "
                        "CEP=:CEP, RG_IE=:IE WHERE CODIGO=2"),
                      lugar(e.cepCliente, e.ieCliente));
        Configurar(S("1"), S("NAO"));
        dados = NovaBaseDados(Con(), S("[NFe_%1_H]\nUsar=NFe_SVRS_H\n").arg(S(e.uf)) +
                                         TAutoridadeFiscalTeste::Instancia().TabelaServicos());
    }
    static int NovaVenda(int forma = 0) { return NovaVendaNFeTeste(forma); }
    // The local authority's services with its batch service out of reach: a batch gets no answer, the
    // situation service answers.
    static QString ServicosSemAutorizacao() {
        const TAutoridadeFiscalTeste& a = TAutoridadeFiscalTeste::Instancia();
        return a.TabelaServicos().replace(a.Url(S("NFeAutorizacao4")),
                                          S("https://127.0.0.1:1/ws/NFeAutorizacao4"));
    }
    // A sale (a new one when none is given) sent from the issue screen while the batch service is out of
    // reach: no answer, its signed text stored and named. Its code; 0 when the send did not end so.
    int VendaEnviadaSemResposta(int venda = 0) {
        dados = NovaBaseDados(Con(), ServicosSemAutorizacao());
        if (venda == 0) venda = NovaVenda();
        const TResultadoEnvio r = Enviar(venda);
        EXPECT_EQ(r, TResultadoEnvio::SemResposta) << duplo->Textos().join('\n').toStdString();
        return r == TResultadoEnvio::SemResposta ? venda : 0;
    }
    // A new sale sent from the issue screen that the authority authorised while its answer was lost (the
    // receipt service out of reach, which this seat's engine keeps): held in contingency, its row holding the
    // key the authority holds. Its code; 0 when the send did not end so.
    int VendaAutorizadaSemResposta() {
        const TAutoridadeFiscalTeste& a = TAutoridadeFiscalTeste::Instancia();
        TAutorizacaoTeste::Instancia().ProgramarSincronoComoAssincrono(true);
        dados =
            NovaBaseDados(Con(), a.TabelaServicos().replace(a.Url(S("NFeRetAutorizacao4")),
                                                            S("https://127.0.0.1:1/ws/NFeRetAutorizacao4")));
        const int venda = NovaVenda();
        const TResultadoEnvio r = Enviar(venda);
        TAutorizacaoTeste::Instancia().ProgramarSincronoComoAssincrono(false);
        EXPECT_EQ(r, TResultadoEnvio::SemResposta) << duplo->Textos().join('\n').toStdString();
        EXPECT_TRUE(a.NotaAutorizada(Coluna(venda, "NFE_CHAVEACESSO").toString()).has_value());
        return r == TResultadoEnvio::SemResposta ? venda : 0;
    }
    // A new sale of this customer with a discount (in %) on its first item and the charges typed, saved;
    // 0 when it could not be made.
    static int VendaComEncargos(const char* desconto, const char* frete, const char* seguro,
                                const char* despesas, int cliente = 2) {
        const int venda = NovaVenda();
        TCabecalhoNotaFiscal n;
        if (!TNotaFiscal::Carregar(venda, n)) return 0;
        if (QString::fromLatin1(desconto) != S("0") &&
            !TNotaFiscal::AlterarItem(n, TNotaFiscal::Itens(venda)[0].ID, S("DESCONTO"), S(desconto)))
            return 0;
        n.Cliente = cliente;
        n.VlrFrete = C(frete);
        n.VlrSeguro = C(seguro);
        n.VlrDespesas = C(despesas);
        return TNotaFiscal::Gravar(n) ? venda : 0;
    }
    static QVariant Coluna(int venda, const char* coluna) {
        return ConexaoSessao().QueryValue(S("SELECT %1 FROM VENDAS WHERE CODIGO=:C").arg(S(coluna)),
                                          {{S("C"), venda}});
    }
    TResultadoEnvio Enviar(int venda) {
        duplo->Respostas = {true}; // "Finalizar Nota Fiscal e baixar estoque?"
        TEmissaoNFe emissao(*dados);
        const TResultadoEnvio r = emissao.EnviarNFe(venda);
        codigo = emissao.CodigoRetorno();
        MostrarEnvioNFe(emissao, r);
        return r;
    }

    // A sale whose send a seat never finished settled as the clerk would, once the seat is back: "Enviar
    // NF-e" again, "Reenviar" or "Situação na SEFAZ" of the list given. It ends with its key, the protocol
    // the authority gave it, concluded, and the authorised XML named in the row: the signed text stored
    // before the batch left with the authorisation attached (the protocol's digest). Nothing is sent again.
    void AcertarEsperandoChaveProtocoloEXML(const char* acerto, int venda, TNotasEmitidas& notas) {
        const QString chave = Coluna(venda, "NFE_CHAVEACESSO").toString();
        const auto autorizada = TAutoridadeFiscalTeste::Instancia().NotaAutorizada(chave);
        ASSERT_TRUE(autorizada.has_value()) << chave.toStdString();
        const qsizetype autorizadas = TAutorizacaoTeste::Instancia().Autorizadas().size();
        duplo->Mensagens.clear();
        if (QString::fromUtf8(acerto) == S("Enviar NF-e")) {
            EXPECT_EQ(Enviar(venda), TResultadoEnvio::Autorizado);
        } else if (QString::fromUtf8(acerto) == S("Reenviar")) {
            duplo->Respostas = {true};
            EXPECT_EQ(notas.Reenviar(venda).Resultado, TResultadoEnvio::Autorizado);
        } else {
            EXPECT_EQ(notas.ConsultarSituacaoSEFAZ(venda).size(), 6);
        }
        EXPECT_EQ(TAutorizacaoTeste::Instancia().Autorizadas().size(), autorizadas);
        EXPECT_EQ(duplo->Textos().filter(S("não está neste computador")), QStringList());
        EXPECT_EQ(Coluna(venda, "NFE_CHAVEACESSO").toString(), chave);
        EXPECT_EQ(Coluna(venda, "NFE_PROTOCOLOUSO").toString().trimmed(), autorizada->nProt);
        EXPECT_EQ(Coluna(venda, "NFE_TRANSMITIDO").toString(), S("SIM"));
        EXPECT_EQ(Coluna(venda, "STATUS").toString(), S("S"));
        const QString arquivo = Coluna(venda, "NFE_ARQUIVO").toString().trimmed();
        EXPECT_TRUE(arquivo.endsWith(chave + S("-nfe.xml"))) << arquivo.toStdString();
        EXPECT_EQ(ErrosDeSchemaDoArquivo(arquivo, S("procNFe_v4.00.xsd")), QStringList());
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_TRUE(f.readAll().contains(("<DigestValue>" + autorizada->DigVal + "</DigestValue>").toUtf8()));
    }

    TMensageiroTeste::Instalado duplo;
    TServidorSmtpTeste smtp;
    std::unique_ptr<TBaseDados> dados;
    QTimer fechaPreview;
    int previews = 0;
    // The DANFE's preview is titled "DANFe", the NFC-e receipt's after the key ("<key>-nfe.xml").
    QStringList titulosPreview;
    int codigo = 0;
};

TEST_F(EnvioNFe, AutorizadaNumeradaGravadaImpressaEEnviadaPorEmail) {
    const int venda = NovaVenda();
    int assinaturas = 0;
    // Counted where every signature starts; the text is left as it is.
    dados->VzNFe1.SetOnAntesDeAssinar([&assinaturas](QString&, const QString&, const QString&, const QString&,
                                                     const QString&, const QString&) { ++assinaturas; });
    const TResultadoEnvio resultado = Enviar(venda);
    dados->VzNFe1.SetOnAntesDeAssinar({});
    ASSERT_EQ(resultado, TResultadoEnvio::Autorizado) << duplo->Textos().join('\n').toStdString();
    // Signed once: the send takes the text that was signed and validated.
    EXPECT_EQ(assinaturas, 1);
    EXPECT_EQ(codigo, 100);
    EXPECT_EQ(Coluna(venda, "NOTAFISCAL").toInt(), 42);
    EXPECT_EQ(Con().QueryValue(S("SELECT NFE_SEQUENCIA FROM CONFIG_PARAMETROS WHERE EMPRESA=1")).toInt(), 42);
    EXPECT_EQ(Coluna(venda, "STATUS").toString(), S("S"));
    EXPECT_EQ(Coluna(venda, "NFE_TRANSMITIDO").toString(), S("SIM"));
    EXPECT_EQ(Coluna(venda, "NFE_SITUACAOCODIGO").toInt(), 100);
    EXPECT_EQ(Coluna(venda, "NFE_ASSINADO").toString(), S("SIM"));
    EXPECT_EQ(Coluna(venda, "NFE_VALIDADO").toString(), S("SIM"));
    const QString chave = Coluna(venda, "NFE_CHAVEACESSO").toString();
    EXPECT_EQ(chave.size(), 44);
    const auto autorizada = TAutoridadeFiscalTeste::Instancia().NotaAutorizada(chave);
    ASSERT_TRUE(autorizada.has_value());
    EXPECT_EQ(Coluna(venda, "NFE_RECIBO").toString(), autorizada->nProt);
    // The questions asked: only the conclusion; no warning for 100.
    EXPECT_EQ(duplo->Mensagens.size(), 1) << duplo->Textos().join('\n').toStdString();
    EXPECT_EQ(previews, 1);

    const QString arquivo = Coluna(venda, "NFE_ARQUIVO").toString();
    ASSERT_TRUE(QFile::exists(arquivo)) << arquivo.toStdString();
    EXPECT_EQ(ErrosDeSchemaDoArquivo(arquivo, S("procNFe_v4.00.xsd")), QStringList());
    EXPECT_TRUE(VerificaComXmlsec(arquivo));

    const QList<TEmailRecebido> recebidas = smtp.Mensagens();
    ASSERT_EQ(recebidas.size(), 1);
    ASSERT_EQ(recebidas[0].Anexos().size(), 2);
    EXPECT_EQ(recebidas[0].Anexos()[0].Nome, chave + S("-nfe.xml"));
    EXPECT_TRUE(recebidas[0].Anexos()[0].Conteudo.contains("<nfeProc"));
    QTemporaryDir pasta;
    const QString pdf = DANFEEnviado(smtp, pasta);
    ASSERT_FALSE(pdf.isEmpty());
    const QString texto = PaginasPdf(pdf).join('\n');
    EXPECT_TRUE(texto.contains(S("DANFE")));
    EXPECT_TRUE(texto.contains(autorizada->nProt)) << texto.toStdString();

    // Sent again, the sale keeps its number.
    Enviar(venda);
    EXPECT_EQ(Coluna(venda, "NOTAFISCAL").toInt(), 42);
}

// A sale typed without a payment form goes as a payment 99 that says what it is, which the authority asks
// of every such payment: it is authorised.
TEST_F(EnvioNFe, VendaSemFormaDePagamentoAutorizada) {
    const int venda = NovaVenda();
    ASSERT_EQ(Enviar(venda), TResultadoEnvio::Autorizado) << duplo->Textos().join('\n').toStdString();
    EXPECT_EQ(codigo, 100);
    const QString lote = TAutorizacaoTeste::Instancia().UltimoLote();
    EXPECT_TRUE(lote.contains(S("<detPag><tPag>99</tPag><xPag>Outros</xPag><vPag>"))) << lote.toStdString();
    EXPECT_EQ(Coluna(venda, "NFE_TRANSMITIDO").toString(), S("SIM"));
}

// Opening the PFX is the slow part of applying the settings, which a send does three times: the loaded
// certificate is kept while its file and password are the same, and opened again when either changes.
TEST_F(EnvioNFe, CertificadoMantidoEnquantoArquivoESenhaNaoMudam) {
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(S("certificado.pfx"));
    ASSERT_TRUE(QFile::copy(TPkiTeste::Instancia().ArquivoEmpresaPFX(), arquivo));
    const auto aplicar = [this](const char* sql, const QVariant& valor) {
        Con().ExecSQL(S(sql), {{S("V"), valor}});
        CarregarParametros();
        dados->ReabrirParametros(1);
        dados->SetCertificados();
    };
    TDFeSSL& ssl = dados->VzNFe1.SSL();
    aplicar("UPDATE CONFIG_PARAMETROS SET NFE_CERTIFICADO_LOCAL=:V WHERE EMPRESA=1", arquivo);
    ssl.CarregarCertificadoSeNecessario();
    const QString cnpjEmpresa = ssl.CertCNPJ();
    dados->SetCertificados();
    EXPECT_TRUE(ssl.CertificadoLido());
    EXPECT_EQ(Enviar(NovaVenda()), TResultadoEnvio::Autorizado) << duplo->Textos().join('\n').toStdString();
    EXPECT_TRUE(ssl.CertificadoLido());

    // Another company's certificate copied over the same file.
    ASSERT_TRUE(QFile::remove(arquivo));
    ASSERT_TRUE(QFile::copy(TPkiTeste::Instancia().ArquivoEmitentePFX(S("75335849000115")), arquivo));
    dados->SetCertificados();
    EXPECT_FALSE(ssl.CertificadoLido());
    ssl.CarregarCertificadoSeNecessario();
    EXPECT_EQ(ssl.CertCNPJ(), S("75335849000115"));
    EXPECT_NE(ssl.CertCNPJ(), cnpjEmpresa);

    // Another password: opened again, and refused.
    aplicar("UPDATE CONFIG_PARAMETROS SET NFE_CERTIFICADO_SENHA=:V WHERE EMPRESA=1",
            Segredos::Selar(S("outra senha")));
    EXPECT_FALSE(ssl.CertificadoLido());
    EXPECT_THROW(ssl.CarregarCertificadoSeNecessario(), std::exception);
}

TEST_F(EnvioNFe, RespostasDaAutoridade) {
    const struct {
        int cStat;
        const char* xMotivo;
        TResultadoEnvio resultado;
        const char* transmitido;
        int codigoFinal;
        const char* aviso; // empty: none
    } casos[] = {
        {204, "Rejeição: Duplicidade de NF-e", TResultadoEnvio::Autorizado, "SIM", 100, ""},
        {539, "Rejeição: Duplicidade de NF-e com diferença na Chave de Acesso", TResultadoEnvio::Rejeitado,
         "NAO", 539, "539 - Rejeição: Duplicidade de NF-e com diferença na Chave de Acesso"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.cStat);
        TAutorizacaoTeste::Instancia().ProgramarResultados({{c.cStat, S(c.xMotivo)}});
        duplo->Mensagens.clear();
        const int venda = NovaVenda();
        EXPECT_EQ(Enviar(venda), c.resultado);
        EXPECT_EQ(codigo, c.codigoFinal);
        EXPECT_EQ(Coluna(venda, "NFE_TRANSMITIDO").toString(), S(c.transmitido));
        const QStringList textos = duplo->Textos();
        if (*c.aviso) {
            EXPECT_TRUE(textos.last().endsWith(S(c.aviso))) << textos.join('\n').toStdString();
        } else {
            EXPECT_EQ(textos.size(), 1) << textos.join('\n').toStdString();
        }
        // The XML is kept either way; a refused one under a name that says so, its sale left open.
        const QString arquivo = Coluna(venda, "NFE_ARQUIVO").toString();
        EXPECT_TRUE(QFile::exists(arquivo));
        const bool autorizada = c.resultado == TResultadoEnvio::Autorizado;
        EXPECT_EQ(arquivo.endsWith(S("-nfe-nao-autorizada.xml")), !autorizada) << arquivo.toStdString();
        EXPECT_EQ(Coluna(venda, "STATUS").toString(), autorizada ? S("S") : S("N"));
    }
    // Only the authorised invoice was e-mailed.
    EXPECT_EQ(smtp.Mensagens().size(), 1);
}

TEST_F(EnvioNFe, ContingenciaAssinaEGuardaSemEnviar) {
    Configurar(S("2"), S("NAO"));
    const int venda = NovaVenda();
    EXPECT_EQ(Enviar(venda), TResultadoEnvio::Contingencia);
    EXPECT_EQ(Coluna(venda, "NFE_TRANSMITIDO").toString(), S("CONTINGENCIA"));
    EXPECT_EQ(Coluna(venda, "NFE_ASSINADO").toString(), S("SIM"));
    EXPECT_TRUE(TAutorizacaoTeste::Instancia().UltimoLote().isEmpty());
    EXPECT_EQ(previews, 0);
    const QString arquivo = Coluna(venda, "NFE_ARQUIVO").toString();
    ASSERT_TRUE(QFile::exists(arquivo));
    EXPECT_TRUE(VerificaComXmlsec(arquivo));
    EXPECT_TRUE(smtp.Mensagens().isEmpty());
}

TEST_F(EnvioNFe, FalhasNaoMarcamComoEnviada) {
    // An invoice the local rules refuse: returned and shown; the row stays "NAO", the sale open, the XML kept
    // under a name that says it was not authorised, never as a generated invoice.
    const int venda = NovaVenda();
    Con().ExecSQL(S("UPDATE VENDAS_ITENS SET NCM='12' WHERE CODIGO=:V"), {{S("V"), venda}});
    EXPECT_EQ(Enviar(venda), TResultadoEnvio::Rejeitado);
    EXPECT_TRUE(duplo->Textos().last().contains(S("NCM"))) << duplo->Textos().join('\n').toStdString();
    EXPECT_EQ(Coluna(venda, "NFE_TRANSMITIDO").toString(), S("NAO"));
    EXPECT_EQ(Coluna(venda, "NFE_VALIDADO").toString(), S("NAO"));
    EXPECT_EQ(Coluna(venda, "STATUS").toString(), S("N"));
    const QString arquivo = Coluna(venda, "NFE_ARQUIVO").toString();
    EXPECT_TRUE(QFile::exists(arquivo));
    EXPECT_TRUE(arquivo.endsWith(S("-nfe-nao-autorizada.xml"))) << arquivo.toStdString();
    EXPECT_EQ(QDir(QFileInfo(arquivo).path()).entryList({S("*-nfe.xml")}), QStringList());
    EXPECT_TRUE(TAutorizacaoTeste::Instancia().UltimoLote().isEmpty());
    // No answer at all: returned as such; the invoice is kept for a later send from the list.
    const int outra = NovaVenda();
    dados->VzNFe1.Configuracoes().WebServices().Params =
        QStringList{S("[NFe_SP_H]"), S("NfeAutorizacao_4.00=https://127.0.0.1:1/ws/NFeAutorizacao4")};
    QFile::remove(Caminhos::Log() + S("/excessoes.log"));
    duplo->Mensagens.clear();
    EXPECT_EQ(Enviar(outra), TResultadoEnvio::SemResposta);
    EXPECT_EQ(Coluna(outra, "NFE_TRANSMITIDO").toString(), S("CONTINGENCIA"));
    EXPECT_TRUE(QFile::exists(Coluna(outra, "NFE_ARQUIVO").toString()));
    // The clerk is told in Portuguese; the transport's text goes to the exception log.
    ASSERT_FALSE(duplo->Mensagens.isEmpty());
    const QString dito = duplo->Mensagens.constLast().texto;
    EXPECT_TRUE(dito.startsWith(S("A SEFAZ não respondeu: a NF-e ficou em contingência")))
        << dito.toStdString();
    EXPECT_FALSE(dito.contains(S("Inoperante"))) << dito.toStdString();
    QFile log(Caminhos::Log() + S("/excessoes.log"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString registrado = QString::fromUtf8(log.readAll());
    EXPECT_TRUE(registrado.contains(S("A SEFAZ não respondeu"))) << registrado.toStdString();
    EXPECT_TRUE(registrado.contains(S("Inativo ou Inoperante"))) << registrado.toStdString();
}

// What refuses the invoice before it leaves (its build, the schema or the local rules) goes to the exception
// log as well as to the clerk.
TEST_F(EnvioNFe, RecusasLocaisVaoAoLogDeExcecoes) {
    const struct {
        const char *estragar, *desfazer, *texto;
    } casos[] = {
        {"UPDATE VENDAS_ITENS SET NCM='12' WHERE CODIGO=:V", "",
         "777-Rejeição: Obrigatória a informação do NCM"},
        {"UPDATE CAD_CLIENTES SET CEP='SEM CEP' WHERE CODIGO=2",
         "UPDATE CAD_CLIENTES SET CEP='13092-150' WHERE CODIGO=2",
         "CEP do destinatário inválido: \"SEM CEP\"."},
        {"UPDATE VENDAS_ITENS SET DESCRICAO='' WHERE CODIGO=:V", "",
         "Falha na validação dos dados da nota: "},
    };
    const QString log = Caminhos::Log() + S("/excessoes.log");
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        QFile::remove(log);
        const int venda = NovaVenda();
        Con().ExecSQL(S(c.estragar),
                      QString::fromLatin1(c.estragar).contains(S(":V")) ? Params{{S("V"), venda}} : Params{});
        duplo->Mensagens.clear();
        EXPECT_EQ(Enviar(venda), TResultadoEnvio::Rejeitado);
        EXPECT_TRUE(duplo->Textos().last().contains(S(c.texto))) << duplo->Textos().join('\n').toStdString();
        QFile f(log);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QString registrado = QString::fromUtf8(f.readAll());
        EXPECT_TRUE(registrado.contains(S(c.texto))) << registrado.toStdString();
        if (*c.desfazer) Con().ExecSQL(S(c.desfazer));
    }
}

// What can refuse the send is asked before the sale is concluded: nothing is changed when it refuses.
TEST_F(EnvioNFe, RecusasAntesDeFinalizar) {
    const int semParcelas = NovaVenda(2);
    const int semCFOP = NovaVenda();
    Con().ExecSQL(S("UPDATE VENDAS SET CFOP=NULL WHERE CODIGO=:V"), {{S("V"), semCFOP}});
    const int semCertificado = NovaVenda();
    const struct {
        int venda;
        const char* antes;
        const char* mensagem;
    } casos[] = {
        {semParcelas, "", "Por favor, gere as parcelas do faturamento (F7 - Faturas)."},
        {semCFOP, "", "Informe o campo CFOP"},
        {semCertificado, "UPDATE CONFIG_PARAMETROS SET NFE_CERTIFICADO_LOCAL=NULL WHERE EMPRESA=1",
         "Certificado digital não configurado. Informe o arquivo e a senha em Configurações > Certificado."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.mensagem);
        if (*c.antes) {
            Con().ExecSQL(S(c.antes));
            CarregarParametros();
            dados->ReabrirParametros(1);
        }
        duplo->Mensagens.clear();
        EXPECT_EQ(Enviar(c.venda), TResultadoEnvio::Recusado);
        ASSERT_EQ(duplo->Mensagens.size(), 1) << duplo->Textos().join('\n').toStdString();
        EXPECT_FALSE(duplo->Mensagens[0].pergunta);
        EXPECT_TRUE(duplo->Mensagens[0].texto.endsWith(S(c.mensagem)))
            << duplo->Mensagens[0].texto.toStdString();
        EXPECT_EQ(Coluna(c.venda, "STATUS").toString(), S("N"));
        EXPECT_EQ(Coluna(c.venda, "NOTAFISCAL").toInt(), 0);
        EXPECT_EQ(Coluna(c.venda, "NFE_TRANSMITIDO").toString(), S("NAO"));
    }
    EXPECT_TRUE(TAutorizacaoTeste::Instancia().UltimoLote().isEmpty());
}

// What the XML of a sale's invoice holds between <tag> and </tag> (the first such group).
QString GrupoDoXML(int venda, const char* tag) {
    QFile f(ConexaoSessao()
                .QueryValue(S("SELECT NFE_ARQUIVO FROM VENDAS WHERE CODIGO=:C"), {{S("C"), venda}})
                .toString()
                .trimmed());
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QString xml = QString::fromUtf8(f.readAll());
    return xml.section(S("<%1>").arg(S(tag)), 1, 1).section(S("</%1>").arg(S(tag)), 0, 0);
}

// Since July 2026 the Receita gives new companies a CNPJ of twelve digits or letters (its example
// 12.ABC.345/01DE-35). A customer registered with one, as typed or with its mask, is invoiced with it whole
// in dest; a wrong check digit is still refused before anything is sent, as a CNPJ (208), no longer read as a
// CPF (237); a numeric CNPJ goes as always.
TEST_F(EnvioNFe, ClienteDeCNPJAlfanumericoAutorizado) {
    const struct {
        const char* documento;
        TResultadoEnvio resultado;
        const char* esperado; // the dest's CNPJ element, or the end of the refusal shown
    } casos[] = {
        {"12ABC34501DE35", TResultadoEnvio::Autorizado, "<CNPJ>12ABC34501DE35</CNPJ>"},
        {"12.ABC.345/01DE-35", TResultadoEnvio::Autorizado, "<CNPJ>12ABC34501DE35</CNPJ>"},
        {"12ABC34501DE36", TResultadoEnvio::Rejeitado, "208-Rejeição: CNPJ do destinatário inválido"},
        {"44.555.666/0001-81", TResultadoEnvio::Autorizado, "<CNPJ>44555666000181</CNPJ>"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.documento);
        Con().ExecSQL(S("UPDATE CAD_CLIENTES SET CPF_CNPJ=:D WHERE CODIGO=2"), {{S("D"), S(c.documento)}});
        const QString loteAntes = TAutorizacaoTeste::Instancia().UltimoLote();
        duplo->Mensagens.clear();
        const int venda = NovaVenda();
        ASSERT_EQ(Enviar(venda), c.resultado) << duplo->Textos().join('\n').toStdString();
        if (c.resultado == TResultadoEnvio::Autorizado) {
            EXPECT_TRUE(GrupoDoXML(venda, "dest").startsWith(S(c.esperado)))
                << GrupoDoXML(venda, "dest").toStdString();
            EXPECT_EQ(ErrosDeSchemaDoArquivo(Coluna(venda, "NFE_ARQUIVO").toString().trimmed(),
                                             S("procNFe_v4.00.xsd")),
                      QStringList());
        } else {
            EXPECT_TRUE(duplo->Textos().last().contains(S(c.esperado)))
                << duplo->Textos().join('\n').toStdString();
            EXPECT_EQ(TAutorizacaoTeste::Instancia().UltimoLote(), loteAntes);
        }
    }
}

// An issuer registered with such a CNPJ (its certificate carries it) issues as any other: its key holds the
// letters with the rule's check digit, the authority authorises it, and the DANFE prints the CNPJ with its
// mask and the key's bar code with its letters.
TEST_F(EnvioNFe, EmitenteDeCNPJAlfanumericoAutorizado) {
    Con().ExecSQL(S("UPDATE CONFIG_PARAMETROS SET CNPJ='12.ABC.345/01DE-35', NFE_CERTIFICADO_LOCAL=:C "
                    "WHERE EMPRESA=1"),
                  {{S("C"), TPkiTeste::Instancia().ArquivoEmitentePFX(S("12ABC34501DE35"))}});
    CarregarParametros();
    dados = NovaBaseDados(Con());
    const int venda = NovaVenda();
    ASSERT_EQ(Enviar(venda), TResultadoEnvio::Autorizado) << duplo->Textos().join('\n').toStdString();
    const QString chave = Coluna(venda, "NFE_CHAVEACESSO").toString().trimmed();
    EXPECT_EQ(chave.mid(6, 14), S("12ABC34501DE35"));
    EXPECT_TRUE(ValidarChaveAcesso(chave)) << chave.toStdString();
    EXPECT_TRUE(TAutoridadeFiscalTeste::Instancia().NotaAutorizada(chave).has_value());
    EXPECT_TRUE(GrupoDoXML(venda, "emit").startsWith(S("<CNPJ>12ABC34501DE35</CNPJ>")));
    const QString arquivo = Coluna(venda, "NFE_ARQUIVO").toString().trimmed();
    EXPECT_TRUE(arquivo.endsWith(chave + S("-nfe.xml"))) << arquivo.toStdString();
    EXPECT_EQ(ErrosDeSchemaDoArquivo(arquivo, S("procNFe_v4.00.xsd")), QStringList());
    EXPECT_TRUE(VerificaComXmlsec(arquivo));

    QTemporaryDir pasta;
    const QString pdf = DANFEEnviado(smtp, pasta);
    ASSERT_FALSE(pdf.isEmpty());
    EXPECT_TRUE(PaginasPdf(pdf).join('\n').contains(S("12.ABC.345/01DE-35")));
    EXPECT_EQ(QString::fromLatin1(BarrasDaPaginaPdf(pdf, 1)), chave);
}

// Pará gives state registrations of its 75 series since October 2024, with the 15 series' check digit: an
// issuer and a carrier of that series are invoiced (no 209 before the send, no 544); a wrong digit is
// refused.
TEST_F(EnvioNFe, EmitenteETransportadorDoParaDaSerie75) {
    MudarDeEstado({"PA", 15, 1501402, "BELEM", "66010-000", "751234567", "66015-000", "151234566"});
    const struct {
        const char* ieTransportador;
        TResultadoEnvio resultado;
    } casos[] = {
        {"751234567", TResultadoEnvio::Autorizado},
        {"151234566", TResultadoEnvio::Autorizado},
        {"751234568", TResultadoEnvio::Rejeitado},
        {"151234567", TResultadoEnvio::Rejeitado},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.ieTransportador);
        Con().ExecSQL(S("UPDATE CAD_CLIENTES SET UF='PA', CODIGOUF=15, IDCIDADE=1501402, NOMECIDADE='BELEM', "
                        "RG_IE=:IE WHERE CODIGO=6"),
                      {{S("IE"), S(c.ieTransportador)}});
        const int venda = NovaVenda();
        TCabecalhoNotaFiscal n;
        ASSERT_TRUE(TNotaFiscal::Carregar(venda, n));
        n.Transportadora = 6;
        ASSERT_TRUE(TNotaFiscal::Gravar(n));
        duplo->Mensagens.clear();
        ASSERT_EQ(Enviar(venda), c.resultado) << duplo->Textos().join('\n').toStdString();
        if (c.resultado == TResultadoEnvio::Autorizado) {
            EXPECT_TRUE(GrupoDoXML(venda, "emit").contains(S("<IE>751234567</IE>")));
            EXPECT_TRUE(GrupoDoXML(venda, "transporta").contains(S("<IE>%1</IE>").arg(S(c.ieTransportador))))
                << GrupoDoXML(venda, "transporta").toStdString();
        } else {
            EXPECT_TRUE(duplo->Textos().last().contains(S("544-Rejeição: IE do Transportador inválida")))
                << duplo->Textos().join('\n').toStdString();
        }
    }
}

TEST_F(EnvioNFe, RecusarFinalizacaoNaoMudaNada) {
    // Declining the conclusion changes nothing.
    const int outra = NovaVenda();
    duplo->Respostas = {false};
    TEmissaoNFe emissao(*dados);
    EXPECT_EQ(emissao.EnviarNFe(outra), TResultadoEnvio::Recusado);
    EXPECT_EQ(Coluna(outra, "NOTAFISCAL").toInt(), 0);
    EXPECT_EQ(Coluna(outra, "STATUS").toString(), S("N"));
}

TEST_F(EnvioNFe, DialogoDeParcelasDivideComONumeroDaNota) {
    Con().ExecSQL(S("UPDATE CAD_FORMAPAGTO SET PARCELAMINIMA=0 WHERE CODIGO=2"));
    const int venda = NovaVenda(2);
    TFrmGeraParcelaNFe dialogo(venda, 42, C("47.70"));
    EXPECT_EQ(dialogo.windowTitle(), S("Gerar Faturas"));
    dialogo.BtnGerarParcelasClick();
    const ResultSet rs = Con().Query(
        S("SELECT DOCUMENTO, VALOR, NOTAFISCAL FROM FIN_CTARECEBER WHERE IDVENDA=:V ORDER BY PARCELA"),
        {{S("V"), venda}});
    ASSERT_EQ(rs.Linhas.size(), 3u);
    const char* valores[] = {"15.90", "15.90", "15.90"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(rs.Linhas[i][0].toString(), QString::number(venda) + S("/00") + QString::number(i + 1));
        EXPECT_EQ(rs.Linhas[i][1].value<Currency>(), C(valores[i]));
        EXPECT_EQ(rs.Linhas[i][2].toInt(), 42);
    }
    // With its instalments the sale goes through the gate.
    EXPECT_EQ(Enviar(venda), TResultadoEnvio::Autorizado) << duplo->Textos().join('\n').toStdString();
}

// The issue screen's F7 and "Enviar NF-e": instalments generated in the dialog, then the send.
TEST_F(EnvioNFe, TelaGeraFaturasEEnviaANota) {
    Con().ExecSQL(S("UPDATE CAD_FORMAPAGTO SET PARCELAMINIMA=0 WHERE CODIGO=2"));
    const int venda = NovaVenda(2);
    TBaseDadosBase* anterior = ::BaseDados;
    ::BaseDados = dados.get();
    {
        TFrmNotaFiscal tela;
        tela.MostrarNota(venda);
        int parcelas = 0;
        tela.AoAbrirFaturas = [&](QDialog& d) {
            auto& dialogo = static_cast<TFrmGeraParcelaNFe&>(d);
            QTimer::singleShot(0, &dialogo, [&] {
                dialogo.BtnGerarParcelasClick();
                parcelas = dialogo.db_Parcelas->RecordCount();
                dialogo.ConfirmarParcelas();
            });
        };
        duplo->Respostas = {true};
        tela.AbrirFaturamento();
        EXPECT_EQ(parcelas, 3);
        EXPECT_EQ(tela.Nota().NotaFiscal, 42);
        EXPECT_EQ(tela.Nota().Status, S("S"));
        tela.BtnEnviarNFeClick();
        EXPECT_EQ(tela.Nota().NFeTransmitido, S("SIM")) << duplo->Textos().join('\n').toStdString();
    }
    ::BaseDados = anterior;
}

// A sale concluded by F7 with its instalment (R$ 47,70), reopened ("ABRIR") and given another item
// (R$ 55,80): F7 no longer concludes it with the old instalment, nor does "Enviar NF-e". F7 says why and
// opens the dialog first: "Gravar e Sair" names the difference, "Sair" leaves with the sale open; deleted
// and generated again the instalment adds up, and the sale is concluded and sent billing its total.
TEST_F(EnvioNFe, VendaReabertaSoSeConcluiComParcelasQueSomamOTotal) {
    const int venda = NovaVenda(4);
    TBaseDadosBase* anterior = ::BaseDados;
    ::BaseDados = dados.get();
    {
        TFrmNotaFiscal tela;
        tela.MostrarNota(venda);
        std::function<void(TFrmGeraParcelaNFe&)> noDialogo;
        int dialogos = 0;
        tela.AoAbrirFaturas = [&](QDialog& d) {
            auto& dialogo = static_cast<TFrmGeraParcelaNFe&>(d);
            QTimer::singleShot(0, &dialogo, [&] {
                ++dialogos;
                noDialogo(dialogo);
                if (dialogo.isVisible()) dialogo.reject();
            });
        };
        const auto parcelas = [&] { return ParcelasDaVenda(Con(), venda, "NOTAFISCAL"); };
        noDialogo = [](TFrmGeraParcelaNFe& d) {
            d.BtnGerarParcelasClick();
            d.ConfirmarParcelas();
        };
        duplo->Respostas = {true}; // "Finalizar Nota Fiscal e baixar estoque?"
        tela.AbrirFaturamento();
        const QString nota = Coluna(venda, "NOTAFISCAL").toString();
        ASSERT_EQ(parcelas(), QStringList{S("47.70 ") + nota});
        Con().ExecSQL(S("EXECUTE PROCEDURE SPNFE_PROCESSAR(1, :V, 'ABRIR')"), {{S("V"), venda}});
        tela.MostrarNota(venda);
        TCabecalhoNotaFiscal n = tela.Nota();
        TItemNotaFiscal item;
        item.Produto = S("CF-6X100");
        item.Quantidade = C("1");
        ASSERT_TRUE(TNotaFiscal::GravarItem(n, item)) << duplo->Textos().join('\n').toStdString();
        ASSERT_EQ(Coluna(venda, "TOTAL_NF").value<Currency>(), C("55.80"));
        tela.MostrarNota(venda);

        const QString diferenca = S("As parcelas somam R$ 47,70, mas o valor a parcelar é R$ 55,80: faltam "
                                    "R$ 8,10 nas parcelas. Exclua as parcelas e gere-as novamente pelo total "
                                    "da venda.");
        const QString acertar = diferenca + S("\r\n\r\nAcerte as parcelas em F7 - Faturas.");
        bool ficou = false, saiu = false;
        noDialogo = [&](TFrmGeraParcelaNFe& d) {
            d.setResult(-1);
            QTest::keyClick(&d, Qt::Key_F5);
            ficou = d.isVisible() && d.result() == -1;
            d.BtnSair->click();
            saiu = !d.isVisible() && d.result() == QDialog::Rejected;
        };
        duplo->Mensagens.clear();
        duplo->Respostas = {true, true}; // were it asked to conclude
        tela.AbrirFaturamento();
        EXPECT_EQ(dialogos, 2);
        EXPECT_TRUE(ficou);
        EXPECT_TRUE(saiu);
        EXPECT_EQ(duplo->Textos(), (QStringList{acertar, diferenca}));
        EXPECT_EQ(Coluna(venda, "STATUS").toString(), S("N"));
        EXPECT_EQ(parcelas(), QStringList{S("47.70 ") + nota});

        duplo->Mensagens.clear();
        duplo->Respostas = {true};
        tela.BtnEnviarNFeClick();
        EXPECT_EQ(duplo->Textos(), QStringList{acertar});
        EXPECT_EQ(Coluna(venda, "STATUS").toString(), S("N"));
        EXPECT_EQ(Coluna(venda, "NFE_TRANSMITIDO").toString(), S("NAO"));

        noDialogo = [](TFrmGeraParcelaNFe& d) {
            QTest::keyClick(&d, Qt::Key_F6);
            QTest::keyClick(&d, Qt::Key_F3);
            QTest::keyClick(&d, Qt::Key_F5);
        };
        duplo->Mensagens.clear();
        duplo->Respostas = {true, true}; // "Excluir faturas?", "Finalizar Nota Fiscal e baixar estoque?"
        tela.AbrirFaturamento();
        EXPECT_EQ(dialogos, 3);
        EXPECT_EQ(Coluna(venda, "STATUS").toString(), S("S")) << duplo->Textos().join('\n').toStdString();
        EXPECT_EQ(parcelas(), QStringList{S("55.80 ") + nota});
        tela.BtnEnviarNFeClick();
        EXPECT_EQ(Coluna(venda, "NFE_TRANSMITIDO").toString(), S("SIM"))
            << duplo->Textos().join('\n').toStdString();
    }
    ::BaseDados = anterior;
}

// While a send waits for the authority's answer (its receipt query pauses in an event loop), the screens over
// the engine are disabled and cannot close, and a second click on "Enviar NF-e" (this sale or another, on
// another screen) or a list action is refused with a word and sends nothing.
TEST_F(EnvioNFe, SegundoEnvioDuranteAEsperaERecusado) {
    const int venda = NovaVenda();
    const int outra = NovaVenda();
    TAutorizacaoTeste::Instancia().ProgramarSincronoComoAssincrono(true);
    TBaseDadosBase* anterior = ::BaseDados;
    ::BaseDados = dados.get();
    {
        TFrmNotaFiscal tela, outraTela;
        TFrmNotaFiscalEmitidas lista;
        tela.setAttribute(Qt::WA_DeleteOnClose, false);
        lista.setAttribute(Qt::WA_DeleteOnClose, false);
        tela.MostrarNota(venda);
        outraTela.MostrarNota(outra);
        struct {
            bool emOperacao = false, telaHabilitada = true, listaHabilitada = true, telaFechou = true,
                 listaFechou = true;
            QString loteAntes, loteDepois;
        } durante;
        // Once the batch is at the authority the send waits for the receipt query's answer.
        QTimer sonda;
        bool sondado = false;
        QObject::connect(&sonda, &QTimer::timeout, [&] {
            if (sondado || TAutorizacaoTeste::Instancia().UltimoLote().isEmpty()) return;
            sondado = true;
            durante.emOperacao = dados->EmOperacao();
            durante.telaHabilitada = tela.BtnEnviarNFe->isEnabled();
            durante.listaHabilitada = lista.BtnReenviar->isEnabled();
            durante.loteAntes = TAutorizacaoTeste::Instancia().UltimoLote();
            tela.BtnEnviarNFeClick();
            outraTela.BtnEnviarNFeClick();
            TNotasEmitidas(*dados).Reenviar(venda);
            durante.telaFechou = tela.close();
            durante.listaFechou = lista.close();
            durante.loteDepois = TAutorizacaoTeste::Instancia().UltimoLote();
        });
        sonda.start(50);
        const qsizetype autorizadasAntes = TAutorizacaoTeste::Instancia().Autorizadas().size();
        duplo->Respostas = {true, true, true};
        tela.BtnEnviarNFeClick();
        EXPECT_TRUE(sondado);
        EXPECT_TRUE(durante.emOperacao);
        EXPECT_FALSE(durante.telaHabilitada);
        EXPECT_FALSE(durante.listaHabilitada);
        EXPECT_FALSE(durante.telaFechou);
        EXPECT_FALSE(durante.listaFechou);
        EXPECT_FALSE(durante.loteAntes.isEmpty());
        EXPECT_EQ(durante.loteDepois, durante.loteAntes);
        EXPECT_EQ(duplo->Textos().filter(TextoOperacaoEmAndamento()).size(), 5)
            << duplo->Textos().join('\n').toStdString();
        // The first send ends as if alone: its own sale authorised, the other untouched.
        EXPECT_EQ(tela.Nota().NFeTransmitido, S("SIM")) << duplo->Textos().join('\n').toStdString();
        EXPECT_EQ(TAutorizacaoTeste::Instancia().Autorizadas().size(), autorizadasAntes + 1);
        EXPECT_EQ(Coluna(outra, "STATUS").toString(), S("N"));
        EXPECT_EQ(Coluna(outra, "NOTAFISCAL").toInt(), 0);
        EXPECT_FALSE(dados->EmOperacao());
        EXPECT_TRUE(tela.BtnEnviarNFe->isEnabled());
        EXPECT_TRUE(lista.BtnReenviar->isEnabled());
        EXPECT_TRUE(tela.close());
    }
    ::BaseDados = anterior;
}

// The text of the DANFE e-mailed last.
QString TextoDoDANFE(const TServidorSmtpTeste& smtp) {
    QTemporaryDir pasta;
    const QString pdf = DANFEEnviado(smtp, pasta);
    return pdf.isEmpty() ? QString() : PaginasPdf(pdf).join('\n');
}

// What the sale bills on top of its items is invoiced: freight, insurance and other charges shared over the
// items, the invoice's total that of the sale, of its payment and billing; the DANFE shows them.
TEST_F(EnvioNFe, FreteSeguroEDespesasFaturados) {
    const struct {
        const char *frete, *seguro, *despesas, *desconto; // the discount, in %, of the first item
        const char* total;
    } casos[] = {
        {"12.35", "0", "0", "0", "60.05"},
        // 47,70 of products less 1,62 (0,81 off each of two units), then the charges.
        {"12.35", "3.10", "1.50", "10", "63.03"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.total);
        const int venda = VendaComEncargos(c.desconto, c.frete, c.seguro, c.despesas);
        ASSERT_GT(venda, 0);
        ASSERT_EQ(Coluna(venda, "TOTAL_NF").value<Currency>(), C(c.total));

        ASSERT_EQ(Enviar(venda), TResultadoEnvio::Autorizado) << duplo->Textos().join('\n').toStdString();
        TNotasFiscais& lidas = dados->VzNFe1.NotasFiscais();
        lidas.Clear();
        ASSERT_TRUE(lidas.LoadFromFile(Coluna(venda, "NFE_ARQUIVO").toString()));
        const TNFe& nfe = lidas[0].NFe();
        const TICMSTot& t = nfe.Total.ICMSTot;
        EXPECT_EQ(t.vFrete, C(c.frete));
        EXPECT_EQ(t.vSeg, C(c.seguro));
        EXPECT_EQ(t.vOutro, C(c.despesas));
        EXPECT_EQ(t.vNF, C(c.total));
        EXPECT_EQ(t.vNF, t.vProd - t.vDesc + t.vFrete + t.vSeg + t.vOutro);
        EXPECT_EQ(nfe.pag[0].vPag, C(c.total));
        EXPECT_EQ(nfe.Cobr.Fat.vLiq, C(c.total));
        Currency frete, seguro, despesas;
        for (int i = 0; i < nfe.Det.Count(); ++i) {
            frete += nfe.Det[i].Prod.vFrete;
            seguro += nfe.Det[i].Prod.vSeg;
            despesas += nfe.Det[i].Prod.vOutro;
        }
        EXPECT_EQ(frete, t.vFrete);
        EXPECT_EQ(seguro, t.vSeg);
        EXPECT_EQ(despesas, t.vOutro);
        // The DANFE's totals box.
        const QString danfe = TextoDoDANFE(smtp);
        for (const char* valor : {c.frete, c.seguro, c.despesas, c.total})
            EXPECT_TRUE(danfe.contains(QString::fromLatin1(valor).replace('.', ','))) << valor;
        EXPECT_TRUE(danfe.contains(S("VALOR DO FRETE"))) << danfe.toStdString();
    }
}

// Every regime with the codes its items may carry, with and without discount, freight, insurance and other
// charges: the sale's ICMS base and value are its invoice's, item by item (the value net of discount plus
// the shares of freight and other charges, for the codes whose group carries a base), and the invoice
// passes the program's own rules and is authorised. Charges typed with more than two decimals are the
// cent the invoice states.
TEST_F(EnvioNFe, ICMSDeCadaRegimeFechaComAsRegrasEEAutorizado) {
    // A product's tax id; none (NULL) when empty.
    const auto Id = [](const char* id) { return *id ? QVariant(S(id).toInt()) : QVariant(); };
    const struct {
        int regime, cliente;
        const char *cst1, *csosn1, *cst2, *csosn2;        // CF-6X100 (2 x 8,10) and MART-27 (1 x 31,50), 18 %
        const char *desconto, *frete, *seguro, *despesas; // the discount, in %, of the first item
        const char *base, *icms, *total;
    } casos[] = {
        {3, 2, "00", "", "00", "", "10", "0", "0", "0", "46.08", "8.29", "46.08"},
        {2, 2, "00", "", "00", "", "0", "5", "0", "0", "52.70", "9.48", "52.70"},
        {1, 2, "", "900", "", "900", "0", "0", "0", "0", "47.70", "8.59", "47.70"},
        {1, 2, "", "102", "", "102", "0", "0.005", "0.005", "0", "0", "0", "47.70"},
        {3, 2, "10", "", "41", "", "10", "12.35", "3.10", "1.50", "19.28", "3.47", "63.03"},
        {2, 2, "20", "", "60", "", "0", "0", "0", "2", "16.88", "3.04", "49.70"},
        {3, 2, "51", "", "70", "", "10", "5", "0", "0", "51.08", "9.19", "51.08"},
        {3, 2, "90", "", "40", "", "0", "0", "2", "0", "16.20", "2.92", "49.70"},
        {1, 2, "", "900", "", "500", "10", "5", "0", "1.50", "16.79", "3.02", "52.58"},
        {2, 2, "00", "", "00", "", "10", "12.35", "3.10", "1.50", "59.93", "10.79", "63.03"},
        {3, 3, "00", "", "40", "", "0", "5", "0", "0", "17.90", "3.22", "52.70"},
        // A person, who pays no ICMS to us: on an NF-e every CST computed as for a company.
        {3, 3, "10", "", "70", "", "10", "5", "0", "0", "51.08", "9.19", "51.08"},
        {3, 3, "90", "", "40", "", "0", "0", "2", "0", "16.20", "2.92", "49.70"},
        {3, 3, "51", "", "50", "", "10", "5", "0", "0", "16.28", "2.93", "51.08"},
        {3, 3, "30", "", "51", "", "0", "0", "2", "0", "31.50", "5.67", "49.70"},
    };
    for (const auto& c : casos) {
        const QString caso = S("regime %1, %2%3/%4%5, desconto %6, frete %7, seguro %8, despesas %9")
                                 .arg(c.regime)
                                 .arg(S(c.cst1), S(c.csosn1), S(c.cst2), S(c.csosn2), S(c.desconto),
                                      S(c.frete), S(c.seguro), S(c.despesas));
        SCOPED_TRACE(caso.toStdString());
        duplo->Mensagens.clear();
        Con().ExecSQL(S("UPDATE CONFIG_PARAMETROS SET REGIME_TRIB=:R WHERE EMPRESA=1"), {{S("R"), c.regime}});
        Configurar(S("1"), S("NAO"));
        for (const auto& [referencia, cst, csosn] :
             {std::tuple{"CF-6X100", c.cst1, c.csosn1}, std::tuple{"MART-27", c.cst2, c.csosn2}})
            Con().ExecSQL(S("UPDATE CAD_PRODUTOS SET IDCSTICMS=:CST, IDCSOSNICMS=:CSOSN, ICMS=18 "
                            "WHERE EMPRESA=1 AND REFERENCIA=:REF"),
                          {{S("CST"), Id(cst)}, {S("CSOSN"), Id(csosn)}, {S("REF"), S(referencia)}});
        const int venda = VendaComEncargos(c.desconto, c.frete, c.seguro, c.despesas, c.cliente);
        ASSERT_GT(venda, 0);
        EXPECT_EQ(Coluna(venda, "ICMS_BASECALCULO").value<Currency>(), C(c.base));
        EXPECT_EQ(Coluna(venda, "ICMS_VALOR").value<Currency>(), C(c.icms));
        EXPECT_EQ(Coluna(venda, "TOTAL_NF").value<Currency>(), C(c.total));

        const TResultadoEnvio resultado = Enviar(venda);
        EXPECT_EQ(resultado, TResultadoEnvio::Autorizado) << duplo->Textos().join('\n').toStdString();
        if (resultado != TResultadoEnvio::Autorizado) continue;
        TNotasFiscais& lidas = dados->VzNFe1.NotasFiscais();
        lidas.Clear();
        ASSERT_TRUE(lidas.LoadFromFile(Coluna(venda, "NFE_ARQUIVO").toString()));
        const TICMSTot& t = lidas[0].NFe().Total.ICMSTot;
        EXPECT_EQ(t.vBC, C(c.base));
        EXPECT_EQ(t.vICMS, C(c.icms));
        EXPECT_EQ(t.vNF, C(c.total));
    }
}

// On a consumer invoice (model 65) a product whose CST a customer who pays no ICMS to us cannot take
// (deferral 51, suspension 50: the authority refuses the invoice) is refused when the item is entered,
// however its text names it (the reference in any case, or the code), naming the product, the customer and
// the CST. A sale whose customer became such a one afterwards is refused by "Enviar NF-e" and by F7 before
// any number is taken. A contributor takes it, and so does any customer of a company in the Simples
// Nacional (its invoice states the CSOSN). On an NF-e (model 55) such a customer takes both.
TEST_F(EnvioNFe, CSTQueONaoContribuinteNaoRecebeERecusadoAntesDoNumero) {
    const auto modelo = [this](const char* m) {
        Con().ExecSQL(S("UPDATE CONFIG_PARAMETROS SET REGIME_TRIB=3, NFE_MODELO=:M WHERE EMPRESA=1"),
                      {{S("M"), S(m)}});
        CarregarParametros();
    };
    const auto cst = [this](int cst) {
        Con().ExecSQL(
            S("UPDATE CAD_PRODUTOS SET IDCSTICMS=:CST, ICMS=18 WHERE EMPRESA=1 AND REFERENCIA='MART-27'"),
            {{S("CST"), cst}});
    };
    const auto item = [](const char* texto = "MART-27") {
        TItemNotaFiscal i;
        i.Produto = S(texto);
        i.Quantidade = C("1");
        i.ValorUnitario = C("31.5");
        return i;
    };
    const auto documento = [] {
        TCabecalhoNotaFiscal n = TNotaFiscal::Nova();
        n.Cliente = 3;
        n.CFOP = 5102;
        EXPECT_TRUE(TNotaFiscal::Gravar(n));
        return n;
    };
    const std::pair<int, const char*> digitados[] = {
        {51, "MART-27"}, {50, "MART-27"}, {51, " mart-27 "}, {50, "3"}};
    modelo("65");
    for (const auto& [codigo, texto] : digitados) {
        SCOPED_TRACE(std::to_string(codigo) + " " + texto);
        cst(codigo);
        TCabecalhoNotaFiscal n = documento();
        ASSERT_EQ(n.Modelo, S("65"));
        TItemNotaFiscal i = item(texto);
        duplo->Mensagens.clear();
        EXPECT_FALSE(TNotaFiscal::GravarItem(n, i));
        ASSERT_EQ(duplo->Mensagens.size(), 1) << duplo->Textos().join('\n').toStdString();
        EXPECT_TRUE(duplo->Textos()[0].endsWith(S("O produto MART-27 - MARTELO UNHA 27 MM CABO DE MADEIRA "
                                                  "tem o CST %1 do ICMS, que não pode ir na "
                                                  "NF-e do cliente 3 - ANA PAULA FERREIRA, que não é "
                                                  "contribuinte do ICMS.\r\n\r\nAltere o CST no "
                                                  "cadastro do produto ou escolha outro produto.")
                                                    .arg(codigo)))
            << duplo->Textos()[0].toStdString();
        EXPECT_TRUE(TNotaFiscal::Itens(n.Codigo).isEmpty());
    }
    // Entered for the contributor; the customer changed afterwards.
    const QVariant sequencia =
        Con().QueryValue(S("SELECT NFE_SEQUENCIA FROM CONFIG_PARAMETROS WHERE EMPRESA=1"));
    const QString lote = TAutorizacaoTeste::Instancia().UltimoLote();
    for (const int codigo : {50, 51}) {
        SCOPED_TRACE(codigo);
        cst(codigo);
        const int venda = NovaVenda();
        ASSERT_EQ(TNotaFiscal::Itens(venda).size(), 2);
        TCabecalhoNotaFiscal n;
        ASSERT_TRUE(TNotaFiscal::Carregar(venda, n));
        n.Cliente = 3;
        ASSERT_TRUE(TNotaFiscal::Gravar(n));
        const QString recusa = S("tem o CST %1 do ICMS").arg(codigo);
        duplo->Mensagens.clear();
        EXPECT_EQ(Enviar(venda), TResultadoEnvio::Recusado);
        ASSERT_EQ(duplo->Mensagens.size(), 1) << duplo->Textos().join('\n').toStdString();
        EXPECT_TRUE(duplo->Textos()[0].contains(recusa)) << duplo->Textos()[0].toStdString();
        EXPECT_EQ(Coluna(venda, "NOTAFISCAL").toInt(), 0);
        EXPECT_EQ(Con().QueryValue(S("SELECT NFE_SEQUENCIA FROM CONFIG_PARAMETROS WHERE EMPRESA=1")),
                  sequencia);
        EXPECT_EQ(TAutorizacaoTeste::Instancia().UltimoLote(), lote);
        EXPECT_EQ(Coluna(venda, "STATUS").toString(), S("N"));
        // F7 concludes and numbers the sale before its instalments: refused alike.
        duplo->Mensagens.clear();
        duplo->Respostas = {true}; // "Finalizar Nota Fiscal e baixar estoque?"
        EXPECT_FALSE(TEmissaoNFe(*dados).FinalizarNota(venda));
        ASSERT_EQ(duplo->Mensagens.size(), 1) << duplo->Textos().join('\n').toStdString();
        EXPECT_TRUE(duplo->Textos()[0].contains(recusa)) << duplo->Textos()[0].toStdString();
        EXPECT_EQ(Coluna(venda, "NOTAFISCAL").toInt(), 0);
        EXPECT_EQ(Con().QueryValue(S("SELECT NFE_SEQUENCIA FROM CONFIG_PARAMETROS WHERE EMPRESA=1")),
                  sequencia);
        EXPECT_EQ(Coluna(venda, "STATUS").toString(), S("N"));
    }

    Con().ExecSQL(S("UPDATE CONFIG_PARAMETROS SET REGIME_TRIB=1 WHERE EMPRESA=1"));
    CarregarParametros();
    TCabecalhoNotaFiscal simples = documento();
    TItemNotaFiscal i = item();
    EXPECT_TRUE(TNotaFiscal::GravarItem(simples, i)) << duplo->Textos().join('\n').toStdString();

    // An NF-e takes both for the same customer, however the product is typed, and F7 concludes it.
    modelo("55");
    duplo->Mensagens.clear();
    for (const auto& [codigo, texto] : digitados) {
        SCOPED_TRACE(std::to_string(codigo) + " " + texto);
        cst(codigo);
        TCabecalhoNotaFiscal n = documento();
        TItemNotaFiscal i = item(texto);
        EXPECT_TRUE(TNotaFiscal::GravarItem(n, i)) << duplo->Textos().join('\n').toStdString();
        ASSERT_EQ(TNotaFiscal::Itens(n.Codigo).size(), 1);
        // Deferral states the item's ICMS; suspension none.
        EXPECT_EQ(Coluna(n.Codigo, "ICMS_VALOR").value<Currency>(), codigo == 51 ? C("5.67") : Currency());
        duplo->Respostas = {true}; // "Finalizar Nota Fiscal e baixar estoque?"
        EXPECT_TRUE(TEmissaoNFe(*dados).FinalizarNota(n.Codigo)) << duplo->Textos().join('\n').toStdString();
        EXPECT_GT(Coluna(n.Codigo, "NOTAFISCAL").toInt(), 0);
    }
    EXPECT_EQ(duplo->Textos().filter(S("tem o CST")), QStringList());
}

// Each customer's invoice as the authority takes it (the local one refuses what the real one refuses): a
// company registered as no contributor and a person are final consumers; a Simples Nacional product that
// passes its credit on goes to such a buyer without it; a person of another state who bought in the store
// (an internal CFOP) is an internal operation, and one sold to from the Simples Nacional an interstate one
// (the destination state's ICMS is not asked of it); the contributor of Minas Gerais gets each product's
// out-of-state CFOP, or the parameters' where the product has none. A company registered exempt ("ISENTO",
// code 2) is one of a state whose authority takes no exempt addressee (São Paulo) when no contributor,
// and keeps the code elsewhere (Rio de Janeiro). What the program cannot issue (the destination state's ICMS
// of a normal-regime company's interstate sale to a final consumer, unless its items are exempt or it is a
// return; a CSOSN no such buyer takes) is refused before any number is taken, the sale left as it was and
// nothing sent.
TEST_F(EnvioNFe, OperacaoComODestinatarioComoASefazAceita) {
    const struct {
        const char* nome;
        int regime;                // the company's REGIME_TRIB
        const char* ufPessoa;      // where customer 3, a person, lives
        const char* cadastro;      // run before the sale is typed
        int clienteDosItens, cfop; // the sale as typed
        int cliente;               // its customer when it is sent
        // Of the authorised invoice: the items' CFOPs and ICMS codes (CSOSN or CST) joined.
        const char *idDest, *indFinal, *indIEDest, *cfops, *codigos;
        const char* recusa; // or the start of the refusal
    } casos[] = {
        {"contribuinte do estado", 1, "SP", "", 2, 5102, 2, "1", "0", "1", "5102 5102", "102 102", ""},
        {"empresa não contribuinte", 1, "SP", "UPDATE CAD_CLIENTES SET CONTRIBUINTEICMS='9' WHERE CODIGO=2",
         2, 5102, 2, "1", "1", "9", "5102 5102", "102 102", ""},
        {"CSOSN 101 à pessoa", 1, "SP",
         "UPDATE CAD_PRODUTOS SET IDCSOSNICMS=101 WHERE EMPRESA=1 AND REFERENCIA='MART-27'", 3, 5102, 3, "1",
         "1", "9", "5102 5102", "102 102", ""},
        {"pessoa de outro estado, na loja", 1, "RJ", "", 3, 5102, 3, "1", "1", "9", "5102 5102", "102 102",
         ""},
        {"contribuinte de Minas Gerais", 1, "SP",
         "UPDATE CAD_PRODUTOS SET CFOPFORAESTADO=6403 WHERE EMPRESA=1 AND REFERENCIA='CF-6X100'", 4, 6102, 4,
         "2", "0", "1", "6403 6102", "102 102", ""},
        {"pessoa de outro estado, do Simples Nacional", 1, "MG", "", 3, 6102, 3, "2", "1", "9", "6102 6102",
         "102 102", ""},
        {"pessoa de outro estado, do regime normal", 3, "MG", "", 3, 6102, 3, "", "", "", "", "",
         "A NF-e do cliente 3 - ANA PAULA FERREIRA, de outro estado (MG) e não contribuinte do ICMS, é uma "
         "venda interestadual a consumidor final (CFOP 6102): fora do Simples Nacional"},
        {"pessoa de outro estado, do regime normal, itens isentos", 3, "MG",
         "UPDATE CAD_PRODUTOS SET IDCSTICMS=40 WHERE EMPRESA=1", 3, 6102, 3, "2", "1", "9", "6102 6102",
         "40 40", ""},
        {"pessoa de outro estado, do regime normal, devolução", 3, "MG",
         "UPDATE CAD_PRODUTOS SET CFOPFORAESTADO=6202 WHERE EMPRESA=1", 3, 6202, 3, "2", "1", "9",
         "6202 6202", "00 00", ""},
        {"empresa isenta de São Paulo", 1, "SP",
         "UPDATE CAD_CLIENTES SET CONTRIBUINTEICMS='2', RG_IE='ISENTO' WHERE CODIGO=2", 2, 5102, 2, "1", "1",
         "9", "5102 5102", "102 102", ""},
        {"empresa isenta do Rio de Janeiro", 1, "SP",
         "UPDATE CAD_CLIENTES SET CONTRIBUINTEICMS='2', RG_IE='ISENTO', UF='RJ', IDCIDADE=3304557, "
         "NOMECIDADE='RIO DE JANEIRO' WHERE CODIGO=2",
         2, 6102, 2, "2", "0", "2", "6102 6102", "102 102", ""},
        {"CSOSN 900 à pessoa", 1, "SP",
         "UPDATE CAD_PRODUTOS SET IDCSOSNICMS=900 WHERE EMPRESA=1 AND REFERENCIA='MART-27'", 2, 5102, 3, "",
         "", "", "", "",
         "O produto MART-27 - MARTELO UNHA 27 MM CABO DE MADEIRA tem o CSOSN 900 do ICMS, que não pode ir na "
         "NF-e do cliente 3 - ANA PAULA FERREIRA"},
    };
    const QHash<QString, std::pair<int, QString>> cidades = {{S("SP"), {3509502, S("CAMPINAS")}},
                                                             {S("RJ"), {3304557, S("RIO DE JANEIRO")}},
                                                             {S("MG"), {3106200, S("BELO HORIZONTE")}}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        Con().ExecSQL(S("UPDATE CONFIG_PARAMETROS SET REGIME_TRIB=:R WHERE EMPRESA=1"), {{S("R"), c.regime}});
        CarregarParametros();
        Con().ExecSQL(S("UPDATE CAD_CLIENTES SET CONTRIBUINTEICMS='1', RG_IE='149.994.836.110', UF='SP', "
                        "IDCIDADE=3509502, NOMECIDADE='CAMPINAS' WHERE CODIGO=2"));
        const auto& [municipio, cidade] = cidades.value(S(c.ufPessoa));
        Con().ExecSQL(S("UPDATE CAD_CLIENTES SET UF=:UF, IDCIDADE=:M, NOMECIDADE=:C WHERE CODIGO=3"),
                      {{S("UF"), S(c.ufPessoa)}, {S("M"), municipio}, {S("C"), cidade}});
        Con().ExecSQL(S("UPDATE CAD_PRODUTOS SET IDCSOSNICMS=102, IDCSTICMS=0, CFOPFORAESTADO=6102 WHERE "
                        "EMPRESA=1 AND REFERENCIA IN ('CF-6X100', 'MART-27')"));
        if (*c.cadastro) Con().ExecSQL(S(c.cadastro));
        const int venda = NovaVendaNFeTeste(0, c.clienteDosItens, c.cfop);
        ASSERT_EQ(TNotaFiscal::Itens(venda).size(), 2);
        if (c.cliente != c.clienteDosItens) {
            TCabecalhoNotaFiscal n;
            ASSERT_TRUE(TNotaFiscal::Carregar(venda, n));
            n.Cliente = c.cliente;
            ASSERT_TRUE(TNotaFiscal::Gravar(n));
        }
        const QVariant sequencia =
            Con().QueryValue(S("SELECT NFE_SEQUENCIA FROM CONFIG_PARAMETROS WHERE EMPRESA=1"));
        const QString lote = TAutorizacaoTeste::Instancia().UltimoLote();
        duplo->Mensagens.clear();
        const TResultadoEnvio resultado = Enviar(venda);
        if (*c.recusa) {
            EXPECT_EQ(resultado, TResultadoEnvio::Recusado);
            ASSERT_EQ(duplo->Mensagens.size(), 1) << duplo->Textos().join('\n').toStdString();
            EXPECT_TRUE(duplo->Textos()[0].contains(S(c.recusa))) << duplo->Textos()[0].toStdString();
            EXPECT_EQ(Coluna(venda, "NOTAFISCAL").toInt(), 0);
            EXPECT_EQ(Coluna(venda, "STATUS").toString(), S("N"));
            EXPECT_EQ(Con().QueryValue(S("SELECT NFE_SEQUENCIA FROM CONFIG_PARAMETROS WHERE EMPRESA=1")),
                      sequencia);
            EXPECT_EQ(TAutorizacaoTeste::Instancia().UltimoLote(), lote);
            continue;
        }
        ASSERT_EQ(resultado, TResultadoEnvio::Autorizado) << duplo->Textos().join('\n').toStdString();
        TNotasFiscais& lidas = dados->VzNFe1.NotasFiscais();
        lidas.Clear();
        ASSERT_TRUE(lidas.LoadFromFile(Coluna(venda, "NFE_ARQUIVO").toString()));
        const TNFe& nfe = lidas[0].NFe();
        EXPECT_EQ(DestinoOperacaoToStr(nfe.Ide.idDest), S(c.idDest));
        EXPECT_EQ(ConsumidorFinalToStr(nfe.Ide.indFinal), S(c.indFinal));
        EXPECT_EQ(indIEDestToStr(nfe.Dest.indIEDest), S(c.indIEDest));
        QStringList cfops, codigos;
        for (int i = 0; i < nfe.Det.Count(); ++i) {
            const TICMS& icms = nfe.Det[i].Imposto.ICMS;
            cfops << nfe.Det[i].Prod.CFOP;
            codigos << (nfe.Emit.CRT == crtSimplesNacional ? CSOSNIcmsToStr(icms.CSOSN)
                                                           : CSTICMSToStr(icms.CST));
        }
        EXPECT_EQ(cfops.join(' '), S(c.cfops));
        EXPECT_EQ(codigos.join(' '), S(c.codigos));
    }
}

// An item whose CFOP is of the other kind than its sale's operation (a CFOP typed, or the sale's changed
// after its items were entered) is refused before any number is taken, naming the item and what to change.
TEST_F(EnvioNFe, CFOPDoItemDeOutraOperacaoRecusadoAntesDoNumero) {
    const int venda = NovaVendaNFeTeste(0, 4, 6102);
    TCabecalhoNotaFiscal n;
    ASSERT_TRUE(TNotaFiscal::Carregar(venda, n));
    ASSERT_TRUE(TNotaFiscal::AlterarItem(n, TNotaFiscal::Itens(venda)[1].ID, S("CFOP"), S("5102")));
    duplo->Mensagens.clear();
    EXPECT_EQ(Enviar(venda), TResultadoEnvio::Recusado);
    ASSERT_EQ(duplo->Mensagens.size(), 1) << duplo->Textos().join('\n').toStdString();
    EXPECT_TRUE(duplo->Textos()[0].endsWith(S(
        "O item MART-27 - MARTELO UNHA 27 MM CABO DE MADEIRA tem o CFOP 5102, de operação interna, e a NF-e "
        "do cliente 4 - MATERIAIS MINAS GERAIS EIRELI é uma operação interestadual (CFOP 6102): a SEFAZ a "
        "recusaria.\r\n\r\nAltere o CFOP do item para um de operação interestadual.")))
        << duplo->Textos()[0].toStdString();
    EXPECT_EQ(Coluna(venda, "NOTAFISCAL").toInt(), 0);

    ASSERT_TRUE(TNotaFiscal::AlterarItem(n, TNotaFiscal::Itens(venda)[1].ID, S("CFOP"), S("6102")));
    EXPECT_EQ(Enviar(venda), TResultadoEnvio::Autorizado) << duplo->Textos().join('\n').toStdString();
}

// The company moved to Paraná under the normal regime, with its customer: an item whose product's CST carries
// a tax benefit (20, 40) goes with the benefit's code the product holds and the invoice is authorised; an
// item without benefit (CST 00) and no code goes without the tag, as before. A CST 40 product with no code is
// refused by the authority (930) and the sale left open; its code registered, the same sale is authorised.
TEST_F(EnvioNFe, CodigoDeBeneficioFiscalDoProdutoVaiNoItemNoParana) {
    Con().ExecSQL(S("UPDATE CONFIG_PARAMETROS SET REGIME_TRIB=3 WHERE EMPRESA=1"));
    MudarDeEstado({"PR", 41, 4106902, "CURITIBA", "80010-000", "0990000409", "80020-000", "1234567850"});
    const auto produto = [this](const char* referencia, int cst, const char* beneficio) {
        Con().ExecSQL(S("UPDATE CAD_PRODUTOS SET IDCSTICMS=:CST, ICMS=18, CBENEF=:B WHERE EMPRESA=1 AND "
                        "REFERENCIA=:REF"),
                      {{S("CST"), cst},
                       {S("B"), *beneficio ? QVariant(S(beneficio)) : QVariant()},
                       {S("REF"), S(referencia)}});
    };
    // The benefit codes of the invoice's items, in their order ("-" for an item without the tag).
    const auto codigos = [](int venda) {
        QFile f(Coluna(venda, "NFE_ARQUIVO").toString().trimmed());
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << f.fileName().toStdString();
        const QString xml = QString::fromUtf8(f.readAll());
        QStringList lidos;
        for (const QString& det : xml.split(S("<det ")).mid(1))
            lidos << (det.contains(S("<cBenef>"))
                          ? QRegularExpression(S("<cBenef>([^<]*)</cBenef>")).match(det).captured(1)
                          : S("-"));
        return lidos;
    };
    const struct {
        int cst1, cst2; // CF-6X100 and MART-27
        const char *beneficio1, *beneficio2;
        QStringList esperados;
    } casos[] = {
        {40, 20, "PR830001", "PR810003", {S("PR830001"), S("PR810003")}},
        {0, 0, "", "", {S("-"), S("-")}},
        {0, 40, "", "PR830001", {S("-"), S("PR830001")}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::to_string(c.cst1) + "/" + std::to_string(c.cst2));
        produto("CF-6X100", c.cst1, c.beneficio1);
        produto("MART-27", c.cst2, c.beneficio2);
        duplo->Mensagens.clear();
        const int venda = NovaVenda();
        ASSERT_EQ(Enviar(venda), TResultadoEnvio::Autorizado) << duplo->Textos().join('\n').toStdString();
        EXPECT_EQ(codigos(venda), c.esperados);
    }

    produto("CF-6X100", 0, "");
    produto("MART-27", 40, "");
    duplo->Mensagens.clear();
    const int venda = NovaVenda();
    EXPECT_EQ(Enviar(venda), TResultadoEnvio::Rejeitado);
    EXPECT_EQ(codigo, 930);
    ASSERT_FALSE(duplo->Mensagens.isEmpty());
    EXPECT_TRUE(duplo->Textos().last().endsWith(
        S("930 - Rejeição: CST com benefício fiscal e não informado o código de benefício fiscal")))
        << duplo->Textos().join('\n').toStdString();
    EXPECT_EQ(Coluna(venda, "NFE_TRANSMITIDO").toString(), S("NAO"));
    EXPECT_EQ(Coluna(venda, "STATUS").toString(), S("N"));

    produto("MART-27", 40, "PR830001");
    duplo->Mensagens.clear();
    ASSERT_EQ(Enviar(venda), TResultadoEnvio::Autorizado) << duplo->Textos().join('\n').toStdString();
    EXPECT_EQ(codigos(venda), (QStringList{S("-"), S("PR830001")}));
}

// The XML folder fails while the send waits for the authority (here it is gone and a file has its name):
// the authorisation is on the sale's row before any file is tried; the clerk is told what happened and asked
// to save again once the folder is back, and the invoice is never sent again.
TEST_F(EnvioNFe, XMLQueNaoSeGravaNaoPerdeAAutorizacao) {
    const int venda = NovaVenda();
    TAutorizacaoTeste::Instancia().ProgramarSincronoComoAssincrono(true);
    TPastaXMLQueFalha falha;
    const QString& pasta = falha.Pasta();
    QStringList perguntas, linhaNaPergunta;
    duplo->Responder = [&](const QString& texto) {
        perguntas << texto;
        linhaNaPergunta << Coluna(venda, "NFE_TRANSMITIDO").toString() + S(" ") +
                               Coluna(venda, "STATUS").toString();
        // Asked again while the folder is still gone; then it is back.
        if (perguntas.size() == 2) falha.Devolver();
        return true;
    };
    const qsizetype autorizadasAntes = TAutorizacaoTeste::Instancia().Autorizadas().size();
    EXPECT_EQ(Enviar(venda), TResultadoEnvio::Autorizado) << duplo->Textos().join('\n').toStdString();
    ASSERT_TRUE(falha.Tirada());
    ASSERT_EQ(perguntas.size(), 2) << duplo->Textos().join('\n').toStdString();
    for (const QString& p : perguntas)
        EXPECT_TRUE(p.startsWith(
            S("NF-e autorizada, mas o XML não pôde ser gravado: Não foi possível criar a pasta")))
            << p.toStdString();
    // The row said so before any file was tried.
    EXPECT_EQ(linhaNaPergunta, (QStringList{S("SIM S"), S("SIM S")}));
    const QString chave = Coluna(venda, "NFE_CHAVEACESSO").toString();
    const auto autorizada = TAutoridadeFiscalTeste::Instancia().NotaAutorizada(chave);
    ASSERT_TRUE(autorizada.has_value());
    EXPECT_EQ(Coluna(venda, "NFE_RECIBO").toString(), autorizada->nProt);
    EXPECT_EQ(Coluna(venda, "NFE_SITUACAOCODIGO").toInt(), 100);
    const QString arquivo = Coluna(venda, "NFE_ARQUIVO").toString();
    EXPECT_TRUE(arquivo.startsWith(pasta)) << arquivo.toStdString();
    EXPECT_EQ(ErrosDeSchemaDoArquivo(arquivo, S("procNFe_v4.00.xsd")), QStringList());
    EXPECT_EQ(TAutorizacaoTeste::Instancia().Autorizadas().size(), autorizadasAntes + 1);

    // "Enviar NF-e" again sends nothing.
    const QString lote = TAutorizacaoTeste::Instancia().UltimoLote();
    duplo->Mensagens.clear();
    EXPECT_EQ(Enviar(venda), TResultadoEnvio::Recusado);
    EXPECT_EQ(TAutorizacaoTeste::Instancia().UltimoLote(), lote);
    ASSERT_EQ(duplo->Mensagens.size(), 1);
    EXPECT_TRUE(duplo->Mensagens[0].texto.endsWith(
        S("Esta NF-e já foi autorizada pela SEFAZ e não será enviada de novo.")));
}

// A send whose answer never came keeps the key it was given: sent again, the authority finds the invoice it
// authorised (204) and its situation settles it, with no second key for the number. A number the authority
// holds under another key (an answer lost before keys were kept) is refused with that key named (539), and
// its situation settles it the same way, as long as the digest of the text the sale sent is kept.
TEST_F(EnvioNFe, NumeroJaAutorizadoAcertadoPelaSituacao) {
    const TAutoridadeFiscalTeste& autoridade = TAutoridadeFiscalTeste::Instancia();
    const int venda = VendaAutorizadaSemResposta();
    ASSERT_GT(venda, 0);
    const QString chave = Coluna(venda, "NFE_CHAVEACESSO").toString();
    EXPECT_EQ(Coluna(venda, "NFE_TRANSMITIDO").toString(), S("CONTINGENCIA"));

    // Built again at another moment, its text is not the one the authority holds.
    Con().ExecSQL(S("UPDATE VENDAS SET OBS1='ENTREGAR NA PORTARIA' WHERE CODIGO=:V"), {{S("V"), venda}});
    dados = NovaBaseDados(Con());
    duplo->Mensagens.clear();
    EXPECT_EQ(Enviar(venda), TResultadoEnvio::Autorizado) << duplo->Textos().join('\n').toStdString();
    EXPECT_EQ(Coluna(venda, "NFE_CHAVEACESSO").toString(), chave);
    EXPECT_EQ(Coluna(venda, "NFE_TRANSMITIDO").toString(), S("SIM"));
    EXPECT_EQ(Coluna(venda, "NFE_SITUACAOCODIGO").toInt(), 100);
    EXPECT_EQ(Coluna(venda, "NFE_PROTOCOLOUSO").toString(), autoridade.NotaAutorizada(chave)->nProt);
    EXPECT_EQ(autoridade.ChaveAutorizadaDoNumero(chave), chave);
    // The document sent first is kept here, with its authorisation: nothing to tell.
    EXPECT_TRUE(duplo->Mensagens.isEmpty()) << duplo->Textos().join('\n').toStdString();
    const QString arquivo = Coluna(venda, "NFE_ARQUIVO").toString();
    EXPECT_EQ(ErrosDeSchemaDoArquivo(arquivo, S("procNFe_v4.00.xsd")), QStringList());
    QFile autorizado(arquivo);
    ASSERT_TRUE(autorizado.open(QIODevice::ReadOnly));
    EXPECT_TRUE(autorizado.readAll().contains(
        (S("<DigestValue>") + autoridade.NotaAutorizada(chave)->DigVal + S("</DigestValue>")).toUtf8()));
    autorizado.close();

    // The row without its key and file, as an answer lost before keys (and signed texts) were kept left it:
    // sent again under a new key, the number is refused as a duplicate naming the key the authority holds
    // (539). Its situation settles the sale, once, while the digest of the text the sale sent is kept; a
    // database from before digests were kept proves nothing, and the number is refused as another invoice's.
    const Currency estoque = EstoqueDosItensDaVenda();
    for (const bool digestGuardado : {true, false}) {
        SCOPED_TRACE(digestGuardado ? "digest do texto enviado guardado" : "sem o digest do texto enviado");
        Con().ExecSQL(S("UPDATE VENDAS SET NFE_TRANSMITIDO='NAO', NFE_CHAVEACESSO=NULL, NFE_RECIBO=NULL, "
                        "NFE_PROTOCOLOUSO=NULL, NFE_SITUACAOCODIGO=NULL, NFE_ARQUIVO=NULL WHERE CODIGO=:V"),
                      {{S("V"), venda}});
        QFile::remove(arquivo);
        if (!digestGuardado)
            Con().ExecSQL(S("DELETE FROM VENDAS_NFE_ENVIADAS WHERE VENDA=:V"), {{S("V"), venda}});
        duplo->Mensagens.clear();
        EXPECT_EQ(Enviar(venda), digestGuardado ? TResultadoEnvio::Autorizado : TResultadoEnvio::Rejeitado)
            << duplo->Textos().join('\n').toStdString();
        EXPECT_TRUE(TAutorizacaoTeste::Instancia().UltimoLote().contains(S("<nNF>42</nNF>")));
        EXPECT_EQ(autoridade.ChaveAutorizadaDoNumero(chave), chave);
        // Concluded, its stock written off, by the first send alone.
        EXPECT_EQ(Coluna(venda, "STATUS").toString(), S("S"));
        EXPECT_EQ(EstoqueDosItensDaVenda(), estoque);
        EXPECT_EQ(Coluna(venda, "NOTAFISCAL").toInt(), 42);
        if (digestGuardado) {
            EXPECT_EQ(Coluna(venda, "NFE_CHAVEACESSO").toString(), chave);
            EXPECT_EQ(Coluna(venda, "NFE_RECIBO").toString(), autoridade.NotaAutorizada(chave)->nProt);
            EXPECT_EQ(Coluna(venda, "NFE_TRANSMITIDO").toString(), S("SIM"));
            // The authorised document is not on this seat: the clerk is told.
            EXPECT_TRUE(duplo->Textos().last().contains(
                S("NF-e autorizada, mas o XML não pôde ser gravado: o documento autorizado não está neste "
                  "computador")))
                << duplo->Textos().join('\n').toStdString();
        } else {
            EXPECT_NE(Coluna(venda, "NFE_CHAVEACESSO").toString(), chave);
            EXPECT_EQ(Coluna(venda, "NFE_RECIBO").toString().trimmed(), QString());
            EXPECT_EQ(Coluna(venda, "NFE_TRANSMITIDO").toString(), S("NAO"));
            EXPECT_EQ(Coluna(venda, "NFE_SITUACAOCODIGO").toInt(), 539);
            EXPECT_TRUE(duplo->Textos().join('\n').contains(
                S("O número 42 já é usado por outra NF-e, a de chave %1, que não foi emitida por esta venda")
                    .arg(chave)))
                << duplo->Textos().join('\n').toStdString();
        }
    }
}

// The number counter set back (as a restored backup leaves it) after sale A was authorised as NF-e 42: sale B
// is given 42 and the authority refuses it as a duplicate naming A's key (539), which A's row holds as
// authorised or under the key of its contingency issue. B takes nothing of A's invoice: it stays unsent,
// nothing concluded or written off by the send, no DANFE, and the clerk is told that A's NF-e uses the
// number and that the counter is behind. An open B gives the number back and, sent again once the counter
// is right, is authorised under the next one; a B concluded before (F7) keeps its number.
TEST_F(EnvioNFe, NumeroDeOutraVendaNaoETomadoParaEsta) {
    const int a = NovaVenda();
    ASSERT_EQ(Enviar(a), TResultadoEnvio::Autorizado) << duplo->Textos().join('\n').toStdString();
    ASSERT_EQ(Coluna(a, "NOTAFISCAL").toInt(), 42);
    const QString chaveA = Coluna(a, "NFE_CHAVEACESSO").toString();
    const QString protocoloA = Coluna(a, "NFE_RECIBO").toString();
    const struct {
        const char* caso;
        int emissaoGuardadaEmA; // the issue type of the key A's row holds
        bool concluidaAntes;    // B concluded with F7 before it is sent
    } casos[] = {
        {"chave de A como autorizada", 1, false},
        {"chave de A da emissão em contingência", 9, false},
        {"B concluída antes do envio", 1, true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        Con().ExecSQL(S("UPDATE VENDAS SET NFE_CHAVEACESSO=:K WHERE CODIGO=:V"),
                      {{S("K"), ChaveComEmissao(chaveA, c.emissaoGuardadaEmA)}, {S("V"), a}});
        Con().ExecSQL(S("UPDATE CONFIG_PARAMETROS SET NFE_SEQUENCIA=41 WHERE EMPRESA=1"));
        const int b = NovaVenda();
        if (c.concluidaAntes) {
            duplo->Respostas = {true};
            ASSERT_TRUE(TEmissaoNFe(*dados).FinalizarNota(b));
        }
        const Currency estoqueAntes = EstoqueDosItensDaVenda();
        const int previewsAntes = previews;
        const qsizetype emailsAntes = smtp.Mensagens().size();
        duplo->Mensagens.clear();
        EXPECT_EQ(Enviar(b), TResultadoEnvio::Rejeitado) << duplo->Textos().join('\n').toStdString();
        EXPECT_TRUE(TAutorizacaoTeste::Instancia().UltimoLote().contains(S("<nNF>42</nNF>")));
        EXPECT_EQ(codigo, 539);
        EXPECT_EQ(Coluna(b, "STATUS").toString(), S(c.concluidaAntes ? "S" : "N"));
        EXPECT_EQ(Coluna(b, "NFE_TRANSMITIDO").toString(), S("NAO"));
        EXPECT_EQ(Coluna(b, "NFE_SITUACAOCODIGO").toInt(), 539);
        EXPECT_NE(Coluna(b, "NFE_CHAVEACESSO").toString(), chaveA);
        EXPECT_EQ(Coluna(b, "NFE_RECIBO").toString().trimmed(), QString());
        EXPECT_EQ(Coluna(b, "NFE_PROTOCOLOUSO").toString().trimmed(), QString());
        EXPECT_EQ(Coluna(b, "NOTAFISCAL").toInt(), c.concluidaAntes ? 42 : 0);
        EXPECT_EQ(EstoqueDosItensDaVenda(), estoqueAntes);
        EXPECT_EQ(previews, previewsAntes);
        EXPECT_EQ(smtp.Mensagens().size(), emailsAntes);
        // A's invoice stays A's alone.
        EXPECT_EQ(Coluna(a, "NFE_RECIBO").toString(), protocoloA);
        EXPECT_EQ(TAutoridadeFiscalTeste::Instancia().ChaveAutorizadaDoNumero(chaveA), chaveA);
        const QString dito = duplo->Textos().join('\n');
        EXPECT_TRUE(dito.contains(S("O número 42 já é usado por outra NF-e, a da venda %1").arg(a)))
            << dito.toStdString();
        EXPECT_TRUE(dito.contains(S("A numeração das NF-e está atrasada"))) << dito.toStdString();
        EXPECT_EQ(dito.contains(S("ficou sem número")), !c.concluidaAntes) << dito.toStdString();
        if (c.concluidaAntes) continue;

        // The counter put right, B is sent again under the next number.
        const int ultimo = Con().QueryValue(S("SELECT MAX(NOTAFISCAL) FROM VENDAS WHERE EMPRESA=1")).toInt();
        Con().ExecSQL(S("UPDATE CONFIG_PARAMETROS SET NFE_SEQUENCIA=:N WHERE EMPRESA=1"), {{S("N"), ultimo}});
        EXPECT_EQ(Enviar(b), TResultadoEnvio::Autorizado) << duplo->Textos().join('\n').toStdString();
        EXPECT_EQ(Coluna(b, "NOTAFISCAL").toInt(), ultimo + 1);
        EXPECT_EQ(Coluna(b, "STATUS").toString(), S("S"));
    }
}

// The number counter set back after sale A was authorised, and no row of the company holding A's key: A's row
// lost with a restored backup, A's row in another company of the database (a company made by "Cadastrar
// Empresa" numbers from the same point), or B's row holding A's key before B is sent. B meets A's invoice at
// the authority (539 naming A's key, or the situation of the key B holds), whose document B never sent (the
// protocol's digest): B takes nothing of it, nothing is concluded or written off, no DANFE or e-mail, the
// number is given back and the clerk is told A's key and that the counter is behind. Sent again once the
// counter is right, B is authorised under the next number.
TEST_F(EnvioNFe, NumeroDeNFeQueAVendaNaoEnviouNaoETomado) {
    // The last number the authority holds: A's rows may be gone, or in another company.
    int ultimo = 41;
    const auto acertarSequencia = [this](int n) {
        Con().ExecSQL(S("UPDATE CONFIG_PARAMETROS SET NFE_SEQUENCIA=:N WHERE EMPRESA=1"), {{S("N"), n}});
    };
    const struct {
        const char* caso;
        const char* linhaDeA; // what becomes of A's row, :A its code
        bool chaveDeAEmB;     // B's row holds A's key when it is sent
    } casos[] = {
        {"linha de A perdida com o backup", "DELETE FROM VENDAS WHERE CODIGO=:A", false},
        {"linha de A em outra empresa", "UPDATE VENDAS SET EMPRESA=2 WHERE CODIGO=:A", false},
        {"B com a chave de A", "DELETE FROM VENDAS WHERE CODIGO=:A", true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        acertarSequencia(ultimo);
        const int a = NovaVenda();
        ASSERT_EQ(Enviar(a), TResultadoEnvio::Autorizado) << duplo->Textos().join('\n').toStdString();
        const int numero = Coluna(a, "NOTAFISCAL").toInt();
        const QString chaveA = Coluna(a, "NFE_CHAVEACESSO").toString();
        const QString protocoloA = TAutoridadeFiscalTeste::Instancia().NotaAutorizada(chaveA)->nProt;
        Con().ExecSQL(S(c.linhaDeA), {{S("A"), a}});
        acertarSequencia(numero - 1);
        // Another sale: its document differs from A's even when built in the same second.
        const int b = NovaVenda();
        Con().ExecSQL(S("UPDATE VENDAS SET OBS1='ENTREGAR NA PORTARIA' WHERE CODIGO=:B"), {{S("B"), b}});
        if (c.chaveDeAEmB)
            Con().ExecSQL(S("UPDATE VENDAS SET NFE_CHAVEACESSO=:K WHERE CODIGO=:B"),
                          {{S("K"), chaveA}, {S("B"), b}});
        const Currency estoqueAntes = EstoqueDosItensDaVenda();
        const int previewsAntes = previews;
        const qsizetype emailsAntes = smtp.Mensagens().size();
        duplo->Mensagens.clear();
        EXPECT_EQ(Enviar(b), TResultadoEnvio::Rejeitado) << duplo->Textos().join('\n').toStdString();
        EXPECT_EQ(codigo, 539);
        EXPECT_EQ(Coluna(b, "STATUS").toString(), S("N"));
        EXPECT_EQ(Coluna(b, "NFE_TRANSMITIDO").toString(), S("NAO"));
        EXPECT_EQ(Coluna(b, "NFE_SITUACAOCODIGO").toInt(), 539);
        EXPECT_EQ(Coluna(b, "NFE_CHAVEACESSO").toString().trimmed(), QString());
        EXPECT_EQ(Coluna(b, "NFE_RECIBO").toString().trimmed(), QString());
        EXPECT_EQ(Coluna(b, "NFE_PROTOCOLOUSO").toString().trimmed(), QString());
        EXPECT_EQ(Coluna(b, "NOTAFISCAL").toInt(), 0);
        EXPECT_EQ(Coluna(b, "NFE_SEM_RESPOSTA").toString().trimmed(), QString());
        // The text refused is kept as such, never as an invoice of its key (B holding A's key sent none).
        if (!c.chaveDeAEmB) {
            EXPECT_TRUE(Coluna(b, "NFE_ARQUIVO").toString().trimmed().endsWith(S("-nfe-nao-autorizada.xml")))
                << Coluna(b, "NFE_ARQUIVO").toString().toStdString();
        }
        EXPECT_EQ(EstoqueDosItensDaVenda(), estoqueAntes);
        EXPECT_EQ(previews, previewsAntes);
        EXPECT_EQ(smtp.Mensagens().size(), emailsAntes);
        // A's invoice stays A's alone.
        EXPECT_EQ(TAutoridadeFiscalTeste::Instancia().ChaveAutorizadaDoNumero(chaveA), chaveA);
        EXPECT_EQ(TAutoridadeFiscalTeste::Instancia().NotaAutorizada(chaveA)->nProt, protocoloA);
        const QString dito = duplo->Textos().join('\n');
        EXPECT_TRUE(
            dito.contains(S("O número %1 já é usado por outra NF-e, a de chave %2, que não foi emitida "
                            "por esta venda")
                              .arg(numero)
                              .arg(chaveA)))
            << dito.toStdString();
        EXPECT_TRUE(dito.contains(S("A numeração das NF-e está atrasada"))) << dito.toStdString();
        EXPECT_TRUE(dito.contains(S("ficou sem número"))) << dito.toStdString();

        // The counter put right, B is sent again under the next number.
        acertarSequencia(numero);
        EXPECT_EQ(Enviar(b), TResultadoEnvio::Autorizado) << duplo->Textos().join('\n').toStdString();
        ultimo = numero + 1;
        EXPECT_EQ(Coluna(b, "NOTAFISCAL").toInt(), ultimo);
        EXPECT_EQ(Coluna(b, "STATUS").toString(), S("S"));
        EXPECT_NE(Coluna(b, "NFE_CHAVEACESSO").toString(), chaveA);
    }
}

// A key sent without an answer is sent again from the issue screen while the authority does not know it yet
// (its first batch still in processing there); the first text is authorised meanwhile and the new one is
// refused as a duplicate. The first signed text, kept beside the new one, gets the authorisation and becomes
// the sale's XML: nothing to tell.
TEST_F(EnvioNFe, TextoAnteriorDaChaveGuardadoAteASituacaoConhecela) {
    const TAutoridadeFiscalTeste& autoridade = TAutoridadeFiscalTeste::Instancia();
    const int venda = VendaEnviadaSemResposta();
    ASSERT_GT(venda, 0);
    const QString chave = Coluna(venda, "NFE_CHAVEACESSO").toString();
    QFile enviado(Coluna(venda, "NFE_ARQUIVO").toString().trimmed());
    ASSERT_TRUE(enviado.open(QIODevice::ReadOnly));
    const QString digest = QRegularExpression(S("<DigestValue>([^<]*)</DigestValue>"))
                               .match(QString::fromUtf8(enviado.readAll()))
                               .captured(1);
    enviado.close();
    ASSERT_FALSE(digest.isEmpty());
    ASSERT_FALSE(autoridade.NotaAutorizada(chave).has_value());

    // Built again at another moment, after the situation query found nothing: the first text is authorised
    // then.
    Con().ExecSQL(S("UPDATE VENDAS SET OBS1='ENTREGAR NA PORTARIA' WHERE CODIGO=:V"), {{S("V"), venda}});
    dados = NovaBaseDados(Con());
    bool autorizada = false;
    dados->VzNFe1.SetOnAntesDeAssinar(
        [&](QString&, const QString&, const QString&, const QString&, const QString&, const QString&) {
            if (autorizada) return;
            autorizada = true;
            TAutoridadeFiscalTeste::Instancia().RegistrarAutorizacao(chave, digest);
        });
    duplo->Mensagens.clear();
    EXPECT_EQ(Enviar(venda), TResultadoEnvio::Autorizado) << duplo->Textos().join('\n').toStdString();
    dados->VzNFe1.SetOnAntesDeAssinar({});
    ASSERT_TRUE(autorizada);
    EXPECT_TRUE(duplo->Mensagens.isEmpty()) << duplo->Textos().join('\n').toStdString();
    EXPECT_EQ(Coluna(venda, "NFE_CHAVEACESSO").toString(), chave);
    EXPECT_EQ(Coluna(venda, "NFE_TRANSMITIDO").toString(), S("SIM"));
    EXPECT_EQ(Coluna(venda, "NFE_PROTOCOLOUSO").toString().trimmed(),
              autoridade.NotaAutorizada(chave)->nProt);
    const QString arquivo = Coluna(venda, "NFE_ARQUIVO").toString().trimmed();
    EXPECT_TRUE(arquivo.endsWith(chave + S("-nfe.xml"))) << arquivo.toStdString();
    EXPECT_EQ(ErrosDeSchemaDoArquivo(arquivo, S("procNFe_v4.00.xsd")), QStringList());
    QFile autorizado(arquivo);
    ASSERT_TRUE(autorizado.open(QIODevice::ReadOnly));
    EXPECT_TRUE(autorizado.readAll().contains((S("<DigestValue>") + digest + S("</DigestValue>")).toUtf8()));
}

// "Enviar NF-e" again asks the authority about the key a batch left with no answer: unknown there, the sale
// is free again to be deleted or reopened, also when the invoice built anew is then refused before it leaves
// (here by the local rules), which stores no signed text.
TEST_F(EnvioNFe, VendaDesconhecidaNaSefazLiberadaPelaConsultaAntesDoEnvio) {
    const int venda = VendaEnviadaSemResposta();
    ASSERT_GT(venda, 0);
    ASSERT_EQ(Coluna(venda, "NFE_SEM_RESPOSTA").toString(), S("S"));
    Con().ExecSQL(S("UPDATE VENDAS_ITENS SET NCM='12' WHERE CODIGO=:V"), {{S("V"), venda}});
    dados = NovaBaseDados(Con());
    EXPECT_EQ(Enviar(venda), TResultadoEnvio::Rejeitado) << duplo->Textos().join('\n').toStdString();
    EXPECT_TRUE(Coluna(venda, "NFE_SEM_RESPOSTA").isNull());
    EXPECT_NO_THROW(Con().ExecSQL(S("EXECUTE PROCEDURE SPNFE_PROCESSAR(1, :V, 'ABRIR')"), {{S("V"), venda}}));
}

// "Gravar e Sair" of the settings while a send waits for its answer would rebuild the engine the send is
// using: it is refused with the in-progress message, and the send ends as if alone.
TEST_F(EnvioNFe, ConfiguracoesNaoSeGravamDuranteOEnvio) {
    const int venda = NovaVenda();
    TAutorizacaoTeste::Instancia().ProgramarSincronoComoAssincrono(true);
    TBaseDadosBase* anterior = ::BaseDados;
    ::BaseDados = dados.get();
    QTimer sonda;
    bool sondado = false, telaFicou = false;
    QObject::connect(&sonda, &QTimer::timeout, [&] {
        if (sondado || TAutorizacaoTeste::Instancia().UltimoLote().isEmpty()) return;
        sondado = true;
        TFrmConfigurar tela;
        tela.show();
        tela.btnGravar->click();
        telaFicou = tela.isVisible();
    });
    sonda.start(20);
    const TResultadoEnvio resultado = Enviar(venda);
    ::BaseDados = anterior;
    EXPECT_EQ(resultado, TResultadoEnvio::Autorizado) << duplo->Textos().join('\n').toStdString();
    EXPECT_TRUE(sondado);
    EXPECT_TRUE(telaFicou);
    EXPECT_EQ(duplo->Textos().filter(TextoOperacaoEmAndamento()).size(), 1)
        << duplo->Textos().join('\n').toStdString();
    EXPECT_EQ(Coluna(venda, "NFE_TRANSMITIDO").toString(), S("SIM"));
}

// A sale sent without an answer whose invoice the authority authorised, asked about while the situation
// service answers nothing of the key (too many queries, 656). "Enviar NF-e" sends nothing and says why; the
// list's "Reenviar" of its stored text, refused as a duplicate (204) whose situation gets the same answer,
// ends without an answer. Either way the sale stays held, its row as it was; once the service answers about
// the key, "Situação na SEFAZ" settles it.
TEST_F(EnvioNFe, SituacaoQueNadaDizDaChaveNaoLiberaNemRecusaAVenda) {
    TAutoridadeFiscalTeste& autoridade = TAutoridadeFiscalTeste::Instancia();
    const int venda = VendaAutorizadaSemResposta();
    ASSERT_GT(venda, 0);
    const QString chave = Coluna(venda, "NFE_CHAVEACESSO").toString();
    const auto linha = [venda] {
        QStringList l;
        for (const char* coluna : {"NFE_TRANSMITIDO", "NFE_SITUACAOCODIGO", "NFE_SITUACAOSEFAZ",
                                   "NFE_SEM_RESPOSTA", "NFE_CHAVEACESSO", "NFE_ARQUIVO", "STATUS"})
            l << Coluna(venda, coluna).toString();
        return l;
    };
    const QStringList antes = linha();
    ASSERT_EQ(antes[3], S("S"));
    autoridade.ProgramarSituacao(656, S("Rejeição: Consumo Indevido"));
    dados = NovaBaseDados(Con());
    for (const bool reenvio : {false, true}) {
        SCOPED_TRACE(reenvio ? "Reenviar" : "Enviar NF-e");
        TAutorizacaoTeste::Instancia().Reiniciar(); // forgets the last batch
        const QString lote = TAutorizacaoTeste::Instancia().UltimoLote();
        duplo->Mensagens.clear();
        if (reenvio) {
            TNotasEmitidas notas(*dados);
            duplo->Respostas = {true};
            const TDesfechoEnvio d = notas.Reenviar(venda);
            EXPECT_TRUE(TAutorizacaoTeste::Instancia().UltimoLote().contains(chave));
            EXPECT_EQ(d.Resultado, TResultadoEnvio::SemResposta) << d.Codigo << " " << d.Motivo.toStdString();
            EXPECT_TRUE(d.Motivo.contains(S("656 - Rejeição: Consumo Indevido"))) << d.Motivo.toStdString();
        } else {
            EXPECT_EQ(Enviar(venda), TResultadoEnvio::Recusado);
            EXPECT_EQ(TAutorizacaoTeste::Instancia().UltimoLote(), lote);
            EXPECT_TRUE(duplo->Textos().join('\n').contains(
                S("A SEFAZ não informou a situação desta NF-e (656 - Rejeição: Consumo Indevido)")))
                << duplo->Textos().join('\n').toStdString();
        }
        EXPECT_EQ(linha(), antes);
    }
    autoridade.ProgramarSituacao(0);
    TNotasEmitidas notas(*dados);
    EXPECT_EQ(notas.ConsultarSituacaoSEFAZ(venda).size(), 6);
    EXPECT_EQ(Coluna(venda, "NFE_TRANSMITIDO").toString(), S("SIM"));
    EXPECT_EQ(Coluna(venda, "NFE_PROTOCOLOUSO").toString().trimmed(),
              autoridade.NotaAutorizada(chave)->nProt);
    EXPECT_TRUE(Coluna(venda, "NFE_SEM_RESPOSTA").isNull());
}

// The key's file holds the authorised invoice (its nfeProc), as a write of the answer that failed leaves it,
// while the situation service answers nothing of the key (656). "Enviar NF-e" of the sale, held, sends
// nothing; of the sale an earlier version freed, a new text refused as a duplicate or refused by the
// authority neither removes nor overwrites that file: the refused text goes beside it.
TEST_F(EnvioNFe, ArquivoAutorizadoDaChaveNuncaERemovidoPorOutroEnvio) {
    TAutoridadeFiscalTeste& autoridade = TAutoridadeFiscalTeste::Instancia();
    const struct {
        const char* caso;
        bool retida;
        int recusa; // the authority's answer to the new text; 0: as it answers (a duplicate)
        TResultadoEnvio resultado;
    } casos[] = {{"retida", true, 0, TResultadoEnvio::Recusado},
                 {"duplicidade", false, 0, TResultadoEnvio::SemResposta},
                 {"recusada", false, 778, TResultadoEnvio::Rejeitado}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        autoridade.ProgramarSituacao(0);
        dados = NovaBaseDados(Con());
        const int venda = NovaVenda();
        Con().ExecSQL(
            S("CREATE TRIGGER TESTE_RESPOSTA_RECUSADA FOR VENDAS ACTIVE BEFORE UPDATE POSITION 10 AS "
              "BEGIN IF (NEW.NFE_TRANSMITIDO = 'SIM') THEN EXCEPTION E_VELORA 'Gravação recusada.'; "
              "END"));
        const TResultadoEnvio semRegistro = Enviar(venda);
        Con().ExecSQL(S("DROP TRIGGER TESTE_RESPOSTA_RECUSADA"));
        ASSERT_EQ(semRegistro, TResultadoEnvio::SemRegistro) << duplo->Textos().join('\n').toStdString();
        const QString chave = Coluna(venda, "NFE_CHAVEACESSO").toString();
        const QString arquivo = Coluna(venda, "NFE_ARQUIVO").toString().trimmed();
        ASSERT_TRUE(arquivo.endsWith(chave + S("-nfe.xml"))) << arquivo.toStdString();
        const auto conteudo = [](const QString& nome) {
            QFile f(nome);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        };
        const QByteArray autorizado = conteudo(arquivo);
        ASSERT_TRUE(autorizado.contains("<protNFe"));
        ASSERT_EQ(Coluna(venda, "NFE_SEM_RESPOSTA").toString(), S("S"));
        // An earlier version let any situation answer free the sale.
        if (!c.retida)
            Con().ExecSQL(S("UPDATE VENDAS SET NFE_SEM_RESPOSTA=NULL WHERE CODIGO=:V"), {{S("V"), venda}});
        // Built again at another moment: another text of the key.
        Con().ExecSQL(S("UPDATE VENDAS SET OBS1='ENTREGAR NA PORTARIA' WHERE CODIGO=:V"), {{S("V"), venda}});
        autoridade.ProgramarSituacao(656, S("Rejeição: Consumo Indevido"));
        if (c.recusa)
            TAutorizacaoTeste::Instancia().ProgramarResultados(
                {{c.recusa, S("Rejeição: Informado NCM inexistente")}});
        dados = NovaBaseDados(Con());
        const QString lote = TAutorizacaoTeste::Instancia().UltimoLote();
        EXPECT_EQ(Enviar(venda), c.resultado) << duplo->Textos().join('\n').toStdString();
        EXPECT_EQ(TAutorizacaoTeste::Instancia().UltimoLote() != lote, !c.retida);
        EXPECT_TRUE(conteudo(arquivo) == autorizado) << "o arquivo autorizado mudou";
        if (c.recusa) {
            const QByteArray recusado =
                conteudo(QFileInfo(arquivo).dir().filePath(chave + S("-nfe-nao-autorizada.xml")));
            EXPECT_TRUE(recusado.contains("ENTREGAR NA PORTARIA"));
            EXPECT_FALSE(recusado.contains("<protNFe"));
        }
    }
}

// Two seats on one database through the local Firebird server: this one (a, the session's) and another (b),
// each with its own data module.
class DoisPostos : public EnvioNFe {
protected:
    void SetUp() override {
        EnvioNFe::SetUp();
        ASSERT_TRUE(TServidorFirebird::Disponivel()) << "Firebird server not installed on this machine";
        // The server takes its own copy of the database as configured above.
        dados.reset();
        Con().Close();
        servidor = std::make_unique<TServidorFirebird>(banco->Arquivo());
        a.Open(servidor->Parametros());
        b.Open(servidor->Parametros());
        GConexao = &a;
        CarregarParametros();
        dados = NovaBaseDados(a);
        autorizadasAntes = TAutorizacaoTeste::Instancia().Autorizadas().size();
    }
    void TearDown() override {
        dados.reset();
        GConexao = nullptr;
        a.Close();
        b.Close();
        EnvioNFe::TearDown();
    }
    // The keys the authority authorised for the number in this test.
    int ChavesAutorizadasDoNumero(const QString& chave) const {
        int n = 0;
        for (const QString& k : TAutorizacaoTeste::Instancia().Autorizadas().mid(autorizadasAntes))
            n += k.mid(6, 28) == chave.mid(6, 28);
        return n;
    }

    // The server comes back after it stopped; both seats connect again, this one with a new data module.
    void Reconectar() {
        servidor->Iniciar();
        dados.reset();
        a.Close();
        b.Close();
        a.Open(servidor->Parametros());
        b.Open(servidor->Parametros());
        dados = NovaBaseDados(a);
    }

    // Runs `acao` on seat b (the session's connection then b) once this seat's next batch is at the authority
    // and its answer awaited.
    void QuandoOLoteChegar(std::function<void()> acao) {
        sondado = false;
        QObject::disconnect(&sonda, nullptr, nullptr, nullptr);
        QObject::connect(&sonda, &QTimer::timeout,
                         [this, acao, antes = TAutorizacaoTeste::Instancia().UltimoLote()] {
                             if (sondado || TAutorizacaoTeste::Instancia().UltimoLote() == antes) return;
                             sondado = true;
                             GConexao = &b;
                             acao();
                             GConexao = &a;
                         });
        sonda.start(20);
    }

    std::unique_ptr<TServidorFirebird> servidor;
    Connection a, b;
    qsizetype autorizadasAntes = 0;
    QTimer sonda;
    bool sondado = false;
};

// Both seats send the sale at once: the second is refused while the first waits for the authority's
// answer, and the number gets one key.
TEST_F(DoisPostos, SoUmPostoEnviaAVenda) {
    const int venda = NovaVenda();
    TAutorizacaoTeste::Instancia().ProgramarSincronoComoAssincrono(true);
    std::unique_ptr<TBaseDados> dadosB = NovaBaseDados(b);
    QTimer sonda;
    bool sondado = false;
    TResultadoEnvio resultadoB = TResultadoEnvio::Autorizado;
    QStringList ditoB;
    QVariant reservaDuranteOEnvio;
    QObject::connect(&sonda, &QTimer::timeout, [&] {
        if (sondado || TAutorizacaoTeste::Instancia().UltimoLote().isEmpty()) return;
        sondado = true;
        reservaDuranteOEnvio = Coluna(venda, "NFE_ENVIO_CONEXAO");
        // Seat b's clerk clicks "Enviar NF-e" on the same sale, and would conclude it.
        GConexao = &b;
        const qsizetype antes = duplo->Mensagens.size();
        duplo->Respostas = {true};
        TEmissaoNFe emissao(*dadosB);
        resultadoB = emissao.EnviarNFe(venda);
        ditoB = duplo->Textos().mid(antes);
        GConexao = &a;
    });
    sonda.start(20);
    EXPECT_EQ(Enviar(venda), TResultadoEnvio::Autorizado) << duplo->Textos().join('\n').toStdString();
    ASSERT_TRUE(sondado);
    EXPECT_FALSE(reservaDuranteOEnvio.isNull());
    EXPECT_EQ(resultadoB, TResultadoEnvio::Recusado);
    ASSERT_EQ(ditoB.size(), 1) << ditoB.join('\n').toStdString();
    EXPECT_TRUE(
        ditoB[0].endsWith(S("Esta NF-e está sendo enviada por outro computador. Aguarde o fim desse envio "
                            "e consulte a venda.")));
    const QString chave = Coluna(venda, "NFE_CHAVEACESSO").toString();
    EXPECT_EQ(ChavesAutorizadasDoNumero(chave), 1);
    EXPECT_EQ(Coluna(venda, "NFE_TRANSMITIDO").toString(), S("SIM"));
    // Given back at the end.
    EXPECT_TRUE(Coluna(venda, "NFE_ENVIO_CONEXAO").isNull());
}

// While one seat sends a sale, another seat's "Excluir" is refused with the word a second send gets, and the
// database refuses to reopen or delete the sale by the procedure every path calls; the send ends authorised
// on its sale. A row taken away all the same, by hand outside the program, makes the answer's write fail:
// the send says so and how to settle it, and the authorised XML is kept.
TEST_F(DoisPostos, VendaEmEnvioNaoEExcluidaNemReabertaPorOutroPosto) {
    TAutorizacaoTeste::Instancia().ProgramarSincronoComoAssincrono(true);
    const int venda = NovaVenda();
    bool excluiu = true;
    QStringList ditoB, recusas;
    QuandoOLoteChegar([&] {
        TCabecalhoNotaFiscal n;
        ASSERT_TRUE(TNotaFiscal::Carregar(venda, n));
        const qsizetype antes = duplo->Mensagens.size();
        duplo->Respostas = {true}; // "Tem certeza que deseja excluir este registro?", were it asked
        excluiu = TNotaFiscal::Excluir(n);
        ditoB = duplo->Textos().mid(antes);
        for (const char* acao : {"ABRIR", "EXCLUIR"}) {
            try {
                b.ExecSQL(S("EXECUTE PROCEDURE SPNFE_PROCESSAR(1, :V, :A)"),
                          {{S("V"), venda}, {S("A"), S(acao)}});
                recusas << S("%1 feito").arg(S(acao));
            } catch (const EDatabaseError& e) {
                recusas << e.Mensagem();
            }
        }
    });
    EXPECT_EQ(Enviar(venda), TResultadoEnvio::Autorizado) << duplo->Textos().join('\n').toStdString();
    ASSERT_TRUE(sondado);
    const QString outroPosto =
        S("Esta NF-e está sendo enviada por outro computador. Aguarde o fim desse envio e consulte a venda.");
    EXPECT_FALSE(excluiu);
    // Refused before its question.
    ASSERT_EQ(ditoB.size(), 1) << ditoB.join('\n').toStdString();
    EXPECT_TRUE(ditoB[0].endsWith(outroPosto)) << ditoB[0].toStdString();
    ASSERT_EQ(recusas.size(), 2);
    for (const QString& r : recusas)
        EXPECT_TRUE(r.contains(outroPosto)) << r.toStdString();
    EXPECT_EQ(Coluna(venda, "NFE_TRANSMITIDO").toString(), S("SIM"));
    EXPECT_EQ(Coluna(venda, "STATUS").toString(), S("S"));
    EXPECT_TRUE(QFile::exists(Coluna(venda, "NFE_ARQUIVO").toString()));
    // Once the send is over, the other seat may reopen the sale.
    EXPECT_NO_THROW(b.ExecSQL(S("EXECUTE PROCEDURE SPNFE_PROCESSAR(1, :V, 'ABRIR')"), {{S("V"), venda}}));

    const int outra = NovaVenda();
    QuandoOLoteChegar([&] { b.ExecSQL(S("DELETE FROM VENDAS WHERE CODIGO=:V"), {{S("V"), outra}}); });
    duplo->Mensagens.clear();
    EXPECT_EQ(Enviar(outra), TResultadoEnvio::SemRegistro) << duplo->Textos().join('\n').toStdString();
    ASSERT_TRUE(sondado);
    const QString chave = TAutorizacaoTeste::Instancia().Autorizadas().last();
    ASSERT_TRUE(TAutoridadeFiscalTeste::Instancia().NotaAutorizada(chave).has_value());
    ASSERT_FALSE(duplo->Mensagens.isEmpty());
    const QString dito = duplo->Mensagens.last().texto;
    EXPECT_TRUE(dito.contains(S("O resultado do envio não pôde ser gravado na venda %1: a NF-e pode já estar "
                                "autorizada pela SEFAZ.")
                                  .arg(outra)))
        << dito.toStdString();
    EXPECT_TRUE(dito.contains(S("\"Situação na SEFAZ\""))) << dito.toStdString();
    const QRegularExpressionMatch guardado =
        QRegularExpression(S("O XML foi guardado em (\\S+)\\.\r\n")).match(dito);
    ASSERT_TRUE(guardado.hasMatch()) << dito.toStdString();
    EXPECT_TRUE(guardado.captured(1).endsWith(chave + S("-nfe.xml")));
    EXPECT_EQ(ErrosDeSchemaDoArquivo(guardado.captured(1), S("procNFe_v4.00.xsd")), QStringList());
}

// The database server stops while a send waits for the authority's receipt (three rounds, each settled its
// own way once the server is back). The send tells the clerk the invoice may already be authorised and how to
// settle it, and keeps the authorised XML over the signed text it stored before the batch left. Once the
// database is back, "Situação na SEFAZ", the list's resend or "Enviar NF-e" ends the sale with its key, its
// protocol and that XML, sending nothing again.
TEST_F(DoisPostos, BancoPerdidoNoEnvioAcabaComChaveProtocoloEXML) {
    for (const char* acerto : {"Situação na SEFAZ", "Reenviar", "Enviar NF-e"}) {
        SCOPED_TRACE(acerto);
        const int venda = NovaVenda();
        TAutorizacaoTeste::Instancia().ProgramarSincronoComoAssincrono(true);
        QuandoOLoteChegar([this] { servidor->Parar(); });
        duplo->Mensagens.clear();
        EXPECT_EQ(Enviar(venda), TResultadoEnvio::SemRegistro) << duplo->Textos().join('\n').toStdString();
        ASSERT_TRUE(sondado);
        TAutorizacaoTeste::Instancia().ProgramarSincronoComoAssincrono(false);
        ASSERT_FALSE(duplo->Mensagens.isEmpty());
        const QString dito = duplo->Mensagens.last().texto;
        EXPECT_TRUE(dito.contains(S("a NF-e pode já estar autorizada pela SEFAZ."))) << dito.toStdString();
        EXPECT_TRUE(
            dito.contains(S("Quando o banco de dados voltar, use \"Situação na SEFAZ\" em \"Consultar "
                            "NF-e/NFC-e\" para acertá-la.")))
            << dito.toStdString();

        Reconectar();
        // As the list's screen does when it shows.
        dados->SetGerarDANFE();
        dados->SetCertificados();
        TNotasEmitidas notas(*dados);
        AcertarEsperandoChaveProtocoloEXML(acerto, venda, notas);
    }
}

// A seat took the sale's send and ended before finishing it. The next seat takes the send over only after
// asking the authority about the key the sale was given: not while the authority does not answer; an invoice
// it authorised is written to the row and not sent again; one it does not know is sent under that key.
TEST_F(DoisPostos, EnvioDeUmPostoQueCaiuSoEAssumidoDepoisDaSituacao) {
    const auto abandonar = [this](int venda) {
        b.Open(servidor->Parametros());
        b.ExecSQL(S("UPDATE VENDAS SET NFE_ENVIO_CONEXAO=CURRENT_CONNECTION, NFE_TRANSMITIDO='NAO', "
                    "NFE_RECIBO=NULL, NFE_SITUACAOCODIGO=NULL WHERE CODIGO=:V"),
                  {{S("V"), venda}});
        b.Close();
    };
    b.Close();
    // Authorised by the authority; the seat died before it wrote the answer.
    const int venda = NovaVenda();
    ASSERT_EQ(Enviar(venda), TResultadoEnvio::Autorizado);
    const QString chave = Coluna(venda, "NFE_CHAVEACESSO").toString();
    const QString protocolo = Coluna(venda, "NFE_RECIBO").toString();
    abandonar(venda);
    const QString lote = TAutorizacaoTeste::Instancia().UltimoLote();
    duplo->Mensagens.clear();
    EXPECT_EQ(Enviar(venda), TResultadoEnvio::Autorizado) << duplo->Textos().join('\n').toStdString();
    EXPECT_EQ(TAutorizacaoTeste::Instancia().UltimoLote(), lote);
    EXPECT_EQ(Coluna(venda, "NFE_TRANSMITIDO").toString(), S("SIM"));
    EXPECT_EQ(Coluna(venda, "NFE_RECIBO").toString(), protocolo);
    EXPECT_EQ(Coluna(venda, "NFE_CHAVEACESSO").toString(), chave);
    EXPECT_TRUE(Coluna(venda, "NFE_ENVIO_CONEXAO").isNull());
    EXPECT_EQ(ChavesAutorizadasDoNumero(chave), 1);

    // Refused by the authority before; the seat died while sending it again.
    TAutorizacaoTeste::Instancia().ProgramarResultados({{778, S("Rejeição: Informado NCM inexistente")}});
    const int outra = NovaVenda();
    ASSERT_EQ(Enviar(outra), TResultadoEnvio::Rejeitado);
    const QString outraChave = Coluna(outra, "NFE_CHAVEACESSO").toString();
    ASSERT_EQ(outraChave.size(), 44);
    abandonar(outra);
    const QVariant abandonadaPor = Coluna(outra, "NFE_ENVIO_CONEXAO");
    const QString tabela = TAutoridadeFiscalTeste::Instancia().TabelaServicos();
    dados = NovaBaseDados(
        a, QString(tabela).replace(TAutoridadeFiscalTeste::Instancia().Url(S("NFeConsultaProtocolo4")),
                                   S("https://127.0.0.1:1/ws/NFeConsultaProtocolo4")));
    const QString loteRecusado = TAutorizacaoTeste::Instancia().UltimoLote();
    EXPECT_ANY_THROW(Enviar(outra));
    EXPECT_EQ(Coluna(outra, "NFE_ENVIO_CONEXAO"), abandonadaPor);
    EXPECT_EQ(TAutorizacaoTeste::Instancia().UltimoLote(), loteRecusado);
    dados = NovaBaseDados(a);
    EXPECT_EQ(Enviar(outra), TResultadoEnvio::Autorizado) << duplo->Textos().join('\n').toStdString();
    EXPECT_TRUE(TAutoridadeFiscalTeste::Instancia().NotaAutorizada(outraChave).has_value());
    EXPECT_EQ(Coluna(outra, "NFE_CHAVEACESSO").toString(), outraChave);
    EXPECT_TRUE(Coluna(outra, "NFE_ENVIO_CONEXAO").isNull());
}

// A cancellation (or a voiding) lands on another seat while a send waits for the authority's answer, the
// issue screen's or the list's resend of an invoice issued in contingency: the answer is never written over
// it, nor the sale concluded; the send says it could not write the answer.
TEST_F(DoisPostos, RespostaNaoSobrescreveNotaCanceladaNoMeioDoEnvio) {
    const auto formaEmissao = [this](const char* forma) {
        a.ExecSQL(S("UPDATE CONFIG_PARAMETROS SET NFE_FORMAEMISSAO=:F WHERE EMPRESA=1"),
                  {{S("F"), S(forma)}});
        CarregarParametros();
        dados = NovaBaseDados(a);
    };
    TAutorizacaoTeste::Instancia().ProgramarSincronoComoAssincrono(true);
    for (const char* operacao : {"C", "I"}) {
        for (const bool reenvio : {false, true}) {
            SCOPED_TRACE(std::string(operacao) + (reenvio ? " / Reenviar" : " / Enviar NF-e"));
            const int venda = NovaVenda();
            if (reenvio) {
                formaEmissao("2");
                ASSERT_EQ(Enviar(venda), TResultadoEnvio::Contingencia);
                formaEmissao("1");
            }
            const QString status = Coluna(venda, "STATUS").toString();
            const QString transmitido = Coluna(venda, "NFE_TRANSMITIDO").toString();
            QuandoOLoteChegar([&] {
                b.ExecSQL(S("UPDATE VENDAS SET OPERACAO=:O, NFE_SITUACAOSEFAZ='Encerrada' WHERE CODIGO=:V"),
                          {{S("O"), S(operacao)}, {S("V"), venda}});
            });
            duplo->Mensagens.clear();
            if (reenvio) {
                TNotasEmitidas notas(*dados);
                duplo->Respostas = {true};
                EXPECT_EQ(notas.Reenviar(venda).Resultado, TResultadoEnvio::SemRegistro)
                    << duplo->Textos().join('\n').toStdString();
            } else {
                EXPECT_EQ(Enviar(venda), TResultadoEnvio::SemRegistro)
                    << duplo->Textos().join('\n').toStdString();
            }
            ASSERT_TRUE(sondado);
            EXPECT_EQ(Coluna(venda, "OPERACAO").toString(), S(operacao));
            EXPECT_EQ(Coluna(venda, "NFE_SITUACAOSEFAZ").toString(), S("Encerrada"));
            EXPECT_EQ(Coluna(venda, "NFE_TRANSMITIDO").toString(), transmitido);
            EXPECT_EQ(Coluna(venda, "STATUS").toString(), status);
        }
    }
}

// Another seat asks "Situação na SEFAZ" while this seat's send of the sale is under way, before its batch
// reaches the authority: the key is unknown there (217), which does not free the sale this send holds. The
// batch is authorised, and this seat loses its database before it writes the answer: once the database is
// back the sale is not deleted, as it stays held until the situation settles it.
TEST_F(DoisPostos, SituacaoDeOutroPostoDuranteOEnvioNaoLiberaAVenda) {
    TAutorizacaoTeste::Instancia().ProgramarSincronoComoAssincrono(true);
    const int venda = NovaVenda();
    std::unique_ptr<TBaseDados> dadosB = NovaBaseDados(b);
    QStringList situacaoB, ditoB;
    QVariant retida;
    bool perguntou = false;
    const auto original = dados->VzNFe1.OnStatusChange;
    dados->VzNFe1.OnStatusChange = [&](TVzDFe& engine) {
        if (!perguntou && dados->VzNFe1.Status() == stNFeRecepcao) {
            perguntou = true;
            GConexao = &b;
            const qsizetype antes = duplo->Mensagens.size();
            TNotasEmitidas notasB(*dadosB);
            notasB.MostrarSituacao = [&](const QStringList& linhas) { situacaoB = linhas; };
            notasB.ConsultarSituacaoSEFAZ(venda);
            ditoB = duplo->Textos().mid(antes);
            retida = Coluna(venda, "NFE_SEM_RESPOSTA");
            GConexao = &a;
        }
        if (original) original(engine);
    };
    QuandoOLoteChegar([this] { servidor->Parar(); });
    EXPECT_EQ(Enviar(venda), TResultadoEnvio::SemRegistro) << duplo->Textos().join('\n').toStdString();
    ASSERT_TRUE(perguntou);
    ASSERT_TRUE(sondado);
    EXPECT_EQ(situacaoB.value(4), S("Código Retorno...: 217"));
    EXPECT_EQ(retida.toString(), S("S"));
    ASSERT_FALSE(ditoB.isEmpty());
    EXPECT_TRUE(ditoB.constLast().endsWith(TextoEnvioEmOutroPosto())) << ditoB.join('\n').toStdString();

    dadosB.reset();
    Reconectar();
    ASSERT_TRUE(TAutoridadeFiscalTeste::Instancia()
                    .NotaAutorizada(Coluna(venda, "NFE_CHAVEACESSO").toString())
                    .has_value());
    TCabecalhoNotaFiscal n;
    ASSERT_TRUE(TNotaFiscal::Carregar(venda, n));
    duplo->Mensagens.clear();
    duplo->Respostas = {true}; // "Tem certeza que deseja excluir este registro?"
    EXPECT_FALSE(TNotaFiscal::Excluir(n));
    EXPECT_TRUE(duplo->Textos().constLast().endsWith(TextoEnvioSemResposta()))
        << duplo->Textos().join('\n').toStdString();
    EXPECT_TRUE(Coluna(venda, "CODIGO").isValid());
}

// Seat b cancels the invoice; this seat asks "Situação na SEFAZ" once the authority registered the
// cancellation and before seat b wrote it to the sale. This seat is told another computer is recording an
// event for the invoice and is shown the situation; seat b records the cancellation, once.
TEST_F(DoisPostos, SituacaoDuranteOCancelamentoDeOutroPostoMostraASituacao) {
    const int venda = NovaVenda();
    ASSERT_EQ(Enviar(venda), TResultadoEnvio::Autorizado) << duplo->Textos().join('\n').toStdString();
    std::unique_ptr<TBaseDados> dadosB = NovaBaseDados(b);
    TNotasEmitidas notasB(*dadosB);
    notasB.PedirJustificativa = [](TPedidoJustificativa& pedido) {
        pedido.Texto = S("cliente desistiu da compra");
        return true;
    };
    TNotasEmitidas notasA(*dados);
    QStringList situacaoA, ditoA;
    notasA.MostrarSituacao = [&](const QStringList& linhas) { situacaoA = linhas; };
    bool perguntou = false;
    TStatusVzNFe anterior = stIdle;
    const auto original = dadosB->VzNFe1.OnStatusChange;
    dadosB->VzNFe1.OnStatusChange = [&](TVzDFe& engine) {
        const TStatusVzNFe status = dadosB->VzNFe1.Status();
        if (!perguntou && anterior == stNFeEvento && status == stIdle) {
            perguntou = true;
            GConexao = &a;
            const qsizetype antes = duplo->Mensagens.size();
            EXPECT_NO_THROW(notasA.ConsultarSituacaoSEFAZ(venda));
            ditoA = duplo->Textos().mid(antes);
            GConexao = &b;
        }
        anterior = status;
        if (original) original(engine);
    };
    duplo->Mensagens.clear();
    duplo->Respostas = {true}; // "Tem certeza que deseja CANCELAR esta NF-e?"
    GConexao = &b;
    notasB.Cancelar(venda);
    GConexao = &a;
    ASSERT_TRUE(perguntou);
    EXPECT_EQ(situacaoA.value(4), S("Código Retorno...: 101"));
    EXPECT_EQ(ditoA.filter(S("Outro computador está registrando um evento desta NF-e.")).size(), 1)
        << ditoA.join('\n').toStdString();
    EXPECT_EQ(Coluna(venda, "OPERACAO").toString(), S("C"));
    EXPECT_EQ(Coluna(venda, "STATUS").toString(), S("N"));
    EXPECT_EQ(duplo->Textos().filter(S("cancelada com sucesso")).size(), 1)
        << duplo->Textos().join('\n').toStdString();
}

// The issue screen's and the list's commands that would change or settle a sale, each given as a clerk gives
// it; changing the first item is refused.
struct TComandoDaVenda {
    const char* acao;
    std::function<void()> fazer;
};
std::vector<TComandoDaVenda> ComandosDaVenda(TFrmNotaFiscal& tela, TNotasEmitidas& notas, int venda,
                                             int item) {
    return {
        {"Excluir", [&tela] { tela.BtnExcluirClick(); }},
        {"Alterar", [&tela] { tela.BtnAlterarClick(); }},
        {"item",
         [&tela, item] {
             TCabecalhoNotaFiscal n = tela.Nota();
             EXPECT_FALSE(TNotaFiscal::AlterarItem(n, item, S("QUANTIDADE"), S("5")));
         }},
        {"Cancelar NF-e", [&notas, venda] { notas.Cancelar(venda); }},
        {"Carta de Correção", [&notas, venda] { notas.CartaCorrecao(venda); }},
    };
}

// While this seat's batch of a sale waits for the authority's answer (the sale held, its send claimed by a
// live seat), seat b's "Excluir", "Alterar" and item change on the issue screen and the list's "Cancelar
// NF-e" and "Carta de Correção" are refused at once with the word a second send gets, whether the sale is
// still open or was concluded by F7 before the send: nothing is asked, changed, deleted or sent, and the
// send ends authorised on the sale as it was.
TEST_F(DoisPostos, ComandosDeOutroPostoDuranteOEnvioSaoRecusados) {
    TAutorizacaoTeste::Instancia().ProgramarSincronoComoAssincrono(true);
    for (const bool porF7 : {false, true}) {
        SCOPED_TRACE(porF7 ? "concluída por F7" : "aberta");
        const int venda = NovaVenda();
        if (porF7) {
            duplo->Respostas = {true}; // "Finalizar Nota Fiscal e baixar estoque?"
            ASSERT_TRUE(TEmissaoNFe(*dados).FinalizarNota(venda));
        }
        const QVector<TItemNotaFiscal> itens = TNotaFiscal::Itens(venda);
        ASSERT_FALSE(itens.isEmpty());
        std::unique_ptr<TBaseDados> dadosB = NovaBaseDados(b);
        TNotasEmitidas notasB(*dadosB);
        int justificativas = 0;
        notasB.PedirJustificativa = [&justificativas](TPedidoJustificativa& pedido) {
            ++justificativas;
            pedido.Texto = S("cliente desistiu da compra");
            return true;
        };
        QStringList ditos;
        QVariant retida;
        QuandoOLoteChegar([&] {
            retida = Coluna(venda, "NFE_SEM_RESPOSTA");
            TFrmNotaFiscal tela;
            tela.setAttribute(Qt::WA_DeleteOnClose, false);
            tela.MostrarNota(venda);
            for (const auto& a : ComandosDaVenda(tela, notasB, venda, itens[0].ID)) {
                const qsizetype antes = duplo->Mensagens.size();
                duplo->Respostas = {true, true};
                a.fazer();
                const auto mensagens = duplo->Mensagens.mid(antes);
                QStringList dito{S(a.acao)};
                for (const auto& m : mensagens)
                    dito << (m.pergunta ? S("? ") : S("! ")) + m.texto;
                ditos << dito.join(S(" | "));
            }
            EXPECT_FALSE(tela.GrupoCabecalho->isEnabled());
        });
        EXPECT_EQ(Enviar(venda), TResultadoEnvio::Autorizado) << duplo->Textos().join('\n').toStdString();
        ASSERT_TRUE(sondado);
        EXPECT_EQ(retida.toString(), S("S"));
        const QString recusa = S("! ") + TextoParaUsuario(TextoEnvioEmOutroPosto());
        EXPECT_EQ(ditos,
                  (QStringList{S("Excluir | ") + recusa, S("Alterar | ") + recusa, S("item | ") + recusa,
                               S("Cancelar NF-e | ") + recusa, S("Carta de Correção | ") + recusa}));
        EXPECT_EQ(justificativas, 0);
        EXPECT_EQ(Coluna(venda, "NFE_TRANSMITIDO").toString(), S("SIM"));
        EXPECT_EQ(Coluna(venda, "STATUS").toString(), S("S"));
        EXPECT_EQ(Coluna(venda, "OPERACAO").toString(), S("S"));
        EXPECT_EQ(TNotaFiscal::Itens(venda)[0].Quantidade, itens[0].Quantidade);
    }
}

// Seat b shows an open sale (in "Alterar", or not) while this seat sends it. During the batch b's "Gravar" of
// a freight of 50,00 is refused as a second send is; once it is authorised b's "Gravar" and "Excluir" are
// refused by the sale as stored (concluded, invoiced), and b's screen says its copy was stale and shows the
// sale as it now is. The sale keeps its number, its state and the authorised invoice's total (47,70).
TEST_F(DoisPostos, TelaDeOutroPostoJulgaAVendaComoEstaGravada) {
    TAutorizacaoTeste::Instancia().ProgramarSincronoComoAssincrono(true);
    const QString concluida = S("Venda já foi concluida. Não é permitido alterar.");
    const struct {
        const char* caso;
        bool duranteOEnvio, alterar;
        std::function<void(TFrmNotaFiscal&)> fazer;
        QString recusa;
    } casos[] = {
        {"Gravar durante o envio", true, true,
         [](TFrmNotaFiscal& t) {
             t.EdVlrFrete->setText(S("50,00"));
             t.BtnGravarClick();
         },
         TextoEnvioEmOutroPosto()},
        {"Gravar depois do envio", false, true,
         [](TFrmNotaFiscal& t) {
             t.EdVlrFrete->setText(S("50,00"));
             t.BtnGravarClick();
         },
         concluida},
        {"Excluir depois do envio", false, false, [](TFrmNotaFiscal& t) { t.BtnExcluirClick(); },
         S("Venda já foi faturada. Não é permitido excluir.\r\n\r\nVocê poderá somente cancelar a NF-e.")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const int venda = NovaVenda();
        GConexao = &b;
        auto tela = std::make_unique<TFrmNotaFiscal>();
        tela->setAttribute(Qt::WA_DeleteOnClose, false);
        tela->MostrarNota(venda);
        if (c.alterar) tela->BtnAlterarClick();
        GConexao = &a;
        ASSERT_EQ(tela->GrupoCabecalho->isEnabled(), c.alterar);
        QStringList dito;
        const auto fazer = [&] {
            const qsizetype antes = duplo->Mensagens.size();
            duplo->Respostas = {true}; // "Tem certeza que deseja excluir este registro?", were it asked
            c.fazer(*tela);
            dito = duplo->Textos().mid(antes);
        };
        sondado = !c.duranteOEnvio;
        if (c.duranteOEnvio) QuandoOLoteChegar(fazer);
        ASSERT_EQ(Enviar(venda), TResultadoEnvio::Autorizado) << duplo->Textos().join('\n').toStdString();
        ASSERT_TRUE(sondado);
        GConexao = &b;
        if (!c.duranteOEnvio) fazer();
        const TCabecalhoNotaFiscal mostrada = tela->Nota();
        const bool editando = tela->GrupoCabecalho->isEnabled();
        tela.reset();
        GConexao = &a;
        EXPECT_EQ(dito, (QStringList{TextoParaUsuario(c.recusa),
                                     TextoParaUsuario(TNotaFiscal::TextoDesatualizada(venda))}));
        EXPECT_FALSE(editando);
        EXPECT_EQ(mostrada.NotaFiscal, Coluna(venda, "NOTAFISCAL").toInt());
        EXPECT_GT(mostrada.NotaFiscal, 0);
        if (c.duranteOEnvio) {
            EXPECT_EQ(mostrada.NFeTransmitido, S("NAO"));
        } else {
            EXPECT_EQ(mostrada.NFeTransmitido, S("SIM"));
            EXPECT_EQ(mostrada.Status, S("S"));
        }
        EXPECT_EQ(Coluna(venda, "STATUS").toString(), S("S"));
        EXPECT_EQ(Coluna(venda, "NFE_TRANSMITIDO").toString(), S("SIM"));
        EXPECT_EQ(Coluna(venda, "TOTAL_NF").value<Currency>(), C("47.70"));
        EXPECT_EQ(Coluna(venda, "VLR_FRETE").value<Currency>(), Currency());
    }
}

// Two seats through the Firebird server numbering 20 sales each at the same time.
TEST(NumeracaoNFe, DoisPostosNuncaTomamOMesmoNumero) {
    ASSERT_TRUE(TServidorFirebird::Disponivel()) << "Firebird server not installed on this machine";
    auto banco = TBancoTeste::Demo();
    TServidorFirebird servidor(banco->Arquivo());
    Connection a, b;
    a.Open(servidor.Parametros());
    b.Open(servidor.Parametros());
    a.ExecSQL(S("UPDATE CONFIG_PARAMETROS SET NFE_SEQUENCIA=100 WHERE EMPRESA=1"));
    QList<int> vendas;
    for (int i = 0; i < 40; ++i)
        vendas << a.QueryValue(S("INSERT INTO VENDAS (EMPRESA, CLIENTE, NOTAFISCAL, TIPONF, STATUS) VALUES "
                                 "(1, 2, 0, 'NFE', 'N') RETURNING CODIGO"))
                      .toInt();
    std::vector<int> numerosA, numerosB;
    std::string erroA, erroB;
    const auto posto = [&vendas](Connection& con, int inicio, std::vector<int>& numeros, std::string& erro) {
        try {
            for (int i = inicio; i < inicio + 20; ++i)
                numeros.push_back(TomarNumeroNotaFiscal(con, 1, vendas[i]));
        } catch (const std::exception& e) {
            erro = e.what();
        }
    };
    std::thread ta(posto, std::ref(a), 0, std::ref(numerosA), std::ref(erroA));
    std::thread tb(posto, std::ref(b), 20, std::ref(numerosB), std::ref(erroB));
    ta.join();
    tb.join();
    EXPECT_EQ(erroA, "");
    EXPECT_EQ(erroB, "");
    std::vector<int> todos = numerosA;
    todos.insert(todos.end(), numerosB.begin(), numerosB.end());
    std::sort(todos.begin(), todos.end());
    ASSERT_EQ(todos.size(), 40u);
    for (int i = 0; i < 40; ++i)
        EXPECT_EQ(todos[i], 101 + i);
    EXPECT_EQ(a.QueryValue(S("SELECT COUNT(DISTINCT NOTAFISCAL) FROM VENDAS WHERE NOTAFISCAL > 100")).toInt(),
              40);
    // A numbered sale keeps its number.
    EXPECT_EQ(TomarNumeroNotaFiscal(a, 1, vendas[0]), 0);
    a.Close();
    b.Close();
}

} // namespace

namespace {

// The clean consumer invoice of the engine's tests.
struct NotaConsumidorTeste : ListaNotas {
    using ListaNotas::PreencherNota;
};

// The issued-invoice list's actions on an invoice authorised by the local authority; the justification
// dialogs are filled in and confirmed as a user would.
class NotasEmitidas : public EnvioNFe {
protected:
    void SetUp() override {
        EnvioNFe::SetUp();
        NovaLista();
    }
    // The list's actions over the data module as it is, their dialogs filled in as a user would.
    void NovaLista() {
        notas = std::make_unique<TNotasEmitidas>(*dados);
        notas->PedirJustificativa = [this](TPedidoJustificativa& pedido) {
            TFrmNotaFiscalJustificativa dialogo(pedido);
            dialogos << dialogo.windowTitle();
            registros << dialogo.LbData->text() + S(" | ") + dialogo.LbUsuario->text();
            for (const Digitado& d : digitar) {
                dialogo.MemoJustificativa->setPlainText(S(d.texto));
                if (dialogo.EdNumeroInicial) {
                    dialogo.EdNumeroInicial->setValue(d.inicio);
                    dialogo.EdNumeroFinal->setValue(d.fim);
                }
                dialogo.BtnOkClick();
                if (dialogo.result() == QDialog::Accepted) {
                    pedido = dialogo.Pedido();
                    return true;
                }
            }
            return false;
        };
        notas->MostrarSituacao = [this](const QStringList& linhas) { situacao = linhas; };
    }
    int Autorizada() {
        const int venda = NovaVenda();
        EXPECT_EQ(Enviar(venda), TResultadoEnvio::Autorizado);
        duplo->Mensagens.clear();
        return venda;
    }
    // The sale turned into a consumer invoice: a model-65 XML of the company as its stored file, the row
    // marked "NFCE". The key's digits.
    QString ComoNFCe(int venda) {
        dados->SetCertificados();
        TVzNFe& engine = dados->VzNFe1;
        engine.Configuracoes().Geral().SetModeloDF(moNFCe);
        NotaFiscal& n = engine.NotasFiscais().Add();
        NotaConsumidorTeste::PreencherNota(n.NFe(), 65, 2);
        n.NFe().Ide.nNF = 77;
        EXPECT_TRUE(n.GravarXML(S("nfce-77.xml"), pastaNFCe.path()));
        const QString chave = n.NumID();
        engine.NotasFiscais().Clear();
        engine.Configuracoes().Geral().SetModeloDF(moNFe);
        Con().ExecSQL(S("UPDATE VENDAS SET TIPONF='NFCE', NOTAFISCAL=77, NFE_ARQUIVO=:A WHERE CODIGO=:C"),
                      {{S("A"), pastaNFCe.filePath(S("nfce-77.xml"))}, {S("C"), venda}});
        return chave;
    }
    // A seat of its own (the child "EnvioInterrompido") sends the sale and is killed at the moment given,
    // after its batch reached the authority; this seat's connection is opened again, its data module gone.
    void EnvioMorto(int venda, const char* momento) {
        TAutorizacaoTeste::Instancia().ProgramarSincronoComoAssincrono(true);
        QProcessEnvironment ambiente;
        ambiente.insert(S("VELORA_TESTE_BANCO"), banco->Arquivo());
        ambiente.insert(S("VELORA_TESTE_VENDA"), QString::number(venda));
        ambiente.insert(S("VELORA_TESTE_SERVICOS"), TAutoridadeFiscalTeste::Instancia().TabelaServicos());
        ambiente.insert(S("VELORA_TESTE_CA"), TPkiTeste::Instancia().ArquivoCA());
        ambiente.insert(S("VELORA_TESTE_MORRER"), S(momento));
        notas.reset();
        dados.reset();
        Con().Close(); // the child opens the file alone
        const ProcessoFilho::TResultado filho = ProcessoFilho::Executar("EnvioInterrompido", ambiente);
        Con().Open(banco->Parametros());
        TAutorizacaoTeste::Instancia().ProgramarSincronoComoAssincrono(false);
        ASSERT_TRUE(filho.Morto) << filho.Saida.toStdString();
    }
    // What the database and the commands say of a sale whose batch has no recorded answer.
    static QString TextoSemResposta() {
        return S(
            "A NF-e desta venda foi enviada para a SEFAZ e a resposta não foi registrada. Use \"Situação "
            "na SEFAZ\" em \"Consultar NF-e/NFC-e\" antes de excluir ou reabrir a venda.");
    }
    // The stock of the sales' second product (MART-27).
    static Currency EstoqueDoMartelo() {
        return ConexaoSessao()
            .QueryValue(S("SELECT ESTOQUESALDO FROM CAD_PRODUTOS WHERE REFERENCIA='MART-27' AND EMPRESA=1"))
            .value<Currency>();
    }
    // The documents of the sale's instalments, less the sale's code ("/001", ...).
    static QStringList Parcelas(int venda) {
        QStringList documentos;
        for (const auto& l : ConexaoSessao()
                                 .Query(S("SELECT DOCUMENTO FROM FIN_CTARECEBER WHERE IDVENDA=:V ORDER BY "
                                          "DOCUMENTO"),
                                        {{S("V"), venda}})
                                 .Linhas)
            documentos << l[0].toString().mid(QString::number(venda).size());
        return documentos;
    }
    // The sale shown on the screen and, with F7, concluded there (its instalments generated in the dialog).
    // The data module must be the program's.
    void MostrarNaTela(TFrmNotaFiscal& tela, int venda, bool concluirPorF7) {
        tela.setAttribute(Qt::WA_DeleteOnClose, false);
        tela.MostrarNota(venda);
        if (!concluirPorF7) return;
        tela.AoAbrirFaturas = [](QDialog& d) {
            auto& dialogo = static_cast<TFrmGeraParcelaNFe&>(d);
            QTimer::singleShot(0, &dialogo, [&dialogo] {
                dialogo.BtnGerarParcelasClick();
                dialogo.ConfirmarParcelas();
            });
        };
        duplo->Respostas = {true}; // "Finalizar Nota Fiscal e baixar estoque?"
        tela.AbrirFaturamento();
    }
    // A new sale of payment form 2 concluded on the screen with F7 (three instalments generated), whose NF-e
    // the authority then refuses (778).
    int ConcluidaERecusada(TFrmNotaFiscal& tela) {
        const int venda = NovaVenda(2);
        MostrarNaTela(tela, venda, true);
        TAutorizacaoTeste::Instancia().ProgramarResultados({{778, S("Rejeição: Informado NCM inexistente")}});
        tela.BtnEnviarNFeClick();
        EXPECT_EQ(Coluna(venda, "STATUS").toString(), S("S"));
        EXPECT_EQ(Coluna(venda, "NFE_TRANSMITIDO").toString(), S("NAO"));
        EXPECT_EQ(Coluna(venda, "NFE_SITUACAOCODIGO").toInt(), 778);
        EXPECT_EQ(Parcelas(venda), (QStringList{S("/001"), S("/002"), S("/003")}));
        return venda;
    }
    // An instalment of the sale that nothing holds (unpaid, no boleto, no bank): "/001", due in 30 days.
    static void ParcelaLivre(int venda) {
        ConexaoSessao().ExecSQL(
            S("INSERT INTO FIN_CTARECEBER (EMPRESA, IDVENDA, CLIENTE, DOCUMENTO, VENCIMENTO, VALOR) "
              "VALUES (1, :V, 2, :D, CURRENT_DATE + 30, 47.70)"),
            {{S("V"), venda}, {S("D"), QString::number(venda) + S("/001")}});
    }
    // A correction letter of the sale, typed and confirmed; what the clerk was told (questions aside).
    QStringList Carta(int venda, const char* texto) {
        duplo->Mensagens.clear();
        digitar = {{texto}};
        duplo->Respostas = {true};
        notas->CartaCorrecao(venda);
        QStringList dito;
        for (const auto& m : duplo->Mensagens)
            if (!m.pergunta) dito << m.texto;
        return dito;
    }
    // What the authority registered for the sale's invoice, in order: "type/sequence text" an event.
    static QStringList EventosNaSefaz(int venda) {
        static const QRegularExpression partes(
            S("<tpEvento>(\\d+)</tpEvento>.*<nSeqEvento>(\\d+)</nSeqEvento>.*<(?:xCorrecao|xJust)>([^<]*)<"),
            QRegularExpression::DotMatchesEverythingOption | QRegularExpression::InvertedGreedinessOption);
        QStringList eventos;
        const auto nota =
            TAutoridadeFiscalTeste::Instancia().NotaAutorizada(Coluna(venda, "NFE_CHAVEACESSO").toString());
        for (const QString& e : nota ? nota->Eventos : QStringList()) {
            const QRegularExpressionMatch m = partes.match(e);
            eventos << m.captured(1) + u'/' + m.captured(2) + u' ' + m.captured(3);
        }
        return eventos;
    }
    // The file a correction letter of the sale registered is kept in.
    static QString ArquivoDaCarta(int venda, int sequencia) {
        return QDir(Caminhos::Caminho(S("NFE\\EVENTOS")))
            .filePath(S("110110%1%2-procEventoNFe.xml")
                          .arg(Coluna(venda, "NFE_CHAVEACESSO").toString())
                          .arg(sequencia, 2, 10, QLatin1Char('0')));
    }
    static QByteArray Conteudo(const QString& arquivo) {
        QFile f(arquivo);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The message naming the instalments a cancellation kept, one line each.
    static QString TextoParcelasMantidas(const QString& linhas) {
        return TextoParaUsuario(S("Estas parcelas da venda cancelada foram mantidas; acerte-as com o cliente "
                                  "e o banco:\r\n\r\n") +
                                linhas);
    }
    QTemporaryDir pastaNFCe;
    struct Digitado {
        const char* texto;
        int inicio = 0, fim = 0;
    };
    QList<Digitado> digitar;
    QStringList dialogos, situacao, registros;
    std::unique_ptr<TNotasEmitidas> notas;
};

TEST_F(NotasEmitidas, CancelamentoPedeDezesseisCaracteresEReabreAVenda) {
    const int venda = Autorizada();
    // 15 characters are refused, 16 (after trimming) go in upper case.
    digitar = {{"  cliente desist  "}, {"  cliente desistiu  "}};
    duplo->Respostas = {true};
    notas->Cancelar(venda);
    const QStringList textos = duplo->Textos();
    ASSERT_GE(textos.size(), 3);
    EXPECT_TRUE(
        textos[0].endsWith(S("Escreva uma justificativa válida para o cancelamento da Nota Fiscal.\r\n\r\n"
                             "O minimo é 16 caracteres.")));
    EXPECT_EQ(dialogos, QStringList{S("Nota Fiscal: 42 | Cancelar ")});
    const auto registrada =
        TAutoridadeFiscalTeste::Instancia().NotaAutorizada(Coluna(venda, "NFE_CHAVEACESSO").toString());
    ASSERT_TRUE(registrada.has_value());
    ASSERT_FALSE(registrada->Eventos.isEmpty());
    EXPECT_TRUE(registrada->Eventos.last().contains(S("<xJust>CLIENTE DESISTIU</xJust>")));
    EXPECT_EQ(Coluna(venda, "OPERACAO").toString(), S("C"));
    EXPECT_EQ(Coluna(venda, "CANCELAMENTO_CODIGORETORNO").toInt(), 135);
    EXPECT_FALSE(Coluna(venda, "CANCELAMENTO_PROTOCOLO").toString().isEmpty());
    EXPECT_EQ(Coluna(venda, "CANCELAMENTO_MOTIVO").toString(), S("  cliente desistiu  "));
    EXPECT_EQ(Coluna(venda, "NFE_SITUACAOSEFAZ").toString(), S("Cancelada na SEFAZ"));
    EXPECT_EQ(Coluna(venda, "STATUS").toString(), S("N"));
    EXPECT_TRUE(textos.contains(TextoParaUsuario(S("Nota Fiscal 000042 cancelada com sucesso."))));
    ASSERT_EQ(situacao.size(), 6);
    EXPECT_EQ(situacao[4], S("Código Retorno...: 101"));

    // Once cancelled, it is neither cancelled again nor resent.
    duplo->Mensagens.clear();
    notas->Cancelar(venda);
    notas->Reenviar(venda);
    EXPECT_EQ(duplo->Textos().size(), 2);
    EXPECT_TRUE(duplo->Textos()[0].endsWith(S("Essa Nota Fiscal já foi cancelada.")));
}

// An invoice cancelled at the authority (event 135), or a number voided (102), is final. The issue screen
// that still shows it as it was refuses "Alterar", items, F7 (no second stock write-off, no instalment
// dialog), "Enviar NF-e" and "Excluir", and the list refuses the resend, each saying why (the screen's first
// refusal also says its copy was stale, and shows the sale as it now is); the DANFE prints.
TEST_F(NotasEmitidas, NotaCanceladaOuInutilizadaNaoVoltaASerAlterada) {
    const struct {
        const char* caso;
        bool cancelar; // else the number is voided
        const char* mensagem;
    } casos[] = {{"cancelada", true, "Essa Nota Fiscal já foi cancelada."},
                 {"inutilizada", false, "Essa Nota Fiscal já foi Inutilizada."}};
    TBaseDadosBase* anterior = ::BaseDados;
    ::BaseDados = dados.get();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        int venda = 0;
        if (c.cancelar) {
            venda = Autorizada();
        } else {
            // A number skipped: the sale numbered, never sent, its number voided.
            venda = NovaVenda();
            Con().ExecSQL(S("UPDATE VENDAS SET NOTAFISCAL=60 WHERE CODIGO=:C"), {{S("C"), venda}});
            QFile::copy(Coluna(Autorizada(), "NFE_ARQUIVO").toString(), pastaNFCe.filePath(S("inutil.xml")));
            Con().ExecSQL(S("UPDATE VENDAS SET NFE_ARQUIVO=:A WHERE CODIGO=:C"),
                          {{S("A"), pastaNFCe.filePath(S("inutil.xml"))}, {S("C"), venda}});
        }
        TFrmNotaFiscal tela;
        tela.setAttribute(Qt::WA_DeleteOnClose, false);
        // Shown before the list cancels or voids it.
        tela.MostrarNota(venda);
        digitar = {{"cliente desistiu da compra", 60, 60}};
        duplo->Respostas = {true};
        if (c.cancelar)
            notas->Cancelar(venda);
        else
            notas->Inutilizar(venda);
        ASSERT_EQ(Coluna(venda, "OPERACAO").toString(), S(c.cancelar ? "C" : "I"))
            << duplo->Textos().join('\n').toStdString();
        const Currency estoqueAntes = EstoqueDosItensDaVenda();
        const QString statusAntes = Coluna(venda, "STATUS").toString();
        const QVariant totalAntes = Coluna(venda, "TOTAL_NF");
        const QString loteAntes = TAutorizacaoTeste::Instancia().UltimoLote();
        bool faturas = false;
        tela.AoAbrirFaturas = [&faturas](QDialog& d) {
            faturas = true;
            QTimer::singleShot(0, &d, &QDialog::reject);
        };
        TCabecalhoNotaFiscal velho = tela.Nota();
        velho.VlrFrete = C("5");
        const QVector<TItemNotaFiscal> itens = TNotaFiscal::Itens(venda);
        ASSERT_FALSE(itens.isEmpty());
        const struct {
            const char* acao;
            std::function<void()> fazer;
        } acoes[] = {
            {"Alterar", [&] { tela.BtnAlterarClick(); }},
            {"Gravar", [&] { EXPECT_FALSE(TNotaFiscal::Gravar(velho)); }},
            {"item",
             [&] { EXPECT_FALSE(TNotaFiscal::AlterarItem(velho, itens[0].ID, S("QUANTIDADE"), S("5"))); }},
            {"F7", [&] { tela.AbrirFaturamento(); }},
            {"Enviar NF-e", [&] { tela.BtnEnviarNFeClick(); }},
            {"Excluir", [&] { tela.BtnExcluirClick(); }},
            {"Reenviar", [&] { notas->Reenviar(venda); }},
        };
        for (const auto& a : acoes) {
            SCOPED_TRACE(a.acao);
            duplo->Mensagens.clear();
            duplo->Respostas = {true, true};
            a.fazer();
            const bool copiaVelha = &a == &acoes[0];
            ASSERT_EQ(duplo->Mensagens.size(), copiaVelha ? 2 : 1)
                << duplo->Textos().join('\n').toStdString();
            EXPECT_FALSE(duplo->Mensagens[0].pergunta);
            EXPECT_TRUE(duplo->Mensagens[0].texto.endsWith(S(c.mensagem)))
                << duplo->Mensagens[0].texto.toStdString();
            if (copiaVelha) {
                EXPECT_EQ(duplo->Mensagens[1].texto,
                          TextoParaUsuario(TNotaFiscal::TextoDesatualizada(venda)));
            }
        }
        EXPECT_FALSE(tela.GrupoCabecalho->isEnabled());
        EXPECT_FALSE(faturas);
        EXPECT_EQ(EstoqueDosItensDaVenda(), estoqueAntes);
        EXPECT_EQ(Coluna(venda, "STATUS").toString(), statusAntes);
        EXPECT_EQ(Coluna(venda, "OPERACAO").toString(), S(c.cancelar ? "C" : "I"));
        EXPECT_EQ(Coluna(venda, "TOTAL_NF"), totalAntes);
        EXPECT_EQ(TAutorizacaoTeste::Instancia().UltimoLote(), loteAntes);
        // Still printed, and asked about, which changes nothing of it.
        previews = 0;
        duplo->Mensagens.clear();
        notas->ImprimirDANFE(venda);
        EXPECT_EQ(previews, 1) << duplo->Textos().join('\n').toStdString();
        const QString transmitido = Coluna(venda, "NFE_TRANSMITIDO").toString();
        EXPECT_EQ(notas->ConsultarSituacaoSEFAZ(venda).size(), 6);
        EXPECT_EQ(Coluna(venda, "OPERACAO").toString(), S(c.cancelar ? "C" : "I"));
        EXPECT_EQ(Coluna(venda, "NFE_TRANSMITIDO").toString(), transmitido);
    }
    ::BaseDados = anterior;
}

TEST_F(NotasEmitidas, CartaDeCorrecaoEInutilizacao) {
    const int venda = Autorizada();
    // The dialog shows the row's last cancellation or voiding date and user.
    Con().ExecSQL(S("UPDATE VENDAS SET CANCELAMENTO_DATA='2026-03-09 14:30:05', CANCELAMENTO_USUARIO='MARIA' "
                    "WHERE CODIGO=:C"),
                  {{S("C"), venda}});
    digitar = {{"endereco de entrega rua das palmeiras 12"}};
    duplo->Respostas = {true};
    notas->CartaCorrecao(venda);
    EXPECT_EQ(registros, QStringList{S("09/03/2026 14:30:05 | MARIA")});
    EXPECT_EQ(Coluna(venda, "NFE_SITUACAOSEFAZ").toString(),
              S("Autorizado o uso da NF-e [Carta de Correção Enviada]"));

    // A voiding range 10 to 9 is refused in the dialog; the typed range 50 to 52 goes.
    const int outra = NovaVenda();
    Con().ExecSQL(S("UPDATE VENDAS SET NFE_ARQUIVO=:A, NOTAFISCAL=50 WHERE CODIGO=:C"),
                  {{S("A"), Coluna(venda, "NFE_ARQUIVO")}, {S("C"), outra}});
    // The confirmation names the typed range; answered no, nothing is voided.
    const qsizetype faixasAntes = TAutoridadeFiscalTeste::Instancia().Inutilizadas().size();
    duplo->Mensagens.clear();
    digitar = {{"numeracao saltada na emissao", 50, 52}};
    duplo->Respostas = {false};
    notas->Inutilizar(outra);
    ASSERT_EQ(duplo->Mensagens.size(), 1);
    EXPECT_TRUE(duplo->Mensagens[0].pergunta);
    EXPECT_TRUE(duplo->Mensagens[0].texto.endsWith(
        S("Tem certeza que deseja Inutilizar a numeração de 000050 a 000052?")))
        << duplo->Mensagens[0].texto.toStdString();
    EXPECT_NE(Coluna(outra, "OPERACAO").toString(), S("I"));
    EXPECT_EQ(TAutoridadeFiscalTeste::Instancia().Inutilizadas().size(), faixasAntes);
    duplo->Mensagens.clear();
    digitar = {{"numeracao saltada na emissao", 10, 9}, {"numeracao saltada na emissao", 50, 52}};
    duplo->Respostas = {true};
    notas->Inutilizar(outra);
    EXPECT_TRUE(duplo->Textos()[0].endsWith(S("Numero e inicial é maior que numero final.")));
    EXPECT_EQ(Coluna(outra, "OPERACAO").toString(), S("I"));
    EXPECT_EQ(Coluna(outra, "CANCELAMENTO_CODIGORETORNO").toInt(), 102);
    EXPECT_EQ(Coluna(outra, "NFE_SITUACAOSEFAZ").toString(), S("Inutilizada na SEFAZ"));
    const auto faixas = TAutoridadeFiscalTeste::Instancia().Inutilizadas();
    ASSERT_FALSE(faixas.isEmpty());
    EXPECT_EQ(faixas.last().Inicio, 50);
    EXPECT_EQ(faixas.last().Fim, 52);
}

// An invoice's correction letters go numbered after the highest its sale records of those the authority
// registered: 1, 2 and, after a restart (a new data module and list), 3; another invoice's count apart. Each
// is kept in a file of its own that a later one leaves as it was, and the row says once that a letter was
// sent. The cancellation then goes as the first event of its kind.
TEST_F(NotasEmitidas, CartasDeCorrecaoSeguemASequenciaRegistradaDaNota) {
    const int venda = Autorizada();
    const int outra = Autorizada();
    const auto enviada = [](int nota) {
        return QStringList{TextoParaUsuario(S("Nota Fiscal ") + NumeroSeisDigitos(nota) +
                                            S(" Carta de Correção enviada com sucesso."))};
    };
    const char* cartas[] = {"endereco de entrega rua das palmeiras 12", "volumes: tres caixas de papelao",
                            "placa do veiculo abc1d23 corrigida"};
    EXPECT_EQ(Carta(venda, cartas[0]), enviada(42));
    const QByteArray primeira = Conteudo(ArquivoDaCarta(venda, 1));
    EXPECT_EQ(Carta(outra, "peso bruto de doze quilos"), enviada(43));
    EXPECT_EQ(Carta(venda, cartas[1]), enviada(42));
    dados = NovaBaseDados(Con());
    NovaLista();
    EXPECT_EQ(Carta(venda, cartas[2]), enviada(42));
    EXPECT_EQ(EventosNaSefaz(venda), (QStringList{S("110110/1 ENDERECO DE ENTREGA RUA DAS PALMEIRAS 12"),
                                                  S("110110/2 VOLUMES: TRES CAIXAS DE PAPELAO"),
                                                  S("110110/3 PLACA DO VEICULO ABC1D23 CORRIGIDA")}));
    EXPECT_EQ(EventosNaSefaz(outra), QStringList{S("110110/1 PESO BRUTO DE DOZE QUILOS")});
    for (const int v : {venda, outra}) {
        EXPECT_EQ(Coluna(v, "NFE_CCE_SEQUENCIA").toInt(), v == venda ? 3 : 1);
        EXPECT_EQ(Coluna(v, "NFE_SITUACAOSEFAZ").toString(),
                  S("Autorizado o uso da NF-e [Carta de Correção Enviada]"));
    }
    ASSERT_FALSE(primeira.isEmpty());
    EXPECT_EQ(Conteudo(ArquivoDaCarta(venda, 1)), primeira);
    for (int sequencia = 1; sequencia <= 3; ++sequencia) {
        SCOPED_TRACE(sequencia);
        const QString arquivo = ArquivoDaCarta(venda, sequencia);
        EXPECT_EQ(ErrosDeSchemaDoArquivo(arquivo, S("procEventoNFe_v1.00.xsd")), QStringList());
        EXPECT_TRUE(Conteudo(arquivo).contains(
            (S("<xCorrecao>") + S(cartas[sequencia - 1]).toUpper() + S("</xCorrecao>")).toUtf8()));
    }

    digitar = {{"cliente desistiu da compra"}};
    duplo->Respostas = {true};
    notas->Cancelar(venda);
    EXPECT_EQ(Coluna(venda, "OPERACAO").toString(), S("C")) << duplo->Textos().join('\n').toStdString();
    EXPECT_EQ(EventosNaSefaz(venda).value(3), S("110111/1 CLIENTE DESISTIU DA COMPRA"));
}

// A letter the authority registered whose answer the sale never recorded (the program stopped during its
// send): the next letter is not refused as its duplicate but goes after it, and the clerk is told; or
// "Situação na SEFAZ" records it first. The lost letter is recorded in the row and its file kept. Past the
// twentieth, the last the authority accepts, no letter goes.
TEST_F(NotasEmitidas, CartaSemRespostaRegistradaNaoRecusaAProxima) {
    const struct {
        const char* caso;
        int antes; // the letters the row holds before the lost one
        bool situacao;
        QStringList dito; // after the next letter
        QStringList naSefaz;
    } casos[] = {
        {"próxima carta",
         1,
         false,
         {TextoParaUsuario(
              S("A SEFAZ já tinha registrado a Carta de Correção 2 desta NF-e, enviada antes sem "
                "que a resposta dela fosse gravada no sistema. Esta carta foi enviada como a Carta "
                "de Correção 3.")),
          TextoParaUsuario(S("Nota Fiscal %1 Carta de Correção enviada com sucesso."))},
         {S("110110/2 PESO BRUTO DE DOZE QUILOS"), S("110110/3 VOLUMES: TRES CAIXAS DE PAPELAO")}},
        {"situação antes",
         1,
         true,
         {TextoParaUsuario(S("Nota Fiscal %1 Carta de Correção enviada com sucesso."))},
         {S("110110/2 PESO BRUTO DE DOZE QUILOS"), S("110110/3 VOLUMES: TRES CAIXAS DE PAPELAO")}},
        {"a última que a SEFAZ aceita",
         19,
         false,
         {TextoParaUsuario(
             S("A SEFAZ já tinha registrado a Carta de Correção 20 desta NF-e, enviada antes sem "
               "que a resposta dela fosse gravada no sistema.\r\nA SEFAZ já registrou 20 Cartas "
               "de Correção desta NF-e, o máximo que ela aceita: não é possível enviar outra."))},
         {S("110110/20 PESO BRUTO DE DOZE QUILOS")}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const int venda = Autorizada();
        const QString n = NumeroSeisDigitos(Coluna(venda, "NOTAFISCAL").toInt());
        // The row holds `antes` letters; the lost one leaves it as it was, and no file.
        const auto antes = [&] {
            Con().ExecSQL(S("UPDATE VENDAS SET NFE_CCE_SEQUENCIA=:S, NFE_SITUACAOSEFAZ='Autorizado o uso da "
                            "NF-e' WHERE CODIGO=:C"),
                          {{S("S"), c.antes}, {S("C"), venda}});
        };
        antes();
        Carta(venda, "peso bruto de doze quilos");
        antes();
        const int perdida = c.antes + 1;
        ASSERT_TRUE(QFile::remove(ArquivoDaCarta(venda, perdida)));
        if (c.situacao) {
            EXPECT_EQ(notas->ConsultarSituacaoSEFAZ(venda).size(), 6);
            EXPECT_EQ(Coluna(venda, "NFE_CCE_SEQUENCIA").toInt(), perdida);
        }
        QStringList dito = c.dito;
        dito.replaceInStrings(S("%1"), n);
        EXPECT_EQ(Carta(venda, "volumes: tres caixas de papelao"), dito);
        EXPECT_EQ(EventosNaSefaz(venda), c.naSefaz);
        EXPECT_EQ(Coluna(venda, "NFE_CCE_SEQUENCIA").toInt(), c.antes + c.naSefaz.size());
        EXPECT_EQ(Coluna(venda, "NFE_SITUACAOSEFAZ").toString(),
                  S("Autorizado o uso da NF-e [Carta de Correção Enviada]"));
        const QString arquivo = ArquivoDaCarta(venda, perdida);
        EXPECT_EQ(ErrosDeSchemaDoArquivo(arquivo, S("procEventoNFe_v1.00.xsd")), QStringList());
        EXPECT_TRUE(Conteudo(arquivo).contains("<xCorrecao>PESO BRUTO DE DOZE QUILOS</xCorrecao>"));
    }
    // A sale that holds the twentieth is refused before the justification is asked.
    const int venda = Autorizada();
    Con().ExecSQL(S("UPDATE VENDAS SET NFE_CCE_SEQUENCIA=20 WHERE CODIGO=:C"), {{S("C"), venda}});
    dialogos.clear();
    EXPECT_EQ(
        Carta(venda, "volumes: tres caixas de papelao"),
        QStringList{TextoParaUsuario(S("A SEFAZ já registrou 20 Cartas de Correção desta NF-e, o máximo "
                                       "que ela aceita: não é possível enviar outra."))});
    EXPECT_EQ(dialogos, QStringList());
    EXPECT_EQ(EventosNaSefaz(venda), QStringList());
}

TEST_F(NotasEmitidas, ContingenciaReenviadaQuandoAAutoridadeVolta) {
    Configurar(S("2"), S("NAO"));
    notas = std::make_unique<TNotasEmitidas>(*dados);
    const int venda = NovaVenda();
    ASSERT_EQ(Enviar(venda), TResultadoEnvio::Contingencia);
    // Not sent: nothing to cancel.
    duplo->Mensagens.clear();
    notas->Cancelar(venda);
    EXPECT_TRUE(
        duplo->Textos()[0].endsWith(S("Essa Nota Fiscal não foi enviada para a SEFAZ. Não há necessidade de "
                                      "cancelar na SEFAZ.")));

    Configurar(S("1"), S("NAO"));
    notas = std::make_unique<TNotasEmitidas>(*dados);
    duplo->Respostas = {true};
    notas->Reenviar(venda);
    EXPECT_EQ(Coluna(venda, "NFE_TRANSMITIDO").toString(), S("SIM"))
        << duplo->Textos().join('\n').toStdString();
    EXPECT_EQ(Coluna(venda, "NFE_SITUACAOCODIGO").toInt(), 100);
    EXPECT_FALSE(Coluna(venda, "NFE_PROTOCOLOUSO").toString().isEmpty());
    EXPECT_EQ(Coluna(venda, "NFE_CHAVEACESSO").toString().size(), 44);

    // A row without its file stops every action with the file message.
    Con().ExecSQL(S("UPDATE VENDAS SET NFE_ARQUIVO=NULL WHERE CODIGO=:C"), {{S("C"), venda}});
    duplo->Mensagens.clear();
    notas->ImprimirDANFE(venda);
    ASSERT_EQ(duplo->Mensagens.size(), 1);
    EXPECT_TRUE(duplo->Mensagens[0].texto.endsWith(
        S("Arquivo XML não foi encontrado.\r\nArquivo: <não encontrado>")));
}

// An NF-e issued in contingency is the signed document its DANFE carries. Pressed again while the form is
// still contingency, "Enviar NF-e" sends nothing and leaves its key and text as they are, and says so. Once
// the form is normal, sent from the issue screen as from the list, the authority authorises that very
// document (the digest stored at the contingency issue) under the DANFE's key, and no other key of the
// number; the row takes it, and the clerk is told which document was sent.
TEST_F(NotasEmitidas, EmitidaEmContingenciaAutorizadaComAChaveDoDANFE) {
    const TAutoridadeFiscalTeste& autoridade = TAutoridadeFiscalTeste::Instancia();
    static const QRegularExpression digest(S("<DigestValue>([^<]+)</DigestValue>"));
    const QString autorizada = S("NF-e autorizada pela SEFAZ.\r\n100 - Autorizado o uso da NF-e");
    const struct {
        const char* caso;
        int emContingencia; // presses of "Enviar NF-e" while the form is contingency
        bool reenviar;      // then the list's "Reenviar", else "Enviar NF-e"
    } casos[] = {{"Enviar NF-e", 1, false},
                 {"Enviar NF-e pressionado de novo em contingência", 3, false},
                 {"Reenviar", 1, true}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        Configurar(S("2"), S("NAO"));
        const int venda = NovaVenda();
        ASSERT_EQ(Enviar(venda), TResultadoEnvio::Contingencia);
        const QString chave = Coluna(venda, "NFE_CHAVEACESSO").toString();
        ASSERT_EQ(ExtrairTipoEmissaoChave(chave), 2) << chave.toStdString();
        const QString arquivo = Coluna(venda, "NFE_ARQUIVO").toString().trimmed();
        const QByteArray emitido = Conteudo(arquivo);
        const QString digestEmitido = digest.match(QString::fromUtf8(emitido)).captured(1);
        ASSERT_FALSE(digestEmitido.isEmpty());
        const QString numero = NumeroSeisDigitos(Coluna(venda, "NOTAFISCAL").toInt());
        const QString data = Coluna(venda, "EMISSAO").toDate().toString(S("dd/MM/yyyy"));
        const QString lote = TAutorizacaoTeste::Instancia().UltimoLote();
        for (int vez = 1; vez < c.emContingencia; ++vez) {
            duplo->Mensagens.clear();
            EXPECT_EQ(Enviar(venda), TResultadoEnvio::Contingencia);
            EXPECT_EQ(Coluna(venda, "NFE_CHAVEACESSO").toString(), chave);
            EXPECT_EQ(Coluna(venda, "NFE_TRANSMITIDO").toString(), S("CONTINGENCIA"));
            EXPECT_EQ(Coluna(venda, "NFE_ARQUIVO").toString().trimmed(), arquivo);
            EXPECT_EQ(Conteudo(arquivo), emitido);
            EXPECT_EQ(TAutorizacaoTeste::Instancia().UltimoLote(), lote);
            ASSERT_EQ(duplo->Mensagens.size(), 1) << duplo->Textos().join('\n').toStdString();
            EXPECT_TRUE(duplo->Textos()[0].contains(
                S("A NF-e %1 já foi emitida em contingência em %2, com a chave %3, e não foi gerada de novo.")
                    .arg(numero, data, chave)))
                << duplo->Textos()[0].toStdString();
        }

        Configurar(S("1"), S("NAO"));
        NovaLista();
        const qsizetype autorizadas = TAutorizacaoTeste::Instancia().Autorizadas().size();
        duplo->Mensagens.clear();
        if (c.reenviar) {
            duplo->Respostas = {true}; // "Deseja enviar essa NFE ?"
            MostrarReenvioNFe(notas->Reenviar(venda));
        } else {
            EXPECT_EQ(Enviar(venda), TResultadoEnvio::Autorizado);
        }
        const auto nota = autoridade.NotaAutorizada(chave);
        ASSERT_TRUE(nota.has_value()) << duplo->Textos().join('\n').toStdString();
        EXPECT_EQ(nota->DigVal, digestEmitido);
        EXPECT_EQ(autoridade.ChaveAutorizadaDoNumero(ChaveComEmissao(chave, 1)), chave);
        EXPECT_EQ(TAutorizacaoTeste::Instancia().Autorizadas().mid(autorizadas), QStringList{chave});
        EXPECT_EQ(Coluna(venda, "NFE_TRANSMITIDO").toString(), S("SIM"));
        EXPECT_EQ(Coluna(venda, "NFE_CHAVEACESSO").toString(), chave);
        EXPECT_EQ(Coluna(venda, "NFE_SITUACAOCODIGO").toInt(), 100);
        // The authorised document is kept over the text issued.
        EXPECT_EQ(Coluna(venda, "NFE_ARQUIVO").toString().trimmed(), arquivo);
        EXPECT_EQ(ErrosDeSchemaDoArquivo(arquivo, S("procNFe_v4.00.xsd")), QStringList());
        EXPECT_TRUE(duplo->Textos().constLast().endsWith(
            c.reenviar ? autorizada
                       : S("NF-e %1 emitida em contingência em %2, com a chave do seu DANFE: %3\r\n")
                                 .arg(numero, data, chave) +
                             autorizada))
            << duplo->Textos().join('\n').toStdString();
        EXPECT_EQ(duplo->Textos().filter(S("deve ser substituído")), QStringList());
    }
}

// The authority refuses the text issued in contingency (a rule of its own): the clerk is told which document
// was sent, why it was refused, and how to go on; the row records the refusal under the DANFE's key. Reopened
// by "Alterar" and sent again, the sale is built anew under the normal key: the clerk is told the key changed
// and that the DANFE printed in contingency must be replaced, and the authority holds that key alone for the
// number.
TEST_F(NotasEmitidas, EmitidaEmContingenciaRecusadaSegueComAvisoDaNovaChave) {
    const TAutoridadeFiscalTeste& autoridade = TAutoridadeFiscalTeste::Instancia();
    Configurar(S("2"), S("NAO"));
    const int venda = NovaVenda();
    ASSERT_EQ(Enviar(venda), TResultadoEnvio::Contingencia);
    const QString chave = Coluna(venda, "NFE_CHAVEACESSO").toString();
    const int numero = Coluna(venda, "NOTAFISCAL").toInt();
    const QString documento = S("NF-e %1 emitida em contingência em %2, com a chave do seu DANFE: %3")
                                  .arg(NumeroSeisDigitos(numero),
                                       Coluna(venda, "EMISSAO").toDate().toString(S("dd/MM/yyyy")), chave);

    Configurar(S("1"), S("NAO"));
    TAutorizacaoTeste::Instancia().ProgramarResultados({{778, S("Rejeição: Informado NCM inexistente")}});
    duplo->Mensagens.clear();
    EXPECT_EQ(Enviar(venda), TResultadoEnvio::Rejeitado);
    EXPECT_TRUE(TAutorizacaoTeste::Instancia().UltimoLote().contains(S("Id=\"NFe") + chave + S("\"")));
    EXPECT_EQ(autoridade.ChaveAutorizadaDoNumero(chave), QString());
    EXPECT_EQ(Coluna(venda, "NFE_TRANSMITIDO").toString(), S("NAO"));
    EXPECT_EQ(Coluna(venda, "NFE_SITUACAOCODIGO").toInt(), 778);
    EXPECT_EQ(Coluna(venda, "NFE_CHAVEACESSO").toString(), chave);
    EXPECT_EQ(Coluna(venda, "STATUS").toString(), S("S"));
    const QStringList ditos = duplo->Textos();
    ASSERT_EQ(ditos.size(), 2) << ditos.join('\n').toStdString();
    EXPECT_TRUE(
        ditos[0].endsWith(documento + S("\r\nA SEFAZ não autorizou a NF-e.\r\n778 - Rejeição: Informado "
                                        "NCM inexistente")))
        << ditos[0].toStdString();
    EXPECT_TRUE(ditos[1].contains(S("Corrija a venda (\"Alterar\" a reabre) e envie-a de novo")) &&
                ditos[1].contains(S("o DANFE impresso em contingência deverá ser substituído")))
        << ditos[1].toStdString();

    TCabecalhoNotaFiscal n;
    ASSERT_TRUE(TNotaFiscal::Carregar(venda, n));
    duplo->Respostas = {true}; // reopen the refused sale
    ASSERT_TRUE(TNotaFiscal::PodeAlterar(n)) << duplo->Textos().join('\n').toStdString();
    ASSERT_EQ(Coluna(venda, "STATUS").toString(), S("N"));
    duplo->Mensagens.clear();
    EXPECT_EQ(Enviar(venda), TResultadoEnvio::Autorizado) << duplo->Textos().join('\n').toStdString();
    const QString nova = Coluna(venda, "NFE_CHAVEACESSO").toString();
    EXPECT_EQ(nova, ChaveComEmissao(chave, 1));
    EXPECT_EQ(Coluna(venda, "NOTAFISCAL").toInt(), numero);
    EXPECT_EQ(autoridade.ChaveAutorizadaDoNumero(chave), nova);
    EXPECT_EQ(duplo->Textos()
                  .filter(S("A NF-e %1 foi emitida em contingência com a chave %2, e agora tem a "
                            "chave %3.\r\n\r\nO DANFE impresso em contingência deve ser substituído")
                              .arg(NumeroSeisDigitos(numero), chave, nova))
                  .size(),
              1)
        << duplo->Textos().join('\n').toStdString();
}

// The resend returns what came of it and the list's screen says it: authorised (also when the authority held
// the invoice already, its answer lost), refused (before sending, never sent; or because the authority holds
// its number under another key, with a document the sale never sent), or no answer at all. Only an answer is
// written to the row.
TEST_F(NotasEmitidas, ReenvioDevolveEMostraODesfecho) {
    Configurar(S("2"), S("NAO"));
    QList<int> vendas;
    for (int i = 0; i < 5; ++i) {
        vendas << NovaVenda();
        ASSERT_EQ(Enviar(vendas.last()), TResultadoEnvio::Contingencia);
    }
    // One stored XML the schema refuses: invoice number 0.
    {
        QFile f(Coluna(vendas[2], "NFE_ARQUIVO").toString());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        QString xml = QString::fromUtf8(f.readAll());
        f.close();
        ASSERT_TRUE(xml.contains(S("<nNF>")));
        xml.replace(QRegularExpression(S("<nNF>\\d+</nNF>")), S("<nNF>0</nNF>"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(xml.toUtf8());
    }
    Configurar(S("1"), S("NAO"));
    const QString autorizacao = S("NfeAutorizacao_4.00=https://127.0.0.1:1/ws/NFeAutorizacao4");
    const struct {
        int venda;
        int cStat;       // programmed at the authority; 0 none
        bool outraChave; // the authority holds the number under the key of its normal issue
        bool semAutoridade;
        TResultadoEnvio resultado;
        int codigo;
        const char* transmitido;
        const char* mensagem; // how the shown text begins
    } casos[] = {
        {vendas[0], 0, false, false, TResultadoEnvio::Autorizado, 100, "SIM",
         "NF-e autorizada pela SEFAZ.\r\n100 - Autorizado o uso da NF-e"},
        // Refused as a duplicate naming the key the authority holds (539), whose document is not one this
        // sale sent: another invoice's, the clerk told; nothing of it is taken.
        {vendas[1], 0, true, false, TResultadoEnvio::Rejeitado, 539, "NAO",
         "A SEFAZ não autorizou a NF-e.\r\n539 - Rejeição: Duplicidade de NF-e, com diferença na Chave"},
        {vendas[2], 0, false, false, TResultadoEnvio::Rejeitado, 0, "CONTINGENCIA",
         "A NF-e não foi enviada.\r\nFalha na validação dos dados da nota"},
        // Authorised already (its answer lost): the duplicate is looked up and the authorisation kept.
        {vendas[4], 204, false, false, TResultadoEnvio::Autorizado, 100, "SIM",
         "NF-e autorizada pela SEFAZ.\r\n100 - "},
        {vendas[3], 0, false, true, TResultadoEnvio::SemResposta, 0, "CONTINGENCIA",
         "A SEFAZ não respondeu: a NF-e não foi confirmada. Reenvie-a mais tarde.\r\n"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.mensagem);
        if (c.cStat)
            TAutorizacaoTeste::Instancia().ProgramarResultados(
                {{c.cStat, S("Rejeição: Duplicidade de NF-e com diferença na Chave de Acesso")}});
        const QString chaveNormal = ChaveComEmissao(Coluna(c.venda, "NFE_CHAVEACESSO").toString(), 1);
        if (c.outraChave)
            TAutoridadeFiscalTeste::Instancia().RegistrarAutorizacao(chaveNormal,
                                                                     S("AAAAAAAAAAAAAAAAAAAAAAAAAAA="));
        if (c.semAutoridade) {
            Configurar(S("1"), S("NAO"));
            dados->VzNFe1.Configuracoes().WebServices().Params = QStringList{S("[NFe_SP_H]"), autorizacao};
        }
        notas = std::make_unique<TNotasEmitidas>(*dados);
        duplo->Mensagens.clear();
        duplo->Respostas = {true};
        const int situacaoAntes = Coluna(c.venda, "NFE_SITUACAOCODIGO").toInt();
        const TDesfechoEnvio d = notas->Reenviar(c.venda);
        EXPECT_EQ(d.Resultado, c.resultado) << d.Motivo.toStdString();
        EXPECT_EQ(d.Codigo, c.codigo) << d.Motivo.toStdString();
        EXPECT_EQ(Coluna(c.venda, "NFE_TRANSMITIDO").toString(), S(c.transmitido));
        if (!c.codigo) {
            EXPECT_EQ(Coluna(c.venda, "NFE_SITUACAOCODIGO").toInt(), situacaoAntes);
        }
        if (c.resultado == TResultadoEnvio::Autorizado) {
            EXPECT_FALSE(Coluna(c.venda, "NFE_PROTOCOLOUSO").toString().trimmed().isEmpty());
        }
        if (c.outraChave) {
            EXPECT_NE(Coluna(c.venda, "NFE_CHAVEACESSO").toString(), chaveNormal);
            EXPECT_EQ(Coluna(c.venda, "NFE_PROTOCOLOUSO").toString().trimmed(), QString());
            EXPECT_EQ(Coluna(c.venda, "STATUS").toString(), S("S"));
        }
        MostrarReenvioNFe(d);
        // The number held by another invoice: the clerk is told first, its key named.
        ASSERT_EQ(duplo->Mensagens.size(), c.outraChave ? 3 : 2) << duplo->Textos().join('\n').toStdString();
        if (c.outraChave) {
            EXPECT_TRUE(duplo->Mensagens[1].texto.contains(S("a de chave ") + chaveNormal))
                << duplo->Mensagens[1].texto.toStdString();
        }
        EXPECT_TRUE(duplo->Mensagens.last().texto.contains(S(c.mensagem)))
            << duplo->Mensagens.last().texto.toStdString();
    }
}

// The list's "Reenviar" button shows the outcome through the messenger.
TEST_F(NotasEmitidas, TelaMostraODesfechoDoReenvio) {
    Configurar(S("2"), S("NAO"));
    const int venda = NovaVenda();
    ASSERT_EQ(Enviar(venda), TResultadoEnvio::Contingencia);
    Configurar(S("1"), S("NAO"));
    TBaseDadosBase* anterior = ::BaseDados;
    ::BaseDados = dados.get();
    {
        TFrmNotaFiscalEmitidas tela;
        tela.db_Vendas_NFE->First();
        int linha = 0;
        while (tela.db_Vendas_NFE->FieldByName(S("CODIGO")).AsInteger() != venda) {
            ASSERT_FALSE(tela.db_Vendas_NFE->Eof());
            tela.db_Vendas_NFE->Next();
            ++linha;
        }
        tela.GridNotas->selectRow(linha);
        ASSERT_EQ(tela.VendaSelecionada(), venda);
        duplo->Mensagens.clear();
        duplo->Respostas = {true};
        tela.BtnReenviar->click();
        EXPECT_TRUE(
            duplo->Textos().constLast().endsWith(S("NF-e autorizada pela SEFAZ.\r\n100 - Autorizado o "
                                                   "uso da NF-e")))
            << duplo->Textos().join('\n').toStdString();
    }
    ::BaseDados = anterior;
    EXPECT_EQ(Coluna(venda, "NFE_TRANSMITIDO").toString(), S("SIM"));
}

// The clerk gives up saving the authorised XML while its folder is broken, in either send: one message says
// it is not stored and that the list's "Situação na SEFAZ" stores it; no e-mail is tried without it; the
// DANFE still prints. Once the folder is back, "Situação na SEFAZ" stores it and names it in the row.
TEST_F(NotasEmitidas, DesistirDeGravarOXMLDizComoGuardaLo) {
    const struct {
        const char* caso;
        bool reenvio;
    } casos[] = {{"Enviar NF-e", false}, {"Reenviar", true}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const int venda = NovaVenda();
        if (c.reenvio) {
            Configurar(S("2"), S("NAO"));
            ASSERT_EQ(Enviar(venda), TResultadoEnvio::Contingencia);
            Configurar(S("1"), S("SIM"));
            notas = std::make_unique<TNotasEmitidas>(*dados);
        }
        TAutorizacaoTeste::Instancia().ProgramarSincronoComoAssincrono(true);
        const qsizetype emails = smtp.Mensagens().size();
        previews = 0;
        duplo->Mensagens.clear();
        // The send's own question, then "no" to saving again.
        duplo->Respostas = {true, false};
        {
            TPastaXMLQueFalha falha;
            if (c.reenvio) {
                MostrarReenvioNFe(notas->Reenviar(venda));
            } else {
                TEmissaoNFe emissao(*dados);
                const TResultadoEnvio r = emissao.EnviarNFe(venda);
                EXPECT_EQ(r, TResultadoEnvio::Autorizado);
                MostrarEnvioNFe(r, emissao.CodigoRetorno(), emissao.MotivoRetorno());
            }
            ASSERT_TRUE(falha.Tirada());
            const QStringList textos = duplo->Textos();
            ASSERT_EQ(duplo->Mensagens.size(), c.reenvio ? 4 : 3) << textos.join('\n').toStdString();
            EXPECT_TRUE(duplo->Mensagens[1].pergunta);
            EXPECT_TRUE(textos[1].contains(S("NF-e autorizada, mas o XML não pôde ser gravado")))
                << textos[1].toStdString();
            EXPECT_FALSE(duplo->Mensagens[2].pergunta);
            EXPECT_TRUE(textos[2].contains(S("O XML da NF-e autorizada não foi gravado.")))
                << textos[2].toStdString();
            EXPECT_TRUE(
                textos[2].contains(S("use \"Situação na SEFAZ\" em \"Consultar NF-e/NFC-e\" para gravá-lo.")))
                << textos[2].toStdString();
            if (c.reenvio) {
                EXPECT_TRUE(textos[3].contains(S("NF-e autorizada pela SEFAZ."))) << textos[3].toStdString();
            }
            EXPECT_EQ(previews, 1);
            EXPECT_EQ(smtp.Mensagens().size(), emails);
            EXPECT_EQ(Coluna(venda, "NFE_TRANSMITIDO").toString(), S("SIM"));
            falha.Devolver();
        }
        TAutorizacaoTeste::Instancia().ProgramarSincronoComoAssincrono(false);
        duplo->Mensagens.clear();
        notas->ConsultarSituacaoSEFAZ(venda);
        EXPECT_TRUE(duplo->Mensagens.isEmpty()) << duplo->Textos().join('\n').toStdString();
        const QString arquivo = Coluna(venda, "NFE_ARQUIVO").toString().trimmed();
        EXPECT_TRUE(arquivo.endsWith(Coluna(venda, "NFE_CHAVEACESSO").toString() + S("-nfe.xml")))
            << arquivo.toStdString();
        EXPECT_EQ(ErrosDeSchemaDoArquivo(arquivo, S("procNFe_v4.00.xsd")), QStringList());
    }
}

// The resend of a contingency invoice with its XML folder failing while the receipt is awaited: the
// authorisation is on the row before the file is tried, the failed save is told as what it is and offered
// again, and once the folder is back the authorised document is saved over the stored file, with nothing
// sent again.
TEST_F(NotasEmitidas, XMLQueNaoSeGravaNoReenvioNaoPerdeAAutorizacao) {
    Configurar(S("2"), S("NAO"));
    const int venda = NovaVenda();
    ASSERT_EQ(Enviar(venda), TResultadoEnvio::Contingencia);
    const QString guardado = Coluna(venda, "NFE_ARQUIVO").toString().trimmed();
    Configurar(S("1"), S("NAO"));
    notas = std::make_unique<TNotasEmitidas>(*dados);
    // The authority answers with a receipt, which is awaited.
    TAutorizacaoTeste::Instancia().ProgramarSincronoComoAssincrono(true);
    TPastaXMLQueFalha falha;
    ASSERT_TRUE(guardado.startsWith(falha.Pasta())) << guardado.toStdString();
    QStringList perguntas, linhaNaPergunta;
    duplo->Mensagens.clear();
    duplo->Respostas = {true}; // "Deseja enviar essa NFE ?"
    duplo->Responder = [&](const QString& texto) {
        perguntas << texto;
        linhaNaPergunta << Coluna(venda, "NFE_TRANSMITIDO").toString() + S(" ") +
                               Coluna(venda, "NFE_SITUACAOCODIGO").toString() + S(" ") +
                               Coluna(venda, "NFE_PROTOCOLOUSO").toString().trimmed();
        // Asked again while the folder is still gone; then it is back.
        if (perguntas.size() == 2) falha.Devolver();
        return true;
    };
    const qsizetype autorizadasAntes = TAutorizacaoTeste::Instancia().Autorizadas().size();
    previews = 0;
    const TDesfechoEnvio d = notas->Reenviar(venda);
    ASSERT_TRUE(falha.Tirada());
    EXPECT_EQ(d.Resultado, TResultadoEnvio::Autorizado) << d.Motivo.toStdString();
    ASSERT_EQ(perguntas.size(), 2) << duplo->Textos().join('\n').toStdString();
    for (const QString& p : perguntas) {
        EXPECT_TRUE(p.startsWith(S("NF-e autorizada, mas o XML não pôde ser gravado: "))) << p.toStdString();
        EXPECT_TRUE(p.contains(S("Não foi possível criar a pasta"))) << p.toStdString();
    }
    const auto autorizada =
        TAutoridadeFiscalTeste::Instancia().NotaAutorizada(Coluna(venda, "NFE_CHAVEACESSO").toString());
    ASSERT_TRUE(autorizada.has_value());
    // The row held the authorisation before any file was tried.
    const QString linha = S("SIM 100 ") + autorizada->nProt;
    EXPECT_EQ(linhaNaPergunta, (QStringList{linha, linha}));
    EXPECT_EQ(Coluna(venda, "NFE_ARQUIVO").toString().trimmed(), guardado);
    EXPECT_EQ(ErrosDeSchemaDoArquivo(guardado, S("procNFe_v4.00.xsd")), QStringList());
    EXPECT_EQ(TAutorizacaoTeste::Instancia().Autorizadas().size(), autorizadasAntes + 1);
    EXPECT_EQ(TAutorizacaoTeste::Instancia().ConsultasRecibo(), 1);
    // The DANFE still comes after it.
    EXPECT_EQ(previews, 1);
}

// A resend whose batch the authority received (103) but whose receipt query got no answer, or kept answering
// "in processing" (105), is no refusal: the authority may hold the invoice. It ends without an answer, the
// row and the stored file as they were, to be resent later. Only this send's answers count: an invoice
// loaded from its authorised file carries an earlier protocol, which says nothing of this send.
TEST_F(NotasEmitidas, LoteRecebidoSemRespostaNaoEUmaRecusa) {
    const int autorizada = Autorizada();
    Configurar(S("2"), S("NAO"));
    const int contingencia = NovaVenda();
    ASSERT_EQ(Enviar(contingencia), TResultadoEnvio::Contingencia);
    Configurar(S("1"), S("NAO"));
    const TAutoridadeFiscalTeste& autoridade = TAutoridadeFiscalTeste::Instancia();
    const QString recibo = autoridade.Url(S("NFeRetAutorizacao4"));
    const struct {
        const char* caso;
        int venda;
        bool reciboSemResposta; // the receipt query reaches no one
        int respostas105;
    } casos[] = {{"contingencia, recibo sem resposta", contingencia, true, 0},
                 {"contingencia, sempre em processamento", contingencia, false, 1000},
                 {"autorizada, recibo sem resposta", autorizada, true, 0}};
    const auto linha = [](int venda) {
        QStringList l;
        for (const char* coluna : {"NFE_TRANSMITIDO", "NFE_SITUACAOCODIGO", "NFE_SITUACAOSEFAZ",
                                   "NFE_CHAVEACESSO", "NFE_PROTOCOLOUSO", "NFE_RECIBO", "NFE_ARQUIVO"})
            l << Coluna(venda, coluna).toString();
        return l;
    };
    const auto conteudo = [](int venda) {
        QFile f(Coluna(venda, "NFE_ARQUIVO").toString().trimmed());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    // An authorised row is not resent: here the row lost the authorisation's answer (it reads "CONTINGENCIA")
    // while its file is the authorised document.
    Con().ExecSQL(S("UPDATE VENDAS SET NFE_TRANSMITIDO='CONTINGENCIA' WHERE CODIGO=:C"),
                  {{S("C"), autorizada}});
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const QStringList antes = linha(c.venda);
        const QByteArray arquivo = conteudo(c.venda);
        ASSERT_FALSE(arquivo.isEmpty());
        TAutorizacaoTeste::Instancia().Reiniciar();
        // The batch received (103), its receipt to be asked.
        TAutorizacaoTeste::Instancia().ProgramarSincronoComoAssincrono(true);
        TAutorizacaoTeste::Instancia().ProgramarProcessamento(c.respostas105);
        dados = NovaBaseDados(Con(), c.reciboSemResposta
                                         ? autoridade.TabelaServicos().replace(
                                               recibo, S("https://127.0.0.1:1/ws/NFeRetAutorizacao4"))
                                         : autoridade.TabelaServicos());
        notas = std::make_unique<TNotasEmitidas>(*dados);
        duplo->Mensagens.clear();
        duplo->Respostas = {true};
        previews = 0;
        const TDesfechoEnvio d = notas->Reenviar(c.venda);
        // The batch reached the authority, which took it.
        ASSERT_TRUE(TAutorizacaoTeste::Instancia().UltimoLote().contains(
            Coluna(c.venda, "NFE_CHAVEACESSO").toString()));
        EXPECT_EQ(d.Resultado, TResultadoEnvio::SemResposta) << d.Codigo << " " << d.Motivo.toStdString();
        EXPECT_EQ(d.Codigo, 0);
        EXPECT_EQ(linha(c.venda), antes);
        EXPECT_EQ(conteudo(c.venda), arquivo);
        EXPECT_EQ(previews, 0);
        MostrarReenvioNFe(d);
        EXPECT_TRUE(duplo->Textos().constLast().contains(
            S("A SEFAZ não respondeu: a NF-e não foi confirmada. Reenvie-a mais tarde.")))
            << duplo->Textos().join('\n').toStdString();
    }
}

// A number sent without an answer (the authority authorised it), its key and file then lost as before keys
// and signed texts were kept, then issued in contingency under the key of that issue type: its resend is
// refused as a duplicate naming the key the authority holds (539). While the digest of the text the sale sent
// is kept, the situation of that key settles it: the row records that key and its protocol; the stored file
// is another key's document, so it is neither overwritten nor printed, and the clerk is told the authorised
// one is not on this computer and that the DANFE printed in contingency must be replaced. Without that digest
// (a database from before digests were kept) nothing proves the authorised document is the sale's: the number
// is refused as another invoice's, its key named, and the concluded sale keeps its number.
TEST_F(NotasEmitidas, ReenvioRecusadoPorOutraChaveAcertadoPelaSituacao) {
    const TAutoridadeFiscalTeste& autoridade = TAutoridadeFiscalTeste::Instancia();
    for (const bool digestGuardado : {true, false}) {
        SCOPED_TRACE(digestGuardado ? "digest do texto enviado guardado" : "sem o digest do texto enviado");
        const int venda = VendaAutorizadaSemResposta();
        ASSERT_GT(venda, 0);
        const QString autorizada = Coluna(venda, "NFE_CHAVEACESSO").toString();
        ASSERT_TRUE(QFile::remove(Coluna(venda, "NFE_ARQUIVO").toString().trimmed()));
        Con().ExecSQL(S("UPDATE VENDAS SET NFE_CHAVEACESSO=NULL, NFE_ARQUIVO=NULL WHERE CODIGO=:V"),
                      {{S("V"), venda}});
        if (!digestGuardado)
            Con().ExecSQL(S("DELETE FROM VENDAS_NFE_ENVIADAS WHERE VENDA=:V"), {{S("V"), venda}});

        Configurar(S("2"), S("NAO"));
        ASSERT_EQ(Enviar(venda), TResultadoEnvio::Contingencia);
        const QString contingencia = Coluna(venda, "NFE_CHAVEACESSO").toString();
        ASSERT_NE(contingencia, autorizada);
        const QString arquivo = Coluna(venda, "NFE_ARQUIVO").toString().trimmed();
        QFile guardado(arquivo);
        ASSERT_TRUE(guardado.open(QIODevice::ReadOnly));
        const QByteArray bytes = guardado.readAll();
        guardado.close();

        Configurar(S("1"), S("NAO"));
        notas = std::make_unique<TNotasEmitidas>(*dados);
        duplo->Mensagens.clear();
        duplo->Respostas = {true};
        previews = 0;
        const TDesfechoEnvio d = notas->Reenviar(venda);
        EXPECT_TRUE(TAutorizacaoTeste::Instancia().UltimoLote().contains(contingencia));
        // The authority still holds the number under its first key alone.
        EXPECT_FALSE(autoridade.NotaAutorizada(contingencia).has_value());
        EXPECT_EQ(autoridade.ChaveAutorizadaDoNumero(contingencia), autorizada);
        EXPECT_EQ(Coluna(venda, "NFE_ARQUIVO").toString().trimmed(), arquivo);
        ASSERT_TRUE(guardado.open(QIODevice::ReadOnly));
        EXPECT_EQ(guardado.readAll(), bytes);
        guardado.close();
        EXPECT_EQ(previews, 0);
        EXPECT_EQ(Coluna(venda, "STATUS").toString(), S("S"));
        if (!digestGuardado) {
            EXPECT_EQ(d.Resultado, TResultadoEnvio::Rejeitado) << d.Codigo << " " << d.Motivo.toStdString();
            EXPECT_EQ(d.Codigo, 539);
            EXPECT_EQ(Coluna(venda, "NFE_CHAVEACESSO").toString(), contingencia);
            EXPECT_EQ(Coluna(venda, "NFE_PROTOCOLOUSO").toString().trimmed(), QString());
            EXPECT_EQ(Coluna(venda, "NFE_SITUACAOCODIGO").toInt(), 539);
            EXPECT_EQ(Coluna(venda, "NFE_TRANSMITIDO").toString(), S("NAO"));
            ASSERT_EQ(duplo->Mensagens.size(), 2) << duplo->Textos().join('\n').toStdString();
            EXPECT_TRUE(duplo->Mensagens[1].texto.startsWith(
                S("O número %1 já é usado por outra NF-e, a de chave %2, que não foi emitida por esta venda")
                    .arg(Coluna(venda, "NOTAFISCAL").toInt())
                    .arg(autorizada)))
                << duplo->Mensagens[1].texto.toStdString();
            EXPECT_FALSE(duplo->Mensagens[1].texto.contains(S("ficou sem número")));
            continue;
        }
        EXPECT_EQ(d.Resultado, TResultadoEnvio::Autorizado) << d.Codigo << " " << d.Motivo.toStdString();
        EXPECT_EQ(d.Codigo, 100);
        EXPECT_EQ(Coluna(venda, "NFE_CHAVEACESSO").toString(), autorizada);
        EXPECT_EQ(Coluna(venda, "NFE_PROTOCOLOUSO").toString().trimmed(),
                  autoridade.NotaAutorizada(autorizada)->nProt);
        EXPECT_EQ(Coluna(venda, "NFE_SITUACAOCODIGO").toInt(), 100);
        EXPECT_EQ(Coluna(venda, "NFE_TRANSMITIDO").toString(), S("SIM"));
        ASSERT_EQ(duplo->Mensagens.size(), 3) << duplo->Textos().join('\n').toStdString();
        EXPECT_TRUE(duplo->Mensagens[1].texto.contains(
            S("NF-e autorizada, mas o XML não pôde ser gravado: o documento autorizado não está neste "
              "computador (chave ") +
            autorizada))
            << duplo->Mensagens[1].texto.toStdString();
        // The DANFE printed in contingency carries a key the invoice no longer has.
        EXPECT_TRUE(duplo->Mensagens[2].texto.contains(S("foi emitida em contingência com a chave %1, e "
                                                         "agora tem a chave %2.\r\n\r\nO DANFE impresso em "
                                                         "contingência deve ser substituído")
                                                           .arg(contingencia, autorizada)))
            << duplo->Mensagens[2].texto.toStdString();
        MostrarReenvioNFe(d);
        EXPECT_TRUE(duplo->Textos().constLast().endsWith(
            S("NF-e autorizada pela SEFAZ.\r\n100 - Autorizado o uso da NF-e")))
            << duplo->Textos().join('\n').toStdString();
    }
}

// Sale A authorised, its row lost with a restored backup and the counter set back; sale B, its row holding
// A's key, is given A's number and so A's very key, and sent without an answer (the authority's situation of
// the key unknown then). "Situação na SEFAZ" of the list finds A's invoice under that key, whose document B
// never sent (the protocol's digest): B takes nothing of it, is no longer held waiting for an answer, and the
// clerk is told A's key and that the counter is behind.
TEST_F(NotasEmitidas, SituacaoDeNFeQueAVendaNaoEnviouNaoETomada) {
    TAutoridadeFiscalTeste& autoridade = TAutoridadeFiscalTeste::Instancia();
    const int a = NovaVenda();
    ASSERT_EQ(Enviar(a), TResultadoEnvio::Autorizado) << duplo->Textos().join('\n').toStdString();
    const QString chaveA = Coluna(a, "NFE_CHAVEACESSO").toString();
    const QString protocoloA = autoridade.NotaAutorizada(chaveA)->nProt;
    Con().ExecSQL(S("DELETE FROM VENDAS WHERE CODIGO=:A"), {{S("A"), a}});
    Con().ExecSQL(S("UPDATE CONFIG_PARAMETROS SET NFE_SEQUENCIA=41 WHERE EMPRESA=1"));
    // Another sale: its document differs from A's even when built in the same second. Sent by this version
    // (the digest of its text kept), and as by an earlier one (none kept: its stored text tells).
    int primeira = 0;
    for (const bool digestGuardado : {true, false}) {
        SCOPED_TRACE(digestGuardado ? "digest do texto enviado guardado" : "enviada por uma versão anterior");
        const int b = NovaVenda();
        Con().ExecSQL(S("UPDATE VENDAS SET NFE_CHAVEACESSO=:K, OBS1='ENTREGAR NA PORTARIA' WHERE CODIGO=:B"),
                      {{S("K"), chaveA}, {S("B"), b}});
        autoridade.ProgramarSituacao(217, S("Rejeição: NF-e não consta na base de dados da SEFAZ"));
        ASSERT_GT(VendaEnviadaSemResposta(b), 0);
        ASSERT_EQ(Coluna(b, "NFE_CHAVEACESSO").toString(), chaveA);
        autoridade.ProgramarSituacao(0);
        if (!digestGuardado)
            Con().ExecSQL(S("DELETE FROM VENDAS_NFE_ENVIADAS WHERE VENDA=:B"), {{S("B"), b}});

        dados = NovaBaseDados(Con());
        notas = std::make_unique<TNotasEmitidas>(*dados);
        const Currency estoqueAntes = EstoqueDosItensDaVenda();
        duplo->Mensagens.clear();
        EXPECT_EQ(notas->ConsultarSituacaoSEFAZ(b).size(), 6);
        EXPECT_EQ(Coluna(b, "NFE_TRANSMITIDO").toString(), S("NAO"));
        EXPECT_EQ(Coluna(b, "NFE_SEM_RESPOSTA").toString().trimmed(), QString());
        EXPECT_EQ(Coluna(b, "NFE_SITUACAOCODIGO").toInt(), 539);
        EXPECT_EQ(Coluna(b, "NFE_PROTOCOLOUSO").toString().trimmed(), QString());
        EXPECT_NE(Coluna(b, "NFE_RECIBO").toString().trimmed(), protocoloA);
        // Concluded by its send without an answer, as such a send leaves a sale: it keeps its number.
        EXPECT_EQ(Coluna(b, "STATUS").toString(), S("S"));
        EXPECT_EQ(Coluna(b, "NOTAFISCAL").toInt(), 42);
        EXPECT_EQ(EstoqueDosItensDaVenda(), estoqueAntes);
        EXPECT_EQ(autoridade.NotaAutorizada(chaveA)->nProt, protocoloA);
        // The first B, concluded, keeps the key it met: the second is told that sale holds it.
        const QString outra = primeira == 0
                                  ? S("a de chave %1, que não foi emitida por esta venda").arg(chaveA)
                                  : S("a da venda %1").arg(primeira);
        const QString dito = duplo->Textos().join('\n');
        EXPECT_TRUE(
            dito.contains(S("O número 42 já é usado por outra NF-e, %1: a SEFAZ autorizou aquela NF-e "
                            "com este número, e não a desta venda.")
                              .arg(outra)))
            << dito.toStdString();
        EXPECT_TRUE(dito.contains(S("A numeração das NF-e está atrasada"))) << dito.toStdString();
        Con().ExecSQL(S("UPDATE CONFIG_PARAMETROS SET NFE_SEQUENCIA=41 WHERE EMPRESA=1"));
        primeira = b;
    }
}

// A sale an earlier version sent, whose answer was lost, kept no digest of its text: its own authorisation,
// found by the situation query, is settled by the signed text its row names, once.
TEST_F(NotasEmitidas, VendaEnviadaPorVersaoAnteriorAcertadaPeloTextoQueGuardou) {
    const TAutoridadeFiscalTeste& autoridade = TAutoridadeFiscalTeste::Instancia();
    const int venda = VendaAutorizadaSemResposta();
    ASSERT_GT(venda, 0);
    const QString chave = Coluna(venda, "NFE_CHAVEACESSO").toString();
    Con().ExecSQL(S("DELETE FROM VENDAS_NFE_ENVIADAS WHERE VENDA=:V"), {{S("V"), venda}});
    dados = NovaBaseDados(Con());
    notas = std::make_unique<TNotasEmitidas>(*dados);
    const Currency estoque = EstoqueDosItensDaVenda();
    duplo->Mensagens.clear();
    EXPECT_EQ(notas->ConsultarSituacaoSEFAZ(venda).size(), 6);
    EXPECT_EQ(Coluna(venda, "NFE_TRANSMITIDO").toString(), S("SIM"))
        << duplo->Textos().join('\n').toStdString();
    EXPECT_EQ(Coluna(venda, "NFE_CHAVEACESSO").toString(), chave);
    EXPECT_EQ(Coluna(venda, "NFE_SITUACAOCODIGO").toInt(), 100);
    EXPECT_EQ(Coluna(venda, "STATUS").toString(), S("S"));
    EXPECT_EQ(EstoqueDosItensDaVenda(), estoque);
    QFile autorizado(Coluna(venda, "NFE_ARQUIVO").toString().trimmed());
    ASSERT_TRUE(autorizado.open(QIODevice::ReadOnly));
    EXPECT_TRUE(autorizado.readAll().contains(
        (S("<nProt>") + autoridade.NotaAutorizada(chave)->nProt + S("</nProt>")).toUtf8()));
}

// The same with the other invoice cancelled at the authority: its cancellation is that invoice's, never
// registered on this sale (reopened, its stock back, as if it had cancelled an invoice of its own).
TEST_F(NotasEmitidas, CancelamentoDeNFeQueAVendaNaoEnviouNaoERegistradoNela) {
    const int a = Autorizada();
    const QString chaveA = Coluna(a, "NFE_CHAVEACESSO").toString();
    digitar = {{"cliente desistiu da compra"}};
    duplo->Respostas = {true};
    notas->Cancelar(a);
    ASSERT_EQ(Coluna(a, "OPERACAO").toString(), S("C")) << duplo->Textos().join('\n').toStdString();
    Con().ExecSQL(S("DELETE FROM VENDAS WHERE CODIGO=:A"), {{S("A"), a}});
    Con().ExecSQL(S("UPDATE CONFIG_PARAMETROS SET NFE_SEQUENCIA=41 WHERE EMPRESA=1"));
    const int b = NovaVenda();
    Con().ExecSQL(S("UPDATE VENDAS SET NFE_CHAVEACESSO=:K, OBS1='ENTREGAR NA PORTARIA' WHERE CODIGO=:B"),
                  {{S("K"), chaveA}, {S("B"), b}});
    TAutoridadeFiscalTeste& autoridade = TAutoridadeFiscalTeste::Instancia();
    autoridade.ProgramarSituacao(217, S("Rejeição: NF-e não consta na base de dados da SEFAZ"));
    ASSERT_GT(VendaEnviadaSemResposta(b), 0);
    autoridade.ProgramarSituacao(0);

    dados = NovaBaseDados(Con());
    notas = std::make_unique<TNotasEmitidas>(*dados);
    const Currency estoqueAntes = EstoqueDosItensDaVenda();
    duplo->Mensagens.clear();
    EXPECT_EQ(notas->ConsultarSituacaoSEFAZ(b).size(), 6);
    EXPECT_NE(Coluna(b, "OPERACAO").toString(), S("C"));
    EXPECT_EQ(Coluna(b, "CANCELAMENTO_PROTOCOLO").toString().trimmed(), QString());
    EXPECT_EQ(Coluna(b, "STATUS").toString(), S("S"));
    EXPECT_EQ(EstoqueDosItensDaVenda(), estoqueAntes);
    EXPECT_TRUE(duplo->Textos().filter(S("cancelada com sucesso")).isEmpty())
        << duplo->Textos().join('\n').toStdString();
}

TEST_F(NotasEmitidas, NFCeReimpressaNoCupomEReenviadaEmContingencia) {
    const int nfe = Autorizada();
    const int nfce = NovaVenda();
    const QString chave = ComoNFCe(nfce);

    // The NFC-e row prints the receipt; the next NF-e row the DANFE again.
    titulosPreview.clear();
    notas->ImprimirDANFE(nfce);
    notas->ImprimirDANFE(nfe);
    EXPECT_EQ(titulosPreview, (QStringList{chave + S("-nfe.xml"), S("DANFe")}))
        << duplo->Textos().join('\n').toStdString();
    EXPECT_EQ(Coluna(nfce, "NFE_DANFEIMPRESSA").toString(), S("SIM"));
    EXPECT_EQ(dados->VzNFe1.DANFE(), dados->DANFE_FortesReport.get());

    // In contingency the NFC-e is signed, validated and printed as model 65, sent nowhere, and the row
    // reads "OFFLINE"; the engine is back on the DANFE and model 55 afterwards.
    Configurar(S("2"), S("NAO"));
    notas = std::make_unique<TNotasEmitidas>(*dados);
    const auto autorizadasAntes = TAutorizacaoTeste::Instancia().Autorizadas().size();
    titulosPreview.clear();
    duplo->Respostas = {true};
    notas->Reenviar(nfce);
    EXPECT_TRUE(duplo->Textos().contains(S("Deseja enviar essa NFCE ?")))
        << duplo->Textos().join('\n').toStdString();
    ASSERT_EQ(titulosPreview.size(), 1);
    EXPECT_TRUE(titulosPreview[0].endsWith(S("-nfe.xml")));
    EXPECT_EQ(Coluna(nfce, "NFE_TRANSMITIDO").toString(), S("OFFLINE"));
    EXPECT_EQ(Coluna(nfce, "NFE_ASSINADO").toString(), S("SIM"));
    EXPECT_EQ(TAutorizacaoTeste::Instancia().Autorizadas().size(), autorizadasAntes);
    QFile salvo(Coluna(nfce, "NFE_ARQUIVO").toString().trimmed());
    ASSERT_TRUE(salvo.open(QIODevice::ReadOnly));
    const QString xml = QString::fromUtf8(salvo.readAll());
    EXPECT_TRUE(xml.contains(S("<mod>65</mod>")));
    EXPECT_TRUE(xml.contains(S("<qrCode>")));
    EXPECT_TRUE(VerificaComXmlsec(xml));
    EXPECT_EQ(dados->VzNFe1.DANFE(), dados->DANFE_FortesReport.get());
    EXPECT_EQ(dados->VzNFe1.Configuracoes().Geral().ModeloDF(), moNFe);
}

// A sale the authority refused when the issue screen sent it, resent from the list once put right: the
// authorisation concludes the sale (its stock written off once) in the write of the answer, and the
// authorised XML is kept under the key's own name, never under the name the refusal left.
TEST_F(NotasEmitidas, ReenvioDaNotaRecusadaConcluiAVendaEGuardaOXMLPelaChave) {
    TAutorizacaoTeste::Instancia().ProgramarResultados({{778, S("Rejeição: Informado NCM inexistente")}});
    const int venda = NovaVenda();
    ASSERT_EQ(Enviar(venda), TResultadoEnvio::Rejeitado) << duplo->Textos().join('\n').toStdString();
    ASSERT_EQ(Coluna(venda, "STATUS").toString(), S("N"));
    ASSERT_TRUE(Coluna(venda, "NFE_ARQUIVO").toString().trimmed().endsWith(S("-nfe-nao-autorizada.xml")));
    const Currency antes = EstoqueDosItensDaVenda();
    duplo->Mensagens.clear();
    duplo->Respostas = {true, true}; // "Deseja enviar essa NFE ?", "Finalizar Nota Fiscal e baixar estoque?"
    const TDesfechoEnvio d = notas->Reenviar(venda);
    ASSERT_EQ(d.Resultado, TResultadoEnvio::Autorizado) << duplo->Textos().join('\n').toStdString();
    const QString chave = Coluna(venda, "NFE_CHAVEACESSO").toString();
    EXPECT_EQ(Coluna(venda, "NFE_TRANSMITIDO").toString(), S("SIM"));
    EXPECT_EQ(Coluna(venda, "STATUS").toString(), S("S"));
    EXPECT_EQ(EstoqueDosItensDaVenda(), antes - C("3"));
    const QString arquivo = Coluna(venda, "NFE_ARQUIVO").toString().trimmed();
    EXPECT_TRUE(arquivo.endsWith(chave + S("-nfe.xml"))) << arquivo.toStdString();
    EXPECT_EQ(ErrosDeSchemaDoArquivo(arquivo, S("procNFe_v4.00.xsd")), QStringList());
    // Asked about afterwards, it is not concluded a second time.
    EXPECT_EQ(notas->ConsultarSituacaoSEFAZ(venda).size(), 6);
    EXPECT_EQ(EstoqueDosItensDaVenda(), antes - C("3"));
}

// While the clerk answers the resend's question the invoice is cancelled, voided or authorised from
// elsewhere: the resend reads the row again once it holds the sale, refuses it with the row's word, and sends
// nothing.
TEST_F(NotasEmitidas, ReenvioReleALinhaDepoisDaPergunta) {
    const struct {
        const char* caso;
        const char* mudanca;
        const char* mensagem;
    } casos[] = {
        {"cancelada", "OPERACAO='C', NFE_SITUACAOSEFAZ='Cancelada na SEFAZ'",
         "Essa Nota Fiscal já foi cancelada."},
        {"inutilizada", "OPERACAO='I', NFE_SITUACAOSEFAZ='Inutilizada na SEFAZ'",
         "Essa Nota Fiscal já foi Inutilizada."},
        {"autorizada", "NFE_TRANSMITIDO='SIM', NFE_SITUACAOSEFAZ='Autorizada em outro computador'",
         "Esta NF-e já foi autorizada pela SEFAZ e não será enviada de novo."},
    };
    Configurar(S("2"), S("NAO"));
    QList<int> vendas;
    for (int i = 0; i < 3; ++i) {
        vendas << NovaVenda();
        ASSERT_EQ(Enviar(vendas.last()), TResultadoEnvio::Contingencia);
    }
    Configurar(S("1"), S("NAO"));
    NovaLista();
    for (int i = 0; i < 3; ++i) {
        const auto& c = casos[i];
        SCOPED_TRACE(c.caso);
        const int venda = vendas[i];
        const QString lote = TAutorizacaoTeste::Instancia().UltimoLote();
        const QString situacao = Coluna(venda, "NFE_SITUACAOSEFAZ").toString();
        duplo->Mensagens.clear();
        duplo->Responder = [&](const QString&) {
            Con().ExecSQL(S("UPDATE VENDAS SET %1 WHERE CODIGO=:C").arg(S(c.mudanca)), {{S("C"), venda}});
            return true;
        };
        const TDesfechoEnvio d = notas->Reenviar(venda);
        duplo->Responder = nullptr;
        EXPECT_EQ(d.Resultado, TResultadoEnvio::Recusado);
        EXPECT_EQ(TAutorizacaoTeste::Instancia().UltimoLote(), lote);
        ASSERT_EQ(duplo->Mensagens.size(), 2) << duplo->Textos().join('\n').toStdString();
        EXPECT_TRUE(duplo->Mensagens[0].pergunta);
        EXPECT_TRUE(duplo->Mensagens[1].texto.endsWith(S(c.mensagem)))
            << duplo->Mensagens[1].texto.toStdString();
        EXPECT_NE(Coluna(venda, "NFE_SITUACAOSEFAZ").toString(), situacao);
        EXPECT_FALSE(Coluna(venda, "NFE_SITUACAOSEFAZ").toString().startsWith(S("Autorizado o uso")));
    }
}

// Right after the program starts, the data module has applied none of the company's engine settings: each
// command of the list that talks to the authority applies them first, so the situation query, the
// correction letter, the cancellation and the voiding work without "Configurações" being saved first.
TEST_F(NotasEmitidas, ComandosComASefazFuncionamLogoAposReiniciar) {
    const int venda = Autorizada();
    const int outra = NovaVenda();
    Con().ExecSQL(S("UPDATE VENDAS SET NOTAFISCAL=60, NFE_ARQUIVO=:A WHERE CODIGO=:C"),
                  {{S("A"), Coluna(venda, "NFE_ARQUIVO")}, {S("C"), outra}});
    const auto reiniciar = [this] {
        dados = NovaBaseDados(Con());
        NovaLista();
        duplo->Mensagens.clear();
    };
    reiniciar();
    EXPECT_EQ(notas->ConsultarSituacaoSEFAZ(venda).size(), 6) << duplo->Textos().join('\n').toStdString();
    EXPECT_EQ(situacao.value(4), S("Código Retorno...: 100"));
    reiniciar();
    digitar = {{"endereco de entrega rua das palmeiras 12"}};
    duplo->Respostas = {true};
    notas->CartaCorrecao(venda);
    EXPECT_TRUE(Coluna(venda, "NFE_SITUACAOSEFAZ").toString().endsWith(S("[Carta de Correção Enviada]")))
        << duplo->Textos().join('\n').toStdString();
    reiniciar();
    digitar = {{"cliente desistiu da compra"}};
    duplo->Respostas = {true};
    notas->Cancelar(venda);
    EXPECT_EQ(Coluna(venda, "OPERACAO").toString(), S("C")) << duplo->Textos().join('\n').toStdString();
    reiniciar();
    digitar = {{"numeracao saltada na emissao", 60, 60}};
    duplo->Respostas = {true};
    notas->Inutilizar(outra);
    EXPECT_EQ(Coluna(outra, "OPERACAO").toString(), S("I")) << duplo->Textos().join('\n').toStdString();
}

// "Situação na SEFAZ" on a sale that holds its authorisation already keeps the batch receipt the resend
// recorded, the protocol and the stored file; it concludes a sale left open, and writes the file again only
// when it lacks the protocol.
TEST_F(NotasEmitidas, SituacaoDeNotaJaAutorizadaSoAcertaOQueFalta) {
    Configurar(S("2"), S("NAO"));
    const int venda = NovaVenda();
    ASSERT_EQ(Enviar(venda), TResultadoEnvio::Contingencia);
    Configurar(S("1"), S("NAO"));
    NovaLista();
    duplo->Respostas = {true};
    ASSERT_EQ(notas->Reenviar(venda).Resultado, TResultadoEnvio::Autorizado);
    const QString recibo = Coluna(venda, "NFE_RECIBO").toString();
    const QString protocolo = Coluna(venda, "NFE_PROTOCOLOUSO").toString();
    ASSERT_NE(recibo.trimmed(), protocolo.trimmed());
    const QString arquivo = Coluna(venda, "NFE_ARQUIVO").toString().trimmed();
    const auto conteudo = [&arquivo] {
        QFile f(arquivo);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    // A mark on this copy: a file written again loses it.
    {
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.write("\n<!-- copia guardada -->\n");
    }
    const QByteArray marcado = conteudo();
    Con().ExecSQL(S("EXECUTE PROCEDURE SPNFE_PROCESSAR(1, :V, 'ABRIR')"), {{S("V"), venda}});
    ASSERT_EQ(Coluna(venda, "STATUS").toString(), S("N"));
    duplo->Mensagens.clear();
    EXPECT_EQ(notas->ConsultarSituacaoSEFAZ(venda).size(), 6);
    EXPECT_TRUE(duplo->Mensagens.isEmpty()) << duplo->Textos().join('\n').toStdString();
    EXPECT_EQ(Coluna(venda, "NFE_RECIBO").toString(), recibo);
    EXPECT_EQ(Coluna(venda, "NFE_PROTOCOLOUSO").toString(), protocolo);
    EXPECT_EQ(Coluna(venda, "STATUS").toString(), S("S"));
    EXPECT_EQ(conteudo(), marcado);

    // The file holding only the signed text: the authorised document is written over it.
    const QString xml = QString::fromUtf8(marcado);
    const qsizetype inicio = xml.indexOf(S("<NFe "));
    const qsizetype fim = xml.indexOf(S("</NFe>"));
    ASSERT_TRUE(inicio > 0 && fim > inicio);
    {
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(
            (S("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") + xml.mid(inicio, fim + 6 - inicio)).toUtf8());
    }
    EXPECT_EQ(notas->ConsultarSituacaoSEFAZ(venda).size(), 6);
    EXPECT_EQ(Coluna(venda, "NFE_RECIBO").toString(), recibo);
    EXPECT_EQ(Coluna(venda, "NFE_ARQUIVO").toString().trimmed(), arquivo);
    EXPECT_EQ(ErrosDeSchemaDoArquivo(arquivo, S("procNFe_v4.00.xsd")), QStringList());
    EXPECT_TRUE(conteudo().contains(("<nProt>" + protocolo.trimmed() + "</nProt>").toUtf8()));
}

// The authority registers a cancellation or a voiding whose row the database refuses to write: the
// authority's answer is kept beside the invoice's XML and the clerk is told where it is and what to do. Once
// the database takes it, "Situação na SEFAZ" registers the cancellation in the sale.
TEST_F(NotasEmitidas, EventoQueNaoSeGravaNaVendaGuardaARespostaDaSefaz) {
    const int venda = Autorizada();
    const int outra = NovaVenda();
    Con().ExecSQL(S("UPDATE VENDAS SET NOTAFISCAL=60, NFE_ARQUIVO=:A WHERE CODIGO=:C"),
                  {{S("A"), Coluna(venda, "NFE_ARQUIVO")}, {S("C"), outra}});
    Con().ExecSQL(S("CREATE TRIGGER TESTE_VENDAS_RECUSA FOR VENDAS ACTIVE BEFORE UPDATE POSITION 10 AS BEGIN "
                    "IF (NEW.OPERACAO IN ('C', 'I') AND OLD.OPERACAO IS DISTINCT FROM NEW.OPERACAO) THEN "
                    "EXCEPTION E_VELORA 'Gravação recusada.'; END"));
    const struct {
        const char* caso;
        int venda;
        const char* registrou;
        const char* schema;
        const char* raiz;
    } casos[] = {{"cancelamento", venda, "A SEFAZ registrou o cancelamento da NF-e 000042 (protocolo ",
                  "procEventoCancNFe_v1.00.xsd", "<procEventoNFe"},
                 {"inutilizacao", outra,
                  "A SEFAZ registrou a inutilização da numeração 000060 a 000060 (protocolo ",
                  "procInutNFe_v4.00.xsd", "<ProcInutNFe"}};
    QString protocoloCancelamento;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        duplo->Mensagens.clear();
        digitar = {{"cliente desistiu da compra", 60, 60}};
        duplo->Respostas = {true};
        const QString operacao = Coluna(c.venda, "OPERACAO").toString();
        if (c.venda == venda)
            notas->Cancelar(c.venda);
        else
            notas->Inutilizar(c.venda);
        EXPECT_EQ(Coluna(c.venda, "OPERACAO").toString(), operacao);
        ASSERT_FALSE(duplo->Mensagens.isEmpty());
        const QString dito = duplo->Mensagens.last().texto;
        const QRegularExpressionMatch m =
            QRegularExpression(QRegularExpression::escape(S(c.registrou)) +
                               S("(\\d+)\\), mas a venda %1 não pôde ser gravada\\.\r\n"
                                 "A resposta da SEFAZ foi guardada em (\\S+)\\.\r\n")
                                   .arg(c.venda))
                .match(dito);
        ASSERT_TRUE(m.hasMatch()) << dito.toStdString();
        const QString guardada = m.captured(2);
        EXPECT_EQ(QFileInfo(guardada).dir(),
                  QFileInfo(Coluna(c.venda, "NFE_ARQUIVO").toString().trimmed()).dir());
        EXPECT_EQ(ErrosDeSchemaDoArquivo(guardada, S(c.schema)), QStringList()) << guardada.toStdString();
        QFile f(guardada);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray texto = f.readAll();
        EXPECT_TRUE(texto.contains(c.raiz));
        EXPECT_TRUE(texto.contains(("<nProt>" + m.captured(1) + "</nProt>").toUtf8()));
        if (c.venda == venda) {
            protocoloCancelamento = m.captured(1);
            EXPECT_TRUE(
                dito.endsWith(S("A NF-e está cancelada na SEFAZ: não a cancele de novo. Quando o banco de "
                                "dados voltar, use \"Situação na SEFAZ\" em \"Consultar NF-e/NFC-e\" "
                                "para registrar o cancelamento na venda.")))
                << dito.toStdString();
        } else {
            EXPECT_TRUE(dito.contains(S("não a inutilize de novo"))) << dito.toStdString();
        }
    }
    Con().ExecSQL(S("DROP TRIGGER TESTE_VENDAS_RECUSA"));
    duplo->Mensagens.clear();
    EXPECT_EQ(notas->ConsultarSituacaoSEFAZ(venda).size(), 6);
    EXPECT_EQ(Coluna(venda, "OPERACAO").toString(), S("C"));
    EXPECT_EQ(Coluna(venda, "CANCELAMENTO_PROTOCOLO").toString().trimmed(), protocoloCancelamento);
    EXPECT_EQ(Coluna(venda, "NFE_SITUACAOSEFAZ").toString(), S("Cancelada na SEFAZ"));
    EXPECT_EQ(Coluna(venda, "STATUS").toString(), S("N"));
    EXPECT_TRUE(duplo->Textos().contains(TextoParaUsuario(S("Nota Fiscal 000042 cancelada com sucesso."))))
        << duplo->Textos().join('\n').toStdString();
}

// A voiding changes the sale as a cancellation does: while another seat holds the sale's send it is
// refused before anything reaches the authority.
TEST_F(NotasEmitidas, InutilizacaoRecusadaEnquantoOutroPostoEnviaAVenda) {
    const int venda = NovaVenda();
    Con().ExecSQL(S("UPDATE VENDAS SET NOTAFISCAL=60, NFE_ARQUIVO=:A WHERE CODIGO=:C"),
                  {{S("A"), Coluna(Autorizada(), "NFE_ARQUIVO")}, {S("C"), venda}});
    Connection outroPosto;
    outroPosto.Open(banco->Parametros());
    outroPosto.ExecSQL(S("UPDATE VENDAS SET NFE_ENVIO_CONEXAO=CURRENT_CONNECTION WHERE CODIGO=:C"),
                       {{S("C"), venda}});
    const qsizetype faixas = TAutoridadeFiscalTeste::Instancia().Inutilizadas().size();
    duplo->Mensagens.clear();
    digitar = {{"numeracao saltada na emissao", 60, 60}};
    duplo->Respostas = {true};
    notas->Inutilizar(venda);
    EXPECT_TRUE(duplo->Textos().constLast().endsWith(S(
        "Esta NF-e está sendo enviada por outro computador. Aguarde o fim desse envio e consulte a venda.")))
        << duplo->Textos().join('\n').toStdString();
    EXPECT_EQ(TAutoridadeFiscalTeste::Instancia().Inutilizadas().size(), faixas);
    EXPECT_NE(Coluna(venda, "OPERACAO").toString(), S("I"));
    outroPosto.Close();
}

// A cancelled invoice bills nobody: its instalments that are unpaid, have no printed boleto and went to no
// bank (in a remittance or a discount borderô) nor to a protest go with the cancellation; one paid, printed,
// remitted, discounted or protested stays and is named to the clerk.
TEST_F(NotasEmitidas, CancelamentoRemoveAsParcelasQueNaoSairamDaEmpresa) {
    const int venda = Autorizada();
    Con().ExecSQL(S("INSERT INTO FIN_REMESSA (CODIGO, EMPRESA, CONFIGURACAO, ARQUIVO, LAYOUT, CONCLUIDA) "
                    "VALUES (901, 1, 1, 'CB000901.REM', '240', 'S')"));
    const struct {
        const char* documento;
        const char* vencimento;
        const char* colunas; // the marks it carries
        const char* valores;
    } parcelas[] = {{"/001", "2027-01-10", "", ""},
                    {"/002", "2027-02-10", ", QUITADO, DATA_PAGTO, VALOR_PAGO", ", 'S', CURRENT_DATE, 10"},
                    {"/003", "2027-03-10", ", GERARBOLETO, NOSSONUMERO, CONTA_BOLETO", ", 'S', '123', 1"},
                    {"/004", "2027-04-10", ", GERARREMESSA, REMESSA", ", 'S', 901"},
                    {"/005", "2027-05-10", ", GERARBOLETO, DESCONTADO, PROTESTOSTATUS", ", 'N', 'N', 'NAO'"},
                    {"/006", "2027-06-10", ", DESCONTADO", ", 'S'"},
                    {"/007", "2027-07-10", ", PROTESTOSTATUS", ", 'SERASA'"}};
    for (const auto& p : parcelas)
        Con().ExecSQL(
            S("INSERT INTO FIN_CTARECEBER (EMPRESA, IDVENDA, CLIENTE, DOCUMENTO, VENCIMENTO, VALOR%1) "
              "VALUES (1, :V, 2, :D, :VENC, 10%2)")
                .arg(S(p.colunas), S(p.valores)),
            {{S("V"), venda},
             {S("D"), QString::number(venda) + S(p.documento)},
             {S("VENC"), QDate::fromString(S(p.vencimento), Qt::ISODate)}});
    digitar = {{"cliente desistiu da compra"}};
    duplo->Respostas = {true};
    notas->Cancelar(venda);
    ASSERT_EQ(Coluna(venda, "OPERACAO").toString(), S("C")) << duplo->Textos().join('\n').toStdString();
    const ResultSet ficaram = Con().Query(
        S("SELECT DOCUMENTO FROM FIN_CTARECEBER WHERE IDVENDA=:V ORDER BY DOCUMENTO"), {{S("V"), venda}});
    QStringList documentos;
    for (const auto& l : ficaram.Linhas)
        documentos << l[0].toString().mid(QString::number(venda).size());
    EXPECT_EQ(documentos, (QStringList{S("/002"), S("/003"), S("/004"), S("/006"), S("/007")}));
    const QString v = QString::number(venda);
    EXPECT_TRUE(duplo->Textos().contains(TextoParcelasMantidas(
        S("Documento %1/002, vencimento 10/02/2027: paga\r\n"
          "Documento %1/003, vencimento 10/03/2027, banco BANCO DO BRASIL: boleto impresso\r\n"
          "Documento %1/004, vencimento 10/04/2027, banco BANCO DO BRASIL: enviada ao banco em remessa\r\n"
          "Documento %1/006, vencimento 10/06/2027: descontada em borderô\r\n"
          "Documento %1/007, vencimento 10/07/2027: em protesto")
            .arg(v))))
        << duplo->Textos().join('\n').toStdString();
}

// The child of the crash test: a seat of its own (the database file VELORA_TESTE_BANCO, the parent's
// authority by the service table VELORA_TESTE_SERVICOS and the CA VELORA_TESTE_CA) sends the sale
// VELORA_TESTE_VENDA and kills itself (SIGKILL) at the moment VELORA_TESTE_MORRER names, both after its batch
// reached the authority: "RECIBO" as the receipt is about to be asked, "RESPOSTA" with the answer in and
// nothing of it written.
int EnvioInterrompido() {
    ConnectionParams p;
    p.Database = qEnvironmentVariable("VELORA_TESTE_BANCO");
    Connection con;
    AbrirSessaoDoFilho(con, p);
    TMensageiroTeste::Instalado duplo;
    duplo->Respostas = {true}; // "Finalizar Nota Fiscal e baixar estoque?"
    TBaseDados dados(con);
    dados.ReabrirParametros(1);
    dados.VzNFe1.SSL().ArquivoCA = qEnvironmentVariable("VELORA_TESTE_CA");
    dados.VzNFe1.Configuracoes().WebServices().Params =
        QStringList{S("[NFe_SP_H]"), S("Usar=NFe_SVRS_H")} +
        qEnvironmentVariable("VELORA_TESTE_SERVICOS").split(QLatin1Char('\n'));
    const bool naResposta = qEnvironmentVariable("VELORA_TESTE_MORRER") == S("RESPOSTA");
    dados.VzNFe1.OnStatusChange = [&dados, naResposta, recibo = false](TVzDFe&) mutable {
        const TStatusVzNFe status = dados.VzNFe1.Status();
        if (status == stNFeRetRecepcao && !naResposta) ProcessoFilho::Morrer();
        if (status == stNFeRetRecepcao) recibo = true;
        if (status == stIdle && recibo) ProcessoFilho::Morrer();
    };
    TEmissaoNFe(dados).EnviarNFe(qEnvironmentVariableIntValue("VELORA_TESTE_VENDA"));
    return 0;
}
const bool EnvioInterrompidoRegistrado = ProcessoFilho::Registrar("EnvioInterrompido", &EnvioInterrompido);

// A seat killed after its batch reached the authority (waiting for the receipt, or with the answer in and
// nothing of it written) left the signed text it sent stored and named in the sale. Sent again, resent from
// the list or asked about there, the sale ends with its key, its protocol and the authorised XML: that stored
// text with the authorisation attached, whose digest is the protocol's. Nothing is sent a second time.
TEST_F(NotasEmitidas, EnvioMortoDepoisDoLoteAcabaComChaveProtocoloEXML) {
    for (const char* momento : {"RECIBO", "RESPOSTA"}) {
        for (const char* acerto : {"Enviar NF-e", "Reenviar", "Situação na SEFAZ"}) {
            SCOPED_TRACE(std::string(momento) + " / " + acerto);
            const int venda = NovaVenda();
            ASSERT_NO_FATAL_FAILURE(EnvioMorto(venda, momento));
            // What the dead seat left: the signed text stored and named, nothing of the answer.
            EXPECT_TRUE(QFile::exists(Coluna(venda, "NFE_ARQUIVO").toString().trimmed()));
            EXPECT_EQ(Coluna(venda, "NFE_TRANSMITIDO").toString(), S("NAO"));

            dados = NovaBaseDados(Con());
            // As the list's screen does when it shows.
            dados->SetGerarDANFE();
            dados->SetCertificados();
            notas = std::make_unique<TNotasEmitidas>(*dados);
            AcertarEsperandoChaveProtocoloEXML(acerto, venda, *notas);
        }
    }
}

// The authority authorised a text of the key sent before the one the row's file holds (the sale was built and
// sent again, both without an answer): "Situação na SEFAZ", the command the clerk is sent to, asks by the key
// and settles the sale with the authorised text kept beside, instead of stopping on a digest that differs.
TEST_F(NotasEmitidas, SituacaoAcertaPeloTextoDaChaveQueASefazAutorizou) {
    const auto digest = [](int venda) {
        QFile f(Coluna(venda, "NFE_ARQUIVO").toString().trimmed());
        return f.open(QIODevice::ReadOnly) ? QRegularExpression(S("<DigestValue>([^<]*)</DigestValue>"))
                                                 .match(QString::fromUtf8(f.readAll()))
                                                 .captured(1)
                                           : QString();
    };
    const int venda = VendaEnviadaSemResposta();
    ASSERT_GT(venda, 0);
    const QString chave = Coluna(venda, "NFE_CHAVEACESSO").toString();
    const QString primeiro = digest(venda);
    ASSERT_FALSE(primeiro.isEmpty());
    Con().ExecSQL(S("UPDATE VENDAS SET OBS1='ENTREGAR NA PORTARIA' WHERE CODIGO=:V"), {{S("V"), venda}});
    dados = NovaBaseDados(Con(), ServicosSemAutorizacao());
    ASSERT_EQ(Enviar(venda), TResultadoEnvio::SemResposta) << duplo->Textos().join('\n').toStdString();
    ASSERT_NE(digest(venda), primeiro);
    TAutoridadeFiscalTeste::Instancia().RegistrarAutorizacao(chave, primeiro);

    dados = NovaBaseDados(Con());
    NovaLista();
    AcertarEsperandoChaveProtocoloEXML("Situação na SEFAZ", venda, *notas);
    // Settled: the sale is no longer held for a batch without an answer.
    EXPECT_TRUE(Coluna(venda, "NFE_SEM_RESPOSTA").isNull());
}

// "Situação na SEFAZ" of a sale sent without an answer frees it only on the authority's word about the key.
// Answers that say nothing of it (its service stopped, 108 and 109; too many queries, 656; its own error,
// 999; another refusal of the query) leave the sale held and its row as it was, and the clerk is told; the
// key unknown there (217) frees it.
TEST_F(NotasEmitidas, SoAPalavraDaSefazSobreAChaveLiberaAVendaRetida) {
    const int venda = VendaEnviadaSemResposta();
    ASSERT_GT(venda, 0);
    dados = NovaBaseDados(Con());
    NovaLista();
    const auto linha = [venda] {
        QStringList l;
        for (const char* coluna :
             {"NFE_TRANSMITIDO", "NFE_SITUACAOCODIGO", "NFE_SITUACAOSEFAZ", "NFE_SEM_RESPOSTA", "STATUS"})
            l << Coluna(venda, coluna).toString();
        return l;
    };
    const QStringList antes = linha();
    ASSERT_EQ(antes[3], S("S"));
    const struct {
        int codigo;
        const char* motivo;
    } respostas[] = {{108, "Rejeição: Serviço Paralisado Momentaneamente (curto prazo)"},
                     {109, "Rejeição: Serviço Paralisado sem Previsão"},
                     {656, "Rejeição: Consumo Indevido"},
                     {999, "Rejeição: Erro não catalogado"},
                     {280, "Rejeição: Certificado Transmissor inválido"}};
    for (const auto& r : respostas) {
        SCOPED_TRACE(r.codigo);
        TAutoridadeFiscalTeste::Instancia().ProgramarSituacao(r.codigo, S(r.motivo));
        duplo->Mensagens.clear();
        EXPECT_EQ(notas->ConsultarSituacaoSEFAZ(venda).size(), 6);
        EXPECT_EQ(situacao.value(4), S("Código Retorno...: %1").arg(r.codigo));
        EXPECT_EQ(linha(), antes);
        EXPECT_EQ(
            duplo->Textos()
                .filter(
                    S("A SEFAZ não informou a situação desta NF-e (%1 - %2)").arg(r.codigo).arg(S(r.motivo)))
                .size(),
            1)
            << duplo->Textos().join('\n').toStdString();
        try {
            Con().ExecSQL(S("EXECUTE PROCEDURE SPNFE_PROCESSAR(1, :V, 'ABRIR')"), {{S("V"), venda}});
            ADD_FAILURE() << "ABRIR feito";
        } catch (const EDatabaseError& e) {
            EXPECT_TRUE(e.Mensagem().contains(TextoEnvioSemResposta())) << e.Mensagem().toStdString();
        }
    }
    TAutoridadeFiscalTeste::Instancia().ProgramarSituacao(0);
    duplo->Mensagens.clear();
    EXPECT_EQ(notas->ConsultarSituacaoSEFAZ(venda).size(), 6);
    EXPECT_EQ(situacao.value(4), S("Código Retorno...: 217"));
    EXPECT_TRUE(duplo->Mensagens.isEmpty()) << duplo->Textos().join('\n').toStdString();
    EXPECT_TRUE(Coluna(venda, "NFE_SEM_RESPOSTA").isNull());
    EXPECT_NO_THROW(Con().ExecSQL(S("EXECUTE PROCEDURE SPNFE_PROCESSAR(1, :V, 'ABRIR')"), {{S("V"), venda}}));
}

// A sale refused on "Enviar NF-e" stays open and the clerk changes a quantity on the issue screen (1 → 5).
// "Reenviar" in the list sends the sale as it stands, as "Enviar NF-e" does, never the text the authority
// refused: the invoice authorised carries the sale's items and total, and the stock written off is theirs.
TEST_F(NotasEmitidas, ReenvioDaNotaRecusadaEnviaAVendaComoEstaGravada) {
    TAutorizacaoTeste::Instancia().ProgramarResultados({{778, S("Rejeição: Informado NCM inexistente")}});
    const int venda = NovaVenda();
    ASSERT_EQ(Enviar(venda), TResultadoEnvio::Rejeitado) << duplo->Textos().join('\n').toStdString();
    ASSERT_EQ(Coluna(venda, "STATUS").toString(), S("N"));
    TCabecalhoNotaFiscal n;
    ASSERT_TRUE(TNotaFiscal::Carregar(venda, n));
    int martelo = 0;
    for (const TItemNotaFiscal& i : TNotaFiscal::Itens(venda))
        if (i.Produto == S("MART-27")) martelo = i.ID;
    ASSERT_GT(martelo, 0);
    ASSERT_TRUE(TNotaFiscal::AlterarItem(n, martelo, S("QUANTIDADE"), S("5")));
    // 2 × 8,10 + 5 × 31,50.
    ASSERT_EQ(Coluna(venda, "TOTAL_NF").value<Currency>(), C("173.70"));
    const Currency antes = EstoqueDoMartelo();
    duplo->Mensagens.clear();
    duplo->Respostas = {true, true}; // "Deseja enviar essa NFE ?", "Finalizar Nota Fiscal e baixar estoque?"
    const TDesfechoEnvio d = notas->Reenviar(venda);
    ASSERT_EQ(d.Resultado, TResultadoEnvio::Autorizado) << duplo->Textos().join('\n').toStdString();
    const QString lote = TAutorizacaoTeste::Instancia().UltimoLote();
    const QString total = lote.mid(lote.indexOf(S("<ICMSTot>")), 500);
    EXPECT_TRUE(lote.contains(S("<vNF>173.70</vNF>"))) << total.toStdString();
    EXPECT_TRUE(lote.contains(
        S("<xProd>MARTELO UNHA 27 MM CABO DE MADEIRA</xProd><NCM>82052000</NCM><CFOP>5102</CFOP>"
          "<uCom>UN</uCom><qCom>5.0000</qCom>")))
        << total.toStdString();
    EXPECT_EQ(Coluna(venda, "NFE_TRANSMITIDO").toString(), S("SIM"));
    EXPECT_EQ(Coluna(venda, "STATUS").toString(), S("S"));
    EXPECT_EQ(EstoqueDoMartelo(), antes - C("5"));
    const QString arquivo = Coluna(venda, "NFE_ARQUIVO").toString().trimmed();
    EXPECT_TRUE(arquivo.endsWith(Coluna(venda, "NFE_CHAVEACESSO").toString() + S("-nfe.xml")))
        << arquivo.toStdString();
}

// A seat killed after its batch reached the authority: whatever the row says, the sale is neither deleted
// ("Excluir") nor reopened from any seat until "Situação na SEFAZ" settles it; the clerk is told so. An
// invoice the authority authorised ends concluded; one it refused frees the sale again.
TEST_F(NotasEmitidas, VendaComLoteSemRespostaSoSaiDepoisDaSituacao) {
    const QString semResposta = TextoSemResposta();
    for (const bool recusada : {false, true}) {
        SCOPED_TRACE(recusada ? "recusada" : "autorizada");
        const int venda = NovaVenda();
        if (recusada)
            TAutorizacaoTeste::Instancia().ProgramarResultados(
                {{778, S("Rejeição: Informado NCM inexistente")}});
        ASSERT_NO_FATAL_FAILURE(EnvioMorto(venda, "RESPOSTA"));
        dados = NovaBaseDados(Con());
        NovaLista();

        TCabecalhoNotaFiscal n;
        ASSERT_TRUE(TNotaFiscal::Carregar(venda, n));
        duplo->Mensagens.clear();
        duplo->Respostas = {true}; // "Tem certeza que deseja excluir este registro?"
        EXPECT_FALSE(TNotaFiscal::Excluir(n));
        EXPECT_TRUE(duplo->Textos().constLast().endsWith(semResposta))
            << duplo->Textos().join('\n').toStdString();
        for (const char* acao : {"ABRIR", "EXCLUIR"}) {
            try {
                Con().ExecSQL(S("EXECUTE PROCEDURE SPNFE_PROCESSAR(1, :V, :A)"),
                              {{S("V"), venda}, {S("A"), S(acao)}});
                ADD_FAILURE() << acao << " feito";
            } catch (const EDatabaseError& e) {
                EXPECT_TRUE(e.Mensagem().contains(semResposta)) << e.Mensagem().toStdString();
            }
        }
        ASSERT_TRUE(Coluna(venda, "CODIGO").isValid());

        EXPECT_EQ(notas->ConsultarSituacaoSEFAZ(venda).size(), 6);
        duplo->Mensagens.clear();
        duplo->Respostas = {true};
        if (recusada) {
            EXPECT_TRUE(TNotaFiscal::Excluir(n)) << duplo->Textos().join('\n').toStdString();
            EXPECT_FALSE(Coluna(venda, "CODIGO").isValid());
        } else {
            EXPECT_EQ(Coluna(venda, "NFE_TRANSMITIDO").toString(), S("SIM"));
            EXPECT_EQ(Coluna(venda, "STATUS").toString(), S("S"));
            // Authorised: only its cancellation reopens it.
            EXPECT_NO_THROW(
                Con().ExecSQL(S("EXECUTE PROCEDURE SPNFE_PROCESSAR(1, :V, 'ABRIR')"), {{S("V"), venda}}));
        }
    }
}

// A voiding is of numbers: the selected row is marked voided only when its own number, series and model are
// among those the authority voided. An authorised invoice selected while another number is voided stays
// authorised and in the sales report; so does a row of a number, series or model outside the range.
TEST_F(NotasEmitidas, InutilizacaoMarcaSoAVendaDaNumeracaoInutilizada) {
    const auto totais = [] {
        TFiltroFaturamento f;
        f.Relatorio = TFiltroFaturamento::NotasFiscais;
        f.NotaFiscal = TFiltroFaturamento::Saidas;
        f.DataIni = f.DataFim = QDate::currentDate();
        return QRegularExpression(S("Totais =>[^\\n]*"))
            .match(TextoListagem(*CriarRelatorioFaturamento(f)))
            .captured();
    };
    const int autorizada = Autorizada();
    const QString relatorio = totais();
    ASSERT_FALSE(relatorio.isEmpty());
    const struct {
        const char* caso;
        bool autorizada; // the authorised invoice itself, else an unsent row of this number
        int nota;
        const char *serie, *modelo;
        int inicio, fim;
        bool inutilizada;
    } casos[] = {
        {"autorizada, outro número inutilizado", true, 42, "1", "55", 60, 60, false},
        {"número fora da faixa", false, 70, "1", "55", 71, 72, false},
        {"outra série", false, 73, "2", "55", 73, 73, false},
        {"outro modelo", false, 74, "1", "65", 74, 74, false},
        {"na faixa", false, 76, "1", "55", 75, 77, true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        int venda = autorizada;
        if (!c.autorizada) {
            venda = NovaVenda();
            Con().ExecSQL(
                S("UPDATE VENDAS SET NOTAFISCAL=:N, SERIE=:S, MODELO=:M, NFE_ARQUIVO=:A WHERE CODIGO=:C"),
                {{S("N"), c.nota},
                 {S("S"), S(c.serie)},
                 {S("M"), S(c.modelo)},
                 {S("A"), Coluna(autorizada, "NFE_ARQUIVO")},
                 {S("C"), venda}});
        }
        const QString situacao = Coluna(venda, "NFE_SITUACAOSEFAZ").toString();
        const qsizetype faixas = TAutoridadeFiscalTeste::Instancia().Inutilizadas().size();
        duplo->Mensagens.clear();
        digitar = {{"numeracao saltada na emissao", c.inicio, c.fim}};
        duplo->Respostas = {true};
        notas->Inutilizar(venda);
        const auto inutilizadas = TAutoridadeFiscalTeste::Instancia().Inutilizadas();
        ASSERT_EQ(inutilizadas.size(), faixas + 1) << duplo->Textos().join('\n').toStdString();
        EXPECT_EQ(inutilizadas.last().Inicio, c.inicio);
        EXPECT_EQ(inutilizadas.last().Fim, c.fim);
        if (c.inutilizada) {
            EXPECT_EQ(Coluna(venda, "OPERACAO").toString(), S("I"));
            EXPECT_EQ(Coluna(venda, "NFE_SITUACAOSEFAZ").toString(), S("Inutilizada na SEFAZ"));
            EXPECT_EQ(Coluna(venda, "CANCELAMENTO_PROTOCOLO").toString(), inutilizadas.last().nProt);
            EXPECT_EQ(duplo->Textos().constLast(), TextoParaUsuario(S("Inutilização enviada com sucesso.")));
            continue;
        }
        EXPECT_EQ(Coluna(venda, "OPERACAO").toString(), S("S"));
        EXPECT_EQ(Coluna(venda, "NFE_SITUACAOSEFAZ").toString(), situacao);
        EXPECT_TRUE(Coluna(venda, "CANCELAMENTO_PROTOCOLO").isNull());
        EXPECT_EQ(
            duplo->Textos().constLast(),
            TextoParaUsuario(S("Inutilização enviada com sucesso.\r\n\r\nA NF-e %1 selecionada não está "
                               "na numeração inutilizada (%2 a %3) e continua como estava.")
                                 .arg(c.nota, 6, 10, QLatin1Char('0'))
                                 .arg(c.inicio, 6, 10, QLatin1Char('0'))
                                 .arg(c.fim, 6, 10, QLatin1Char('0'))));
        if (c.autorizada) {
            EXPECT_EQ(Coluna(venda, "NFE_TRANSMITIDO").toString(), S("SIM"));
            EXPECT_EQ(totais(), relatorio);
        }
    }
}

// While a sale's batch has no recorded answer (sent without one, or concluded by F7 and its seat lost after
// the batch reached the authority), "Excluir", "Alterar" and its items on the issue screen and the list's
// "Cancelar NF-e" and "Carta de Correção" refuse with the database's own words, which send the clerk to
// "Situação na SEFAZ"; nothing is asked, deleted or sent. Without the hold each says what it said before.
TEST_F(NotasEmitidas, VendaSemRespostaRegistradaRecusaOsComandosPelaSituacao) {
    const QString semResposta = TextoSemResposta();
    for (const bool porF7 : {false, true}) {
        SCOPED_TRACE(porF7 ? "concluída por F7, posto perdido depois do lote" : "enviada sem resposta");
        int venda = 0;
        if (porF7) {
            venda = NovaVenda();
            {
                TBaseDadosBase* anterior = ::BaseDados;
                ::BaseDados = dados.get();
                TFrmNotaFiscal tela;
                tela.setAttribute(Qt::WA_DeleteOnClose, false);
                tela.MostrarNota(venda);
                tela.AoAbrirFaturas = [](QDialog& d) { QTimer::singleShot(0, &d, &QDialog::reject); };
                duplo->Respostas = {true}; // "Finalizar Nota Fiscal e baixar estoque?"
                tela.AbrirFaturamento();
                ::BaseDados = anterior;
            }
            ASSERT_EQ(Coluna(venda, "STATUS").toString(), S("S"));
            ASSERT_NO_FATAL_FAILURE(EnvioMorto(venda, "RESPOSTA"));
            dados = NovaBaseDados(Con());
        } else {
            venda = VendaEnviadaSemResposta();
            ASSERT_GT(venda, 0);
        }
        NovaLista();
        ASSERT_EQ(Coluna(venda, "STATUS").toString(), S("S"));
        ASSERT_EQ(Coluna(venda, "NFE_SEM_RESPOSTA").toString(), S("S"));
        const QVector<TItemNotaFiscal> itens = TNotaFiscal::Itens(venda);
        ASSERT_FALSE(itens.isEmpty());
        TFrmNotaFiscal tela;
        tela.setAttribute(Qt::WA_DeleteOnClose, false);
        tela.MostrarNota(venda);
        const auto comandos = ComandosDaVenda(tela, *notas, venda, itens[0].ID);
        // What each says once the hold is gone.
        const char* const semRetencao[] = {
            "Venda já foi faturada. Não é permitido excluir.\r\n\r\nVocê poderá somente cancelar a NF-e.",
            "Venda já foi concluida. Não é permitido alterar.",
            "Venda já foi concluida. Não é permitido alterar.",
            "Essa Nota Fiscal não foi enviada para a SEFAZ. Não há necessidade de cancelar na SEFAZ.",
            "Essa Nota Fiscal não foi enviada para a SEFAZ. Não há necessidade de emitir Carta de Correção.",
        };
        ASSERT_EQ(comandos.size(), std::size(semRetencao));
        for (const bool retida : {true, false}) {
            SCOPED_TRACE(retida ? "retida" : "sem retenção");
            if (!retida)
                Con().ExecSQL(S("UPDATE VENDAS SET NFE_SEM_RESPOSTA=NULL WHERE CODIGO=:C"),
                              {{S("C"), venda}});
            for (std::size_t i = 0; i < comandos.size(); ++i) {
                const TComandoDaVenda& a = comandos[i];
                SCOPED_TRACE(a.acao);
                duplo->Mensagens.clear();
                duplo->Respostas = {true, true};
                digitar = {{"cliente desistiu da compra"}};
                dialogos.clear();
                a.fazer();
                ASSERT_EQ(duplo->Mensagens.size(), 1) << duplo->Textos().join('\n').toStdString();
                EXPECT_FALSE(duplo->Mensagens[0].pergunta);
                EXPECT_TRUE(duplo->Mensagens[0].texto.endsWith(retida ? semResposta : S(semRetencao[i])))
                    << duplo->Mensagens[0].texto.toStdString();
                EXPECT_TRUE(dialogos.isEmpty());
            }
        }
        EXPECT_FALSE(tela.GrupoCabecalho->isEnabled());
        EXPECT_TRUE(Coluna(venda, "CODIGO").isValid());
        EXPECT_EQ(Coluna(venda, "STATUS").toString(), S("S"));
        EXPECT_EQ(Coluna(venda, "OPERACAO").toString(), S("S"));
        EXPECT_EQ(TNotaFiscal::Itens(venda)[0].Quantidade, itens[0].Quantidade);
    }
}

// A cancelled invoice bills nobody, the balances partial settlements left included: each balance (and a
// balance's own balance) goes with the cancellation when it never left the company, or stays and is named
// with the instalments kept. A balance of a title of no sale of this one is left alone.
TEST_F(NotasEmitidas, CancelamentoTrataOSaldoDaParcelaPagaEmParteComoASuaParcela) {
    const int venda = Autorizada();
    const QString v = QString::number(venda);
    const QDate data(2026, 1, 5);
    const auto titulo = [&](const QString& documento, const QVariant& idvenda, const char* vencimento) {
        return Con()
            .QueryValue(
                S("INSERT INTO FIN_CTARECEBER (EMPRESA, IDVENDA, CLIENTE, VENDEDOR, DATA, DOCUMENTO, "
                  "VENCIMENTO, VALOR, PLANO_CONTAS, FORMA_PAGTO) VALUES (1, :V, 2, 1, :DATA, :D, :VENC, "
                  "10, '1.01', 1) RETURNING CODIGO"),
                {{S("V"), idvenda},
                 {S("DATA"), data},
                 {S("D"), documento},
                 {S("VENC"), QDate::fromString(S(vencimento), Qt::ISODate)}})
            .toInt();
    };
    const auto codigo = [this](const QString& documento) {
        return Con()
            .QueryValue(S("SELECT CODIGO FROM FIN_CTARECEBER WHERE DOCUMENTO=:D"), {{S("D"), documento}})
            .toInt();
    };
    // Part of the title received on its due date, the rest as its balance, as the settlement screen does.
    const auto receber = [this](int codigo, const char* pago) {
        Dataset t(&Con());
        PrepararTitulo(t, TituloReceber);
        AbrirTitulo(t, codigo);
        t.Edit();
        t.FieldByName(S("DATA_PAGTO")).SetAsDate(t.FieldByName(S("VENCIMENTO")).AsDate());
        t.FieldByName(S("VALOR_PAGO")).SetAsCurrency(C(pago));
        TBaixaTitulo(t, TituloReceber).Baixar(true);
    };
    receber(titulo(v + S("/001"), venda, "2026-02-10"), "4");
    receber(titulo(v + S("/002"), venda, "2026-03-10"), "4");
    receber(titulo(v + S("/003"), venda, "2026-04-10"), "4");
    receber(codigo(v + S("/003-(P)")), "2");
    receber(titulo(S("AVULSO-") + v, QVariant(), "2026-02-10"), "4");
    // The balance of the second was printed as a boleto for the customer.
    Con().ExecSQL(S("UPDATE FIN_CTARECEBER SET GERARBOLETO='S' WHERE DOCUMENTO=:D"),
                  {{S("D"), v + S("/002-(P)")}});
    ASSERT_GT(codigo(v + S("/003-(P)-(P)")), 0);

    digitar = {{"cliente desistiu da compra"}};
    duplo->Respostas = {true};
    notas->Cancelar(venda);
    ASSERT_EQ(Coluna(venda, "OPERACAO").toString(), S("C")) << duplo->Textos().join('\n').toStdString();
    QStringList documentos;
    for (const auto& l : Con()
                             .Query(S("SELECT DOCUMENTO FROM FIN_CTARECEBER WHERE CLIENTE=2 AND DATA=:DATA "
                                      "ORDER BY DOCUMENTO"),
                                    {{S("DATA"), data}})
                             .Linhas)
        documentos << l[0].toString();
    EXPECT_EQ(documentos, (QStringList{v + S("/001"), v + S("/002"), v + S("/002-(P)"), v + S("/003"),
                                       v + S("/003-(P)"), S("AVULSO-") + v, S("AVULSO-") + v + S("-(P)")}));
    EXPECT_TRUE(duplo->Textos().contains(
        TextoParcelasMantidas(S("Documento %1/001, vencimento 10/02/2026: paga\r\n"
                                "Documento %1/002, vencimento 10/03/2026: paga\r\n"
                                "Documento %1/002-(P), vencimento 09/04/2026: boleto impresso\r\n"
                                "Documento %1/003, vencimento 10/04/2026: paga\r\n"
                                "Documento %1/003-(P), vencimento 10/05/2026: paga")
                                  .arg(v))))
        << duplo->Textos().join('\n').toStdString();
}

// One clerk: a sale refused on "Enviar NF-e" is left on the issue screen (in "Alterar", or not), and
// "Reenviar" in the list authorises it. The screen's "Excluir", "Gravar", item, F7 and "Enviar NF-e" judge
// the sale as stored: each is refused with its word, nothing is asked, deleted or written over the authorised
// sale (its stock stays written off), and the screen says its copy was stale and shows the sale as it now is.
TEST_F(NotasEmitidas, TelaComCopiaDeAntesDoReenvioNaoDesfazAVendaAutorizada) {
    const QString concluida = S("Venda já foi concluida. Não é permitido alterar.");
    const struct {
        const char* comando;
        bool alterar;
        std::function<void(TFrmNotaFiscal&)> fazer;
        QString recusa;
    } casos[] = {
        {"Excluir", false, [](TFrmNotaFiscal& t) { t.BtnExcluirClick(); },
         S("Venda já foi faturada. Não é permitido excluir.\r\n\r\nVocê poderá somente cancelar a NF-e.")},
        {"Gravar", true,
         [](TFrmNotaFiscal& t) {
             t.EdVlrFrete->setText(S("50,00"));
             t.BtnGravarClick();
         },
         concluida},
        {"item", true,
         [](TFrmNotaFiscal& t) {
             t.EdProduto->setText(S("MART-27"));
             t.EdQuantidade->setText(S("1"));
             t.IncluirItem();
         },
         concluida},
        {"F7", true, [](TFrmNotaFiscal& t) { t.AbrirFaturamento(); }, concluida},
        {"Enviar NF-e", true, [](TFrmNotaFiscal& t) { t.BtnEnviarNFeClick(); }, concluida},
    };
    TBaseDadosBase* anterior = ::BaseDados;
    ::BaseDados = dados.get();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.comando);
        TAutorizacaoTeste::Instancia().ProgramarResultados({{778, S("Rejeição: Informado NCM inexistente")}});
        const int venda = NovaVenda();
        ASSERT_EQ(Enviar(venda), TResultadoEnvio::Rejeitado) << duplo->Textos().join('\n').toStdString();
        TFrmNotaFiscal tela;
        tela.setAttribute(Qt::WA_DeleteOnClose, false);
        bool faturas = false;
        tela.AoAbrirFaturas = [&faturas](QDialog& d) {
            faturas = true;
            QTimer::singleShot(0, &d, &QDialog::reject);
        };
        tela.MostrarNota(venda);
        if (c.alterar) tela.BtnAlterarClick();
        ASSERT_EQ(tela.GrupoCabecalho->isEnabled(), c.alterar);
        const Currency antes = EstoqueDoMartelo();
        // "Deseja enviar essa NFE ?", "Finalizar Nota Fiscal e baixar estoque?"
        duplo->Respostas = {true, true};
        ASSERT_EQ(notas->Reenviar(venda).Resultado, TResultadoEnvio::Autorizado)
            << duplo->Textos().join('\n').toStdString();
        const Currency autorizada = EstoqueDoMartelo();
        EXPECT_EQ(autorizada, antes - C("1"));
        const QString lote = TAutorizacaoTeste::Instancia().UltimoLote();
        const QVariant total = Coluna(venda, "TOTAL_NF");
        const qsizetype itens = TNotaFiscal::Itens(venda).size();

        duplo->Mensagens.clear();
        duplo->Respostas = {true, true};
        c.fazer(tela);
        ASSERT_EQ(duplo->Mensagens.size(), 2) << duplo->Textos().join('\n').toStdString();
        EXPECT_FALSE(duplo->Mensagens[0].pergunta);
        EXPECT_EQ(duplo->Textos(), (QStringList{TextoParaUsuario(c.recusa),
                                                TextoParaUsuario(TNotaFiscal::TextoDesatualizada(venda))}));
        EXPECT_TRUE(Coluna(venda, "CODIGO").isValid());
        EXPECT_EQ(Coluna(venda, "NOTAFISCAL").toInt(), tela.Nota().NotaFiscal);
        EXPECT_EQ(Coluna(venda, "STATUS").toString(), S("S"));
        EXPECT_EQ(Coluna(venda, "NFE_TRANSMITIDO").toString(), S("SIM"));
        EXPECT_EQ(Coluna(venda, "TOTAL_NF"), total);
        EXPECT_EQ(TNotaFiscal::Itens(venda).size(), itens);
        EXPECT_EQ(EstoqueDoMartelo(), autorizada);
        EXPECT_EQ(TAutorizacaoTeste::Instancia().UltimoLote(), lote);
        EXPECT_FALSE(faturas);
        EXPECT_EQ(tela.Nota().NFeTransmitido, S("SIM"));
        EXPECT_EQ(tela.Nota().Status, S("S"));
        EXPECT_FALSE(tela.GrupoCabecalho->isEnabled());
    }
    ::BaseDados = anterior;
}

// The list's cancellation, correction letter and voiding read the row, then ask for the justification and
// confirmation; meanwhile another seat cancelled the invoice (or voided its number). Once taken, the sale is
// judged as it then is: each is refused with its word and nothing reaches the authority.
TEST_F(NotasEmitidas, EventoJulgaAVendaComoEstaDepoisDaJustificativa) {
    const struct {
        const char* acao;
        bool inutilizar;
        const char* mudanca; // what the other seat left on the row
        const char* recusa;
    } casos[] = {
        {"Cancelar NF-e", false, "OPERACAO='C', NFE_SITUACAOSEFAZ='Cancelada na SEFAZ', STATUS='N'",
         "Essa Nota Fiscal já foi cancelada."},
        {"Carta de Correção", false, "OPERACAO='C', NFE_SITUACAOSEFAZ='Cancelada na SEFAZ', STATUS='N'",
         "Essa Nota Fiscal já foi cancelada."},
        {"Inutilizar NF-e", true, "OPERACAO='I', NFE_SITUACAOSEFAZ='Inutilizada na SEFAZ'",
         "Essa Nota Fiscal já foi Inutilizada."},
    };
    const int autorizada = Autorizada();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.acao);
        int venda = autorizada;
        if (c.inutilizar) {
            // A number skipped: the sale numbered, never sent.
            venda = NovaVenda();
            Con().ExecSQL(S("UPDATE VENDAS SET NOTAFISCAL=60, NFE_ARQUIVO=:A WHERE CODIGO=:C"),
                          {{S("A"), Coluna(autorizada, "NFE_ARQUIVO")}, {S("C"), venda}});
        } else {
            Con().ExecSQL(S("UPDATE VENDAS SET OPERACAO='S', NFE_SITUACAOSEFAZ='Autorizado o uso da NF-e', "
                            "STATUS='S' WHERE CODIGO=:C"),
                          {{S("C"), venda}});
        }
        const QString chave = Coluna(autorizada, "NFE_CHAVEACESSO").toString();
        const qsizetype eventos = TAutoridadeFiscalTeste::Instancia().NotaAutorizada(chave)->Eventos.size();
        const qsizetype faixas = TAutoridadeFiscalTeste::Instancia().Inutilizadas().size();
        const auto pedir = notas->PedirJustificativa;
        notas->PedirJustificativa = [&, pedir](TPedidoJustificativa& pedido) {
            Con().ExecSQL(S("UPDATE VENDAS SET %1 WHERE CODIGO=:C").arg(S(c.mudanca)), {{S("C"), venda}});
            return pedir(pedido);
        };
        digitar = {{"cliente desistiu da compra", 60, 60}};
        duplo->Mensagens.clear();
        duplo->Respostas = {true};
        if (QString::fromUtf8(c.acao) == S("Cancelar NF-e"))
            notas->Cancelar(venda);
        else if (c.inutilizar)
            notas->Inutilizar(venda);
        else
            notas->CartaCorrecao(venda);
        notas->PedirJustificativa = pedir;
        ASSERT_FALSE(duplo->Mensagens.isEmpty());
        EXPECT_EQ(duplo->Textos().constLast(), TextoParaUsuario(S(c.recusa)))
            << duplo->Textos().join('\n').toStdString();
        EXPECT_EQ(TAutoridadeFiscalTeste::Instancia().NotaAutorizada(chave)->Eventos.size(), eventos);
        EXPECT_EQ(TAutoridadeFiscalTeste::Instancia().Inutilizadas().size(), faixas);
        EXPECT_FALSE(Coluna(venda, "NFE_SITUACAOSEFAZ").toString().contains(S("Carta de Correção")));
        EXPECT_TRUE(Coluna(venda, "CANCELAMENTO_PROTOCOLO").isNull());
    }
}

// F7 concludes a sale (its stock written off, three instalments generated) whose NF-e the authority then
// refuses (778). "Alterar" asks to reopen it, naming the refusal: declined, nothing changes; accepted, its
// stock comes back and the screen is in edit, and "Enviar NF-e" sends it again and it is authorised. A sale
// refused the same way whose number is voided instead gets its stock back too, and its instalments go, but
// for one printed as a boleto and one paid, which stay and are named to the clerk.
TEST_F(NotasEmitidas, VendaConcluidaComNFeRejeitadaReabertaOuLiberadaPelaInutilizacao) {
    Con().ExecSQL(S("UPDATE CAD_FORMAPAGTO SET PARCELAMINIMA=0 WHERE CODIGO=2"));
    TBaseDadosBase* anterior = ::BaseDados;
    ::BaseDados = dados.get();

    const Currency inicial = EstoqueDoMartelo();
    {
        TFrmNotaFiscal tela;
        const int venda = ConcluidaERecusada(tela);
        EXPECT_EQ(EstoqueDoMartelo(), inicial - C("1"));
        for (const bool reabrir : {false, true}) {
            SCOPED_TRACE(reabrir ? "reaberta" : "não reaberta");
            duplo->Mensagens.clear();
            duplo->Respostas = {reabrir};
            tela.BtnAlterarClick();
            ASSERT_EQ(duplo->Mensagens.size(), 1) << duplo->Textos().join('\n').toStdString();
            EXPECT_TRUE(duplo->Mensagens[0].pergunta);
            EXPECT_TRUE(duplo->Mensagens[0].texto.contains(
                S("A NF-e desta venda foi rejeitada: 778 - Rejeição: Informado NCM inexistente")))
                << duplo->Mensagens[0].texto.toStdString();
            EXPECT_EQ(tela.GrupoCabecalho->isEnabled(), reabrir);
            EXPECT_EQ(Coluna(venda, "STATUS").toString(), S(reabrir ? "N" : "S"));
            EXPECT_EQ(EstoqueDoMartelo(), reabrir ? inicial : inicial - C("1"));
        }
        tela.BtnGravarClick();
        duplo->Mensagens.clear();
        duplo->Respostas = {true}; // "Finalizar Nota Fiscal e baixar estoque?"
        tela.BtnEnviarNFeClick();
        EXPECT_EQ(Coluna(venda, "NFE_TRANSMITIDO").toString(), S("SIM"))
            << duplo->Textos().join('\n').toStdString();
        EXPECT_EQ(Coluna(venda, "STATUS").toString(), S("S"));
        EXPECT_EQ(EstoqueDoMartelo(), inicial - C("1"));
        EXPECT_EQ(Parcelas(venda), (QStringList{S("/001"), S("/002"), S("/003")}));
    }

    TFrmNotaFiscal tela;
    const Currency antes = EstoqueDoMartelo();
    const int venda = ConcluidaERecusada(tela);
    EXPECT_EQ(EstoqueDoMartelo(), antes - C("1"));
    const QString v = QString::number(venda);
    Con().ExecSQL(S("UPDATE FIN_CTARECEBER SET GERARBOLETO='S' WHERE DOCUMENTO=:D"),
                  {{S("D"), v + S("/002")}});
    Con().ExecSQL(S("UPDATE FIN_CTARECEBER SET QUITADO='S', DATA_PAGTO=CURRENT_DATE, VALOR_PAGO=VALOR WHERE "
                    "DOCUMENTO=:D"),
                  {{S("D"), v + S("/003")}});
    const int numero = Coluna(venda, "NOTAFISCAL").toInt();
    const auto vencimento = [&](const char* parcela) {
        return Con()
            .QueryValue(S("SELECT VENCIMENTO FROM FIN_CTARECEBER WHERE DOCUMENTO=:D"),
                        {{S("D"), v + S(parcela)}})
            .toDate()
            .toString(S("dd/MM/yyyy"));
    };
    const QString mantidas =
        S("Documento %1/002, vencimento %2: boleto impresso\r\nDocumento %1/003, vencimento "
          "%3: paga")
            .arg(v, vencimento("/002"), vencimento("/003"));
    digitar = {{"numeracao rejeitada pela sefaz", numero, numero}};
    duplo->Mensagens.clear();
    duplo->Respostas = {true};
    notas->Inutilizar(venda);
    EXPECT_EQ(Coluna(venda, "OPERACAO").toString(), S("I")) << duplo->Textos().join('\n').toStdString();
    EXPECT_EQ(Coluna(venda, "STATUS").toString(), S("N"));
    EXPECT_EQ(EstoqueDoMartelo(), antes);
    EXPECT_EQ(Parcelas(venda), (QStringList{S("/002"), S("/003")}));
    EXPECT_EQ(
        duplo->Textos().mid(duplo->Textos().size() - 2),
        (QStringList{TextoParaUsuario(S("Inutilização enviada com sucesso.")),
                     TextoParaUsuario(S("Estas parcelas da venda inutilizada foram mantidas; acerte-as com o "
                                        "cliente e o banco:\r\n\r\n") +
                                      mantidas)}));
    ::BaseDados = anterior;
}
// A sale whose NF-e was refused, reopened with "Alterar", and then deleted on the screen: an instalment paid,
// printed, remitted, discounted or protested keeps it, named before the question (nothing deleted, stock
// as reopened); with plain ones only, it goes with them after the question. Its "Gerar Faturas" keeps such
// an instalment as the express sale's does.
TEST_F(NotasEmitidas, VendaReabertaNaoEExcluidaComParcelaDoClienteOuDoBanco) {
    Con().ExecSQL(S("UPDATE CAD_FORMAPAGTO SET PARCELAMINIMA=0 WHERE CODIGO=2"));
    TBaseDadosBase* anterior = ::BaseDados;
    ::BaseDados = dados.get();
    TFrmNotaFiscal tela;
    const int venda = ConcluidaERecusada(tela);
    const QString v = QString::number(venda);
    duplo->Respostas = {true};
    tela.BtnAlterarClick();
    ASSERT_EQ(Coluna(venda, "STATUS").toString(), S("N"));
    const Currency estoque = EstoqueDoMartelo();
    const struct {
        const char* estado;
        const char* motivo; // nullptr: paid
    } estados[] = {
        {"QUITADO='S', DATA_PAGTO=CURRENT_DATE, VALOR_PAGO=VALOR", nullptr},
        {"GERARBOLETO='S', NOSSONUMERO='5'", "boleto impresso"},
        {"GERARREMESSA='S', NOSSONUMERO='9'", "enviada ao banco em remessa"},
        {"DESCONTADO='S'", "descontada em borderô"},
        {"PROTESTOSTATUS='CARTORIO'", "em protesto"},
    };
    for (const auto& e : estados) {
        SCOPED_TRACE(e.estado);
        Con().ExecSQL(
            S("UPDATE FIN_CTARECEBER SET QUITADO='N', DATA_PAGTO=NULL, VALOR_PAGO=NULL, GERARBOLETO='N', "
              "NOSSONUMERO='', GERARREMESSA='N', DESCONTADO='N', PROTESTOSTATUS='NAO' WHERE IDVENDA=:V"),
            {{S("V"), venda}});
        Con().ExecSQL(S("UPDATE FIN_CTARECEBER SET %1 WHERE DOCUMENTO=:D").arg(S(e.estado)),
                      {{S("D"), v + S("/002")}});
        duplo->Mensagens.clear();
        duplo->Respostas = {true};
        tela.BtnExcluirClick();
        ASSERT_EQ(duplo->Mensagens.size(), 1) << duplo->Textos().join('\n').toStdString();
        EXPECT_FALSE(duplo->Mensagens[0].pergunta);
        EXPECT_EQ(
            duplo->Mensagens[0].texto,
            TextoParaUsuario(
                e.motivo ? S("A venda %1 não pode ser excluída: a parcela %1/002 (%2) está com o cliente ou "
                             "com o banco, que a cobra. Para mudar a venda, altere-a e use \"Excluir "
                             "Parcelas\": essa fica e só as demais são refeitas. Para desfazê-la, peça antes "
                             "ao banco a baixa do boleto e exclua o título em Financeiro > Receber - "
                             "Lançamento.")
                               .arg(v, S(e.motivo))
                         : S("A venda possui parcelas quitadas (%1/002): estorne as baixas delas (Financeiro "
                             "> Receber - Baixar, \"Estornar\") antes de excluir a venda.")
                               .arg(v)));
        EXPECT_EQ(Coluna(venda, "CODIGO").toInt(), venda);
        EXPECT_EQ(Parcelas(venda), (QStringList{S("/001"), S("/002"), S("/003")}));
        EXPECT_EQ(EstoqueDoMartelo(), estoque);
    }

    // "Gerar Faturas" of the reopened sale: the remitted one stays, the others go.
    Con().ExecSQL(S("UPDATE FIN_CTARECEBER SET PROTESTOSTATUS='NAO', GERARREMESSA='S' WHERE DOCUMENTO=:D"),
                  {{S("D"), v + S("/002")}});
    duplo->Mensagens.clear();
    duplo->Respostas = {true};
    EXPECT_TRUE(TGeracaoParcelas::Excluir(venda, true));
    EXPECT_EQ(Parcelas(venda), QStringList{S("/002")});
    EXPECT_TRUE(duplo->Textos().join('\n').contains(S("%1/002, vencimento").arg(v)))
        << duplo->Textos().join('\n').toStdString();

    Con().ExecSQL(S("UPDATE FIN_CTARECEBER SET GERARREMESSA='N' WHERE IDVENDA=:V"), {{S("V"), venda}});
    duplo->Mensagens.clear();
    duplo->Respostas = {true};
    tela.BtnExcluirClick();
    EXPECT_TRUE(Coluna(venda, "CODIGO").isNull()) << duplo->Textos().join('\n').toStdString();
    EXPECT_TRUE(Parcelas(venda).isEmpty());
    EXPECT_EQ(EstoqueDoMartelo(), estoque);
    ::BaseDados = anterior;
}

// The list's "Reenviar" of a stored invoice (issued in contingency, or sent before and its answer lost, the
// authority holding it or not) asks for the answer at once, as the authority requires of a batch of one
// invoice (452 otherwise): authorised under the key it was stored with, the row "SIM", no receipt asked.
TEST_F(NotasEmitidas, ReenvioDeUmaNFePedeARespostaNaHora) {
    const struct {
        const char* caso;
        std::function<int()> venda;
    } casos[] = {
        {"emitida em contingência",
         [this] {
             Configurar(S("2"), S("NAO"));
             const int venda = NovaVenda();
             EXPECT_EQ(Enviar(venda), TResultadoEnvio::Contingencia);
             return venda;
         }},
        {"enviada sem resposta, desconhecida na SEFAZ", [this] { return VendaEnviadaSemResposta(); }},
        {"enviada sem resposta, autorizada na SEFAZ", [this] { return VendaAutorizadaSemResposta(); }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const int venda = c.venda();
        ASSERT_GT(venda, 0);
        const QString chave = Coluna(venda, "NFE_CHAVEACESSO").toString();
        ASSERT_EQ(chave.size(), 44);
        Configurar(S("1"), S("NAO"));
        NovaLista();
        TAutorizacaoTeste::Instancia().Reiniciar();
        duplo->Mensagens.clear();
        duplo->Respostas = {true}; // "Deseja enviar essa NFE ?"
        const TDesfechoEnvio d = notas->Reenviar(venda);
        EXPECT_EQ(d.Resultado, TResultadoEnvio::Autorizado) << d.Codigo << " " << d.Motivo.toStdString();
        EXPECT_TRUE(TAutorizacaoTeste::Instancia().UltimoLote().contains(S("<indSinc>1</indSinc>")));
        EXPECT_EQ(TAutorizacaoTeste::Instancia().ConsultasRecibo(), 0);
        EXPECT_EQ(Coluna(venda, "NFE_TRANSMITIDO").toString(), S("SIM"));
        EXPECT_EQ(Coluna(venda, "NFE_CHAVEACESSO").toString(), chave);
        EXPECT_TRUE(TAutoridadeFiscalTeste::Instancia().NotaAutorizada(chave).has_value());
        EXPECT_TRUE(Coluna(venda, "NFE_SEM_RESPOSTA").isNull());
    }
}

// The authority refuses a batch as a whole (656 too many requests, 108 its service stopped), saying nothing
// of the invoice in it: the row says what it said before the send. A sale held for an answer lost (the
// authority holds it authorised) stays held, and "Alterar" is refused as for any held sale; an invoice issued
// in contingency stays so, with its key and text; a draft stays a draft, its sale open. The clerk is told the
// authority's words and what to do. Sent again once the authority takes batches, each is authorised under
// the key it had.
TEST_F(NotasEmitidas, LoteRecusadoPelaSefazDeixaAVendaComoEstava) {
    const auto linha = [](int venda) {
        QStringList l;
        for (const char* coluna :
             {"NFE_TRANSMITIDO", "NFE_SITUACAOCODIGO", "NFE_SITUACAOSEFAZ", "NFE_SEM_RESPOSTA",
              "NFE_CHAVEACESSO", "NFE_ARQUIVO", "STATUS", "NOTAFISCAL"})
            l << Coluna(venda, coluna).toString();
        return l;
    };
    const struct {
        int cStat;
        const char* xMotivo;
    } recusas[] = {{656, "Rejeição: Consumo Indevido"},
                   {108, "Serviço Paralisado Momentaneamente (curto prazo)"}};
    enum TCaso { Retida, Contingencia, Rascunho };
    for (const auto& r : recusas) {
        for (const TCaso caso : {Retida, Contingencia, Rascunho}) {
            SCOPED_TRACE(std::to_string(r.cStat) + (caso == Retida         ? " retida sem resposta"
                                                    : caso == Contingencia ? " emitida em contingência"
                                                                           : " rascunho"));
            int venda = 0;
            if (caso == Retida) {
                venda = VendaAutorizadaSemResposta();
            } else if (caso == Contingencia) {
                Configurar(S("2"), S("NAO"));
                venda = NovaVenda();
                EXPECT_EQ(Enviar(venda), TResultadoEnvio::Contingencia);
            } else {
                venda = NovaVenda();
            }
            ASSERT_GT(venda, 0);
            Configurar(S("1"), S("NAO"));
            NovaLista();
            const QStringList antes = linha(venda);
            const QByteArray arquivo =
                caso == Rascunho ? QByteArray() : Conteudo(Coluna(venda, "NFE_ARQUIVO").toString().trimmed());
            const Currency estoque = EstoqueDosItensDaVenda();
            const qsizetype autorizadas = TAutorizacaoTeste::Instancia().Autorizadas().size();
            TAutorizacaoTeste::Instancia().Reiniciar();
            TAutorizacaoTeste::Instancia().ProgramarRecusaDoLote({r.cStat, S(r.xMotivo)});
            duplo->Mensagens.clear();
            TDesfechoEnvio d;
            if (caso == Retida) {
                duplo->Respostas = {true}; // "Deseja enviar essa NFE ?"
                d = notas->Reenviar(venda);
                MostrarReenvioNFe(d);
            } else {
                d.Resultado = Enviar(venda);
            }
            ASSERT_FALSE(TAutorizacaoTeste::Instancia().UltimoLote().isEmpty());
            EXPECT_EQ(d.Resultado, TResultadoEnvio::LoteRecusado) << duplo->Textos().join('\n').toStdString();
            EXPECT_EQ(TAutorizacaoTeste::Instancia().Autorizadas().size(), autorizadas);
            if (caso == Rascunho) {
                // Numbered for the batch, its text stored under its key: still a draft, free and open.
                const QStringList depois = linha(venda);
                EXPECT_EQ(depois.mid(0, 4), antes.mid(0, 4));
                EXPECT_EQ(depois[6], S("N"));
                EXPECT_TRUE(Coluna(venda, "NFE_SEM_RESPOSTA").isNull());
            } else {
                EXPECT_EQ(linha(venda), antes);
                EXPECT_EQ(Conteudo(Coluna(venda, "NFE_ARQUIVO").toString().trimmed()), arquivo);
            }
            EXPECT_EQ(EstoqueDosItensDaVenda(), estoque);
            EXPECT_TRUE(duplo->Textos().constLast().contains(
                S("A SEFAZ recusou o lote de envio sem examinar a NF-e: %1 - %2\r\n\r\nA NF-e continua como "
                  "estava antes deste envio. Envie-a de novo mais tarde")
                    .arg(r.cStat)
                    .arg(S(r.xMotivo))))
                << duplo->Textos().join('\n').toStdString();
            if (caso == Retida) {
                TCabecalhoNotaFiscal n;
                ASSERT_TRUE(TNotaFiscal::Carregar(venda, n));
                duplo->Mensagens.clear();
                EXPECT_FALSE(TNotaFiscal::PodeAlterar(n));
                EXPECT_EQ(duplo->Textos(), QStringList{TextoParaUsuario(TextoSemResposta())});
                EXPECT_EQ(Coluna(venda, "STATUS").toString(), S("S"));
            }

            // The authority takes batches again: the invoice it holds, or the one sent now, under its key.
            const QString chave = Coluna(venda, "NFE_CHAVEACESSO").toString();
            duplo->Mensagens.clear();
            EXPECT_EQ(Enviar(venda), TResultadoEnvio::Autorizado) << duplo->Textos().join('\n').toStdString();
            EXPECT_EQ(Coluna(venda, "NFE_TRANSMITIDO").toString(), S("SIM"));
            if (caso != Rascunho) {
                EXPECT_EQ(Coluna(venda, "NFE_CHAVEACESSO").toString(), chave);
            }
        }
    }
}

// A cancellation the authority registers out of time (155, after the first 24 hours where the state takes
// it) is a cancellation: recorded and ended as one registered in time (135), its protocol, the sale reopened
// with its stock back, its free instalments gone and its event kept; the clerk is told it was out of time,
// and the situation says so.
TEST_F(NotasEmitidas, CancelamentoForaDoPrazoAcabaComoNoPrazo) {
    TAutoridadeFiscalTeste& autoridade = TAutoridadeFiscalTeste::Instancia();
    for (const bool foraDoPrazo : {false, true}) {
        SCOPED_TRACE(foraDoPrazo ? "fora do prazo" : "no prazo");
        const Currency estoque = EstoqueDosItensDaVenda();
        const int venda = Autorizada();
        ASSERT_NE(EstoqueDosItensDaVenda(), estoque);
        ParcelaLivre(venda);
        const QString chave = Coluna(venda, "NFE_CHAVEACESSO").toString();
        const QString n = NumeroSeisDigitos(Coluna(venda, "NOTAFISCAL").toInt());
        autoridade.ProgramarCancelamentoForaDoPrazo(foraDoPrazo);
        digitar = {{"cliente desistiu da compra"}};
        duplo->Respostas = {true};
        duplo->Mensagens.clear();
        notas->Cancelar(venda);
        const int codigo = foraDoPrazo ? 155 : 135;
        const auto registrada = autoridade.NotaAutorizada(chave);
        ASSERT_TRUE(registrada.has_value());
        ASSERT_TRUE(registrada->Cancelada) << duplo->Textos().join('\n').toStdString();
        EXPECT_EQ(Coluna(venda, "OPERACAO").toString(), S("C"));
        EXPECT_EQ(Coluna(venda, "CANCELAMENTO_CODIGORETORNO").toInt(), codigo);
        EXPECT_EQ(Coluna(venda, "CANCELAMENTO_PROTOCOLO").toString().trimmed(),
                  registrada->nProtCancelamento);
        EXPECT_EQ(Coluna(venda, "NFE_SITUACAOSEFAZ").toString(), S("Cancelada na SEFAZ"));
        EXPECT_EQ(Coluna(venda, "STATUS").toString(), S("N"));
        EXPECT_EQ(EstoqueDosItensDaVenda(), estoque);
        EXPECT_TRUE(Parcelas(venda).isEmpty());
        const QString evento = QDir(Caminhos::Caminho(S("NFE\\EVENTOS")))
                                   .filePath(S("110111") + chave + S("01-procEventoNFe.xml"));
        EXPECT_EQ(ErrosDeSchemaDoArquivo(evento, S("procEventoNFe_v1.00.xsd")), QStringList());
        EXPECT_TRUE(Conteudo(evento).contains(("<cStat>" + QString::number(codigo) + "</cStat>").toUtf8()));
        const QString cancelada = S("Nota Fiscal %1 cancelada com sucesso.").arg(n);
        EXPECT_TRUE(duplo->Textos().contains(TextoParaUsuario(
            foraDoPrazo ? cancelada + S("\r\n\r\nA SEFAZ registrou o cancelamento fora do prazo: 155 - "
                                        "Cancelamento homologado fora de prazo.")
                        : cancelada)))
            << duplo->Textos().join('\n').toStdString();
        ASSERT_EQ(situacao.size(), 6);
        EXPECT_EQ(situacao[4], foraDoPrazo ? S("Código Retorno...: 151") : S("Código Retorno...: 101"));
        autoridade.ProgramarCancelamentoForaDoPrazo(false);
    }
}

// A cancellation the authority registered (in time or out of time) whose answer never reached the sale: its
// row still says authorised and concluded, its stock written off, its event file missing. "Cancelar NF-e"
// pressed again is answered that the invoice is cancelled already (218): the situation query finds the
// cancellation the authority holds, which is recorded and ended as any other, and the clerk is told it had
// been registered before. "Situação na SEFAZ" records it alike.
TEST_F(NotasEmitidas, CancelamentoSemRespostaRegistradoComoOutro) {
    TAutoridadeFiscalTeste& autoridade = TAutoridadeFiscalTeste::Instancia();
    // The list's cancellation sent by hand on the same engine, its answer and file not kept.
    const auto cancelarSoNaSefaz = [this](int venda) {
        dados->SetCertificados();
        TVzNFe& engine = dados->VzNFe1;
        engine.NotasFiscais().Clear();
        ASSERT_TRUE(engine.NotasFiscais().LoadFromFile(Coluna(venda, "NFE_ARQUIVO").toString().trimmed()));
        const NotaFiscal& nota = engine.NotasFiscais()[0];
        engine.EventoNFe().Evento.Clear();
        TInfEvento& e = engine.EventoNFe().Evento.New().InfEvento;
        e.CNPJ = S("11222333000181");
        e.dhEvento = QDateTime::currentDateTime();
        e.chNFe = nota.NumID();
        e.nSeqEvento = 1;
        e.tpEvento = teCancelamento;
        e.detEvento.nProt = nota.NFe().procNFe.nProt;
        e.detEvento.xJust = S("CLIENTE DESISTIU DA COMPRA");
        engine.EnviarEvento(1);
        const TRetInfEvento& r = engine.EventoNFe().Evento.Items(0).RetInfEvento;
        ASSERT_TRUE(r.cStat == 135 || r.cStat == 155) << r.cStat << " " << r.xMotivo.toStdString();
        ASSERT_TRUE(QFile::remove(r.NomeArquivo));
    };
    for (const bool foraDoPrazo : {false, true}) {
        for (const bool pelaSituacao : {false, true}) {
            SCOPED_TRACE(std::string(foraDoPrazo ? "fora do prazo" : "no prazo") +
                         (pelaSituacao ? ", Situação na SEFAZ" : ", Cancelar NF-e de novo"));
            const Currency estoque = EstoqueDosItensDaVenda();
            const int venda = Autorizada();
            const QString chave = Coluna(venda, "NFE_CHAVEACESSO").toString();
            const QString n = NumeroSeisDigitos(Coluna(venda, "NOTAFISCAL").toInt());
            autoridade.ProgramarCancelamentoForaDoPrazo(foraDoPrazo);
            ASSERT_NO_FATAL_FAILURE(cancelarSoNaSefaz(venda));
            autoridade.ProgramarCancelamentoForaDoPrazo(false);
            ASSERT_EQ(Coluna(venda, "OPERACAO").toString(), S("S"));
            ASSERT_EQ(Coluna(venda, "STATUS").toString(), S("S"));
            const auto registrada = autoridade.NotaAutorizada(chave);
            ASSERT_TRUE(registrada.has_value() && registrada->Cancelada);
            const qsizetype eventos = registrada->Eventos.size();
            duplo->Mensagens.clear();
            if (pelaSituacao) {
                EXPECT_EQ(notas->ConsultarSituacaoSEFAZ(venda).size(), 6);
            } else {
                digitar = {{"cliente desistiu da compra"}};
                duplo->Respostas = {true};
                notas->Cancelar(venda);
                EXPECT_TRUE(duplo->Textos().contains(TextoParaUsuario(
                    S("A SEFAZ já tinha registrado o cancelamento da Nota Fiscal %1 (protocolo %2), enviado "
                      "antes sem que a resposta dele fosse gravada no sistema: ele foi registrado agora na "
                      "venda.")
                        .arg(n, registrada->nProtCancelamento))))
                    << duplo->Textos().join('\n').toStdString();
            }
            EXPECT_EQ(autoridade.NotaAutorizada(chave)->Eventos.size(), eventos);
            EXPECT_EQ(Coluna(venda, "OPERACAO").toString(), S("C"))
                << duplo->Textos().join('\n').toStdString();
            EXPECT_EQ(Coluna(venda, "CANCELAMENTO_CODIGORETORNO").toInt(), foraDoPrazo ? 155 : 135);
            EXPECT_EQ(Coluna(venda, "CANCELAMENTO_PROTOCOLO").toString().trimmed(),
                      registrada->nProtCancelamento);
            EXPECT_EQ(Coluna(venda, "STATUS").toString(), S("N"));
            EXPECT_EQ(EstoqueDosItensDaVenda(), estoque);
            EXPECT_TRUE(duplo->Textos().filter(S("Nota Fiscal %1 cancelada com sucesso.").arg(n)).size() == 1)
                << duplo->Textos().join('\n').toStdString();
            const QString evento = QDir(Caminhos::Caminho(S("NFE\\EVENTOS")))
                                       .filePath(S("110111") + chave + S("01-procEventoNFe.xml"));
            EXPECT_EQ(ErrosDeSchemaDoArquivo(evento, S("procEventoNFe_v1.00.xsd")), QStringList());
        }
    }
}

// The authority denies an NF-e's use (302: the customer's registration irregular; 301: the company's), from
// the issue screen, the sale concluded by F7 with its instalments or still open. It is recorded as denied,
// never as authorised: its code, reason, protocol and key, the XML with the denial kept; the clerk is told
// the authority's words, that the number is spent and whose registration to put right; no DANFE, no e-mail;
// the sale is left as a voided number leaves it (its stock back, its instalments gone). The number is not
// given back, and nothing sends, cancels, changes, concludes or deletes the sale after: each says why.
TEST_F(NotasEmitidas, NFeDenegadaRegistradaComoDenegada) {
    const struct {
        const char* caso;
        int cStat;
        const char* xMotivo;
        bool porF7;
        const char* quem;
    } casos[] = {
        {"302, concluída por F7", 302, "Uso Denegado: Irregularidade fiscal do destinatário", true,
         "o cliente precisa regularizar a sua inscrição estadual na SEFAZ"},
        {"301, aberta", 301, "Uso Denegado: Irregularidade fiscal do emitente", false,
         "a empresa precisa regularizar a sua própria situação fiscal na SEFAZ"},
    };
    Con().ExecSQL(S("UPDATE CAD_FORMAPAGTO SET PARCELAMINIMA=0 WHERE CODIGO=2"));
    TBaseDadosBase* anterior = ::BaseDados;
    ::BaseDados = dados.get();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const Currency estoque = EstoqueDosItensDaVenda();
        const int venda = NovaVenda(2);
        TFrmNotaFiscal tela;
        MostrarNaTela(tela, venda, c.porF7);
        if (c.porF7) {
            ASSERT_EQ(Coluna(venda, "STATUS").toString(), S("S"));
            ASSERT_NE(EstoqueDosItensDaVenda(), estoque);
        } else {
            ParcelaLivre(venda);
        }
        ASSERT_FALSE(Parcelas(venda).isEmpty());
        const int numerosAntes =
            Con().QueryValue(S("SELECT NFE_SEQUENCIA FROM CONFIG_PARAMETROS WHERE EMPRESA=1")).toInt();
        const qsizetype emails = smtp.Mensagens().size();
        previews = 0;
        TAutorizacaoTeste::Instancia().ProgramarResultados({{c.cStat, S(c.xMotivo)}});
        duplo->Mensagens.clear();
        duplo->Respostas = {true};
        tela.BtnEnviarNFeClick();
        const QString chave = Coluna(venda, "NFE_CHAVEACESSO").toString();
        const auto denegada = TAutoridadeFiscalTeste::Instancia().NotaAutorizada(chave);
        ASSERT_TRUE(denegada.has_value()) << duplo->Textos().join('\n').toStdString();
        EXPECT_EQ(denegada->cStat, c.cStat);
        EXPECT_EQ(Coluna(venda, "NFE_TRANSMITIDO").toString(), S("DENEGADA"));
        EXPECT_EQ(Coluna(venda, "NFE_SITUACAOCODIGO").toInt(), c.cStat);
        EXPECT_EQ(Coluna(venda, "NFE_SITUACAOSEFAZ").toString(), S(c.xMotivo));
        EXPECT_EQ(Coluna(venda, "NFE_RECIBO").toString().trimmed(), denegada->nProt);
        EXPECT_TRUE(Coluna(venda, "NFE_SEM_RESPOSTA").isNull());
        const int numero = Coluna(venda, "NOTAFISCAL").toInt();
        EXPECT_EQ(numero, numerosAntes + (c.porF7 ? 0 : 1));
        EXPECT_EQ(Coluna(venda, "STATUS").toString(), S("N"));
        EXPECT_EQ(EstoqueDosItensDaVenda(), estoque);
        EXPECT_TRUE(Parcelas(venda).isEmpty());
        const QString arquivo = Coluna(venda, "NFE_ARQUIVO").toString().trimmed();
        EXPECT_TRUE(arquivo.endsWith(chave + S("-nfe.xml"))) << arquivo.toStdString();
        EXPECT_EQ(ErrosDeSchemaDoArquivo(arquivo, S("procNFe_v4.00.xsd")), QStringList());
        EXPECT_TRUE(Conteudo(arquivo).contains(("<cStat>" + QString::number(c.cStat) + "</cStat>").toUtf8()));
        EXPECT_EQ(previews, 0);
        EXPECT_EQ(smtp.Mensagens().size(), emails);
        EXPECT_EQ(
            duplo->Textos().constLast(),
            TextoParaUsuario(S("A SEFAZ denegou o uso desta NF-e: %1 - %2\r\n\r\nO número dela está gasto: "
                               "a NF-e não será enviada de novo, não pode ser cancelada nem inutilizada, "
                               "e a mercadoria não pode circular com ela. A venda não baixa estoque nem "
                               "cobra parcelas por esta NF-e.\r\n\r\nAntes de emitir uma nova NF-e, %3.")
                                 .arg(c.cStat)
                                 .arg(S(c.xMotivo), S(c.quem))))
            << duplo->Textos().join('\n').toStdString();

        // Final: sent, resent, cancelled, changed, concluded or deleted by nothing, each saying why.
        const QString lote = TAutorizacaoTeste::Instancia().UltimoLote();
        const QString recusa = TextoParaUsuario(S(
            "O uso da NF-e desta venda foi denegado pela SEFAZ: o número dela está gasto, e a venda não pode "
            "mais ser alterada, concluída, enviada, cancelada nem excluída. Depois de regularizada a "
            "situação fiscal, faça uma nova venda."));
        TCabecalhoNotaFiscal n;
        ASSERT_TRUE(TNotaFiscal::Carregar(venda, n));
        const struct {
            const char* comando;
            std::function<void()> dar;
        } comandos[] = {
            {"Enviar NF-e", [&] { EXPECT_EQ(Enviar(venda), TResultadoEnvio::Recusado); }},
            {"Reenviar", [&] { notas->Reenviar(venda); }},
            {"Cancelar NF-e", [&] { notas->Cancelar(venda); }},
            {"Alterar", [&] { EXPECT_FALSE(TNotaFiscal::PodeAlterar(n)); }},
            {"F7", [&] { tela.AbrirFaturamento(); }},
            {"Excluir", [&] { EXPECT_FALSE(TNotaFiscal::Excluir(n)); }},
        };
        for (const auto& comando : comandos) {
            SCOPED_TRACE(comando.comando);
            duplo->Mensagens.clear();
            duplo->Respostas = {true, true};
            dialogos.clear();
            comando.dar();
            EXPECT_EQ(duplo->Textos(), QStringList{recusa});
            EXPECT_TRUE(dialogos.isEmpty());
        }
        // The database's own procedure, which other screens call, neither concludes nor deletes it either.
        for (const char* acao : {"FECHAR", "EXCLUIR"}) {
            SCOPED_TRACE(acao);
            try {
                Con().ExecSQL(S("EXECUTE PROCEDURE SPNFE_PROCESSAR(1, :V, :A)"),
                              {{S("V"), venda}, {S("A"), S(acao)}});
                ADD_FAILURE() << "feito";
            } catch (const EDatabaseError& e) {
                EXPECT_TRUE(e.Mensagem().contains(S("O uso da NF-e desta venda foi denegado pela SEFAZ")))
                    << e.Mensagem().toStdString();
            }
        }
        EXPECT_EQ(TAutorizacaoTeste::Instancia().UltimoLote(), lote);
        EXPECT_EQ(Coluna(venda, "NFE_TRANSMITIDO").toString(), S("DENEGADA"));
        EXPECT_EQ(Coluna(venda, "NOTAFISCAL").toInt(), numero);
        EXPECT_EQ(Coluna(venda, "STATUS").toString(), S("N"));
        EXPECT_EQ(EstoqueDosItensDaVenda(), estoque);
    }
    ::BaseDados = anterior;
}

// A sale whose answer was lost, the authority having denied its invoice: "Situação na SEFAZ", "Enviar NF-e"
// again (which asks first) or the list's "Reenviar" (answered that the key is denied, 205) finds the key
// denied and records it so, as a denial answered at once: the sale concluded with the send is freed (its
// stock back), the clerk told, nothing authorised or e-mailed.
TEST_F(NotasEmitidas, SituacaoDeNFeDenegadaRegistradaComoDenegada) {
    for (const char* acerto : {"Situação na SEFAZ", "Enviar NF-e", "Reenviar"}) {
        SCOPED_TRACE(acerto);
        const QString comando = S(acerto);
        const Currency estoque = EstoqueDosItensDaVenda();
        TAutorizacaoTeste::Instancia().ProgramarResultados(
            {{302, S("Uso Denegado: Irregularidade fiscal do destinatário")}});
        const int venda = VendaAutorizadaSemResposta();
        ASSERT_GT(venda, 0);
        ASSERT_EQ(Coluna(venda, "STATUS").toString(), S("S"));
        ASSERT_NE(EstoqueDosItensDaVenda(), estoque);
        const QString chave = Coluna(venda, "NFE_CHAVEACESSO").toString();
        const auto denegada = TAutoridadeFiscalTeste::Instancia().NotaAutorizada(chave);
        ASSERT_TRUE(denegada.has_value());
        ASSERT_EQ(denegada->cStat, 302);
        Configurar(S("1"), S("SIM"));
        NovaLista();
        TAutorizacaoTeste::Instancia().Reiniciar();
        const qsizetype autorizadas = TAutorizacaoTeste::Instancia().Autorizadas().size();
        const qsizetype emails = smtp.Mensagens().size();
        duplo->Mensagens.clear();
        if (comando == S("Situação na SEFAZ")) {
            EXPECT_EQ(notas->ConsultarSituacaoSEFAZ(venda).size(), 6);
        } else if (comando == S("Enviar NF-e")) {
            EXPECT_EQ(Enviar(venda), TResultadoEnvio::Denegado);
        } else {
            duplo->Respostas = {true}; // "Deseja enviar essa NFE ?"
            const TDesfechoEnvio d = notas->Reenviar(venda);
            EXPECT_EQ(d.Resultado, TResultadoEnvio::Denegado) << d.Codigo << " " << d.Motivo.toStdString();
            MostrarReenvioNFe(d);
        }
        // Only the resend sends its text, which the authority refuses as the denied key it holds.
        EXPECT_EQ(TAutorizacaoTeste::Instancia().UltimoLote().contains(chave), comando == S("Reenviar"));
        EXPECT_EQ(TAutorizacaoTeste::Instancia().Autorizadas().size(), autorizadas);
        EXPECT_EQ(Coluna(venda, "NFE_TRANSMITIDO").toString(), S("DENEGADA"));
        EXPECT_EQ(Coluna(venda, "NFE_SITUACAOCODIGO").toInt(), 302);
        EXPECT_EQ(Coluna(venda, "NFE_PROTOCOLOUSO").toString().trimmed(), denegada->nProt);
        EXPECT_EQ(Coluna(venda, "NFE_CHAVEACESSO").toString(), chave);
        EXPECT_TRUE(Coluna(venda, "NFE_SEM_RESPOSTA").isNull());
        EXPECT_EQ(Coluna(venda, "STATUS").toString(), S("N"));
        EXPECT_EQ(EstoqueDosItensDaVenda(), estoque);
        EXPECT_EQ(smtp.Mensagens().size(), emails);
        const QString arquivo = Coluna(venda, "NFE_ARQUIVO").toString().trimmed();
        EXPECT_EQ(ErrosDeSchemaDoArquivo(arquivo, S("procNFe_v4.00.xsd")), QStringList());
        EXPECT_TRUE(Conteudo(arquivo).contains("<cStat>302</cStat>"));
        EXPECT_EQ(
            duplo->Textos()
                .filter(S("A SEFAZ denegou o uso desta NF-e: 302 - Uso Denegado: Irregularidade fiscal do "
                          "destinatário"))
                .size(),
            1)
            << duplo->Textos().join('\n').toStdString();
    }
}

// Of a day's sales, those that bill are what the billing and commission reports count under "Saídas": an
// NF-e the authority authorised (seller 1, at 3 %) counts; one whose use it denied (seller 7, at 5 %), the
// demo's express sale still open and a sale never concluded do not, in any report of the family. Under
// "Todas" the denied one is still listed.
TEST_F(NotasEmitidas, NFeDenegadaNaoFaturaNemPagaComissao) {
    Con().ExecSQL(S("INSERT INTO CAD_CLIENTES (CODIGO, TIPO, NOME, COMISSAO) VALUES (7, 'VENDEDOR', "
                    "'BEATRIZ VENDAS', 5)"));
    const auto nova = [](int vendedor) {
        const int venda = NovaVenda();
        TCabecalhoNotaFiscal n;
        EXPECT_TRUE(TNotaFiscal::Carregar(venda, n));
        n.Vendedor = vendedor;
        EXPECT_TRUE(TNotaFiscal::Gravar(n));
        return venda;
    };
    const int autorizada = nova(1);
    ASSERT_EQ(Enviar(autorizada), TResultadoEnvio::Autorizado);
    TAutorizacaoTeste::Instancia().ProgramarResultados(
        {{302, S("Uso Denegado: Irregularidade fiscal do destinatário")}});
    const int denegada = nova(7);
    ASSERT_EQ(Enviar(denegada), TResultadoEnvio::Denegado);
    ASSERT_EQ(Coluna(denegada, "NFE_TRANSMITIDO").toString(), S("DENEGADA"));
    nova(7);

    const QString total =
        QRegularExpression::escape(Formatos::Decimais(Coluna(autorizada, "TOTAL_NF").value<Currency>(), 2));
    const QString comissao = QRegularExpression::escape(Formatos::Decimais(
        Con()
            .QueryValue(S("SELECT COMISSAO_VENDA FROM VIEW_COMISSAO WHERE CODIGO=:C"), {{S("C"), autorizada}})
            .value<Currency>(),
        2));
    using TF = TFiltroFaturamento;
    const QString somaItens = S("SOMA TOTAL ----->\\s+3\\s+%1\\s+\\S+\\s+\\S+\\s+%1").arg(total);
    const TCasoListagem casos[] = {
        {TF::NotasFiscais, S("RELATÓRIO DE NOTA FISCAL"), {S("Totais =>\\s+%1\\s").arg(total)}, {}},
        {TF::PorVendedores, S("FATURAMENTO DE VENDEDORES"), {S("Total =>\\s+%1").arg(total)}, {S("BEATRIZ")}},
        {TF::ComissaoSintetico,
         S("COMISSÃO DE VENDEDORES"),
         {S("Total =>\\s+%1\\s+%2").arg(total, comissao)},
         {S("BEATRIZ")}},
        {TF::ComissaoAnalitico,
         S("COMISSÃO DE VENDEDORES"),
         {S("Total =>\\s+%1\\s+%2").arg(total, comissao)},
         {S("BEATRIZ")}},
        {TF::AnaliticoClientes,
         S("FATURAMENTO ANALÍTICO DE NOTAS FISCAIS POR CLIENTES"),
         {somaItens},
         {S("BEATRIZ")}},
        {TF::AnaliticoProdutos, S("FATURAMENTO ANALÍTICO DE NOTAS FISCAIS POR PRODUTOS"), {somaItens}, {}},
        {TF::RankingClientes, S("RANKING DE CLIENTES"), {S("Totais =>\\s+%1\\s+100,00%").arg(total)}, {}},
        {TF::RankingVendedores,
         S("RANKING DE REPRESENTANTES"),
         {S("CARLOS EDUARDO LIMA\\s+%1\\s+100,00%").arg(total)},
         {S("BEATRIZ")}},
        {TF::RankingFormaPagto,
         S("RANKING DE FORMAS DE PAGAMENTOS"),
         {S("Totais =>\\s+%1\\s+100,00%").arg(total)},
         {}},
        {TF::Cfop, S("TOTAIS POR C.F.O.P."), {S("Totais =>\\s+1\\s+\\d+\\s+%1").arg(total)}, {}},
    };
    TF f;
    f.NotaFiscal = TF::Saidas;
    f.DataIni = f.DataFim = QDate::currentDate();
    for (const TCasoListagem& c : casos) {
        f.Relatorio = c.Tipo;
        ConferirListagem(TextoListagem(*CriarRelatorioFaturamento(f)), c);
    }
    f.NotaFiscal = TF::Todas;
    f.Relatorio = TF::PorVendedores;
    EXPECT_TRUE(TextoListagem(*CriarRelatorioFaturamento(f)).contains(S("Representante: BEATRIZ VENDAS")));
}

// A voiding the authority registered whose answer was lost, asked again: answered that this very range is
// voided (563), or that the one number asked is (256), it is recorded as voided, as one answered 102, and the
// clerk told it had been registered before. A wider range of which the authority holds part voided (256) is
// refused as before: the row stays as it was.
TEST_F(NotasEmitidas, InutilizacaoSemRespostaRegistradaComoInutilizada) {
    const struct {
        const char* caso;
        int antesInicio, antesFim; // voided before, the answer lost
        int fim;                   // asked now, from the row's number
        int cStat;
    } casos[] = {
        {"a mesma faixa", 0, 0, 0, 563},
        {"o número, de uma faixa maior", -1, 1, 0, 256},
        {"uma faixa maior que a inutilizada", 0, 0, 2, 256},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // The authority forgets the ranges of the cases before.
        TAutoridadeFiscalTeste::Instancia().Reiniciar();
        TAutorizacaoTeste::Instancia().ProgramarResultados({{778, S("Rejeição: Informado NCM inexistente")}});
        const int venda = NovaVenda();
        ASSERT_EQ(Enviar(venda), TResultadoEnvio::Rejeitado);
        const int numero = Coluna(venda, "NOTAFISCAL").toInt();
        dados->SetCertificados();
        dados->VzNFe1.WebServices().Inutiliza(S("11222333000181"), S("NUMERACAO SALTADA NA EMISSAO"),
                                              QDate::currentDate().year(), 55, 1, numero + c.antesInicio,
                                              numero + c.antesFim);
        ASSERT_EQ(dados->VzNFe1.WebServices().Inutilizacao().cStat(), 102);
        const qsizetype faixas = TAutoridadeFiscalTeste::Instancia().Inutilizadas().size();
        duplo->Mensagens.clear();
        digitar = {{"numeracao saltada na emissao", numero, numero + c.fim}};
        duplo->Respostas = {true};
        const QString numeros =
            S("%1 a %2").arg(numero, 6, 10, QLatin1Char('0')).arg(numero + c.fim, 6, 10, QLatin1Char('0'));
        if (c.fim > 0) {
            EXPECT_THROW(notas->Inutilizar(venda), EVeloraErro);
            EXPECT_EQ(Coluna(venda, "OPERACAO").toString(), S("S"));
            EXPECT_EQ(Coluna(venda, "NFE_TRANSMITIDO").toString(), S("NAO"));
            continue;
        }
        notas->Inutilizar(venda);
        EXPECT_EQ(TAutoridadeFiscalTeste::Instancia().Inutilizadas().size(), faixas);
        EXPECT_EQ(Coluna(venda, "OPERACAO").toString(), S("I")) << duplo->Textos().join('\n').toStdString();
        EXPECT_EQ(Coluna(venda, "NFE_SITUACAOSEFAZ").toString(), S("Inutilizada na SEFAZ"));
        EXPECT_EQ(Coluna(venda, "CANCELAMENTO_CODIGORETORNO").toInt(), c.cStat);
        EXPECT_EQ(
            duplo->Textos().constLast(),
            TextoParaUsuario(S("A numeração %1 já estava inutilizada na SEFAZ (%2 - %3): a inutilização "
                               "pedida antes, sem que a resposta dela fosse gravada no sistema, foi "
                               "registrada agora.")
                                 .arg(numeros)
                                 .arg(c.cStat)
                                 .arg(dados->VzNFe1.WebServices().Inutilizacao().xMotivo())));
    }
}

} // namespace
