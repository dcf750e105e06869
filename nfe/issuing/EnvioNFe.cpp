#include "EnvioNFe.h"

#include "nfe/issuing/ReservaEnvioNFe.h"
#include "nfe/issuing/RotinasNFe.h"

#include "app/Global.h"
#include "app/Sistema.h"
#include "business/finance/ConsultasFinanceiro.h"
#include "business/finance/TituloRetido.h"
#include "business/sales/GeracaoParcelas.h"
#include "business/sales/VendaExpressa.h"
#include "nfe/document/FuncoesFiscais.h"
#include "nfe/document/NFe.h"
#include "nfe/transmission/NotasFiscais.h"
#include "nfe/transmission/VzNFe.h"
#include "nfe/transmission/WebServices.h"
#include "nfe/transmission/webservices/NFeConsulta.h"
#include "nfe/transmission/webservices/NFeRecepcao.h"
#include "nfe/transmission/webservices/NFeRetRecepcao.h"
#include "platform/core/Excecoes.h"
#include "platform/db/Connection.h"
#include "platform/ui/LogExcecao.h"
#include "platform/ui/Mensagens.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

QString Q(const char* s) {
    return QString::fromUtf8(s);
}

Params Chave(int venda) {
    return {{Q("CODIGO"), venda}, {Q("EMPRESA"), EmpresaSessao()}};
}

const QString GTela = Q("Emitir NF-e (4.0)");
const QString GComoAcertar = Q("use \"Situação na SEFAZ\" em \"Consultar NF-e/NFC-e\"");

// A write the sale's row must take: a row gone (or of another company) is an error, never a silent no-op.
void EscreverNaVenda(int venda, const QString& colunas, const Params& p) {
    AlterarRegistro(ConexaoSessao(),
                    Q("UPDATE VENDAS SET %1 WHERE CODIGO=:CODIGO AND EMPRESA=:EMPRESA").arg(colunas), p,
                    Q("a venda %1"), venda);
}

void GravarArquivoNaVenda(int venda, const QString& arquivo) {
    Params p = Chave(venda);
    p.ParamByName(Q("ARQUIVO")).SetAsString(arquivo);
    EscreverNaVenda(venda, Q("NFE_ARQUIVO=:ARQUIVO"), p);
}

// What the clerk is told of an invoice answered (authorised or denied) or issued in contingency whose XML
// could not be kept.
QString TextoXMLNaoGravado(const QString& motivo, TResultadoEnvio resultado = TResultadoEnvio::Autorizado) {
    const QString nota = resultado == TResultadoEnvio::Denegado       ? Q("NF-e denegada")
                         : resultado == TResultadoEnvio::Contingencia ? Q("NF-e em contingência")
                                                                      : Q("NF-e autorizada");
    return nota + Q(", mas o XML não pôde ser gravado: ") + motivo;
}

// Whether the row holds the authority's word on its invoice: authorised ("SIM") or denied.
bool Registrada(const QString& transmitido) {
    return transmitido == Q("SIM") || transmitido == Q("DENEGADA");
}

// What the sale's row holds of its invoice now: the key it was given, the file kept, and the answer.
struct TNotaGravada {
    QString Chave, Arquivo, Transmitido, Recibo, ProtocoloUso;
};

TNotaGravada LerNotaGravada(int venda) {
    const ResultSet r = ConexaoSessao().Query(
        Q("SELECT NFE_CHAVEACESSO, NFE_ARQUIVO, NFE_TRANSMITIDO, NFE_RECIBO, NFE_PROTOCOLOUSO FROM VENDAS "
          "WHERE CODIGO=:CODIGO AND EMPRESA=:EMPRESA"),
        Chave(venda));
    if (r.Linhas.empty()) return {};
    const auto& l = r.Linhas[0];
    return {l[0].toString().trimmed(), l[1].toString().trimmed(), l[2].toString().trimmed(),
            l[3].toString().trimmed(), l[4].toString().trimmed()};
}

// A stored text of a key as a file holds it: the digest of its signed text (empty when the file holds no text
// of that key) and whether it is the authorised document (its nfeProc).
struct TTextoDaChave {
    QString Digest;
    bool Autorizado = false;
};

TTextoDaChave LerTextoDaChave(const QString& arquivo, const QString& chave) {
    QFile f(arquivo);
    if (arquivo.isEmpty() || !f.open(QIODevice::ReadOnly)) return {};
    const QString texto = QString::fromUtf8(f.readAll());
    if (!texto.contains(Q("Id=\"NFe") + chave + Q("\""))) return {};
    static const QRegularExpression digest(Q("<DigestValue>([^<]*)</DigestValue>"));
    return {digest.match(texto).captured(1).trimmed(), texto.contains(Q("<protNFe"))};
}

// Whether the file holds the authorised document of the key with this protocol.
bool ArquivoComProtocolo(const QString& arquivo, const QString& chave, const QString& protocolo) {
    QFile f(arquivo);
    if (arquivo.isEmpty() || !f.open(QIODevice::ReadOnly)) return false;
    const QString texto = QString::fromUtf8(f.readAll());
    return texto.contains(Q("Id=\"NFe") + chave + Q("\"")) && texto.contains(Q("<protNFe")) &&
           texto.contains(Q("<nProt>") + protocolo + Q("</nProt>"));
}

// An earlier text of a key, kept beside its stored text when a new text of the key is stored.
QString NomeTextoAnterior(const QString& arquivo, const QString& chave, const QString& digest) {
    const QByteArray resumo = QCryptographicHash::hash(digest.toUtf8(), QCryptographicHash::Sha1).toHex();
    return QFileInfo(arquivo).dir().filePath(chave + Q("-nfe-") + QString::fromLatin1(resumo.left(16)) +
                                             Q(".xml"));
}

// Where the stored text of a key may be: the file the row names, then "<key>-nfe.xml" in the NF-e folder,
// then the earlier texts of the key kept beside them.
QStringList ArquivosDaChave(TVzNFe& engine, int venda, const QString& chave) {
    TArquivosConfNFe& arquivos = engine.Configuracoes().Arquivos();
    QString pasta =
        arquivos.GetPathNFe(QDateTime::currentDateTime(), chave.mid(6, 14), {}, chave.mid(20, 2).toInt());
    if (!pasta.endsWith(QLatin1Char('/'))) pasta += QLatin1Char('/');
    QStringList candidatos{LerNotaGravada(venda).Arquivo, pasta + chave + Q("-nfe.xml")};
    candidatos.removeAll(QString());
    for (const QString& arquivo : QStringList(candidatos))
        for (const QFileInfo& anterior :
             QFileInfo(arquivo).dir().entryInfoList({chave + Q("-nfe-*.xml")}, QDir::Files, QDir::Name))
            candidatos << anterior.filePath();
    candidatos.removeDuplicates();
    return candidatos;
}

