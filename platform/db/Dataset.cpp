/*
 * Holds a query's rows as one flat list of values, FieldCount values per row, and tracks the
 * current row, the Bof/Eof flags and a state for navigation and editing. Rows are read all at
 * once, or, when PacketRecords is positive and no transaction is open, fetched in packets from a
 * cursor as navigation, Locate and Append need them, with the record filter applied as they
 * arrive. Edit and Append work on a buffer kept beside a copy of the values read. Post turns the
 * difference into an INSERT or UPDATE with RETURNING, and Delete issues a DELETE by key.
 * GravarJuntos groups several saves in one transaction.
 */
#include "Dataset.h"

#include "AvisoGravacao.h"

#include "platform/core/Excecoes.h"

#include <algorithm>
#include <utility>

namespace {
const QVariant Nulo;

// Quotes a name as a delimited identifier and doubles any inner quote, so case is kept and
// reserved words pass: my"col becomes "my""col".
QString Identificador(const QString& nome) {
    QString n = nome;
    n.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + n + QLatin1Char('"');
}

bool Vazio(const QVariant& v) {
    return !v.isValid() || v.isNull();
}
// Two empty values are equal whatever their types, and an empty value never equals a filled one.
// Otherwise QVariant comparison decides.
bool Iguais(const QVariant& a, const QVariant& b) {
    if (Vazio(a) || Vazio(b)) return Vazio(a) == Vazio(b);
    return a == b;
}
// A value read compares exactly with the column it came from, blobs whole, except times: the server keeps
// tenths of a millisecond that the record does not.
bool ComparavelAoLido(FieldType tipo) {
    // Unknown is excluded too, so a column of that type is written without the check against the
    // value read.
    return tipo != FieldType::Time && tipo != FieldType::DateTime && tipo != FieldType::Unknown;
}

// While records are written together, the screens hear of their tables only once the transaction commits:
// a list read meanwhile would show rows that a failure then undoes.
int GGravandoJuntos = 0;
// Lists the tables saved while GGravandoJuntos is above zero, each kept once regardless of case.
// GravarJuntos emits them after the outermost commit, or drops them on failure.
QStringList GTabelasGravadas;
void AvisarGravacao(const QString& tabela) {
    if (GGravandoJuntos == 0)
        emit AvisoGravacao::Instancia().TabelaGravada(tabela);
    else if (!GTabelasGravadas.contains(tabela, Qt::CaseInsensitive))
        GTabelasGravadas << tabela;
}
} // namespace

// The connection may be null, in which case Open and ExecSQL throw.
Dataset::Dataset(Connection* conexao, QObject* parent) : QObject(parent), FConexao(conexao) {}
Dataset::~Dataset() = default;

// Closing first keeps the loaded rows from outliving the statement they came from.
void Dataset::SetSQL(const QString& sql) {
    if (Active()) Close();
    FSql = sql;
}

void Dataset::SetState(DatasetState e) {
    if (FEstado == e) return;
    FEstado = e;
    emit StateChanged();
}

// Returns at once when already active, so reopening needs Close first. FMemoria is cleared because
// query rows are not an in-memory set, and Refresh and SetFiltered reload them.
void Dataset::Open() {
    if (Active()) return;
    if (!FConexao) throw EVeloraErro(QStringLiteral("Conjunto de dados sem conexão."));
    Disparar(BeforeOpen);
    FMemoria = false;
    Carregar();
    SetState(DatasetState::Browse);
    emit DataChanged();
    Disparar(AfterOpen);
    Disparar(AfterScroll);
}

// Fields that match by position in both name and type are kept, so their settings (Visible,
// DisplayLabel, Required, OnChange) and any pointers to them survive a refresh. Any difference
// rebuilds every field.
void Dataset::DefinirCampos(const std::vector<ColumnInfo>& colunas) {
    bool mesmos = FCampos.size() == colunas.size();
    for (std::size_t i = 0; mesmos && i < colunas.size(); ++i)
        mesmos = FCampos[i]->FieldName() == colunas[i].Nome && FCampos[i]->DataType() == colunas[i].Tipo;
    if (mesmos) return;
    FCampos.clear();
    for (std::size_t i = 0; i < colunas.size(); ++i) {
        const ColumnInfo& c = colunas[i];
        auto f = std::make_unique<Field>(this, int(i), c.Nome, c.Tipo);
        f->Size = c.Tamanho;
        f->Scale = c.Escala;
        f->Origin = c.Campo;
        f->OriginTable = c.Tabela;
        FCampos.push_back(std::move(f));
    }
}

