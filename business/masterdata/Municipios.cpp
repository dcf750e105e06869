/*
 * Loads the IBGE city table from a tab-separated resource once, on the first call to Tabela, into
 * a list kept in file order. Every lookup is a linear scan of that list. The constructor slices
 * lines and fields as views over the bytes it read, and makes strings only for the name and the
 * state. State strings are shared through a small cache. If the resource cannot be opened, the
 * list stays empty and lookups find nothing.
 */
#include "Municipios.h"

#include "platform/core/Texto.h"

#include <QFile>
#include <QSet>

#include <algorithm>
#include <array>
#include <utility>

namespace {
// Comparison key: trimmed, accents removed, upper-cased, so "são paulo " and "SAO PAULO" match.
QString Chave(const QString& nome) {
    return Texto::RemoverAcentos(nome.trimmed()).toUpper();
}
} // namespace

TMunicipios::TMunicipios() {
    QFile arquivo(QStringLiteral(":/dados/municipios-ibge.tsv"));
    if (!arquivo.open(QIODevice::ReadOnly)) return;
    // The program's start reads the whole table: each line is cut where it lies, with no text made for the
    // line or its fields, and the states' few names are shared.
    const QByteArray dados = arquivo.readAll();
    // The table is in the states' order: a line's state is most often the line before's.
    QList<std::pair<QByteArrayView, QString>> ufs;
    qsizetype ultima = -1;
    // Returns the shared string of a state: the one used last is checked first, else the cache is
    // scanned and an unseen state is appended, so each state's QString is built once.
    const auto uf = [&](QByteArrayView sigla) {
        if (ultima < 0 || ufs[ultima].first != sigla) {
            ultima = 0;
            while (ultima < ufs.size() && ufs[ultima].first != sigla)
                ++ultima;
            if (ultima == ufs.size()) ufs.append({sigla, QString::fromUtf8(sigla)});
        }
        return ufs[ultima].second;
    };
    // One slot per newline. The header and a final line without a newline make this off by at most
    // one.
    FLista.reserve(dados.count('\n'));
    bool cabecalho = true;
    for (qsizetype inicio = 0; inicio < dados.size();) {
        qsizetype fim = dados.indexOf('\n', inicio);
        if (fim < 0) fim = dados.size();
        const QByteArrayView linha = QByteArrayView(dados).sliced(inicio, fim - inicio).trimmed();
        inicio = fim + 1;
        // std::exchange returns true only on the first line, the header, which is skipped.
        if (std::exchange(cabecalho, false)) continue;
        std::array<QByteArrayView, 4> c;
        qsizetype campos = 0;
        // Takes at most four tab-separated fields. "de <= linha.size()" lets an empty last field
        // count. A blank line yields one field and is skipped below.
        for (qsizetype de = 0; campos < 4 && de <= linha.size(); ++campos) {
            qsizetype tab = linha.indexOf('\t', de);
            if (tab < 0) tab = linha.size();
            c[std::size_t(campos)] = linha.sliced(de, tab - de);
            de = tab + 1;
        }
        if (campos < 4) continue;
        // Field order is city code, name, state code, state letters. A non-numeric code reads as 0
        // through toInt.
        FLista.append({c[0].toInt(), QString::fromUtf8(c[1]), c[2].toInt(), uf(c[3])});
    }
}

const TMunicipios& TMunicipios::Tabela() {
    static const TMunicipios tabela;
    return tabela;
}

std::optional<TMunicipio> TMunicipios::PorCodigo(int codigo) const {
    for (const TMunicipio& m : FLista)
        if (m.Codigo == codigo) return m;
    return std::nullopt;
}

std::optional<TMunicipio> TMunicipios::PorNome(const QString& nome, const QString& uf) const {
    const QString procurado = Chave(nome);
    const QString estado = uf.trimmed().toUpper();
    for (const TMunicipio& m : FLista)
        if (m.UF == estado && Chave(m.Nome) == procurado) return m;
    return std::nullopt;
}

QList<TMunicipio> TMunicipios::DaUF(const QString& uf) const {
    QList<TMunicipio> r;
    const QString estado = uf.trimmed().toUpper();
    for (const TMunicipio& m : FLista)
        if (m.UF == estado) r.append(m);
    return r;
}

QStringList TMunicipios::UFs() const {
    QStringList r;
    QSet<QString> vistos;
    for (const TMunicipio& m : FLista)
        if (!vistos.contains(m.UF)) {
            vistos.insert(m.UF);
            r.append(m.UF);
        }
    // States in first-seen order, then sorted alphabetically.
    std::sort(r.begin(), r.end());
    return r;
}