// Answer 539 names the key the authority holds for this number ("[chNFe:3519...]").
QString ChaveDaDuplicidade(const QString& motivo) {
    static const QRegularExpression chave(Q("chNFe\\s*:?\\s*(") + PadraoChaveAcesso + Q(")"));
    return chave.match(motivo).captured(1);
}

// Another sale of the company whose row holds the key, its emission type and check digit aside (the same
// invoice issued in contingency, or its key written again); 0 when none does. The authority's invoice of that
// number is that sale's: a counter set back gave this sale a number already used.
int VendaDeOutraChave(int venda, const QString& chave) {
    if (chave.size() != 44) return 0;
    Params p = Chave(venda);
    p.ParamByName(Q("INICIO")).SetAsString(chave.left(34));
    p.ParamByName(Q("NUMERICO")).SetAsString(chave.mid(35, 8));
    return ConexaoSessao()
        .QueryValue(Q("SELECT FIRST 1 CODIGO FROM VENDAS WHERE EMPRESA=:EMPRESA AND CODIGO<>:CODIGO AND "
                      "SUBSTRING(TRIM(NFE_CHAVEACESSO) FROM 1 FOR 34)=:INICIO AND "
                      "SUBSTRING(TRIM(NFE_CHAVEACESSO) FROM 36 FOR 8)=:NUMERICO ORDER BY CODIGO"),
                    p)
        .toInt();
}

// Every signed text a sale sends is kept by its digest before the batch leaves, with the key it carries.
void GuardarDigestEnviado(int venda, const QString& chave, const QString& digest) {
    Params p = Chave(venda);
    p.ParamByName(Q("CHAVE")).SetAsString(chave);
    p.ParamByName(Q("DIGEST")).SetAsString(digest);
    ConexaoSessao().ExecSQL(Q("UPDATE OR INSERT INTO VENDAS_NFE_ENVIADAS (VENDA, EMPRESA, CHAVE, DIGEST) "
                              "VALUES (:CODIGO, :EMPRESA, :CHAVE, :DIGEST) MATCHING (VENDA, CHAVE, DIGEST)"),
                            p);
}

// Whether the document the authority authorised under the key (its protocol's digest) is one this sale
// sent. Nothing else proves it: a stored file of the key may be another sale's (a restored backup, another
// company numbering from the same point), and an answer without a digest proves nothing. A sale sent by an
// earlier version, which kept no digest, is judged by the signed text its row names under that key, as its
// send wrote it before the batch left; never by an authorised document there, which the send leaves in place
// of its own text and which may be another invoice's.
bool EnviadaPelaVenda(int venda, const QString& chave, const QString& digVal) {
    const QString digest = digVal.trimmed();
    if (digest.isEmpty()) return false;
    Params p = Chave(venda);
    p.ParamByName(Q("CHAVE")).SetAsString(chave);
    p.ParamByName(Q("DIGEST")).SetAsString(digest);
    const ResultSet r = ConexaoSessao().Query(
        Q("SELECT COUNT(*), COALESCE(SUM(IIF(CHAVE=:CHAVE AND DIGEST=:DIGEST, 1, 0)), 0) FROM "
          "VENDAS_NFE_ENVIADAS WHERE VENDA=:CODIGO AND EMPRESA=:EMPRESA"),
        p);
    if (r.Linhas.front()[0].toInt() > 0) return r.Linhas.front()[1].toInt() > 0;
    const TNotaGravada gravada = LerNotaGravada(venda);
    if (gravada.Chave != chave) return false;
    const TTextoDaChave enviado = LerTextoDaChave(gravada.Arquivo, chave);
    return !enviado.Autorizado && enviado.Digest == digest;
}

// A number another invoice holds: an open sale gives it back, with its key (:CHAVE is the key it keeps when
// concluded), and takes the next one when sent again. A concluded one keeps it, as its instalments and
// stock do.
const QString GDevolverNumero =
    Q("NFE_CHAVEACESSO=IIF(COALESCE(STATUS, 'N')='S', CAST(:CHAVE AS VARCHAR(44)), NULL), "
      "NOTAFISCAL=IIF(COALESCE(STATUS, 'N')='S', NOTAFISCAL, 0)");

// What the row records when a situation query finds the number held by a document this sale never sent.
QString SituacaoDeOutraNFe(const QString& chave) {
    return Q("Duplicidade de NF-e: o número %1 é usado pela NF-e de chave %2, que não é desta venda.")
        .arg(chave.mid(25, 9).toInt())
        .arg(chave);
}

// What the clerk is told of a number another invoice holds at the authority: that of another sale of the
// company (outraVenda), or one no sale here sent, named by its key so that the office can look it up.
// `recusada`: the authority refused this sale's text (else a situation query found the other one).
void AvisarNumeroDeOutraNFe(int venda, int outraVenda, const QString& chave, bool recusada) {
    const bool semNumero =
        ConexaoSessao()
            .QueryValue(Q("SELECT COALESCE(NOTAFISCAL, 0) FROM VENDAS WHERE CODIGO=:CODIGO AND "
                          "EMPRESA=:EMPRESA"),
                        Chave(venda))
            .toInt() == 0;
    const QString outra = outraVenda > 0 ? Q("a da venda %1").arg(outraVenda)
                                         : Q("a de chave %1, que não foi emitida por esta venda").arg(chave);
    MensagemAlerta(
        Q("O número %1 já é usado por outra NF-e, %2: ").arg(chave.mid(25, 9).toInt()).arg(outra) +
        (recusada ? Q("a SEFAZ recusou esta NF-e por duplicidade, e ela não foi autorizada.")
                  : Q("a SEFAZ autorizou aquela NF-e com este número, e não a desta venda.")) +
        (outraVenda > 0 ? QString() : Q(" Consulte essa chave na SEFAZ para saber de qual NF-e se trata.")) +
        Q("\r\n\r\nA numeração das NF-e está atrasada: acerte a \"Ultima Sequência NF-e\" em Configurações "
          "(página NF-e) para o último número já usado.") +
        (semNumero ? Q("\r\n\r\nEsta venda continua aberta e ficou sem número: enviada de novo, ela recebe "
                       "o próximo.")
                   : QString()));
}

