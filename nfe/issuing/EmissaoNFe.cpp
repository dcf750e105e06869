#include "EmissaoNFe.h"

#include "nfe/issuing/BaseDados.h"
#include "nfe/issuing/NotaFiscal.h"
#include "nfe/issuing/ReservaEnvioNFe.h"
#include "nfe/issuing/RotinasNFe.h"
#include "nfe/issuing/VendaNFe.h"

#include "app/Global.h"
#include "app/Sistema.h"
#include "app/Usuario.h"
#include "business/masterdata/RegistroCliente.h"
#include "business/sales/FaturasVenda.h"
#include "business/sales/GeracaoParcelas.h"
#include "nfe/document/NFe.h"
#include "nfe/transmission/NotasFiscais.h"
#include "nfe/transmission/WebServices.h"
#include "platform/core/Excecoes.h"
#include "platform/core/Rotinas.h"
#include "platform/db/Connection.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Dataset.h"
#include "platform/ui/LogExcecao.h"
#include "platform/ui/Mensagens.h"

#include <optional>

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

// The answers after which no warning is shown (a denial is always told).
bool SemAviso(int codigo) {
    switch (codigo) {
    case 100:
    case 104:
    case 105:
    case 150:
        return true;
    default:
        return false;
    }
}

// An invoice the authority has not confirmed is kept under a name that says so, never as a generated one.
QString NomeNaoAutorizada(const NotaFiscal& nota) {
    return nota.NumID() + Q("-nfe-nao-autorizada.xml");
}

// An item whose CST or CSOSN the customer cannot take on this model, or an operation the authority would
// refuse for its destination, would make an invoice that is refused, its number spent: refused (told) before
// any number is taken.
bool NotaAceita(const TCabecalhoNotaFiscal& nota) {
    QString recusa = TNotaFiscal::RecusaOperacao(nota);
    if (recusa.isEmpty()) recusa = TNotaFiscal::RecusaCSTItens(nota);
    if (recusa.isEmpty()) return true;
    MensagemAlerta(recusa);
    return false;
}

// An NF-e issued in contingency and not confirmed: the signed document its DANFE carries.
bool NotaEmContingencia(const TCabecalhoNotaFiscal& nota) {
    return nota.NFeTransmitido.trimmed() == Q("CONTINGENCIA") && ChaveDeContingencia(nota.ChaveAcesso);
}

// An open sale is concluded only with instalments that add up to it: told otherwise.
bool ParcelasAceitas(int venda) {
    const QString acertar = TEmissaoNFe::ParcelasAAcertar(venda);
    if (acertar.isEmpty()) return true;
    MensagemAlerta(acertar);
    return false;
}

} // namespace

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
    if (resultado == TResultadoEnvio::LoteRecusado) {
        MensagemAlerta(TextoLoteRecusado(codigo, motivo));
    } else if (resultado == TResultadoEnvio::Denegado) {
        MensagemAlerta(TextoNFeDenegada(codigo, motivo));
    } else if (codigo > 0) {
        if (!SemAviso(codigo)) MensagemAtencao(QStringLiteral("%1 - %2").arg(codigo).arg(motivo));
    } else if (!motivo.isEmpty()) {
        MensagemAlerta(motivo);
    }
}

