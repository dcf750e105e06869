#include "NotasEmitidas.h"

#include "nfe/document/FuncoesFiscais.h"
#include "nfe/issuing/BaseDados.h"
#include "nfe/issuing/EmissaoNFe.h"
#include "nfe/issuing/EnvioNFe.h"
#include "nfe/issuing/NotaFiscal.h"
#include "nfe/issuing/ReservaEnvioNFe.h"
#include "nfe/issuing/RotinasNFe.h"

#include "app/Global.h"
#include "app/Parametros.h"
#include "app/Sistema.h"
#include "app/Usuario.h"
#include "business/finance/ConsultasFinanceiro.h"
#include "business/sales/GeracaoParcelas.h"
#include "business/sales/VendaExpressa.h"
#include "nfe/document/NFe.h"
#include "nfe/transmission/NotasFiscais.h"
#include "nfe/transmission/WebServices.h"
#include "nfe/transmission/webservices/EventoNFe.h"
#include "nfe/transmission/webservices/NFeConsulta.h"
#include "nfe/transmission/webservices/NFeInutilizacao.h"
#include "nfe/transmission/webservices/NFeRetRecepcao.h"
#include "platform/core/Excecoes.h"
#include "platform/core/Rotinas.h"
#include "platform/core/Texto.h"
#include "platform/core/Validador.h"
#include "platform/db/Connection.h"
#include "platform/ui/LogExcecao.h"
#include "platform/ui/Mensagens.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace {

QString Q(const char* s) {
    return QString::fromUtf8(s);
}

const QString GModuloEmissao = Q("Processamento de Nota Fiscal Eletrônica");

void Log(const QString& modulo, const QString& texto) {
    if (GUsuario) GUsuario->LogUsuario(modulo, texto);
}

QString NomeUsuario() {
    return GUsuario ? GUsuario->Nome() : QString();
}

// The status window closed whatever happens.
class TJanelaStatus {
public:
    TJanelaStatus(const QString& titulo, const QString& texto) { MostrarStatusNFe(titulo, texto, true); }
    ~TJanelaStatus() { MostrarStatusNFe({}, {}, false); }
};

// The batch number as a 32-bit integer; 1 when it does not fit.
int IdLote() {
    bool ok = false;
    const int id = GerarNumeroLote().toInt(&ok);
    return ok ? id : 1;
}

bool EhNFCe(const TNotaEmitida& nota) {
    return nota.TipoNF.trimmed().toUpper() == Q("NFCE");
}

// For one action on an NFC-e row the engine prints through the receipt printer and speaks model 65;
// afterwards, however the action ends, the data module's DANFE printer and the model it had come back.
class TImpressoraDaNota {
public:
    TImpressoraDaNota(TBaseDados& dados, TVzNFeDANFCeFortes& nfce, bool ehNFCe, bool modelo)
        : FDados(dados), FModelo(dados.VzNFe1.Configuracoes().Geral().ModeloDF()) {
        if (!ehNFCe) return;
        FDados.VzNFe1.SetDANFE(&nfce);
        if (modelo) FDados.VzNFe1.Configuracoes().Geral().SetModeloDF(moNFCe);
    }
    ~TImpressoraDaNota() {
        FDados.VzNFe1.SetDANFE(FDados.DANFE_FortesReport.get());
        FDados.VzNFe1.Configuracoes().Geral().SetModeloDF(FModelo);
    }
    TImpressoraDaNota(const TImpressoraDaNota&) = delete;
    TImpressoraDaNota& operator=(const TImpressoraDaNota&) = delete;

private:
    TBaseDados& FDados;
    TdfModeloDF FModelo;
};

// Whether the sale's number, series and model are among those the authority voided.
bool NaFaixaInutilizada(int venda, const TNFeInutilizacao& inut) {
    const ResultSet r = ConexaoSessao().Query(Q("SELECT COALESCE(NOTAFISCAL, 0), MODELO, SERIE FROM VENDAS "
                                                "WHERE CODIGO=:CODIGO AND EMPRESA=:EMPRESA"),
                                              {{Q("CODIGO"), venda}, {Q("EMPRESA"), EmpresaSessao()}});
    if (r.Linhas.empty()) return false;
    // Model and series are the row's text.
    const auto igual = [](const QVariant& texto, int valor) {
        bool ok = false;
        const int lido = texto.toString().trimmed().toInt(&ok);
        return ok && lido == valor;
    };
    const auto& l = r.Linhas[0];
    return l[0].toInt() >= inut.NumeroInicial && l[0].toInt() <= inut.NumeroFinal &&
           igual(l[1], inut.Modelo) && igual(l[2], inut.Serie);
}

// Takes the sale for an event that changes it: refused (told, with the text given) while another seat sends
// it; a send left by a seat that ended is taken over.
bool TomarParaEvento(TReservaEnvioNFe& reserva, const QString& recusa = TextoEnvioEmOutroPosto()) {
    const TReservaEnvioNFe::TSituacao situacao = reserva.Tomar();
    if (situacao == TReservaEnvioNFe::TSituacao::Tomada ||
        (situacao == TReservaEnvioNFe::TSituacao::Abandonada && reserva.Assumir()))
        return true;
    MensagemAlerta(recusa);
    return false;
}

// What the clerk is told of an invoice cancelled (N, its number as the log writes it) with the answer's code
// and reason: a cancellation registered out of time (155) is one all the same.
QString TextoCancelada(const QString& n, int codigo, const QString& motivo) {
    return Q("Nota Fiscal ") + n + Q(" cancelada com sucesso.") +
           (codigo == 155 ? Q("\r\n\r\nA SEFAZ registrou o cancelamento fora do prazo: %1 - %2.")
                                .arg(codigo)
                                .arg(motivo)
                          : QString());
}

// The authority takes an invoice's correction letters numbered 1 to 20 (the CC-e's nSeqEvento).
constexpr int GMaximoCartas = 20;

QString TextoCartasEsgotadas() {
    return Q("A SEFAZ já registrou %1 Cartas de Correção desta NF-e, o máximo que ela aceita: não é possível "
             "enviar outra.")
        .arg(GMaximoCartas);
}