// A confirmed situation of the key whose document this sale never sent: nothing of that invoice is taken,
// nothing concluded. The row records that this sale's invoice was not authorised (no longer held waiting for
// an answer: the number is another's), an open sale gives the number back, and the clerk is told.
void RecusarSituacaoDeOutraNFe(int venda, const QString& chaveDaVenda, const QString& chave) {
    Params p = Chave(venda);
    p.ParamByName(Q("CHAVE")).SetAsString(chaveDaVenda);
    p.ParamByName(Q("SITUACAO")).SetAsString(SituacaoDeOutraNFe(chave));
    {
        Transaction t(ConexaoSessao());
        // Judged again with the row held: one authorised or denied since it was read (its own answer recorded
        // by another seat while the authority was asked) stays as it is.
        if (Registrada(
                ConexaoSessao()
                    .QueryValue(Q("SELECT COALESCE(NFE_TRANSMITIDO, '') FROM VENDAS WHERE CODIGO=:CODIGO "
                                  "AND EMPRESA=:EMPRESA WITH LOCK"),
                                Chave(venda))
                    .toString()
                    .trimmed()))
            return;
        EscreverNaVenda(venda,
                        Q("NFE_TRANSMITIDO='NAO', NFE_SEM_RESPOSTA=NULL, NFE_SITUACAOCODIGO=539, "
                          "NFE_SITUACAOSEFAZ=:SITUACAO, ") +
                            GDevolverNumero,
                        p);
        t.Commit();
    }
    AvisarNumeroDeOutraNFe(venda, VendaDeOutraChave(venda, chave), chave, false);
}

// Whether a situation answer is the authority's word about the key: authorised or denied, cancelled, or not
// in its database (217). Its service stopped (108, 109), too many queries (656), its own error (999) or any
// other refusal of the query say nothing of the invoice, which may be authorised there.
bool PalavraSobreAChave(int codigo) {
    return TVzNFe::CstatConfirmada(codigo) || TVzNFe::CstatCancelada(codigo) || codigo == 217;
}

// Whether the authority said what became of the batch just sent: the receipt's or the batch's final words.
// A batch only received (103), or still in processing (105), says nothing yet: the authority may hold it.
bool LoteRespondido(TVzNFe& engine) {
    const int retorno = engine.WebServices().Retorno().cStat;
    if (retorno > 0) return retorno != 105;
    const int envio = engine.WebServices().Enviar().cStat;
    return envio > 0 && envio != 103;
}

// What the authority answered for the invoice just sent: its own protocol once attached, else the batch's
// last words (the receipt query's, or the batch's own).
TDesfechoEnvio RespostaDoEnvio(TVzNFe& engine, const NotaFiscal& nota) {
    const TProcNFe& proc = nota.NFe().procNFe;
    const TNFeRetRecepcao& ret = engine.WebServices().Retorno();
    const TNFeRecepcao& envio = engine.WebServices().Enviar();
    TDesfechoEnvio d;
    d.Codigo = proc.cStat > 0 ? proc.cStat : ret.cStat > 0 ? ret.cStat : envio.cStat;
    d.Motivo = proc.cStat > 0 ? proc.xMotivo : ret.cStat > 0 ? ret.xMotivo : envio.xMotivo;
    return d;
}

} // namespace

bool ConsultarCarregada(TVzNFe& engine) {
    const QString chave = engine.NotasFiscais()[0].NumID();
    try {
        engine.Consultar();
        return true;
    } catch (const EVeloraErro&) {
        // Answered, but for another text of this key (an earlier send of it, whose digest differs).
        if (engine.WebServices().Consulta().cStat() <= 0) throw;
    }
    engine.Consultar(chave);
    return false;
}

namespace {

// Whether the answer says the authority holds this very key already: authorised (204) or its use denied
// (205).
bool ChaveJaRegistrada(int codigo) {
    return codigo == 204 || codigo == 205;
}

// A duplicate answer (204 or 205, or 539 naming the key the authority holds for this number) settled by the
// situation query: a confirmed situation's code and reason replace the answer. Returns the key queried when
// the invoice the authority holds is not the one sent (the engine's list is then emptied, and the query's
// answer is the engine's situation query); empty otherwise. Raises when the query gets no answer, or one
// that says nothing of the key: the authority holds the number, so the duplicate is no refusal.
QString AcertarDuplicidade(TVzNFe& engine, int& codigo, QString& motivo) {
    const QString chave = ChaveJaRegistrada(codigo) ? engine.NotasFiscais()[0].NumID()
                          : codigo == 539           ? ChaveDaDuplicidade(motivo)
                                                    : QString();
    if (chave.isEmpty()) return {};
    // This very invoice reached the authority before (204, 205): the query attaches its protocol.
    const bool mesmaChave = ChaveJaRegistrada(codigo);
    const bool carregada = mesmaChave && ConsultarCarregada(engine);
    if (!mesmaChave) engine.Consultar(chave);
    const TNFeConsulta& c = engine.WebServices().Consulta();
    if (!PalavraSobreAChave(c.cStat()))
        throw EVeloraErro(Q("Duplicidade de NF-e, e a SEFAZ não informou a situação dela: %1 - %2")
                              .arg(c.cStat())
                              .arg(c.XMotivo()));
    if (carregada) {
        codigo = c.cStat();
        motivo = c.XMotivo();
        return {};
    }
    if (!TVzNFe::CstatConfirmada(c.cStat())) return {};
    codigo = c.cStat();
    motivo = c.protNFe().xMotivo.isEmpty() ? c.XMotivo() : c.protNFe().xMotivo;
    return chave;
}

// The stored signed text of the key whose digest is the protocol's, loaded into the engine with the
// authorisation attached by its own situation query (which checks the digest); false when none is. An
// invoice of the key already loaded and confirmed is that document.
bool CarregarDocumentoDaChave(TVzNFe& engine, int venda, const QString& chave, const QString& digVal) {
    TNotasFiscais& notas = engine.NotasFiscais();
    if (notas.Count() > 0 && notas[0].NumID() == chave && notas[0].Confirmada()) return true;
    if (digVal.isEmpty()) return false;
    TSemArquivosDoMotor semArquivos(engine);
    for (const QString& arquivo : ArquivosDaChave(engine, venda, chave)) {
        if (LerTextoDaChave(arquivo, chave).Digest != digVal) continue;
        notas.Clear();
        try {
            notas.LoadFromFile(arquivo);
            engine.Consultar();
        } catch (const EVeloraErro& e) {
            RegistrarExcecao(GTela, e.Mensagem());
            continue;
        }
        if (notas.Count() == 0 || !notas[0].Confirmada()) continue;
        // The authorised document takes the key's name, whatever name the text it came from had (an earlier
        // text kept beside the stored one, or one a refused attempt left).
        if (QFileInfo(arquivo).fileName() != chave + Q("-nfe.xml"))
            notas[0].SetNomeArq(QFileInfo(arquivo).dir().filePath(chave + Q("-nfe.xml")));
        return true;
    }
    notas.Clear();
    return false;
}

// The sale's OPERACAO as the row holds it now ("C" cancelled, "I" voided; "S" when empty).
QString OperacaoDaVenda(int venda) {
    return ConexaoSessao()
        .QueryValue(Q("SELECT COALESCE(OPERACAO, 'S') FROM VENDAS WHERE CODIGO=:CODIGO AND EMPRESA=:EMPRESA"),
                    Chave(venda))
        .toString();
}

// Concludes the sale (its stock written off) unless it is already.
void ConcluirSeAberta(int venda) {
    const QVariant status = ConexaoSessao().QueryValue(
        Q("SELECT COALESCE(STATUS, 'N') FROM VENDAS WHERE CODIGO=:CODIGO AND EMPRESA=:EMPRESA"),
        Chave(venda));
    if (status.isValid() && status.toString() != Q("S")) ConcluirVenda(venda);
}

} // namespace

