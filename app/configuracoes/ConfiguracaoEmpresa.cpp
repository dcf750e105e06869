/*
 * Keeps the company settings as one CONFIG_PARAMETROS row, opened per company in the FParametros
 * dataset that the settings screen binds its controls to. Abrir selects the row by EMPRESA. Sealed
 * secrets and picture paths change only the row in memory, and the trusted-roots folder waits
 * apart in FPastaRaizes. Gravar posts the row, writes the folder to the settings file, reloads the
 * session parameters and hands the NF-e settings to the data module. Cancelar drops both the row
 * edit and the pending folder. Other members read the row for the e-mail test, the certificate
 * summary and the copy into a new company.
 */
#include "ConfiguracaoEmpresa.h"

#include "app/BaseDadosBase.h"
#include "app/DataModules.h"
#include "app/Email.h"
#include "app/InfFile.h"
#include "app/Parametros.h"
#include "app/Segredos.h"

#include "platform/core/Excecoes.h"
#include "platform/crypto/CertificadoA1.h"
#include "platform/crypto/RaizesConfiaveis.h"
#include "platform/db/Dataset.h"
#include "platform/net/ClienteSmtp.h"

#include <QFile>

namespace {

// Columns a new company does not inherit: its key, its certificate and every sealed secret.
const char* const NaoCopiadas[] = {"EMPRESA", "NFE_CERTIFICADO_LOCAL", "NFE_CERTIFICADO_SENHA", "EMAIL_SENHA",
                                   "NFCE_CSC"};

// Case-insensitive, so "empresa" or "Email_Senha" columns are matched too. A matched column is
// cleared in the copy, and CadastrarEmpresa reads EMPRESA back after the post.
bool NaoCopiada(const QString& coluna) {
    for (const char* c : NaoCopiadas)
        if (coluna.compare(QLatin1String(c), Qt::CaseInsensitive) == 0) return true;
    return false;
}

// Runs through OnNewRecord on every row appended to FParametros. The copy made in CadastrarEmpresa
// uses its own dataset and does not get these defaults.
void PadroesNovaLinha(Dataset& d) {
    d.FieldByName(QStringLiteral("ESTOQUENEGATIVO")).SetAsString(QStringLiteral("S"));
    d.FieldByName(QStringLiteral("PED_BAIXAESTOQUE")).SetAsString(QStringLiteral("N"));
    d.FieldByName(QStringLiteral("IDPAIS")).SetAsInteger(1058);
    d.FieldByName(QStringLiteral("NOMEPAIS")).SetAsString(QStringLiteral("BRASIL"));
}

} // namespace

// Any value other than SenhaCertificado maps to EMAIL_SENHA.
QString ColunaSegredo(TConfiguracaoEmpresa::TSegredo s) {
    return s == TConfiguracaoEmpresa::TSegredo::SenhaCertificado ? QStringLiteral("NFE_CERTIFICADO_SENHA")
                                                                 : QStringLiteral("EMAIL_SENHA");
}

TConfiguracaoEmpresa::TConfiguracaoEmpresa(Connection* conexao)
    : FConexao(conexao), FParametros(std::make_unique<Dataset>(conexao)) {
    // Decided once, at construction: the table held no row for any company.
    FNovoCadastro = !ExisteEmitente(conexao);
    FParametros->SetSQL(QStringLiteral("SELECT * FROM CONFIG_PARAMETROS\nWHERE EMPRESA=:EMPRESA"));
    FParametros->OnNewRecord = [](Dataset& d) { PadroesNovaLinha(d); };
    // After each post the parameter follows the row, so that a reopen finds a new row.
    FParametros->AfterPost = [this](Dataset& d) {
        // Example: with the parameter at 1, a row posted with EMPRESA 3 sets FEmpresa to 3 and
        // rebinds the parameter, so the next Open fetches row 3.
        FEmpresa = d.FieldByName(QStringLiteral("EMPRESA")).AsInteger();
        d.ParamByName(QStringLiteral("EMPRESA")).SetAsInteger(FEmpresa);
    };
}

TConfiguracaoEmpresa::~TConfiguracaoEmpresa() = default;

bool TConfiguracaoEmpresa::ExisteEmitente(Connection* conexao) {
    Dataset q(conexao);
    // Looks for any row of any company, not only the session's.
    q.SetSQL(QStringLiteral("SELECT FIRST 1 * FROM CONFIG_PARAMETROS"));
    q.Open();
    return !q.IsEmpty();
}

// The dataset is closed before its parameter changes, then reopened on the new company.
void TConfiguracaoEmpresa::Abrir(int empresa) {
    FEmpresa = empresa;
    FParametros->Close();
    FParametros->ParamByName(QStringLiteral("EMPRESA")).SetAsInteger(empresa);
    FParametros->Open();
}

