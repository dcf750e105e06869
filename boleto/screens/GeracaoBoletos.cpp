/*
 * Fills the boleto component from one configuration row and the receivables of a filter, then
 * prints or writes a remittance and marks the rows. GerarBoletos and GerarRemessa differ only in
 * the output call and the remittance settings. Both go through Executar, which holds one
 * transaction: it locks the configuration row, sets up the beneficiary with ConfigurarCedente and
 * creates one title per receivable from AbrirBoletos. It then calls the output, flags each
 * receivable with its nosso número and raises the configuration's counter before committing.
 * TipoCobranca maps a bank code to the component's collection type.
 */
#include "GeracaoBoletos.h"

#include "app/Global.h"
#include "boleto/VzBoleto.h"
#include "platform/core/Excecoes.h"
#include "platform/core/Texto.h"
#include "platform/db/Dataset.h"
#include "platform/ui/Mensagens.h"

#include <QRegularExpression>

#include <algorithm>

namespace {

using C = TVzTipoCobranca;

// Maps bank code to collection type; several codes share one type.
const struct {
    int banco;
    TVzTipoCobranca tipo;
} Bancos[] = {{1, C::cobBancoDoBrasil}, {8, C::cobSantander}, {33, C::cobSantander},
              {353, C::cobSantander},   {41, C::cobBanrisul}, {104, C::cobCaixaEconomica},
              {237, C::cobBradesco},    {341, C::cobItau},    {389, C::cobBancoMercantil},
              {748, C::cobSicred},      {756, C::cobBancoob}};

QString Campo(Dataset& ds, const char* campo) {
    return ds.FieldByName(QLatin1String(campo)).AsString();
}

// A nosso número as a number; a text that is not one reads as 0.
qint64 Numero(const QString& texto) {
    return Texto::TextoParaInteiro64(texto.trimmed(), 0);
}

} // namespace

TVzTipoCobranca TGeracaoBoletos::TipoCobranca(int banco) {
    for (const auto& b : Bancos)
        if (b.banco == banco) return b.tipo;
    // An unlisted code, such as 999, gives cobNenhum, which ConfigurarCedente rejects.
    return C::cobNenhum;
}

QString TGeracaoBoletos::SqlBoletos(bool todosClientes) {
    QString sql = QStringLiteral(" SELECT * FROM VIEW_BOLETOS \r\n WHERE  \r\n EMPRESA=:EMPRESA AND \r\n"
                                 " VENCIMENTO>=:DATA1 AND VENCIMENTO<=:DATA2 \r\n");
    // The CLIENTE condition and parameter exist only when one customer is filtered; AbrirBoletos
    // binds it under the same test.
    if (!todosClientes) sql += QStringLiteral(" AND \r\n CLIENTE=:CLIENTE \r\n");
    // This order fixes the order of titles in a run, and so which receivable gets which new nosso
    // número.
    return sql + QStringLiteral(" ORDER BY NOME_CLIENTE, VENCIMENTO, DOCUMENTO  ");
}

void TGeracaoBoletos::AbrirBoletos(Dataset& consulta, const TFiltroBoletos& filtro) {
    consulta.Close();
    consulta.SetSQL(SqlBoletos(filtro.TodosClientes));
    consulta.ParamByName(QStringLiteral("EMPRESA")).SetAsInteger(EmpresaSessao());
    consulta.ParamByName(QStringLiteral("DATA1")).SetAsDate(filtro.Inicial);
    consulta.ParamByName(QStringLiteral("DATA2")).SetAsDate(filtro.Final);
    if (!filtro.TodosClientes) {
        // A code that is not a number matches no customer.
        bool ok = false;
        // Spaces are removed before converting, so "1 23" reads as 123.
        const int cliente = QString(filtro.Cliente).remove(QLatin1Char(' ')).toInt(&ok);
        consulta.ParamByName(QStringLiteral("CLIENTE")).SetAsInteger(ok ? cliente : -1);
    }
    consulta.Open();
}

