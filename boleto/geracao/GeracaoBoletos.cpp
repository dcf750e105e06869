#include "GeracaoBoletos.h"

#include "app/Global.h"
#include "boleto/VzBoleto.h"
#include "boleto/bancos/VzBancoCaixa.h"
#include "boleto/bancos/VzBancoSantander.h"
#include "platform/core/Caminhos.h"
#include "platform/core/Excecoes.h"
#include "platform/core/Texto.h"
#include "platform/core/Validador.h"
#include "platform/db/Dataset.h"
#include "platform/ui/Mensagens.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QSysInfo>

#include <algorithm>
#include <limits>
#include <optional>

namespace {

using C = TVzTipoCobranca;

QString Campo(Dataset& ds, const char* campo) {
    return ds.FieldByName(QLatin1String(campo)).AsString();
}

// A nosso número or a counter as a 64-bit number; none for a text that is not one (a sign, letters,
// other characters, more digits than fit), which a run must never number from.
std::optional<qint64> Numero(const QString& texto) {
    const QString digitos = texto.trimmed();
    if (!Texto::TextoNumerico(digitos)) return std::nullopt;
    bool ok = false;
    const qint64 n = digitos.toLongLong(&ok);
    if (!ok) return std::nullopt;
    return n;
}

// A receivable of the run as its messages name it.
struct TTituloLido {
    QString Documento, Cliente, Vencimento;
};

TTituloLido TituloLido(Dataset& ds) {
    return {Campo(ds, "DOCUMENTO").trimmed(), Campo(ds, "NOME_CLIENTE").trimmed(),
            ds.FieldByName(QStringLiteral("VENCIMENTO")).AsDate().toString(QStringLiteral("dd/MM/yyyy"))};
}

EVeloraErro ErroDoTitulo(const TTituloLido& t, const QString& numero, const QString& motivo) {
    return EVeloraErro(QStringLiteral("Título \"%1\" de %2, vencimento %3, nosso número \"%4\": %5")
                           .arg(t.Documento, t.Cliente, t.Vencimento, numero, motivo));
}

// Receivables marked by one statement.
constexpr qsizetype MarcasPorBloco = 100;

// How a run stopped by another seat's write ends its message: it stops before anything is printed or
// written to a file.
const QString GNadaGravado = QStringLiteral("por outro computador enquanto esta geração corria. Nada desta "
                                            "geração foi gravado: gere de novo.");

// What a print run tells once its numbers are committed, whatever became of its pages.
const QString GNumerosGravados =
    QStringLiteral("Os nossos números destes boletos estão gravados: um boleto que não foi impresso nem "
                   "salvo sai com o mesmo número quando gerado de novo.");

// A receivable as the messages of a stopped run name it: "document", due date.
QString TituloNomeado(const QString& documento, const QDate& vencimento) {
    return QStringLiteral("\"%1\", vencimento %2")
        .arg(documento.trimmed(), vencimento.toString(QStringLiteral("dd/MM/yyyy")));
}

// The same of a receivable as the database holds it now; empty when it is gone.
QString TituloNomeado(Connection& conexao, int codigo) {
    const ResultSet r =
        conexao.Query(QStringLiteral("SELECT DOCUMENTO, VENCIMENTO FROM FIN_CTARECEBER WHERE CODIGO=:C"),
                      {{QStringLiteral("C"), codigo}});
    if (r.Linhas.empty()) return {};
    return TituloNomeado(r.Linhas[0][0].toString(), r.Linhas[0][1].toDate());
}

// The agreement's modality as each bank's barcode and files carry it: Banco do Brasil's 19; Santander's
// wallet (101 also for a wallet typed 5); Sicoob's wallet as its modality (01 simple collection with
// registration, 03 pledged); Sicredi's collection type, 1 for registered titles. The other banks read none.
QString Modalidade(TVzTipoCobranca tipo, const QString& carteira) {
    switch (tipo) {
    case C::cobBancoDoBrasil:
        return QStringLiteral("19");
    case C::cobSantander:
        return carteira.isEmpty() ? QStringLiteral("101") : TVzBancoSantander::CodigoDaCarteira(carteira);
    case C::cobBancoob:
        return Texto::ZerosEsquerda(carteira.isEmpty() ? QStringLiteral("1") : carteira, 2);
    case C::cobSicred:
        return QStringLiteral("1");
    default:
        return QStringLiteral("0");
    }
}

// The code the bank gave the beneficiary as its layouts write it: Sicoob's client code (6 digits) and
// Banrisul's beneficiary code (7) with their check digits after them; the other banks' alone. A code typed
// with its digits in it, the digit left blank, goes as typed.
QString CodigoDoBeneficiario(TVzTipoCobranca tipo, const QString& codigo, const QString& digito) {
    const QString d = digito.trimmed();
    if (d.isEmpty()) return codigo.trimmed();
    switch (tipo) {
    case C::cobBancoob:
        return Texto::ZerosEsquerda(codigo.trimmed(), 6) + d;
    case C::cobBanrisul:
        return Texto::ZerosEsquerda(codigo.trimmed(), 7) + d;
    default:
        return codigo.trimmed();
    }
}

} // namespace

TVzTipoCobranca TGeracaoBoletos::TipoCobranca(int banco) {
    const TVzTipoCobranca tipo = TVzBanco::TipoDoNumero(banco);
    return TVzBanco::TemLayout(tipo) ? tipo : C::cobNenhum;
}

