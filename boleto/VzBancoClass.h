#pragma once

#include "VzBoletoTipos.h"
#include "RemessaCNAB.h"
#include "VzCalcDigito.h"

#include "platform/core/Currency.h"

#include <QDate>
#include <QString>
#include <QStringList>

class TLinhaRetorno;
class TRegistroCNAB;
class TTabelaOcorrencias;
class TVzBanco;
class TVzBoleto;
class TVzCedente;
class TVzTitulo;
struct TTabelasCodigos;

// Nosso número and its check digit as a remittance record carries them.
struct TVzNossoNumeroRemessa {
    QString Numero;
    QString Digito;
};

// Base of the bank layouts: the bank's constants, a check-digit calculator, the counters of a CNAB 240
// batch and the operations that build barcode, digitable line, check digits and remittance records.
// The public operations are written in terms of small protected hooks; a bank overrides the hooks where
// its manual differs and whole records where its layout does. The plain base is the layout of no bank.
class TVzBancoClass {
public:
    explicit TVzBancoClass(TVzBanco& banco);
    // A bank known by number and name only, whose own layout is still the base's.
    TVzBancoClass(TVzBanco& banco, int numero, int digito, const QString& nome);
    virtual ~TVzBancoClass();
    TVzBancoClass(const TVzBancoClass&) = delete;
    TVzBancoClass& operator=(const TVzBancoClass&) = delete;

    TVzBanco& VzBanco() const { return FVzBanco; }
    int Digito() const { return FDigito; }
    const QString& Nome() const { return FNome; }
    int Numero() const { return FNumero; }
    TVzCalcDigito& Modulo() { return FModulo; }
    int TamanhoAgencia() const { return FTamanhoAgencia; }
    int TamanhoCarteira() const { return FTamanhoCarteira; }
    int TamanhoConta() const { return FTamanhoConta; }
    int TamanhoMaximoNossoNum() const { return FTamanhoMaximoNossoNum; }
    void SetTamanhoMaximoNossoNum(int v) { FTamanhoMaximoNossoNum = v; }
    int TamanhoNumeroDocumento() const { return FTamanhoNumeroDocumento; }
    QStringList& OrientacoesBanco() { return FOrientacoesBanco; }
    const QString& CodigosMoraAceitos() const { return FCodigosMoraAceitos; }
    const QString& CodigosGeracaoAceitos() const { return FCodigosGeracaoAceitos; }
    int NumeroCorrespondente() const { return FNumeroCorrespondente; }
    int LayoutVersaoArquivo() const { return FLayoutVersaoArquivo; }
    void SetLayoutVersaoArquivo(int v) { FLayoutVersaoArquivo = v; }
    int LayoutVersaoLote() const { return FLayoutVersaoLote; }
    void SetLayoutVersaoLote(int v) { FLayoutVersaoLote = v; }
    int CasasDecimaisMoraJuros() const { return FCasasDecimaisMoraJuros; }
    void SetCasasDecimaisMoraJuros(int v) { FCasasDecimaisMoraJuros = v; }
    int ModuloMultiplicadorInicial() const { return FModuloMultiplicadorInicial; }
    int ModuloMultiplicadorFinal() const { return FModuloMultiplicadorFinal; }
    int ModuloMultiplicadorAtual() const { return FModuloMultiplicadorAtual; }
    const QString& CodParametroMovimento() const { return FCodParametroMovimento; }
    const QString& DensidadeGravacao() const { return FDensidadeGravacao; }
    void SetDensidadeGravacao(const QString& v) { FDensidadeGravacao = v; }
    // Records, titles and total value of the CNAB 240 batch written so far.
    int QtdRegsLote() const { return FQtdRegsLote; }
    void SetQtdRegsLote(int v) { FQtdRegsLote = v; }
    int QtdRegsCobranca() const { return FQtdRegsCobranca; }
    void SetQtdRegsCobranca(int v) { FQtdRegsCobranca = v; }
    Currency VlrRegsCobranca() const { return FVlrRegsCobranca; }
    void SetVlrRegsCobranca(Currency v) { FVlrRegsCobranca = v; }