// Packets are used only when PacketRecords is positive and the connection has no open transaction;
// otherwise all rows are read and then filtered. Both paths leave the first row current, set Eof
// only when no row was kept, and leave the record unmodified.
void Dataset::Carregar() {
    LiberarCursor();
    if (PacketRecords > 0 && !FConexao->InTransaction()) {
        std::unique_ptr<Cursor> cursor = FConexao->OpenCursor(FSql, FParams, true);
        DefinirCampos(cursor->Columns());
        FValores.clear();
        FCursor = std::move(cursor);
        // A cursor cannot outlive its attachment: closing the connection ends the fetch.
        FAvisoFechando = connect(FConexao, &Connection::Fechando, this, &Dataset::LiberarCursor);
        FAtual = 0;
        Buscar(PacketRecords);
    } else {
        // Each row is converted straight into the block of values.
        QList<QVariant> valores;
        // Each call grows the list by one row and returns where that row starts. The pointer is
        // taken after the resize because growing may move the block: with 3 columns, the second
        // call returns data() + 3.
        const ResultSet r = FConexao->QueryRows(FSql, FParams, [&valores](int colunas) {
            const qsizetype inicio = valores.size();
            valores.resize(inicio + colunas);
            return valores.data() + inicio;
        });
        DefinirCampos(r.Colunas);
        FValores = std::move(valores);
        Filtrar();
    }
    FAtual = 0;
    FBof = true;
    FEof = IsEmpty();
    FModificado = false;
}

// Also runs on the connection's Fechando signal. Exchanging leaves FAvisoFechando empty, so a
// second call disconnects nothing.
void Dataset::LiberarCursor() {
    FCursor.reset();
    disconnect(std::exchange(FAvisoFechando, {}));
}

// Fetches until n rows have passed the filter or the cursor ends, and returns how many passed. The
// cursor is released when it ends.
int Dataset::Buscar(int n) {
    int aceitas = 0;
    const int colunas = FieldCount();
    while (FCursor && aceitas < n) {
        const qsizetype inicio = FValores.size();
        try {
            if (!FCursor->Next()) {
                LiberarCursor();
                break;
            }
            // The cursor's next row overwrites every value, so they are moved out.
            QVariant* linha = FCursor->Valores();
            FValores.resize(inicio + colunas);
            std::move(linha, linha + colunas, FValores.begin() + inicio);
            // Rows the record filter refuses do not count, so a packet brings rows the grid shows.
            if (Aceita(RecordCount() - 1))
                ++aceitas;
            else
                FValores.resize(inicio);
        } catch (...) {
            // The partial row is dropped and the cursor released before the error propagates, so
            // no later fetch resumes a broken cursor.
            FValores.resize(inicio);
            LiberarCursor();
            throw;
        }
    }
    return aceitas;
}

// Returns the number of rows added. With 50 rows before and 20 added, the views get
// RowsFetched(50, 69). A destructor sends it, so the signal goes out even when Buscar throws.
int Dataset::BuscarLinhas(int n) {
    const int antes = RecordCount();
    // Rows that came before an error stay, and the views hear of them.
    struct Aviso {
        Dataset& ds;
        int antes;
        ~Aviso() {
            if (ds.RecordCount() > antes) emit ds.RowsFetched(antes, ds.RecordCount() - 1);
        }
    } aviso{*this, antes};
    Buscar(n);
    return RecordCount() - antes;
}

void Dataset::BuscarTodas() {
    while (HaLinhasPendentes())
        BuscarLinhas(std::max(PacketRecords, 1000));
}

void Dataset::BuscarAte(int linhas) {
    // Asks for at least the missing rows: with PacketRecords 100, 30 rows held and 250 wanted, it
    // asks for 220.
    while (HaLinhasPendentes() && RecordCount() < linhas)
        BuscarLinhas(std::max(PacketRecords, linhas - RecordCount()));
}

