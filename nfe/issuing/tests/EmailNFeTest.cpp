#include "nfe/issuing/BaseDados.h"
#include "nfe/issuing/RotinasNFe.h"
#include "nfe/transmission/NotasFiscais.h"

#include "app/Global.h"
#include "app/Parametros.h"
#include "app/Segredos.h"
#include "app/Sistema.h"
#include "testsupport/ErroTeste.h"
#include "testsupport/ServidorSmtpTeste.h"
#include "testsupport/app/SessaoTeste.h"
#include "testsupport/ui/MensageiroTeste.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

QString S(const char* s) {
    return QString::fromUtf8(s);
}

const QString Chave = QStringLiteral("35180834128745000152550010000474281920007498");

// A sale of customer 3 with invoice 123 whose XML was saved, and the company's mail on the test server.
class EmailNFe : public TSessaoDemo {
protected:
    void SetUp() override {
        TSessaoDemo::SetUp();
        GSistema->SetEmpresa(1);
        xml = QDir(instalacao.Raiz()).filePath(S("nota.xml"));
        ASSERT_TRUE(QFile::copy(S(VELORA_FIXTURES_DIR "/nfe-samples/") + Chave + S("-nfe.xml"), xml));
        venda =
            Con()
                .QueryValue(S("INSERT INTO VENDAS (EMPRESA, CLIENTE, NOTAFISCAL, TIPONF, NFE_ARQUIVO) VALUES "
                              "(1, 3, 123, 'NFE', :A) RETURNING CODIGO"),
                            {{S("A"), xml}})
                .toInt();
        Configurar(S("NAO"));
    }
    // The company's mail on the fixture's server, or on the one at `porta`.
    void Configurar(const QString& enviar, int porta = 0) {
        Con().ExecSQL(
            S("UPDATE CONFIG_PARAMETROS SET EMAIL_SMTPHOST='127.0.0.1', EMAIL_SMTPPORTA=:P, "
              "EMAIL_USUARIO='nfe@velora.test', EMAIL_SSLTSL='NAO', NFE_ENVIAREMAIL=:E WHERE EMPRESA=1"),
            {{S("P"), porta > 0 ? porta : servidor.Porta()}, {S("E"), enviar}});
        CarregarParametros();
        dados = std::make_unique<TBaseDados>(Con());
        dados->ReabrirParametros(1);
        dados->SetCertificados();
    }

    TMensageiroTeste::Instalado duplo;
    TServidorSmtpTeste servidor;
    std::unique_ptr<TBaseDados> dados;
    QString xml;
    int venda = 0;
};

TEST_F(EmailNFe, SoQuandoPedido) {
    EnviarXMLNFePorEmail(venda, dados->VzNFe1, false);
    EXPECT_TRUE(servidor.Mensagens().isEmpty());
    EXPECT_TRUE(duplo->Mensagens.isEmpty());

    Configurar(S("SIM"));
    dados->SetGerarDANFE();
    EnviarXMLNFePorEmail(venda, dados->VzNFe1, false);
    const QList<TEmailRecebido> recebidas = servidor.Mensagens();
    ASSERT_EQ(recebidas.size(), 1);
    const TEmailRecebido& m = recebidas[0];
    EXPECT_EQ(m.Destinatarios, QStringList{S("ana.ferreira@example.com")});
    EXPECT_EQ(m.Remetente, S("nfe@velora.test"));
    EXPECT_EQ(m.Assunto(), S("Nota Fiscal: 000123"));
    EXPECT_EQ(m.Corpo().trimmed(), S("Nota Fiscal: 000123"));
    // The XML and its DANFE.
    ASSERT_EQ(m.Anexos().size(), 2);
    EXPECT_EQ(m.Anexos()[0].Nome, Chave + S("-nfe.xml"));
    EXPECT_TRUE(m.Anexos()[1].Nome.endsWith(S(".pdf")));
    EXPECT_TRUE(m.Anexos()[1].Conteudo.startsWith("%PDF"));
    EXPECT_TRUE(m.Anexos()[0].Conteudo.contains(("NFe" + Chave).toUtf8()));
    EXPECT_EQ(dados->VzNFe1.NotasFiscais().Count(), 1);
    EXPECT_FALSE(duplo->StatusVisivel);
}

TEST_F(EmailNFe, ForcadoComAvisos) {
    Con().ExecSQL(S("UPDATE VENDAS SET NFE_ARQUIVO='/nao/existe.xml' WHERE CODIGO=:C"), {{S("C"), venda}});
    EnviarXMLNFePorEmail(venda, dados->VzNFe1, true);
    Con().ExecSQL(S("UPDATE CAD_CLIENTES SET EMAIL=NULL WHERE CODIGO=3"));
    EnviarXMLNFePorEmail(venda, dados->VzNFe1, true);
    EXPECT_TRUE(servidor.Mensagens().isEmpty());
    ASSERT_EQ(duplo->Mensagens.size(), 2);
    EXPECT_TRUE(duplo->Mensagens[0].texto.endsWith(S("Arquivo XML não foi gerado para enviar por e-mail.")));
    EXPECT_TRUE(duplo->Mensagens[1].texto.endsWith(
        S("Cliente não tem email cadastrado. \r\n\r\nNão foi possivel enviar XML da NF-e por email.")));
}

// The company's password goes only over TLS, whatever "Usar segurança SSL/TSL" says: a server that offers
// no STARTTLS (or from which it was stripped) never sees it, and the send stops naming the server. A server
// that needs no login still gets the invoice (the test above).
TEST_F(EmailNFe, SenhaSoViajaComTlsMesmoSemAOpcao) {
    TServidorSmtpTeste::TOpcoes opcoes;
    opcoes.Usuario = S("nfe@velora.test");
    opcoes.Senha = S("senha smtp");
    TServidorSmtpTeste comLogin(opcoes);
    Con().ExecSQL(S("UPDATE CONFIG_PARAMETROS SET EMAIL_SENHA=:S WHERE EMPRESA=1"),
                  {{S("S"), Segredos::Selar(opcoes.Senha)}});
    Configurar(S("SIM"), comLogin.Porta());
    ASSERT_EQ(GParametros->Email.Senha, opcoes.Senha);
    dados->SetGerarDANFE();
    EXPECT_EQ(MensagemDoErro([&] { EnviarXMLNFePorEmail(venda, dados->VzNFe1, false); }),
              S("Não foi possível enviar o e-mail: o servidor de e-mail 127.0.0.1 não oferece conexão segura "
                "(STARTTLS), e a senha só é enviada com criptografia."));
    EXPECT_TRUE(comLogin.Mensagens().isEmpty());
    EXPECT_EQ(comLogin.LoginsSemTls(), 0);
}

} // namespace
