#pragma once

#include "Connection.h"
#include "Field.h"
#include "Params.h"

#include <QObject>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

enum class DatasetState { Inactive, Browse, Edit, Insert };

// A result held in memory with a current record, edited one record at a time. Open runs the SELECT
// with its bound parameters and fetches every row (with PacketRecords, the first ones); Post writes the
// record back with an INSERT, UPDATE or DELETE built from the key fields, every value bound, inside the
// connection's explicit transaction or one of its own. An UPDATE writes the columns changed, where the row
// still holds the values read for them: one another user changed since raises ERegistroAlterado, and the
// record stays in edit. Without a connection (CreateDataSet) it is a memory table.
//
// Event handlers may stop an operation by raising (Abort() for a silent stop); the operation then
// leaves the data as it was.
class Dataset : public QObject {
    Q_OBJECT
public:
    using Evento = std::function<void(Dataset&)>;

    explicit Dataset(Connection* conexao = nullptr, QObject* parent = nullptr);
    ~Dataset() override;

    Connection* GetConnection() const { return FConexao; }
    void SetConnection(Connection* c) { FConexao = c; }
    const QString& SQL() const { return FSql; }
    void SetSQL(const QString& sql);
    Params& GetParams() { return FParams; }
    Param& ParamByName(const QString& nome) { return FParams.ParamByName(nome); }

    // The table that Post writes, and its key; taken from the query and the table's primary key
    // when not set.
    QString UpdateTable;
    QStringList KeyFields;
    // Rows fetched at a time (after the record filter); 0 or less fetches every row at Open. With a positive
    // value Open fetches the first packet and keeps the statement open, in a read-only transaction of its
    // own: the rest comes as a grid scrolls or as navigation passes the last row fetched, and Last, Locate
    // and Append fetch what is left first. Inside the connection's explicit transaction every row is fetched
    // at once (the statement would not survive its commit).
    int PacketRecords = 0;

    void Open();
    void Close();
    bool Active() const { return FEstado != DatasetState::Inactive; }
    void SetActive(bool a) { a ? Open() : Close(); }
    // Runs the statement, rows or not; returns the rows affected.
    int ExecSQL();
    // Reopens, keeping the current record by its key when it still exists.
    void Refresh();

    // A record filter: the records it refuses are left out when the rows are read (Open, Refresh),
    // while Filtered is on. The handler reads the record through the fields; an empty handler accepts
    // every record. Switching Filtered on an open query reads its rows again.
    std::function<bool(Dataset&)> OnFilterRecord;
    bool Filtered() const { return FFiltrado; }
    void SetFiltered(bool filtrado);

    // Memory table.
    void AddFieldDef(const QString& nome, FieldType tipo, int tamanho = 0);
    void CreateDataSet();
    void EmptyDataSet();

    DatasetState State() const { return FEstado; }
    int RecordCount() const { return FCampos.empty() ? 0 : int(FValores.size() / qsizetype(FCampos.size())); }
    int RecNo() const { return IsEmpty() ? 0 : FAtual + 1; } // 1-based, as grids show it
    void SetRecNo(int n);
    bool Eof() const { return FEof; }
    bool Bof() const { return FBof; }
    bool IsEmpty() const { return FValores.empty(); }
    // Rows of the open statement not fetched yet (PacketRecords).
    bool HaLinhasPendentes() const { return FCursor != nullptr; }
    // Fetches up to n more rows; returns how many came.
    int BuscarLinhas(int n);
    void BuscarTodas();
    void First();
    void Last();
    void Next();
    void Prior();
    void MoveBy(int n);
    // Finds the first record whose fields (";"-separated) equal the values; case-insensitive text
    // comparison when asked. Moves there and returns true, or stays and returns false.
    bool Locate(const QString& campos, const QVariantList& valores, bool semCaixa = false);
    bool Locate(const QString& campo, const QVariant& valor, bool semCaixa = false) {
        return Locate(campo, QVariantList{valor}, semCaixa);
    }

    int FieldCount() const { return int(FCampos.size()); }
    Field& Fields(int i) { return *FCampos.at(std::size_t(i)); }
    Field* FindField(const QString& nome) const;
    Field& FieldByName(const QString& nome) const;
    // A field's value as the record was read, before the edit under way; its value when none is.
    QVariant ValorLido(const QString& nome) const;
    QStringList FieldNames() const;
    // Shows the given fields under their captions (field name and caption, UTF-8) and hides the rest.
    void ExibirSomente(std::initializer_list<std::pair<const char*, const char*>> colunas);

