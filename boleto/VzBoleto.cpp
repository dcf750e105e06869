/*
 * Drives one boleto run. Titles are created into an owned list and checked against the
 * beneficiary's mandatory data. They are then printed, exported or mailed through a linked print
 * component, or written as a CNAB remittance through the bank object. SetVzBoletoFC and
 * TVzBoletoFC::SetVzBoleto call each other so the link to the print component stays mutual. Every
 * output runs ChecarDadosObrigatorios first, and remittances also refuse an empty list. A
 * remittance picks a file name that never replaces an existing file and streams a header, one
 * transaction per title in list order and a trailer, either to a device or to an atomic file that
 * becomes final on Finalizar.
 */
#include "VzBoleto.h"

#include "platform/core/ArquivoAtomico.h"
#include "platform/core/Caminhos.h"
#include "platform/core/Currency.h"
#include "platform/core/Excecoes.h"
#include "platform/core/Formatos.h"
#include "platform/core/PaginaCodigo.h"
#include "platform/core/Texto.h"
#include "platform/net/DAVuRode.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <array>

namespace {

// Shared by every date in the standard instruction lines, so protest, discount, rebate, interest
// and fine dates all print alike.
const QString MascaraData = QStringLiteral("dd/mm/yyyy");

QString Valor(Currency v) {
    return Formatos::Dinheiro(v);
}

QString Data(const QDate& d) {
    return Formatos::FormatarData(MascaraData, d);
}

// "Protestar em 5 dias corridos após o vencimento" / "Protestar no 3º dia útil após o vencimento".
QString PrazoInstrucao(const QString& verbo, const QDate& vencimento, const QDate& data, int dias,
                       TVzTipoDiasIntrucao tipo) {
    // Calendar days are counted from the due date to the given date and `dias` is ignored: due on
    // the 10th with protest on the 15th of the same month gives "5 dias corridos".
    if (tipo == TVzTipoDiasIntrucao::diCorridos)
        return QStringLiteral("%1 em %2 dias corridos após o vencimento")
            .arg(verbo)
            .arg(vencimento.daysTo(data));
    // `dias` is printed as given but never below 1, so 0 or a negative count reads "1º dia útil".
    return QStringLiteral("%1 no %2º dia útil após o vencimento").arg(verbo).arg(std::max(dias, 1));
}

// Descriptions of the first remittance commands, by position; the later ones have none.
constexpr std::array<const char*, 48> DescricoesRemessa = {
    "Remessa Registrar",
    "Remessa Baixar",
    "Remessa Debitar Em Conta",
    "Remessa Conceder Abatimento",
    "Remessa Cancelar Abatimento",
    "Remessa Conceder Desconto",
    "Remessa Cancelar Desconto",
    "Remessa Alterar Vencimento",
    "Remessa Alterar Vencimento Sustar Protesto",
    "Remessa Protestar",
    "Remessa Sustar Protesto",
    "Remessa Cancelar Instrucao Protesto Baixa",
    "Remessa Cancelar Instrucao Protesto",
    "Remessa Dispensar Juros",
    "Remessa Alterar Nome Endereco Sacado",
    "Remessa Alterar Numero Controle",
    "Remessa Outras Ocorrencias",
    "Remessa Alterar Controle Participante",
    "Remessa Alterar SeuNumero",
    "Remessa Transf Cessao Credito ID Prod10",
    "Remessa Transferencia Carteira",
    "Remessa Dev Transferencia Carteira",
    "Remessa Desagendar Debito Automatico",
    "Remessa Acertar Rateio Credito",
    "Remessa Cancelar Rateio Credito",
    "Remessa Alterar Uso Empresa",
    "Remessa Nao Protestar",
    "Remessa Protesto Fins Falimentares",
    "Remessa Baixa Por Pagto Direto Cedente",
    "Remessa Cancelar Instrucao",
    "Remessa Alterar Venc Sustar Protesto",
    "Remessa Cedente Discorda Sacado",
    "Remessa Cedente Solicita Dispensa Juros",
    "Remessa Outras Alteracoes",
    "Remessa Alterar Modalidade",
    "Remessa Alterar Exclusivo Cliente",
    "Remessa Nao Cobrar Juros Mora",
    "Remessa Cobrar Juros Mora",
    "Remessa Alterar Valor Titulo",
    "Remessa Excluir Sacador Avalista",
    "Remessa Alterar Numero Dias Protesto",
    "Remessa Alterar Prazo Protesto",
    "Remessa Alterar Prazo Devolucao",
    "Remessa Alterar Outros Dados",
    "Remessa Alterar Dados Emissao Bloqueto",
    "Remessa Alterar Protesto Devolucao",
    "Remessa Alterar Devolucao Protesto",
    "Remessa Negativacao Serasa",
};

// The mandatory beneficiary items in the order they are checked, with the layouts that need no digit.
struct TItemObrigatorio {
    // The error text, UTF-8 encoded, raised when the item is empty.
    const char* mensagem;
    // The TVzCedente getter whose empty result marks the item as missing.
    const QString& (TVzCedente::*valor)() const;
    // Collection types that accept an empty value; an empty list means every type requires the
    // item.
    std::vector<TVzTipoCobranca> isentos;
};

} // namespace

