#pragma once

// What the invoice-list tests share: an engine configured as the issuing screens do (the test company's
// certificate, the schemas the project carries, a temporary folder for files) and an invoice that passes
// the schema and the local rules.

#include "nfe/document/tests/NFeWTeste.h"
#include "nfe/transmission/DANFeImpressor.h"
#include "nfe/transmission/NotasFiscais.h"
#include "nfe/transmission/RegrasNegocioNFe.h"
#include "nfe/transmission/VzNFe.h"
#include "nfe/transmission/tests/MotorTeste.h"
#include "testsupport/AutoridadeFiscalTeste.h"
#include "testsupport/PkiTeste.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// Verifies the signature of an XML file, or of an XML text, with xmlsec1: an implementation not ours.
inline bool VerificaComXmlsec(const QString& arquivoOuTexto) {
    QString arquivo = arquivoOuTexto;
    QTemporaryDir pasta;
    if (arquivoOuTexto.startsWith(QLatin1Char('<'))) {
        arquivo = pasta.filePath(QStringLiteral("verificar.xml"));
        QFile f(arquivo);
        if (!f.open(QIODevice::WriteOnly)) return false;
        f.write(arquivoOuTexto.toUtf8());
    }
    QProcess p;
    p.start(QStringLiteral("xmlsec1"),
            {QStringLiteral("--verify"), QStringLiteral("--trusted-pem"), TPkiTeste::Instancia().ArquivoCA(),
             QStringLiteral("--id-attr:Id"), QStringLiteral("infNFe"), arquivo});
    p.waitForFinished(30000);
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// Records what the engine hands to the printed-document component; its PDF is a small file of its own.
struct ImpressorRegistro : TDANFeImpressor {
    QStringList chamadas;
    QString pdf;
    TdfTipoImpressao Tipo = tiRetrato;
    TdfTipoImpressao TipoDANFE() const override { return Tipo; }
    QString ArquivoPDF() const override { return pdf; }
    void Registrar(const char* operacao, const TNFe* nfe) {
        chamadas << QString::fromLatin1(operacao) + QLatin1Char(':') +
                        (nfe ? QString::number(nfe->Ide.nNF) : QStringLiteral("todas"));
    }
    void ImprimirDANFE(const TNFe* nfe) override { Registrar("DANFE", nfe); }
    void ImprimirDANFECancelado(const TNFe* nfe) override { Registrar("Cancelado", nfe); }
    void ImprimirDANFEResumido(const TNFe* nfe) override { Registrar("Resumido", nfe); }
    void ImprimirDANFEPDF(const TNFe* nfe) override {
        Registrar("PDF", nfe);
        QFile f(pdf);
        if (f.open(QIODevice::WriteOnly)) f.write("%PDF-1.4 DANFE");
    }
    void ImprimirDANFEResumidoPDF(const TNFe* nfe) override { Registrar("ResumidoPDF", nfe); }
};

class ListaNotas : public ::testing::Test {
protected:
    TVzNFe nfe;
    QTemporaryDir pasta;
    QStringList log;

    // The clock of the time rules, fixed for the test.
    static QDateTime Agora() { return QDateTime(QDate(2026, 3, 10), QTime(10, 0, 0)); }

    void SetUp() override {
        TRegrasNegocioNFe::Relogio() = [] { return Agora(); };
        ConfigurarMotorTeste(nfe, QStringLiteral("SP"), pasta.filePath(QStringLiteral("salvar")));
        TConfiguracoesNFe& c = nfe.Configuracoes();
        c.Arquivos().PathNFe = pasta.filePath(QStringLiteral("nfe"));
        c.Geral().Salvar = false;
        c.Arquivos().Salvar = false;
        GetTimeZoneConf().SetModoDeteccao(tzManual);
        GetTimeZoneConf().SetTimeZoneStr(QStringLiteral("-03:00"));
        c.WebServices().TimeZoneConf.SetModoDeteccao(tzManual);
        c.WebServices().TimeZoneConf.SetTimeZoneStr(QStringLiteral("-03:00"));
        nfe.OnGerarLog = [this](const QString& m, bool&) { log.append(m); };
    }
    void TearDown() override {
        GetTimeZoneConf().SetModoDeteccao(tzSistema);
        TRegrasNegocioNFe::Relogio() = [] { return QDateTime::currentDateTime(); };
    }

    // The invoice added to the list and filled as a clean sale of the test company, with `itens` lines.
    NotaFiscal& NovaNota(int modelo = 55, int itens = 1) {
        NotaFiscal& n = nfe.NotasFiscais().Add();
        PreencherNota(n.NFe(), modelo, itens);
        return n;
    }

    static void PreencherNota(TNFe& d, int modelo, int itens) {
        const TNFe base = NFeWTeste::NotaMinima(modelo);
        d.Ide = base.Ide;
        d.Emit = base.Emit;
        d.Dest = base.Dest;
        d.infNFe.SetVersao(4.00);
        d.Ide.tpAmb = taHomologacao;
        d.Ide.dEmi = Agora().addSecs(-60);
        d.Ide.idDest = doInterna;
        // Its addressee is no ICMS contributor: a final consumer, on either model.
        d.Ide.indFinal = cfConsumidorFinal;
        d.Ide.indPres = modelo == 65 ? pcPresencial : pcNao;
        d.Ide.tpImp = modelo == 65 ? tiNFCe : tiRetrato;
        d.Emit.CNPJCPF = QString::fromLatin1(TPkiTeste::CNPJ);
        d.Emit.CRT = crtRegimeNormal;
        if (modelo == 65) {
            d.Dest = TDest();
            d.Dest.indIEDest = inNaoContribuinte;
            d.Transp.modFrete = mfSemFrete;
        }
        Currency total;
        for (int i = 0; i < itens; ++i) {
            TDetCollectionItem& item = NFeWTeste::NovoItem(d);
            item.Prod.cProd = QString::number(1000 + i);
            item.Imposto.ICMS.CST = cst00;
            item.Imposto.ICMS.vBC = item.Prod.vProd;
            item.Imposto.ICMS.pICMS = Currency(18);
            item.Imposto.ICMS.vICMS = Currency::FromRaw(27000);
            item.Imposto.PIS.CST = pis01;
            item.Imposto.COFINS.CST = cof01;
            total = total + item.Prod.vProd;
        }
        TICMSTot& t = d.Total.ICMSTot;
        t.vProd = total;
        t.vNF = total;
        t.vBC = total;
        t.vICMS = Currency::FromRaw(27000) * itens;
        TpagCollectionItem& pag = d.pag.New();
        pag.tPag = fpDinheiro;
        pag.vPag = total;
    }
};
