#include "nfe/transmission/ConferenciaNFeRecebida.h"

#include "nfe/document/FuncoesDFe.h"
#include "nfe/document/FuncoesFiscais.h"
#include "nfe/document/Leitor.h"
#include "nfe/document/NFe.h"
#include "nfe/transmission/NotaFiscal.h"
#include "platform/core/Excecoes.h"
#include "platform/core/Texto.h"
#include "platform/core/Validador.h"
#include "platform/crypto/CertificadoA1.h"
#include "platform/xml/DocumentoXml.h"

#include <libxml/tree.h>

#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <iterator>
#include <memory>
#include <optional>

namespace {

const QString GAlterada =
    QStringLiteral("A assinatura digital deste XML não confere: o arquivo foi alterado depois de assinado.");

// A value quoted to the clerk: a character that prints as nothing or as a blank (U+00A0, a line
// separator) by its code.
QString Legivel(const QString& texto) {
    QString r;
    for (const QChar c : texto)
        r += c.unicode() >= 32 && c.unicode() < 127
                 ? QString(c)
                 : QStringLiteral("U+%1").arg(c.unicode(), 4, 16, QLatin1Char('0')).toUpper();
    return r;
}

TConferenciaNFe Recusada(const QString& motivo) {
    return {TAutenticidadeNFe::Recusada, motivo};
}

// The CNPJ of the certificate in the signature; empty when it does not read or names none.
QString CNPJDoCertificado(const QString& base64) {
    try {
        return TCertificadoA1::LerPublico(QByteArray::fromBase64(base64.toLatin1())).CNPJ();
    } catch (const EVeloraErro&) {
        return {};
    }
}

const QString GNsNFe = QStringLiteral("http://www.portalfiscal.inf.br/nfe");
const QString GNsDSig = QString::fromLatin1(NamespaceAssinatura);

QString Nome(const xmlNode* no) {
    return QString::fromUtf8(reinterpret_cast<const char*>(no->name));
}

QString Namespace(const xmlNode* no) {
    return no->ns && no->ns->href ? QString::fromUtf8(reinterpret_cast<const char*>(no->ns->href))
                                  : QString();
}

QList<xmlNode*> Filhos(const xmlNode* no) {
    QList<xmlNode*> r;
    for (xmlNode* f = no->children; f; f = f->next)
        if (f->type == XML_ELEMENT_NODE) r << f;
    return r;
}

// The skeleton of an NF-e as the layout places it: the elements the reader and the signature check look
// for, each once and where the layout puts it; anything around them is refused, since it would be read as
// the invoice while not covered by its signature.
struct TEsqueletoNFe {
    QString Erro; // empty when the text has the layout's form
    bool Assinada = false;
    QString Id, DigestValue, Certificado;
    QString DhEmi; // the date-time as written, trimmed as the reader trims it
};

class TLeituraEsqueleto {
public:
    explicit TLeituraEsqueleto(TEsqueletoNFe& e) : R(e) {}

    // The element children of `pai`, in order, as the layout names them (`?` at the end: optional).
    // Returns them by name, or nothing (with the reason kept) when they are otherwise.
    std::optional<QList<xmlNode*>> Sequencia(const xmlNode* pai, const QStringList& nomes) {
        const QList<xmlNode*> filhos = Filhos(pai);
        const auto semMarca = [](const QString& n) {
            return n.endsWith(QLatin1Char('?')) ? n.chopped(1) : n;
        };
        QList<xmlNode*> r;
        qsizetype i = 0;
        for (qsizetype k = 0; k < nomes.size(); ++k) {
            const QString nome = semMarca(nomes[k]);
            if (i < filhos.size() && Nome(filhos[i]) == nome) {
                r << filhos[i++];
            } else if (nomes[k].endsWith(QLatin1Char('?'))) {
                r << nullptr;
            } else {
                // What stands in its place is named, unless the layout has it further on.
                const bool adiante =
                    i < filhos.size() && std::any_of(nomes.begin() + k, nomes.end(), [&](const QString& n) {
                        return semMarca(n) == Nome(filhos[i]);
                    });
                if (i < filhos.size() && !adiante)
                    ForaDoLugar(filhos[i], pai);
                else
                    Falha(QStringLiteral("falta o elemento %1 dentro de %2").arg(nome, Nome(pai)));
                return std::nullopt;
            }
        }
        if (i < filhos.size()) {
            ForaDoLugar(filhos[i], pai);
            return std::nullopt;
        }
        return r;
    }