void ConcluirVenda(int venda) {
    ProcessarVenda(venda, "FECHAR");
}

QStringList LiberarVenda(int venda) {
    ProcessarVenda(venda, "ABRIR");
    // An invoice cancelled or denied, or a number voided, bills nobody; what was paid, printed for the
    // customer or handed to a bank (in a remittance or a discount borderô) or to a protest is the clerk's to
    // settle with them, so it stays and is named (FN_RECEBER_RETIDO, by the first of its marks).
    // What a partial settlement left unpaid of an instalment is a receivable of its own, with no sale: it
    // bills the same customer, so it goes or stays as the instalments do.
    QList<int> titulos;
    for (const int parcela : TitulosDaVenda(venda))
        titulos << parcela << SaldosComplementaresReceber(ConexaoSessao(), parcela);
    QStringList linhas;
    for (const TTituloRetido& t : ExcluirTitulosLivres(titulos))
        linhas << DescreverTituloRetido(t);
    return linhas;
}

void AvisarParcelasMantidas(const QStringList& mantidas, const QString& venda) {
    if (mantidas.isEmpty()) return;
    MensagemAtencao(Q("Estas parcelas da venda %1 foram mantidas; acerte-as com o cliente e o banco:\r\n\r\n")
                        .arg(venda) +
                    mantidas.join(Q("\r\n")));
}

bool ChaveDeContingencia(const QString& chave) {
    return ValidarChaveAcesso(chave) && ExtrairModeloChave(chave) == Q("55") &&
           ExtrairTipoEmissaoChave(chave) != 1;
}

TChaveDeContingencia::TChaveDeContingencia(int venda) : FVenda(venda) {
    const ResultSet r = ConexaoSessao().Query(
        Q("SELECT NFE_CHAVEACESSO, COALESCE(NOTAFISCAL, 0) FROM VENDAS WHERE CODIGO=:CODIGO AND "
          "EMPRESA=:EMPRESA"),
        Chave(venda));
    if (r.Linhas.empty() || !ChaveDeContingencia(r.Linhas[0][0].toString().trimmed())) return;
    FChave = r.Linhas[0][0].toString().trimmed();
    FNotaFiscal = r.Linhas[0][1].toInt();
}

void TChaveDeContingencia::Avisar() const {
    if (FChave.isEmpty()) return;
    const QString agora = LerNotaGravada(FVenda).Chave;
    if (agora == FChave) return;
    MensagemAtencao(
        Q("A NF-e %1 foi emitida em contingência com a chave %2, ")
            .arg(NumeroSeisDigitos(FNotaFiscal), FChave) +
        (agora.isEmpty() ? Q("e a venda não tem mais essa chave.")
                         : Q("e agora tem a chave %1.").arg(agora)) +
        Q("\r\n\r\nO DANFE impresso em contingência deve ser substituído: entregue ao destinatário o DANFE "
          "da NF-e autorizada no lugar dele."));
}

bool ArquivoXMLEncontrado(const QString& arquivo) {
    if (!arquivo.isEmpty() && QFile::exists(arquivo)) return true;
    AvisoSistemaErro(Q("Arquivo XML não foi encontrado.\r\nArquivo: ") +
                     (arquivo.isEmpty() ? Q("<não encontrado>") : arquivo));
    return false;
}

void MostrarReenvioNFe(const TDesfechoEnvio& d, const QString& documento) {
    const QString antes = documento.isEmpty() ? QString() : documento + Q("\r\n");
    const QString resposta = QStringLiteral("%1 - %2").arg(d.Codigo).arg(d.Motivo);
    switch (d.Resultado) {
    case TResultadoEnvio::Autorizado:
        MensagemInformacao(antes + Q("NF-e autorizada pela SEFAZ.\r\n") + resposta);
        break;
    case TResultadoEnvio::Rejeitado:
        if (d.Codigo > 0)
            MensagemAtencao(antes + Q("A SEFAZ não autorizou a NF-e.\r\n") + resposta);
        else
            MensagemAlerta(antes + Q("A NF-e não foi enviada.\r\n") + d.Motivo);
        break;
    case TResultadoEnvio::SemResposta:
        MensagemAlerta(antes +
                       Q("A SEFAZ não respondeu: a NF-e não foi confirmada. Reenvie-a mais tarde.\r\n") +
                       d.Motivo);
        break;
    case TResultadoEnvio::LoteRecusado:
        MensagemAlerta(antes + TextoLoteRecusado(d.Codigo, d.Motivo));
        break;
    case TResultadoEnvio::Denegado:
        MensagemAlerta(antes + TextoNFeDenegada(d.Codigo, d.Motivo));
        break;
    case TResultadoEnvio::SemRegistro:
        MensagemAlerta(antes + d.Motivo);
        break;
    case TResultadoEnvio::Contingencia: // signed and printed: the DANFE is the word
    case TResultadoEnvio::Recusado:     // told when it stopped
        break;
    }
}

QString TextoJaAutorizada() {
    return Q("Esta NF-e já foi autorizada pela SEFAZ e não será enviada de novo.");
}

QString TextoLoteRecusado(int codigo, const QString& motivo) {
    return Q("A SEFAZ recusou o lote de envio sem examinar a NF-e: %1 - %2\r\n\r\nA NF-e continua como "
             "estava antes deste envio. Envie-a de novo mais tarde; \"Situação na SEFAZ\" em \"Consultar "
             "NF-e/NFC-e\" informa o que a SEFAZ tem desta NF-e.")
        .arg(codigo)
        .arg(motivo);
}

QString TextoNFeDenegada(int codigo, const QString& motivo) {
    // 301 is the issuer's registration; 302 and 303 the customer's; 110 says not whose.
    const QString quem =
        codigo == 301   ? Q("a empresa precisa regularizar a sua própria situação fiscal na SEFAZ")
        : codigo == 110 ? Q("a empresa ou o cliente precisa regularizar a situação fiscal na SEFAZ (consulte "
                            "a inscrição estadual de ambos)")
                        : Q("o cliente precisa regularizar a sua inscrição estadual na SEFAZ");
    return Q("A SEFAZ denegou o uso desta NF-e: %1 - %2\r\n\r\nO número dela está gasto: a NF-e não será "
             "enviada de novo, não pode ser cancelada nem inutilizada, e a mercadoria não pode circular com "
             "ela. A venda não baixa estoque nem cobra parcelas por esta NF-e.\r\n\r\nAntes de emitir uma "
             "nova NF-e, %3.")
        .arg(codigo)
        .arg(motivo, quem);
}

