// Boleto runs as INI text (read and written) and the online registration with its reply log.

#include "VzBoleto.h"

#include "platform/core/ArquivoIni.h"
#include "platform/core/Caminhos.h"
#include "platform/core/Datas.h"
#include "platform/core/Excecoes.h"
#include "platform/core/Texto.h"
#include "platform/core/Validador.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

// The same pattern is used to write dates (DataCurta) and to read them first (TSecaoIni::Data), so
// a date written here reads back unchanged.
const QString FormatoData = QStringLiteral("dd/MM/yyyy");
// The bank name FBanco reports when no known collection type is set; LerArqIni refuses to go on
// while the bank still reports it, both after the BANCO section and before any title is read.
const QString BancoNaoDefinido = QStringLiteral("Não definido");

// An enumeration value by its position; a position outside the enumeration keeps `padrao`.
template <typename E> E Posicao(int posicao, E ultimo, E padrao) {
    // The position is taken as the enumerator's underlying value, so positions 0 to int(ultimo)
    // are accepted. With ultimo at position 3, position 2 gives E(2), while 4 or -1 give padrao.
    return posicao >= 0 && posicao <= int(ultimo) ? E(posicao) : padrao;
}

// The keys of one section, each read with the default the caller gives.
class TSecaoIni {
public:
    // Holds a reference to the INI, so a TSecaoIni must not outlive the TArquivoIni it reads; here
    // each one lives inside the function that owns the INI.
    TSecaoIni(const TArquivoIni& ini, const QString& secao) : FIni(ini), FSecao(secao) {}

    // Needed where a missing key must keep the current value: the read methods return the default
    // for a missing key, so a written value equal to the default looks the same as no key.
    bool Existe(const QString& chave) const { return FIni.ExisteValor(FSecao, chave); }
    QString Texto(const QString& chave, const QString& padrao = {}) const {
        return FIni.LerTexto(FSecao, chave, padrao);
    }
    int Inteiro(const QString& chave, int padrao) const { return FIni.LerInteiro(FSecao, chave, padrao); }
    bool Logico(const QString& chave, bool padrao) const { return FIni.LerLogico(FSecao, chave, padrao); }
    Currency Valor(const QString& chave, Currency padrao) const {
        // The text is trimmed before parsing; whenever Parse reports failure (an unreadable or
        // absent value), the caller's default is returned instead of a partial number.
        bool ok = false;
        const Currency v = Currency::Parse(Texto(chave).trimmed(), &ok);
        return ok ? v : padrao;
    }
    // A short date (dd/mm/yyyy); `padrao` when missing or not a date; day 0 (30/12/1899) is no date.
    QDate Data(const QString& chave, const QDate& padrao = {}) const {
        // Strict two-digit day and month are tried first; the second pattern also accepts a day or
        // month written without its leading zero.
        const QString texto = Texto(chave).trimmed();
        QDate d = QDate::fromString(texto, FormatoData);
        if (!d.isValid()) d = QDate::fromString(texto, QStringLiteral("d/M/yyyy"));
        if (!d.isValid()) return padrao;
        // A zero date gives an invalid QDate, not `padrao`: a key that DataCurta wrote for "no
        // date" reads back as no date, even where the caller's default is today.
        return Datas::EhDataZero(d) ? QDate() : d;
    }
    template <typename E> E Enumerado(const QString& chave, E ultimo, E padrao) const {
        // A missing key reads as padrao's own position, and a position outside the enumeration
        // goes back to padrao through Posicao, so the result is padrao or an enumerator in range.
        return Posicao(Inteiro(chave, int(padrao)), ultimo, padrao);
    }

private:
    const TArquivoIni& FIni;
    QString FSecao;
};

QString DataCurta(const QDate& data) {
    // An invalid date is written as the zero date, so every date key has a value; TSecaoIni::Data
    // turns that value back into an invalid date when it is read.
    return (data.isValid() ? data : Datas::DataZero()).toString(FormatoData);
}

QString Dinheiro(Currency valor) {
    // Two decimals with a comma as separator.
    return valor.ToString(2, QLatin1Char(','));
}

QStringList ValoresDaLinha(const QString& texto) {
    // QString::split on empty text yields one empty item; the check gives an empty list instead,
    // so a missing key adds no blank message line. "a|b" gives two lines.
    return texto.isEmpty() ? QStringList() : texto.split(QLatin1Char('|'));
}

// A folder typed by the caller (a Windows path below the install folder is translated), with its "/".
QString ComBarra(const QString& pasta) {
    // An empty folder stays empty, so the file name is then used on its own, relative to the
    // current directory.
    QString p = Caminhos::DeCaminhoWindows(pasta.trimmed());
    if (!p.isEmpty() && !p.endsWith(QLatin1Char('/'))) p += QLatin1Char('/');
    return p;
}

