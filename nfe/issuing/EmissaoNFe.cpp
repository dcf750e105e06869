#include "EmissaoNFe.h"

#include "nfe/issuing/BaseDados.h"
#include "nfe/issuing/NotaFiscal.h"
#include "nfe/issuing/RotinasNFe.h"

#include "app/Global.h"
#include "app/Rotinas.h"
#include "app/Sistema.h"
#include "app/Usuario.h"
#include "business/sales/FaturasVenda.h"
#include "nfe/document/NFe.h"
#include "nfe/transmission/NotasFiscais.h"
#include "nfe/transmission/WebServices.h"
#include "nfe/transmission/webservices/NFeConsulta.h"
#include "nfe/transmission/webservices/NFeRecepcao.h"
#include "platform/core/Excecoes.h"
#include "platform/db/Connection.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Dataset.h"
#include "platform/ui/Mensagens.h"

#include <QThread>

namespace {

QString Q(const char* s) {
    return QString::fromUtf8(s);
}

Params Chave(int venda) {
    return {{Q("CODIGO"), venda}, {Q("EMPRESA"), EmpresaSessao()}};
}

const QString GModuloEmissao = Q("Processamento de Nota Fiscal Eletrônica");

void Log(const QString& modulo, const QString& texto) {
    if (GUsuario) GUsuario->LogUsuario(modulo, texto);
}

// The answers after which no warning is shown.
bool SemAviso(int codigo) {
    switch (codigo) {
    case 100:
    case 104:
    case 105:
    case 110:
    case 150:
    case 301:
    case 302:
        return true;
    default:
        return false;
    }
}

// Two seats asking for a number at once: the second waits for the first's commit; a conflict that
// outlasts the lock time-out, or a row the other changed meanwhile, is tried again before it is reported.
constexpr int GTentativasNumeracao = 50;
// Firebird's GDS code of "deadlock / update conflicts with concurrent update".
constexpr long GIscDeadlock = 335544336;

} // namespace

int TomarNumeroNotaFiscal(Connection& con, int empresa, int venda) {
    const Params chave{{Q("CODIGO"), venda}, {Q("EMPRESA"), empresa}};
    for (int tentativa = 1;; ++tentativa) {
        try {
            Transaction t(con);
            // The sale's row is held first, so one sale is never numbered twice either.
            const QVariant atual = con.QueryValue(
                Q("SELECT COALESCE(NOTAFISCAL, 0) FROM VENDAS WHERE CODIGO=:CODIGO AND EMPRESA=:EMPRESA "
                  "WITH LOCK"),
                chave);
            if (!atual.isValid() || atual.toInt() > 0) return 0;
            const int numero =
                con.QueryValue(Q("UPDATE CONFIG_PARAMETROS SET NFE_SEQUENCIA=COALESCE(NFE_SEQUENCIA, 0)+1 "
                                 "WHERE EMPRESA=:EMPRESA RETURNING NFE_SEQUENCIA"),
                               {{Q("EMPRESA"), empresa}})
                    .toInt();
            if (numero <= 0)
                throw EVeloraErro(Q("Parâmetros da empresa não encontrados para numerar a NF-e."));
            Params p = chave;
            p.ParamByName(Q("NOTAFISCAL")).SetAsInteger(numero);
            con.ExecSQL(
                Q("UPDATE VENDAS SET NOTAFISCAL=:NOTAFISCAL WHERE CODIGO=:CODIGO AND EMPRESA=:EMPRESA"), p);
            t.Commit();
            return numero;
        } catch (const EDatabaseError& e) {
            // A row another seat held (lock conflict, or updated meanwhile: "deadlock").
            const bool conflito = e.Classe() == ClasseErroBanco::ConflitoBloqueio || e.TemGds(GIscDeadlock);
            if (!conflito || tentativa >= GTentativasNumeracao) throw;
        }
    }
}

