#include "EmissaoNFe.h"

#include "nfe/issuing/BaseDados.h"
#include "nfe/issuing/NotaFiscal.h"
#include "nfe/issuing/ReservaEnvioNFe.h"
#include "nfe/issuing/RotinasNFe.h"
#include "nfe/issuing/VendaNFe.h"

#include "app/Global.h"
#include "app/Sistema.h"
#include "app/Usuario.h"
#include "business/sales/FaturasVenda.h"
#include "nfe/document/FuncoesFiscais.h"
#include "nfe/document/NFe.h"
#include "nfe/transmission/NotasFiscais.h"
#include "nfe/transmission/WebServices.h"
#include "nfe/transmission/webservices/NFeConsulta.h"
#include "nfe/transmission/webservices/NFeRecepcao.h"
#include "nfe/transmission/webservices/NFeRetRecepcao.h"
#include "platform/core/Excecoes.h"
#include "platform/core/Rotinas.h"
#include "platform/db/Connection.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Dataset.h"
#include "platform/ui/LogExcecao.h"
#include "platform/ui/Mensagens.h"

#include <QFile>
#include <QRegularExpression>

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

void Concluir(int venda) {
    ConexaoSessao().ExecSQL(
        Q("EXECUTE PROCEDURE SPNFE_PROCESSAR(:NEMPRESA, :NVENDA, :ACAO)"),
        {{Q("NEMPRESA"), EmpresaSessao()}, {Q("NVENDA"), venda}, {Q("ACAO"), Q("FECHAR")}});
}

// An invoice the authority has not confirmed is kept under a name that says so, never as a generated one.
QString NomeNaoAutorizada(const NotaFiscal& nota) {
    return nota.NumID() + Q("-nfe-nao-autorizada.xml");
}

const QString GOutroPosto =
    Q("Esta NF-e está sendo enviada por outro computador. Aguarde o fim desse envio e consulte a venda.");
const QString GJaAutorizada = Q("Esta NF-e já foi autorizada pela SEFAZ e não será enviada de novo.");

// What the clerk is told of an authorised invoice whose XML could not be kept.
QString TextoXMLNaoGravado(const QString& motivo) {
    return Q("NF-e autorizada, mas o XML não pôde ser gravado: ") + motivo;
}

// The invoice's file, named in the sale's row once it is written.
void GravarArquivoNaVenda(int venda, const QString& arquivo) {
    Params p = Chave(venda);
    p.ParamByName(Q("ARQUIVO")).SetAsString(arquivo);
    ConexaoSessao().ExecSQL(
        Q("UPDATE VENDAS SET NFE_ARQUIVO=:ARQUIVO WHERE CODIGO=:CODIGO AND EMPRESA=:EMPRESA"), p);
}

// Answer 539 names the key the authority holds for this number ("[chNFe:3519...]").
QString ChaveDaDuplicidade(const QString& motivo) {
    static const QRegularExpression chave(Q("chNFe\\s*:?\\s*(\\d{44})"));
    return chave.match(motivo).captured(1);
}

// The confirmed situation of a key, queried by the key alone, written to the sale's row (committed with the
// conclusion of the sale by the caller). The stored file is left as it is: it is the document the authority
// holds only when it carries that key.
void GravarSituacaoConsultada(TVzNFe& engine, int venda, const QString& chave) {
    const TNFeConsulta& c = engine.WebServices().Consulta();
    Params p = Chave(venda);
    p.ParamByName(Q("CHAVE")).SetAsString(chave);
    p.ParamByName(Q("PROTOCOLO")).SetAsString(c.Protocolo());
    p.ParamByName(Q("CODIGO_SITUACAO")).SetAsInteger(c.cStat());
    p.ParamByName(Q("SITUACAO"))
        .SetAsString(c.protNFe().xMotivo.isEmpty() ? c.XMotivo() : c.protNFe().xMotivo);
    ConexaoSessao().ExecSQL(
        Q("UPDATE VENDAS SET NFE_CHAVEACESSO=:CHAVE, NFE_RECIBO=:PROTOCOLO, NFE_PROTOCOLOUSO=:PROTOCOLO, "
          "NFE_SITUACAOCODIGO=:CODIGO_SITUACAO, NFE_SITUACAOSEFAZ=:SITUACAO, NFE_TRANSMITIDO='SIM' "
          "WHERE CODIGO=:CODIGO AND EMPRESA=:EMPRESA"),
        p);
}

