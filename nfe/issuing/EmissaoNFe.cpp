#include "EmissaoNFe.h"

#include "nfe/issuing/BaseDados.h"
#include "nfe/issuing/NotaFiscal.h"
#include "nfe/issuing/RotinasNFe.h"
#include "nfe/issuing/VendaNFe.h"

#include "app/Global.h"
#include "app/Sistema.h"
#include "app/Usuario.h"
#include "business/sales/FaturasVenda.h"
#include "nfe/document/NFe.h"
#include "nfe/transmission/NotasFiscais.h"
#include "nfe/transmission/WebServices.h"
#include "nfe/transmission/webservices/NFeConsulta.h"
#include "nfe/transmission/webservices/NFeRecepcao.h"
#include "platform/core/Excecoes.h"
#include "platform/core/Rotinas.h"
#include "platform/db/Connection.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Dataset.h"
#include "platform/ui/LogExcecao.h"
#include "platform/ui/Mensagens.h"

#include <QFile>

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

const QString GSemCertificado = Q("Certificado digital não configurado. Informe o arquivo e a senha em "
                                  "Configurações > Certificado.");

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

void Concluir(int venda) {
    ConexaoSessao().ExecSQL(
        Q("EXECUTE PROCEDURE SPNFE_PROCESSAR(:NEMPRESA, :NVENDA, :ACAO)"),
        {{Q("NEMPRESA"), EmpresaSessao()}, {Q("NVENDA"), venda}, {Q("ACAO"), Q("FECHAR")}});
}

// An invoice the authority has not confirmed is kept under a name that says so, never as a generated one.
QString NomeNaoAutorizada(const NotaFiscal& nota) {
    return nota.NumID() + Q("-nfe-nao-autorizada.xml");
}

} // namespace

void ConsultarSeDuplicada(TVzNFe& engine, int& codigo, QString& motivo) {
    if (codigo != 204) return;
    engine.Consultar();
    codigo = engine.WebServices().Consulta().cStat();
    motivo = engine.WebServices().Consulta().XMotivo();
}

bool ConferirCertificado(TVzNFe& engine) {
    const TCertificadosConf& c = engine.Configuracoes().Certificados();
    if (c.ArquivoPFX().trimmed().isEmpty() && c.DadosPFX().isEmpty() && c.URLPFX().trimmed().isEmpty() &&
        c.NumeroSerie().trimmed().isEmpty()) {
        MensagemAlerta(GSemCertificado);
        return false;
    }
    try {
        engine.SSL().CarregarCertificadoSeNecessario();
    } catch (const EVeloraErro& e) {
        MensagemAlerta(Q("Não foi possível abrir o certificado digital: %1\r\nConfira o arquivo e a senha em "
                         "Configurações > Certificado.")
                           .arg(e.Mensagem()));
        return false;
    }
    return true;
}

void MostrarEnvioNFe(TResultadoEnvio resultado, int codigo, const QString& motivo) {
    if (resultado == TResultadoEnvio::Recusado || resultado == TResultadoEnvio::Contingencia) return;
    if (codigo > 0) {
        if (!SemAviso(codigo)) MensagemAtencao(QStringLiteral("%1 - %2").arg(codigo).arg(motivo));
    } else if (!motivo.isEmpty()) {
        MensagemAlerta(motivo);
    }
}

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

int TEmissaoNFe::NumerarNotaFiscal(TCabecalhoNotaFiscal& nota) {
    FDados.SetCertificados();
    const int numero = TomarNumeroNotaFiscal(ConexaoSessao(), EmpresaSessao(), nota.Codigo);
    if (numero <= 0) return 0;
    nota.NotaFiscal = numero;
    if (FDados.db_Parametros.Active()) FDados.db_Parametros.Refresh();
    AtualizarUltimaVendaCliente(nota.Cliente, Q("NFE"));
    return numero;
}

bool TEmissaoNFe::ConfirmarFinalizacao(const QString& status) {
    if (status == Q("S")) return true;
    if (MensagemConfirmacao(Q("Finalizar Nota Fiscal e baixar estoque?"))) return true;
    AvisoSistema(Q("Você cancelou a operação. Para processeguir é necessário finalizar a nota fiscal."));
    return false;
}