QString TGeracaoBoletos::SqlBoletos(bool todosClientes) {
    QString sql = QStringLiteral(" SELECT * FROM VIEW_BOLETOS \r\n WHERE  \r\n EMPRESA=:EMPRESA AND \r\n"
                                 " VENCIMENTO>=:DATA1 AND VENCIMENTO<=:DATA2 \r\n"
                                 " AND (CONTA_BOLETO IS NULL OR CONTA_BOLETO=:CONFIGURACAO) \r\n");
    if (!todosClientes) sql += QStringLiteral(" AND \r\n CLIENTE=:CLIENTE \r\n");
    return sql + QStringLiteral(" ORDER BY NOME_CLIENTE, VENCIMENTO, DOCUMENTO  ");
}

void TGeracaoBoletos::AbrirBoletos(Dataset& consulta, int configuracao, const TFiltroBoletos& filtro) {
    consulta.Close();
    consulta.SetSQL(SqlBoletos(filtro.TodosClientes));
    consulta.ParamByName(QStringLiteral("EMPRESA")).SetAsInteger(EmpresaSessao());
    consulta.ParamByName(QStringLiteral("CONFIGURACAO")).SetAsInteger(configuracao);
    consulta.ParamByName(QStringLiteral("DATA1")).SetAsDate(filtro.Inicial);
    consulta.ParamByName(QStringLiteral("DATA2")).SetAsDate(filtro.Final);
    if (!filtro.TodosClientes) {
        // A code that is not a number matches no customer.
        bool ok = false;
        const int cliente = QString(filtro.Cliente).remove(QLatin1Char(' ')).toInt(&ok);
        consulta.ParamByName(QStringLiteral("CLIENTE")).SetAsInteger(ok ? cliente : -1);
    }
    consulta.Open();
}

void TGeracaoBoletos::ConfigurarCedente(Dataset& c, const TEnderecoEmpresa& empresa) {
    FBoleto.ListadeBoletos().Clear();
    TVzCedente& cedente = FBoleto.Cedente();
    const QString inscricao = Campo(c, "TIPOINSCRICAO").trimmed();
    if (inscricao == QLatin1String("J")) cedente.SetTipoInscricao(TVzPessoa::pJuridica);
    if (inscricao == QLatin1String("F")) cedente.SetTipoInscricao(TVzPessoa::pFisica);

    const TVzTipoCobranca tipo = TipoCobranca(c.FieldByName(QStringLiteral("BANCO")).AsInteger());
    if (tipo == C::cobNenhum)
        throw EVeloraErro(QStringLiteral("Banco não definido, impossivel listar boleto"));
    FBoleto.Banco().SetTipoCobranca(tipo);

    // The account is the bank account's as it stands; the beneficiary's code is the one the bank gave.
    cedente.SetAgencia(Campo(c, "AGENCIA"));
    cedente.SetAgenciaDigito(Campo(c, "AGENCIADIGITO"));
    cedente.SetConta(Campo(c, "CONTA"));
    cedente.SetContaDigito(Campo(c, "CONTA_DIGITO"));
    cedente.SetCodigoCedente(CodigoDoBeneficiario(tipo, Campo(c, "CEDENTE"), Campo(c, "CEDENTE_DIGITO")));
    const QString carteira = Campo(c, "CARTEIRA").trimmed();
    cedente.SetModalidade(Modalidade(tipo, carteira));
    // Santander's titles go registered, of the collection kind their wallet tells; every other bank's keep
    // the simple collection they always had.
    const bool santander = tipo == C::cobSantander;
    cedente.SetTipoCarteira(santander ? TVzTipoCarteira::tctRegistrada : TVzTipoCarteira::tctSimples);
    cedente.SetCaracTitulo(santander ? TVzBancoSantander::CaracteristicaDaCarteira(carteira)
                                     : TVzCaracTitulo::tcSimples);
    cedente.SetCodigoTransmissao(Campo(c, "CODIGOTRANSMISSAO").trimmed());
    if (tipo == C::cobCaixaEconomica) {
        // Caixa takes the files of a code of 7 digits (from 1100000) in one layout version, those of a code
        // of 6 in another.
        using Caixa = TVzCaixaEconomica;
        const bool sete = Texto::SomenteNumeros(Campo(c, "CEDENTE"))
                              .remove(QRegularExpression(QStringLiteral("^0+")))
                              .size() > 6;
        FBoleto.Banco().SetLayoutVersaoArquivo(sete ? Caixa::VersaoArquivo7 : Caixa::VersaoArquivo6);
        FBoleto.Banco().SetLayoutVersaoLote(sete ? Caixa::VersaoLote7 : Caixa::VersaoLote6);
    }
    cedente.SetNome(Campo(c, "CEDENTE_NOME"));
    cedente.SetCNPJCPF(Validador::DocumentoLimpo(empresa.CNPJ));
    // Banco do Brasil's rules are those of a 4- to 7-digit agreement: it gets the agreement as typed.
    const QString convenio = Campo(c, "CONVENIO").trimmed();
    cedente.SetConvenio(tipo == C::cobBancoDoBrasil ? QString::number(Texto::TextoParaInteiro64(convenio, 0))
                                                    : Texto::ZerosEsquerda(convenio, 9));
    cedente.SetLogradouro(empresa.Logradouro);
    cedente.SetNumeroRes(empresa.Numero);
    cedente.SetBairro(empresa.Bairro);
    cedente.SetComplemento(empresa.Complemento);
    cedente.SetCEP(empresa.CEP);
    cedente.SetCidade(empresa.Cidade);
    cedente.SetUF(empresa.UF);
}