    QString LocalPagamento() const { return MontarLocalPagamentoPadrao(); }

    virtual QString CalcularDigitoVerificador(const TVzTitulo& titulo);
    virtual int CalcularTamMaximoNossoNumero(const QString& carteira, const QString& nossoNumero,
                                             const QString& convenio);
    virtual QString TipoDescontoToString(TVzTipoDesconto tipo) const;
    virtual QString TipoOcorrenciaToDescricao(TVzTipoOcorrencia tipo) const;
    virtual TVzTipoOcorrencia CodOcorrenciaToTipo(int codigo) const;
    virtual QString TipoOCorrenciaToCod(TVzTipoOcorrencia tipo) const;
    virtual QString CodMotivoRejeicaoToDescricao(TVzTipoOcorrencia tipo, int motivo) const;
    virtual QString CodMotivoRejeicaoToDescricao(TVzTipoOcorrencia tipo, const QString& motivo) const;
    virtual QString
    CompOcorrenciaOutrosDadosToDescricao(TVzComplementoOcorrenciaOutrosDados complemento) const;
    virtual QString CompOcorrenciaOutrosDadosToCodigo(TVzComplementoOcorrenciaOutrosDados complemento) const;
    virtual TVzTipoOcorrencia CodOcorrenciaToTipoRemessa(int codigo) const;
    virtual QString TipoOcorrenciaToCodRemessa(TVzTipoOcorrencia tipo) const;
    virtual QString MontarCodigoBarras(const TVzTitulo& titulo);
    virtual QString MontarCampoNossoNumero(const TVzTitulo& titulo);
    virtual QString MontarLinhaDigitavel(const QString& codigoBarras, const TVzTitulo& titulo);
    virtual QString MontarCampoCodigoCedente(const TVzTitulo& titulo) const;
    virtual QString MontarCampoCarteira(const TVzTitulo& titulo) const;
    virtual void GerarRegistroHeader400(int numeroRemessa, TRemessaCNAB& remessa);
    // A CNAB 240 header is one item of two records (file and batch), a title one item of its segments.
    virtual void GerarRegistroHeader240(int numeroRemessa, TRemessaCNAB& remessa);
    virtual void GerarRegistroTransacao400(const TVzTitulo& titulo, TRemessaCNAB& remessa);
    virtual void GerarRegistroTransacao240(const TVzTitulo& titulo, TRemessaCNAB& remessa);
    virtual void GerarRegistroTrailler400(TRemessaCNAB& remessa);
    virtual void GerarRegistroTrailler240(TRemessaCNAB& remessa);
    // The remittance file's full name: NomeArqRemessa's (see TVzBoleto::NomeArquivoRemessaInformado) when
    // one was given, else the bank's own naming of the day's files; a name that exists or is `reservado`
    // is not taken.
    virtual QString CalcularNomeArquivoRemessa(const TVzNomeReservado& reservado = {}) const;

    // Generic return readers: the file's lines, header first and trailer last. They fill the title list
    // and the file's number and dates; the beneficiary and the bank change only with LeCedenteRetorno.
    virtual void LerRetorno400(const QStringList& linhas);
    virtual void LerRetorno240(const QStringList& linhas);
    // Checks a return file's beneficiary against the component's (skipped with LeCedenteRetorno); raises
    // EVeloraErro on a mismatch. An empty account or CNPJ/CPF is not checked.
    bool ValidarDadosRetorno(const QString& agencia, const QString& conta, bool compararCodigoCedente = false,
                             const QString& cnpjcpf = {});

protected:
    TVzBoleto& Boleto() const;
    const TVzCedente& Cedente() const;
    // The CNAB 400 message record (lines 2 to 5 of the title's Mensagem), empty for fewer than two lines.
    QString MontarRegistroMensagem400(const TVzTitulo& titulo, int sequencia, bool maiusculas);

    // Refuses a return file whose header names another bank.
    void ConferirBanco(qint64 numeroNoArquivo) const;

