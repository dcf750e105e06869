#include "Municipios.h"

#include "platform/core/Texto.h"

#include <QFile>
#include <QSet>

#include <algorithm>

namespace {
QString Chave(const QString& nome) {
    return Texto::RemoverAcentos(nome.trimmed()).toUpper();
}
} // namespace

TMunicipios::TMunicipios() {
    QFile arquivo(QStringLiteral(":/dados/municipios-ibge.tsv"));
    if (!arquivo.open(QIODevice::ReadOnly)) return;
    bool cabecalho = true;
    while (!arquivo.atEnd()) {
        const QString linha = QString::fromUtf8(arquivo.readLine()).trimmed();
        if (cabecalho) {
            cabecalho = false;
            continue;
        }
        const QStringList c = linha.split(QLatin1Char('\t'));
        if (c.size() < 4) continue;
        FLista.append({c[0].toInt(), c[1], c[2].toInt(), c[3]});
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
    std::sort(r.begin(), r.end());
    return r;
}