// With no filter active, every row passes. Otherwise FAtual is pointed at the row for the handler,
// and a destructor restores it and clears FFiltrando, so a throwing handler leaves the position
// unchanged.
bool Dataset::Aceita(int linha) {
    if (!FFiltrado || !OnFilterRecord) return true;
    // The handler reads the row through the fields, as if it were the current record.
    struct Restaura {
        Dataset& ds;
        int atual;
        ~Restaura() {
            ds.FFiltrando = false;
            ds.FAtual = atual;
        }
    } restaura{*this, std::exchange(FAtual, linha)};
    FFiltrando = true;
    return OnFilterRecord(*this);
}

// Moves the accepted rows to the front in one pass. Of 4 rows, refusing row 1 moves row 2 to slot
// 1 and row 3 to slot 2, and the list is then cut to 3 rows.
void Dataset::Filtrar() {
    if (!FFiltrado || !OnFilterRecord || FCampos.empty()) return;
    const qsizetype colunas = FieldCount();
    const int total = RecordCount();
    qsizetype mantidos = 0;
    try {
        for (int i = 0; i < total; ++i) {
            if (!Aceita(i)) continue;
            if (mantidos != i) std::move(Linha(i), Linha(i) + colunas, FValores.begin() + mantidos * colunas);
            ++mantidos;
        }
    } catch (...) {
        // A failing filter leaves no half-filtered rows behind.
        FValores.clear();
        FAtual = 0;
        throw;
    }
    FValores.resize(mantidos * colunas);
}

// A query-backed dataset is read again under the new setting, while an in-memory dataset keeps its
// rows as they are.
void Dataset::SetFiltered(bool filtrado) {
    if (FFiltrado == filtrado) return;
    FFiltrado = filtrado;
    if (Active() && !FMemoria) Refresh();
}

// A pending edit is cancelled, never posted, before the rows are dropped.
void Dataset::Close() {
    if (!Active()) return;
    if (FEstado == DatasetState::Edit || FEstado == DatasetState::Insert) Cancel();
    Disparar(BeforeClose);
    LiberarCursor();
    FValores.clear();
    FAtual = 0;
    FBof = FEof = true;
    SetState(DatasetState::Inactive);
    emit DataChanged();
    Disparar(AfterClose);
}

// Runs the statement with the dataset's parameters and returns what the connection reports,
// without touching the rows or the state.
int Dataset::ExecSQL() {
    if (!FConexao) throw EVeloraErro(QStringLiteral("Conjunto de dados sem conexão."));
    return FConexao->ExecSQL(FSql, FParams);
}

// Throws through DescobrirTabela when no table or key can be found. Otherwise it takes the current
// record's key values from the fields whose origin matches KeyFields, reloads, and finds that
// record again. If any key column is missing from the query, the first row stays current.
void Dataset::Refresh() {
    if (!Active() || FMemoria) return;
    ConfirmarEdicao();
    DescobrirTabela();
    QVariantList chave;
    QStringList nomes;
    if (!IsEmpty())
        for (const QString& k : KeyFields)
            for (const auto& f : FCampos)
                if (f->Origin.compare(k, Qt::CaseInsensitive) == 0) {
                    nomes << f->FieldName();
                    chave << f->Value();
                    break;
                }
    const bool temChave = !nomes.isEmpty() && nomes.size() == KeyFields.size();
    Carregar();
    emit DataChanged();
    if (temChave) Locate(nomes.join(QLatin1Char(';')), chave);
    Disparar(AfterScroll);
}

// Only CreateDataSet reads these definitions, in the order they were added.
void Dataset::AddFieldDef(const QString& nome, FieldType tipo, int tamanho) {
    FDefinicoes.push_back({nome, {tipo, tamanho}});
}

// Builds an empty in-memory dataset in Browse from the definitions. Currency fields get scale 4,
// and FMemoria keeps Refresh and SetFiltered from reloading its rows.
void Dataset::CreateDataSet() {
    Close();
    FCampos.clear();
    for (std::size_t i = 0; i < FDefinicoes.size(); ++i) {
        auto f = std::make_unique<Field>(this, int(i), FDefinicoes[i].first, FDefinicoes[i].second.first);
        f->Size = FDefinicoes[i].second.second;
        if (f->DataType() == FieldType::Currency) f->Scale = 4;
        FCampos.push_back(std::move(f));
    }
    FMemoria = true;
    FValores.clear();
    FAtual = 0;
    FBof = FEof = true;
    SetState(DatasetState::Browse);
    emit DataChanged();
}

