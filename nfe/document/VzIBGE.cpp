/*
 * Keeps the municipality table in memory and searches it by code or by normalised name. Each
 * search clears FEncontradas and refills it, so results hold only until the next search or
 * Carregar. The free functions all share one process-wide table, and looking it up only repoints
 * its CacheArquivo without reading any file.
 */
#include "nfe/document/VzIBGE.h"

#include "platform/core/Texto.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

// Both the searched name and each table name pass through this key, so they are compared in the
// same form.
QString ChaveMunicipioIBGE(const QString& nome) {
    return Texto::RemoverAcentos(nome.trimmed()).toUpper();
}

} // namespace

void TVzIBGE::Carregar(QList<TVzIBGECidade> cidades) {
    FCidades = std::move(cidades);
    FEncontradas.clear();
}

int TVzIBGE::BuscarPorCodigo(int codigo) {
    FEncontradas.clear();
    for (const TVzIBGECidade& c : std::as_const(FCidades))
        if (c.CodMunicipio == codigo) FEncontradas.append(c);
    return int(FEncontradas.size());
}

int TVzIBGE::BuscarPorNome(const QString& nome, const QString& uf, bool exata) {
    FEncontradas.clear();
    const QString procurado = ChaveMunicipioIBGE(nome);
    // Without this check an empty key would match every name through startsWith.
    if (procurado.isEmpty()) return 0;
    const QString estado = uf.trimmed().toUpper();
    for (const TVzIBGECidade& c : std::as_const(FCidades)) {
        // A blank state searches every state.
        if (!estado.isEmpty() && c.UF.compare(estado, Qt::CaseInsensitive) != 0) continue;
        const QString chave = ChaveMunicipioIBGE(c.Municipio);
        if (exata ? chave == procurado : chave.startsWith(procurado)) FEncontradas.append(c);
    }
    return int(FEncontradas.size());
}

TVzIBGE& ObterTabelaMunicipios(const QString& pasta) {
    static TVzIBGE tabela;
    // Only the file name of the current CacheArquivo is kept. For example, "/old/VzIBGE.txt" with
    // pasta "/dados" becomes "/dados/VzIBGE.txt", and an empty pasta uses the program's folder.
    const QString arquivo = tabela.CacheArquivo.isEmpty() ? QStringLiteral("VzIBGE.txt")
                                                          : QFileInfo(tabela.CacheArquivo).fileName();
    QString dir = pasta.trimmed();
    if (dir.isEmpty()) dir = QCoreApplication::applicationDirPath();
    if (!dir.endsWith(QLatin1Char('/'))) dir += QLatin1Char('/');
    tabela.CacheArquivo = dir + arquivo;
    return tabela;
}

QString ObterNomeMunicipio(const QString& /*uf*/, int codigo, const QString& pasta) {
    TVzIBGE& tabela = ObterTabelaMunicipios(pasta);
    // Returns the first match in table order.
    return tabela.BuscarPorCodigo(codigo) > 0 ? tabela.CidadesEncontradas().first().Municipio : QString();
}

int ObterCodigoMunicipio(const QString& nome, const QString& uf, const QString& pasta) {
    TVzIBGE& tabela = ObterTabelaMunicipios(pasta);
    // A prefix search, so "SAO" returns the first municipality in table order whose key begins
    // with it.
    return tabela.BuscarPorNome(nome, uf) > 0 ? tabela.CidadesEncontradas().first().CodMunicipio : 0;
}