// An event of the type that the engine's last situation query found registered for its key (135, or for a
// cancellation out of time 155), the one of the highest sequence: its answer and the processed event the
// authority keeps. Null when none.
struct TEventoRegistrado {
    const TRetEventoNFe* Processado = nullptr;
    const TRetInfEvento* Resposta = nullptr;
};

TEventoRegistrado EventoDaSituacao(const TNFeConsulta& c, TdfTpEvento tipo) {
    TEventoRegistrado achado;
    for (int i = 0; i < c.procEventoNFe().Count(); ++i) {
        const TRetEventoNFe& evento = c.procEventoNFe().Items(i).RetEventoNFe;
        for (int j = 0; j < evento.retEvento.Count(); ++j) {
            const TRetInfEvento& r = evento.retEvento.Items(j).RetInfEvento;
            if (r.tpEvento == tipo && (r.cStat == 135 || r.cStat == 155) &&
                (!achado.Resposta || r.nSeqEvento > achado.Resposta->nSeqEvento))
                achado = {&evento, &r};
        }
    }
    return achado;
}

// The sale's row says that a correction letter was sent (once, whatever their number) and keeps the highest
// sequence the authority registered: never lowered, so two records stand in whatever order they come.
void RegistrarCartaDeCorrecao(int venda, int sequencia) {
    AlterarRegistro(
        ConexaoSessao(),
        Q("UPDATE VENDAS SET NFE_CCE_SEQUENCIA=MAXVALUE(COALESCE(NFE_CCE_SEQUENCIA, 0), "
          "CAST(:SEQ AS INTEGER)), NFE_SITUACAOSEFAZ=IIF(COALESCE(NFE_SITUACAOSEFAZ, '') CONTAINING "
          "'[Carta de Correção Enviada]', NFE_SITUACAOSEFAZ, COALESCE(NFE_SITUACAOSEFAZ, '') || "
          "' [Carta de Correção Enviada]') WHERE CODIGO=:CODIGO AND EMPRESA=:EMPRESA"),
        {{Q("SEQ"), sequencia}, {Q("CODIGO"), venda}, {Q("EMPRESA"), EmpresaSessao()}}, Q("a venda %1"),
        venda);
}

} // namespace

QString RecusaJustificativa(const TPedidoJustificativa& pedido) {
    if (pedido.Tipo == TTipoJustificativa::Inutilizacao && pedido.NumeroFinal < pedido.NumeroInicial)
        return Q("Numero e inicial é maior que numero final.");
    if (pedido.Texto.trimmed().size() > 15) return {};
    switch (pedido.Tipo) {
    case TTipoJustificativa::Cancelamento:
        return Q("Escreva uma justificativa válida para o cancelamento da Nota Fiscal.\r\n\r\nO minimo é 16 "
                 "caracteres.");
    case TTipoJustificativa::CartaCorrecao:
        return Q(
            "Escreva uma justificativa válida para a Carta de Correção.\r\n\r\nO minimo é 16 caracteres.");
    case TTipoJustificativa::Inutilizacao:
        break;
    }
    return Q("Escreva uma justificativa válida para a Inutilização.\r\n\r\nO minimo é 16 caracteres.");
}

TNotasEmitidas::TNotasEmitidas(TBaseDados& dados) : FDados(dados) {
    TVzNFeDANFCeFortes& r = VzNFeDANFCeFortes1;
    r.MostraSetup = true;
    r.UsaSeparadorPathPDF = true;
    r.MargemInferior = 0.8;
    r.MargemSuperior = 0.8;
    r.MargemEsquerda = 0.6;
    r.MargemDireita = 0.51;
    r.CasasDecimais.SetqCom(2);
    r.CasasDecimais.SetvUnCom(2);
    r.CasasDecimais.MaskqCom = Q(",0.00");
    r.CasasDecimais.MaskvUnCom = Q(",0.00");
    r.SetTipoDANFE(tiNFCe);
    r.ExibeTotalTributosItem = true;
    r.ImprimeQRCodeLateral = true;
    r.FormularioContinuo = true;
    r.FonteLinhaItem = QFont(Q("Lucida Console"));
    r.FonteLinhaItem.setPixelSize(9);
}

QString TNotasEmitidas::SQLLista() {
    return Q("SELECT FIRST 100 * FROM VENDAS WHERE EMPRESA=:EMPRESA ORDER BY EMISSAO DESC, NOTAFISCAL DESC");
}

bool TNotasEmitidas::VerificarArquivoXML(int venda, TNotaEmitida& nota) {
    const ResultSet rs = ConexaoSessao().Query(
        Q("SELECT CODIGO, COALESCE(NOTAFISCAL, 0), NFE_ARQUIVO, NFE_TRANSMITIDO, OPERACAO, TIPONF, "
          "NFE_SITUACAOSEFAZ, NFE_PROTOCOLOUSO, NFE_RECIBO, NFE_CHAVEACESSO, COALESCE(NFE_CCE_SEQUENCIA, 0) "
          "FROM VENDAS WHERE CODIGO=:CODIGO AND EMPRESA=:EMPRESA"),
        {{Q("CODIGO"), venda}, {Q("EMPRESA"), EmpresaSessao()}});
    if (rs.Linhas.empty()) return false;
    const auto& l = rs.Linhas[0];
    nota.Codigo = l[0].toInt();
    nota.NotaFiscal = l[1].toInt();
    nota.Arquivo = l[2].toString().trimmed();
    nota.Transmitido = l[3].toString();
    nota.Operacao = l[4].toString();
    nota.TipoNF = l[5].toString();
    nota.SituacaoSefaz = l[6].toString();
    nota.ProtocoloUso = l[7].toString();
    nota.Recibo = l[8].toString();
    nota.Chave = l[9].toString();
    nota.SequenciaCCe = l[10].toInt();
    return ArquivoXMLEncontrado(nota.Arquivo);
}

void TNotasEmitidas::CarregarXML(const TNotaEmitida& nota) {
    FDados.VzNFe1.NotasFiscais().Clear();
    FDados.VzNFe1.NotasFiscais().LoadFromFile(nota.Arquivo);
}