QString TGeracaoBoletos::NomeTemporario(const QString& arquivo, int remessa) {
    return QLatin1Char('.') + arquivo + QLatin1Char('.') + QString::number(remessa) + QStringLiteral(".tmp");
}

int TGeracaoBoletos::GerarBoletos(int configuracao, const TFiltroBoletos& filtro,
                                  const TEnderecoEmpresa& empresa) {
    int titulos = 0;
    Executar(configuracao, filtro, empresa, {}, [&](const TNumeracao& numeracao, Transaction& transacao) {
        // The pages are laid out first (a boleto its bank cannot take stops the run with nothing recorded),
        // and the numbers committed before any page is shown, printed or saved: a boleto that left the
        // program keeps its number even when the program dies with the preview open.
        bool gravados = false;
        try {
            FBoleto.Imprimir([&] {
                GravarNumeracao(numeracao, QStringLiteral("GERARBOLETO"), 0, configuracao);
                transacao.Commit();
                gravados = true;
            });
        } catch (const EAbort&) {
            throw;
        } catch (const std::exception& e) {
            if (!gravados) throw;
            throw EVeloraErro(MensagemDeExcecao(e) + QStringLiteral("\r\n\r\n") + GNumerosGravados);
        }
        titulos = int(numeracao.Marcas.size());
    });
    return titulos;
}

QString TGeracaoBoletos::BoletosGerados(int titulos) {
    return QStringLiteral("Boletos gerados: %1. ").arg(titulos) + GNumerosGravados;
}

QStringList TGeracaoBoletos::GerarRemessa(int configuracao, const TFiltroBoletos& filtro,
                                          const TEnderecoEmpresa& empresa, TVzLayoutRemessa layout,
                                          const QString& localPagamento) {
    QList<int> concluidas;
    QStringList arquivos = ConcluirPendentes(empresa, concluidas);

    FBoleto.SetLayoutRemessa(layout);
    FBoleto.SetDataArquivo(FBoleto.Hoje());
    TExecucao execucao;
    execucao.Remessa = true;
    execucao.LocalPagamento = localPagamento;
    execucao.Excluidas = concluidas;
    Executar(configuracao, filtro, empresa, execucao, [&](const TNumeracao& numeracao, Transaction& transacao) {
        // The titles of a remittance just finished, here or by another computer, went to the bank in that
        // file.
        if (numeracao.Marcas.isEmpty() && !concluidas.isEmpty()) return;
        const QString nome = NomeLivre();
        const int numero = TomarNumeroRemessa(configuracao);
        const int remessa =
            FConexao.QueryValue(QStringLiteral("SELECT NEXT VALUE FOR GEN_FIN_REMESSA_ID FROM RDB$DATABASE"))
                .toInt();
        FConexao.ExecSQL(QStringLiteral("INSERT INTO FIN_REMESSA (CODIGO, EMPRESA, CONFIGURACAO, ARQUIVO, LAYOUT, "
                                        "LOCALPAGAMENTO, NUMERO, DATA) VALUES (:CODIGO, :EMPRESA, :CONFIGURACAO, "
                                        ":ARQUIVO, :LAYOUT, :LOCAL, :NUMERO, :DATA)"),
                         {{QStringLiteral("CODIGO"), remessa},
                          {QStringLiteral("EMPRESA"), EmpresaSessao()},
                          {QStringLiteral("CONFIGURACAO"), configuracao},
                          {QStringLiteral("ARQUIVO"), nome},
                          {QStringLiteral("LAYOUT"), layout == TVzLayoutRemessa::c240 ? QStringLiteral("CNAB240")
                                                                                       : QStringLiteral("CNAB400")},
                          {QStringLiteral("LOCAL"), localPagamento},
                          {QStringLiteral("NUMERO"), numero},
                          {QStringLiteral("DATA"), FBoleto.Agora()}});
        GravarNumeracao(numeracao, QStringLiteral("GERARREMESSA"), remessa, configuracao);
        const QString pasta = FBoleto.PastaRemessa() + QLatin1Char('/');
        const auto arquivo =
            FBoleto.PrepararRemessa(numero, pasta + nome, pasta + NomeTemporario(nome, remessa));
        if (AposSaida) AposSaida();
        transacao.Commit();
        if (AntesRenomear) AntesRenomear();
        // Renamed while the row is held as finished: another computer that finished it in between has the
        // file, and this one is dropped.
        Transaction conclusao(FConexao);
        if (Concluir(remessa, arquivo->Arquivo()) == 0) {
            conclusao.Rollback();
            arquivo->Descartar();
            AvisarConcluidaEmOutroPosto(remessa, arquivo->Temporario());
            return;
        }
        arquivo->Finalizar();
        conclusao.Commit();
        arquivos << arquivo->Arquivo();
    });
    return arquivos;
}