int TEmissaoNFe::NumerarNotaFiscal(int venda) {
    FDados.SetCertificados();
    const int numero = TomarNumeroNotaFiscal(ConexaoSessao(), EmpresaSessao(), venda);
    if (numero <= 0) return 0;
    if (FDados.db_Parametros.Active()) FDados.db_Parametros.Refresh();
    const int cliente =
        ConexaoSessao()
            .QueryValue(
                Q("SELECT COALESCE(CLIENTE, 0) FROM VENDAS WHERE CODIGO=:CODIGO AND EMPRESA=:EMPRESA"),
                Chave(venda))
            .toInt();
    AtualizarUltimaVendaCliente(cliente, Q("NFE"));
    return numero;
}

bool TEmissaoNFe::FinalizarNota(int venda) {
    const QString status =
        ConexaoSessao()
            .QueryValue(Q("SELECT STATUS FROM VENDAS WHERE CODIGO=:CODIGO AND EMPRESA=:EMPRESA"),
                        Chave(venda))
            .toString();
    if (status == Q("S")) return true;
    if (!MensagemConfirmacao(Q("Finalizar Nota Fiscal e baixar estoque?"))) {
        AvisoSistema(Q("Você cancelou a operação. Para processeguir é necessário finalizar a nota fiscal."));
        return false;
    }
    NumerarNotaFiscal(venda);
    Transaction t(ConexaoSessao());
    ConexaoSessao().ExecSQL(
        Q("EXECUTE PROCEDURE SPNFE_PROCESSAR(:NEMPRESA, :NVENDA, :ACAO)"),
        {{Q("NEMPRESA"), EmpresaSessao()}, {Q("NVENDA"), venda}, {Q("ACAO"), Q("FECHAR")}});
    t.Commit();
    return true;
}

void TEmissaoNFe::GravarRetornoNFe(int venda, const QString& transmitido) {
    TNotasFiscais& notas = FDados.VzNFe1.NotasFiscais();
    if (notas.Count() == 0) return;
    NotaFiscal& nota = notas[0];
    const TProcNFe& proc = nota.NFe().procNFe;
    Params p = Chave(venda);
    p.ParamByName(Q("ARQUIVO")).SetAsString(nota.NomeArq());
    p.ParamByName(Q("CHAVE")).SetAsString(proc.chNFe.isEmpty() ? nota.NumID() : proc.chNFe);
    p.ParamByName(Q("RECIBO")).SetAsString(proc.nProt);
    p.ParamByName(Q("SITUACAO")).SetAsString(proc.cStat > 0 ? proc.xMotivo : FMotivo);
    p.ParamByName(Q("CODIGO_SITUACAO")).SetAsInteger(proc.cStat > 0 ? proc.cStat : FCodigo);
    p.ParamByName(Q("CERTIFICADO")).SetAsString(FDados.VzNFe1.Configuracoes().Certificados().NumeroSerie());
    p.ParamByName(Q("ASSINADO")).SetAsString(FAssinada ? Q("SIM") : Q("NAO"));
    p.ParamByName(Q("VALIDADO")).SetAsString(FValidada ? Q("SIM") : Q("NAO"));
    p.ParamByName(Q("TRANSMITIDO")).SetAsString(transmitido);
    ConexaoSessao().ExecSQL(
        Q("UPDATE VENDAS SET NFE_ARQUIVO=:ARQUIVO, NFE_CHAVEACESSO=:CHAVE, NFE_RECIBO=:RECIBO, "
          "NFE_SITUACAOSEFAZ=:SITUACAO, NFE_SITUACAOCODIGO=:CODIGO_SITUACAO, "
          "NFE_CERTIFICADO=:CERTIFICADO, NFE_ASSINADO=:ASSINADO, NFE_VALIDADO=:VALIDADO, "
          "NFE_TRANSMITIDO=:TRANSMITIDO WHERE CODIGO=:CODIGO AND EMPRESA=:EMPRESA"),
        p);
}

