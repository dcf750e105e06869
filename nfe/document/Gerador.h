#pragma once

// The writing kit every XML text of the fiscal chain is built with: groups and fields are handed over one
// by one in document order; each field is formatted by its kind, measured against the layout's limits,
// written or left out by its occurrence rule (0 optional, 1 required, negative neither written nor
// tested) and cleaned for XML. Bad data never stops the writing: each violation becomes a line of
// ListaDeAlertas, and a writer reports success when that list is empty. The text is Unicode and is saved
// as UTF-8. The same calls fill the fixed-layout TXT form when LayoutArquivoTXT holds its rows.

#include "nfe/document/EnumsFiscais.h"
#include "nfe/document/GeradorOpcoes.h"

#include <QString>
#include <QStringList>
#include <QVariant>

class TGerador {
public:
    const QString& ArquivoFormatoXML() const { return FArquivoFormatoXML; }
    void SetArquivoFormatoXML(const QString& texto) { FArquivoFormatoXML = texto; }
    const QString& ArquivoFormatoTXT() const { return FArquivoFormatoTXT; }
    void SetArquivoFormatoTXT(const QString& texto) { FArquivoFormatoTXT = texto; }
    // One formatted line per alert, in the order raised; the generator never clears it.
    QStringList& ListaDeAlertas() { return FListaDeAlertas; }
    const QStringList& ListaDeAlertas() const { return FListaDeAlertas; }
    // Rows of the TXT layout; empty means TXT mode is off.
    QStringList& LayoutArquivoTXT() { return FLayoutArquivoTXT; }
    const QString& IDNivel() const { return FIDNivel; }
    void SetIDNivel(const QString& id) { FIDNivel = id; }
    TGeradorOpcoes& Opcoes() { return FOpcoes; }
    const TGeradorOpcoes& Opcoes() const { return FOpcoes; }
    // Namespace prefix put before every tag name.
    const QString& Prefixo() const { return FPrefixo; }
    void SetPrefixo(const QString& prefixo) { FPrefixo = prefixo; }
    // Pipe lists ("|a|b|") of tag texts that stay out of the alert path, and of tag texts written one
    // indentation level further out.
    const QString& IgnorarTagNivel() const { return FIgnorarTagNivel; }
    void SetIgnorarTagNivel(const QString& lista) { FIgnorarTagNivel = lista; }
    const QString& IgnorarTagIdentacao() const { return FIgnorarTagIdentacao; }
    void SetIgnorarTagIdentacao(const QString& lista) { FIgnorarTagIdentacao = lista; }

    // Empties the texts, the alerts and the open groups for a new document; options, prefix, tag lists
    // and TXT layout stay.
    void IniciarDocumento();
    // A start tag ("infNFe versao=\"4.00\""), an end tag ("/infNFe"), a self-closing element (ending in
    // "/") or a processing instruction ("?xml ...?"); id is the group's layout code (TXT mode).
    void wGrupo(const QString& tag, const QString& id = {}, bool identar = true);
    // One field: kind, layout code, tag, length limits, occurrence rule, value, description for alerts,
    // whether the text is cleaned for XML, and an attribute text for the start tag.
    void wCampo(TdfTipoCampo tipo, const QString& id, const QString& tag, int min, int max, int ocorrencias,
                const QVariant& valor, const QString& descricao = {}, bool parseTextoXML = true,
                const QString& atributo = {});
    // CNPJ or CPF chosen by the number of characters (a CNPJ keeps its letters).
    void wCampoCNPJCPF(const QString& id1, const QString& id2, const QString& cnpjCpf,
                       bool obrigatorio = true, bool preencheZeros = true);
    // CNPJ (CPF) of a party: its characters for Brazil (1058), an empty element for any other country.
    void wCampoCNPJ(const QString& id, const QString& cnpj, int cPais, bool obrigatorio);
    // An access key, required: its characters (ChaveLimpa), an alert when they lack the key's form.
    void wCampoChave(const QString& id, const QString& tag, const QString& chave, const QString& descricao);
    void wCampoCPF(const QString& id, const QString& cpf, int cPais, bool obrigatorio);
    // Adds one alert line built from Opcoes().FormatoAlerta; a blank alert adds nothing.
    void wAlerta(const QString& id, const QString& tag, const QString& descricao, const QString& alerta);
    // Appends a ready-made XML fragment unchanged.
    void wTexto(const QString& texto) { FArquivoFormatoXML += texto; }
    // Writes the XML (fgXML) or TXT (fgTXT) text and one line break to the file, as UTF-8.
    // Raises EVeloraErro when the file cannot be written.
    bool SalvarArquivo(const QString& caminhoArquivo, TdfFormatoGravacao formato = fgXML) const;

    // TXT mode. gtNivel opens the records of a group; gtCampo puts a value into the first record of the
    // open group (its own records first, then those of its closed subgroups) that still has the field's
    // place, and when none has it and the field's own code opens records of the layout (vTroco, CEST,
    // NVE), it opens them there. A "|" or a line break in the value becomes a blank, so the record keeps
    // its field count.
    void gtNivel(const QString& id);
    void gtCampo(const QString& tag, const QString& conteudoProcessado, const QString& idCampo = {});
    void gtAjustarRegistros(const QString& id);

private:
    QString Identacao() const;
    // Appends the layout's rows of that group code to the TXT text.
    void AbrirRegistrosTXT(const QString& id);
    int LinhasTXT() const { return int(FArquivoFormatoTXT.count(QLatin1Char('\r'))); }

    // A group open in TXT mode: its code (upper case) and the TXT line its records start at.
    struct TGrupoTXT {
        QString Id;
        int Inicio = 0;
    };
    QList<TGrupoTXT> FGruposTXT;

    QString FArquivoFormatoXML;
    QString FArquivoFormatoTXT;
    QStringList FListaDeAlertas;
    QStringList FLayoutArquivoTXT;
    QString FIDNivel;
    TGeradorOpcoes FOpcoes;
    QString FPrefixo;
    // The open groups shown in alerts, one "<tag ...>" entry each.
    QStringList FTagNivel;
    QString FIgnorarTagNivel;
    QString FIgnorarTagIdentacao;
    int FNivelIdentacao = 0;
};
