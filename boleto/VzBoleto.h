#pragma once

#include "VzBanco.h"
#include "VzBoletoFC.h"
#include "VzBoletoTipos.h"
#include "VzCedente.h"
#include "VzRegistroOnline.h"
#include "VzTitulo.h"

#include "platform/core/ArquivoAtomico.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QIODevice;
class TArquivoAtomico;
class TDAVuRode;

// File settings of the online registration.
struct TVzArquivos {
    bool LogRegistro = false;
    QString PathGravarRegistro;
};

// Online-registration settings; read only by the online registration.
struct TVzWebServiceConfig {
    int Ambiente = 0;
    TOperacao Operacao = TOperacao::tpInclui;
    QString VersaoDF;
};

// The boleto component's own settings (not the NF-e chain's TConfiguracoes).
struct TVzBoletoConfiguracoes {
    TVzArquivos Arquivos;
    TVzWebServiceConfig WebService;
};

struct TVzOcorrenciaRemessa {
    TVzTipoOcorrencia Tipo = TVzTipoOcorrencia::toRemessaRegistrar;
    QString Descricao;
};
using TVzOcorrenciasRemessa = std::vector<TVzOcorrenciaRemessa>;

// The titles of a boleto run, owned, in the order they were created.
class TListadeBoletos {
public:
    int Count() const { return int(FTitulos.size()); }
    TVzTitulo& operator[](int i) const { return *FTitulos.at(std::size_t(i)); }
    TVzTitulo& Add(std::unique_ptr<TVzTitulo> titulo);
    void Clear() { FTitulos.clear(); }
    // Position of a title in the list, -1 when it is not there.
    int IndiceDe(const TVzTitulo& titulo) const;

private:
    std::vector<std::unique_ptr<TVzTitulo>> FTitulos;
    mutable std::size_t FUltimoIndice = 0;
};

// The boleto component of a screen: beneficiary, bank selector and titles of one run; it adds the
// standard instruction texts to a title, checks the beneficiary and writes remittance files.
class TVzBoleto {
public:
    // "Now" for processing dates, record dates and file names; tests fix it.
    using TRelogio = std::function<QDateTime()>;

    // While it lives, the component's clock answers the moment it was made: the titles of one run are
    // made at one moment, and each look-up of the local time costs a system call and a time-zone look-up.
    class TRelogioParado {
    public:
        explicit TRelogioParado(TVzBoleto& boleto)
            : FBoleto(boleto),
              FAnterior(std::exchange(boleto.FRelogio, [agora = boleto.Agora()] { return agora; })) {}
        ~TRelogioParado() { FBoleto.FRelogio = std::move(FAnterior); }
        TRelogioParado(const TRelogioParado&) = delete;
        TRelogioParado& operator=(const TRelogioParado&) = delete;

    private:
        TVzBoleto& FBoleto;
        TRelogio FAnterior;
    };

    TVzBoleto();
    ~TVzBoleto();
    TVzBoleto(const TVzBoleto&) = delete;
    TVzBoleto& operator=(const TVzBoleto&) = delete;

    TVzBanco& Banco() { return FBanco; }
    const TVzBanco& Banco() const { return FBanco; }
    TVzCedente& Cedente() { return FCedente; }
    const TVzCedente& Cedente() const { return FCedente; }
    TVzBoletoConfiguracoes& Configuracoes() { return FConfiguracoes; }
    TListadeBoletos& ListadeBoletos() { return FListadeBoletos; }
    const TListadeBoletos& ListadeBoletos() const { return FListadeBoletos; }