    bool ForaDoLugar(const xmlNode* no, const xmlNode* pai) {
        return Falha(QStringLiteral("o elemento %1 dentro de %2 está fora do lugar do leiaute")
                         .arg(Nome(no), Nome(pai)));
    }

    // Only the layout's fields of `pai`, each a plain value: nothing a reader could take for a part of the
    // invoice.
    bool SoCampos(const xmlNode* pai, const QStringList& campos) {
        for (const xmlNode* f : Filhos(pai)) {
            const QList<xmlNode*> netos = Filhos(f);
            if (!campos.contains(Nome(f)) || !netos.isEmpty())
                return netos.isEmpty() ? ForaDoLugar(f, pai) : ForaDoLugar(netos.first(), f);
        }
        return true;
    }

    // An enveloped signature holds only what the layout gives it, each part where the layout puts it: what
    // is signed (SignedInfo), the value and the certificate. Its values hold their text alone and its other
    // parts no text: an element put between the pieces of a value leaves the value's text, and so the
    // verification, as they were, and the protocol's signature is not verified at all.
    bool Assinatura(const xmlNode* s) {
        if (Namespace(s) != GNsDSig) return Falha(QStringLiteral("a assinatura está fora do seu namespace"));
        const auto partes = Sequencia(
            s, {QStringLiteral("SignedInfo"), QStringLiteral("SignatureValue"), QStringLiteral("KeyInfo")});
        if (!partes || !SoElementos(s)) return false;
        const auto assinado =
            Sequencia((*partes)[0], {QStringLiteral("CanonicalizationMethod"),
                                     QStringLiteral("SignatureMethod"), QStringLiteral("Reference")});
        if (!assinado || !SoElementos((*partes)[0]) || !Vazio((*assinado)[0]) || !Vazio((*assinado)[1]))
            return false;
        const auto referencia =
            Sequencia((*assinado)[2], {QStringLiteral("Transforms"), QStringLiteral("DigestMethod"),
                                       QStringLiteral("DigestValue")});
        if (!referencia || !SoElementos((*assinado)[2]) || !Vazio((*referencia)[1]) ||
            !SoTexto((*referencia)[2]))
            return false;
        const auto transformacoes =
            Sequencia((*referencia)[0], {QStringLiteral("Transform"), QStringLiteral("Transform?")});
        if (!transformacoes || !SoElementos((*referencia)[0])) return false;
        for (const xmlNode* t : *transformacoes)
            if (t && (!SoElementos(t) || !SoCampos(t, {QStringLiteral("XPath")}))) return false;
        if (!SoTexto((*partes)[1])) return false;
        const auto chave = Sequencia((*partes)[2], {QStringLiteral("X509Data")});
        if (!chave || !SoElementos((*partes)[2])) return false;
        const auto dados = Sequencia((*chave)[0], {QStringLiteral("X509Certificate")});
        return dados && SoElementos((*chave)[0]) && SoTexto((*dados)[0]);
    }

    // A part that holds other parts: between them nothing but blanks.
    bool SoElementos(const xmlNode* pai) {
        for (const xmlNode* f = pai->children; f; f = f->next) {
            const bool branco =
                f->type == XML_TEXT_NODE && TDocumentoXml::Texto(const_cast<xmlNode*>(f)).trimmed().isEmpty();
            if (f->type != XML_ELEMENT_NODE && f->type != XML_COMMENT_NODE && !branco)
                return Falha(
                    QStringLiteral("o elemento %1 traz um texto que o leiaute não tem").arg(Nome(pai)));
        }
        return true;
    }