void TGeracaoBoletos::ConfigurarCedente(Dataset& c, const TEnderecoEmpresa& empresa) {
    // The title list is emptied so a run holds only its own receivables.
    FBoleto.ListadeBoletos().Clear();
    TVzCedente& cedente = FBoleto.Cedente();
    const QString inscricao = Campo(c, "TIPOINSCRICAO").trimmed();
    // Any value other than J or F leaves the inscription type as it was before the call.
    if (inscricao == QLatin1String("J")) cedente.SetTipoInscricao(TVzPessoa::pJuridica);
    if (inscricao == QLatin1String("F")) cedente.SetTipoInscricao(TVzPessoa::pFisica);

    const TVzTipoCobranca tipo = TipoCobranca(c.FieldByName(QStringLiteral("BANCO")).AsInteger());
    // A bank code missing from the table stops the run here, inside Executar's transaction, before
    // any title is built.
    if (tipo == C::cobNenhum)
        throw EVeloraErro(QStringLiteral("Banco não definido, impossivel listar boleto"));
    FBoleto.Banco().SetTipoCobranca(tipo);

    cedente.SetAgencia(Campo(c, "AGENCIA"));
    cedente.SetAgenciaDigito(Campo(c, "AGENCIADIGITO"));
    // The CEDENTE field serves as both the account and the beneficiary code.
    cedente.SetConta(Campo(c, "CEDENTE"));
    cedente.SetContaDigito(Campo(c, "CEDENTE_DIGITO"));
    cedente.SetCodigoCedente(Campo(c, "CEDENTE"));
    cedente.SetModalidade(tipo == C::cobBancoDoBrasil ? QStringLiteral("19")
                          : tipo == C::cobSantander   ? QStringLiteral("101")
                                                      : QStringLiteral("0"));
    cedente.SetNome(Campo(c, "CEDENTE_NOME"));
    cedente.SetCNPJCPF(Texto::SomenteNumeros(empresa.CNPJ));
    // Banco do Brasil's rules are those of a 4- to 7-digit agreement: it gets the agreement as typed.
    const QString convenio = Campo(c, "CONVENIO").trimmed();
    // For the type of bank code 1 the agreement goes through Numero, so "0012345" becomes "12345"
    // and a non-number becomes "0". Other types take it through ZerosEsquerda with width 9.
    cedente.SetConvenio(tipo == C::cobBancoDoBrasil ? QString::number(Numero(convenio))
                                                    : Texto::ZerosEsquerda(convenio, 9));
    cedente.SetLogradouro(empresa.Logradouro);
    cedente.SetNumeroRes(empresa.Numero);
    cedente.SetBairro(empresa.Bairro);
    cedente.SetComplemento(empresa.Complemento);
    cedente.SetCEP(empresa.CEP);
    cedente.SetCidade(empresa.Cidade);
    cedente.SetUF(empresa.UF);
}

int TGeracaoBoletos::GerarBoletos(int configuracao, const TFiltroBoletos& filtro,
                                  const TEnderecoEmpresa& empresa) {
    // The count returned is the number of receivables turned into titles and marked.
    return int(Executar(configuracao, filtro, empresa, false, {}, [this] { FBoleto.Imprimir(); }).size());
}

QString TGeracaoBoletos::GerarRemessa(int configuracao, const TFiltroBoletos& filtro,
                                      const TEnderecoEmpresa& empresa, TVzLayoutRemessa layout,
                                      const QString& localPagamento) {
    FBoleto.SetLayoutRemessa(layout);
    FBoleto.SetDataArquivo(FBoleto.Hoje());
    // The file name is the current day as yyyyMMdd plus .rem, so every remittance of one day gets
    // the same name.
    FBoleto.SetNomeArqRemessa(FBoleto.Hoje().toString(QStringLiteral("yyyyMMdd")) + QStringLiteral(".rem"));
    QString arquivo;
    // The path returned by the component's GerarRemessa is captured inside the run and returned
    // once Executar has committed.
    Executar(configuracao, filtro, empresa, true, localPagamento, [&] { arquivo = FBoleto.GerarRemessa(1); });
    return arquivo;
}