int TGeracaoBoletos::Concluir(int remessa, const QString& arquivo) {
    return FConexao.ExecSQL(
        QStringLiteral("UPDATE FIN_REMESSA SET CONCLUIDA='S', POSTO=:POSTO, CAMINHO=:CAMINHO WHERE "
                       "CODIGO=:CODIGO AND CONCLUIDA='N'"),
        {{QStringLiteral("POSTO"), QSysInfo::machineHostName().left(100)},
         {QStringLiteral("CAMINHO"), QDir::toNativeSeparators(arquivo)},
         {QStringLiteral("CODIGO"), remessa}});
}

int TGeracaoBoletos::TomarNumeroRemessa(int configuracao) {
    return FConexao
        .QueryValue(QStringLiteral("UPDATE FIN_CONTA_CORRENTE_BOLETO SET PROXIMAREMESSA = COALESCE(PROXIMAREMESSA, "
                                   "1) + 1 WHERE CODIGO=:CODIGO RETURNING COALESCE(OLD.PROXIMAREMESSA, 1)"),
                    {{QStringLiteral("CODIGO"), configuracao}})
        .toInt();
}

QString TGeracaoBoletos::NomeLivre() {
    // Sicredi's portal takes a file only under the name its layout gives it (the beneficiary, the month and
    // the day, ".crm" for the day's first file, then ".rm2" ...); the other banks' files take the day's.
    const QDate hoje = FBoleto.Hoje();
    FBoleto.SetNomeArqRemessa(FBoleto.Banco().TipoCobranca() == C::cobSicred
                                  ? QString()
                                  : hoje.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral(".rem"));
    // A name is taken by an unfinished remittance, whose file is not there yet, and by any of the day's,
    // whose file may have been moved from the folder once sent: two files of one day never share a name.
    return QFileInfo(FBoleto.Banco().CalcularNomeArquivoRemessa([this, hoje](const QString& nome) {
               return FConexao
                          .QueryValue(QStringLiteral("SELECT COUNT(*) FROM FIN_REMESSA WHERE ARQUIVO=:ARQUIVO "
                                                     "AND (CONCLUIDA='N' OR DATA>=:HOJE)"),
                                      {{QStringLiteral("ARQUIVO"), nome},
                                       {QStringLiteral("HOJE"), QDateTime(hoje, QTime(0, 0))}})
                          .toInt() > 0;
           }))
        .fileName();
}

QStringList TGeracaoBoletos::ConcluirPendentes(const TEnderecoEmpresa& empresa, QList<int>& remessas) {
    const QString pasta = FBoleto.PastaRemessa() + QLatin1Char('/');
    const ResultSet pendentes = FConexao.Query(
        QStringLiteral("SELECT CODIGO, CONFIGURACAO, ARQUIVO, LAYOUT, LOCALPAGAMENTO, COALESCE(NUMERO, 1) FROM "
                       "FIN_REMESSA WHERE EMPRESA=:EMPRESA AND CONCLUIDA='N' ORDER BY CODIGO"),
        {{QStringLiteral("EMPRESA"), EmpresaSessao()}});
    QStringList arquivos;
    for (const auto& linha : pendentes.Linhas) {
        const int remessa = linha[0].toInt();
        const QString nome = Caminhos::NomeArquivoSeguro(linha[2].toString());
        // The number it was given when recorded (an earlier version's files all carried 1).
        const int numero = linha[5].toInt();
        FBoleto.SetLayoutRemessa(linha[3].toString() == QLatin1String("CNAB240") ? TVzLayoutRemessa::c240
                                                                                 : TVzLayoutRemessa::c400);
        FBoleto.SetDataArquivo(FBoleto.Hoje());
        TExecucao execucao;
        execucao.Remessa = true;
        execucao.LocalPagamento = linha[4].toString();
        execucao.Pendente = remessa;
        Executar(linha[1].toInt(), {}, empresa, execucao, [&](const TNumeracao& numeracao, Transaction& transacao) {
            // The row stays locked while its file is written again: a second seat finishing it waits, then
            // finds it done.
            if (Concluir(remessa, pasta + nome) == 0) return;
            if (!numeracao.Marcas.isEmpty()) {
                // Renamed before the commit: a crash in between leaves it unfinished, to be written again.
                const auto arquivo =
                    FBoleto.PrepararRemessa(numero, pasta + nome, pasta + NomeTemporario(nome, remessa));
                arquivo->Finalizar();
                arquivos << arquivo->Arquivo();
            }
            transacao.Commit();
            remessas << remessa;
        });
    }

    // Temporary files of runs that never committed, and of remittances another computer finished in its
    // own folder: the titles of those went to the bank in that computer's file, so this run leaves them
    // out and says where it is.
    static const QRegularExpression temporario(QStringLiteral("^\\..+\\.(\\d+)\\.tmp$"));
    const QStringList restos =
        QDir(pasta).entryList({QStringLiteral(".*.tmp")}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& resto : restos) {
        const QRegularExpressionMatch m = temporario.match(resto);
        if (!m.hasMatch()) continue;
        const int remessa = m.captured(1).toInt();
        const QVariant concluida =
            FConexao.QueryValue(QStringLiteral("SELECT CONCLUIDA FROM FIN_REMESSA WHERE CODIGO=:CODIGO"),
                                {{QStringLiteral("CODIGO"), remessa}});
        if (concluida.isNull()) {
            QFile::remove(pasta + resto);
        } else if (concluida.toString() == QLatin1String("S")) {
            AvisarConcluidaEmOutroPosto(remessa, pasta + resto);
            remessas << remessa;
        }
    }
    return arquivos;
}