// What the sale's row holds of its invoice now: the key it was given and the file kept.
struct TNotaGravada {
    QString Chave, Arquivo;
};

TNotaGravada LerNotaGravada(int venda) {
    const ResultSet r = ConexaoSessao().Query(
        Q("SELECT NFE_CHAVEACESSO, NFE_ARQUIVO FROM VENDAS WHERE CODIGO=:CODIGO AND EMPRESA=:EMPRESA"),
        Chave(venda));
    if (r.Linhas.empty()) return {};
    return {r.Linhas[0][0].toString().trimmed(), r.Linhas[0][1].toString().trimmed()};
}

// Whether the sale's stored file is the document of that key (a send before this one kept it).
bool ArquivoDaChave(int venda, const QString& chave) {
    const QString arquivo = LerNotaGravada(venda).Arquivo;
    QFile f(arquivo);
    return !arquivo.isEmpty() && f.open(QIODevice::ReadOnly) &&
           QString::fromUtf8(f.readAll()).contains(Q("Id=\"NFe") + chave + Q("\""));
}

// Whether the authority said what became of the invoice built here: its protocol, or the batch's final words.
bool Respondida(TVzNFe& engine, const NotaFiscal& nota) {
    return nota.NFe().procNFe.cStat > 0 || LoteRespondido(engine);
}

// An answer "duplicate" (204) means the invoice reached the authority before: its situation query gives the
// real code and reason (and attaches the authorisation to the loaded invoice). Any other answer stays.
void ConsultarSeDuplicada(TVzNFe& engine, int& codigo, QString& motivo) {
    if (codigo != 204) return;
    engine.Consultar();
    codigo = engine.WebServices().Consulta().cStat();
    motivo = engine.WebServices().Consulta().XMotivo();
}

} // namespace

bool LoteRespondido(TVzNFe& engine) {
    const int retorno = engine.WebServices().Retorno().cStat;
    if (retorno > 0) return retorno != 105;
    const int envio = engine.WebServices().Enviar().cStat;
    return envio > 0 && envio != 103;
}

void AvisarSemDocumento(TVzNFe& engine, int venda, const QString& chave) {
    if (!TVzNFe::CstatConfirmada(engine.WebServices().Consulta().cStat()) || ArquivoDaChave(venda, chave))
        return;
    MensagemAlerta(
        TextoXMLNaoGravado(Q("o documento autorizado não está neste computador (chave %1, protocolo %2).")
                               .arg(chave, engine.WebServices().Consulta().Protocolo())));
}

QString AcertarDuplicidade(TVzNFe& engine, int& codigo, QString& motivo) {
    const QString chave = codigo == 204   ? engine.NotasFiscais()[0].NumID()
                          : codigo == 539 ? ChaveDaDuplicidade(motivo)
                                          : QString();
    if (chave.isEmpty()) return {};
    if (codigo == 204) {
        // This very invoice reached the authority before: the query attaches its authorisation.
        try {
            ConsultarSeDuplicada(engine, codigo, motivo);
            return {};
        } catch (const EVeloraErro&) {
            // Answered, but for another text of this key (an earlier send of it, whose digest differs).
            if (engine.WebServices().Consulta().cStat() <= 0) throw;
        }
    }
    engine.Consultar(chave);
    const TNFeConsulta& c = engine.WebServices().Consulta();
    if (!TVzNFe::CstatConfirmada(c.cStat())) return {};
    codigo = c.cStat();
    motivo = c.protNFe().xMotivo.isEmpty() ? c.XMotivo() : c.protNFe().xMotivo;
    return chave;
}

TSemArquivosDoMotor::TSemArquivosDoMotor(TVzNFe& engine)
    : FArquivos(engine.Configuracoes().Arquivos()), FSalvar(FArquivos.Salvar) {
    FArquivos.Salvar = false;
}

TSemArquivosDoMotor::~TSemArquivosDoMotor() {
    FArquivos.Salvar = FSalvar;
}