    void Append();
    void Insert() { Append(); }
    void Edit();
    void Post();
    // Runs `gravar`, which posts records of these datasets (of one connection), in one transaction: all of
    // it is written or, when anything fails, nothing is, and each dataset is back as it was before, in edit
    // with what was typed; the failure is raised again. The screens hear of the tables written once the
    // transaction commits.
    static void GravarJuntos(std::initializer_list<Dataset*> conjuntos, const std::function<void()>& gravar);
    void Cancel();
    void Delete();
    bool Modified() const { return FModificado; }

    // A value of any record, without moving (grids).
    QVariant ValueAt(int linha, int coluna) const;

    Evento BeforeOpen, AfterOpen, BeforeClose, AfterClose;
    Evento BeforeInsert, AfterInsert, OnNewRecord;
    Evento BeforeEdit, AfterEdit, BeforePost, AfterPost, BeforeCancel, AfterCancel;
    Evento BeforeDelete, AfterDelete, BeforeScroll, AfterScroll;

signals:
    void DataChanged();            // rows added, removed or reloaded
    void RecordChanged(int field); // a value of the current record changed (-1: all of them)
    void StateChanged();
    void Scrolled();                            // another record is current: a move, or a delete
    void RowsFetched(int primeira, int ultima); // rows appended at the end by a fetch

private:
    friend class Field;
    // What GravarJuntos puts back: the rows, the record being edited and where the dataset stands.
    struct TSituacao {
        DatasetState Estado;
        QList<QVariant> Valores;
        QVector<QVariant> Buffer, Original;
        int Atual, LinhaInsercao;
        bool Eof, Bof, Modificado;
    };
    TSituacao Situacao() const;
    void Retomar(const TSituacao& s);
    // Inline: every field read goes through it.
    const QVariant& ValorAtual(int coluna) const {
        // The filter reads the row it is judging, even while the current record is being edited.
        if (FFiltrando) return Linha(FAtual)[coluna];
        if (FEstado == DatasetState::Edit || FEstado == DatasetState::Insert) return FBuffer.at(coluna);
        if (FEstado == DatasetState::Inactive || IsEmpty()) return NuloCompartilhado();
        return Linha(FAtual)[coluna];
    }
    static const QVariant& NuloCompartilhado();
    void DefinirValor(int coluna, const QVariant& valor);
    void Carregar();
    void LiberarCursor();
    int Buscar(int n); // without telling the views; returns the rows the filter kept
    void BuscarAte(int linhas);
    bool Aceita(int linha); // the record filter's verdict on a row
    void Filtrar();
    void DefinirCampos(const std::vector<ColumnInfo>& colunas);
    // The values of a record, one after the other in field order.
    const QVariant* Linha(int linha) const { return FValores.constData() + qsizetype(linha) * FieldCount(); }
    QVariant* Linha(int linha) { return FValores.data() + qsizetype(linha) * FieldCount(); }
    void ConfirmarEdicao();
    void Mover(int destino);
    void Disparar(const Evento& e) {
        if (e) e(*this);
    }
    void DescobrirTabela();
    void SetState(DatasetState e);
    bool TemBanco() const { return FConexao && !FMemoria; }

    Connection* FConexao;
    QString FSql;
    Params FParams;
    bool FMemoria = false;
    std::vector<std::pair<QString, std::pair<FieldType, int>>> FDefinicoes;
    std::vector<std::unique_ptr<Field>> FCampos;
    // Every record's values in one block, record after record (no allocation per record); a QList grows
    // by reallocating the block, without moving the values one by one.
    QList<QVariant> FValores;
    std::unique_ptr<Cursor> FCursor;        // the statement still open while rows are pending
    QMetaObject::Connection FAvisoFechando; // its connection's closing releases it
    QVector<QVariant> FBuffer;              // the record being edited or inserted
    QVector<QVariant> FOriginal;            // the record before the edit
    int FAtual = 0;
    int FLinhaInsercao = -1;
    bool FEof = true;
    bool FBof = true;
    bool FModificado = false;
    bool FFiltrado = false;
    bool FFiltrando = false; // the filter is reading the record FAtual of rows not yet shown
    DatasetState FEstado = DatasetState::Inactive;
};