void TGeracaoBoletos::AvisarConcluidaEmOutroPosto(int remessa, const QString& temporario) {
    if (QFileInfo::exists(temporario) && !QFile::remove(temporario))
        throw EVeloraErro(QStringLiteral("Não foi possível remover o arquivo de remessa incompleto \"%1\".")
                              .arg(QDir::toNativeSeparators(temporario)));
    const ResultSet r =
        FConexao.Query(QStringLiteral("SELECT ARQUIVO, POSTO, CAMINHO FROM FIN_REMESSA WHERE CODIGO=:CODIGO"),
                       {{QStringLiteral("CODIGO"), remessa}});
    if (r.Linhas.empty()) return;
    const auto& l = r.Linhas[0];
    MensagemAlerta(
        QStringLiteral("A remessa \"%1\" foi concluída no computador \"%2\": o arquivo completo está "
                       "em \"%3\". O arquivo incompleto dela neste computador, \"%4\", foi removido, e "
                       "seus títulos não são enviados de novo.")
            .arg(l[0].toString(), l[1].toString(), l[2].toString(), QDir::toNativeSeparators(temporario)));
}

void TGeracaoBoletos::GravarNumeracao(const TNumeracao& numeracao, const QString& coluna, int remessa,
                                      int configuracao) {
    // The company's nosso números are held from here to the commit, as every write of one holds them to its
    // own (the receivables' trigger): the check waits for a number still being written, reads every one
    // written before, and none is written after it until this run commits.
    FConexao.ExecSQL(QStringLiteral("EXECUTE PROCEDURE SPFIN_NOSSONUMERO_RESERVAR(:EMPRESA)"),
                     {{QStringLiteral("EMPRESA"), EmpresaSessao()}});
    ConferirNumeros(numeracao, configuracao);
    // One short block a hundred receivables instead of one statement a receivable (compiling the
    // statement cost more than the update), in the order of their codes: each data page is changed once
    // while it is in the cache. The codes and numbers travel in one bound text, "code;length;number" one
    // after the other, so no number needs a separator it cannot hold. A printing run leaves the
    // receivable's remittance as it was.
    QList<TMarca> marcas = numeracao.Marcas;
    std::sort(marcas.begin(), marcas.end(),
              [](const TMarca& a, const TMarca& b) { return a.Codigo < b.Codigo; });
    // Only a title still the company's, open and this configuration's or no bank's is written: one another
    // seat deleted (a sale's NF-e cancelled), settled at the counter or numbered under another configuration
    // after this run listed it stops the block, which gives it and why ("A" gone, "Q" settled, "C" another
    // configuration's), and the run.
    const QString sql =
        QStringLiteral(
            "EXECUTE BLOCK (EMPRESA INTEGER = ?, REMESSA INTEGER = ?, CONFIGURACAO INTEGER = ?, MARCAS "
            "VARCHAR(8000) CHARACTER SET UTF8 = ?) RETURNS (TITULO INTEGER, MOTIVO CHAR(1)) AS "
            "DECLARE P INTEGER = 1; DECLARE A INTEGER; DECLARE B INTEGER; DECLARE N INTEGER; "
            "DECLARE C INTEGER; "
            "BEGIN TITULO = 0; WHILE (P <= CHAR_LENGTH(MARCAS) AND TITULO = 0) DO BEGIN "
            "A = POSITION(';', MARCAS, P); B = POSITION(';', MARCAS, A + 1); "
            "N = CAST(SUBSTRING(MARCAS FROM A + 1 FOR B - A - 1) AS INTEGER); "
            "C = CAST(SUBSTRING(MARCAS FROM P FOR A - P) AS INTEGER); "
            "UPDATE FIN_CTARECEBER SET %1='S', NOSSONUMERO=SUBSTRING(:MARCAS FROM :B + 1 FOR :N), "
            "REMESSA=COALESCE(:REMESSA, REMESSA), CONTA_BOLETO=:CONFIGURACAO WHERE CODIGO=:C AND "
            "EMPRESA=:EMPRESA AND (CONTA_BOLETO IS NULL OR CONTA_BOLETO=:CONFIGURACAO) AND "
            "COALESCE(QUITADO, 'N') NOT IN ('S', 'SIM'); "
            "IF (ROW_COUNT = 0) THEN BEGIN TITULO = C; MOTIVO = 'A'; "
            "SELECT IIF(CONTA_BOLETO IS NOT NULL AND CONTA_BOLETO <> :CONFIGURACAO, 'C', 'Q') FROM "
            "FIN_CTARECEBER WHERE CODIGO=:C AND EMPRESA=:EMPRESA INTO :MOTIVO; END "
            "P = B + 1 + N; END SUSPEND; END")
            .arg(coluna);
    for (qsizetype inicio = 0; inicio < marcas.size(); inicio += MarcasPorBloco) {
        QString texto;
        for (qsizetype i = inicio; i < std::min(inicio + MarcasPorBloco, marcas.size()); ++i) {
            const QString& numero = marcas.at(i).NossoNumero;
            // The length in characters as the engine counts them (a surrogate pair is one).
            const qsizetype caracteres = numero.toUcs4().size();
            texto += QString::number(marcas.at(i).Codigo) + QLatin1Char(';') + QString::number(caracteres) +
                     QLatin1Char(';') + numero;
        }
        Params valores;
        valores.Acrescentar(EmpresaSessao());
        valores.Acrescentar(remessa ? QVariant(remessa) : QVariant());
        valores.Acrescentar(configuracao);
        valores.Acrescentar(texto);
        Marcar(sql, valores, marcas);
    }
    if (!numeracao.Contador.isEmpty())
        FConexao.ExecSQL(
            QStringLiteral("UPDATE FIN_CONTA_CORRENTE_BOLETO SET PROXIMONOSSONUMERO=:N "
                           "WHERE CODIGO=:CODIGO"),
            {{QStringLiteral("N"), numeracao.Contador}, {QStringLiteral("CODIGO"), configuracao}});
}