const char* OperacaoRegistro(TOperacao operacao) {
    // tpInclui, and any value not listed, falls out of the switch to the INCLUI_BOLETO name below.
    switch (operacao) {
    case TOperacao::tpAltera:
        return "ALTERA_BOLETO";
    case TOperacao::tpBaixa:
        return "BAIXA_BOLETO";
    case TOperacao::tpConsulta:
        return "CONSULTA_BOLETO";
    case TOperacao::tpInclui:
        break;
    }
    return "INCLUI_BOLETO";
}

void LerCedente(const TSecaoIni& s, TVzCedente& c) {
    // Position 0 is a natural person; any other number, including the default 1 used when the key
    // is missing, is a legal person.
    c.SetTipoInscricao(s.Inteiro(QStringLiteral("TipoPessoa"), 1) == 0 ? TVzPessoa::pFisica
                                                                       : TVzPessoa::pJuridica);
    // Every key after this one passes the cedente's current value as its default, so a key missing
    // from the INI leaves that field as it was.
    c.SetNome(s.Texto(QStringLiteral("Nome"), c.Nome()));
    c.SetLogradouro(s.Texto(QStringLiteral("Logradouro"), c.Logradouro()));
    c.SetNumeroRes(s.Texto(QStringLiteral("Numero"), c.NumeroRes()));
    c.SetBairro(s.Texto(QStringLiteral("Bairro"), c.Bairro()));
    c.SetCidade(s.Texto(QStringLiteral("Cidade"), c.Cidade()));
    c.SetCEP(s.Texto(QStringLiteral("CEP"), c.CEP()));
    c.SetComplemento(s.Texto(QStringLiteral("Complemento"), c.Complemento()));
    c.SetUF(s.Texto(QStringLiteral("UF"), c.UF()));
    c.SetCodigoCedente(s.Texto(QStringLiteral("CodigoCedente"), c.CodigoCedente()));
    c.SetCNPJCPF(s.Texto(QStringLiteral("CNPJCPF"), c.CNPJCPF()));
    c.SetModalidade(s.Texto(QStringLiteral("MODALIDADE"), c.Modalidade()));
    c.SetCodigoTransmissao(s.Texto(QStringLiteral("CODTRANSMISSAO"), c.CodigoTransmissao()));
    c.SetConvenio(s.Texto(QStringLiteral("CONVENIO"), c.Convenio()));
    c.SetCaracTitulo(
        s.Enumerado(QStringLiteral("CaracTitulo"), TVzCaracTitulo::tcDiretaEspecial, c.CaracTitulo()));
    c.SetTipoCarteira(
        s.Enumerado(QStringLiteral("TipoCarteira"), TVzTipoCarteira::tctEletronica, c.TipoCarteira()));
    c.SetResponEmissao(
        s.Enumerado(QStringLiteral("RespEmis"), TVzResponEmissao::tbBancoPreEmite, c.ResponEmissao()));
    c.SetTipoDocumento(s.Inteiro(QStringLiteral("TipoDocumento"), c.TipoDocumento()));
}