// Takes ownership and returns the stored title, which keeps its address while listed because only
// the owning pointers move when the vector grows.
TVzTitulo& TListadeBoletos::Add(std::unique_ptr<TVzTitulo> titulo) {
    FTitulos.push_back(std::move(titulo));
    return *FTitulos.back();
}

int TListadeBoletos::IndiceDe(const TVzTitulo& titulo) const {
    // Writers ask title after title in list order: the search starts where the last one was found, so a
    // remittance does not search the list once per title.
    const std::size_t n = FTitulos.size();
    // Each position is visited once, starting at FUltimoIndice and wrapping with % n: with 5
    // titles and the last hit at 3, the order is 3, 4, 0, 1, 2. An empty list skips the loop, so %
    // n never divides by zero. After Clear, the modulo brings a stale FUltimoIndice back into
    // range.
    for (std::size_t k = 0; k < n; ++k) {
        const std::size_t i = (FUltimoIndice + k) % n;
        // Matches by address, not by content, so two titles with equal data are told apart.
        if (FTitulos[i].get() == &titulo) {
            FUltimoIndice = i;
            return int(i);
        }
    }
    return -1;
}

TVzBoleto::TVzBoleto() = default;

// The titles go first: they point at the beneficiary and the bank.
TVzBoleto::~TVzBoleto() {
    // Unlinks the print component so it keeps no pointer to this object once it is gone.
    SetVzBoletoFC(nullptr);
    FListadeBoletos.Clear();
}

void TVzBoleto::SetVzBoletoFC(TVzBoletoFC* impressao) {
    // Without this guard the two setters would keep calling each other.
    if (impressao == FVzBoletoFC) return;
    TVzBoletoFC* antigo = FVzBoletoFC;
    // Cleared before the old partner is told, so that partner's SetVzBoleto(nullptr) sees this
    // side no longer pointing at it and does not call back.
    FVzBoletoFC = nullptr;
    if (antigo && antigo->VzBoleto() == this) antigo->SetVzBoleto(nullptr);
    FVzBoletoFC = impressao;
    // In SetVzBoleto the new partner unlinks its own former boleto, so one print component never
    // serves two boletos. It also finds this side already set and does not call back.
    if (impressao && impressao->VzBoleto() != this) impressao->SetVzBoleto(this);
}

TVzBoletoFC& TVzBoleto::ImpressaoVerificada() const {
    if (!FVzBoletoFC) throw EVeloraErro(QStringLiteral("Nenhum componente \"VzBoletoFC\" associado"));
    // Runs before any output, so a run with a missing name, account or agency raises before
    // anything is printed or written.
    ChecarDadosObrigatorios();
    return *FVzBoletoFC;
}

void TVzBoleto::Imprimir(const std::function<void()>& prontos) {
    // Repeats ImpressaoVerificada's check so a missing print component is reported before a
    // missing bank.
    if (!FVzBoletoFC) throw EVeloraErro(QStringLiteral("Nenhum componente \"VzBoletoFC\" associado"));
    // A bank number of 0 is taken as no bank chosen.
    if (FBanco.Numero() == 0)
        throw EVeloraErro(QStringLiteral("Banco não definido, impossivel listar boleto"));
    ImpressaoVerificada().Imprimir(prontos);
}

