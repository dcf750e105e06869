#pragma once

#include <QList>
#include <QString>

// One municipality of the IBGE table: its seven-digit code, its name and its state.
struct TVzIBGECidade {
    int CodMunicipio = 0;
    QString Municipio;
    QString UF;
};

// The IBGE municipality table as the NF-e layer looks it up. It holds no data of its own: the program
// fills it at start-up with the table it carries (Carregar), and the searches list their matches in
// CidadesEncontradas.
class TVzIBGE {
public:
    // The name of the table's file beside the program; the data comes from Carregar.
    QString CacheArquivo = QStringLiteral("VzIBGE.txt");

    void Carregar(QList<TVzIBGECidade> cidades);
    int Quantidade() const { return int(FCidades.size()); }

    // The municipalities of that code; returns how many were found.
    int BuscarPorCodigo(int codigo);
    // By name, ignoring case and accents, within the state when one is given; not exact, a name that
    // begins with the text matches too. Returns how many were found, in the table's order.
    int BuscarPorNome(const QString& nome, const QString& uf = {}, bool exata = false);
    const QList<TVzIBGECidade>& CidadesEncontradas() const { return FEncontradas; }

private:
    QList<TVzIBGECidade> FCidades;
    QList<TVzIBGECidade> FEncontradas;
};

// The process's one table (filled by the program), with CacheArquivo pointed at the folder given (the
// program's folder when empty).
TVzIBGE& ObterTabelaMunicipios(const QString& pasta);
// The name of the municipality of that code, empty when the table has none; the state takes no part.
QString ObterNomeMunicipio(const QString& uf, int codigo, const QString& pasta);
// The code of the first municipality of the state whose name is (or begins with) the text; 0 when none.
int ObterCodigoMunicipio(const QString& nome, const QString& uf, const QString& pasta);
