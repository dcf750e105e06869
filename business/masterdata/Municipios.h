#pragma once

#include <QList>
#include <QString>

#include <optional>

struct TMunicipio {
    int Codigo = 0; // IBGE code of the city
    QString Nome;
    int CodigoUF = 0; // IBGE code of the state
    QString UF;
};

// The IBGE municipality table the program carries: city fields are chosen from it, so that the city
// code, its name and its state always agree.
class TMunicipios {
public:
    static const TMunicipios& Tabela();
    // A party abroad: the code and state the NF-e gives operations with the exterior (no IBGE state).
    static TMunicipio Exterior() { return {9999999, QStringLiteral("EXTERIOR"), 0, QStringLiteral("EX")}; }

    std::optional<TMunicipio> PorCodigo(int codigo) const;
    // By name within a state, ignoring case and accents.
    std::optional<TMunicipio> PorNome(const QString& nome, const QString& uf) const;
    // The cities of a state, in the table's order (by name).
    QList<TMunicipio> DaUF(const QString& uf) const;
    QStringList UFs() const;
    const QList<TMunicipio>& Todos() const { return FLista; }
    int Quantidade() const { return int(FLista.size()); }

private:
    TMunicipios();
    QList<TMunicipio> FLista;
};