void TVzBoleto::GerarPDF() {
    ImpressaoVerificada().GerarPDF();
}

void TVzBoleto::GerarHTML() {
    ImpressaoVerificada().GerarHTML();
}

void TVzBoleto::GerarJPG() {
    ImpressaoVerificada().GerarJPG();
}

namespace {

// The addresses of a recipients' text: split at ";" when it has one, otherwise at ","; a separator
// inside double quotes belongs to the address ("Silva, Ana" <ana@exemplo.com>). Empty parts are none.
QStringList Enderecos(const QString& texto) {
    // A single ';' anywhere makes it the only separator, so commas then stay inside addresses:
    // "a@x, b@y; c@z" gives "a@x, b@y" and "c@z".
    const QChar separador = texto.contains(QLatin1Char(';')) ? QLatin1Char(';') : QLatin1Char(',');
    QStringList enderecos;
    QString atual;
    bool aspas = false;
    // Keeps the trimmed part only when something is left, so blanks between separators add
    // nothing.
    const auto fechar = [&] {
        if (!atual.trimmed().isEmpty()) enderecos.append(atual.trimmed());
        atual.clear();
    };
    for (QChar c : texto) {
        // Each quote toggles the flag and is kept in the address; an unmatched quote makes the
        // rest of the text one address.
        if (c == QLatin1Char('"')) aspas = !aspas;
        if (c == separador && !aspas)
            fechar();
        else
            atual += c;
    }
    fechar();
    return enderecos;
}

} // namespace

void TVzBoleto::EnviarEmail(const QString& para, const QString& assunto, const QStringList& mensagem,
                            bool enviaPDF, const QStringList& enderecosCC, const QStringList& anexos) {
    if (!FMAIL) throw EVeloraErro(QStringLiteral("Componente DAVuRode não associado"));
    TDAVuRode& mail = *FMAIL;
    mail.Clear();
    // Every address of `para` goes in as a main recipient; an empty or all-blank `para` adds none.
    for (const QString& endereco : Enderecos(para))
        mail.AddAddress(endereco);
    mail.SetSubject(assunto);
    if (!mensagem.isEmpty()) DefinirCorpo(mail, mensagem);

    // The boletos go inline, the extra files as plain attachments.
    mail.ClearAttachments();
    if (enviaPDF) {
        // GerarPDF raises when no print component is linked or the beneficiary is incomplete, so
        // the dereference below runs only with a linked component.
        GerarPDF();
        TVzBoletoFC& impressao = *FVzBoletoFC;
        // A non-negative index means only that title was written, under the name the print
        // component builds from the base name and the index.
        const int indice = impressao.IndiceImprimirIndividual();
        mail.AddAttachmentFile(indice >= 0
                                   ? impressao.MontarNomeArquivoIndividual(impressao.NomeArquivo(), indice)
                                   : impressao.NomeArquivo(),
                               true);
    } else {
        GerarHTML();
        mail.AddAttachmentFile(FVzBoletoFC->NomeArquivo(), true);
    }
    // Copies are taken as given, without the splitting applied to `para`.
    for (const QString& copia : enderecosCC)
        mail.AddCC(copia);
    for (const QString& arquivo : anexos)
        mail.AddAttachmentFile(arquivo);
    mail.Send();
}

TVzTitulo& TVzBoleto::CriarTituloNaLista() {
    // The title is built with this component as its owner-side reference, and the list owns it.
    return FListadeBoletos.Add(std::make_unique<TVzTitulo>(*this));
}