// Works even when inactive. A pending edit is cancelled first, so the buffer never refers to a
// removed row.
void Dataset::EmptyDataSet() {
    if (FEstado == DatasetState::Edit || FEstado == DatasetState::Insert) Cancel();
    FValores.clear();
    FAtual = 0;
    FBof = FEof = true;
    emit DataChanged();
}

// ---- navigation

void Dataset::ConfirmarEdicao() {
    // Typed changes are posted and an untouched record is cancelled, so moving never silently
    // drops input. A failing Post throws before any move.
    if (FEstado == DatasetState::Edit || FEstado == DatasetState::Insert) {
        if (FModificado)
            Post();
        else
            Cancel();
    }
}

// Clamps the target into the loaded rows: with 5 rows, 9 becomes 4, and an empty dataset stays at
// 0. Setting Bof and Eof is left to each caller.
void Dataset::Mover(int destino) {
    if (!Active()) throw EVeloraErro(QStringLiteral("Conjunto de dados fechado."));
    ConfirmarEdicao();
    Disparar(BeforeScroll);
    FAtual = std::clamp(destino, 0, std::max(0, RecordCount() - 1));
    emit Scrolled();
    Disparar(AfterScroll);
}

void Dataset::First() {
    Mover(0);
    FBof = true;
    FEof = IsEmpty();
}

void Dataset::Last() {
    // Every pending row is fetched first, so the row reached is the real last one.
    if (Active()) BuscarTodas();
    Mover(RecordCount() - 1);
    FEof = true;
    FBof = IsEmpty();
}

void Dataset::Next() {
    // On the last loaded row, one more row is fetched if there is one: FAtual 9 with 10 rows asks
    // for 11.
    if (FAtual >= RecordCount() - 1 && Active()) BuscarAte(FAtual + 2);
    // If there is still no next row, the edit is settled and Eof set without moving, so no scroll
    // events fire.
    if (FAtual >= RecordCount() - 1) {
        ConfirmarEdicao();
        FEof = true;
        return;
    }
    Mover(FAtual + 1);
    FBof = false;
    FEof = false;
}

void Dataset::Prior() {
    if (FAtual <= 0) {
        ConfirmarEdicao();
        FBof = true;
        return;
    }
    Mover(FAtual - 1);
    FBof = false;
    FEof = false;
}

// Steps one record at a time and stops early at either end. An n of 0 does nothing.
void Dataset::MoveBy(int n) {
    if (n > 0)
        while (n-- > 0 && !FEof)
            Next();
    else
        while (n++ < 0 && !FBof)
            Prior();
}

// n counts from 1, so SetRecNo(1) makes row 0 current. A value past the end lands on the last row.
void Dataset::SetRecNo(int n) {
    if (Active()) BuscarAte(n);
    Mover(n - 1);
    FBof = FAtual == 0;
    FEof = IsEmpty();
}

// Field names are separated by semicolons, and each value is converted to its field's type before
// comparing. Rows are fetched as the scan reaches them, so an early match needs no further fetch.
// Case is ignored only when semCaixa is set and both sides are strings.
bool Dataset::Locate(const QString& campos, const QVariantList& valores, bool semCaixa) {
    const QStringList nomes = campos.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    if (nomes.size() != valores.size())
        throw EVeloraErro(QStringLiteral("Locate: número de campos e valores difere."));
    std::vector<int> indices;
    std::vector<QVariant> alvo;
    for (int i = 0; i < nomes.size(); ++i) {
        Field& f = FieldByName(nomes.at(i).trimmed());
        indices.push_back(f.Index());
        alvo.push_back(ConverterValor(valores.at(i), f.DataType(), f.FieldName()));
    }
    for (int linha = 0;; ++linha) {
        BuscarAte(linha + 1);
        if (linha >= RecordCount()) break;
        bool ok = true;
        for (std::size_t k = 0; ok && k < indices.size(); ++k) {
            const QVariant& v = Linha(linha)[indices[k]];
            if (semCaixa && v.metaType().id() == QMetaType::QString &&
                alvo[k].metaType().id() == QMetaType::QString)
                ok = v.toString().compare(alvo[k].toString(), Qt::CaseInsensitive) == 0;
            else
                ok = Iguais(v, alvo[k]);
        }
        if (ok) {
            Mover(linha);
            FBof = linha == 0;
            FEof = false;
            return true;
        }
    }
    return false;
}

// ---- fields