void TNotasEmitidas::ImprimirDANFE(int venda) {
    TOperacaoSefaz operacao(FDados);
    if (!operacao.Iniciada()) return;
    TNotaEmitida nota;
    if (!VerificarArquivoXML(venda, nota)) return;
    FDados.SetGerarDANFE();
    {
        TImpressoraDaNota impressora(FDados, VzNFeDANFCeFortes1, EhNFCe(nota), false);
        CarregarXML(nota);
        FDados.prcDANFELogo();
        NotaFiscal& n = FDados.VzNFe1.NotasFiscais()[0];
        // What the stored XML may lack comes from the row.
        if (n.NFe().procNFe.nProt.isEmpty()) n.NFe().procNFe.nProt = nota.ProtocoloUso;
        n.Imprimir();
    }
    ConexaoSessao().ExecSQL(
        Q("UPDATE VENDAS SET NFE_DANFEIMPRESSA='SIM' WHERE CODIGO=:CODIGO AND EMPRESA=:EMPRESA"),
        {{Q("CODIGO"), venda}, {Q("EMPRESA"), EmpresaSessao()}});
    Log(GModuloEmissao, Q("Imprimiu DANFE da Nota Fiscal Eletrônica ") + NumeroSeisDigitos(nota.NotaFiscal));
}

void TNotasEmitidas::AplicarConfiguracoes() {
    FDados.SetGerarDANFE();
    FDados.SetCertificados();
}

QStringList TNotasEmitidas::ConsultarSituacaoSEFAZ(int venda) {
    TOperacaoSefaz operacao(FDados);
    if (!operacao.Iniciada()) return {};
    AplicarConfiguracoes();
    return Situacao(venda);
}

QStringList TNotasEmitidas::Situacao(int venda) {
    TNotaEmitida nota;
    if (!VerificarArquivoXML(venda, nota)) return {};
    CarregarXML(nota);
    {
        // The stored file is the row's business: written below only when it lacks the authorisation. The
        // authority may hold another text of the key than the row's file (one sent before it).
        TSemArquivosDoMotor semArquivos(FDados.VzNFe1);
        ConsultarCarregada(FDados.VzNFe1);
    }
    const TNFeConsulta& c = FDados.VzNFe1.WebServices().Consulta();
    const QStringList linhas{QString(),
                             Q("SITUAÇÃO DA NOTA FICAL NA SEFAZ:"),
                             Q("Chave............: ") + c.NFeChave(),
                             Q("Protocolo........: ") + c.Protocolo(),
                             Q("Código Retorno...: ") + QString::number(c.cStat()),
                             Q("Situação.........: ") + c.XMotivo()};
    // An authorisation the row does not hold yet (its answer lost, or its XML not saved) is settled: the row
    // takes it, and the stored text, with the authorisation attached, is saved and named in the row. Any
    // other word about the key (cancelled, unknown) frees a send whose answer was never recorded; the clerk
    // is told when the sale stays held.
    if (AssentarSituacao(FDados.VzNFe1, venda, QString(c.NFeChave()))) {
        // A denial the row records now is told: the number is spent, and the sale freed.
        if (TVzNFe::CstatDenegada(c.cStat()) && nota.Transmitido.trimmed() != Q("DENEGADA"))
            MensagemAlerta(TextoNFeDenegada(c.cStat(), c.XMotivo()));
    } else {
        switch (LiberarSemResposta(FDados.VzNFe1, venda, c.NFeChave())) {
        case TRetencaoEnvio::SemPalavra:
            MensagemAlerta(TextoSemPalavraDaSefaz(c.cStat(), c.XMotivo()));
            break;
        case TRetencaoEnvio::OutroPosto:
            MensagemAlerta(TextoEnvioEmOutroPosto());
            break;
        case TRetencaoEnvio::Livre:
            break;
        }
    }
    // So is a correction letter whose answer was lost: the sale's next letter goes after it.
    AssentarCartaDaSituacao(venda, nota);
    // A cancellation the authority registered whose row could not be written is registered now: only on a
    // row that holds the authorisation of the key, so the cancellation is of its own invoice (a row may hold
    // the key of another invoice, which its send met as a duplicate).
    if (TVzNFe::CstatCancelada(c.cStat()) && nota.Operacao.trimmed() != Q("C") &&
        nota.Transmitido.trimmed() == Q("SIM") && nota.Chave.trimmed() == c.NFeChave())
        RegistrarCancelamentoDaSituacao(venda, nota);
    if (MostrarSituacao) MostrarSituacao(linhas);
    Log(GModuloEmissao,
        Q("Verificou na SEFAZ situação da Nota Fiscal Eletrônica ") + NumeroSeisDigitos(nota.NotaFiscal));
    return linhas;
}

void TNotasEmitidas::RegistrarCancelamentoDaSituacao(int venda, const TNotaEmitida& nota) {
    const TEventoRegistrado cancelamento =
        EventoDaSituacao(FDados.VzNFe1.WebServices().Consulta(), teCancelamento);
    if (!cancelamento.Resposta) return;
    const TRetInfEvento& r = *cancelamento.Resposta;
    // The sale is reopened: taken as the cancellation takes it. While another seat holds it (recording this
    // very cancellation, as a rule) that seat records it; the situation is shown all the same.
    TReservaEnvioNFe reserva(ConexaoSessao(), EmpresaSessao(), venda);
    if (!TomarParaEvento(reserva, Q("Outro computador está registrando um evento desta NF-e. Aguarde o "
                                    "fim desse registro e consulte a venda.")))
        return;
    const QStringList mantidas = RegistrarCancelamento(venda, r.cStat, r.nProt, r.xMotivo, NomeUsuario());
    SalvarEventoDaSituacao(*cancelamento.Processado);
    const QString n = NumeroSeisDigitos(nota.NotaFiscal);
    MensagemInformacao(TextoCancelada(n, r.cStat, r.xMotivo));
    AvisarParcelasMantidas(mantidas, Q("cancelada"));
    Log(GModuloEmissao, Q("Cancelou a Nota Fiscal Eletrônica ") + n);
}