QList<TGeracaoBoletos::TMarca> TGeracaoBoletos::Executar(int configuracao, const TFiltroBoletos& filtro,
                                                         const TEnderecoEmpresa& empresa, bool remessa,
                                                         const QString& localPagamento,
                                                         const std::function<void()>& saida) {
    // Commit comes only at the end. An Abort or exception anywhere before leaves without calling
    // it, so neither the marks nor the counter are committed.
    Transaction transacao(FConexao);
    // The configuration row stays locked until the run ends: a second seat waits for it, then reads the
    // counter this run leaves.
    FConexao.ExecSQL(
        QStringLiteral("UPDATE FIN_CONTA_CORRENTE_BOLETO SET PROXIMONOSSONUMERO=PROXIMONOSSONUMERO "
                       "WHERE CODIGO=:CODIGO"),
        {{QStringLiteral("CODIGO"), configuracao}});
    Dataset cedente(&FConexao);
    cedente.SetSQL(QStringLiteral("SELECT * FROM VIEW_CEDENTES WHERE CODIGO=:CODIGO AND EMPRESA=:EMPRESA"));
    cedente.ParamByName(QStringLiteral("CODIGO")).SetAsInteger(configuracao);
    cedente.ParamByName(QStringLiteral("EMPRESA")).SetAsInteger(EmpresaSessao());
    cedente.Open();
    // The configuration may have been deleted, or may belong to another company, since the combo
    // was filled.
    if (cedente.IsEmpty()) {
        MensagemAlerta(QStringLiteral("Selecione \"Configuração do Boleto\" "));
        Abort();
    }
    ConfigurarCedente(cedente, empresa);
    const TVzTipoCobranca tipo = FBoleto.Banco().TipoCobranca();
    const int tamanho = FBoleto.Banco().TamanhoMaximoNossoNum();
    const auto preenchido = [tamanho](qint64 n) {
        return QString::number(n).rightJustified(tamanho, QLatin1Char('0'));
    };
    // The last number in use, read from the locked row; corrente advances from it.
    const qint64 contador = Numero(Campo(cedente, "NOSSONUMERO"));
    qint64 corrente = contador;
    const QString textoInstrucoes = Campo(cedente, "INSTRUCOES");
    // An empty text would split into one empty line, so it gives no instructions instead. Lines
    // may end in CRLF or LF.
    const QStringList instrucoes = textoInstrucoes.isEmpty()
                                       ? QStringList()
                                       : textoInstrucoes.split(QRegularExpression(QStringLiteral("\r?\n")));

    Dataset boletos(&FConexao);
    AbrirBoletos(boletos, filtro);
    // The row count is the total passed to Progresso.
    const int total = boletos.RecordCount();
    QList<TMarca> marcas;
    for (boletos.First(); !boletos.Eof(); boletos.Next()) {
        TVzTitulo& t = FBoleto.CriarTituloNaLista();
        if (remessa) {
            t.SetLocalPagamento(Texto::MaiusculasASCII(localPagamento).trimmed());
            t.SetEspecieDoc(QStringLiteral("02"));
        }
        // Every bank's barcode needs the wallet, on both paths.
        t.SetCarteira(Campo(cedente, "CARTEIRA").trimmed());
        t.SetDataProcessamento(FBoleto.Agora());
        t.SetDataDocumento(boletos.FieldByName(QStringLiteral("DATA")).AsDate());
        t.SetVencimento(boletos.FieldByName(QStringLiteral("VENCIMENTO")).AsDate());
        t.SetNumeroDocumento(Campo(boletos, "DOCUMENTO"));
        t.SetValorDocumento(boletos.FieldByName(QStringLiteral("VALOR")).AsCurrency());

        // The running number never steps back: a receivable that has a number keeps it, and the next
        // one continues after the largest number seen.
        const QString proprio = Campo(boletos, "NOSSONUMERO").trimmed();
        qint64 numero;
        // A stored "0" counts as no number. With a counter of 100 and rows that are blank, "250"
        // and blank, the numbers are 101, 250 and 251, and the counter ends at 251.
        if (!proprio.isEmpty() && proprio != QLatin1String("0")) {
            numero = Numero(proprio);
            t.SetNossoNumero(proprio);
        } else {
            numero = corrente + 1;
            t.SetNossoNumero(QString::number(numero));
        }
        // A stored number that is not numeric reads as 0 and so never lowers corrente.
        corrente = std::max(corrente, numero);
        // Kept before the next line may clear it, so the receivable is still marked with its
        // number.
        const QString nossoNumero = t.NossoNumero();
        if (remessa && tipo == C::cobBancoDoBrasil) t.SetNossoNumero(QString());

        TVzSacado& s = t.Sacado();
        s.NomeSacado = Campo(boletos, "NOME_CLIENTE");
        s.CNPJCPF = Texto::SomenteNumeros(Campo(boletos, "CPF_CNPJ"));
        s.Logradouro = Campo(boletos, "ENDERECO");
        s.Numero = Campo(boletos, "NUMERO");
        s.CEP = Texto::SomenteNumeros(Campo(boletos, "CEP"));
        s.Cidade = Campo(boletos, "NOME_CIDADE");
        s.UF = Campo(boletos, "UF");

        // Only printing checks for a zero number; a stored text that Numero reads as 0 stops the
        // run here.
        if (!remessa && Numero(nossoNumero) == 0) {
            AvisoSistemaAbortar(QStringLiteral("Campo Nosso Numero esta zerado. Corrija o problema. "));
        }
        t.Mensagem() = instrucoes;
        // The configuration's instruction lines go first, and the component then adds its standard
        // messages to them.
        FBoleto.AdicionarMensagensPadroes(t, t.Mensagem());
        marcas.append({boletos.FieldByName(QStringLiteral("CODIGO")).AsInteger(), nossoNumero});
        // Reported after each title: 1 of 40, then 2 of 40, and so on.
        if (Progresso) Progresso(int(marcas.size()), total);
    }

    // Output runs once, after every title is built and before any receivable is marked.
    saida();
    if (AposSaida) AposSaida();

    const QString coluna = remessa ? QStringLiteral("GERARREMESSA") : QStringLiteral("GERARBOLETO");
    // The column is GERARREMESSA or GERARBOLETO depending on the path, and each receivable also
    // gets its nosso número stored.
    for (const TMarca& m : marcas)
        FConexao.ExecSQL(QStringLiteral(" UPDATE FIN_CTARECEBER SET %1='S', NOSSONUMERO=:SNOSSONUMERO "
                                        "WHERE CODIGO=:NCODIGO AND EMPRESA=:EMPRESA")
                             .arg(coluna),
                         {{QStringLiteral("SNOSSONUMERO"), m.NossoNumero},
                          {QStringLiteral("NCODIGO"), m.Codigo},
                          {QStringLiteral("EMPRESA"), EmpresaSessao()}});
    // The counter only moves forward and is written padded to the bank's nosso número size, so 251
    // with size 8 becomes 00000251.
    if (corrente > contador)
        FConexao.ExecSQL(
            QStringLiteral("UPDATE FIN_CONTA_CORRENTE_BOLETO SET PROXIMONOSSONUMERO=:N "
                           "WHERE CODIGO=:CODIGO"),
            {{QStringLiteral("N"), preenchido(corrente)}, {QStringLiteral("CODIGO"), configuracao}});
    transacao.Commit();
    return marcas;
}
