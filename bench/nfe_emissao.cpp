// "Enviar NF-e" of one sale from start to end, as the issue screen runs it: the sale concluded and numbered,
// the invoice built from the database, signed, validated, sent to the local tax authority (mutual TLS on
// 127.0.0.1, synchronous), the answer written into the sale, the DANFE's preview opened and closed, the XML
// saved. An embedded copy of the demo database; each round sends a new sale of two items. Time per
// invoice.
#include "app/Global.h"
#include "app/Parametros.h"
#include "app/Segredos.h"
#include "app/Sistema.h"
#include "nfe/issuing/BaseDados.h"
#include "nfe/issuing/EmissaoNFe.h"
#include "nfe/issuing/NotaFiscal.h"
#include "platform/db/Connection.h"
#include "testsupport/AutoridadeFiscalTeste.h"
#include "testsupport/AutorizacaoTeste.h"
#include "testsupport/BancoTeste.h"
#include "testsupport/InstalacaoTeste.h"
#include "testsupport/PkiTeste.h"
#include "platform/ui/Mensageiro.h"
#include "platform/ui/VisualizacaoRelatorio.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTimer>

#include <benchmark/benchmark.h>

namespace {

QString T(const char* s) {
    return QString::fromUtf8(s);
}

// The user says yes to every question and reads nothing.
class TMensageiroSim : public TMensageiro {
public:
    void Mostrar(Icone, const QString&, const QString&) override {}
    bool Confirmar(const QString&, const QString&) override { return true; }
    void StatusNFe(const QString&, const QString&, bool) override {}
};

struct TAmbienteEmissao {
    TInstalacaoTeste instalacao;
    std::unique_ptr<TBancoTeste> banco = TBancoTeste::Demo();
    std::unique_ptr<TMensageiro> mensageiroAnterior = DefinirMensageiro(std::make_unique<TMensageiroSim>());
    std::unique_ptr<TBaseDados> dados;
    QTimer fechaPreview;

    TAmbienteEmissao() {
        CriarObjetosGlobais();
        GConexao = &banco->Conexao();
        GSistema->SetEmpresa(1);
        QFile::link(T(VELORA_SCHEMAS_DIR), QDir(instalacao.Raiz()).filePath(T("SCHEMAS")));
        TAutoridadeFiscalTeste::Instancia().Reiniciar();
        TAutorizacaoTeste::Instancia().Reiniciar();
        Connection& con = banco->Conexao();
        con.ExecSQL(T("UPDATE CONFIG_PARAMETROS SET NFE_CERTIFICADO_LOCAL=:C, NFE_CERTIFICADO_SENHA=:S, "
                      "NFE_AMBIENTE='1', NFE_FORMAEMISSAO='1', NFE_ENVIAREMAIL='NAO' WHERE EMPRESA=1"),
                    {{T("C"), TPkiTeste::Instancia().ArquivoEmpresaPFX()},
                     {T("S"), Segredos::Selar(QString::fromLatin1(TPkiTeste::Senha))}});
        CarregarParametros();
        dados = std::make_unique<TBaseDados>(con);
        dados->ReabrirParametros(1);
        dados->VzNFe1.SSL().ArquivoCA = TPkiTeste::Instancia().ArquivoCA();
        dados->VzNFe1.Configuracoes().WebServices().Params =
            QStringList{T("[NFe_SP_H]"), T("Usar=NFe_SVRS_H")} +
            TAutoridadeFiscalTeste::Instancia().TabelaServicos().split(QLatin1Char('\n'));
        // The DANFE's preview is closed as soon as its window runs.
        QObject::connect(&fechaPreview, &QTimer::timeout, [] {
            if (auto* d = qobject_cast<TJanelaVisualizacao*>(QApplication::activeModalWidget())) d->reject();
        });
        fechaPreview.start(0);
    }
    ~TAmbienteEmissao() {
        dados.reset();
        LiberarObjetosGlobais();
        DefinirMensageiro(std::move(mensageiroAnterior));
    }

    // A sale of customer 2 with two items and no instalments.
    static int NovaVenda() {
        TCabecalhoNotaFiscal n = TNotaFiscal::Nova();
        n.Cliente = 2;
        n.CFOP = 5102;
        n.FormaPagto = 0;
        TNotaFiscal::Gravar(n);
        for (const auto& [ref, qtde, unit] : {std::tuple{"CF-6X100", 2, 8.10}, std::tuple{"MART-27", 1, 31.5}}) {
            TItemNotaFiscal i;
            i.Produto = T(ref);
            i.Quantidade = Currency(qtde);
            i.ValorUnitario = Currency::FromDouble(unit);
            TNotaFiscal::GravarItem(n, i);
        }
        return n.Codigo;
    }
};

void EnviarNFeDeUmaVenda(benchmark::State& estado) {
    TAmbienteEmissao a;
    for (auto _ : estado) {
        estado.PauseTiming();
        const int venda = TAmbienteEmissao::NovaVenda();
        estado.ResumeTiming();
        TEmissaoNFe emissao(*a.dados);
        if (emissao.EnviarNFe(venda) != TResultadoEnvio::Autorizado) estado.SkipWithError("nota não autorizada");
    }
}
BENCHMARK(EnviarNFeDeUmaVenda)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(5);

} // namespace
