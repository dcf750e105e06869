/*
 * Fills, reads and checks the four city fields of a party record (IDCIDADE, NOMECIDADE, UF,
 * CODIGOUF), and formats or looks up the party's CPF/CNPJ by its classification. A save works from
 * a snapshot: CidadeDoRegistro records the city as stored, and ConferirMunicipio later compares
 * the record against it, resolving a changed city through TMunicipios and writing it back with
 * AplicarMunicipio. The company defaults come from GParametros and the document look-up from
 * GConexao; each function returns early when its global is null.
 */
#include "CadastroParceiro.h"

#include "app/Global.h"
#include "app/Parametros.h"
#include "business/masterdata/Municipios.h"
#include "business/masterdata/RegistroCliente.h"
#include "platform/core/Excecoes.h"
#include "platform/core/Validador.h"
#include "platform/db/Dataset.h"
#include "platform/ui/searchdialog/EstSearchDialogField.h"

#include <QRegularExpression>

namespace CadastroParceiro {

namespace {
// Every function here reads and writes the city through these names; AplicarMunicipio is the only
// one that treats CODIGOUF as optional.
const QString cIDCIDADE = QStringLiteral("IDCIDADE");
const QString cNOMECIDADE = QStringLiteral("NOMECIDADE");
const QString cUF = QStringLiteral("UF");
const QString cCODIGOUF = QStringLiteral("CODIGOUF");

// Blanks and case are ignored, so " j" is a legal entity; any other value, empty included, gets
// the natural-person mask and length.
bool Juridica(const QString& classificacao) {
    return classificacao.trimmed().toUpper() == QLatin1String("J");
}
} // namespace

void PreencherCidadeEmpresa(Dataset& ds) {
    // Without loaded parameters the record keeps whatever city it already had.
    if (!GParametros) return;
    const TParametrosEmpresa& e = GParametros->Empresa;
    ds.FieldByName(cIDCIDADE).SetAsInteger(e.IDCidade);
    ds.FieldByName(cCODIGOUF).SetAsInteger(e.IDUF);
    ds.FieldByName(cNOMECIDADE).SetAsString(e.Cidade);
    ds.FieldByName(cUF).SetAsString(e.UF);
}

void AplicarMunicipio(Dataset& ds, const TMunicipio& m) {
    ds.FieldByName(cIDCIDADE).SetAsInteger(m.Codigo);
    ds.FieldByName(cNOMECIDADE).SetAsString(m.Nome.toUpper());
    ds.FieldByName(cUF).SetAsString(m.UF);
    // A dataset without CODIGOUF still takes the other three fields; a state code of zero or less
    // clears the field instead of storing 0.
    if (Field* f = ds.FindField(cCODIGOUF)) {
        if (m.CodigoUF > 0)
            f->SetAsInteger(m.CodigoUF);
        else
            f->Clear();
    }
}

TCidadeGravada CidadeDoRegistro(const Dataset& ds) {
    return {ds.FieldByName(cIDCIDADE).AsInteger(), ds.FieldByName(cNOMECIDADE).AsString(),
            ds.FieldByName(cUF).AsString()};
}

void ConferirMunicipio(Dataset& ds, const TCidadeGravada& gravada, bool exteriorAdmitido) {
    // Code, name and state must all match the snapshot for the checks to be skipped.
    if (CidadeDoRegistro(ds) == gravada) return;
    const int codigo = ds.FieldByName(cIDCIDADE).AsInteger();
    const QString nome = ds.FieldByName(cNOMECIDADE).AsString().trimmed();
    const QString uf = ds.FieldByName(cUF).AsString().trimmed().toUpper();
    const TMunicipio exterior = TMunicipios::Exterior();
    // Abroad is recognised by the exterior's code or, when no code was given, by the exterior's
    // state alone (trimmed and in capitals, so " ex" counts if that is its state).
    if (codigo == exterior.Codigo || (codigo <= 0 && uf == exterior.UF)) {
        if (!exteriorAdmitido) throw EVeloraErro(QStringLiteral("Estado não exite"));
        // Abroad the city is the foreign one typed; only the code and the state are the exterior's.
        AplicarMunicipio(ds, {exterior.Codigo, nome.isEmpty() ? exterior.Nome : nome, 0, exterior.UF});
        return;
    }
    const TMunicipios& tabela = TMunicipios::Tabela();
    // A positive code wins over whatever name was typed: the table's name and state replace it.
    if (codigo > 0) {
        const auto m = tabela.PorCodigo(codigo);
        if (!m)
            throw EVeloraErro(
                QStringLiteral("O código de cidade %1 não consta da tabela de municípios do IBGE.")
                    .arg(codigo));
        AplicarMunicipio(ds, *m);
        return;
    }
    // With neither a code nor a name, the record is saved without a city.
    if (nome.isEmpty()) return;
    const auto m = tabela.PorNome(nome, uf);
    if (!m)
        throw EVeloraErro(
            QStringLiteral("A cidade \"%1\" não consta da tabela de municípios do IBGE para a UF "
                           "\"%2\": escolha a cidade na lista.")
                .arg(nome, uf));
    AplicarMunicipio(ds, *m);
}

QString MascaraDocumento(const QString& classificacao) {
    return Juridica(classificacao) ? QStringLiteral("99.999.999/9999-99") : QStringLiteral("999.999.999-99");
}

QString FormatarDocumento(const QString& classificacao, const QString& texto) {
    // The cleaned length picks the branch: a legal entity's 13 characters are returned trimmed,
    // exactly as typed.
    const QString documento = Validador::DocumentoLimpo(texto);
    if (Juridica(classificacao))
        return documento.size() == 14 ? Validador::FormatarCNPJ(documento) : texto.trimmed();
    return documento.size() == 11 ? Validador::FormatarCPF(documento) : texto.trimmed();
}

int CodigoPorDocumento(const QString& classificacao, const QString& documento) {
    const QString limpo = Validador::DocumentoLimpo(documento);
    // Nothing is queried for an empty cleaned document, so whitespace or punctuation alone finds
    // no party.
    if (!GConexao || limpo.isEmpty()) return 0;
    // The classification is part of the filter, so the same document under the other kind is not
    // found; a result that does not convert to a number gives 0.
    return GConexao
        ->QueryValue(QStringLiteral("select CODIGO  from cad_clientes where CLASSIFICACAO=:stipo and ") +
                         DocumentoParteSql() + QStringLiteral("=:sdocumento"),
                     {{QStringLiteral("stipo"), classificacao}, {QStringLiteral("sdocumento"), limpo}})
        .toInt();
}

void PesquisaPorDocumento(TEstSearchDialogField& campo) {
    campo.WhereSyntax = DocumentoParteSql(campo.WhereSyntax);
    campo.CaracteresIgnorados = Validador::IgnorarPadrao;
    campo.SearchCase = scUpper;
}

QString DigitacaoCEP(const QString& texto) {
    // "12345" becomes "12345-", "1234-" becomes empty, and "123" or "123456" come back unchanged.
    if (texto.size() != 5) return texto;
    if (texto.at(4) == QLatin1Char('-')) return QString();
    return texto + QLatin1Char('-');
}

QUrl EnderecoEmail(const QString& email) {
    static const QRegularExpression endereco(
        QStringLiteral("^[A-Za-z0-9._%+\\-]+@[A-Za-z0-9\\-]+(\\.[A-Za-z0-9\\-]+)+$"));
    const QString e = email.trimmed();
    if (!endereco.match(e).hasMatch()) return {};
    return QUrl(QStringLiteral("mailto:") + e);
}

} // namespace CadastroParceiro