QString TextoVendaDenegada() {
    return Q(
        "O uso da NF-e desta venda foi denegado pela SEFAZ: o número dela está gasto, e a venda não pode "
        "mais ser alterada, concluída, enviada, cancelada nem excluída. Depois de regularizada a situação "
        "fiscal, faça uma nova venda.");
}

QString TextoEnvioSemResposta() {
    return Q("A NF-e desta venda foi enviada para a SEFAZ e a resposta não foi registrada. Use \"Situação "
             "na SEFAZ\" em \"Consultar NF-e/NFC-e\" antes de excluir ou reabrir a venda.");
}

QString TextoSemPalavraDaSefaz(int codigo, const QString& motivo) {
    return Q("A SEFAZ não informou a situação desta NF-e (%1 - %2). Ela foi enviada e a resposta não foi "
             "registrada: pode estar autorizada, e a venda continua aguardando essa resposta. Consulte-a de "
             "novo mais tarde em \"Situação na SEFAZ\" em \"Consultar NF-e/NFC-e\".")
        .arg(codigo)
        .arg(motivo);
}

TRetencaoEnvio LiberarSemResposta(TVzNFe& engine, int venda, const QString& chave) {
    const int codigo = engine.WebServices().Consulta().cStat();
    Params p = Chave(venda);
    p.ParamByName(Q("CHAVE")).SetAsString(chave);
    const QString retida = Q("WHERE CODIGO=:CODIGO AND EMPRESA=:EMPRESA AND NFE_CHAVEACESSO=:CHAVE AND "
                             "NFE_SEM_RESPOSTA='S'");
    // Not while a seat still connected sends the sale: its batch may reach the authority after this answer.
    if (PalavraSobreAChave(codigo))
        ConexaoSessao().ExecSQL(Q("UPDATE VENDAS SET NFE_SEM_RESPOSTA=NULL ") + retida + Q(" AND ") +
                                    CondicaoSemEnvioEmOutroPosto(),
                                p);
    if (ConexaoSessao().QueryValue(Q("SELECT COUNT(*) FROM VENDAS ") + retida, p).toInt() == 0)
        return TRetencaoEnvio::Livre;
    return PalavraSobreAChave(codigo) ? TRetencaoEnvio::OutroPosto : TRetencaoEnvio::SemPalavra;
}

QString TextoEnvioEmOutroPosto() {
    return Q(
        "Esta NF-e está sendo enviada por outro computador. Aguarde o fim desse envio e consulte a venda.");
}

bool ReservarEnvioNFe(TReservaEnvioNFe& reserva, TVzNFe& engine, int venda, TDesfechoEnvio& desfecho,
                      bool consultarAntes) {
    switch (reserva.Tomar()) {
    case TReservaEnvioNFe::TSituacao::Tomada:
        if (!consultarAntes) return true;
        break;
    case TReservaEnvioNFe::TSituacao::OutroPosto:
        MensagemAlerta(TextoEnvioEmOutroPosto());
        return false;
    case TReservaEnvioNFe::TSituacao::Abandonada:
        break;
    }
    // The key is written before a batch leaves: without one, nothing of this sale reached the authority.
    const QString chave = LerNotaGravada(venda).Chave;
    if (ValidarChaveAcesso(chave)) {
        // Raises without an answer: nothing is sent (an abandoned send stays the other seat's).
        engine.Consultar(chave);
        const TNFeConsulta& c = engine.WebServices().Consulta();
        if (TVzNFe::CstatConfirmada(c.cStat())) {
            // Taken only to be given back with the answer written.
            if (!reserva.Tomada() && !reserva.Assumir()) {
                MensagemAlerta(TextoEnvioEmOutroPosto());
                return false;
            }
            // Settled, or refused as another invoice's (the clerk told): nothing is sent either way.
            AssentarSituacao(engine, venda, chave);
            const QString transmitido = LerNotaGravada(venda).Transmitido;
            if (transmitido == Q("SIM"))
                desfecho = {TResultadoEnvio::Autorizado, c.cStat(), c.XMotivo()};
            else if (transmitido == Q("DENEGADA"))
                desfecho = {TResultadoEnvio::Denegado, c.cStat(), c.XMotivo()};
            else
                desfecho = {TResultadoEnvio::Rejeitado, 539, SituacaoDeOutraNFe(chave)};
            return false;
        }
        // The authority does not hold it: a batch of it left without an answer holds the sale no longer. An
        // answer that says nothing of the key leaves it held: a text sent before may be authorised there.
        if (LiberarSemResposta(engine, venda, chave) == TRetencaoEnvio::SemPalavra) {
            MensagemAlerta(TextoSemPalavraDaSefaz(c.cStat(), c.XMotivo()) +
                           Q("\r\n\r\nA NF-e não foi enviada de novo."));
            return false;
        }
    }
    if (reserva.Tomada() || reserva.Assumir()) return true;
    MensagemAlerta(TextoEnvioEmOutroPosto());
    return false;
}