// Unlike LerCedente, most keys here default to empty or to fixed values rather than to the title's
// current value. `agora` comes from the caller so all titles of one run share the same moment.
void LerTitulo(const TSecaoIni& s, TVzTitulo& t, const QDateTime& agora) {
    t.SetNumeroDocumento(s.Texto(QStringLiteral("NumeroDocumento")));
    // Mensagem and Detalhamento are single keys whose lines are separated by '|'.
    t.Mensagem() = ValoresDaLinha(s.Texto(QStringLiteral("Mensagem")));
    t.Detalhamento() = ValoresDaLinha(s.Texto(QStringLiteral("Detalhamento")));
    t.SetAceite(s.Enumerado(QStringLiteral("Aceite"), TVzAceiteTitulo::atNao, TVzAceiteTitulo::atNao));
    TVzSacado& sacado = t.Sacado();
    sacado.Pessoa = s.Enumerado(QStringLiteral("Sacado.Pessoa"), TVzPessoa::pOutras, TVzPessoa::pOutras);
    t.OcorrenciaOriginal().SetTipo(s.Enumerado(QStringLiteral("OcorrenciaOriginal.TipoOcorrencia"),
                                               TVzTipoOcorrencia::toRetornoEmTransito,
                                               TVzTipoOcorrencia::toRemessaRegistrar));
    t.SetTipoDiasProtesto(s.Enumerado(QStringLiteral("TipoDiasProtesto"), TVzTipoDiasIntrucao::diUteis,
                                      TVzTipoDiasIntrucao::diCorridos));
    t.SetTipoDiasNegativacao(s.Enumerado(QStringLiteral("TipoDiasNegativacao"), TVzTipoDiasIntrucao::diUteis,
                                         TVzTipoDiasIntrucao::diCorridos));
    t.SetTipoImpressao(s.Enumerado(QStringLiteral("TipoImpressao"), TVzTipoImpressao::tipNormal,
                                   TVzTipoImpressao::tipNormal));
    t.SetTipoDesconto(s.Enumerado(QStringLiteral("TipoDesconto"), TVzTipoDesconto::tdCancelamentoDesconto,
                                  TVzTipoDesconto::tdNaoConcederDesconto));
    t.SetTipoDesconto2(s.Enumerado(QStringLiteral("TipoDesconto2"), TVzTipoDesconto::tdCancelamentoDesconto,
                                   TVzTipoDesconto::tdNaoConcederDesconto));
    t.SetCarteiraEnvio(s.Enumerado(QStringLiteral("CarteiraEnvio"), TVzCarteiraEnvio::tceBancoEmail,
                                   TVzCarteiraEnvio::tceCedente));
    t.SetMultaValorFixo(s.Logico(QStringLiteral("MultaValorFixo"), false));
    t.SetVerso(s.Logico(QStringLiteral("Verso"), false));
    const QString local = s.Texto(QStringLiteral("LocalPagamento"));
    // A blank LocalPagamento is not written, so the title keeps whatever place of payment it
    // already had.
    if (!local.trimmed().isEmpty()) t.SetLocalPagamento(local);

    // Today's date is used when the key is missing or unreadable; a written zero date still gives
    // no date (see TSecaoIni::Data).
    t.SetVencimento(s.Data(QStringLiteral("Vencimento"), agora.date()));
    t.SetDataDocumento(s.Data(QStringLiteral("DataDocumento"), agora.date()));
    const QDate processamento = s.Data(QStringLiteral("DataProcessamento"));
    // A date read from the INI gets midnight; without one the processing time is the caller's full
    // date and time.
    t.SetDataProcessamento(processamento.isValid() ? QDateTime(processamento, QTime(0, 0)) : agora);
    t.SetDataAbatimento(s.Data(QStringLiteral("DataAbatimento")));
    t.SetDataDesconto(s.Data(QStringLiteral("DataDesconto")));
    t.SetDataMoraJuros(s.Data(QStringLiteral("DataMoraJuros")));
    t.SetDataMulta(s.Data(QStringLiteral("DataMulta")));
    t.SetDataBaixa(s.Data(QStringLiteral("DataBaixa")));
    t.SetDataLimitePagto(s.Data(QStringLiteral("DataLimitePagto")));
    t.SetDiasDeProtesto(s.Inteiro(QStringLiteral("DiasDeProtesto"), 0));
    // When a number of protest days is given, DataProtesto is not read at all, so the days and the
    // fixed date are never both taken from the INI.
    if (t.DiasDeProtesto() == 0) t.SetDataProtesto(s.Data(QStringLiteral("DataProtesto")));
    t.SetDiasDeNegativacao(s.Inteiro(QStringLiteral("DiasDeNegativacao"), 0));
    // Same rule as protest: a nonzero DiasDeNegativacao means DataNegativacao is not read.
    if (t.DiasDeNegativacao() == 0) t.SetDataNegativacao(s.Data(QStringLiteral("DataNegativacao")));

    t.SetEspecieDoc(s.Texto(QStringLiteral("Especie"), t.EspecieDoc()));
    t.SetCarteira(s.Texto(QStringLiteral("Carteira"), t.Carteira()).trimmed());
    t.SetNossoNumero(s.Texto(QStringLiteral("NossoNumero"), t.NossoNumero()));
    t.SetValorDocumento(s.Valor(QStringLiteral("ValorDocumento"), t.ValorDocumento()));

    sacado.NomeSacado = s.Texto(QStringLiteral("Sacado.NomeSacado"));
    // The payer's document goes through Validador::DocumentoLimpo and the CEP keeps only its
    // digits before they are stored.
    sacado.CNPJCPF = Validador::DocumentoLimpo(s.Texto(QStringLiteral("Sacado.CNPJCPF")));
    sacado.Logradouro = s.Texto(QStringLiteral("Sacado.Logradouro"));
    sacado.Numero = s.Texto(QStringLiteral("Sacado.Numero"));
    sacado.Bairro = s.Texto(QStringLiteral("Sacado.Bairro"));
    sacado.Complemento = s.Texto(QStringLiteral("Sacado.Complemento"));
    sacado.Cidade = s.Texto(QStringLiteral("Sacado.Cidade"));
    sacado.UF = s.Texto(QStringLiteral("Sacado.UF"));
    sacado.CEP = Texto::SomenteNumeros(s.Texto(QStringLiteral("Sacado.CEP")));
    sacado.Email = s.Texto(QStringLiteral("Sacado.Email"), sacado.Email);

    t.SetEspecieMod(s.Texto(QStringLiteral("EspecieMod"), t.EspecieMod()));
    t.SetSeuNumero(s.Texto(QStringLiteral("SeuNumero"), t.SeuNumero()));
    t.SetCompetencia(s.Texto(QStringLiteral("Competencia"), t.Competencia()));
    t.SetArquivoLogoEmp(s.Texto(QStringLiteral("ArquivoLogoEmp"), t.ArquivoLogoEmp()));
    // Both instruction codes pass through PreencherEsquerda with a width of 2 before they are
    // stored.
    t.SetInstrucao1(Texto::PreencherEsquerda(s.Texto(QStringLiteral("Instrucao1"), t.Instrucao1()), 2));
    t.SetInstrucao2(Texto::PreencherEsquerda(s.Texto(QStringLiteral("Instrucao2"), t.Instrucao2()), 2));
    t.SetTotalParcelas(s.Inteiro(QStringLiteral("TotalParcelas"), t.TotalParcelas()));
    t.SetParcela(s.Inteiro(QStringLiteral("Parcela"), t.Parcela()));
    t.SetValorAbatimento(s.Valor(QStringLiteral("ValorAbatimento"), t.ValorAbatimento()));
    t.SetValorDesconto(s.Valor(QStringLiteral("ValorDesconto"), t.ValorDesconto()));
    t.SetValorMoraJuros(s.Valor(QStringLiteral("ValorMoraJuros"), t.ValorMoraJuros()));
    t.SetValorIOF(s.Valor(QStringLiteral("ValorIOF"), t.ValorIOF()));
    t.SetValorOutrasDespesas(s.Valor(QStringLiteral("ValorOutrasDespesas"), t.ValorOutrasDespesas()));
    t.SetPercentualMulta(s.Valor(QStringLiteral("PercentualMulta"), t.PercentualMulta()));
    // These defaults are fixed texts, not the title's current values, so a missing key always sets
    // them.
    t.SetCodigoMora(s.Texto(QStringLiteral("CodigoMora"), QStringLiteral("1")));
    t.SetCodigoMoraJuros(s.Enumerado(QStringLiteral("CodigoMoraJuros"), TVzCodigoJuros::cjTaxaDiaria,
                                     TVzCodigoJuros::cjIsento));
    t.SetCodigoGeracao(s.Texto(QStringLiteral("CodigoGeracao"), QStringLiteral("2")));

    TVzSacadoAvalista& a = sacado.SacadoAvalista;
    // Every guarantor key is the payer prefix plus "SacadoAvalista." plus the field name.
    const QString avalista = QStringLiteral("Sacado.SacadoAvalista.");
    a.NomeAvalista = s.Texto(avalista + QStringLiteral("NomeAvalista"));
    a.CNPJCPF = s.Texto(avalista + QStringLiteral("CNPJCPF"));
    a.Logradouro = s.Texto(avalista + QStringLiteral("Logradouro"));
    a.Numero = s.Texto(avalista + QStringLiteral("Numero"));
    a.Complemento = s.Texto(avalista + QStringLiteral("Complemento"));
    a.Bairro = s.Texto(avalista + QStringLiteral("Bairro"));
    a.Cidade = s.Texto(avalista + QStringLiteral("Cidade"));
    a.UF = s.Texto(avalista + QStringLiteral("UF"));
    a.CEP = s.Texto(avalista + QStringLiteral("CEP"));
    a.Email = s.Texto(avalista + QStringLiteral("Email"));
    a.Fone = s.Texto(avalista + QStringLiteral("Fone"));
    a.InscricaoNr = s.Texto(avalista + QStringLiteral("InscricaoNr"));
}