    // A value: its text and nothing else.
    bool SoTexto(const xmlNode* valor) {
        for (const xmlNode* f = valor->children; f; f = f->next) {
            if (f->type == XML_ELEMENT_NODE) return ForaDoLugar(f, valor);
            if (f->type != XML_TEXT_NODE)
                return Falha(QStringLiteral("o elemento %1 traz mais que o seu valor").arg(Nome(valor)));
        }
        return true;
    }

    // A part whose attributes say it all: nothing inside.
    bool Vazio(const xmlNode* no) {
        const QList<xmlNode*> filhos = Filhos(no);
        return filhos.isEmpty() ? SoElementos(no) : ForaDoLugar(filhos.first(), no);
    }

    bool Falha(const QString& motivo) {
        if (R.Erro.isEmpty()) R.Erro = motivo;
        return false;
    }

    TEsqueletoNFe& R;
};

const QStringList GCamposProtocolo{
    QStringLiteral("tpAmb"), QStringLiteral("verAplic"), QStringLiteral("chNFe"), QStringLiteral("dhRecbto"),
    QStringLiteral("nProt"), QStringLiteral("digVal"),   QStringLiteral("cStat"), QStringLiteral("xMotivo"),
    QStringLiteral("cMsg"),  QStringLiteral("xMsg")};

// The local names (any letter case, any namespace) of the elements the file may hold once at most.
constexpr const char* GNomesContados[] = {"nfe", "infnfe", "nfeproc", "protnfe", "infprot", "infnfesupl"};

// The first letters of GNomesContados, in either case.
constexpr auto GIniciaisContadas = [] {
    std::array<bool, 256> iniciais{};
    for (const char* nome : GNomesContados)
        iniciais[static_cast<unsigned char>(nome[0])] =
            iniciais[static_cast<unsigned char>(nome[0]) & ~0x20] = true;
    return iniciais;
}();

// How many elements of each of GNomesContados the tree holds. A large invoice has hundreds of thousands of
// elements: the walk makes nothing for each, and needs no recursion; most names are ruled out by their first
// letter before any comparison.
std::array<int, std::size(GNomesContados)> ContarNomes(const xmlNode* raiz) {
    std::array<int, std::size(GNomesContados)> contagem{};
    for (const xmlNode* no = raiz; no;) {
        if (no->type == XML_ELEMENT_NODE) {
            if (GIniciaisContadas[no->name[0]])
                for (std::size_t i = 0; i < contagem.size(); ++i)
                    if (xmlStrcasecmp(no->name, BAD_CAST GNomesContados[i]) == 0) ++contagem[i];
            if (no->children) {
                no = no->children;
                continue;
            }
        }
        while (no != raiz && !no->next)
            no = no->parent;
        if (no == raiz) break;
        no = no->next;
    }
    return contagem;
}

// `doc` is the file's text parsed; none when it is not one XML document.
TEsqueletoNFe LerEsqueleto(const std::optional<TDocumentoXml>& doc) {
    TEsqueletoNFe r;
    TLeituraEsqueleto l(r);
    if (!doc) {
        l.Falha(QStringLiteral("o arquivo não é um único documento XML"));
        return r;
    }
    xmlNode* raiz = doc->Raiz();
    const auto contagem = ContarNomes(raiz);
    if (contagem[0] != 1) {
        l.Falha(QStringLiteral("o arquivo deve trazer um único elemento NFe"));
        return r;
    }
    if (contagem[1] != 1) {
        l.Falha(QStringLiteral("o arquivo deve trazer um único elemento infNFe"));
        return r;
    }
    for (std::size_t i = 2; i < contagem.size(); ++i)
        if (contagem[i] > 1) {
            l.Falha(QStringLiteral("o elemento %1 aparece mais de uma vez")
                        .arg(QLatin1String(GNomesContados[i])));
            return r;
        }

    xmlNode* nfe = raiz;
    xmlNode* protNFe = nullptr;
    if (Nome(raiz) == QLatin1String("nfeProc")) {
        const auto filhos = l.Sequencia(raiz, {QStringLiteral("NFe"), QStringLiteral("protNFe?")});
        if (!filhos) return r;
        nfe = (*filhos)[0];
        protNFe = (*filhos)[1];
    } else if (Nome(raiz) != QLatin1String("NFe")) {
        l.Falha(QStringLiteral("o elemento principal não é nfeProc nem NFe"));
        return r;
    }
    const auto partes = l.Sequencia(
        nfe, {QStringLiteral("infNFe"), QStringLiteral("infNFeSupl?"), QStringLiteral("Signature?")});
    if (!partes) return r;
    xmlNode* infNFe = (*partes)[0];
    if ((*partes)[1] && !l.SoCampos((*partes)[1], {QStringLiteral("qrCode"), QStringLiteral("urlChave")}))
        return r;
    xmlNode* assinatura = (*partes)[2];
    if (assinatura && !l.Assinatura(assinatura)) return r;
    QList<xmlNode*> daNFe{raiz, nfe, infNFe};
    if ((*partes)[1]) daNFe << (*partes)[1];
    if (protNFe) {
        const auto prot = l.Sequencia(protNFe, {QStringLiteral("infProt"), QStringLiteral("Signature?")});
        if (!prot || !l.SoCampos((*prot)[0], GCamposProtocolo)) return r;
        if ((*prot)[1] && !l.Assinatura((*prot)[1])) return r;
        daNFe << protNFe << (*prot)[0];
    }
    r.Assinada = assinatura != nullptr;
    // A signed invoice is all in the NF-e namespace; one without a signature may have none at all.
    const QString ns = r.Assinada ? GNsNFe : Namespace(raiz);
    for (const xmlNode* no : daNFe)
        if (Namespace(no) != ns || (ns != GNsNFe && !ns.isEmpty())) {
            l.Falha(QStringLiteral("o elemento %1 está fora do namespace da NF-e").arg(Nome(no)));
            return r;
        }

    for (const xmlAttr* a = infNFe->properties; a; a = a->next) {
        const QString nome = QString::fromUtf8(reinterpret_cast<const char*>(a->name));
        if (a->ns || (nome != QLatin1String("Id") && nome != QLatin1String("versao"))) {
            l.Falha(QStringLiteral("o elemento infNFe traz o atributo %1, que o leiaute não tem").arg(nome));
            return r;
        }
    }
    r.Id = TDocumentoXml::Atributo(infNFe, QStringLiteral("Id"));
    static const QRegularExpression formaId(
        QRegularExpression::anchoredPattern(QStringLiteral("NFe") + PadraoChaveAcesso));
    if (!formaId.match(r.Id).hasMatch()) {
        l.Falha(QStringLiteral("o atributo Id do infNFe não é \"NFe\" seguido da chave de acesso"));
        return r;
    }
    for (xmlNode* ide : Filhos(infNFe))
        if (Nome(ide) == QLatin1String("ide"))
            for (xmlNode* campo : Filhos(ide))
                if (Nome(campo) == QLatin1String("dhEmi")) r.DhEmi = AparadoXML(TDocumentoXml::Texto(campo));
    if (!assinatura) return r;
    xmlNode* signedInfo = Filhos(assinatura)[0];
    QList<xmlNode*> referencias;
    for (xmlNode* f : Filhos(signedInfo))
        if (Nome(f) == QLatin1String("Reference")) referencias << f;
    if (referencias.size() != 1 ||
        TDocumentoXml::Atributo(referencias[0], QStringLiteral("URI")) != QLatin1Char('#') + r.Id) {
        l.Falha(QStringLiteral("a assinatura não se refere ao infNFe da nota"));
        return r;
    }
    for (xmlNode* f : Filhos(referencias[0]))
        if (Nome(f) == QLatin1String("DigestValue")) r.DigestValue = TDocumentoXml::Texto(f).trimmed();
    r.Certificado = TDocumentoXml::Texto(Filhos(Filhos(Filhos(assinatura)[2])[0])[0]).trimmed();
    return r;
}

// The file's text parsed once for all the checks: the tree the reading made of it when the invoice was read
// from this very text (a parse gives the same tree); none when the text is not one XML document.
std::optional<TDocumentoXml> Documento(const NotaFiscal& nota, const QString& xml) {
    if (std::shared_ptr<_xmlDoc> lida = nota.ArvoreLida(xml)) return TDocumentoXml(std::move(lida));
    try {
        return TDocumentoXml::Ler(xml.toUtf8(), true, true);
    } catch (const EVeloraErro&) {
        return std::nullopt;
    }
}

} // namespace