    // The CNAB 400 return in two steps: the header (file number, dates, beneficiary), then each detail
    // record, read into a new title of the emptied list.
    virtual void LerCabecalhoRetorno400(const QStringList& linhas);
    void LerDetalhesRetorno400(const QStringList& linhas);
    // Whether a record between header and trailer is a title's detail.
    virtual bool DetalheRetorno400(const QString& linha) const;
    virtual void LerTituloRetorno400(const TLinhaRetorno& linha, TVzTitulo& titulo);
    // The CNAB 240 return in the same two steps: the header part (file number, dates, beneficiary), then the
    // titles of the batch, each from its segments T and U (and W where the bank sends it).
    virtual void LerCabecalhoRetorno240(const QStringList& linhas);
    void LerDetalhesRetorno240(const QStringList& linhas);
    // Where a bank's CNAB 240 return keeps its titles and how it pairs their segments.
    struct TDetalhesRetorno240 {
        int PrimeiraLinha = 1; // the first line read (0 is the file header)
        int LinhasFinais = 1;  // trailer lines at the end that are not read
        // Only records of type "3" (position 8) are read; a bank that leaves this out reads every line.
        bool SoRegistrosDetalhe = true;
        // The U is the line right after its T, whatever it says; otherwise each line's segment code
        // (position 14) says which title part it is, U and W completing the last T.
        bool ULogoAposT = false;
        // The bank's nosso-número length while the titles are read; 0 keeps the bank's own.
        int TamanhoNossoNumero = 0;
    };
    virtual TDetalhesRetorno240 DetalhesRetorno240() const;
    // A segment T opens the title; U and W complete it. The base reads no W.
    virtual void LerSegmentoTRetorno240(const TLinhaRetorno& linha, TVzTitulo& titulo);
    virtual void LerSegmentoURetorno240(const TLinhaRetorno& linha, TVzTitulo& titulo);
    virtual void LerSegmentoWRetorno240(const TLinhaRetorno& linha, TVzTitulo& titulo);
    // The occurrence of a CNAB 400 detail (positions 109-110) and its date (111-116) set on the title;
    // gives the occurrence code.
    int LerOcorrencia400(const TLinhaRetorno& linha, TVzTitulo& titulo) const;
    // The protest instruction's answer (occurrence 19: position 295 "A" accepted, else disregarded) as
    // the title's reason; false for any other occurrence.
    static bool LerRespostaProtesto400(const TLinhaRetorno& linha, TVzTitulo& titulo, int ocorrencia);