void TConfiguracaoEmpresa::EditarSeNecessario() {
    // Only Browse switches to Edit. A row already in Edit or Insert is left as it is, so repeated
    // setters do not restart the edit.
    if (FParametros->State() == DatasetState::Browse) FParametros->Edit();
}

TConfiguracaoEmpresa::TEstadoSegredo TConfiguracaoEmpresa::EstadoSegredo(TSegredo s) const {
    // Vazio covers a closed dataset, a missing column and an empty value alike. Ilegivel means the
    // stored text exists but Segredos cannot open it on this seat.
    const Field* f = FParametros->Active() ? FParametros->FindField(ColunaSegredo(s)) : nullptr;
    const QString armazenado = f ? f->AsString() : QString();
    if (armazenado.isEmpty()) return TEstadoSegredo::Vazio;
    return Segredos::Ilegivel(armazenado) ? TEstadoSegredo::Ilegivel : TEstadoSegredo::Definido;
}

bool TConfiguracaoEmpresa::SegredosDeOutraEstacao() const {
    // Returns true as soon as either of the two secrets was sealed elsewhere.
    for (TSegredo s : {TSegredo::SenhaCertificado, TSegredo::SenhaEmail}) {
        const Field* f = FParametros->Active() ? FParametros->FindField(ColunaSegredo(s)) : nullptr;
        if (f && Segredos::DeOutraEstacao(f->AsString())) return true;
    }
    return false;
}

void TConfiguracaoEmpresa::DefinirSegredo(TSegredo s, const QString& valor) {
    // An empty text is a no-op, so an untouched password field keeps the stored secret. For the
    // same reason a secret cannot be cleared through this method.
    if (valor.isEmpty()) return;
    EditarSeNecessario();
    FParametros->FieldByName(ColunaSegredo(s)).SetAsString(Segredos::Selar(valor));
}

QString TConfiguracaoEmpresa::PastaRaizes() const {
    // Once DefinirPastaRaizes has run, its value wins, even when it is empty. Otherwise the
    // settings file is read fresh on each call.
    return FPastaRaizes ? *FPastaRaizes
                        : TInfFile().LerTexto(QLatin1String(RaizesConfiaveis::ChaveIni), QString()).trimmed();
}

void TConfiguracaoEmpresa::DefinirPastaRaizes(const QString& pasta) {
    FPastaRaizes = pasta.trimmed();
}

bool TConfiguracaoEmpresa::PastaRaizesAlterada() const {
    // Typing back the folder already in the file counts as unchanged, because both sides are
    // compared trimmed.
    return FPastaRaizes &&
           *FPastaRaizes !=
               TInfFile().LerTexto(QLatin1String(RaizesConfiaveis::ChaveIni), QString()).trimmed();
}

bool TConfiguracaoEmpresa::Gravar() {
    // While an operation with the authority runs, nothing is posted and the folder stays pending.
    if (!SemOperacaoSefaz()) return false;
    if (FParametros->State() == DatasetState::Edit || FParametros->State() == DatasetState::Insert) {
        FParametros->Post();
        // The session's parameters are reloaded only when something was actually posted.
        CarregarParametros();
    }
    if (PastaRaizesAlterada())
        TInfFile().GravarTexto(QLatin1String(RaizesConfiaveis::ChaveIni), *FPastaRaizes);
    // Cleared on every successful save, so the next PastaRaizes call reads the file again.
    FPastaRaizes.reset();
    AtualizarParametros();
    // Hands the saved NF-e settings to the engine of the data module.
    if (::BaseDados) ::BaseDados->SetCertificados();
    return true;
}

void TConfiguracaoEmpresa::Cancelar() {
    // The secrets sealed into the row are dropped with the rest of the edit.
    FParametros->Cancel();
    FPastaRaizes.reset();
}

int TConfiguracaoEmpresa::CadastrarEmpresa() {
    Dataset nova(FConexao);
    nova.SetSQL(QStringLiteral("SELECT * FROM CONFIG_PARAMETROS WHERE EMPRESA=:EMPRESA"));
    // The dataset is opened bound to EMPRESA 0 so that Append has the table's columns.
    nova.ParamByName(QStringLiteral("EMPRESA")).SetAsInteger(0);
    nova.Open();
    nova.Append();
    // Without a current row, only the cleared columns and the two names are set on the new row.
    const bool temLinha = FParametros->Active() && !FParametros->IsEmpty();
    for (int i = 0; i < nova.FieldCount(); ++i) {
        Field& destino = nova.Fields(i);
        if (NaoCopiada(destino.FieldName())) {
            destino.Clear();
            continue;
        }
        if (!temLinha) continue;
        if (const Field* origem = FParametros->FindField(destino.FieldName()))
            destino.SetValue(origem->Value());
    }
    // Both names are written after the copy, so the new company never keeps the current company's
    // names.
    nova.FieldByName(QStringLiteral("NOME")).SetAsString(QStringLiteral("<Nova Empresa>"));
    nova.FieldByName(QStringLiteral("NOMEFANTASIA")).SetAsString(QStringLiteral("<Nova Empresa>"));
    nova.Post();
    // EMPRESA was cleared before the post, so the value read back is the one the post gave the new
    // row.
    return nova.FieldByName(QStringLiteral("EMPRESA")).AsInteger();
}