bool AssentarSituacao(TVzNFe& engine, int venda, const QString& chave) {
    const TNFeConsulta& c = engine.WebServices().Consulta();
    if (!TVzNFe::CstatConfirmada(c.cStat())) return false;
    // A cancelled invoice or a voided number is final: a query about some file is no reason to change it.
    const QString operacao = OperacaoDaVenda(venda);
    if (operacao == Q("C") || operacao == Q("I")) return false;
    // A denial is the authority's word as final as an authorisation: recorded alike, never as authorised.
    const bool denegada = TVzNFe::CstatDenegada(c.cStat());
    const QString estado = denegada ? Q("DENEGADA") : Q("SIM");
    const QString protocolo = c.Protocolo();
    const QString digVal = c.protNFe().digVal;
    const TNotaGravada gravada = LerNotaGravada(venda);
    const bool jaGravada = gravada.Chave == chave && gravada.Transmitido == estado;
    // An authorisation the row does not hold yet is the sale's only when the authorised document is one it
    // sent. Another is never taken; a row authorised (or denied) already is left as it is.
    if (!jaGravada && !EnviadaPelaVenda(venda, chave, digVal)) {
        if (!Registrada(gravada.Transmitido)) RecusarSituacaoDeOutraNFe(venda, gravada.Chave, chave);
        return false;
    }
    if (jaGravada && !protocolo.isEmpty() &&
        (gravada.ProtocoloUso == protocolo || gravada.Recibo == protocolo)) {
        // The row holds this answer already: its receipt and file stay; a sale left open is concluded (an
        // authorised one), and a file missing or without the protocol is written.
        Transaction t(ConexaoSessao());
        EscreverNaVenda(venda, Q("NFE_SEM_RESPOSTA=NULL"), Chave(venda));
        if (!denegada) ConcluirSeAberta(venda);
        t.Commit();
        if (ArquivoComProtocolo(gravada.Arquivo, chave, protocolo)) return true;
    } else {
        Params p = Chave(venda);
        p.ParamByName(Q("CHAVE")).SetAsString(chave);
        p.ParamByName(Q("PROTOCOLO")).SetAsString(protocolo);
        p.ParamByName(Q("CODIGO_SITUACAO")).SetAsInteger(c.cStat());
        p.ParamByName(Q("SITUACAO"))
            .SetAsString(c.protNFe().xMotivo.isEmpty() ? c.XMotivo() : c.protNFe().xMotivo);
        p.ParamByName(Q("TRANSMITIDO")).SetAsString(estado);
        // The answer, and the conclusion of the sale it authorises (or the release of the one it denies),
        // before any file.
        QStringList mantidas;
        {
            Transaction t(ConexaoSessao());
            EscreverNaVenda(venda,
                            Q("NFE_CHAVEACESSO=:CHAVE, NFE_RECIBO=:PROTOCOLO, NFE_PROTOCOLOUSO=:PROTOCOLO, "
                              "NFE_SITUACAOCODIGO=:CODIGO_SITUACAO, NFE_SITUACAOSEFAZ=:SITUACAO, "
                              "NFE_TRANSMITIDO=:TRANSMITIDO, NFE_SEM_RESPOSTA=NULL"),
                            p);
            if (denegada)
                mantidas = LiberarVenda(venda);
            else
                ConcluirSeAberta(venda);
            t.Commit();
        }
        AvisarParcelasMantidas(mantidas, Q("com NF-e denegada"));
    }
    const TResultadoEnvio resultado = denegada ? TResultadoEnvio::Denegado : TResultadoEnvio::Autorizado;
    if (!CarregarDocumentoDaChave(engine, venda, chave, digVal)) {
        MensagemAlerta(
            TextoXMLNaoGravado(Q("o documento %1 não está neste computador (chave %2, protocolo %3).")
                                   .arg(denegada ? Q("denegado") : Q("autorizado"), chave, protocolo),
                               resultado));
        return true;
    }
    GravarXMLRespondida(engine.NotasFiscais(), venda, resultado);
    return true;
}

void RemoverTextoRecusado(NotaFiscal& nota) {
    const QString arquivo = nota.CalcularNomeArquivoCompleto();
    const TTextoDaChave guardado = LerTextoDaChave(arquivo, nota.NumID());
    if (!guardado.Autorizado && !guardado.Digest.isEmpty() &&
        guardado.Digest == nota.NFe().signature.DigestValue)
        QFile::remove(arquivo);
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
            const QString motivo = TextoXMLNaoGravado(e.Mensagem(), resultado);
            RegistrarExcecao(GTela, motivo);
            if (MensagemConfirmacao(motivo + Q("\r\n\r\nCorrija a pasta ou libere espaço no disco e "
                                               "confirme para gravá-lo de novo. A NF-e não será "
                                               "enviada outra vez.")))
                continue;
            // The document with the authority's answer is there to be saved from the situation query.
            if (resultado != TResultadoEnvio::Contingencia)
                MensagemAlerta(
                    Q("O XML da NF-e %1 não foi gravado. Depois de corrigir a pasta ou o disco, ")
                        .arg(resultado == TResultadoEnvio::Denegado ? Q("denegada") : Q("autorizada")) +
                    GComoAcertar + Q(" para gravá-lo."));
            return false;
        }
    }
    GravarArquivoNaVenda(venda, notas[0].NomeArq());
    return true;
}

TEnvioNFe::TEnvioNFe(TVzNFe& engine, int venda, TOrigemEnvio origem)
    : FEngine(engine), FVenda(venda), FOrigem(origem) {}

void TEnvioNFe::GuardarAssinada() {
    NotaFiscal& nota = FEngine.NotasFiscais()[0];
    const QString chave = nota.NumID();
    const QString digest = nota.NFe().signature.DigestValue;
    // The text the batch carries is on disk first: whatever happens to this seat or its database, the
    // authorisation the authority gives it can be attached to it. A stored text of this very digest (the
    // file loaded for a resend, possibly already authorised) stays as it is.
    // Only under the key's own name: a file a refused attempt left under another name is read, never kept
    // as the invoice.
    QStringList nomes{nota.CalcularNomeArquivoCompleto()};
    if (QFileInfo(nota.NomeArq()).fileName() == chave + Q("-nfe.xml")) nomes.prepend(nota.NomeArq());
    QString arquivo;
    for (const QString& candidato : nomes)
        if (!digest.isEmpty() && LerTextoDaChave(candidato, chave).Digest == digest) {
            arquivo = candidato;
            break;
        }
    if (arquivo.isEmpty()) {
        arquivo = nota.CalcularNomeArquivoCompleto();
        const TTextoDaChave anterior = LerTextoDaChave(arquivo, chave);
        // The authorised document of the key is never replaced by another text of it.
        if (!anterior.Autorizado) {
            // An earlier text of the key sent before may yet be the one the authority authorises (still in
            // processing there when its situation was asked): it is kept beside, where the authorisation
            // looks for it.
            if (!anterior.Digest.isEmpty()) {
                QFile f(arquivo);
                if (!f.open(QIODevice::ReadOnly))
                    throw EVeloraErro(Q("Não foi possível ler o XML enviado antes: ") + arquivo);
                FEngine.Gravar(NomeTextoAnterior(arquivo, chave, anterior.Digest),
                               QString::fromUtf8(f.readAll()));
            }
            FEngine.Gravar(arquivo, nota.XMLAssinado());
        }
    }
    // The answer is saved over the stored text (a new invoice gets that name anyway).
    if (!nota.NomeArq().isEmpty()) nota.SetNomeArq(arquivo);
    Params p = Chave(FVenda);
    p.ParamByName(Q("CHAVE")).SetAsString(chave);
    p.ParamByName(Q("ARQUIVO")).SetAsString(arquivo);
    // The key is the sale's before the batch leaves: every later send of this number is this invoice to the
    // authority, never a second one. Until an answer is recorded the sale is neither deleted nor reopened.
    // The text's digest goes with it: the authorisation of this text, whenever it is found, is the sale's.
    Transaction t(ConexaoSessao());
    FSemRespostaAntes = ConexaoSessao().QueryValue(
        Q("SELECT NFE_SEM_RESPOSTA FROM VENDAS WHERE CODIGO=:CODIGO AND EMPRESA=:EMPRESA"), Chave(FVenda));
    EscreverNaVenda(FVenda, Q("NFE_CHAVEACESSO=:CHAVE, NFE_ARQUIVO=:ARQUIVO, NFE_SEM_RESPOSTA='S'"), p);
    if (!digest.isEmpty()) GuardarDigestEnviado(FVenda, chave, digest);
    t.Commit();
}