void TVzBoleto::AdicionarMensagensPadroes(const TVzTitulo& titulo, QStringList& mensagens) const {
    // With standard messages off, `mensagens` is left untouched.
    if (!FImprimirMensagemPadrao) return;
    const QDate& vencimento = titulo.Vencimento();

    // An invalid (unset) date means no protest line; the same rule holds for every optional date
    // below.
    if (titulo.DataProtesto().isValid())
        mensagens.append(PrazoInstrucao(QStringLiteral("Protestar"), vencimento, titulo.DataProtesto(),
                                        titulo.DiasDeProtesto(), titulo.TipoDiasProtesto()));
    if (titulo.DataNegativacao().isValid())
        mensagens.append(PrazoInstrucao(QStringLiteral("Negativar"), vencimento, titulo.DataNegativacao(),
                                        titulo.DiasDeNegativacao(), titulo.TipoDiasNegativacao()));

    // A zero rebate adds no line; without a date the rebate is offered with no deadline.
    if (!titulo.ValorAbatimento().IsZero()) {
        QString linha = QStringLiteral("Conceder abatimento de ") + Valor(titulo.ValorAbatimento());
        if (titulo.DataAbatimento().isValid())
            linha += QStringLiteral(" para pagamento ate ") + Data(titulo.DataAbatimento());
        mensagens.append(linha);
    }
    // Serves both discounts. A zero value adds nothing, and without a date the value reads as
    // given per day paid early.
    const auto desconto = [&](Currency valor, const QDate& data) {
        if (valor.IsZero()) return;
        QString linha = QStringLiteral("Conceder desconto de ") + Valor(valor);
        linha += data.isValid() ? QStringLiteral(" para pagamento até ") + Data(data)
                                : QStringLiteral(" por dia de antecipaçao");
        mensagens.append(linha);
    };
    desconto(titulo.ValorDesconto(), titulo.DataDesconto());
    desconto(titulo.ValorDesconto2(), titulo.DataDesconto2());

    if (!titulo.ValorMoraJuros().IsZero()) {
        // Counts as monthly when the interest code says monthly rate or monthly value, or the mora
        // code is "2" or "B"; otherwise the value is money per day.
        const bool taxaMensal = titulo.CodigoMoraJuros() == TVzCodigoJuros::cjTaxaMensal ||
                                titulo.CodigoMoraJuros() == TVzCodigoJuros::cjValorMensal ||
                                titulo.CodigoMora() == QLatin1String("2") ||
                                titulo.CodigoMora() == QLatin1String("B");
        const QString taxa =
            taxaMensal
                ? Formatos::FormatarNumero(QStringLiteral("0.####"), titulo.ValorMoraJuros()) +
                      QStringLiteral("% ao mês")
                : Valor(titulo.ValorMoraJuros()) + QStringLiteral(" por dia");
        QString linha = QStringLiteral("Cobrar juros de ") + taxa + QStringLiteral(" de atraso");
        if (titulo.DataMoraJuros().isValid())
            linha += QStringLiteral(" para pagamento ") +
                     (titulo.DataMoraJuros() == vencimento
                          ? QStringLiteral("após o vencimento.")
                          : QStringLiteral("a partir de ") + Data(titulo.DataMoraJuros()));
        mensagens.append(linha);
    }

    if (!titulo.PercentualMulta().IsZero()) {
        const Currency percentual = titulo.PercentualMulta();
        // A fixed fine is the value itself. Otherwise it is the percentage of the document value,
        // passed through Truncar(2): 150.00 at 2% gives 3.00.
        const Currency multa =
            titulo.MultaValorFixo() ? percentual : (titulo.ValorDocumento() * percentual / 100).Truncar(2);
        // Without a fine date the line says only that the fine applies after maturity.
        if (titulo.DataMulta().isValid())
            mensagens.append(QStringLiteral("Cobrar multa de ") + Valor(multa) +
                             QStringLiteral(" para pagamento") +
                             (titulo.DataMulta() == vencimento
                                  ? QStringLiteral(" após o vencimento.")
                                  : QStringLiteral(" a partir de ") + Data(titulo.DataMulta())));
        else
            mensagens.append(QStringLiteral("Multa de ") + Valor(multa) +
                             QStringLiteral(" após o vencimento."));
    }

    if (titulo.DataLimitePagto().isValid()) {
        // A limit on or before the due date forbids any late payment. A later one counts calendar
        // days from the due date: due on the 10th with the limit on the 25th of the same month
        // gives "Não Receber após 15 dias".
        if (titulo.DataLimitePagto() <= vencimento)
            mensagens.append(QStringLiteral("Não Receber após o Vencimento"));
        else
            mensagens.append(
                QStringLiteral("Não Receber após %1 dias").arg(vencimento.daysTo(titulo.DataLimitePagto())));
    }
}

