#pragma once

#include <QList>
#include <QString>

class Dataset;

struct TEnderecoCEP {
    QString TipoLogradouro, Logradouro, Complemento;
    int IBGE = 0;
    QString Cidade, UF, Bairro;
};

// The postal-code look-up over HTTPS. The service's address is a setting ("URLCEP" in the INI file, with
// "%CEP%" where the eight digits go); it answers JSON, one address or a list of them, with the keys
// tipo_logradouro, logradouro, complemento, ibge, cidade, uf and bairro ("resultado" "0": not found). A
// city without its IBGE code is found in the municipality table.
class TBuscaCEP {
public:
    static const char* const UrlPadrao;
    QString Url = QString::fromLatin1(UrlPadrao);
    QString ArquivoCA; // empty: the system's store
    int TempoLimiteMs = 5000;

    // The settings of the INI file.
    static TBuscaCEP DaConfiguracao();
    // Raises EVeloraErro with a Portuguese message for a bad code, a failed request or no address.
    QList<TEnderecoCEP> BuscarPorCEP(const QString& cep) const;
    static QList<TEnderecoCEP> LerResposta(const QByteArray& json);
};

// The addresses into the record in order (the last one stays); the state code and number are not touched.
void AplicarEnderecos(Dataset& ds, const QList<TEnderecoCEP>& enderecos);