void TGeracaoBoletos::Marcar(const QString& sql, const Params& valores, const QList<TMarca>& marcas) {
    ResultSet r;
    try {
        r = FConexao.Query(sql, valores);
    } catch (const EDatabaseError& e) {
        // A title another seat was changing (settling it, deleting it) when the block reached it: that seat
        // has ended its change, and the block, run again, finds what became of the title. The server tells
        // a row deleted under the wait in words only.
        if (e.Classe() != ClasseErroBanco::ConflitoBloqueio &&
            !e.Mensagem().contains(QLatin1String("cannot update erased record")))
            throw;
        r = FConexao.Query(sql, valores);
    }
    const int titulo = r.Linhas.empty() ? 0 : r.Linhas[0][0].toInt();
    if (titulo == 0) return;
    const QString motivo = r.Linhas[0][1].toString();
    if (motivo == QLatin1String("C")) TituloDeOutraConta(titulo);
    const auto marca = std::find_if(marcas.cbegin(), marcas.cend(),
                                    [titulo](const TMarca& m) { return m.Codigo == titulo; });
    throw EVeloraErro(
        QStringLiteral("O título %1, foi %2 %3")
            .arg(marca->Titulo,
                 motivo == QLatin1String("Q") ? QStringLiteral("quitado") : QStringLiteral("apagado"),
                 GNadaGravado));
}

void TGeracaoBoletos::TituloDeOutraConta(int codigo) {
    const QString conta =
        FConexao
            .QueryValue(QStringLiteral("SELECT B.DESCRICAO FROM FIN_CTARECEBER R JOIN VIEW_CEDENTES B ON "
                                       "B.CODIGO = R.CONTA_BOLETO WHERE R.CODIGO=:C"),
                        {{QStringLiteral("C"), codigo}})
            .toString()
            .trimmed();
    throw EVeloraErro(QStringLiteral("O título %1, foi numerado na configuração do boleto \"%2\" %3")
                          .arg(TituloNomeado(FConexao, codigo), conta, GNadaGravado));
}

QList<TGeracaoBoletos::TNumeroTitulo> TGeracaoBoletos::NumerosDaEmpresa() {
    const ResultSet r = FConexao.Query(
        QStringLiteral("SELECT CODIGO, NOSSONUMERO, COALESCE(CONTA_BOLETO, 0) FROM FIN_CTARECEBER WHERE "
                       "EMPRESA=:EMPRESA AND NOSSONUMERO IS NOT NULL AND TRIM(NOSSONUMERO)<>''"),
        {{QStringLiteral("EMPRESA"), EmpresaSessao()}});
    QList<TNumeroTitulo> numeros;
    numeros.reserve(qsizetype(r.Linhas.size()));
    for (const auto& linha : r.Linhas)
        numeros.append({linha[0].toInt(), linha[1].toString(), linha[2].toInt()});
    return numeros;
}

void TGeracaoBoletos::ConferirNumeros(const TNumeracao& numeracao, int configuracao) {
    QSet<int> daGeracao;
    for (const TMarca& m : numeracao.Marcas)
        daGeracao.insert(m.Codigo);
    QHash<int, TNumeroTitulo> atuais;
    QHash<qint64, int> deFora; // a number, read as a number, and a receivable outside the run holding it
    for (const TNumeroTitulo& t : NumerosDaEmpresa()) {
        atuais.insert(t.Codigo, t);
        if (daGeracao.contains(t.Codigo)) continue;
        if (const std::optional<qint64> n = Numero(t.Numero); n && *n != 0) deFora.insert(*n, t.Codigo);
    }
    for (const TMarca& m : numeracao.Marcas) {
        const auto atual = atuais.constFind(m.Codigo);
        const QString agora = atual == atuais.cend() ? QString() : atual->Numero.trimmed();
        if (agora != m.Lido) {
            const QString titulo = TituloNomeado(FConexao, m.Codigo);
            // One deleted meanwhile is named by the block, from what the run listed.
            if (titulo.isEmpty()) continue;
            if (atual != atuais.cend() && atual->Conta != 0 && atual->Conta != configuracao)
                TituloDeOutraConta(m.Codigo);
            throw EVeloraErro(QStringLiteral("O título %1, teve o nosso número %2 %3")
                                  .arg(titulo,
                                       agora.isEmpty() ? QStringLiteral("apagado")
                                                       : QStringLiteral("mudado para \"%1\"").arg(agora),
                                       GNadaGravado));
        }
        // A title that kept its own number is not given one.
        if (Numero(m.Lido).value_or(0) != 0) continue;
        const qint64 numero = Numero(m.NossoNumero).value_or(0);
        if (const auto outro = deFora.constFind(numero); numero != 0 && outro != deFora.cend())
            throw EVeloraErro(
                QStringLiteral("O nosso número %1, que esta geração deu ao título %2, foi gravado "
                               "no título %3, %4")
                    .arg(m.NossoNumero, TituloNomeado(FConexao, m.Codigo), TituloNomeado(FConexao, *outro),
                         GNadaGravado));
    }
}