// The invoice sections NFe1, NFe2 ... up to the first without a key; every title gets all of them.
std::vector<TVzDadosNFe> LerNotasFiscais(const TArquivoIni& ini) {
    std::vector<TVzDadosNFe> notas;
    // Sections are numbered from 1 with no upper bound; the loop ends at the first section whose
    // ChaveNFe is blank or missing, so a gap in the numbering hides every section after it.
    for (int n = 1;; ++n) {
        const TSecaoIni s(ini, QStringLiteral("NFe%1").arg(n));
        const QString chave = s.Texto(QStringLiteral("ChaveNFe")).trimmed();
        if (chave.isEmpty()) break;
        // A missing ValorNFe gives a default-constructed Currency, and a missing EmissaoNFe gives
        // an invalid date.
        notas.push_back({s.Texto(QStringLiteral("NumNFe")), s.Valor(QStringLiteral("ValorNFe"), Currency()),
                         s.Data(QStringLiteral("EmissaoNFe")), chave});
    }
    return notas;
}

} // namespace

// Takes either INI text or a file name. Returns true when at least one known section was used:
// CEDENTE, BANCO or CONTA, or a title with a NumeroDocumento.
bool TVzBoleto::LerArqIni(const QString& iniOuArquivo) {
    TArquivoIni ini;
    // Text holding '[', ']' and '=' is loaded as INI content; anything else is taken to be a file
    // name.
    if (iniOuArquivo.contains(QLatin1Char('[')) && iniOuArquivo.contains(QLatin1Char(']')) &&
        iniOuArquivo.contains(QLatin1Char('='))) {
        ini.CarregarTexto(iniOuArquivo);
    } else {
        // A file name must be one non-blank line shorter than 255 characters; anything else is
        // refused before the disk is touched.
        if (iniOuArquivo.trimmed().isEmpty() || iniOuArquivo.contains(QLatin1Char('\n')) ||
            iniOuArquivo.contains(QLatin1Char('\r')) || iniOuArquivo.size() >= 255)
            throw EVeloraErro(QStringLiteral("String INI informada não é válida."));
        const QString arquivo = Caminhos::DeCaminhoWindows(iniOuArquivo);
        if (!QFileInfo(arquivo).isFile())
            throw EVeloraErro(QStringLiteral("Arquivo: %1 não encontrado.").arg(iniOuArquivo));
        if (!ini.Carregar(arquivo))
            throw EVeloraErro(QStringLiteral("Não foi possível ler o arquivo:\r\n") + arquivo);
    }

    bool lido = false;
    if (ini.ExisteSecao(QStringLiteral("Cedente"))) {
        const TSecaoIni cedente(ini, QStringLiteral("CEDENTE"));
        LerCedente(cedente, FCedente);
        // The printed layout belongs to the linked print component; an unknown position keeps it.
        if (FVzBoletoFC)
            FVzBoletoFC->SetLayOut(cedente.Enumerado(QStringLiteral("LAYOUTBOL"), TVzBolLayOut::lTermica80mm,
                                                     FVzBoletoFC->LayOut()));
        lido = true;
    }

    if (ini.ExisteSecao(QStringLiteral("Banco"))) {
        const TSecaoIni s(ini, QStringLiteral("BANCO"));
        // A missing CNAB key keeps the layout in use.
        if (s.Existe(QStringLiteral("CNAB")))
            FLayoutRemessa =
                s.Inteiro(QStringLiteral("CNAB"), 0) == 0 ? TVzLayoutRemessa::c240 : TVzLayoutRemessa::c400;
        const int numero = s.Inteiro(QStringLiteral("Numero"), 0);
        // IndiceVz wins over TipoCobranca, which is read only as IndiceVz's default; both default
        // to 0.
        const int indice =
            s.Inteiro(QStringLiteral("IndiceVz"), s.Inteiro(QStringLiteral("TipoCobranca"), 0));
        // A positive index is a position in TVzTipoCobranca (past cobUnicredSC it becomes
        // cobNenhum); otherwise a positive bank number is mapped through GetTipoCobranca, which
        // throws for an unknown number; with neither, the type in use stays.
        if (indice > 0)
            FBanco.SetTipoCobranca(
                Posicao(indice, TVzTipoCobranca::cobUnicredSC, TVzTipoCobranca::cobNenhum));
        else if (numero > 0)
            FBanco.SetTipoCobranca(GetTipoCobranca(numero));
        // Checked whether or not the type was changed above, so an INI with a BANCO section and no
        // usable index or number still fails when no bank was set before.
        if (FBanco.Nome() == BancoNaoDefinido)
            throw EVeloraErro(QStringLiteral("Banco não definido ou não implementado no VzBoleto!"));
        const int versaoArquivo = s.Inteiro(QStringLiteral("VersaoArquivo"), 0);
        // Zero or a missing key leaves the layout version in use.
        if (versaoArquivo > 0) FBanco.SetLayoutVersaoArquivo(versaoArquivo);
        const int versaoLote = s.Inteiro(QStringLiteral("VersaoLote"), 0);
        if (versaoLote > 0) FBanco.SetLayoutVersaoLote(versaoLote);
        lido = true;
    }

    if (ini.ExisteSecao(QStringLiteral("Conta"))) {
        const TSecaoIni s(ini, QStringLiteral("CONTA"));
        // Each account key defaults to the current value, so a missing key keeps it.
        FCedente.SetConta(s.Texto(QStringLiteral("Conta"), FCedente.Conta()));
        FCedente.SetAgencia(s.Texto(QStringLiteral("Agencia"), FCedente.Agencia()));
        FCedente.SetContaDigito(s.Texto(QStringLiteral("DigitoConta"), FCedente.ContaDigito()));
        FCedente.SetAgenciaDigito(s.Texto(QStringLiteral("DigitoAgencia"), FCedente.AgenciaDigito()));
        FCedente.SetDigitoVerificadorAgenciaConta(s.Texto(QStringLiteral("DigitoVerificadorAgenciaConta"),
                                                          FCedente.DigitoVerificadorAgenciaConta()));
        lido = true;
    }

    if (ini.ExisteSecao(QStringLiteral("Titulo")) || ini.ExisteSecao(QStringLiteral("Titulo1"))) {
        // The bank may come from this INI or from earlier state; titles are refused when neither
        // set one.
        if (FBanco.Nome() == BancoNaoDefinido)
            throw EVeloraErro(QStringLiteral("Banco não definido ou não implementado no VzBoleto!"));
        const std::vector<TVzDadosNFe> notas =
            ini.ExisteSecao(QStringLiteral("NFe1")) ? LerNotasFiscais(ini) : std::vector<TVzDadosNFe>();
        // One clock reading for the whole run, so every title without DataProcessamento gets the
        // same time.
        const QDateTime agora = Agora();
        for (int n = 1;; ++n) {
            QString secao = QStringLiteral("Titulo%1").arg(n);
            // The first title may be in Titulo1 or, when Titulo1 has no NumeroDocumento, in
            // Titulo. Later titles are only read from Titulo2, Titulo3 and so on.
            if (n == 1 && !ini.ExisteValor(secao, QStringLiteral("NumeroDocumento")))
                secao = QStringLiteral("Titulo");
            const TSecaoIni s(ini, secao);
            // The first numbered section without NumeroDocumento ends the list; a section with one
            // missing hides every later section.
            if (!s.Existe(QStringLiteral("NumeroDocumento"))) break;
            TVzTitulo& t = CriarTituloNaLista();
            LerTitulo(s, t, agora);
            for (const TVzDadosNFe& nota : notas)
                t.CriarNFeNaLista() = nota;
            // A title section only counts toward the result when a title was actually read from
            // it.
            lido = true;
        }
    }
    return lido;
}