    virtual QString MontarLocalPagamentoPadrao() const;
    virtual QString CalcularFatorVencimento(const QDate& vencimento) const;
    virtual QString CalcularDigitoCodigoBarras(const QString& codigoBarras43);
    // The due-date factor (0 for no date) and the barcode's check digit over its other 43 digits.
    static int FatorVencimento(const QDate& vencimento);
    char DigitoCodigoBarras(const char* digitos, qsizetype n);
    virtual QString FormatarMoraJuros(int largura, const TVzTitulo& titulo) const;
    virtual QString MontarDocumentoNossoNumero(const TVzTitulo& titulo) const;
    virtual QString MontarDigitoNossoNumero();
    virtual QString MontarCampoLivre(const TVzTitulo& titulo);
    virtual TVzNossoNumeroRemessa MontarNossoNumeroRemessa(const TVzTitulo& titulo);
    virtual QString GerarRegistroMensagem400(const TVzTitulo& titulo, int sequencia);
    virtual QString EspecieDocToCodigo(const TVzTitulo& titulo) const;
    virtual QString TipoInscricaoSacadoToCodigo(const TVzTitulo& titulo) const;
    virtual QString TipoInscricaoAvalistaToCodigo(const TVzTitulo& titulo) const;
    virtual QString CarteiraEnvioToCodigo(const TVzTitulo& titulo) const;
    virtual QString MontarInstrucaoProtesto(const TVzTitulo& titulo) const;
    // The base's instruction (MontarInstrucaoProtesto's four positions) written straight into a record at
    // `inicio`, for a bank that keeps the base's: a remittance writes one per title. `movimento` is the
    // title's TipoOcorrenciaToCodRemessa, which the record has already.
    void ColocarInstrucaoProtesto(TRegistroCNAB& registro, int inicio, const TVzTitulo& titulo,
                                  QStringView movimento) const;
    virtual QString CaracTituloToCodigo(const TVzTitulo& titulo) const;
    virtual QString CodigoNegativacaoToCodigo(const TVzTitulo& titulo) const;
    virtual QString TipoDiasProtestoToCodigo(const TVzTitulo& titulo) const;
    virtual QString AceiteToCodigo(const TVzTitulo& titulo) const;
    virtual QString CodigoMoraToCodigo(const TVzTitulo& titulo) const;
    virtual QString FormatarDataMoraJuros(const TVzTitulo& titulo, const QString& mascara) const;
    virtual QString CodigoDescontoToCodigo(const TVzTitulo& titulo) const;
    virtual QString FormatarDataDesconto(const TVzTitulo& titulo, const QString& mascara) const;
    virtual QString CodigoMultaToCodigo(const TVzTitulo& titulo) const;
    virtual QString FormatarDataMulta(const TVzTitulo& titulo, const QString& mascara) const;
    virtual QString ExtrairNossoNumeroRetorno(const TLinhaRetorno& linha) const;
    virtual int TamanhoContaRetorno() const;
    virtual int PosicaoNossoNumeroRetorno() const;
    virtual int TamanhoNossoNumeroRetorno() const;
    virtual int PosicaoCarteiraRetorno() const;
    virtual QString TipoInscricaoCedenteToCodigo() const;
    virtual QString ResponEmissaoToCodigo() const;
    virtual QString FormatarConvenio(int largura) const;
    // Whether an agreement was typed: the boleto run hands one left blank on as zeros.
    bool ConvenioInformado() const;
    // The code the bank gave the beneficiary, zero-filled to `largura`, as the CNAB 400 header carries it.
    QString MontarCodigoEmpresa(int largura) const;
    virtual QString MontarDigitoAgencia() const;
    virtual QString MontarDigitoConta() const;
    virtual QString MontarDigitoAgenciaConta() const;
    virtual QString MontarReservadoHeader240() const;
    virtual QString MontarCodigoCedente240() const;

    int FDigito = 0;
    QString FNome = QStringLiteral("Não definido");
    int FNumero = 0;
    int FTamanhoAgencia = 4;
    int FTamanhoCarteira = 0;
    int FTamanhoConta = 10;
    int FTamanhoMaximoNossoNum = 10;
    int FTamanhoNumeroDocumento = 15;
    QStringList FOrientacoesBanco;
    QString FCodigosMoraAceitos = QStringLiteral("12");
    QString FCodigosGeracaoAceitos = QStringLiteral("0123456789");
    int FNumeroCorrespondente = 0;
    int FLayoutVersaoArquivo = 0;
    int FLayoutVersaoLote = 0;
    int FCasasDecimaisMoraJuros = 2;
    // 0 keeps the calculator's own weight.
    int FModuloMultiplicadorInicial = 0;
    int FModuloMultiplicadorFinal = 0;
    int FModuloMultiplicadorAtual = 0;
    QString FCodParametroMovimento;
    QString FDensidadeGravacao;
    int FQtdRegsLote = 0;
    int FQtdRegsCobranca = 0;
    Currency FVlrRegsCobranca;
    // The bank's code tables (static), which the occurrence and movement operations read; none in the
    // plain base.
    const TTabelasCodigos* FTabelas = nullptr;

private:
    const TTabelaOcorrencias* TabelaOcorrencias() const;

    void ColocarContaCedente240(TRegistroCNAB& registro, int inicio) const;

    TVzBanco& FVzBanco;
    TVzCalcDigito FModulo;
    mutable QString FDocumentoNossoNumero;
};