TDesfechoEnvio RespostaDoEnvio(TVzNFe& engine, const NotaFiscal& nota) {
    const TProcNFe& proc = nota.NFe().procNFe;
    const TNFeRetRecepcao& ret = engine.WebServices().Retorno();
    const TNFeRecepcao& envio = engine.WebServices().Enviar();
    TDesfechoEnvio d;
    d.Codigo = proc.cStat > 0 ? proc.cStat : ret.cStat > 0 ? ret.cStat : envio.cStat;
    d.Motivo = proc.cStat > 0 ? proc.xMotivo : ret.cStat > 0 ? ret.xMotivo : envio.xMotivo;
    return d;
}

bool ReservarEnvioNFe(TReservaEnvioNFe& reserva, TVzNFe& engine, int venda, TDesfechoEnvio& desfecho) {
    switch (reserva.Tomar()) {
    case TReservaEnvioNFe::TSituacao::Tomada:
        return true;
    case TReservaEnvioNFe::TSituacao::OutroPosto:
        MensagemAlerta(GOutroPosto);
        return false;
    case TReservaEnvioNFe::TSituacao::Abandonada:
        break;
    }
    // The key is written before a batch leaves: without one, nothing of this sale reached the authority.
    const QString chave = LerNotaGravada(venda).Chave;
    if (ValidarChaveAcesso(chave)) {
        // Raises without an answer: the send stays the other seat's.
        engine.Consultar(chave);
        const TNFeConsulta& c = engine.WebServices().Consulta();
        if (TVzNFe::CstatConfirmada(c.cStat())) {
            // Taken only to be given back with the answer written.
            if (!reserva.Assumir()) {
                MensagemAlerta(GOutroPosto);
                return false;
            }
            Transaction t(ConexaoSessao());
            GravarSituacaoConsultada(engine, venda, chave);
            Concluir(venda);
            t.Commit();
            desfecho = {TResultadoEnvio::Autorizado, c.cStat(), c.XMotivo()};
            AvisarSemDocumento(engine, venda, chave);
            return false;
        }
    }
    if (reserva.Assumir()) return true;
    MensagemAlerta(GOutroPosto);
    return false;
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

bool GravarXMLRespondida(TNotasFiscais& notas, int venda, TResultadoEnvio resultado) {
    if (notas.Count() == 0) return false;
    // The answer is on the row whatever happens here: a failure is told as what it is, and the XML can be
    // saved again once the disk or folder is put right, without sending anything.
    for (;;) {
        try {
            notas.GravarXML();
            break;
        } catch (const EVeloraErro& e) {
            const QString motivo =
                resultado == TResultadoEnvio::Autorizado
                    ? TextoXMLNaoGravado(e.Mensagem())
                    : Q("NF-e em contingência, mas o XML não pôde ser gravado: ") + e.Mensagem();
            RegistrarExcecao(Q("Emitir NF-e (4.0)"), motivo);
            if (!MensagemConfirmacao(motivo + Q("\r\n\r\nCorrija a pasta ou libere espaço no disco e "
                                                "confirme para gravá-lo de novo. A NF-e não será "
                                                "enviada outra vez.")))
                return false;
        }
    }
    GravarArquivoNaVenda(venda, notas[0].NomeArq());
    return true;
}

void ImprimirDANFEAutorizada(NotaFiscal& nota) {
    try {
        nota.Imprimir();
    } catch (const EVeloraErro& e) {
        RegistrarExcecao(Q("Emitir NF-e (4.0)"), e.Mensagem());
        MensagemAlerta(Q("NF-e autorizada, mas o DANFE não pôde ser impresso: ") + e.Mensagem());
    }
}

int TomarNumeroNotaFiscal(Connection& con, int empresa, int venda) {
    const Params chave{{Q("CODIGO"), venda}, {Q("EMPRESA"), empresa}};
    int numero = 0;
    // Two seats asking at once: the second waits for the first's commit, and tries again on a conflict.
    RepetirEmConflito([&] {
        Transaction t(con);
        // The sale's row is held first, so one sale is never numbered twice either.
        const QVariant atual = con.QueryValue(
            Q("SELECT COALESCE(NOTAFISCAL, 0) FROM VENDAS WHERE CODIGO=:CODIGO AND EMPRESA=:EMPRESA "
              "WITH LOCK"),
            chave);
        if (!atual.isValid() || atual.toInt() > 0) return;
        const int tomado =
            con.QueryValue(Q("UPDATE CONFIG_PARAMETROS SET NFE_SEQUENCIA=COALESCE(NFE_SEQUENCIA, 0)+1 "
                             "WHERE EMPRESA=:EMPRESA RETURNING NFE_SEQUENCIA"),
                           {{Q("EMPRESA"), empresa}})
                .toInt();
        if (tomado <= 0) throw EVeloraErro(Q("Parâmetros da empresa não encontrados para numerar a NF-e."));
        Params p = chave;
        p.ParamByName(Q("NOTAFISCAL")).SetAsInteger(tomado);
        con.ExecSQL(Q("UPDATE VENDAS SET NOTAFISCAL=:NOTAFISCAL WHERE CODIGO=:CODIGO AND EMPRESA=:EMPRESA"),
                    p);
        t.Commit();
        numero = tomado;
    });
    return numero;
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
    Params p = Chave(venda);
    p.ParamByName(Q("SITUACAO")).SetAsString(FMotivo);
    p.ParamByName(Q("CODIGO_SITUACAO")).SetAsInteger(FCodigo);
    p.ParamByName(Q("TRANSMITIDO")).SetAsString(transmitido);
    QString colunas = Q("NFE_SITUACAOSEFAZ=:SITUACAO, NFE_SITUACAOCODIGO=:CODIGO_SITUACAO, "
                        "NFE_TRANSMITIDO=:TRANSMITIDO");
    if (notas.Count() > 0) {
        const NotaFiscal& nota = notas[0];
        const TProcNFe& proc = nota.NFe().procNFe;
        if (proc.cStat > 0) {
            p.ParamByName(Q("SITUACAO")).SetAsString(proc.xMotivo);
            p.ParamByName(Q("CODIGO_SITUACAO")).SetAsInteger(proc.cStat);
        }
        p.ParamByName(Q("CHAVE")).SetAsString(proc.chNFe.isEmpty() ? nota.NumID() : proc.chNFe);
        p.ParamByName(Q("RECIBO")).SetAsString(proc.nProt);
        p.ParamByName(Q("CERTIFICADO"))
            .SetAsString(FDados.VzNFe1.Configuracoes().Certificados().NumeroSerie());
        p.ParamByName(Q("ASSINADO")).SetAsString(FAssinada ? Q("SIM") : Q("NAO"));
        p.ParamByName(Q("VALIDADO")).SetAsString(FValidada ? Q("SIM") : Q("NAO"));
        // The file is named once it is written (GravarXMLDaNota).
        colunas += Q(", NFE_ARQUIVO=NULL, NFE_CHAVEACESSO=:CHAVE, NFE_RECIBO=:RECIBO, "
                     "NFE_CERTIFICADO=:CERTIFICADO, NFE_ASSINADO=:ASSINADO, NFE_VALIDADO=:VALIDADO");
    }
    ConexaoSessao().ExecSQL(Q("UPDATE VENDAS SET %1 WHERE CODIGO=:CODIGO AND EMPRESA=:EMPRESA").arg(colunas),
                            p);
}

TResultadoEnvio TEmissaoNFe::EnviarNFe(int venda) {
    FCodigo = 0;
    FMotivo.clear();
    FValidada = false;
    FAssinada = false;
    FChaveConsultada.clear();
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
    // One send per sale, whatever the seat: taken on the sale's row, given back however this one ends.
    TReservaEnvioNFe reserva(ConexaoSessao(), EmpresaSessao(), venda);
    TDesfechoEnvio consultada;
    if (!ReservarEnvioNFe(reserva, engine, venda, consultada)) {
        FCodigo = consultada.Codigo;
        FMotivo = consultada.Motivo;
        return consultada.Resultado;
    }
    // The row as the seat that sent before may have left it.
    TNotaFiscal::Carregar(venda, nota);
    if (nota.NFeTransmitido == Q("SIM")) {
        MensagemAlerta(GJaAutorizada);
        return TResultadoEnvio::Recusado;
    }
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
            // The key is the sale's before the batch leaves: every later send of this number is this
            // invoice to the authority, never a second one.
            ConexaoSessao().ExecSQL(
                Q("UPDATE VENDAS SET NFE_CHAVEACESSO=:CHAVE WHERE CODIGO=:CODIGO AND EMPRESA=:EMPRESA"),
                {{Q("CHAVE"), notas[0].NumID()}, {Q("CODIGO"), venda}, {Q("EMPRESA"), EmpresaSessao()}});
            TSemArquivosDoMotor semArquivos(engine);
            try {
                engine.EnviarAssinadas(GerarNumeroLote(), true, false);
            } catch (const EVeloraErro&) {
                // A refusal is read from the answer below. No answer at all: the invoice may have reached
                // the authority, and is issued later from the list, as in contingency.
                if (!Respondida(engine, notas[0])) {
                    transmitido = Q("CONTINGENCIA");
                    resultado = TResultadoEnvio::SemResposta;
                    throw;
                }
            }
            const TDesfechoEnvio resposta = RespostaDoEnvio(engine, notas[0]);
            FCodigo = resposta.Codigo;
            FMotivo = resposta.Motivo;
            // A duplicate may be an invoice the authority holds: until its situation is known it stays as
            // one sent without confirmation.
            const bool duplicada = FCodigo == 204 || FCodigo == 539;
            if (duplicada) {
                transmitido = Q("CONTINGENCIA");
                resultado = TResultadoEnvio::SemResposta;
            }
            FChaveConsultada = AcertarDuplicidade(engine, FCodigo, FMotivo);
            const bool confirmada = FChaveConsultada.isEmpty() && notas.Count() > 0 && notas[0].Confirmada();
            if (confirmada || TVzNFe::CstatConfirmada(FCodigo)) {
                transmitido = Q("SIM");
                resultado = TResultadoEnvio::Autorizado;
            } else if (duplicada) {
                transmitido = Q("NAO");
                resultado = TResultadoEnvio::Rejeitado;
            }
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
        } else {
            // Building, signing, the schema or the local rules refused it.
            RegistrarExcecao(Q("Emitir NF-e (4.0)"), FMotivo);
        }
    } catch (...) {
        Fechar(venda, concluida, transmitido, resultado);
        throw;
    }
    Fechar(venda, concluida, transmitido, resultado);
    if (resultado == TResultadoEnvio::Autorizado && FChaveConsultada.isEmpty())
        EntregarAutorizada(nota, dadosVenda.Destinatario.Email);
    return resultado;
}