bool TEnvioNFe::AssinarEGuardar() {
    try {
        {
            TSemArquivosDoMotor semArquivos(FEngine);
            FEngine.NotasFiscais().Assinar();
            FEngine.NotasFiscais().Validar();
        }
        GuardarAssinada();
    } catch (const EVeloraErro& e) {
        FDesfecho = {TResultadoEnvio::Rejeitado, 0, e.Mensagem()};
        return false;
    }
    return true;
}

bool TEnvioNFe::Respondida() const {
    const TNotasFiscais& notas = FEngine.NotasFiscais();
    return (notas.Count() > 0 && notas[0].NFe().procNFe.cStat > 0) || LoteRespondido(FEngine);
}

bool TEnvioNFe::ComProtocolo() const {
    const TNotasFiscais& notas = FEngine.NotasFiscais();
    return (notas.Count() > 0 && notas[0].NFe().procNFe.cStat > 0) ||
           FEngine.WebServices().Enviar().ProtNFe().cStat > 0 ||
           !FEngine.WebServices().Retorno().NFeRetorno().ProtDFe.isEmpty();
}

const TDesfechoEnvio& TEnvioNFe::Enviar(const QString& lote, bool sincrono) {
    NotaFiscal& nota = FEngine.NotasFiscais()[0];
    FChave = nota.NumID();
    // An invoice loaded from its authorised file carries an earlier protocol: only this send's answers count.
    nota.NFe().procNFe.Assign(TProcNFe());
    TSemArquivosDoMotor semArquivos(FEngine);
    try {
        FEngine.EnviarAssinadas(lote, sincrono, false);
    } catch (const EVeloraErro& e) {
        // A refusal is read from the answer below. No answer at all, or a batch only received or still in
        // processing: the invoice may have reached the authority, and the row says so.
        if (!Respondida()) {
            FDesfecho = {TResultadoEnvio::SemResposta, 0, e.Mensagem()};
            return FDesfecho;
        }
    }
    const TNFeRetRecepcao& ret = FEngine.WebServices().Retorno();
    const TNFeRecepcao& envio = FEngine.WebServices().Enviar();
    // Words about the batch alone say nothing of the invoice. Refused as a whole (its service stopped, too
    // many requests, ...), the batch was never looked at: the row stays as it was. Once the authority
    // received it (103), the receipt's words without a protocol are no answer: it may be processed yet.
    if (!ComProtocolo()) {
        FDesfecho = envio.cStat == 103
                        ? TDesfechoEnvio{TResultadoEnvio::SemResposta, 0,
                                         Q("%1 - %2").arg(ret.cStat).arg(ret.xMotivo)}
                        : TDesfechoEnvio{TResultadoEnvio::LoteRecusado, envio.cStat, envio.xMotivo};
        return FDesfecho;
    }
    FRecibo = ret.Recibo().isEmpty() ? envio.Recibo() : ret.Recibo();
    FDesfecho = RespostaDoEnvio(FEngine, nota);
    // A number another sale's invoice holds (539 naming that sale's key) is never this sale's: the refusal
    // stands as any other, nothing of that invoice is taken.
    if (FDesfecho.Codigo == 539) {
        const QString chave = ChaveDaDuplicidade(FDesfecho.Motivo);
        FOutraVenda = VendaDeOutraChave(FVenda, chave);
        if (FOutraVenda > 0) FOutraChave = chave;
    }
    // A duplicate is settled by the situation query: a send after a lost answer (204, or 205 denied) keeps
    // the authorisation (or the denial), a number the authority holds under another key (539) takes that key
    // and its protocol. Querying a key alone empties the engine's list. A query without an answer, or with
    // one that says nothing of the key, leaves it unsettled.
    const TDesfechoEnvio recusa = FDesfecho;
    const QString assinado = nota.XMLAssinado(), nomeArquivo = nota.NomeArq();
    try {
        if (FOutraChave.isEmpty())
            FConsultada = AcertarDuplicidade(FEngine, FDesfecho.Codigo, FDesfecho.Motivo);
    } catch (const EVeloraErro& e) {
        FDesfecho = {TResultadoEnvio::SemResposta, 0, e.Mensagem()};
        return FDesfecho;
    }
    TNotasFiscais& notas = FEngine.NotasFiscais();
    // The duplicate is this sale's only when the document the authority authorised is one it sent (the
    // protocol's digest): any other is another invoice's, refused as such whatever row holds it, or none.
    const QString duplicada = FConsultada.isEmpty() ? FChave : FConsultada;
    if ((ChaveJaRegistrada(recusa.Codigo) || recusa.Codigo == 539) &&
        TVzNFe::CstatConfirmada(FDesfecho.Codigo) &&
        !EnviadaPelaVenda(FVenda, duplicada, FEngine.WebServices().Consulta().protNFe().digVal)) {
        FOutraChave = duplicada;
        FOutraVenda = VendaDeOutraChave(FVenda, duplicada);
        FConsultada.clear();
        FDesfecho = recusa;
        // The text sent is what was refused: back in the list, as a refusal keeps it.
        if (notas.Count() == 0 && notas.LoadFromString(assinado) && notas.Count() > 0)
            notas[0].SetNomeArq(nomeArquivo);
        if (notas.Count() > 0) notas[0].NFe().procNFe.Assign(TProcNFe());
    }
    const NotaFiscal* enviada = FConsultada.isEmpty() && notas.Count() > 0 ? &notas[0] : nullptr;
    FDesfecho.Resultado = FOutraChave.isEmpty() && ((enviada && enviada->Confirmada()) ||
                                                    TVzNFe::CstatConfirmada(FDesfecho.Codigo))
                              ? TResultadoEnvio::Autorizado
                              : TResultadoEnvio::Rejeitado;
    if (FOutraChave.isEmpty() && enviada && enviada->NFe().procNFe.cStat > 0) {
        FDesfecho.Codigo = enviada->NFe().procNFe.cStat;
        FDesfecho.Motivo = enviada->NFe().procNFe.xMotivo;
    }
    // Confirmed, its use may be denied: the number is spent, and there is no invoice to deliver.
    if (FDesfecho.Resultado == TResultadoEnvio::Autorizado && TVzNFe::CstatDenegada(FDesfecho.Codigo))
        FDesfecho.Resultado = TResultadoEnvio::Denegado;
    FProtocolo = enviada ? enviada->NFe().procNFe.nProt : QString();
    if (FProtocolo.isEmpty() && FDesfecho.Resultado != TResultadoEnvio::Rejeitado)
        FProtocolo = FEngine.WebServices().Consulta().Protocolo();
    if (!FConsultada.isEmpty()) FChave = FConsultada;
    return FDesfecho;
}