Field* Dataset::FindField(const QString& nome) const {
    // The match is case-insensitive, and the first field with that name wins.
    for (const auto& f : FCampos)
        if (f->FieldName().compare(nome, Qt::CaseInsensitive) == 0) return f.get();
    return nullptr;
}

Field& Dataset::FieldByName(const QString& nome) const {
    if (Field* f = FindField(nome)) return *f;
    throw EVeloraErro(QStringLiteral("Campo '%1' não encontrado.").arg(nome));
}

QVariant Dataset::ValorLido(const QString& nome) const {
    const Field& campo = FieldByName(nome);
    // During Edit, when Edit's copy exists, this returns the value as read rather than the value
    // typed.
    if (FEstado == DatasetState::Edit && FOriginal.size() == FieldCount()) return FOriginal.at(campo.Index());
    return campo.Value();
}

// Hides every field, then shows the named ones with their titles. A name that is not found throws
// from FieldByName.
void Dataset::ExibirSomente(std::initializer_list<std::pair<const char*, const char*>> colunas) {
    for (const auto& f : FCampos)
        f->Visible = false;
    for (const auto& [campo, titulo] : colunas) {
        Field& f = FieldByName(QString::fromUtf8(campo));
        f.Visible = true;
        f.DisplayLabel = QString::fromUtf8(titulo);
    }
    // Grids already showing the dataset (it is called from AfterOpen) take the new columns.
    emit DataChanged();
}

QStringList Dataset::FieldNames() const {
    QStringList r;
    for (const auto& f : FCampos)
        r << f->FieldName();
    return r;
}

const QVariant& Dataset::NuloCompartilhado() {
    return Nulo;
}

// Reads in view coordinates. While inserting, the new record appears at FLinhaInsercao and later
// rows shift down one: with the insert at 3, row 3 reads the buffer and row 5 reads stored row 4.
// In Edit, the current row reads the buffer. Out-of-range cells give an invalid value.
QVariant Dataset::ValueAt(int linha, int coluna) const {
    if (FEstado == DatasetState::Insert && linha == FLinhaInsercao) return FBuffer.at(coluna);
    if (FEstado == DatasetState::Insert && linha > FLinhaInsercao) --linha;
    if (FEstado == DatasetState::Edit && linha == FAtual) return FBuffer.at(coluna);
    if (linha < 0 || linha >= RecordCount() || coluna < 0 || coluna >= FieldCount()) return {};
    return Linha(linha)[coluna];
}

void Dataset::DefinirValor(int coluna, const QVariant& valor) {
    if (FEstado != DatasetState::Edit && FEstado != DatasetState::Insert)
        throw EVeloraErro(QStringLiteral("O registro não está em edição."));
    Field& f = *FCampos.at(std::size_t(coluna));
    if (f.ReadOnly)
        throw EVeloraErro(QStringLiteral("O campo '%1' não pode ser alterado.").arg(f.FieldName()));
    // An equal value of the same type changes nothing, so no OnChange fires and the record is not
    // marked modified. An equal value of a different type is stored.
    if (Iguais(FBuffer[coluna], valor) && FBuffer[coluna].metaType() == valor.metaType()) return;
    FBuffer[coluna] = valor;
    FModificado = true;
    if (f.OnChange) f.OnChange(f);
    emit RecordChanged(coluna);
}

// ---- editing

void Dataset::Append() {
    if (!Active()) throw EVeloraErro(QStringLiteral("Conjunto de dados fechado."));
    ConfirmarEdicao();
    // The new record goes after the last one, so the rest is fetched first.
    BuscarTodas();
    Disparar(BeforeInsert);
    // A row of empty values, with FOriginal equal to it, placed after the last stored row.
    FBuffer = QVector<QVariant>(FieldCount());
    FOriginal = FBuffer;
    FLinhaInsercao = RecordCount();
    SetState(DatasetState::Insert);
    emit DataChanged();
    try {
        Disparar(OnNewRecord);
    } catch (...) {
        Cancel();
        throw;
    }
    // Defaults set for a new record do not make it worth saving by themselves.
    FModificado = false;
    emit RecordChanged(-1);
    Disparar(AfterInsert);
}