void TEmissaoNFe::Fechar(int venda, bool concluida, const QString& transmitido, TResultadoEnvio resultado) {
    const bool emitida = resultado != TResultadoEnvio::Rejeitado;
    {
        // The answer and the conclusion of the sale (its stock written off) are one change, made before any
        // file is written.
        Transaction t(ConexaoSessao());
        if (FChaveConsultada.isEmpty())
            GravarRetornoNFe(venda, transmitido);
        else
            GravarSituacaoConsultada(FDados.VzNFe1, venda, FChaveConsultada);
        if (emitida && !concluida) Concluir(venda);
        t.Commit();
    }
    MostrarStatusNFe({}, {}, false);
    if (FChaveConsultada.isEmpty())
        GravarXMLDaNota(venda, resultado);
    else
        AvisarSemDocumento(FDados.VzNFe1, venda, FChaveConsultada);
}

void TEmissaoNFe::GravarXMLDaNota(int venda, TResultadoEnvio resultado) {
    TNotasFiscais& notas = FDados.VzNFe1.NotasFiscais();
    if (notas.Count() == 0 || notas[0].XMLOriginal().isEmpty()) return;
    if (resultado != TResultadoEnvio::Rejeitado) {
        GravarXMLRespondida(notas, venda, resultado);
        return;
    }
    NotaFiscal& nota = notas[0];
    // The engine may have saved it under the generated name while signing.
    QFile::remove(nota.CalcularNomeArquivoCompleto());
    nota.GravarXML(NomeNaoAutorizada(nota));
    GravarArquivoNaVenda(venda, nota.NomeArq());
}

void TEmissaoNFe::EntregarAutorizada(const TCabecalhoNotaFiscal& nota, const QString& email) {
    TVzNFe& engine = FDados.VzNFe1;
    if (engine.NotasFiscais().Count() == 0) return;
    ImprimirDANFEAutorizada(engine.NotasFiscais()[0]);
    try {
        EnviarXMLNFePorEmail({email, nota.NotaFiscal, engine.NotasFiscais()[0].NomeArq()}, engine, false);
    } catch (const EVeloraErro& e) {
        RegistrarExcecao(Q("Emitir NF-e (4.0)"), e.Mensagem());
        MensagemAlerta(Q("NF-e autorizada, mas o e-mail não pôde ser enviado: ") + e.Mensagem());
    }
}