TConferenciaNFe ConferirNFeRecebida(NotaFiscal& nota, const QString& xml) {
    const TNFe& nfe = nota.NFe();
    const std::optional<TDocumentoXml> documento = Documento(nota, xml);
    const TEsqueletoNFe esqueleto = LerEsqueleto(documento);
    if (!esqueleto.Erro.isEmpty())
        return Recusada(QStringLiteral("Este XML não tem a forma de uma NF-e (%1): não é possível conferir "
                                       "que é o documento autorizado, e a nota não será importada.")
                            .arg(esqueleto.Erro));
    // The reader and the signature check must have looked at the same infNFe.
    if (nfe.infNFe.ID != esqueleto.Id) return Recusada(GAlterada);
    const QString chave = esqueleto.Id.mid(3);
    if (!ValidarChaveAcesso(chave))
        return Recusada(
            QStringLiteral("A chave de acesso deste XML (%1) não é válida: o dígito verificador não "
                           "confere.")
                .arg(chave));
    // Read without its offset, the issue would be judged hours away from when it was.
    if (!esqueleto.DhEmi.isEmpty() && !FusoLegivel(esqueleto.DhEmi))
        return Recusada(QStringLiteral("A data e hora de emissão deste XML (dhEmi %1) não é válida: o fuso "
                                       "horário não existe. A nota não será importada.")
                            .arg(Legivel(esqueleto.DhEmi)));
    QStringList faltas;
    if (esqueleto.Assinada) {
        // The signature is verified on the same tree, whatever encoding the file declares: the text was
        // decoded once, as that encoding says, and the tree holds its characters.
        if (!nota.VerificarAssinatura(*documento)) return Recusada(GAlterada);
        const QString emitente = Validador::DocumentoLimpo(nfe.Emit.CNPJCPF);
        const QString titular = CNPJDoCertificado(esqueleto.Certificado);
        // A person (CPF) signs with a certificate that carries no CNPJ: only a company's is compared.
        const bool pessoaFisica = emitente.size() == 11;
        if (!pessoaFisica && (titular.left(8) != emitente.left(8) || emitente.size() != 14))
            return Recusada(
                QStringLiteral("O certificado digital que assinou este XML (CNPJ %1) não pertence ao "
                               "emitente da nota (CNPJ %2).")
                    .arg(titular.isEmpty() ? QStringLiteral("não informado") : titular, emitente));
    } else {
        faltas << QStringLiteral("não está assinado digitalmente");
    }
    const TProcNFe& protocolo = nfe.procNFe;
    if (protocolo.nProt.trimmed().isEmpty()) {
        faltas << QStringLiteral("não traz o protocolo de autorização da SEFAZ");
    } else if (ChaveLimpa(protocolo.chNFe) != chave ||
               (esqueleto.Assinada && protocolo.digVal.trimmed() != esqueleto.DigestValue)) {
        return Recusada(GAlterada);
    }
    TConferenciaNFe r;
    if (!faltas.isEmpty())
        r = {TAutenticidadeNFe::Incompleta,
             QStringLiteral("Este XML %1: não é possível conferir que é o documento autorizado.")
                 .arg(faltas.join(QStringLiteral(" e ")))};
    r.Certificado = esqueleto.Certificado;
    r.DigestValue = esqueleto.DigestValue;
    return r;
}