void Dataset::Edit() {
    // If already editing, there is nothing to do. An empty dataset starts an insert instead of an
    // edit.
    if (FEstado == DatasetState::Edit || FEstado == DatasetState::Insert) return;
    if (!Active()) throw EVeloraErro(QStringLiteral("Conjunto de dados fechado."));
    if (IsEmpty()) {
        Append();
        return;
    }
    Disparar(BeforeEdit);
    // The buffer and FOriginal both start as copies of the current row, and Post writes only the
    // columns where they differ.
    FBuffer = QVector<QVariant>(Linha(FAtual), Linha(FAtual) + FieldCount());
    FOriginal = FBuffer;
    FModificado = false;
    SetState(DatasetState::Edit);
    Disparar(AfterEdit);
}

// When UpdateTable is unset, it takes the first field's origin table; when KeyFields is empty, it
// asks the connection for that table's primary key. Both stay set for later calls.
void Dataset::DescobrirTabela() {
    if (UpdateTable.isEmpty())
        for (const auto& f : FCampos)
            if (!f->OriginTable.isEmpty()) {
                UpdateTable = f->OriginTable;
                break;
            }
    if (UpdateTable.isEmpty()) throw EVeloraErro(QStringLiteral("Não há tabela para gravar este registro."));
    if (KeyFields.isEmpty()) KeyFields = FConexao->PrimaryKey(UpdateTable);
    if (KeyFields.isEmpty())
        throw EVeloraErro(
            QStringLiteral("A tabela %1 não tem chave para gravar o registro.").arg(UpdateTable));
}