TConfiguracaoEmpresa::TTesteEmail TConfiguracaoEmpresa::EnviarEmailTeste(const QString& senhaDigitada) const {
    const auto texto = [&](const char* coluna) {
        const Field* f = FParametros->Active() ? FParametros->FindField(QLatin1String(coluna)) : nullptr;
        return f ? f->AsString().trimmed() : QString();
    };
    const QString usuario = texto("EMAIL_USUARIO");
    const QString empresa = texto("EMAIL");
    TTesteEmail teste;
    // The company's EMAIL is used first and EMAIL_USUARIO as the fallback. Whichever is chosen
    // must contain "@", or nothing is sent.
    teste.Destinatario = empresa.isEmpty() ? usuario : empresa;
    if (!teste.Destinatario.contains(QLatin1Char('@')))
        throw EVeloraErro(QStringLiteral("Informe o e-mail da empresa, que recebe o e-mail de teste."));

    TClienteSmtp smtp;
    smtp.Servidor = texto("EMAIL_SMTPHOST");
    // A port that is empty, not a number, or not above zero falls back to 465. Both the security
    // choice and the connection use the resulting port.
    smtp.Porta = texto("EMAIL_SMTPPORTA").toInt() > 0 ? texto("EMAIL_SMTPPORTA").toInt() : 465;
    smtp.Seguranca = TClienteSmtp::SegurancaDaOpcao(SslTlsLigado(texto("EMAIL_SSLTSL")), smtp.Porta);
    smtp.Usuario = usuario;
    // A typed password is used as it is. Otherwise the stored sealed one is opened, and it never
    // leaves this method.
    smtp.Senha = senhaDigitada.isEmpty() ? Segredos::Abrir(texto("EMAIL_SENHA")) : senhaDigitada;
    smtp.ArquivoCA = TInfFile().LerTexto(QStringLiteral("CASMTP"), QString());

    TMensagemEmail m;
    // A user name without "@" cannot act as the sender, so the message comes from the recipient's
    // own address.
    m.Remetente = usuario.contains(QLatin1Char('@')) ? usuario : teste.Destinatario;
    m.NomeRemetente = texto("EMAIL_NOME");
    m.Para = {teste.Destinatario};
    m.Assunto = QStringLiteral("E-mail de teste");
    m.Corpo = QStringLiteral("Mensagem de teste das configurações de e-mail do sistema.");
    smtp.Enviar(m);
    return teste;
}

TResumoCertificado TConfiguracaoEmpresa::LerCertificado(const QString& arquivo,
                                                        const QString& senhaDigitada) const {
    QFile f(arquivo);
    // A blank path and a file that fails to open both raise the same error, which quotes the path.
    if (arquivo.trimmed().isEmpty() || !f.open(QIODevice::ReadOnly))
        throw EVeloraErro(QStringLiteral("Arquivo do certificado não encontrado: %1").arg(arquivo));
    QString senha = senhaDigitada;
    // FieldByName here needs the dataset open. The stored password is unsealed only when none was
    // typed.
    if (senha.isEmpty())
        senha =
            Segredos::Abrir(FParametros->FieldByName(ColunaSegredo(TSegredo::SenhaCertificado)).AsString());
    // The whole PFX is read into memory, and the password is passed as UTF-8 bytes.
    const TCertificadoA1 c = TCertificadoA1::LerPKCS12(f.readAll(), senha.toUtf8());
    return {c.Assunto(), c.CNPJ(), c.NumeroSerie(), c.ValidoDe(), c.ValidoAte()};
}

void TConfiguracaoEmpresa::DefinirImagem(const QString& coluna, const QString& arquivo) {
    // Not posted: a post would write every value typed with the picture (the NF-e counter included), out of
    // the reach of "Cancelar e Sair".
    EditarSeNecessario();
    FParametros->FieldByName(coluna).SetAsString(arquivo);
}

bool TConfiguracaoEmpresa::FecharEncerra() const {
    // On a first run this is true even after a row was saved, because FNovoCadastro never changes
    // after construction.
    return !ExisteEmitente(FConexao) || FNovoCadastro;
}