    const QString& NomeArqRemessa() const { return FNomeArqRemessa; }
    void SetNomeArqRemessa(const QString& v) { FNomeArqRemessa = v; }
    const QString& DirArqRemessa() const { return FDirArqRemessa; }
    void SetDirArqRemessa(const QString& v) { FDirArqRemessa = v; }
    const QString& NomeArqRetorno() const { return FNomeArqRetorno; }
    void SetNomeArqRetorno(const QString& v) { FNomeArqRetorno = v; }
    const QString& DirArqRetorno() const { return FDirArqRetorno; }
    void SetDirArqRetorno(const QString& v) { FDirArqRetorno = v; }
    int NumeroArquivo() const { return FNumeroArquivo; }
    void SetNumeroArquivo(int v) { FNumeroArquivo = v; }
    const QDate& DataArquivo() const { return FDataArquivo; }
    void SetDataArquivo(const QDate& v) { FDataArquivo = v; }
    const QDate& DataCreditoLanc() const { return FDataCreditoLanc; }
    void SetDataCreditoLanc(const QDate& v) { FDataCreditoLanc = v; }
    bool LeCedenteRetorno() const { return FLeCedenteRetorno; }
    void SetLeCedenteRetorno(bool v) { FLeCedenteRetorno = v; }
    TVzLayoutRemessa LayoutRemessa() const { return FLayoutRemessa; }
    void SetLayoutRemessa(TVzLayoutRemessa v) { FLayoutRemessa = v; }
    bool ImprimirMensagemPadrao() const { return FImprimirMensagemPadrao; }
    void SetImprimirMensagemPadrao(bool v) { FImprimirMensagemPadrao = v; }
    bool RemoveAcentosArqRemessa() const { return FRemoveAcentosArqRemessa; }
    void SetRemoveAcentosArqRemessa(bool v) { FRemoveAcentosArqRemessa = v; }
    bool LerNossoNumeroCompleto() const { return FLerNossoNumeroCompleto; }
    void SetLerNossoNumeroCompleto(bool v) { FLerNossoNumeroCompleto = v; }
    bool Homologacao() const { return FHomologacao; }
    void SetHomologacao(bool v) { FHomologacao = v; }

    // The linked print component (not owned); assigning links both ways, see TVzBoletoFC.
    TVzBoletoFC* VzBoletoFC() const { return FVzBoletoFC; }
    void SetVzBoletoFC(TVzBoletoFC* impressao);
    // Print, or write the boletos as PDF, HTML or pictures, through the linked print component after
    // the beneficiary's check; `prontos` as TVzBoletoFC::Imprimir.
    void Imprimir(const std::function<void()>& prontos = {});
    void GerarPDF();
    void GerarHTML();
    void GerarJPG();

    // The linked mail component (not owned): the program's mailer, with the company's server settings.
    TDAVuRode* MAIL() const { return FMAIL; }
    void SetMAIL(TDAVuRode* mail) { FMAIL = mail; }
    // Sends the boletos by e-mail through MAIL: to the addresses of `para` (separated by ";", or by ","
    // when it has no ";"; a quoted part is one address), with the message lines as the body, the PDF
    // (`enviaPDF`) or the HTML of the boletos attached, copies to `enderecosCC` and the extra files
    // attached. The PDF is the one title's when the print component prints one title alone.
    void EnviarEmail(const QString& para, const QString& assunto, const QStringList& mensagem, bool enviaPDF,
                     const QStringList& enderecosCC = {}, const QStringList& anexos = {});

    void SetRelogio(TRelogio relogio) { FRelogio = std::move(relogio); }
    QDateTime Agora() const { return FRelogio(); }
    QDate Hoje() const { return FRelogio().date(); }

    // A new title with the beneficiary's and the bank's current values, appended to the list.
    TVzTitulo& CriarTituloNaLista();
    // Appends the standard instruction lines of a title (protest, discounts, interest, fine ...).
    void AdicionarMensagensPadroes(const TVzTitulo& titulo, QStringList& mensagens) const;
    // Raises EVeloraErro on the first missing item of the beneficiary.
    void ChecarDadosObrigatorios() const;
    static TVzOcorrenciasRemessa GetOcorrenciasRemessa();

    // Writes the remittance file of the titles in the chosen layout and returns its full name. The
    // folder is created when missing; an existing file is never replaced (see NomeArquivoRemessaInformado).
    // The file appears whole or not at all.
    QString GerarRemessa(int numeroRemessa);
    // The same content written to a device: Windows-1252, CR LF after every line, no byte-order mark.
    // Returns the full name the content is meant for.
    QString GerarRemessaStream(int numeroRemessa, QIODevice& destino);
    // The remittance written to `destino` under a temporary name in its folder (`temporario` when given)
    // and flushed, but not renamed: the caller records the remittance, then calls Finalizar() on it.
    std::unique_ptr<TArquivoAtomico> PrepararRemessa(int numeroRemessa, const QString& destino,
                                                     const QString& temporario = {});