int TNotasEmitidas::AssentarCartaDaSituacao(int venda, const TNotaEmitida& nota) {
    TNFeConsulta& c = FDados.VzNFe1.WebServices().Consulta();
    // Only of the invoice the row holds the authorisation of (it may hold the key of another), and not once
    // cancelled: letters are of an invoice in force.
    if (nota.Operacao.trimmed() == Q("C") || nota.Transmitido.trimmed() != Q("SIM") ||
        nota.Chave.trimmed() != c.NFeChave())
        return 0;
    const TEventoRegistrado ultima = EventoDaSituacao(c, teCCe);
    const int sequencia = ultima.Resposta ? ultima.Resposta->nSeqEvento : 0;
    if (sequencia <= nota.SequenciaCCe) return sequencia;
    RegistrarCartaDeCorrecao(venda, sequencia);
    // Its answer never reached this program, nor did its file: kept now, named as a sent letter's.
    SalvarEventoDaSituacao(*ultima.Processado);
    return sequencia;
}

void TNotasEmitidas::SalvarEventoDaSituacao(const TRetEventoNFe& evento) {
    if (!FDados.VzNFe1.Configuracoes().Arquivos().Salvar) return;
    try {
        FDados.VzNFe1.WebServices().Consulta().SalvarEventos(evento.XML);
    } catch (const EVeloraErro& e) {
        RegistrarExcecao(Q("Consultar NF-e/NFC-e"), e.Mensagem());
    }
}

void TNotasEmitidas::EnviarPorEmail(int venda) {
    TOperacaoSefaz operacao(FDados);
    if (!operacao.Iniciada()) return;
    TNotaEmitida nota;
    if (!VerificarArquivoXML(venda, nota)) return;
    FDados.SetGerarDANFE();
    EnviarXMLNFePorEmail(venda, FDados.VzNFe1, true);
}

bool TNotasEmitidas::PodeReenviar(int venda, TNotaEmitida& nota) {
    if (!VerificarArquivoXML(venda, nota) || TNotaFiscal::Encerrada(nota.Operacao, nota.Transmitido))
        return false;
    if (nota.Transmitido.trimmed() != Q("SIM")) return true;
    MensagemAlerta(TextoJaAutorizada());
    return false;
}

TDesfechoEnvio TNotasEmitidas::Reenviar(int venda) {
    TOperacaoSefaz operacao(FDados);
    if (!operacao.Iniciada()) return {};
    TDesfechoEnvio desfecho;
    TNotaEmitida nota;
    if (!PodeReenviar(venda, nota)) return desfecho;
    if (!MensagemConfirmacao(Q("Deseja enviar essa ") + nota.TipoNF + Q(" ?"))) return desfecho;
    // A refused text is no invoice, and the sale may have changed since it was stored: the NF-e is built anew
    // from the sale as it stands, as "Enviar NF-e" builds it.
    if (nota.Transmitido.trimmed() == Q("NAO") && !EhNFCe(nota)) {
        TEmissaoNFe emissao(FDados);
        desfecho.Resultado = emissao.Enviar(venda);
        desfecho.Codigo = emissao.CodigoRetorno();
        desfecho.Motivo = emissao.MotivoRetorno();
        return desfecho;
    }
    std::optional<TJanelaStatus> status(std::in_place,
                                        Q("Enviando NF-e: ") + NumeroSeisDigitos(nota.NotaFiscal),
                                        Q("Aguarde... transmitindo NF-e"));
    AplicarConfiguracoes();
    if (!ConferirCertificado(FDados.VzNFe1)) return desfecho;
    // One send per sale, whatever the seat.
    TReservaEnvioNFe reserva(ConexaoSessao(), EmpresaSessao(), venda);
    if (!ReservarEnvioNFe(reserva, FDados.VzNFe1, venda, desfecho)) return desfecho;
    // The row as it is under the claim: a cancellation, voiding or authorisation that came meanwhile stands.
    if (!PodeReenviar(venda, nota)) return desfecho;
    const bool nfce = EhNFCe(nota);
    TImpressoraDaNota impressora(FDados, VzNFeDANFCeFortes1, nfce, true);
    TVzNFe& engine = FDados.VzNFe1;
    CarregarXML(nota);
    const auto registrar = [&] {
        Log(GModuloEmissao, Q("Transmitiu para o servidor da SEFAZ a Nota Fiscal Eletrônica ") +
                                NumeroSeisDigitos(nota.NotaFiscal));
    };
    if (FDados.Contigencia()) {
        NotaFiscal& n = engine.NotasFiscais()[0];
        engine.Configuracoes().Geral().FormaEmissao = teOffLine;
        engine.NotasFiscais().Assinar();
        engine.NotasFiscais().Validar();
        engine.NotasFiscais().Imprimir();
        const QString transmitido = n.Confirmada() ? Q("SIM") : nfce ? Q("OFFLINE") : Q("CONTINGENCIA");
        AlterarRegistro(ConexaoSessao(),
                        Q("UPDATE VENDAS SET NFE_CERTIFICADO=:CERTIFICADO, NFE_ARQUIVO=:ARQUIVO, "
                          "NFE_ASSINADO='SIM', NFE_VALIDADO='SIM', NFE_TRANSMITIDO=:TRANSMITIDO WHERE "
                          "CODIGO=:CODIGO AND EMPRESA=:EMPRESA"),
                        {{Q("CERTIFICADO"), engine.Configuracoes().Certificados().NumeroSerie()},
                         {Q("ARQUIVO"), n.NomeArq().isEmpty() ? nota.Arquivo : n.NomeArq()},
                         {Q("TRANSMITIDO"), transmitido},
                         {Q("CODIGO"), venda},
                         {Q("EMPRESA"), EmpresaSessao()}},
                        Q("a venda %1"), venda);
        registrar();
        desfecho.Resultado = TResultadoEnvio::Contingencia;
        return desfecho;
    }
    // Signed and validated once, then the very text is sent. A failure is returned with its text and the
    // row keeps what it had: the invoice was never sent.
    TEnvioNFe envio(engine, venda, TOrigemEnvio::Reenvio);
    if (!envio.AssinarEGuardar()) return envio.Desfecho();
    const TChaveDeContingencia chaveDoDANFE(venda);
    // One invoice: its answer is asked for at once, as for "Enviar NF-e".
    envio.Enviar(GerarNumeroLote(), true);
    // The answer is on the row before any file: the authorised document is then saved over its file and
    // printed, each failure told as what it is. One the authority holds under another key is settled by
    // that key's situation.
    envio.Gravar();
    chaveDoDANFE.Avisar();
    registrar();
    status.reset();
    desfecho = envio.Desfecho();
    if (desfecho.Resultado == TResultadoEnvio::Autorizado && envio.Consultada().isEmpty() && engine.DANFE() &&
        engine.NotasFiscais().Count() > 0)
        ImprimirDANFEAutorizada(engine.NotasFiscais()[0]);
    return desfecho;
}

