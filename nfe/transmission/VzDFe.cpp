/*
 * Base of the document engine: it owns the SSL and configuration objects, saves XML and text files
 * atomically, routes errors through the log handler, and fills and sends mail through MAIL. It
 * also finds schema files by name and version and resolves web-service URLs from the Params table.
 * That table is parsed into FPIniParams and reused until WebServices().Params changes, and the
 * schema file list is cached per schema folder. Both look-ups take the exact version, else the
 * highest version not above the one asked for, and give the version found back through the
 * reference argument.
 */
#include "nfe/transmission/VzDFe.h"

#include "nfe/document/VzDFeException.h"
#include "platform/core/ArquivoAtomico.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace {

// Quotes section, file and service names inside the error messages.
const QString GAspas = QStringLiteral("\"");

// Always two decimals with a dot: 4 gives "4.00", which is the version suffix of schema names and
// service keys.
QString FormatarVersao(double versao) {
    return QString::number(versao, 'f', 2);
}

// "encoding" before "utf-8" within the first 50 characters.
bool DeclaraUTF8(const QString& texto) {
    // Only the first 50 characters are searched, in lower case, and "utf-8" must come after
    // "encoding": `<?xml version="1.0" encoding="UTF-8"?>` passes.
    const QString inicio = texto.left(50).toLower();
    const qsizetype enc = inicio.indexOf(QLatin1String("encoding"));
    return enc >= 0 && inicio.indexOf(QLatin1String("utf-8"), enc) > enc;
}

} // namespace

TVzDFe::TVzDFe(const TCriarConfiguracoes& criarConfiguracoes) : FSSL(std::make_unique<TDFeSSL>()) {
    // A subclass can supply its own configuration through the factory; both kinds receive this
    // facade.
    FPConfiguracoes = criarConfiguracoes ? criarConfiguracoes(this) : std::make_unique<TConfiguracoes>(this);
}

TVzDFe::~TVzDFe() {
    // The configuration talks to the facade while it goes; it goes first.
    FPConfiguracoes.reset();
    FSSL.reset();
}

namespace {

// Folder of the name, else aPath, else the save folder; the file is written whole or not at all.
void GravarArquivoDFe(const QString& nomeArquivo, const QByteArray& conteudo, const QString& aPath,
                      const QString& pathSalvar) {
    const QFileInfo info(nomeArquivo);
    // An empty name, a name ending in '/' or one with no file part, such as "pasta/", is rejected
    // before any folder is created.
    if (nomeArquivo.isEmpty() || nomeArquivo.endsWith(QLatin1Char('/')) || info.fileName().isEmpty())
        throw EVzDFeException(QStringLiteral("Nome de arquivo não informado"));
    // Only '/' marks a folder: "a/b.xml" goes to "a/" and ignores aPath, while "b.xml" with an
    // empty aPath and PathSalvar "/s" goes to "/s/b.xml".
    QString pasta = nomeArquivo.contains(QLatin1Char('/')) ? info.path() : QString();
    if (pasta.isEmpty()) pasta = aPath;
    if (pasta.isEmpty()) pasta = pathSalvar;
    pasta = pasta.trimmed();
    if (!pasta.endsWith(QLatin1Char('/'))) pasta += QLatin1Char('/');
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(pasta))
        throw EVzDFeException(QStringLiteral("Não foi possível criar a pasta: %1").arg(pasta));
    TArquivoAtomico::Gravar(pasta + info.fileName(), conteudo);
}

} // namespace

bool TVzDFe::Gravar(const QString& nomeArquivo, const QString& conteudoXML, const QString& aPath,
                    bool /*conteudoEhUTF8*/) {
    try {
        QString conteudo = conteudoXML;
        // Every occurrence of this marker is dropped from the text before it is saved.
        conteudo.remove(QStringLiteral("<-><->"));
        // The text is held as Unicode either way and written as UTF-8: only the declaration may be missing.
        if (!DeclaraUTF8(conteudo))
            conteudo = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") + conteudo;
        // A save error goes to GerarException, which throws unless the log handler marks it
        // handled; only then is false returned.
        GravarArquivoDFe(nomeArquivo, conteudo.toUtf8(), aPath, FPConfiguracoes->Arquivos().PathSalvar());
        return true;
    } catch (const EVeloraErro& e) {
        GerarException(QStringLiteral("Erro ao salvar."), &e);
        return false;
    }
}

