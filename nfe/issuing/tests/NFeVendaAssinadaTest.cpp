/*
 * Checks that a sale stored in the database loads into a TVendaNFe, and that the NF-e generated
 * from it signs, passes schema validation and verifies with xmlsec1. The fixture opens a demo
 * session on company 1, loads its parameters and builds a TBaseDados on the session connection.
 * Each test makes its own sale with NovaVendaNFeTeste. The signing test takes its certificate,
 * password and CA from the test PKI.
 */
#include "nfe/issuing/BaseDados.h"
#include "nfe/issuing/NotaFiscal.h"
#include "nfe/issuing/VendaNFe.h"

#include "app/Global.h"
#include "app/Parametros.h"
#include "app/Sistema.h"
#include "nfe/document/NFe.h"
#include "nfe/issuing/tests/VendaNFeTeste.h"
#include "nfe/transmission/NotasFiscais.h"
#include "nfe/transmission/tests/AmbienteSSL.h"
#include "testsupport/MoedaTeste.h"
#include "testsupport/app/SessaoTeste.h"
#include "testsupport/ui/MensageiroTeste.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QString S(const char* s) {
    return QString::fromUtf8(s);
}

class NFeDaVendaNoBanco : public TSessaoDemo {
protected:
    void SetUp() override {
        TSessaoDemo::SetUp();
        GSistema->SetEmpresa(1);
        CarregarParametros();
        dados = std::make_unique<TBaseDados>(Con());
        dados->ReabrirParametros(1);
    }
    static int NovaVenda() { return NovaVendaNFeTeste(); }

    TMensageiroTeste::Instalado duplo;
    std::unique_ptr<TBaseDados> dados;
};

TEST_F(NFeDaVendaNoBanco, LidaDoBanco) {
    const int venda = NovaVenda();
    // One receivable installment of 10 for the sale, so the loaded Parcelas holds exactly one
    // entry, worth 10.
    Con().ExecSQL(
        S("INSERT INTO FIN_CTARECEBER (EMPRESA, IDVENDA, CLIENTE, DATA, PARCELA, DOCUMENTO, VENCIMENTO, "
          "VALOR, QUITADO, TIPO) VALUES (1, :V, 2, CURRENT_DATE, 1, 'X-1', CURRENT_DATE + 30, 10, 'N', "
          "'RECEBER')"),
        {{S("V"), venda}});
    const TVendaNFe v = CarregarVendaNFe(venda);
    EXPECT_EQ(v.Cliente, 2);
    ASSERT_EQ(v.Itens.size(), 2);
    EXPECT_EQ(v.Itens[0].Produto.CodigoBarra, S("7891234567895"));
    EXPECT_EQ(v.Itens[0].Produto.IDCSOSNICMS, S("102"));
    EXPECT_EQ(v.Emitente.CNPJ, S("11.222.333/0001-81"));
    EXPECT_EQ(v.Emitente.RegimeTributario, 1);
    EXPECT_EQ(v.Destinatario.Classificacao, S("J"));
    ASSERT_EQ(v.Parcelas.size(), 1);
    EXPECT_EQ(v.Parcelas[0].Valor, C("10"));
    EXPECT_EQ(v.NaturezaOperacao, v.NaturezaOperacao.toUpper());
    // A sale loaded from the database carries no payment form name; only copying a header fills
    // it.
    EXPECT_EQ(v.NomeFormaPagto, S(""));

    // The payment form's name goes with the form the header names.
    TCabecalhoNotaFiscal cabecalho;
    ASSERT_TRUE(TNotaFiscal::Carregar(venda, cabecalho));
    TVendaNFe outra = v;
    // The loop reuses one copy, so order matters: form 0 after form 3 must give an empty name,
    // which proves the previous name is cleared rather than kept.
    for (const auto& [forma, nome] :
         {std::pair{2, "30/60/90 DIAS BOLETO"}, std::pair{3, "CARTÃO DE CRÉDITO 2X"}, std::pair{0, ""},
          std::pair{77, ""}}) {
        cabecalho.FormaPagto = forma;
        CopiarCabecalhoVendaNFe(cabecalho, outra);
        EXPECT_EQ(outra.NomeFormaPagto, S(nome)) << forma;
    }

    // The sale belongs to company 1, so loading it while company 2 is selected must throw.
    GSistema->SetEmpresa(2);
    EXPECT_ANY_THROW(CarregarVendaNFe(venda));
}

// Checks with Debian's xmlsec1 against the test CA.
bool XmlSecConfere(const QString& xml, QString& saida) {
    const QString programa = QStandardPaths::findExecutable(S("xmlsec1"));
    // Without the tool the check fails with a message in saida instead of being skipped.
    if (programa.isEmpty()) {
        saida = S("xmlsec1 ausente");
        return false;
    }
    QTemporaryDir pasta;
    QFile f(pasta.filePath(S("nfe.xml")));
    f.open(QIODevice::WriteOnly);
    f.write(xml.toUtf8());
    f.close();
    QProcess p;
    // --id-attr:Id infNFe makes the Id attribute of infNFe an XML ID, so the signature's reference
    // resolves to that element.
    p.start(programa, {S("--verify"), S("--trusted-pem"), TPkiTeste::Instancia().ArquivoCA(),
                       S("--id-attr:Id"), S("infNFe"), f.fileName()});
    p.waitForFinished(30000);
    saida = QString::fromUtf8(p.readAllStandardError());
    // Success needs both a normal exit and exit code 0; a crash fails even if a code was set.
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

TEST_F(NFeDaVendaNoBanco, AssinadaValidaNoEsquemaEConfere) {
    const int venda = NovaVenda();
    // One empty note is added first, and the count is still 1 after GerarNFe, so generation fills
    // that note rather than appending another.
    dados->VzNFe1.NotasFiscais().Add();
    TVendaNFe v = CarregarVendaNFe(venda);
    v.NotaFiscal = 1234;
    dados->GerarNFe(v);
    ASSERT_EQ(dados->VzNFe1.NotasFiscais().Count(), 1);
    NotaFiscal& nota = dados->VzNFe1.NotasFiscais()[0];
    EXPECT_EQ(nota.NFe().Ide.nNF, 1234);
    ASSERT_EQ(nota.NFe().Det.Count(), 2);

    // The certificate and schema path must be set before Assinar and Validar are called.
    TConfiguracoesNFe& conf = dados->VzNFe1.Configuracoes();
    conf.Certificados().SetArquivoPFX(TPkiTeste::Instancia().ArquivoEmpresaPFX());
    conf.Certificados().SetSenha(TPkiTeste::Senha);
    conf.Arquivos().SetPathSchemas(S(VELORA_SCHEMAS_DIR));
    dados->VzNFe1.NotasFiscais().Assinar();
    EXPECT_NO_THROW(dados->VzNFe1.NotasFiscais().Validar());
    const QString assinado = nota.XMLAssinado();
    QString saida;
    EXPECT_TRUE(XmlSecConfere(assinado, saida)) << saida.toStdString();
}

} // namespace
