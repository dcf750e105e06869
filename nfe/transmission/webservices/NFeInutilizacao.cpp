/*
 * Builds, signs, sends and reads the request that voids a range of invoice numbers.
 * TNFeInutilizacao takes the range, series, model, year, CNPJ and justification from its fields,
 * and the environment and state from configuration. TinutNFe writes inutNFe with its ID, the
 * request is signed, and TRetInutNFe reads the answer's status and protocol into the service's
 * fields. For status 102 or 563, the signed request and the answer are joined into ProcInutNFe,
 * which may be saved. TinutNFe can also read a stored request back, with its signature and any
 * answer the same text holds.
 */
#include "nfe/transmission/webservices/NFeInutilizacao.h"
#include "nfe/transmission/webservices/CodigoResposta.h"

#include "nfe/document/FuncoesFiscais.h"
#include "nfe/document/NFeRAssinaturaProtocolo.h"
#include "nfe/transmission/VzNFe.h"
#include "nfe/transmission/webservices/TrechoXml.h"
#include "platform/core/Texto.h"
#include "platform/core/Validador.h"

namespace {

QString Zeros(int valor, int largura) {
    // Pads on the left with zeros to largura, e.g. Zeros(5, 3) gives "005"; a wider value is kept
    // whole, never cut.
    return QString::number(valor).rightJustified(largura, QLatin1Char('0'));
}

} // namespace

// ---- TRetInutNFe

bool TRetInutNFe::LerXml() {
    try {
        TLeitor& l = Leitor;
        bool ok = false;
        // When the text also holds the request (inutNFe with its infInut), the request's Id is
        // taken from it.
        if (l.Localizar(1, QStringLiteral("inutNFe")) && l.Localizar(2, QStringLiteral("infInut")))
            Id = l.rAtributo(QStringLiteral("Id")).AsString();
        // The answer is read from retInutNFe when present, otherwise from the first infInut; with
        // neither, the reading fails.
        if (!l.Localizar(1, QStringLiteral("retInutNFe")) && !l.Localizar(1, QStringLiteral("infInut")))
            return false;
        versao = l.rAtributo(QStringLiteral("versao")).AsString();
        tpAmb = StrToTipoAmbiente(ok, l.rCampo(tcStr, QStringLiteral("tpAmb")).AsString());
        verAplic = l.rCampo(tcStr, QStringLiteral("verAplic")).AsString();
        // The status and protocol readers may throw ECodigoResposta, which passes through; any
        // other library error returns false.
        cStat = CodigoResposta::Status(l);
        xMotivo = l.rCampo(tcStr, QStringLiteral("xMotivo")).AsString();
        cUF = l.rCampo(tcInt, QStringLiteral("cUF")).AsInteger();
        ano = l.rCampo(tcInt, QStringLiteral("ano")).AsInteger();
        CNPJ = l.rCampo(tcStr, QStringLiteral("CNPJ")).AsString();
        Modelo = l.rCampo(tcInt, QStringLiteral("mod")).AsInteger();
        Serie = l.rCampo(tcInt, QStringLiteral("serie")).AsInteger();
        nNFIni = l.rCampo(tcInt, QStringLiteral("nNFIni")).AsInteger();
        nNFFin = l.rCampo(tcInt, QStringLiteral("nNFFin")).AsInteger();
        dhRecbto = l.rCampo(tcDatHor, QStringLiteral("dhRecbto")).AsDateTime();
        nProt = CodigoResposta::Protocolo(l);
        // xJust is read last, from the first infInut found.
        if (l.Localizar(1, QStringLiteral("infInut")))
            xJust = l.rCampo(tcStr, QStringLiteral("xJust")).AsString();
        return true;
    } catch (const ECodigoResposta&) {
        throw;
    } catch (const EVeloraErro&) {
        return false;
    }
}

// ---- TinutNFe