void TGeracaoBoletos::Executar(int configuracao, const TFiltroBoletos& filtro,
                               const TEnderecoEmpresa& empresa, const TExecucao& execucao,
                               const std::function<void(const TNumeracao&, Transaction&)>& concluir) {
    const bool remessa = execucao.Remessa;
    Transaction transacao(FConexao);
    // The configuration row stays locked until the run ends: a second seat waits for it, then reads the
    // counter this run leaves.
    FConexao.ExecSQL(
        QStringLiteral("UPDATE FIN_CONTA_CORRENTE_BOLETO SET PROXIMONOSSONUMERO=PROXIMONOSSONUMERO "
                       "WHERE CODIGO=:CODIGO"),
        {{QStringLiteral("CODIGO"), configuracao}});
    Dataset cedente(&FConexao);
    cedente.SetSQL(
        QStringLiteral("SELECT V.*, B.CODIGOTRANSMISSAO FROM VIEW_CEDENTES V JOIN "
                       "FIN_CONTA_CORRENTE_BOLETO B ON B.CODIGO = V.CODIGO WHERE V.CODIGO=:CODIGO AND "
                       "V.EMPRESA=:EMPRESA"));
    cedente.ParamByName(QStringLiteral("CODIGO")).SetAsInteger(configuracao);
    cedente.ParamByName(QStringLiteral("EMPRESA")).SetAsInteger(EmpresaSessao());
    cedente.Open();
    if (cedente.IsEmpty()) {
        MensagemAlerta(QStringLiteral("Selecione \"Configuração do Boleto\" "));
        Abort();
    }
    ConfigurarCedente(cedente, empresa);
    const int tamanho = FBoleto.Banco().TamanhoMaximoNossoNum();
    const QString conta = Campo(cedente, "DESCRICAO");
    // Santander refuses a whole file without the code it gave the agreement; a boleto prints without it.
    if (remessa && FBoleto.Banco().TipoCobranca() == C::cobSantander &&
        FBoleto.Cedente().CodigoTransmissao().isEmpty())
        throw EVeloraErro(
            QStringLiteral("Configuração do boleto \"%1\": informe o \"Código de transmissão\" que o "
                           "Santander deu ao convênio, no cadastro da conta corrente, antes de "
                           "gerar remessas.")
                .arg(conta));
    // Numbers handed out again are payments matched to the wrong title: a counter that is not a number
    // stops the run instead of starting over.
    const QString textoContador = Campo(cedente, "NOSSONUMERO").trimmed();
    const std::optional<qint64> lido =
        textoContador.isEmpty() ? std::optional<qint64>(0) : Numero(textoContador);
    const auto erroContador = [&](const QString& motivo) {
        return EVeloraErro(
            QStringLiteral("Configuração do boleto \"%1\", contador do nosso número \"%2\": %3")
                .arg(conta, textoContador, motivo));
    };
    if (!lido)
        throw erroContador(QStringLiteral("não é um número. Corrija-o no cadastro da conta corrente antes de "
                                          "gerar boletos ou remessas."));
    const qint64 contador = *lido;
    qint64 corrente = contador;
    const QString textoInstrucoes = Campo(cedente, "INSTRUCOES");
    const QStringList instrucoes = textoInstrucoes.isEmpty()
                                       ? QStringList()
                                       : textoInstrucoes.split(QRegularExpression(QStringLiteral("\r?\n")));

    Dataset boletos(&FConexao);
    if (execucao.Pendente) {
        // Every title the remittance was given, settled since or not: the file goes out as it was made.
        boletos.SetSQL(QStringLiteral("SELECT * FROM VIEW_BOLETOS_TITULOS WHERE REMESSA=:REMESSA AND "
                                      "EMPRESA=:EMPRESA ORDER BY NOME_CLIENTE, VENCIMENTO, DOCUMENTO"));
        boletos.ParamByName(QStringLiteral("REMESSA")).SetAsInteger(execucao.Pendente);
        boletos.ParamByName(QStringLiteral("EMPRESA")).SetAsInteger(EmpresaSessao());
        boletos.Open();
    } else {
        AbrirBoletos(boletos, configuracao, filtro);
    }
    const int total = boletos.RecordCount();
    const auto excluida = [&] {
        return execucao.Excluidas.contains(boletos.FieldByName(QStringLiteral("REMESSA")).AsInteger());
    };
    // Every number the titles already hold, read before any is handed out: the counter skips them, and
    // two titles holding one number stop the run (the bank would credit one payment to both).
    QHash<qint64, TTituloLido> ocupados;
    for (boletos.First(); !boletos.Eof(); boletos.Next()) {
        if (excluida()) continue;
        const QString proprio = Campo(boletos, "NOSSONUMERO").trimmed();
        if (proprio.isEmpty()) continue;
        const std::optional<qint64> n = Numero(proprio);
        if (!n)
            throw ErroDoTitulo(TituloLido(boletos), proprio,
                               QStringLiteral("não é um número. Corrija-o no contas a receber antes de gerar "
                                              "boletos ou remessas."));
        if (*n == 0) continue;
        const TTituloLido titulo = TituloLido(boletos);
        const auto outro = ocupados.constFind(*n);
        if (outro != ocupados.cend())
            throw EVeloraErro(
                QStringLiteral("Os títulos \"%1\" de %2, vencimento %3, e \"%4\" de %5, vencimento %6, têm o "
                               "mesmo nosso número, %7. Corrija um deles no contas a receber antes de gerar "
                               "boletos ou remessas.")
                    .arg(outro->Documento, outro->Cliente, outro->Vencimento, titulo.Documento,
                         titulo.Cliente, titulo.Vencimento, QString::number(*n)));
        ocupados.insert(*n, titulo);
    }
    // A number typed on a receivable outside the run is not handed out either.
    QSet<qint64> deFora;
    for (const TNumeroTitulo& t : NumerosDaEmpresa())
        // One that is not a number cannot be given by the counter.
        if (const std::optional<qint64> n = Numero(t.Numero); n && *n != 0) deFora.insert(*n);
    TNumeracao numeracao;
    int posicao = 0;
    // Every title of the run is processed at the moment the run began (the file's own time is taken
    // when it is written).
    std::optional<TVzBoleto::TRelogioParado> relogio(std::in_place, FBoleto);
    for (boletos.First(); !boletos.Eof(); boletos.Next()) {
        ++posicao;
        if (excluida()) continue;
        TVzTitulo& t = FBoleto.CriarTituloNaLista();
        // The remittance's titles keep the species their printed boletos show; each layout writes its code.
        if (remessa) t.SetLocalPagamento(Texto::MaiusculasASCII(execucao.LocalPagamento).trimmed());
        // Every bank's barcode needs the wallet, on both paths.
        t.SetCarteira(Campo(cedente, "CARTEIRA").trimmed());
        t.SetDataProcessamento(FBoleto.Agora());
        t.SetDataDocumento(boletos.FieldByName(QStringLiteral("DATA")).AsDate());
        t.SetVencimento(boletos.FieldByName(QStringLiteral("VENCIMENTO")).AsDate());
        t.SetNumeroDocumento(Campo(boletos, "DOCUMENTO"));
        t.SetValorDocumento(boletos.FieldByName(QStringLiteral("VALOR")).AsCurrency());

        // The running number never steps back: a receivable that has a number keeps it, and the next
        // one continues after the largest number seen, past the numbers other titles hold. A number is
        // taken as typed or not at all; one that reads 0 is none.
        const QString proprio = Campo(boletos, "NOSSONUMERO").trimmed();
        qint64 numero = Numero(proprio).value_or(0);
        if (numero != 0) {
            try {
                t.SetNossoNumero(proprio);
            } catch (const EVeloraErro& e) {
                throw ErroDoTitulo(TituloLido(boletos), proprio, e.Mensagem());
            }
        } else {
            numero = corrente;
            do {
                if (numero == std::numeric_limits<qint64>::max())
                    throw erroContador(QStringLiteral("não há número depois dele."));
                ++numero;
            } while (ocupados.contains(numero) || deFora.contains(numero));
            try {
                t.SetNossoNumero(QString::number(numero));
            } catch (const EVeloraErro& e) {
                throw erroContador(
                    QStringLiteral("o próximo número, %1, não serve: %2").arg(numero).arg(e.Mensagem()));
            }
        }
        corrente = std::max(corrente, numero);
        const QString nossoNumero = t.NossoNumero();

        TVzSacado& s = t.Sacado();
        s.NomeSacado = Campo(boletos, "NOME_CLIENTE");
        s.CNPJCPF = Validador::DocumentoLimpo(Campo(boletos, "CPF_CNPJ"));
        // The payer's kind by its document: 11 digits a person, 14 characters a company.
        s.Pessoa = s.CNPJCPF.size() == 11   ? TVzPessoa::pFisica
                   : s.CNPJCPF.size() == 14 ? TVzPessoa::pJuridica
                                            : TVzPessoa::pOutras;
        s.Bairro = Campo(boletos, "BAIRRO");
        s.Logradouro = Campo(boletos, "ENDERECO");
        s.Numero = Campo(boletos, "NUMERO");
        s.CEP = Texto::SomenteNumeros(Campo(boletos, "CEP"));
        s.Cidade = Campo(boletos, "NOME_CIDADE");
        s.UF = Campo(boletos, "UF");

        if (!remessa && Numero(nossoNumero).value_or(0) == 0) {
            AvisoSistemaAbortar(QStringLiteral("Campo Nosso Numero esta zerado. Corrija o problema. "));
        }
        t.Mensagem() = instrucoes;
        FBoleto.AdicionarMensagensPadroes(t, t.Mensagem());
        const QString nome = TituloNomeado(Campo(boletos, "DOCUMENTO"),
                                           boletos.FieldByName(QStringLiteral("VENCIMENTO")).AsDate());
        numeracao.Marcas.append(
            {boletos.FieldByName(QStringLiteral("CODIGO")).AsInteger(), nossoNumero, proprio, nome});
        if (Progresso) Progresso(posicao, total);
    }
    relogio.reset();
    if (corrente > contador) numeracao.Contador = QString::number(corrente).rightJustified(tamanho, QLatin1Char('0'));
    concluir(numeracao, transacao);
}