bool TEmissaoNFe::FinalizarNota(int venda) {
    TCabecalhoNotaFiscal nota;
    if (!TNotaFiscal::Carregar(venda, nota)) return false;
    if (nota.Status == Q("S")) return true;
    if (!ConfirmarFinalizacao(nota.Status)) return false;
    NumerarNotaFiscal(nota);
    Transaction t(ConexaoSessao());
    Concluir(venda);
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
    TOperacaoSefaz operacao(FDados);
    if (!operacao.Iniciada()) return TResultadoEnvio::Recusado;
    // The sale, its customer and its products are read once, here, for the checks and the invoice.
    TCabecalhoNotaFiscal nota;
    if (venda <= 0 || !TNotaFiscal::Carregar(venda, nota)) {
        AvisoSistema(Q("Selecione uma NFe para enviar a SEFAZ."));
        return TResultadoEnvio::Recusado;
    }
    // Whatever can refuse the send is checked before the sale is concluded and its stock written off.
    if (!TNotaFiscal::ValidarCabecalho(nota)) return TResultadoEnvio::Recusado;
    TVzNFe& engine = FDados.VzNFe1;
    FDados.SetCertificados();
    if (!ConferirCertificado(engine)) return TResultadoEnvio::Recusado;
    TVendaNFe dadosVenda = CarregarVendaNFe(nota);
    if (nota.FormaPagto > 0 && dadosVenda.Parcelas.isEmpty()) {
        MensagemAlerta(Q("Por favor, gere as parcelas do faturamento (F7 - Faturas)."));
        return TResultadoEnvio::Recusado;
    }
    const bool concluida = nota.Status == Q("S");
    if (!ConfirmarFinalizacao(nota.Status)) return TResultadoEnvio::Recusado;
    NumerarNotaFiscal(nota);
    if (!TNotaFiscal::Gravar(nota)) return TResultadoEnvio::Recusado;
    // The number taken and the totals saved go into the invoice.
    CopiarCabecalhoVendaNFe(nota, dadosVenda);

    // Until the authority confirms, the row must not claim the invoice was sent, nor the sale be concluded:
    // a refusal keeps "NAO" and an open sale; a contingency invoice, or one sent without an answer, is
    // "CONTINGENCIA" (issued later from the list).
    QString transmitido = Q("NAO");
    TResultadoEnvio resultado = TResultadoEnvio::Rejeitado;
    try {
        FDados.GerarNFe(dadosVenda);
        TNotasFiscais& notas = engine.NotasFiscais();
        // Signed and validated once; the send takes the very text that was validated.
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
                engine.EnviarAssinadas(GerarNumeroLote(), true, false);
            } catch (const EVeloraErro&) {
                // A refusal is read from the answer below. No answer at all: the invoice may have reached
                // the authority, and is issued later from the list, as in contingency.
                if (engine.WebServices().Enviar().cStat <= 0) {
                    transmitido = Q("CONTINGENCIA");
                    resultado = TResultadoEnvio::SemResposta;
                    throw;
                }
            }
            FCodigo = engine.WebServices().Enviar().cStat;
            FMotivo = engine.WebServices().Enviar().xMotivo;
            ConsultarSeDuplicada(engine, FCodigo, FMotivo);
            if (notas[0].Confirmada() || TVzNFe::CstatConfirmada(FCodigo)) {
                transmitido = Q("SIM");
                resultado = TResultadoEnvio::Autorizado;
            }
            // A refused invoice has no DANFE to hand over.
            if (resultado == TResultadoEnvio::Autorizado) notas[0].Imprimir();
        }
        Log(GModuloEmissao, Q("Transmitiu para o servidor da SEFAZ a Nota Fiscal Eletrônica ") +
                                NumeroSeisDigitos(nota.NotaFiscal));
    } catch (const EVeloraErro& e) {
        FCodigo = 0;
        FMotivo = e.Mensagem();
        if (resultado == TResultadoEnvio::SemResposta) {
            // The transport's own words are for the log; the clerk is told what became of the invoice.
            FMotivo =
                Q("A SEFAZ não respondeu: a NF-e ficou em contingência, sem confirmação. Reenvie-a mais "
                  "tarde em \"Consultar NF-e/NFC-e\".");
            RegistrarExcecao(Q("Emitir NF-e (4.0)"), FMotivo, e.Mensagem());
        }
    } catch (...) {
        Fechar(venda, concluida, transmitido, resultado);
        throw;
    }
    Fechar(venda, concluida, transmitido, resultado);
    // Only an authorised invoice goes to the customer.
    if (resultado == TResultadoEnvio::Autorizado)
        EnviarXMLNFePorEmail(
            {dadosVenda.Destinatario.Email, nota.NotaFiscal, engine.NotasFiscais()[0].NomeArq()}, engine,
            false);
    return resultado;
}

void TEmissaoNFe::Fechar(int venda, bool concluida, const QString& transmitido, TResultadoEnvio resultado) {
    TNotasFiscais& notas = FDados.VzNFe1.NotasFiscais();
    const bool emitida = resultado != TResultadoEnvio::Rejeitado;
    if (emitida)
        notas.GravarXML();
    else if (notas.Count() > 0 && !notas[0].XMLOriginal().isEmpty()) {
        // The engine may have saved it under the generated name while signing.
        QFile::remove(notas[0].CalcularNomeArquivoCompleto());
        notas[0].GravarXML(NomeNaoAutorizada(notas[0]));
    }
    // The answer and the conclusion of the sale (its stock written off) are one change.
    Transaction t(ConexaoSessao());
    GravarRetornoNFe(venda, transmitido);
    if (emitida && !concluida) Concluir(venda);
    t.Commit();
    MostrarStatusNFe({}, {}, false);
}