void TVzBoleto::GravarArqIni(const QString& pasta, const QString& nomeArquivo) {
    // Retorno.ini is used when no name is given.
    const QString caminho =
        ComBarra(pasta) + (nomeArquivo.isEmpty() ? QStringLiteral("Retorno.ini") : nomeArquivo);
    TArquivoIni ini;
    // The existing file is loaded first, so keys this method does not write keep their values when
    // it is saved.
    if (!ini.Carregar(caminho))
        throw EVeloraErro(QStringLiteral("Não foi possível ler o arquivo:\r\n") + caminho);

    const QString cedente = QStringLiteral("CEDENTE");
    ini.EscreverTexto(cedente, QStringLiteral("Nome"), FCedente.Nome());
    ini.EscreverTexto(cedente, QStringLiteral("CNPJCPF"), FCedente.CNPJCPF());
    ini.EscreverTexto(cedente, QStringLiteral("CodigoCedente"), FCedente.CodigoCedente());
    ini.EscreverTexto(cedente, QStringLiteral("MODALIDADE"), FCedente.Modalidade());
    ini.EscreverTexto(cedente, QStringLiteral("CODTRANSMISSAO"), FCedente.CodigoTransmissao());
    ini.EscreverTexto(cedente, QStringLiteral("CONVENIO"), FCedente.Convenio());

    const QString banco = QStringLiteral("BANCO");
    ini.EscreverInteiro(banco, QStringLiteral("Numero"), FBanco.Numero());
    // The collection type is written as its position, the same numbering LerArqIni reads back from
    // IndiceVz.
    ini.EscreverInteiro(banco, QStringLiteral("IndiceVz"), int(FBanco.TipoCobranca()));
    ini.EscreverInteiro(banco, QStringLiteral("NumeroCorrespondente"), FBanco.NumeroCorrespondente());
    ini.EscreverInteiro(banco, QStringLiteral("VersaoArquivo"), FBanco.LayoutVersaoArquivo());
    ini.EscreverInteiro(banco, QStringLiteral("VersaoLote"), FBanco.LayoutVersaoLote());

    const QString conta = QStringLiteral("CONTA");
    ini.EscreverTexto(conta, QStringLiteral("Conta"), FCedente.Conta());
    ini.EscreverTexto(conta, QStringLiteral("DigitoConta"), FCedente.ContaDigito());
    ini.EscreverTexto(conta, QStringLiteral("Agencia"), FCedente.Agencia());
    ini.EscreverTexto(conta, QStringLiteral("DigitoAgencia"), FCedente.AgenciaDigito());
    ini.EscreverTexto(conta, QStringLiteral("DigitoVerificadorAgenciaConta"),
                      FCedente.DigitoVerificadorAgenciaConta());

    // Title sections and reasons of an earlier, longer run would be read back as if they were ours.
    static const QRegularExpression secaoTitulo(QStringLiteral("^Titulo(\\d+)$"),
                                                QRegularExpression::CaseInsensitiveOption);
    // Example: an earlier run left Titulo1 to Titulo5, Titulo2 with three reasons; with three
    // titles now, Titulo4 and Titulo5 are removed and every MotivoRejeicao key in Titulo1 to
    // Titulo3 is removed before the new reasons are written. The plain Titulo section has no
    // digits and is not touched.
    static const QRegularExpression chaveMotivo(QStringLiteral("^MotivoRejeicao\\d+$"),
                                                QRegularExpression::CaseInsensitiveOption);
    for (const QString& secao : ini.Secoes()) {
        const QRegularExpressionMatch m = secaoTitulo.match(secao);
        if (!m.hasMatch()) continue;
        // A section whose number is higher than the current count of titles belongs to no title of
        // this run.
        if (m.captured(1).toInt() > FListadeBoletos.Count()) {
            ini.ApagarSecao(secao);
            continue;
        }
        for (const QString& chave : ini.Chaves(secao))
            if (chaveMotivo.match(chave).hasMatch()) ini.ApagarChave(secao, chave);
    }

    for (int i = 0; i < FListadeBoletos.Count(); ++i) {
        const TVzTitulo& t = FListadeBoletos[i];
        // Sections are numbered from 1, matching the numbering LerArqIni reads.
        const QString s = QStringLiteral("Titulo%1").arg(i + 1);
        const auto texto = [&](const char* chave, const QString& valor) {
            ini.EscreverTexto(s, QString::fromLatin1(chave), valor);
        };
        texto("Sacado.Nome", t.Sacado().NomeSacado);
        texto("Sacado.CNPJCPF", t.Sacado().CNPJCPF);
        // Each invalid date goes through DataCurta and is written as the zero date.
        texto("Vencimento", DataCurta(t.Vencimento()));
        texto("DataDocumento", DataCurta(t.DataDocumento()));
        texto("NumeroDocumento", t.NumeroDocumento());
        texto("DataProcessamento", DataCurta(t.DataProcessamento().date()));
        texto("NossoNumero", t.NossoNumero());
        texto("Carteira", t.Carteira());
        texto("ValorDocumento", Dinheiro(t.ValorDocumento()));
        texto("DataOcorrencia", DataCurta(t.DataOcorrencia()));
        texto("DataCredito", DataCurta(t.DataCredito()));
        texto("DataBaixa", DataCurta(t.DataBaixa()));
        texto("DataMoraJuros", DataCurta(t.DataMoraJuros()));
        texto("ValorDespesaCobranca", Dinheiro(t.ValorDespesaCobranca()));
        texto("ValorAbatimento", Dinheiro(t.ValorAbatimento()));
        texto("ValorDesconto", Dinheiro(t.ValorDesconto()));
        texto("ValorMoraJuros", Dinheiro(t.ValorMoraJuros()));
        texto("ValorIOF", Dinheiro(t.ValorIOF()));
        texto("ValorOutrasDespesas", Dinheiro(t.ValorOutrasDespesas()));
        texto("ValorOutrosCreditos", Dinheiro(t.ValorOutrosCreditos()));
        texto("ValorRecebido", Dinheiro(t.ValorRecebido()));
        texto("SeuNumero", t.SeuNumero());
        texto("CodTipoOcorrencia", QString::fromLatin1(NomeTipoOcorrencia(t.OcorrenciaOriginal().Tipo())));
        texto("DescricaoTipoOcorrencia", t.OcorrenciaOriginal().Descricao());
        const QStringList& motivos = t.DescricaoMotivoRejeicaoComando();
        // Reasons are numbered from 1; the cleanup above makes sure no reason from a longer
        // earlier list stays after them.
        for (int m = 0; m < motivos.size(); ++m)
            ini.EscreverTexto(s, QStringLiteral("MotivoRejeicao%1").arg(m + 1), motivos.at(m));
    }
    ini.SalvarComo(caminho);
}