bool TNotasEmitidas::Justificativa(TPedidoJustificativa& pedido) {
    const ResultSet rs = ConexaoSessao().Query(
        Q("SELECT CANCELAMENTO_DATA, CANCELAMENTO_USUARIO FROM VENDAS WHERE CODIGO=:CODIGO AND "
          "EMPRESA=:EMPRESA"),
        {{Q("CODIGO"), pedido.Venda}, {Q("EMPRESA"), EmpresaSessao()}});
    if (!rs.Linhas.empty()) {
        pedido.Data = rs.Linhas[0][0].toDateTime();
        pedido.Usuario = rs.Linhas[0][1].toString();
    }
    if (!PedirJustificativa || !PedirJustificativa(pedido)) return false;
    ConexaoSessao().ExecSQL(
        Q("UPDATE VENDAS SET CANCELAMENTO_MOTIVO=:MOTIVO WHERE CODIGO=:CODIGO AND EMPRESA=:EMPRESA"),
        {{Q("MOTIVO"), pedido.Texto}, {Q("CODIGO"), pedido.Venda}, {Q("EMPRESA"), EmpresaSessao()}});
    return RecusaJustificativa(pedido).isEmpty();
}

TNotasEmitidas::TRespostaEvento TNotasEmitidas::EnviarEvento(bool cancelamento, const QString& texto,
                                                             int sequencia) {
    TVzNFe& engine = FDados.VzNFe1;
    NotaFiscal& n = engine.NotasFiscais()[0];
    engine.EventoNFe().Evento.Clear();
    TInfEvento& e = engine.EventoNFe().Evento.New().InfEvento;
    e.CNPJ = GParametros ? Validador::DocumentoLimpo(GParametros->Empresa.CNPJ) : QString();
    e.dhEvento = QDateTime::currentDateTime();
    e.chNFe = n.NumID();
    e.nSeqEvento = sequencia;
    if (cancelamento) {
        e.tpEvento = teCancelamento;
        e.detEvento.nProt = n.NFe().procNFe.nProt;
        e.detEvento.xJust = texto;
    } else {
        e.tpEvento = teCCe;
        e.detEvento.xCorrecao = texto;
    }
    try {
        engine.EnviarEvento(IdLote());
    } catch (const std::exception&) {
        // A refusal is judged by its code below; no answer at all goes on as the error it is.
        if (engine.EventoNFe().Evento.Items(0).RetInfEvento.cStat <= 0) throw;
    }
    const TInfEventoCollectionItem& item = engine.EventoNFe().Evento.Items(0);
    const TRetInfEvento& r = item.RetInfEvento;
    const QString id = ChaveLimpa(item.InfEvento.id);
    const QString arquivo = (id.isEmpty() ? n.NumID() : id) + Q("-procEventoNFe.xml");
    return {r.cStat, r.xMotivo, r.nProt, r.XML, arquivo, sequencia};
}

TNotasEmitidas::TRespostaEvento TNotasEmitidas::EnviarCarta(int venda, const TNotaEmitida& nota,
                                                            const QString& texto, int& perdida) {
    perdida = 0;
    const TRespostaEvento resposta = EnviarEvento(false, texto, nota.SequenciaCCe + 1);
    if (resposta.Codigo != 573) return resposta;
    {
        // The row's file is the row's business: the query only reads what the authority registered.
        TSemArquivosDoMotor semArquivos(FDados.VzNFe1);
        ConsultarCarregada(FDados.VzNFe1);
    }
    const int registrada = AssentarCartaDaSituacao(venda, nota);
    if (registrada <= nota.SequenciaCCe) return resposta; // a duplicate of something else: the refusal stands
    perdida = registrada;
    if (registrada >= GMaximoCartas) return resposta;
    // The query may have emptied the engine's list (the authority holding another text of the key).
    CarregarXML(nota);
    return EnviarEvento(false, texto, registrada + 1);
}

TNotasEmitidas::TRespostaEvento TNotasEmitidas::EnviarCancelamento(const TNotaEmitida& nota,
                                                                   const QString& texto) {
    const TRespostaEvento resposta = EnviarEvento(true, texto, 1);
    // The invoice cancelled there already (218), or this very event registered (573): a cancellation sent
    // before whose answer never reached the sale. What the authority holds is asked, as for a letter.
    if (resposta.Codigo != 218 && resposta.Codigo != 573) return resposta;
    {
        TSemArquivosDoMotor semArquivos(FDados.VzNFe1);
        ConsultarCarregada(FDados.VzNFe1);
    }
    const TNFeConsulta& c = FDados.VzNFe1.WebServices().Consulta();
    const TEventoRegistrado cancelamento = EventoDaSituacao(c, teCancelamento);
    // Only of the invoice the row holds (it may hold the key of another): otherwise the refusal stands.
    if (!cancelamento.Resposta || nota.Chave.trimmed() != c.NFeChave()) return resposta;
    SalvarEventoDaSituacao(*cancelamento.Processado);
    const TRetInfEvento& r = *cancelamento.Resposta;
    const QString id = ChaveLimpa(cancelamento.Processado->InfEvento.id);
    TRespostaEvento registrado{r.cStat,
                               r.xMotivo,
                               r.nProt,
                               cancelamento.Processado->XML,
                               (id.isEmpty() ? c.NFeChave() : id) + Q("-procEventoNFe.xml"),
                               r.nSeqEvento};
    registrado.Anterior = true;
    return registrado;
}