bool TVzDFe::GravarTexto(const QString& nomeArquivo, const QString& conteudo, const QString& aPath) {
    try {
        GravarArquivoDFe(nomeArquivo, conteudo.toUtf8(), aPath, FPConfiguracoes->Arquivos().PathSalvar());
        return true;
    } catch (const EVeloraErro& e) {
        GerarException(QStringLiteral("Erro ao salvar."), &e);
        return false;
    }
}

void TVzDFe::FazerLog(const QString& msg, bool& tratado) {
    // Reset first, so the caller sees false when the message is empty or no handler is set.
    tratado = false;
    if (!msg.isEmpty() && OnGerarLog) OnGerarLog(msg, tratado);
}

void TVzDFe::GerarException(const QString& msg, const std::exception* e) {
    QString texto = msg;
    // The inner exception's message follows on a new line.
    if (e) texto += QStringLiteral("\r\n") + MensagemDeExcecao(*e);
    bool tratado = false;
    FazerLog(QStringLiteral("ERRO: ") + texto, tratado);
    if (!tratado) throw EVzDFeException(texto);
}

void TVzDFe::EnviarEmail(const QString& sPara, const QString& sAssunto, const QStringList* sMensagem,
                         const QStringList* sCC, const QStringList* anexos, QIODevice* streamNFe,
                         const QString& nomeArq, const QStringList* sReplyTo) {
    // A send without a mailer fails at once; the mailer is cleared before each message so nothing
    // from an earlier send stays.
    if (!MAIL) throw EVzDFeException(QStringLiteral("Componente DAVuRode não associado"));
    MAIL->Clear();
    MAIL->AddAddress(sPara);
    MAIL->SetSubject(sAssunto);
    if (sMensagem) DefinirCorpo(*MAIL, *sMensagem);
    MAIL->ClearAttachments();
    // The document stream goes in first, followed by the attachment files.
    if (streamNFe) MAIL->AddAttachment(*streamNFe, nomeArq);
    if (anexos)
        for (const QString& a : *anexos)
            MAIL->AddAttachmentFile(a);
    if (sCC)
        for (const QString& c : *sCC)
            MAIL->AddCC(c);
    if (sReplyTo)
        for (const QString& r : *sReplyTo)
            MAIL->AddReplyTo(r);
    MAIL->Send();
}

// ---- schema files

QString TVzDFe::ExtrairVersaoDoSchema(const QString& nomeArquivo) const {
    // "nfe_v4.00.xsd" gives "4.00"; a name without the separator gives an empty text.
    const qsizetype p = nomeArquivo.indexOf(FPSeparadorVersaoSchema);
    if (p < 0) return {};
    const QString resto = nomeArquivo.mid(p + FPSeparadorVersaoSchema.size());
    const qsizetype fim = resto.indexOf(QLatin1String(".xsd"));
    return fim >= 0 ? resto.left(fim) : resto.left(resto.size() - 1);
}

QString TVzDFe::FormatarVersaoSchema(double versao) const {
    // A zero or negative version gives an empty text.
    return versao > 0 ? FormatarVersao(versao) : QString();
}

double TVzDFe::ConverterVersaoSchema(const QString& versao) const {
    bool ok = false;
    // A comma is accepted as the decimal point: "4,00" gives 4.0, and unreadable text gives 0.
    const double v = QString(versao).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    return ok ? v : 0;
}

