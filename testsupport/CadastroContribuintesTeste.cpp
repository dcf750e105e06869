/*
 * Fakes the taxpayer-registry query (ConsCad) of the local tax authority. Instancia builds the
 * single object, whose constructor registers Consultar as the handler; tests fill or empty the
 * list through Incluir and Reiniciar. Consultar reads the state and one key from the request,
 * scans the list and builds a retConsCad whose status depends on the match count, with one infCad
 * per match. The list is touched only under FMutex, both by the test's calls and by the handler.
 */
#include "testsupport/CadastroContribuintesTeste.h"

#include "platform/core/Excecoes.h"
#include "platform/xml/DocumentoXml.h"

namespace {

const QString GNameSpaceCadastro = QStringLiteral("http://www.portalfiscal.inf.br/nfe");

// An empty value gives an empty string, so optional fields drop out of the XML instead of
// appearing as empty elements; the value is escaped, the tag is not.
QString Elemento(const QString& tag, const QString& valor) {
    return valor.isEmpty()
               ? QString()
               : QLatin1Char('<') + tag + QLatin1Char('>') + TAutoridadeFiscalTeste::Escapar(valor) +
                     QStringLiteral("</") + tag + QLatin1Char('>');
}

// CNPJ wins over CPF when both are set; the numeric fields always appear, and the ender block only
// when at least one address field is non-empty.
QString InfCad(const TCadastroContribuintesTeste::TContribuinte& c) {
    const QString ender = Elemento(QStringLiteral("xLgr"), c.xLgr) + Elemento(QStringLiteral("nro"), c.nro) +
                          Elemento(QStringLiteral("xBairro"), c.xBairro) +
                          Elemento(QStringLiteral("cMun"), c.cMun) +
                          Elemento(QStringLiteral("xMun"), c.xMun) + Elemento(QStringLiteral("CEP"), c.CEP);
    return QStringLiteral("<infCad>") + Elemento(QStringLiteral("IE"), c.IE) +
           (c.CNPJ.isEmpty() ? Elemento(QStringLiteral("CPF"), c.CPF)
                             : Elemento(QStringLiteral("CNPJ"), c.CNPJ)) +
           Elemento(QStringLiteral("UF"), c.UF) + Elemento(QStringLiteral("cSit"), QString::number(c.cSit)) +
           Elemento(QStringLiteral("indCredNFe"), QString::number(c.indCredNFe)) +
           Elemento(QStringLiteral("indCredCTe"), QString::number(c.indCredCTe)) +
           Elemento(QStringLiteral("xNome"), c.xNome) + Elemento(QStringLiteral("xFant"), c.xFant) +
           Elemento(QStringLiteral("xRegApur"), c.xRegApur) + Elemento(QStringLiteral("CNAE"), c.CNAE) +
           Elemento(QStringLiteral("dIniAtiv"), c.dIniAtiv) +
           (ender.isEmpty() ? QString() : QStringLiteral("<ender>") + ender + QStringLiteral("</ender>")) +
           QStringLiteral("</infCad>");
}

// The IBGE code of the state the query names, as the answering authority reports it.
QString CodigoUF(const QString& uf) {
    static const QString codigos =
        QStringLiteral("RO11AC12AM13RR14PA15AP16TO17MA21PI22CE23RN24PB25PE26AL27SE28"
                       "BA29MG31ES32RJ33SP35PR41SC42RS43MS50MT51GO52DF53");
    // Each two-letter code sits at a position divisible by 4, followed by its two digits, so "SP"
    // returns "35"; any other size, a miss, a lowercase code or an off-grid hit falls back to
    // "43".
    const qsizetype i = uf.size() == 2 ? codigos.indexOf(uf) : -1;
    return i >= 0 && i % 4 == 0 ? codigos.mid(i + 2, 2) : QStringLiteral("43");
}

} // namespace

TCadastroContribuintesTeste& TCadastroContribuintesTeste::Instancia() {
    static TCadastroContribuintesTeste cadastro;
    return cadastro;
}