void TNotasEmitidas::GuardarRespostaSemRegistro(const TNotaEmitida& nota, const TRespostaEvento& resposta,
                                                const QString& evento, const QString& acerto,
                                                const QString& erro) {
    QString guardado;
    if (!resposta.XML.isEmpty()) {
        const QString caminho = QFileInfo(nota.Arquivo).dir().filePath(resposta.NomeArquivo);
        try {
            FDados.VzNFe1.Gravar(caminho, resposta.XML);
            guardado = caminho;
        } catch (const EVeloraErro& e) {
            RegistrarExcecao(Q("Consultar NF-e/NFC-e"), e.Mensagem());
        }
    }
    const QString texto =
        Q("A SEFAZ registrou %1 (protocolo %2), mas a venda %3 não pôde ser gravada.%4\r\n")
            .arg(evento, resposta.Protocolo)
            .arg(nota.Codigo)
            .arg(guardado.isEmpty() ? QString()
                                    : Q("\r\nA resposta da SEFAZ foi guardada em ") + guardado + Q(".")) +
        acerto;
    RegistrarExcecao(Q("Consultar NF-e/NFC-e"), texto, erro);
    MensagemAlerta(texto);
}

QStringList RegistrarCancelamento(int venda, int codigo, const QString& protocolo, const QString& motivo,
                                  const QString& usuario) {
    Transaction t(ConexaoSessao());
    AlterarRegistro(
        ConexaoSessao(),
        Q("UPDATE VENDAS SET OPERACAO='C', CANCELAMENTO_DATA=:DATA, CANCELAMENTO_USUARIO=:USUARIO, "
          "CANCELAMENTO_CODIGORETORNO=:COD, CANCELAMENTO_PROTOCOLO=:PROT, "
          "CANCELAMENTO_SITUACAO=:SIT, NFE_SITUACAOSEFAZ='Cancelada na SEFAZ' WHERE "
          "CODIGO=:CODIGO AND EMPRESA=:EMPRESA"),
        {{Q("DATA"), QDateTime::currentDateTime()},
         {Q("USUARIO"), usuario},
         {Q("COD"), codigo},
         {Q("PROT"), protocolo},
         {Q("SIT"), motivo},
         {Q("CODIGO"), venda},
         {Q("EMPRESA"), EmpresaSessao()}},
        Q("a venda %1"), venda);
    const QStringList mantidas = LiberarVenda(venda);
    t.Commit();
    return mantidas;
}

// The texts of the two events sent from the list; each step's log line is its text, the invoice number
// and the step's common ending.
struct TTextosEvento {
    TTipoJustificativa Tipo;
    bool Cancelamento;
    const char* Modulo;
    const char* NaoEnviada;            // the invoice never went to the authority
    const char* DesistiuJustificativa; // + number + ", após abrir tela que solicita justificativa. "
    const char* Pergunta;
    const char* DesistiuConfirmacao; // + number + " após pergunta de confirmação. "
    const char* Perguntou;           // + number
    const char* StatusTitulo;        // + number
    const char* StatusTexto;
    const char* NaoFoiPossivel; // + number + the authority's message
    const char* Erro;           // with the code and the reason
};

namespace {

const TTextosEvento TextosCancelamento{
    TTipoJustificativa::Cancelamento,
    true,
    "Nota Fiscal | Cancelar",
    "Essa Nota Fiscal não foi enviada para a SEFAZ. Não há necessidade de cancelar na SEFAZ.",
    "Desistiu de cancelar a NF-e numero ",
    "Tem certeza que deseja CANCELAR esta NF-e?",
    "Desistiu de cancelar a NF-e numero ",
    "O sistema perguntou se desejava cancelar a NF-e numero ",
    "Cancelar NF-e: ",
    "Aguarde... cancelando NF-e.",
    "Não foi possivel cancelar NF-e numero ",
    "Ocorreu o seguinte erro ao cancelar a nota fiscal eletrônica:\r\nCódigo:%1\r\nMotivo: %2",
};

const TTextosEvento TextosCartaCorrecao{
    TTipoJustificativa::CartaCorrecao,
    false,
    "Nota Fiscal | Carta de Correção",
    "Essa Nota Fiscal não foi enviada para a SEFAZ. Não há necessidade de emitir Carta de Correção.",
    "Desistiu de Enviar Carta de Correção para a NF-e ",
    "Tem certeza que deseja Enviar Carta de Correção?",
    "Desistiu de enviar Carta de Correção para a NF-e ",
    "O sistema perguntou se desejava enviar Carta de Correção para a NF-e ",
    "Carta de Correção NF-e: ",
    "Aguarde... Enviando Carta de Correção NF-e.",
    "Não foi possivel enviar Carta de Correção para NF-e ",
    "Ocorreu o seguinte erro enviar a correção da nota fiscal eletrônica:\r\nCódigo:%1\r\nMotivo: %2",
};

} // namespace