bool TinutNFe::GerarXML() {
    Gerador.SetArquivoFormatoXML({});
    // ID is "ID" plus fixed-width parts. For example, cUF 35, ano 2024 ("24"), a 14-digit CNPJ,
    // modelo 55, serie 1 ("001"), nNFIni 10 and nNFFin 20 ("000000010", "000000020") make 43
    // characters. right(2) accepts ano written as 2024 or as 24.
    ID = QStringLiteral("ID") + Zeros(cUF, 2) + Zeros(ano, 4).right(2) + Validador::DocumentoLimpo(CNPJ) +
         Zeros(modelo, 2) + Zeros(serie, 3) + Zeros(nNFIni, 9) + Zeros(nNFFin, 9);
    // A shorter ID, such as one built from a CNPJ with fewer than 14 digits, is only flagged; the
    // XML is still written.
    if (ID.size() < 43)
        Gerador.wAlerta(QStringLiteral("DP04"), QStringLiteral("ID"), {},
                        QStringLiteral("ID de inutilização inválido"));
    Gerador.wGrupo(QStringLiteral("inutNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"") + Versao +
                   QLatin1Char('"'));
    Gerador.wGrupo(QStringLiteral("infInut Id=\"") + ID + QLatin1Char('"'));
    Gerador.wCampo(tcStr, QStringLiteral("DP05"), QStringLiteral("tpAmb"), 1, 1, 1, TipoAmbienteToStr(tpAmb),
                   QStringLiteral("Identificação do Ambiente"));
    Gerador.wCampo(tcStr, QStringLiteral("DP06"), QStringLiteral("xServ"), 10, 10, 1,
                   QStringLiteral("INUTILIZAR"), QStringLiteral("Descrição do serviço"));
    const QString descricaoUF = QStringLiteral("Código do UF (Unidade da Federação)");
    Gerador.wCampo(tcInt, QStringLiteral("DP07"), QStringLiteral("cUF"), 2, 2, 1, cUF, descricaoUF);
    if (!ValidarCodigoUF(cUF))
        Gerador.wAlerta(QStringLiteral("DP07"), QStringLiteral("cUF"), descricaoUF,
                        QStringLiteral("Conteúdo inválido"));
    // ano is stored as two digits in the object itself, 2024 becoming 24. ID was built before this
    // step and already used two digits.
    if (ano > 2000) ano -= 2000;
    Gerador.wCampo(tcInt, QStringLiteral("DP08"), QStringLiteral("ano"), 2, 2, 1, ano, QStringLiteral("Ano"));
    // The same cleaned CNPJ used in ID is written and checked; an invalid one only adds an alert.
    const QString cnpj = Validador::DocumentoLimpo(CNPJ);
    Gerador.wCampo(tcStr, QStringLiteral("DP09"), QStringLiteral("CNPJ"), 14, 14, 1, cnpj,
                   QStringLiteral("CNPJ(MF)"));
    if (!CNPJValido(cnpj))
        Gerador.wAlerta(QStringLiteral("DP09"), QStringLiteral("CNPJ"), QStringLiteral("CNPJ(MF)"),
                        QStringLiteral("Conteúdo inválido"));
    Gerador.wCampo(tcInt, QStringLiteral("DP10"), QStringLiteral("mod"), 2, 2, 1, modelo,
                   QStringLiteral("Modelo"));
    Gerador.wCampo(tcInt, QStringLiteral("DP11"), QStringLiteral("serie"), 1, 3, 1, serie,
                   QStringLiteral("Série do Documento Fiscal"));
    Gerador.wCampo(tcInt, QStringLiteral("DP12"), QStringLiteral("nNFIni"), 1, 9, 1, nNFIni,
                   QStringLiteral("Numero inicial"));
    Gerador.wCampo(tcInt, QStringLiteral("DP13"), QStringLiteral("nNFFin"), 1, 9, 1, nNFFin,
                   QStringLiteral("Numero final"));
    // A reversed range is flagged but still written.
    if (nNFFin < nNFIni)
        Gerador.wAlerta(QStringLiteral("DP13"), QStringLiteral("nNFFin"), QStringLiteral("Numero final"),
                        QStringLiteral("O numero final não pode ser menor que o inicial"));
    // Cleaned once here; the field writer must not escape it a second time.
    const TGeradorOpcoes& o = Gerador.Opcoes();
    // This field's 15-character minimum is the same minimum SetJustificativa enforces.
    Gerador.wCampo(tcStr, QStringLiteral("CP14"), QStringLiteral("xJust"), 15, 255, 1,
                   FiltrarTextoXML(o.RetirarEspacos, xJust, o.RetirarAcentos, true, QStringLiteral(";")),
                   QStringLiteral("Justificativa"), false);
    Gerador.wGrupo(QStringLiteral("/infInut"));
    // A signature is written only when one has a URI, as after reading a signed request back, and
    // it uses the request's indentation.
    if (!signature.URI.isEmpty()) {
        signature.Gerador().Opcoes().IdentarXML = Gerador.Opcoes().IdentarXML;
        signature.GerarXML();
        Gerador.wTexto(signature.Gerador().ArquivoFormatoXML());
    }
    Gerador.wGrupo(QStringLiteral("/inutNFe"));
    // Returns true only with no alerts; the ID and XML exist either way.
    return Gerador.ListaDeAlertas().isEmpty();
}

bool TinutNFe::LerXML(const QString& caminhoArquivo) {
    TLeitor leitor;
    // Loads the file and parses its text exactly as LerXMLFromString does.
    leitor.CarregarArquivo(caminhoArquivo);
    return LerXMLFromString(leitor.Arquivo());
}

bool TinutNFe::LerXMLFromString(const QString& axml) {
    TLeitor& l = Leitor;
    l.SetArquivo(axml);
    try {
        bool ok = false;
        // The request fields and XML are set only when an infInut is found.
        if (l.Localizar(1, QStringLiteral("infInut"))) {
            XML = axml;
            ID = l.rAtributo(QStringLiteral("Id")).AsString();
            Versao = l.rAtributo(QStringLiteral("versao")).AsString();
            tpAmb = StrToTipoAmbiente(ok, l.rCampo(tcStr, QStringLiteral("tpAmb")).AsString());
            cUF = l.rCampo(tcInt, QStringLiteral("cUF")).AsInteger();
            ano = l.rCampo(tcInt, QStringLiteral("ano")).AsInteger();
            CNPJ = l.rCampo(tcStr, QStringLiteral("CNPJ")).AsString();
            modelo = l.rCampo(tcInt, QStringLiteral("mod")).AsInteger();
            serie = l.rCampo(tcInt, QStringLiteral("serie")).AsInteger();
            nNFIni = l.rCampo(tcInt, QStringLiteral("nNFIni")).AsInteger();
            nNFFin = l.rCampo(tcInt, QStringLiteral("nNFFin")).AsInteger();
            xJust = l.rCampo(tcStr, QStringLiteral("xJust")).AsString();
        }
        // Any Signature in the text is read back into signature, so GerarXML can write it again.
        if (l.Localizar(1, QStringLiteral("Signature"))) LerSignature(l, signature);
    } catch (const ECodigoResposta&) {
        throw;
    } catch (const EVeloraErro&) {
        return false;
    }
    // The same text is also read as an answer, and its values are copied into RetInutNFe below.
    TRetInutNFe ret;
    ret.Leitor.SetArquivo(axml);
    const bool resultado = ret.LerXml();
    // With no Id from the request, the answer's Id and environment fill in.
    if (ID.isEmpty()) {
        ID = ret.Id;
        tpAmb = ret.tpAmb;
    }
    TRetInutNFe& r = RetInutNFe;
    r.Id = ret.Id;
    r.tpAmb = ret.tpAmb;
    r.verAplic = ret.verAplic;
    r.cStat = ret.cStat;
    r.xMotivo = ret.xMotivo;
    r.cUF = ret.cUF;
    r.xJust = ret.xJust;
    r.ano = ret.ano;
    r.CNPJ = ret.CNPJ;
    r.Modelo = ret.Modelo;
    r.Serie = ret.Serie;
    r.nNFIni = ret.nNFIni;
    r.nNFFin = ret.nNFFin;
    r.dhRecbto = ret.dhRecbto;
    r.nProt = ret.nProt;
    // The result is that of the answer reading, not of the request reading above.
    return resultado;
}

QString TinutNFe::ObterNomeArquivo() const {
    // The file name is the ID as ChaveLimpa returns it, followed by "-ped-inu.xml".
    return ChaveLimpa(ID) + QStringLiteral("-ped-inu.xml");
}

// ---- TNFeInutilizacao

TNFeInutilizacao::TNFeInutilizacao(TVzNFe& owner) : TNFeWebService(owner) {
    TNFeInutilizacao::Clear();
}

void TNFeInutilizacao::SetJustificativa(const QString& valor) {
    // Trimmed before checking, so surrounding spaces do not count toward the 15 characters.
    const QString texto = valor.trimmed();
    // An empty justification, or one shorter than 15 characters, raises an error and leaves the
    // stored one unchanged; 14 characters are refused and 15 are accepted.
    if (texto.isEmpty())
        GerarException(
            QStringLiteral("Informar uma Justificativa para Inutilização de numeração da Nota Fiscal "
                           "Eletronica"));
    else if (texto.size() < 15)
        GerarException(
            QStringLiteral("A Justificativa para Inutilização de numeração da Nota Fiscal Eletronica "
                           "deve ter no minimo 15 caracteres"));
    else
        FJustificativa = texto;
}

// Only the answer fields and service settings are reset; Ano, CNPJ, Modelo, Serie, the range and
// the justification keep their values.
void TNFeInutilizacao::Clear() {
    TNFeWebService::Clear();
    Status = stNFeInutilizacao;
    Layout = LayNfeInutilizacao;
    ArqEnv = QStringLiteral("ped-inu");
    ArqResp = QStringLiteral("inu");
    FverAplic.clear();
    FxMotivo.clear();
    Fversao.clear();
    Protocolo.clear();
    FXML_ProcInutNFe.clear();
    FcStat = 0;
    FdhRecbto = {};
    // The environment and state code start from configuration and are replaced by the answer's
    // values.
    FTpAmb = FPConfiguracoesNFe.WebServices().Ambiente;
    FcUF = FPConfiguracoesNFe.WebServices().UFCodigo();
}

void TNFeInutilizacao::DefinirURL() {
    VersaoServico.clear();
    URL.clear();
    bool ok = false;
    // Modelo is checked by converting its number; a number StrToModeloDF does not accept stops the
    // request, with that number in the message.
    const TdfModeloDF modelo = StrToModeloDF(ok, QString::number(Modelo));
    if (!ok) throw EVzNFeException(QStringLiteral("Modelo Inválido: ") + QString::number(Modelo));
    double versao = VersaoDFToDbl(FPConfiguracoesNFe.Geral().VersaoDF);
    const TWebServicesConf& ws = FPConfiguracoesNFe.WebServices();
    // State and environment come from configuration, not from the request's data.
    FPOwner.LerServicoDeParams(ModeloDFToPrefixo(modelo), ws.UF(), ws.Ambiente, LayOutToServico(Layout),
                               versao, URL, Servico, SoapAction);
    VersaoServico = QString::number(versao, 'f', 2);
}

void TNFeInutilizacao::DefinirServicoEAction() {
    const TGeralConfNFe& geral = FPConfiguracoesNFe.Geral();
    // Under 4.00, values from the parameters are kept and only blanks are built.
    if (geral.VersaoDF == ve400) {
        if (Servico.isEmpty()) Servico = GerarPrefixoWsdl() + QStringLiteral("NFeInutilizacao4");
        if (SoapAction.isEmpty()) SoapAction = Servico + QStringLiteral("/nfeInutilizacaoNF");
        return;
    }
    bool ok = false;
    // With state code 29, model NFe, version 3.10 and normal emission, a service name from the
    // parameters is kept, but the action is always rebuilt as Servico + "/NfeInutilizacao".
    if (FPConfiguracoesNFe.WebServices().UFCodigo() == 29 &&
        StrToModeloDF(ok, QString::number(Modelo)) == moNFe && ok && geral.VersaoDF == ve310 &&
        geral.FormaEmissao == teNormal) {
        if (Servico.isEmpty()) Servico = GerarPrefixoWsdl() + QStringLiteral("NfeInutilizacao");
        SoapAction = Servico + QStringLiteral("/NfeInutilizacao");
        return;
    }
    // Any other pre-4.00 combination always gets NfeInutilizacao2 as both service and action.
    Servico = GerarPrefixoWsdl() + QStringLiteral("NfeInutilizacao2");
    SoapAction = Servico;
}

void TNFeInutilizacao::DefinirDadosMsg() {
    TinutNFe inut;
    ConfigurarOpcoesGerador(inut.Gerador);
    const TWebServicesConf& ws = FPConfiguracoesNFe.WebServices();
    // Environment and state are taken from configuration; the remaining data comes from this
    // service's fields.
    inut.tpAmb = ws.Ambiente;
    inut.cUF = ws.UFCodigo();
    inut.ano = Ano;
    inut.CNPJ = CNPJ;
    inut.modelo = Modelo;
    inut.serie = Serie;
    inut.nNFIni = NumeroInicial;
    inut.nNFFin = NumeroFinal;
    inut.xJust = FJustificativa;
    // The request carries the service version found in DefinirURL.
    inut.Versao = VersaoServico;
    inut.GerarXML();
    // The signed request becomes DadosMsg.
    AssinarXML(inut.Gerador.ArquivoFormatoXML(), QStringLiteral("inutNFe"), QStringLiteral("infInut"),
               QStringLiteral("Falha ao assinar Inutilização Nota Fiscal Eletrônica "));
    // ID is kept for GerarPrefixoArquivo and the saved file names.
    ID = inut.ID;
}

QString TNFeInutilizacao::GerarPrefixoArquivo() const {
    return ChaveLimpa(ID);
}

bool TNFeInutilizacao::TratarResposta() {
    const QString texto =
        ExtrairRetorno({QStringLiteral("nfeInutilizacaoNF2Result"), QStringLiteral("nfeInutilizacaoNFResult"),
                        QStringLiteral("nfeResultMsg")});
    VerificarSemResposta();
    // The answer is read into a local object, and its values are copied into this service's fields
    // below.
    TRetInutNFe ret;
    ret.Leitor.SetArquivo(texto);
    ret.LerXml();
    Fversao = ret.versao;
    FTpAmb = ret.tpAmb;
    FverAplic = ret.verAplic;
    FcStat = ret.cStat;
    FxMotivo = ret.xMotivo;
    FcUF = ret.cUF;
    FdhRecbto = ret.dhRecbto;
    Protocolo = ret.nProt;
    Msg = FxMotivo;
    // Statuses 102 and 563 both produce ProcInutNFe, but only 102 makes the call succeed.
    if (FcStat == 102 || FcStat == 563) {
        // The signed request as sent and the raw answer are placed side by side inside
        // ProcInutNFe.
        FXML_ProcInutNFe =
            QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><ProcInutNFe versao=\"") +
            VersaoServico + QStringLiteral("\" xmlns=\"") + FPOwner.GetNameSpaceURI() +
            QStringLiteral("\">") + DadosMsg + RetWS + QStringLiteral("</ProcInutNFe>");
        TArquivosConfNFe& arquivos = FPConfiguracoesNFe.Arquivos();
        // With SepararPorCNPJ on, the folder is chosen by CNPJ.
        const QString pasta =
            TrechoXml::ComBarra(arquivos.GetPathInu(arquivos.SepararPorCNPJ ? CNPJ : QString(), {}));
        const QString nome = GerarPrefixoArquivo() + QStringLiteral("-procInutNFe.xml");
        // NomeArquivo is set even when saving is off and nothing is written.
        NomeArquivo = pasta + nome;
        if (arquivos.Salvar) FPOwner.Gravar(nome, FXML_ProcInutNFe, pasta);
    }
    return FcStat == 102;
}

QString TNFeInutilizacao::GerarMsgLog() const {
    // Logs the values copied from the answer, with the state code turned back into its sign.
    return QStringLiteral(
               "Versão Layout: %1 \r\nAmbiente: %2 \r\nVersão Aplicativo: %3 \r\nStatus Código: %4 \r\n"
               "Status Descrição: %5 \r\nUF: %6 \r\nRecebimento: %7 \r\n")
        .arg(Fversao, TipoAmbienteToStr(FTpAmb), FverAplic, QString::number(FcStat), FxMotivo,
             CodigoParaUF(FcUF), DataHoraLog(FdhRecbto));
}