void TVzBoleto::ChecarDadosObrigatorios() const {
    using T = TVzTipoCobranca;
    // Built once and checked in this order, so the first missing item here is the one reported:
    // with the name and the account both empty, the error names the name.
    static const std::array<TItemObrigatorio, 5> itens = {{
        {"Nome do cedente não informado", &TVzCedente::Nome, {}},
        {"Conta não informada", &TVzCedente::Conta, {}},
        {"Dígito da conta não informado",
         &TVzCedente::ContaDigito,
         {T::cobBanestes, T::cobBanese, T::cobCitiBank}},
        {"Agência não informada", &TVzCedente::Agencia, {}},
        {"Dígito da agência não informado",
         &TVzCedente::AgenciaDigito,
         {T::cobCaixaEconomica, T::cobCaixaSicob, T::cobItau, T::cobBanrisul, T::cobBanestes, T::cobBanese,
          T::cobCitiBank}},
    }};
    // Exemptions are looked up for the bank's current collection type, so changing the bank
    // changes which digits are required.
    const T tipo = FBanco.TipoCobranca();
    for (const TItemObrigatorio& item : itens) {
        // A non-empty value passes at once, and an empty one passes only when the current type is
        // in its exemption list. Under cobItau an empty agency digit passes, but an empty account
        // digit raises.
        if (!(FCedente.*item.valor)().isEmpty()) continue;
        if (std::find(item.isentos.begin(), item.isentos.end(), tipo) != item.isentos.end()) continue;
        throw EVeloraErro(QString::fromUtf8(item.mensagem));
    }
}

TVzOcorrenciasRemessa TVzBoleto::GetOcorrenciasRemessa() {
    // Each described position gets the occurrence type with the same ordinal. Positions past the
    // table keep the default entry: type toRemessaRegistrar with an empty description.
    TVzOcorrenciasRemessa r(QuantidadeOcorrenciasRemessa);
    for (std::size_t i = 0; i < DescricoesRemessa.size(); ++i)
        r[i] = {TVzTipoOcorrencia(i), QString::fromLatin1(DescricoesRemessa[i])};
    return r;
}

QString TVzBoleto::PastaRemessa() const {
    // A blank or whitespace-only DirArqRemessa falls back to the default folder; a given one is
    // trimmed before translation.
    QString pasta = FDirArqRemessa.trimmed().isEmpty() ? Caminhos::Caminho(QStringLiteral("Boletos/Remessa"))
                                                       : Caminhos::DeCaminhoWindows(FDirArqRemessa.trimmed());
    // Trailing slashes are dropped so callers can append "/" and a name, but a lone "/" stays:
    // "/dados/rem//" becomes "/dados/rem".
    while (pasta.size() > 1 && pasta.endsWith(QLatin1Char('/')))
        pasta.chop(1);
    return pasta;
}

bool TVzBoleto::NomeRemessaLivre(const QString& caminho, const TVzNomeReservado& reservado) {
    // The callback gets only the file name, not the folder; with no callback, only the file's
    // existence counts.
    return !QFileInfo::exists(caminho) && !(reservado && reservado(QFileInfo(caminho).fileName()));
}

QString TVzBoleto::NomeArquivoRemessaInformado(const TVzNomeReservado& reservado) const {
    // An empty result raises, quoting the setting as it was given.
    const QString nome = Caminhos::NomeArquivoSeguro(FNomeArqRemessa);
    if (nome.isEmpty())
        throw EVeloraErro(QStringLiteral("Nome do arquivo de remessa inválido: ") + FNomeArqRemessa);
    const QString caminho = PastaRemessa() + QLatin1Char('/') + nome;
    if (NomeRemessaLivre(caminho, reservado)) return caminho;
    const QFileInfo info(caminho);
    // The extension is the part after the last dot, and the base keeps any earlier dots: if
    // "CB.01.rem" is taken, "CB.01_02.rem" is tried next. A name without a dot gets no extension.
    const QString extensao = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    const QString radical = info.path() + QLatin1Char('/') + info.completeBaseName() + QLatin1Char('_');
    // Tries _02 through _99, zero-padded to two digits, and the first free one wins; after 98
    // taken candidates it raises, naming the first path.
    for (int n = 2; n <= 99; ++n) {
        const QString candidato = radical + Texto::IntToStrZero(n, 2) + extensao;
        if (NomeRemessaLivre(candidato, reservado)) return candidato;
    }
    throw EVeloraErro(QStringLiteral("O arquivo de remessa já existe:\r\n") + caminho);
}