bool TNotasEmitidas::EnviarEventoConfirmado(const TTextosEvento& t, int venda, TNotaEmitida& nota,
                                            TRespostaEvento& resposta, TReservaEnvioNFe& reserva) {
    const QString modulo = QString::fromUtf8(t.Modulo);
    // The row as it is read now: once more after the dialogs, with the sale taken.
    const auto aceita = [&] {
        if (!VerificarArquivoXML(venda, nota) || TNotaFiscal::RetidaSemResposta(venda)) return false;
        if (nota.Transmitido != Q("SIM")) {
            MensagemAtencao(nota.Transmitido == Q("DENEGADA") ? TextoVendaDenegada()
                                                              : QString::fromUtf8(t.NaoEnviada));
            return false;
        }
        if (nota.Operacao == Q("C")) {
            MensagemAtencao(Q("Essa Nota Fiscal já foi cancelada."));
            return false;
        }
        if (!t.Cancelamento && nota.SequenciaCCe >= GMaximoCartas) {
            MensagemAtencao(TextoCartasEsgotadas());
            return false;
        }
        return true;
    };
    if (!aceita()) return false;
    const QString n = NumeroSeisDigitos(nota.NotaFiscal);
    TPedidoJustificativa pedido;
    pedido.Tipo = t.Tipo;
    pedido.NotaFiscal = nota.NotaFiscal;
    pedido.Venda = venda;
    if (!Justificativa(pedido)) {
        Log(modulo, QString::fromUtf8(t.DesistiuJustificativa) + n +
                        Q(", após abrir tela que solicita justificativa. "));
        return false;
    }
    if (!MensagemConfirmacao(QString::fromUtf8(t.Pergunta))) {
        Log(modulo, QString::fromUtf8(t.DesistiuConfirmacao) + n + Q(" após pergunta de confirmação. "));
        return false;
    }
    Log(modulo, QString::fromUtf8(t.Perguntou) + n);
    // While the dialogs were open another seat may have cancelled it, or a send settled it otherwise.
    if (!TomarParaEvento(reserva) || !aceita()) return false;
    // A letter goes after the highest the sale holds, read above under the reservation; any other event is
    // the first of its kind.
    int perdida = 0;
    {
        TJanelaStatus status(QString::fromUtf8(t.StatusTitulo) + n, QString::fromUtf8(t.StatusTexto));
        CarregarXML(nota);
        const QString texto = pedido.Texto.trimmed().toUpper();
        resposta =
            t.Cancelamento ? EnviarCancelamento(nota, texto) : EnviarCarta(venda, nota, texto, perdida);
    }
    // The clerk is told of the letter the sale had not recorded, and of the number this one went with.
    if (perdida > 0) {
        const QString tinha =
            Q("A SEFAZ já tinha registrado a Carta de Correção %1 desta NF-e, enviada antes "
              "sem que a resposta dela fosse gravada no sistema.")
                .arg(perdida);
        const QString dito =
            perdida >= GMaximoCartas
                ? tinha + Q("\r\n") + TextoCartasEsgotadas()
                : tinha + Q(" Esta carta foi enviada como a Carta de Correção %1.").arg(resposta.Sequencia);
        Log(modulo, dito);
        MensagemAtencao(dito);
        if (perdida >= GMaximoCartas) return false;
    }
    // A cancellation sent after the first 24 hours is registered out of time (155) where the state takes it:
    // registered all the same.
    if (resposta.Codigo != 135 && !(t.Cancelamento && resposta.Codigo == 155)) {
        Log(modulo, QString::fromUtf8(t.NaoFoiPossivel) + n +
                        Q("\r\n\r\nO servidor da SEFAZ retornou a seguinte mensagem: \r\n") +
                        resposta.Motivo);
        throw EVeloraErro(QString::fromUtf8(t.Erro).arg(resposta.Codigo).arg(resposta.Motivo));
    }
    return true;
}

void TNotasEmitidas::Cancelar(int venda) {
    TOperacaoSefaz operacao(FDados);
    if (!operacao.Iniciada()) return;
    AplicarConfiguracoes();
    TNotaEmitida nota;
    TRespostaEvento r;
    // The cancellation reopens the sale: it is taken as a send takes it, before the event leaves, so that
    // the database's refusal to reopen a sale another seat is sending never comes after the event.
    TReservaEnvioNFe reserva(ConexaoSessao(), EmpresaSessao(), venda);
    if (!EnviarEventoConfirmado(TextosCancelamento, venda, nota, r, reserva)) return;
    const QString n = NumeroSeisDigitos(nota.NotaFiscal);
    QStringList mantidas;
    try {
        mantidas = RegistrarCancelamento(venda, r.Codigo, r.Protocolo, r.Motivo, NomeUsuario());
    } catch (const std::exception& e) {
        GuardarRespostaSemRegistro(
            nota, r, Q("o cancelamento da NF-e ") + n,
            Q("A NF-e está cancelada na SEFAZ: não a cancele de novo. Quando o banco de dados voltar, use "
              "\"Situação na SEFAZ\" em \"Consultar NF-e/NFC-e\" para registrar o cancelamento na venda."),
            MensagemDeExcecao(e));
        return;
    }
    if (r.Anterior) {
        const QString dito =
            Q("A SEFAZ já tinha registrado o cancelamento da Nota Fiscal %1 (protocolo %2), enviado "
              "antes sem que a resposta dele fosse gravada no sistema: ele foi registrado agora na "
              "venda.")
                .arg(n, r.Protocolo);
        Log(QString::fromUtf8(TextosCancelamento.Modulo), dito);
        MensagemInformacao(dito);
    }
    MensagemInformacao(TextoCancelada(n, r.Codigo, r.Motivo));
    AvisarParcelasMantidas(mantidas, Q("cancelada"));
    Situacao(venda);
    Log(GModuloEmissao, Q("Cancelou a Nota Fiscal Eletrônica ") + n);
}

void TNotasEmitidas::CartaCorrecao(int venda) {
    TOperacaoSefaz operacao(FDados);
    if (!operacao.Iniciada()) return;
    AplicarConfiguracoes();
    TNotaEmitida nota;
    TRespostaEvento r;
    // The letter is of the invoice as it is when it leaves: taken as a send takes it.
    TReservaEnvioNFe reserva(ConexaoSessao(), EmpresaSessao(), venda);
    if (!EnviarEventoConfirmado(TextosCartaCorrecao, venda, nota, r, reserva)) return;
    const QString n = NumeroSeisDigitos(nota.NotaFiscal);
    RegistrarCartaDeCorrecao(venda, r.Sequencia);
    MensagemInformacao(Q("Nota Fiscal ") + n + Q(" Carta de Correção enviada com sucesso."));
    Log(GModuloEmissao, Q("Fez Carta de Correção de NF-e ") + n);
}