TResultadoEnvio TEmissaoNFe::EnviarNFe(int venda) {
    FCodigo = 0;
    FMotivo.clear();
    FValidada = false;
    FAssinada = false;
    TCabecalhoNotaFiscal nota;
    if (venda <= 0 || !TNotaFiscal::Carregar(venda, nota)) {
        AvisoSistema(Q("Selecione uma NFe para enviar a SEFAZ."));
        return TResultadoEnvio::Recusado;
    }
    if (!FinalizarNota(venda)) return TResultadoEnvio::Recusado;
    NumerarNotaFiscal(venda);
    if (!TNotaFiscal::Carregar(venda, nota) || !TNotaFiscal::Gravar(nota)) return TResultadoEnvio::Recusado;
    if (nota.FormaPagto > 0) {
        Dataset faturas(GConexao);
        AbrirFaturasVenda(faturas, EmpresaSessao(), venda);
        const bool vazia = faturas.IsEmpty();
        faturas.Close();
        if (vazia) {
            MensagemAlerta(Q("Por favor, gere as parcelas do faturamento (F7 - Faturas)."));
            return TResultadoEnvio::Recusado;
        }
    }

    // Until the authority confirms, the row must not claim the invoice was sent: a refusal keeps "NAO";
    // only an unsent contingency invoice or a send that got no answer is "CONTINGENCIA".
    QString transmitido = Q("NAO");
    TResultadoEnvio resultado = TResultadoEnvio::Rejeitado;
    TVzNFe& engine = FDados.VzNFe1;
    const auto fechar = [&] {
        TNotasFiscais& notas = engine.NotasFiscais();
        if (notas.Count() > 0) {
            notas.GravarXML();
            GravarRetornoNFe(venda, transmitido);
        }
        MostrarStatusNFe({}, {}, false);
    };
    try {
        FDados.GerarNFe(venda, nota.NotaFiscal);
        TNotasFiscais& notas = engine.NotasFiscais();
        notas.Assinar();
        FAssinada = true;
        notas.Validar();
        QString erros;
        if (!notas.ValidarRegrasdeNegocios(erros)) throw EVeloraErro(erros.trimmed());
        FValidada = true;
        if (FDados.Contigencia() || notas[0].NFe().Ide.tpEmis == teContingencia) {
            transmitido = Q("CONTINGENCIA");
            resultado = TResultadoEnvio::Contingencia;
        } else {
            try {
                engine.Enviar(GerarNumeroLote(), false, true, false);
            } catch (const std::exception&) {
                // No answer at all: the invoice may be issued later from the list.
                if (engine.WebServices().Enviar().cStat <= 0) {
                    transmitido = Q("CONTINGENCIA");
                    resultado = TResultadoEnvio::Contingencia;
                    throw;
                }
            }
            FCodigo = engine.WebServices().Enviar().cStat;
            FMotivo = engine.WebServices().Enviar().xMotivo;
            if (FCodigo == 204) {
                engine.Consultar();
                FCodigo = engine.WebServices().Consulta().cStat();
                FMotivo = engine.WebServices().Consulta().XMotivo();
            }
            if (notas[0].Confirmada() || TVzNFe::CstatConfirmada(FCodigo)) {
                transmitido = Q("SIM");
                resultado = TResultadoEnvio::Autorizado;
            }
            if (!SemAviso(FCodigo)) MensagemAtencao(QStringLiteral("%1 - %2").arg(FCodigo).arg(FMotivo));
            // A refused invoice has no DANFE to hand over.
            if (resultado == TResultadoEnvio::Autorizado) notas[0].Imprimir();
        }
        QThread::msleep(500);
        Log(GModuloEmissao, Q("Transmitiu para o servidor da SEFAZ a Nota Fiscal Eletrônica ") +
                                QString::number(nota.NotaFiscal));
    } catch (...) {
        fechar();
        throw;
    }
    fechar();
    // Only an authorised invoice goes to the customer.
    if (resultado == TResultadoEnvio::Autorizado) EnviarXMLNFePorEmail(venda, engine, false);
    return resultado;
}