void TVzBoleto::GravarIniRetornoWeb(const QString& pasta, const QString& nomeArquivo) {
    // A blank folder means the binaries folder; any other folder goes through ComBarra.
    const QString diretorio =
        pasta.trimmed().isEmpty() ? Caminhos::Binarios() + QLatin1Char('/') : ComBarra(pasta);
    // mkpath also creates missing parent folders; the error shows the folder as the caller gave
    // it.
    if (!QDir().mkpath(diretorio)) throw EVeloraErro(QStringLiteral("Diretório inválido:\r\n") + pasta);
    const QString caminho =
        diretorio + (nomeArquivo.isEmpty() ? QStringLiteral("Retorno_Registro.ini") : nomeArquivo);
    TArquivoIni ini;
    if (!ini.Carregar(caminho))
        throw EVeloraErro(QStringLiteral("Não foi possível ler o arquivo:\r\n") + caminho);

    // Only the REGISTRO section is numbered per reply; the other sections carry the same names for
    // every reply.
    for (std::size_t n = 0; n < FListaRetornoWeb.size(); ++n) {
        const TVzRetornoRegistroWeb& r = FListaRetornoWeb[n];
        const auto escrever = [&ini](const QString& secao, const char* chave, const QString& valor) {
            ini.EscreverTexto(secao, QString::fromLatin1(chave), valor);
        };
        const QString registro = QStringLiteral("REGISTRO%1").arg(n + 1);
        escrever(registro, "Cod_Retorno", r.Cod_Retorno);
        escrever(registro, "Msg_Retorno", r.Msg_Retorno);
        escrever(registro, "Ori_Retorno", r.Ori_Retorno);

        const QString header = QStringLiteral("HEADER");
        escrever(header, "Versao", r.Header.Versao);
        escrever(header, "Autenticacao", r.Header.Autenticacao);
        escrever(header, "Usuario_Servico", r.Header.Usuario_Servico);
        escrever(header, "Usuario", r.Header.Usuario);
        // The operation is written by name, not as a number.
        escrever(header, "Operacao", QString::fromLatin1(OperacaoRegistro(r.Header.Operacao)));
        escrever(header, "Indice", r.Header.Indice);
        escrever(header, "Sistema_Origem", r.Header.Sistema_Origem);
        escrever(header, "Agencia", r.Header.Agencia);
        escrever(header, "ID_Origem", r.Header.ID_Origem);
        escrever(header, "Data_Hora", r.Header.Data_Hora.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")));
        escrever(header, "ID_Processo", r.Header.ID_Processo);

        escrever(QStringLiteral("DADOS"), "Excessao", r.DadosRet.Excessao);

        const QString controle = QStringLiteral("CONTROLE_NEGOCIAL");
        escrever(controle, "Origem_Retorno", r.ControleNegocial.Origem_Retorno);
        escrever(controle, "NSU", r.ControleNegocial.NSU);
        escrever(controle, "Cod_Retorno", r.ControleNegocial.Cod_Retorno);
        escrever(controle, "Msg_Retorno", r.ControleNegocial.Msg_Retorno);

        const QString comprovante = QStringLiteral("COMPROVANTE");
        escrever(comprovante, "Data", DataCurta(r.Comprovante.Data));
        escrever(comprovante, "Hora", r.Comprovante.Hora);

        const QString idBoleto = QStringLiteral("ID_BOLETO");
        escrever(idBoleto, "Codigo_Barras", r.IDBoleto.Codigo_Barras);
        escrever(idBoleto, "Linha_Digitavel", r.IDBoleto.Linha_Digitavel);
        escrever(idBoleto, "Nosso_Numero", r.IDBoleto.Nosso_Numero);
        escrever(idBoleto, "URL", r.IDBoleto.URL);

        // The query section is written only when the reply carries a document number.
        if (!r.TituloRet.Numero_Documento.isEmpty()) {
            const QString consulta = QStringLiteral("CONSULTA_BOLETO");
            escrever(consulta, "Numero_Documento", r.TituloRet.Numero_Documento);
            escrever(consulta, "Data_Vencimento", DataCurta(r.TituloRet.Data_Vencimento));
            escrever(consulta, "Valor", Dinheiro(r.TituloRet.Valor));
        }
    }
    ini.SalvarComo(caminho);
}

bool TVzBoleto::EnviarBoleto() {
    // An empty list and missing required data are both refused before the earlier replies are
    // cleared.
    if (FListadeBoletos.Count() == 0) throw EVeloraErro(QStringLiteral("Lista de Boletos está vazia"));
    ChecarDadosObrigatorios();
    // Cleared on each call so the replies and the log belong only to this send.
    FListaRetornoWeb.clear();
    try {
        if (!FRegistroOnline)
            throw EVeloraErro(QStringLiteral("Nenhum serviço de registro online foi configurado."));
        // The service fills FListaRetornoWeb; the log below is written from that list.
        const bool registrado = FRegistroOnline->Enviar(*this, FListaRetornoWeb);
        if (FConfiguracoes.Arquivos.LogRegistro)
            GravarIniRetornoWeb(FConfiguracoes.Arquivos.PathGravarRegistro,
                                QStringLiteral("ret") + Agora().toString(QStringLiteral("ddMMyyHHmm")) +
                                    QStringLiteral(".txt"));
        return registrado;
    } catch (const std::exception& e) {
        // Code and message come from the service when one is set; without a service both are
        // empty.
        const QString codigo = FRegistroOnline ? FRegistroOnline->CodigoRetorno() : QString();
        QString mensagem = FRegistroOnline ? FRegistroOnline->MensagemRetorno() : QString();
        // The failure's own text goes along when the service's message does not carry it (a log that
        // could not be written).
        const QString falha = MensagemDeExcecao(e);
        // Example: message "A" and failure text "B" give "A\r\nB"; a message that already contains
        // "B" is left as it is, and an empty message becomes "B".
        if (mensagem.isEmpty())
            mensagem = falha;
        else if (!mensagem.contains(falha))
            mensagem += QStringLiteral("\r\n") + falha;
        // The thrown text is "Erro: ", the code, a line break, then the combined message.
        throw EVeloraErro(QStringLiteral("Erro: ") + codigo + QStringLiteral("\r\n") + mensagem);
    }
}