void TVzBoleto::ChecarRemessa() const {
    // An empty list raises before the beneficiary is checked, so that is the error reported when
    // both apply.
    if (FListadeBoletos.Count() == 0) throw EVeloraErro(QStringLiteral("Lista de Boletos está vazia"));
    ChecarDadosObrigatorios();
}

QString TVzBoleto::NomeRemessa() const {
    // With no name set the bank computes one. This path passes no reservation callback, so it only
    // avoids existing files.
    return FNomeArqRemessa.isEmpty() ? FBanco.CalcularNomeArquivoRemessa() : NomeArquivoRemessaInformado();
}

QString TVzBoleto::GerarRemessa(int numeroRemessa) {
    // The list and beneficiary are checked and the folder is made before the name is computed, so
    // those errors come first.
    ChecarRemessa();
    CriarPastaRemessa();
    const QString nome = NomeRemessa();
    // An empty name writes nothing and is returned as is.
    if (nome.isEmpty()) return nome;
    // Finalizar runs only after PrepararRemessa has written and flushed the whole content.
    PrepararRemessa(numeroRemessa, nome)->Finalizar();
    return nome;
}

void TVzBoleto::CriarPastaRemessa() const {
    const QString pasta = PastaRemessa();
    // mkpath also succeeds for an existing folder; isDir rejects a path that exists as something
    // else.
    if (!QDir().mkpath(pasta) || !QFileInfo(pasta).isDir())
        throw EVeloraErro(QStringLiteral("Diretório inválido:\r\n") + pasta);
}

std::unique_ptr<TArquivoAtomico> TVzBoleto::PrepararRemessa(int numeroRemessa, const QString& destino,
                                                            const QString& temporario) {
    // Repeated here because PrepararRemessa is public and may be called without GerarRemessa.
    ChecarRemessa();
    CriarPastaRemessa();
    auto arquivo = std::make_unique<TArquivoAtomico>(destino, temporario);
    EscreverRemessa(numeroRemessa, arquivo->Dispositivo());
    // Reached only when every record was written without raising.
    arquivo->Preparar();
    return arquivo;
}

QString TVzBoleto::GerarRemessaStream(int numeroRemessa, QIODevice& destino) {
    ChecarRemessa();
    // The name is computed before writing, so a naming error raises before any byte reaches the
    // device. No folder is created, since nothing is written there.
    const QString nome = NomeRemessa();
    EscreverRemessa(numeroRemessa, destino);
    return nome;
}

// While title i is written, the next one's texts and the one after's memory are on their way to the
// processor's cache: each title's data is read once, from memory, and waiting for it took about as long
// as building the records.
void TVzBoleto::AnteciparTitulos(int i) const {
    // The bounds checks keep both look-aheads inside the list, so the last two titles get fewer of
    // them.
    if (i + 2 < FListadeBoletos.Count()) FListadeBoletos[i + 2].AnteciparMemoria();
    if (i + 1 < FListadeBoletos.Count()) FListadeBoletos[i + 1].AnteciparTextos();
}

void TVzBoleto::EscreverRemessa(int numeroRemessa, QIODevice& destino) {
    // Each record goes to the device as it is built: the file is never held whole in memory.
    TRemessaCNAB remessa(destino, FRemoveAcentosArqRemessa);
    // Any layout other than c240 is written as 400 columns.
    if (FLayoutRemessa == TVzLayoutRemessa::c240) {
        FBanco.GerarRegistroHeader240(numeroRemessa, remessa);
        // Titles go in list order, each after its look-ahead, between one header and one trailer;
        // only the header receives the remittance number.
        for (int i = 0; i < FListadeBoletos.Count(); ++i) {
            AnteciparTitulos(i);
            FBanco.GerarRegistroTransacao240(FListadeBoletos[i], remessa);
        }
        FBanco.GerarRegistroTrailler240(remessa);
    } else {
        FBanco.GerarRegistroHeader400(numeroRemessa, remessa);
        for (int i = 0; i < FListadeBoletos.Count(); ++i) {
            AnteciparTitulos(i);
            FBanco.GerarRegistroTransacao400(FListadeBoletos[i], remessa);
        }
        FBanco.GerarRegistroTrailler400(remessa);
    }
    // Runs after the trailer; a raise in any record skips it.
    remessa.Concluir();
}