void Dataset::Post() {
    if (FEstado != DatasetState::Edit && FEstado != DatasetState::Insert) return;
    ExecutarEscritasPendentes(this);
    // Checked again after ExecutarEscritasPendentes, so nothing more happens if the record is no
    // longer in edit or insert by then.
    if (FEstado != DatasetState::Edit && FEstado != DatasetState::Insert) return;
    Disparar(BeforePost);
    // Required fields and text lengths are checked before any SQL is sent, and each error names
    // the field by its label.
    for (const auto& f : FCampos) {
        const QString rotulo = f->DisplayLabel.isEmpty() ? f->FieldName() : f->DisplayLabel;
        const QVariant& valor = FBuffer[f->Index()];
        if (f->Required && Vazio(valor))
            throw EVeloraErro(QStringLiteral("O campo '%1' deve ser preenchido.").arg(rotulo));
        // Checked here too, so that the message names the field the user typed in.
        if (f->DataType() == FieldType::String && f->Size > 0 && !Vazio(valor))
            ETextoLongo::Conferir(rotulo, f->Size, valor);
    }

    // Without TemBanco(), no SQL is sent and the buffer is only stored in the rows.
    if (TemBanco()) {
        DescobrirTabela();
        // Only fields read from UpdateTable that have an origin column are written or returned;
        // columns of joined tables never are.
        auto daTabela = [this](const Field& f) {
            return !f.Origin.isEmpty() && f.OriginTable.compare(UpdateTable, Qt::CaseInsensitive) == 0;
        };
        auto campoDaChave = [&](const QString& coluna) -> const Field& {
            for (const auto& f : FCampos)
                if (daTabela(*f) && f->Origin.compare(coluna, Qt::CaseInsensitive) == 0) return *f;
            throw EVeloraErro(
                QStringLiteral("A chave %1 da tabela %2 não está na consulta.").arg(coluna, UpdateTable));
        };
        Params p;
        QStringList retorno;
        std::vector<int> indicesRetorno;
        // Every column of the table comes back through RETURNING in this order, and indicesRetorno
        // maps each one to its field.
        for (const auto& f : FCampos)
            if (daTabela(*f)) {
                retorno << Identificador(f->Origin);
                indicesRetorno.push_back(f->Index());
            }
        QString sql;
        if (FEstado == DatasetState::Insert) {
            QStringList colunas, valores;
            for (const auto& f : FCampos) {
                // Empty values are left out so the column default applies. An empty ID with NOME
                // "Ana" gives INSERT INTO "T" ("NOME") VALUES (:P0), and a record with nothing
                // filled gives DEFAULT VALUES.
                if (!daTabela(*f) || Vazio(FBuffer[f->Index()])) continue;
                const QString nome = QStringLiteral("P%1").arg(colunas.size());
                colunas << Identificador(f->Origin);
                valores << QLatin1Char(':') + nome;
                p.ParamByName(nome).SetValue(FBuffer[f->Index()]);
            }
            sql = colunas.isEmpty()
                      ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(Identificador(UpdateTable))
                      : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(Identificador(UpdateTable), colunas.join(QLatin1String(", ")),
                                 valores.join(QLatin1String(", ")));
        } else {
            // Only the columns changed are written, and each only where the row still holds what was read
            // (or already holds what is written): what another user saved since is never replaced unseen.
            QStringList atribuicoes, conferidas;
            for (const auto& f : FCampos) {
                // For example, NOME changed from "Ana" to "Bia" with key ID 7 gives UPDATE "T" SET
                // "NOME" = :P0 WHERE "ID" = :K0 AND ("NOME" IS NOT DISTINCT FROM :L0 OR "NOME" IS
                // NOT DISTINCT FROM :P0), with K0 = 7, L0 = "Ana" and P0 = "Bia".
                if (!daTabela(*f) || Iguais(FBuffer[f->Index()], FOriginal[f->Index()])) continue;
                const QString nome = QStringLiteral("P%1").arg(atribuicoes.size());
                const QString coluna = Identificador(f->Origin);
                atribuicoes << coluna + QStringLiteral(" = :") + nome;
                p.ParamByName(nome).SetValue(FBuffer[f->Index()]);
                if (!ComparavelAoLido(f->DataType())) continue;
                const QString lido = QStringLiteral("L%1").arg(conferidas.size());
                conferidas << QStringLiteral("(%1 IS NOT DISTINCT FROM :%2 OR %1 IS NOT DISTINCT FROM :%3)")
                                  .arg(coluna, lido, nome);
                p.ParamByName(lido).SetValue(FOriginal[f->Index()]);
            }
            // If no column changed, no SQL is sent, but the record still returns to Browse.
            if (!atribuicoes.isEmpty()) {
                QStringList condicoes;
                for (const QString& k : KeyFields) {
                    const Field& f = campoDaChave(k);
                    const QString nome = QStringLiteral("K%1").arg(condicoes.size());
                    condicoes << Identificador(f.Origin) + QStringLiteral(" = :") + nome;
                    // Keys are bound from the values read, so a record whose key was edited is
                    // still found by its old key.
                    p.ParamByName(nome).SetValue(FOriginal[f.Index()]);
                }
                condicoes << conferidas;
                sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                          .arg(Identificador(UpdateTable), atribuicoes.join(QLatin1String(", ")),
                               condicoes.join(QLatin1String(" AND ")));
            }
        }
        if (!sql.isEmpty()) {
            sql += QStringLiteral(" RETURNING ") + retorno.join(QLatin1String(", "));
            const ResultSet r = FConexao->Query(sql, p);
            // If no row was touched, the key or a checked column no longer matched. The record
            // stays in edit because the throw comes before any state change.
            if (r.LinhasAfetadas == 0 || r.Linhas.empty()) throw ERegistroAlterado(UpdateTable);
            // Values set by the database (generated keys, defaults, triggers) come back into the record.
            for (std::size_t i = 0; i < indicesRetorno.size(); ++i)
                FBuffer[indicesRetorno[i]] = r.Linhas.front().at(int(i));
            AvisarGravacao(UpdateTable);
        }
    }

    if (FEstado == DatasetState::Insert) {
        // The row is inserted at FLinhaInsercao, which Append set to the row count after fetching
        // everything, so it goes at the end.
        const qsizetype inicio = qsizetype(FLinhaInsercao) * FieldCount();
        FValores.insert(inicio, FieldCount(), QVariant());
        std::copy(FBuffer.cbegin(), FBuffer.cend(), FValores.begin() + inicio);
        FAtual = FLinhaInsercao;
    } else {
        std::copy(FBuffer.cbegin(), FBuffer.cend(), Linha(FAtual));
    }
    FLinhaInsercao = -1;
    FModificado = false;
    FEof = FBof = false;
    SetState(DatasetState::Browse);
    emit DataChanged();
    Disparar(AfterPost);
}

Dataset::TSituacao Dataset::Situacao() const {
    return {FEstado, FValores, FBuffer, FOriginal, FAtual, FLinhaInsercao, FEof, FBof, FModificado};
}

// Restores a snapshot and tells the views to redraw the rows and the record.
void Dataset::Retomar(const TSituacao& s) {
    FValores = s.Valores;
    FBuffer = s.Buffer;
    FOriginal = s.Original;
    FAtual = s.Atual;
    FLinhaInsercao = s.LinhaInsercao;
    FEof = s.Eof;
    FBof = s.Bof;
    FModificado = s.Modificado;
    SetState(s.Estado);
    emit DataChanged();
    emit RecordChanged(-1);
}