    // The remittance folder: DirArqRemessa (a Windows path below the install folder is translated), or
    // Boletos/Remessa below the install root when none was given.
    QString PastaRemessa() const;
    // The file for NomeArqRemessa, reduced to a plain name inside that folder. An existing remittance is
    // never replaced: "nome_02.rem", "nome_03.rem" ... take its place, and when all are taken it raises.
    // `reservado` tells of names taken by remittances whose files do not exist yet.
    QString NomeArquivoRemessaInformado(const TVzNomeReservado& reservado = {}) const;
    // Whether a remittance file may take the full name: no file has it and no remittance reserved it.
    static bool NomeRemessaLivre(const QString& caminho, const TVzNomeReservado& reservado);

    // Reads a return file (the stream when given, else NomeArqRetorno, looked for in DirArqRetorno when
    // not found as given), recognises its layout and bank and has the bank fill the title list.
    // The file is Windows-1252.
    void LerRetorno(QIODevice* stream = nullptr);
    // The layout of a bank number; raises for a number no layout serves.
    static TVzTipoCobranca GetTipoCobranca(int numeroBanco, const QString& carteira = {});

    // A whole run from INI text or an INI file; true when any beneficiary, bank, account or title
    // section was read.
    bool LerArqIni(const QString& iniOuArquivo);
    // The titles held (typically after reading a return) as INI text, merged into an existing file.
    void GravarArqIni(const QString& pasta, const QString& nomeArquivo);
    // The replies of the last online registration as INI text.
    void GravarIniRetornoWeb(const QString& pasta, const QString& nomeArquivo);
    // Registers the titles at the bank's web service through the online registration given.
    bool EnviarBoleto();
    void SetRegistroOnline(std::unique_ptr<TVzRegistroOnline> registro) {
        FRegistroOnline = std::move(registro);
    }
    const std::vector<TVzRetornoRegistroWeb>& ListaRetornoWeb() const { return FListaRetornoWeb; }
    std::vector<TVzRetornoRegistroWeb>& ListaRetornoWeb() { return FListaRetornoWeb; }

private:
    // The empty-list and beneficiary checks every remittance starts with.
    void ChecarRemessa() const;
    void CriarPastaRemessa() const;
    QString NomeRemessa() const;
    void EscreverRemessa(int numeroRemessa, QIODevice& destino);
    void AnteciparTitulos(int i) const;
    // Every record of a return file has its layout's width and no control character, the file ends with
    // its trailer, and its records are of the types, sequence and counts of the layout; raises naming the
    // line, the positions and the field of the first that is not.
    void ConferirRegistros(const QStringList& linhas, TVzLayoutRemessa layout) const;
    void ConferirEstrutura400(const QStringList& linhas) const;
    void ConferirEstrutura240(const QStringList& linhas) const;
    // The linked print component after the beneficiary's check; raises when none is linked.
    TVzBoletoFC& ImpressaoVerificada() const;

    TVzBoletoConfiguracoes FConfiguracoes;
    TVzBoletoFC* FVzBoletoFC = nullptr;
    TDAVuRode* FMAIL = nullptr;
    TVzBanco FBanco{*this};
    TVzCedente FCedente{*this};
    TListadeBoletos FListadeBoletos;
    QString FNomeArqRemessa, FDirArqRemessa, FNomeArqRetorno, FDirArqRetorno;
    int FNumeroArquivo = 0;
    QDate FDataArquivo, FDataCreditoLanc;
    bool FLeCedenteRetorno = false;
    TVzLayoutRemessa FLayoutRemessa = TVzLayoutRemessa::c400;
    bool FImprimirMensagemPadrao = true;
    bool FRemoveAcentosArqRemessa = false;
    bool FLerNossoNumeroCompleto = false;
    bool FHomologacao = false;
    TRelogio FRelogio = [] { return QDateTime::currentDateTime(); };
    std::unique_ptr<TVzRegistroOnline> FRegistroOnline;
    std::vector<TVzRetornoRegistroWeb> FListaRetornoWeb;
};