void TEnvioNFe::EscreverResposta() {
    // A cancelled invoice or a voided number is final: no answer of a send is written over it.
    const QString operacao = OperacaoDaVenda(FVenda);
    if (operacao == Q("C")) throw EVeloraErro(Q("Essa Nota Fiscal já foi cancelada."));
    if (operacao == Q("I")) throw EVeloraErro(Q("Essa Nota Fiscal já foi Inutilizada."));
    Params p = Chave(FVenda);
    if (FDesfecho.Resultado == TResultadoEnvio::LoteRecusado) {
        // The batch was refused as a whole: the row says what it said before this send.
        p.ParamByName(Q("SEM_RESPOSTA")).SetValue(FSemRespostaAntes);
        EscreverNaVenda(FVenda, Q("NFE_SEM_RESPOSTA=:SEM_RESPOSTA"), p);
        return;
    }
    p.ParamByName(Q("CERTIFICADO")).SetAsString(FEngine.Configuracoes().Certificados().NumeroSerie());
    QString colunas = Q("NFE_CERTIFICADO=:CERTIFICADO, NFE_ASSINADO='SIM', NFE_VALIDADO='SIM'");
    QString chave = Q("NFE_CHAVEACESSO=:CHAVE");
    switch (FDesfecho.Resultado) {
    case TResultadoEnvio::Autorizado:
        colunas += Q(", NFE_TRANSMITIDO='SIM', NFE_SEM_RESPOSTA=NULL");
        break;
    case TResultadoEnvio::Denegado:
        // Final as an authorisation, and never one: the number is spent, the key and protocol kept.
        colunas += Q(", NFE_TRANSMITIDO='DENEGADA', NFE_SEM_RESPOSTA=NULL");
        break;
    case TResultadoEnvio::Rejeitado:
        // A refusal is no valid invoice: the row says "NAO" so that it is not resent as one.
        colunas += Q(", NFE_TRANSMITIDO='NAO', NFE_SEM_RESPOSTA=NULL");
        // The number is another invoice's: an open sale gives it back.
        if (!FOutraChave.isEmpty()) chave = GDevolverNumero;
        break;
    default:
        // No answer: what the row said stands; a draft becomes an invoice that may be at the authority.
        colunas += Q(", NFE_TRANSMITIDO=IIF(COALESCE(NFE_TRANSMITIDO, 'NAO')='NAO', 'CONTINGENCIA', "
                     "NFE_TRANSMITIDO)");
        EscreverNaVenda(FVenda, colunas, p);
        return;
    }
    colunas += Q(", ") + chave +
               Q(", NFE_SITUACAOCODIGO=:CODIGO_SITUACAO, NFE_SITUACAOSEFAZ=:SITUACAO, NFE_RECIBO=:RECIBO");
    p.ParamByName(Q("CHAVE")).SetAsString(FChave);
    p.ParamByName(Q("CODIGO_SITUACAO")).SetAsInteger(FDesfecho.Codigo);
    p.ParamByName(Q("SITUACAO")).SetAsString(FDesfecho.Motivo);
    if (FOrigem == TOrigemEnvio::Reenvio) {
        p.ParamByName(Q("RECIBO")).SetAsString(FRecibo);
        p.ParamByName(Q("PROTOCOLO")).SetAsString(FProtocolo);
        colunas += Q(", NFE_PROTOCOLOUSO=:PROTOCOLO");
    } else {
        p.ParamByName(Q("RECIBO")).SetAsString(FProtocolo);
        // Settled by the situation of the key the authority holds: its protocol as a resend records it.
        if (!FConsultada.isEmpty()) colunas += Q(", NFE_PROTOCOLOUSO=:RECIBO");
    }
    EscreverNaVenda(FVenda, colunas, p);
}

void TEnvioNFe::Gravar(const std::function<void()>& junto) {
    const TResultadoEnvio resultado = FDesfecho.Resultado;
    QStringList mantidas;
    try {
        // The answer, and what goes with it, are one change, made before any file is written.
        Transaction t(ConexaoSessao());
        EscreverResposta();
        // An authorisation concludes the sale, whichever screen sent it; a denial leaves it as a voided
        // number does: no stock written off for it, nothing billed.
        if (resultado == TResultadoEnvio::Autorizado) ConcluirSeAberta(FVenda);
        if (resultado == TResultadoEnvio::Denegado) mantidas = LiberarVenda(FVenda);
        if (junto) junto();
        t.Commit();
    } catch (const std::exception& e) {
        GuardarSemRegistro(MensagemDeExcecao(e));
        return;
    }
    MostrarStatusNFe({}, {}, false);
    if (!FOutraChave.isEmpty()) AvisarNumeroDeOutraNFe(FVenda, FOutraVenda, FOutraChave, true);
    AvisarParcelasMantidas(mantidas, Q("com NF-e denegada"));
    if (resultado != TResultadoEnvio::Autorizado && resultado != TResultadoEnvio::Denegado) return;
    if (!FConsultada.isEmpty()) {
        // The invoice the authority holds is another text of the number: its stored text, when it is here.
        AssentarSituacao(FEngine, FVenda, FConsultada);
        return;
    }
    FXMLGuardado = GravarXMLRespondida(FEngine.NotasFiscais(), FVenda, FDesfecho.Resultado);
}

void TEnvioNFe::GuardarSemRegistro(const QString& erro) {
    MostrarStatusNFe({}, {}, false);
    // The authorised document is kept over the stored text, so that the situation query finds it complete.
    QString guardado;
    TNotasFiscais& notas = FEngine.NotasFiscais();
    if ((FDesfecho.Resultado == TResultadoEnvio::Autorizado ||
         FDesfecho.Resultado == TResultadoEnvio::Denegado) &&
        FConsultada.isEmpty() && notas.Count() > 0) {
        try {
            notas.GravarXML();
            guardado = notas[0].NomeArq();
        } catch (const EVeloraErro& e) {
            RegistrarExcecao(GTela, TextoXMLNaoGravado(e.Mensagem(), FDesfecho.Resultado));
        }
    } else if (notas.Count() > 0 && QFile::exists(notas[0].NomeArq())) {
        guardado = notas[0].NomeArq();
    }
    const QString texto =
        Q("O resultado do envio não pôde ser gravado na venda %1: a NF-e pode já estar autorizada pela "
          "SEFAZ.%2"
          "\r\nQuando o banco de dados voltar, ")
            .arg(FVenda)
            .arg(guardado.isEmpty() ? QString() : Q("\r\nO XML foi guardado em ") + guardado + Q(".")) +
        GComoAcertar + Q(" para acertá-la.");
    RegistrarExcecao(GTela, texto, erro);
    FDesfecho = {TResultadoEnvio::SemRegistro, 0, texto};
}

TSemArquivosDoMotor::TSemArquivosDoMotor(TVzNFe& engine)
    : FArquivos(engine.Configuracoes().Arquivos()), FSalvar(FArquivos.Salvar) {
    FArquivos.Salvar = false;
}

TSemArquivosDoMotor::~TSemArquivosDoMotor() {
    FArquivos.Salvar = FSalvar;
}