void TNotasEmitidas::Inutilizar(int venda) {
    TOperacaoSefaz operacao(FDados);
    if (!operacao.Iniciada()) return;
    AplicarConfiguracoes();
    const QString modulo = Q("Nota Fiscal | Inutilizar");
    TNotaEmitida nota;
    if (!VerificarArquivoXML(venda, nota)) return;
    if (nota.Operacao == Q("I")) {
        MensagemAtencao(Q("Essa Nota Fiscal já foi Inutilizada."));
        return;
    }
    TPedidoJustificativa pedido;
    pedido.Tipo = TTipoJustificativa::Inutilizacao;
    pedido.NotaFiscal = nota.NotaFiscal;
    pedido.Venda = venda;
    pedido.NumeroInicial = pedido.NumeroFinal = nota.NotaFiscal;
    pedido.Ano = QDate::currentDate().year();
    const auto faixa = [&pedido] {
        return Q("\"") + NumeroSeisDigitos(pedido.NumeroInicial) + Q(" a ") +
               NumeroSeisDigitos(pedido.NumeroFinal) + Q("\"");
    };
    if (!Justificativa(pedido)) {
        Log(modulo, Q("Desistiu de Inutilizar NF-e de ") + faixa() +
                        Q(", após abrir tela que solicita justificativa. "));
        return;
    }
    if (!MensagemConfirmacao(Q("Tem certeza que deseja Inutilizar a numeração de ") +
                             NumeroSeisDigitos(pedido.NumeroInicial) + Q(" a ") +
                             NumeroSeisDigitos(pedido.NumeroFinal) + Q("?"))) {
        Log(modulo, Q("Desistiu de Inutilizar NF-e de ") + faixa() + Q(", após pergunta de confirmação. "));
        return;
    }
    Log(modulo, Q("O sistema perguntou se desejava Inutilizar NF-e de ") + faixa());
    // The voiding marks the sale: taken as a send takes it, before the request leaves, and judged again as
    // it is then (another seat may have voided it while the dialogs were open).
    TReservaEnvioNFe reserva(ConexaoSessao(), EmpresaSessao(), venda);
    if (!TomarParaEvento(reserva) || !VerificarArquivoXML(venda, nota)) return;
    if (nota.Operacao == Q("I")) {
        MensagemAtencao(Q("Essa Nota Fiscal já foi Inutilizada."));
        return;
    }
    TNFeInutilizacao& inut = FDados.VzNFe1.WebServices().Inutilizacao();
    {
        TJanelaStatus status(Q("Inutilizar NF-e: ") + NumeroSeisDigitos(pedido.NumeroInicial) + Q(" a ") +
                                 NumeroSeisDigitos(pedido.NumeroFinal),
                             Q("Aguarde... Enviando Inutilização."));
        try {
            FDados.VzNFe1.WebServices().Inutiliza(GParametros ? GParametros->Empresa.CNPJ : QString(),
                                                  pedido.Texto.trimmed().toUpper(), pedido.Ano, 55,
                                                  GParametros ? GParametros->NFE.Serie.toInt() : 1,
                                                  pedido.NumeroInicial, pedido.NumeroFinal);
        } catch (const std::exception&) {
            if (inut.cStat() <= 0) throw;
        }
    }
    // A voiding asked before whose answer was lost: the authority holds this very range voided (563), or the
    // one number asked voided already (256; of a wider range it may hold part only). Voided all the same.
    const bool jaInutilizada =
        inut.cStat() == 563 || (inut.cStat() == 256 && pedido.NumeroInicial == pedido.NumeroFinal);
    if (inut.cStat() != 102 && !jaInutilizada)
        throw EVeloraErro(Q("Código:%1\r\nMotivo: %2").arg(inut.cStat()).arg(inut.xMotivo()));
    const QString numeros =
        NumeroSeisDigitos(pedido.NumeroInicial) + Q(" a ") + NumeroSeisDigitos(pedido.NumeroFinal);
    const QString feita =
        jaInutilizada
            ? Q("A numeração %1 já estava inutilizada na SEFAZ (%2 - %3): a inutilização pedida antes, "
                "sem que a resposta dela fosse gravada no sistema, foi registrada agora.")
                  .arg(numeros)
                  .arg(inut.cStat())
                  .arg(inut.xMotivo())
            : Q("Inutilização enviada com sucesso.");
    // The voiding is of numbers: the selected sale is voided only when its own is one of them.
    if (!NaFaixaInutilizada(venda, inut)) {
        MensagemInformacao(feita + Q("\r\n\r\nA NF-e %1 selecionada não está na numeração inutilizada (%2) e "
                                     "continua como estava.")
                                       .arg(NumeroSeisDigitos(nota.NotaFiscal), numeros));
        Log(GModuloEmissao, Q("Inutilizou a numeração de ") + numeros);
        return;
    }
    QStringList mantidas;
    try {
        Transaction t(ConexaoSessao());
        // A sale whose NF-e was never issued (refused, or never sent) and awaits no answer is no sale without
        // its number: its stock comes back and its instalments go as a cancellation's do.
        const TVendaGravada g = TNotaFiscal::LerGravada(venda, true);
        const bool liberar = g.Transmitido == Q("NAO") && !g.SemResposta;
        AlterarRegistro(
            ConexaoSessao(),
            Q("UPDATE VENDAS SET OPERACAO='I', CANCELAMENTO_DATA=:DATA, CANCELAMENTO_USUARIO=:USUARIO, "
              "CANCELAMENTO_CODIGORETORNO=:COD, CANCELAMENTO_PROTOCOLO=:PROT, "
              "NFE_SITUACAOSEFAZ='Inutilizada na SEFAZ' WHERE CODIGO=:CODIGO AND EMPRESA=:EMPRESA"),
            {{Q("DATA"), QDateTime::currentDateTime()},
             {Q("USUARIO"), NomeUsuario()},
             {Q("COD"), inut.cStat()},
             {Q("PROT"), inut.Protocolo},
             {Q("CODIGO"), venda},
             {Q("EMPRESA"), EmpresaSessao()}},
            Q("a venda %1"), venda);
        if (liberar) mantidas = LiberarVenda(venda);
        t.Commit();
    } catch (const std::exception& e) {
        GuardarRespostaSemRegistro(
            nota,
            {inut.cStat(), inut.xMotivo(), inut.Protocolo, inut.XML_ProcInutNFe(),
             QFileInfo(inut.NomeArquivo).fileName()},
            Q("a inutilização da numeração ") + numeros,
            Q("A numeração está inutilizada na SEFAZ: não a inutilize de novo e não envie a venda %1 com "
              "esse número. Guarde esse arquivo: ele comprova a inutilização.")
                .arg(venda),
            MensagemDeExcecao(e));
        return;
    }
    MensagemInformacao(feita);
    AvisarParcelasMantidas(mantidas, Q("inutilizada"));
    Log(GModuloEmissao, Q("Inutilizou a NF-e ") + NumeroSeisDigitos(nota.NotaFiscal));
}