void MostrarEnvioNFe(const TEmissaoNFe& emissao, TResultadoEnvio resultado) {
    const QString& documento = emissao.EmitidaEmContingencia();
    if (documento.isEmpty()) {
        MostrarEnvioNFe(resultado, emissao.CodigoRetorno(), emissao.MotivoRetorno());
        return;
    }
    MostrarReenvioNFe({resultado, emissao.CodigoRetorno(), emissao.MotivoRetorno()}, documento);
    if (resultado == TResultadoEnvio::Rejeitado && emissao.CodigoRetorno() > 0)
        MensagemAtencao(Q("Corrija a venda (\"Alterar\" a reabre) e envie-a de novo em \"Enviar NF-e\": a "
                          "NF-e será gerada outra vez, e o DANFE impresso em contingência deverá ser "
                          "substituído pelo da NF-e autorizada."));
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

QString TEmissaoNFe::ParcelasAAcertar(int venda) {
    if (!TGeracaoParcelas::Aberta(venda)) return {};
    const QString diferenca = TGeracaoParcelas::ConferirTotal(venda);
    return diferenca.isEmpty() ? QString() : diferenca + Q("\r\n\r\nAcerte as parcelas em F7 - Faturas.");
}

bool TEmissaoNFe::FinalizarNota(int venda) {
    TCabecalhoNotaFiscal nota;
    if (!TNotaFiscal::Carregar(venda, nota) || TNotaFiscal::Encerrada(nota.Operacao, nota.NFeTransmitido))
        return false;
    if (nota.Status == Q("S")) return true;
    if (!ParcelasAceitas(venda) || !NotaAceita(nota) || !ConfirmarFinalizacao(nota.Status)) return false;
    NumerarNotaFiscal(nota);
    Transaction t(ConexaoSessao());
    ConcluirVenda(venda);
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
    AlterarRegistro(ConexaoSessao(),
                    Q("UPDATE VENDAS SET %1 WHERE CODIGO=:CODIGO AND EMPRESA=:EMPRESA").arg(colunas), p,
                    Q("a venda %1"), venda);
}

TResultadoEnvio TEmissaoNFe::EnviarNFe(int venda) {
    TOperacaoSefaz operacao(FDados);
    if (!operacao.Iniciada()) return TResultadoEnvio::Recusado;
    return Enviar(venda);
}

TResultadoEnvio TEmissaoNFe::Enviar(int venda) {
    const TChaveDeContingencia chaveDoDANFE(venda);
    TResultadoEnvio resultado = TResultadoEnvio::Recusado;
    try {
        resultado = EnviarVenda(venda);
    } catch (...) {
        chaveDoDANFE.Avisar();
        throw;
    }
    chaveDoDANFE.Avisar();
    return resultado;
}

TResultadoEnvio TEmissaoNFe::EnviarVenda(int venda) {
    FCodigo = 0;
    FMotivo.clear();
    FEmitidaEmContingencia.clear();
    FValidada = false;
    FAssinada = false;
    // The sale, its customer and its products are read once, here, for the checks and the invoice.
    TCabecalhoNotaFiscal nota;
    if (venda <= 0 || !TNotaFiscal::Carregar(venda, nota)) {
        AvisoSistema(Q("Selecione uma NFe para enviar a SEFAZ."));
        return TResultadoEnvio::Recusado;
    }
    if (TNotaFiscal::Encerrada(nota.Operacao, nota.NFeTransmitido)) return TResultadoEnvio::Recusado;
    // Whatever can refuse the send is checked before the sale is concluded and its stock written off; an
    // invoice issued already is what it is.
    const bool emitida = NotaEmContingencia(nota);
    if (!emitida && (!TNotaFiscal::ValidarCabecalho(nota) || !NotaAceita(nota)))
        return TResultadoEnvio::Recusado;
    TVzNFe& engine = FDados.VzNFe1;
    FDados.SetCertificados();
    if (emitida && FDados.Contigencia()) {
        // Its DANFE may be printed already: the document stays as it is, key and text.
        MensagemInformacao(
            Q("A NF-e %1 já foi emitida em contingência em %2, com a chave %3, e não foi gerada de novo. Ela "
              "será enviada para a SEFAZ, como está, quando a forma de emissão voltar a ser normal.")
                .arg(NumeroSeisDigitos(nota.NotaFiscal), nota.Emissao.toString(Q("dd/MM/yyyy")),
                     nota.ChaveAcesso));
        return TResultadoEnvio::Contingencia;
    }
    if (!ConferirCertificado(engine)) return TResultadoEnvio::Recusado;
    // One send per sale, whatever the seat: taken on the sale's row, given back however this one ends. The
    // invoice is built anew, with a text of its own: a key already sent may be authorised under an earlier
    // text, so its situation is asked first.
    TReservaEnvioNFe reserva(ConexaoSessao(), EmpresaSessao(), venda);
    TDesfechoEnvio consultada;
    const bool chaveEnviada = !nota.ChaveAcesso.isEmpty() && nota.NFeTransmitido != Q("SIM");
    if (!ReservarEnvioNFe(reserva, engine, venda, consultada, chaveEnviada)) {
        FCodigo = consultada.Codigo;
        FMotivo = consultada.Motivo;
        return consultada.Resultado;
    }
    // The row as the seat that sent before may have left it.
    TNotaFiscal::Carregar(venda, nota);
    if (TNotaFiscal::Encerrada(nota.Operacao, nota.NFeTransmitido)) return TResultadoEnvio::Recusado;
    if (nota.NFeTransmitido == Q("SIM")) {
        MensagemAlerta(TextoJaAutorizada());
        return TResultadoEnvio::Recusado;
    }
    if (NotaEmContingencia(nota)) return EnviarEmitidaEmContingencia(nota);
    // Changed meanwhile by another seat from an invoice issued in contingency: checked as any other.
    if (emitida && (!TNotaFiscal::ValidarCabecalho(nota) || !NotaAceita(nota)))
        return TResultadoEnvio::Recusado;
    TVendaNFe dadosVenda = CarregarVendaNFe(nota);
    if (nota.FormaPagto > 0 && dadosVenda.Parcelas.isEmpty()) {
        MensagemAlerta(Q("Por favor, gere as parcelas do faturamento (F7 - Faturas)."));
        return TResultadoEnvio::Recusado;
    }
    if (!ParcelasAceitas(venda)) return TResultadoEnvio::Recusado;
    const bool concluida = nota.Status == Q("S");
    if (!ConfirmarFinalizacao(nota.Status)) return TResultadoEnvio::Recusado;
    NumerarNotaFiscal(nota);
    TNotaFiscal::GravarTotais(nota);
    // The number taken and the totals saved go into the invoice.
    CopiarCabecalhoVendaNFe(nota, dadosVenda);

    // Until the authority confirms, the row must not claim the invoice was sent, nor the sale be concluded:
    // a refusal keeps "NAO" and an open sale; a contingency invoice, or one sent without an answer, is
    // "CONTINGENCIA" (issued later from the list).
    QString transmitido = Q("NAO");
    TResultadoEnvio resultado = TResultadoEnvio::Rejeitado;
    std::optional<TEnvioNFe> envio;
    try {
        FDados.GerarNFe(dadosVenda);
        TNotasFiscais& notas = engine.NotasFiscais();
        {
            // Signed and validated once; the send takes the very text that was validated. The signing
            // writes no file: the key's stored text may be one sent before, which only the send sets
            // aside (TEnvioNFe::GuardarAssinada).
            TSemArquivosDoMotor semArquivos(engine);
            notas.Assinar();
            FAssinada = true;
            notas.Validar();
        }
        QString erros;
        if (!notas.ValidarRegrasdeNegocios(erros)) throw EVeloraErro(erros.trimmed());
        FValidada = true;
        if (FDados.Contigencia() || notas[0].NFe().Ide.tpEmis == teContingencia) {
            transmitido = Q("CONTINGENCIA");
            resultado = TResultadoEnvio::Contingencia;
        } else {
            envio.emplace(engine, venda, TOrigemEnvio::Emissao);
            envio->GuardarAssinada();
            const TDesfechoEnvio& d = envio->Enviar(GerarNumeroLote(), true);
            FCodigo = d.Codigo;
            FMotivo = d.Motivo;
            resultado = d.Resultado;
            if (resultado == TResultadoEnvio::SemResposta) {
                // The transport's own words are for the log; the clerk is told what became of the invoice.
                FMotivo =
                    Q("A SEFAZ não respondeu: a NF-e ficou em contingência, sem confirmação. Reenvie-a mais "
                      "tarde em \"Consultar NF-e/NFC-e\".");
                RegistrarExcecao(Q("Emitir NF-e (4.0)"), FMotivo, d.Motivo);
            }
        }
        Log(GModuloEmissao, Q("Transmitiu para o servidor da SEFAZ a Nota Fiscal Eletrônica ") +
                                NumeroSeisDigitos(nota.NotaFiscal));
    } catch (const EVeloraErro& e) {
        // Building, signing, the schema, the local rules or storing the signed text refused it: nothing left.
        envio.reset();
        FCodigo = 0;
        FMotivo = e.Mensagem();
        transmitido = Q("NAO");
        resultado = TResultadoEnvio::Rejeitado;
        RegistrarExcecao(Q("Emitir NF-e (4.0)"), FMotivo);
    } catch (...) {
        envio.reset();
        Fechar(venda, concluida, transmitido, resultado);
        throw;
    }
    if (!envio) {
        Fechar(venda, concluida, transmitido, resultado);
        return resultado;
    }
    // Sent: the answer is written to the row as the list's resend writes it (an authorisation concludes
    // the sale); one sent without an answer is issued in contingency, and concluded as such.
    return GravarEnvio(*envio, nota, dadosVenda.Destinatario.Email, [&] {
        if (resultado == TResultadoEnvio::SemResposta && !concluida) ConcluirVenda(venda);
    });
}

TResultadoEnvio TEmissaoNFe::EnviarEmitidaEmContingencia(const TCabecalhoNotaFiscal& nota) {
    const int venda = nota.Codigo;
    FEmitidaEmContingencia = Q("NF-e %1 emitida em contingência em %2, com a chave do seu DANFE: %3")
                                 .arg(NumeroSeisDigitos(nota.NotaFiscal),
                                      nota.Emissao.toString(Q("dd/MM/yyyy")), nota.ChaveAcesso);
    const QString arquivo =
        ConexaoSessao()
            .QueryValue(Q("SELECT NFE_ARQUIVO FROM VENDAS WHERE CODIGO=:CODIGO AND EMPRESA=:EMPRESA"),
                        Chave(venda))
            .toString()
            .trimmed();
    if (!ArquivoXMLEncontrado(arquivo)) return TResultadoEnvio::Recusado;
    // The list's resend of it, on this screen: the stored text signed and validated again (the same
    // document) and sent. A failure before the batch leaves the row as it was: the invoice stays issued.
    TVzNFe& engine = FDados.VzNFe1;
    TEnvioNFe envio(engine, venda, TOrigemEnvio::Emissao);
    try {
        engine.NotasFiscais().Clear();
        engine.NotasFiscais().LoadFromFile(arquivo);
    } catch (const EVeloraErro& e) {
        FMotivo = e.Mensagem();
    }
    if (FMotivo.isEmpty() && !envio.AssinarEGuardar()) FMotivo = envio.Desfecho().Motivo;
    if (!FMotivo.isEmpty()) {
        RegistrarExcecao(Q("Emitir NF-e (4.0)"), FMotivo);
        return TResultadoEnvio::Rejeitado;
    }
    const TDesfechoEnvio& d = envio.Enviar(GerarNumeroLote(), true);
    FCodigo = d.Codigo;
    FMotivo = d.Motivo;
    Log(GModuloEmissao, Q("Transmitiu para o servidor da SEFAZ a Nota Fiscal Eletrônica ") +
                            NumeroSeisDigitos(nota.NotaFiscal));
    return GravarEnvio(envio, nota, EmailCliente(nota.Cliente));
}

TResultadoEnvio TEmissaoNFe::GravarEnvio(TEnvioNFe& envio, const TCabecalhoNotaFiscal& nota,
                                         const QString& email, const std::function<void()>& junto) {
    envio.Gravar(junto);
    const TResultadoEnvio resultado = envio.Desfecho().Resultado;
    if (resultado == TResultadoEnvio::SemRegistro) {
        FCodigo = 0;
        FMotivo = envio.Desfecho().Motivo;
        return resultado;
    }
    if (resultado == TResultadoEnvio::Rejeitado) GravarXMLDaNota(nota.Codigo, resultado, true);
    if (resultado == TResultadoEnvio::Autorizado && envio.Consultada().isEmpty())
        EntregarAutorizada(nota, email, envio.XMLGuardado());
    return resultado;
}

void TEmissaoNFe::Fechar(int venda, bool concluida, const QString& transmitido, TResultadoEnvio resultado) {
    const bool emitida = resultado != TResultadoEnvio::Rejeitado;
    {
        // The row and the conclusion of the sale (its stock written off) are one change, made before any
        // file is written.
        Transaction t(ConexaoSessao());
        GravarRetornoNFe(venda, transmitido);
        if (emitida && !concluida) ConcluirVenda(venda);
        t.Commit();
    }
    MostrarStatusNFe({}, {}, false);
    GravarXMLDaNota(venda, resultado, false);
}

void TEmissaoNFe::GravarXMLDaNota(int venda, TResultadoEnvio resultado, bool enviada) {
    TNotasFiscais& notas = FDados.VzNFe1.NotasFiscais();
    if (notas.Count() == 0 || notas[0].XMLOriginal().isEmpty()) return;
    if (resultado != TResultadoEnvio::Rejeitado) {
        GravarXMLRespondida(notas, venda, resultado);
        return;
    }
    NotaFiscal& nota = notas[0];
    // The text the authority refused was stored under the key's name, unless that name holds the authorised
    // document of the key, which stays. Refused before any batch left, the name holds what an earlier send
    // of the key stored, which stays too.
    if (enviada) RemoverTextoRecusado(nota);
    nota.GravarXML(NomeNaoAutorizada(nota));
    AlterarRegistro(ConexaoSessao(),
                    Q("UPDATE VENDAS SET NFE_ARQUIVO=:ARQUIVO WHERE CODIGO=:CODIGO AND EMPRESA=:EMPRESA"),
                    {{Q("ARQUIVO"), nota.NomeArq()}, {Q("CODIGO"), venda}, {Q("EMPRESA"), EmpresaSessao()}},
                    Q("a venda %1"), venda);
}

void TEmissaoNFe::EntregarAutorizada(const TCabecalhoNotaFiscal& nota, const QString& email,
                                     bool xmlGuardado) {
    TVzNFe& engine = FDados.VzNFe1;
    if (engine.NotasFiscais().Count() == 0) return;
    ImprimirDANFEAutorizada(engine.NotasFiscais()[0]);
    // Without its XML there is nothing to send: the clerk was told how to store it.
    if (!xmlGuardado) return;
    try {
        EnviarXMLNFePorEmail({email, nota.NotaFiscal, engine.NotasFiscais()[0].NomeArq()}, engine, false);
    } catch (const EVeloraErro& e) {
        RegistrarExcecao(Q("Emitir NF-e (4.0)"), e.Mensagem());
        MensagemAlerta(Q("NF-e autorizada, mas o e-mail não pôde ser enviado: ") + e.Mensagem());
    }
}