void TVzDFe::LocalizarArquivoSchema(const QString& nomeSchema, double& versao, QString& arqSchema) {
    // An empty name leaves both versao and arqSchema untouched.
    if (nomeSchema.isEmpty()) return;
    double encontrada = 0;
    arqSchema.clear();
    const QString pasta = FPConfiguracoes->Arquivos().PathSchemas();
    // The cached list belongs to one folder; a changed PathSchemas drops it.
    if (pasta != FPathSchemas) {
        FListaDeSchemas.clear();
        FPathSchemas = pasta;
    }
    if (FListaDeSchemas.isEmpty()) {
        FListaDeSchemas = QDir(FPathSchemas).entryList({QStringLiteral("*.xsd")}, QDir::Files);
        // A folder with no .xsd file stops the look-up.
        if (FListaDeSchemas.isEmpty()) throw EVzDFeException(MsgNenhumSchema(FPathSchemas));
        FListaDeSchemas.sort();
    }
    // Version 0 looks for "name.xsd"; version 4 looks for "name_v4.00.xsd"; the exact match
    // ignores case.
    const QString desejado = versao != 0 ? nomeSchema + FPSeparadorVersaoSchema +
                                               FormatarVersaoSchema(versao) + QStringLiteral(".xsd")
                                         : nomeSchema + QStringLiteral(".xsd");
    const auto exato = std::find_if(FListaDeSchemas.cbegin(), FListaDeSchemas.cend(), [&](const QString& n) {
        return n.compare(desejado, Qt::CaseInsensitive) == 0;
    });
    if (exato != FListaDeSchemas.cend()) {
        arqSchema = *exato;
        encontrada = versao;
    } else if (versao > 0) {
        const QString prefixo = nomeSchema + FPSeparadorVersaoSchema;
        for (const QString& n : std::as_const(FListaDeSchemas)) {
            if (!n.startsWith(prefixo)) continue;
            const double v = ConverterVersaoSchema(ExtrairVersaoDoSchema(n));
            if (v > 0 && v > encontrada && v <= versao) {
                encontrada = v;
                arqSchema = n;
            }
        }
    }
    // The version found is reported back, 0 when none; the file name gains the folder in front.
    versao = encontrada;
    if (!arqSchema.isEmpty()) arqSchema = FPathSchemas + arqSchema;
}

// ---- the service table

void TVzDFe::LerParamsIni(bool apenasSeNaoLido) {
    TWebServicesConf& ws = FPConfiguracoes->WebServices();
    // The table read is kept only while Params still holds what it was read from: a table set or loaded
    // after a send is the one the next send reads.
    if (apenasSeNaoLido && FPIniParamsCarregado && ws.Params == FPParamsLidos) return;
    // With no table set, WebServices.LerParams is asked to fill Params before it is parsed.
    if (ws.Params.isEmpty()) ws.LerParams();
    // The lines are parsed as one INI text.
    FPIniParams.CarregarTexto(ws.Params.join(QLatin1Char('\n')));
    FPParamsLidos = ws.Params;
    FPIniParamsCarregado = true;
}

void TVzDFe::LerServicoChaveDeParams(const QString& nomeSessao, const QString& nomeServico, double& versao,
                                     QString& url) {
    url.clear();
    LerParamsIni(true);
    if (!FPIniParams.ExisteSecao(nomeSessao)) return;
    // Keys take the form NAME_version: service "Status" at 4 reads "STATUS_4.00"; an empty value
    // counts as missing.
    const QString base = nomeServico.toUpper() + QLatin1Char('_');
    QString chave = base + FormatarVersao(versao);
    double encontrada = 0;
    if (!FPIniParams.LerTexto(nomeSessao, chave).isEmpty()) {
        encontrada = versao;
    } else {
        // Keys are compared in upper case; the highest version not above the one asked wins: keys
        // X_3.10 and X_4.00 asked at 4.5 give X_4.00 and version 4.0.
        for (const QString& k : FPIniParams.Chaves(nomeSessao)) {
            const QString maiuscula = k.toUpper();
            if (!maiuscula.startsWith(base)) continue;
            bool ok = false;
            double v = maiuscula.mid(base.size()).toDouble(&ok);
            // A suffix that is not a number counts as 0 and so is never chosen.
            if (!ok) v = 0;
            if (v > encontrada && v <= versao) {
                encontrada = v;
                chave = k;
            }
        }
    }
    versao = encontrada;
    // When no versioned key is found, the version becomes 0 and the plain service-name key is
    // read.
    url = FPIniParams.LerTexto(nomeSessao, versao > 0 ? chave : nomeServico).trimmed();
}

void TVzDFe::LerDeParams(const QString& nomeSessao, const QString& nomeServico, double& versao,
                         QString& valor) {
    LerServicoChaveDeParams(nomeSessao, nomeServico, versao, valor);
}