// Construction runs inside Instancia's static, so registration happens once, on the first call;
// the lambda keeps `this`, which lives until the program ends.
TCadastroContribuintesTeste::TCadastroContribuintesTeste() {
    TAutoridadeFiscalTeste::Instancia().RegistrarServico(
        QStringLiteral("ConsCad"), QStringLiteral("CadConsultaCadastro4"),
        [this](const TAutoridadeFiscalTeste::TMensagem& msg) { return Consultar(msg); });
}

void TCadastroContribuintesTeste::Incluir(const TContribuinte& contribuinte) {
    std::lock_guard trava(FMutex);
    FContribuintes.append(contribuinte);
}

void TCadastroContribuintesTeste::Reiniciar() {
    std::lock_guard trava(FMutex);
    FContribuintes.clear();
}

QString TCadastroContribuintesTeste::Consultar(const TAutoridadeFiscalTeste::TMensagem& msg) {
    QString uf, chave, valor;
    try {
        // Parse errors are swallowed: uf, chave and valor then stay empty and the search below
        // runs with them.
        const TDocumentoXml doc = TDocumentoXml::Ler(msg.Xml.toUtf8(), true);
        uf = TDocumentoXml::Texto(doc.Elemento(QStringLiteral("UF")));
        // Only the first of IE, CNPJ and CPF present is used, in that order, so a request carrying
        // both IE and CNPJ searches by IE.
        for (const QString& tag : {QStringLiteral("IE"), QStringLiteral("CNPJ"), QStringLiteral("CPF")})
            if (auto* no = doc.Elemento(tag)) {
                chave = tag;
                valor = TDocumentoXml::Texto(no);
                break;
            }
    } catch (const EVeloraErro&) {
    }
    int cStat = 0;
    QString xMotivo, cadastros;
    // Schema errors answer 215 without searching the list.
    if (!msg.ErrosSchema.isEmpty()) {
        cStat = 215;
        xMotivo = QStringLiteral("Rejeição: Falha no schema XML");
    } else {
        int achados = 0;
        {
            std::lock_guard trava(FMutex);
            for (const TContribuinte& c : std::as_const(FContribuintes)) {
                // With no key tag found, chave is empty and each taxpayer's CPF is compared with
                // an empty value.
                const QString& deles = chave == QLatin1String("IE")     ? c.IE
                                       : chave == QLatin1String("CNPJ") ? c.CNPJ
                                                                        : c.CPF;
                // Matching is exact text on both state and key, so "11.222.333/0001-81" and
                // "11222333000181" do not match each other.
                if (c.UF == uf && deles == valor) {
                    cadastros += InfCad(c);
                    ++achados;
                }
            }
        }
        // One match gives 111, several give 112, none gives 259 with the searched tag named in the
        // message.
        if (achados == 1) {
            cStat = 111;
            xMotivo = QStringLiteral("Consulta cadastro com uma ocorrência");
        } else if (achados > 1) {
            cStat = 112;
            xMotivo = QStringLiteral("Consulta cadastro com mais de uma ocorrência");
        } else {
            cStat = 259;
            xMotivo =
                QStringLiteral("Rejeição: %1 da consulta não cadastrado como contribuinte na UF").arg(chave);
        }
    }
    // The echoed key element uses the tag that was searched, and Elemento drops it when the value
    // is empty; an unknown state still reports cUF 43.
    return QStringLiteral("<retConsCad xmlns=\"") + GNameSpaceCadastro +
           QStringLiteral("\" versao=\"2.00\"><infCons><verAplic>AUTORIDADE-TESTE</verAplic>") +
           Elemento(QStringLiteral("cStat"), QString::number(cStat)) +
           Elemento(QStringLiteral("xMotivo"), xMotivo) + Elemento(QStringLiteral("UF"), uf) +
           Elemento(chave, valor) + Elemento(QStringLiteral("dhCons"), TAutoridadeFiscalTeste::Agora()) +
           Elemento(QStringLiteral("cUF"), CodigoUF(uf)) + cadastros +
           QStringLiteral("</infCons></retConsCad>");
}