// Opens the transaction on the first dataset's connection. On failure, the nesting count drops,
// the outermost call forgets the collected tables, every listed dataset is restored to its
// snapshot (undoing rows Post stored), and the error propagates. On success, only the outermost
// call emits TabelaGravada, once per table.
void Dataset::GravarJuntos(std::initializer_list<Dataset*> conjuntos, const std::function<void()>& gravar) {
    if (conjuntos.size() == 0 || !(*conjuntos.begin())->FConexao)
        throw EVeloraErro(QStringLiteral("Conjunto de dados sem conexão."));
    std::vector<std::pair<Dataset*, TSituacao>> antes;
    for (Dataset* ds : conjuntos)
        antes.emplace_back(ds, ds->Situacao());
    // Inside another one, the outer commit tells the screens.
    const bool externo = GGravandoJuntos == 0;
    ++GGravandoJuntos;
    try {
        Transaction t(*(*conjuntos.begin())->FConexao);
        gravar();
        t.Commit();
    } catch (...) {
        --GGravandoJuntos;
        if (externo) GTabelasGravadas.clear();
        for (const auto& [ds, situacao] : antes)
            ds->Retomar(situacao);
        throw;
    }
    --GGravandoJuntos;
    if (!externo) return;
    for (const QString& tabela : std::exchange(GTabelasGravadas, {}))
        emit AvisoGravacao::Instancia().TabelaGravada(tabela);
}

// Only the buffer is discarded, because the edit never touched the stored rows.
void Dataset::Cancel() {
    if (FEstado != DatasetState::Edit && FEstado != DatasetState::Insert) return;
    Disparar(BeforeCancel);
    FBuffer.clear();
    FOriginal.clear();
    FLinhaInsercao = -1;
    FModificado = false;
    SetState(DatasetState::Browse);
    emit DataChanged();
    Disparar(AfterCancel);
}

void Dataset::Delete() {
    // An unsaved insert is simply dropped. An edit is cancelled, and then the stored row is
    // deleted.
    if (FEstado == DatasetState::Insert) {
        Cancel();
        return;
    }
    if (FEstado == DatasetState::Edit) Cancel();
    if (!Active() || IsEmpty()) throw EVeloraErro(QStringLiteral("Não há registro para excluir."));
    Disparar(BeforeDelete);
    if (TemBanco()) {
        DescobrirTabela();
        Params p;
        QStringList condicoes;
        for (const QString& k : KeyFields) {
            const Field* alvo = nullptr;
            // If several fields match the key column, the last one is used. The value bound is the
            // stored one, not an edited one.
            for (const auto& f : FCampos)
                if (f->OriginTable.compare(UpdateTable, Qt::CaseInsensitive) == 0 &&
                    f->Origin.compare(k, Qt::CaseInsensitive) == 0)
                    alvo = f.get();
            if (!alvo)
                throw EVeloraErro(
                    QStringLiteral("A chave %1 da tabela %2 não está na consulta.").arg(k, UpdateTable));
            const QString nome = QStringLiteral("K%1").arg(condicoes.size());
            condicoes << Identificador(alvo->Origin) + QStringLiteral(" = :") + nome;
            p.ParamByName(nome).SetValue(Linha(FAtual)[alvo->Index()]);
        }
        FConexao->ExecSQL(QStringLiteral("DELETE FROM %1 WHERE %2")
                              .arg(Identificador(UpdateTable), condicoes.join(QLatin1String(" AND "))),
                          p);
        AvisarGravacao(UpdateTable);
    }
    // Deleting index 4 of 5 rows leaves 4 rows, with FAtual clamped to 3. Any other index keeps
    // FAtual, which now points at the next row.
    FValores.remove(qsizetype(FAtual) * FieldCount(), FieldCount());
    FAtual = std::clamp(FAtual, 0, std::max(0, RecordCount() - 1));
    FEof = IsEmpty();
    FBof = FAtual == 0;
    emit DataChanged();
    Disparar(AfterDelete);
    // The record after it (or before it, or none) is now current: what follows the current record hears of
    // it as of any move, once AfterDelete has dropped what was typed under the one deleted.
    emit Scrolled();
    Disparar(AfterScroll);
}