void TVzDFe::LerServicoDeParams(const QString& modeloDFe, const QString& uf, TdfTipoAmbiente tipoAmbiente,
                                const QString& nomeServico, double& versao, QString& url, QString& servico,
                                QString& soapAction) {
    if (modeloDFe.isEmpty()) throw EVzDFeException(QStringLiteral("ModeloDFe não pode ser vazio"));
    if (uf.isEmpty()) throw EVzDFeException(QStringLiteral("UF não pode ser vazia"));
    LerParamsIni(true);
    // Section name: model, UF and H for homologation or P otherwise, e.g. "M_SP_H".
    QString sessao = modeloDFe + QLatin1Char('_') + uf + QLatin1Char('_') +
                     (tipoAmbiente == taHomologacao ? QLatin1Char('H') : QLatin1Char('P'));
    // A working copy, so each redirected section starts again from the caller's version.
    double trabalho = versao;
    const auto ler = [&] {
        LerServicoChaveDeParams(sessao, nomeServico, trabalho, url);
        servico.clear();
        soapAction.clear();
        // The WSDL and SoapAction keys name other sections where the service name and action are
        // read; each look-up narrows trabalho to the version it found, so these are bounded by the
        // URL's version.
        const QString secaoWsdl = FPIniParams.LerTexto(sessao, QStringLiteral("WSDL")).trimmed();
        if (!secaoWsdl.isEmpty()) LerDeParams(secaoWsdl, nomeServico, trabalho, servico);
        const QString secaoAcao = FPIniParams.LerTexto(sessao, QStringLiteral("SoapAction")).trimmed();
        if (!secaoAcao.isEmpty()) LerDeParams(secaoAcao, nomeServico, trabalho, soapAction);
    };
    ler();
    const QString recurso = FPConfiguracoes->WebServices().ResourceName;
    QStringList visitadas;
    // Follows each section's "Usar" key to another section until a URL is found; the visited list,
    // compared ignoring case, stops a cycle, and a missing section or "Usar" throws.
    while (url.isEmpty()) {
        if (!sessao.isEmpty() && visitadas.contains(sessao, Qt::CaseInsensitive))
            throw EVzDFeException(QStringLiteral("Redirecionamento circular detectado: Sessão ") + GAspas +
                                  sessao + GAspas + QStringLiteral(" no arquivo ") + GAspas + recurso +
                                  GAspas);
        visitadas.append(sessao);
        if (!FPIniParams.ExisteSecao(sessao))
            throw EVzDFeException(QStringLiteral("Sessão ") + GAspas + sessao + GAspas +
                                  QStringLiteral(", não encontrada no arquivo ") + GAspas + recurso + GAspas);
        const QString usar = FPIniParams.LerTexto(sessao, QStringLiteral("Usar")).trimmed();
        if (usar.isEmpty())
            throw EVzDFeException(QStringLiteral("URL para o serviço ") + GAspas + nomeServico + GAspas +
                                  QStringLiteral(" não encontrada na sessão ") + GAspas + sessao + GAspas +
                                  QStringLiteral(" no arquivo ") + GAspas + recurso + GAspas);
        sessao = usar;
        trabalho = versao;
        ler();
    }
    // When the service has a schema, the schema version found (not above the caller's) replaces
    // the one from the table.
    const QString schema = ObterSchemaDoServico(nomeServico);
    if (!schema.isEmpty()) {
        double versaoSchema = versao;
        QString arquivo;
        LocalizarArquivoSchema(schema, versaoSchema, arquivo);
        if (versaoSchema > 0) trabalho = versaoSchema;
    }
    // The caller's version changes only when a positive version was found.
    if (trabalho > 0) versao = trabalho;
}

void TVzDFe::LerServicoDeParams(const QString& modeloDFe, const QString& uf, TdfTipoAmbiente tipoAmbiente,
                                const QString& nomeServico, double& versao, QString& url) {
    QString servico, soapAction;
    LerServicoDeParams(modeloDFe, uf, tipoAmbiente, nomeServico, versao, url, servico, soapAction);
}

double TVzDFe::LerVersaoDeParams(const QString& modeloDFe, const QString& uf, TdfTipoAmbiente tipoAmbiente,
                                 const QString& nomeServico, double versaoBase) {
    QString url;
    LerServicoDeParams(modeloDFe, uf, tipoAmbiente, nomeServico, versaoBase, url);
    // versaoBase is a copy, resolved in place and returned as the service's version.
    return versaoBase;
}

QString TVzDFe::LerURLDeParams(const QString& modeloDFe, const QString& uf, TdfTipoAmbiente tipoAmbiente,
                               const QString& nomeServico, double versaoBase) {
    QString url;
    LerServicoDeParams(modeloDFe, uf, tipoAmbiente, nomeServico, versaoBase, url);
    return url;
}
