/*
 * Fakes the NFC-e CSC administration service (admCscNFCe). Instancia builds the single object,
 * whose constructor registers Administrar with the authority; tests seed or clear codes per CNPJ
 * root through Incluir and Reiniciar. Administrar reads indOp and, under the same mutex, lists,
 * issues or revokes codes in FCodigos, then answers a retAdmCscNFCe echoing tpAmb and indOp.
 * Seeded and issued codes share FProximoId, which only Reiniciar lowers.
 */
#include "testsupport/CscTeste.h"

#include "platform/core/Excecoes.h"
#include "platform/xml/DocumentoXml.h"

#include <QRandomGenerator>

namespace {

// The id is left-padded to six digits, so id 7 becomes 000007; the code is inserted without
// escaping.
QString DadosCsc(const TCscTeste::TCsc& csc) {
    return QStringLiteral("<dadosCsc><idCsc>%1</idCsc><codigoCsc>%2</codigoCsc></dadosCsc>")
        .arg(QString::number(csc.Id).rightJustified(6, QLatin1Char('0')), csc.Codigo);
}

// Sixteen characters drawn from 26 capital letters and 10 digits; new codes are not checked
// against existing ones.
QString NovoCodigo() {
    static const QString simbolos = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
    QString codigo;
    for (int i = 0; i < 16; ++i)
        codigo += simbolos.at(QRandomGenerator::global()->bounded(int(simbolos.size())));
    return codigo;
}

} // namespace

TCscTeste& TCscTeste::Instancia() {
    static TCscTeste csc;
    return csc;
}

TCscTeste::TCscTeste() {
    TAutoridadeFiscalTeste::Instancia().RegistrarServico(
        QStringLiteral("admCscNFCe"), QStringLiteral("CscNFCe"),
        [this](const TAutoridadeFiscalTeste::TMensagem& msg) { return Administrar(msg); });
}

void TCscTeste::Incluir(const QString& raizCNPJ, const TCsc& csc) {
    std::lock_guard trava(FMutex);
    FCodigos[raizCNPJ].append(csc);
    // Keeps issued ids above seeded ones: seeding id 5 while the next was 1 makes the next issued
    // id 6.
    FProximoId = qMax(FProximoId, csc.Id + 1);
}

QList<TCscTeste::TCsc> TCscTeste::Ativos(const QString& raizCNPJ) {
    std::lock_guard trava(FMutex);
    // value() returns a copy and inserts nothing, giving an empty list for an unknown root.
    return FCodigos.value(raizCNPJ);
}

void TCscTeste::Reiniciar() {
    std::lock_guard trava(FMutex);
    FCodigos.clear();
    FProximoId = 1;
}

QString TCscTeste::Administrar(const TAutoridadeFiscalTeste::TMensagem& msg) {
    QString tpAmb, indOp, raiz, idCsc, codigo;
    try {
        const TDocumentoXml doc = TDocumentoXml::Ler(msg.Xml.toUtf8(), true);
        const auto texto = [&doc](const char* tag) {
            return TDocumentoXml::Texto(doc.Elemento(QLatin1String(tag)));
        };
        tpAmb = texto("tpAmb");
        indOp = texto("indOp");
        raiz = texto("raizCNPJ");
        idCsc = texto("idCsc");
        codigo = texto("codigoCsc");
    } catch (const EVeloraErro&) {
    }
    int cStat = 0;
    QString xMotivo, dados;
    if (!msg.ErrosSchema.isEmpty()) {
        cStat = 215;
        xMotivo = QStringLiteral("Rejeição: Falha no schema XML");
    } else {
        std::lock_guard trava(FMutex);
        // operator[] creates an empty list for an unseen root, including an empty root when the
        // request had none.
        QList<TCsc>& ativos = FCodigos[raiz];
        // indOp 1 lists, 2 issues, and any other value, empty included, is treated as a
        // revocation.
        if (indOp == QLatin1String("1")) {
            cStat = ativos.isEmpty() ? 153 : 150;
            xMotivo = ativos.isEmpty() ? QStringLiteral("Consulta realizada: nenhum CSC ativo")
                                       : QStringLiteral("Consulta de CSC realizada com sucesso");
            for (const TCsc& c : std::as_const(ativos))
                dados += DadosCsc(c);
        } else if (indOp == QLatin1String("2")) {
            // At most two codes are active per root: a third issue request gets 155 and changes
            // nothing.
            if (ativos.size() >= 2) {
                cStat = 155;
                xMotivo = QStringLiteral("Rejeição: Já existem dois CSC ativos");
            } else {
                // The id counter moves only on a successful issue, so a refused request uses no
                // id.
                ativos.append({FProximoId++, NovoCodigo()});
                cStat = 151;
                xMotivo = QStringLiteral("Novo CSC gerado com sucesso");
                dados = DadosCsc(ativos.last());
            }
        } else {
            const qsizetype i = [&] {
                for (qsizetype n = 0; n < ativos.size(); ++n)
                    if (ativos[n].Id == idCsc.toInt() && ativos[n].Codigo == codigo) return n;
                return qsizetype(-1);
            }();
            if (i < 0) {
                cStat = 154;
                xMotivo = QStringLiteral("Rejeição: CSC informado não confere com um CSC ativo");
            } else {
                // takeAt removes the code, and the answer echoes the one revoked.
                dados = DadosCsc(ativos.takeAt(i));
                cStat = 152;
                xMotivo = QStringLiteral("CSC revogado com sucesso");
            }
        }
    }
    return QStringLiteral(
               "<retAdmCscNFCe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.00\"><tpAmb>") +
           tpAmb + QStringLiteral("</tpAmb><indOp>") + indOp + QStringLiteral("</indOp><cStat>") +
           QString::number(cStat) + QStringLiteral("</cStat><xMotivo>") +
           TAutoridadeFiscalTeste::Escapar(xMotivo) + QStringLiteral("</xMotivo>") + dados +
           QStringLiteral("</retAdmCscNFCe>");
}
