/*
 * Wraps a Firebird attachment through its object-oriented API. It opens and closes the attachment,
 * keeps at most one explicit transaction, runs statements with parameters bound from Qt values,
 * and converts results back to QVariant. Executar and OpenCursor share one pipeline: PrepararSql,
 * prepare, MontarEntrada to lay out the input message, DescreverSaida to map the output columns,
 * then fetch into a row buffer and run ConverterLinha. A statement run with no explicit
 * transaction open gets its own, committed on success and rolled back otherwise. An attach can
 * start ahead on a worker thread and be picked up by Open.
 */
#include "Connection.h"

#include "FbCliente.h"

#include "platform/core/Currency.h"
#include "platform/core/Excecoes.h"

#include <ibase.h>

#include <QDateTime>
#include <QHash>

#include <cstring>
#include <exception>
#include <thread>

using namespace Firebird;

namespace fb {

// Both interfaces are fetched once, on first use, and kept for the life of the process. A
// function-local static makes that first call thread-safe.
IMaster* Master() {
    static IMaster* m = fb_get_master_interface();
    return m;
}
IUtil* Util() {
    static IUtil* u = Master()->getUtilInterface();
    return u;
}

// Walks the status vector to collect every GDS code, the first operating-system error and a user
// exception's message. It passes them to LancarErroBanco with the text formatted by Firebird and
// the SQL code.
void Lancar(const FbException& e) {
    char buffer[4096];
    Util()->formatStatus(buffer, sizeof buffer, e.getStatus());
    const ISC_STATUS* v = e.getStatus()->getErrors();
    QList<long> gds;
    int erroSistema = 0;
    // A user exception comes as its number, then texts: its name and the message it was raised with;
    // the place it was raised follows under another code.
    QString recusa;
    bool naExcecao = false;
    // Each cluster is a tag followed by one value, except isc_arg_cstring, which carries a length
    // and a pointer. That is why the step is 3 instead of 2.
    for (const ISC_STATUS* p = v; *p != isc_arg_end;) {
        const ISC_STATUS arg = *p;
        if (arg == isc_arg_gds) {
            gds << long(p[1]);
            // Flagging starts at isc_except and survives only a following isc_random; any other
            // GDS code ends it. Each text inside the exception overwrites recusa, so the last one
            // kept is the message, not the name.
            naExcecao = p[1] == isc_except || (naExcecao && p[1] == isc_random);
        }
        // Only the first operating-system error is kept.
        if (arg == isc_arg_unix && erroSistema == 0) erroSistema = int(p[1]);
        if (naExcecao && arg == isc_arg_string)
            recusa = QString::fromUtf8(reinterpret_cast<const char*>(p[1]));
        if (naExcecao && arg == isc_arg_cstring)
            recusa = QString::fromUtf8(reinterpret_cast<const char*>(p[2]), qsizetype(p[1]));
        p += (arg == isc_arg_cstring) ? 3 : 2;
    }
    LancarErroBanco(QString::fromUtf8(buffer).trimmed(), int(isc_sqlcode(v)), std::move(gds), erroSistema,
                    recusa);
}

// Firebird counts days from 17 Nov 1858 and time in 1/10000 s.
static const QDate BaseData(1858, 11, 17);
// For example, Data(0) is 17 Nov 1858, and IscData(QDate(1858, 11, 18)) is 1.
QDate Data(int isc) {
    return BaseData.addDays(isc);
}
int IscData(const QDate& d) {
    return int(BaseData.daysTo(d));
}
// Dividing by 10 turns tenths of a millisecond into milliseconds and drops the rest. For example,
// 36000000 (one hour) gives 3600000 ms.
QTime Hora(unsigned isc) {
    return QTime::fromMSecsSinceStartOfDay(int(isc / 10));
}
unsigned IscHora(const QTime& t) {
    return unsigned(t.msecsSinceStartOfDay()) * 10;
}

// If rollback throws, the object is released anyway, so no reference is left behind. Being
// noexcept, it can be called from destructors.
void Desfazer(ITransaction* t) noexcept {
    if (!t) return;
    try {
        Status st;
        t->rollback(&st); // releases the object when it succeeds
    } catch (...) {
        t->release();
    }
}

} // namespace fb

namespace {

// memcpy reads or writes a value at any offset of a message buffer, free of alignment and aliasing
// rules.
template <typename T> T Ler(const unsigned char* p) {
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
template <typename T> void Gravar(unsigned char* p, T v) {
    std::memcpy(p, &v, sizeof v);
}

using fb::Ref;

// Reads segments of up to 32768 bytes until getSegment returns neither OK nor SEGMENT. SEGMENT
// means a longer segment continues, and its part is still appended. close releases the interface,
// so Esquecer keeps Ref from releasing it again.
QByteArray LerBlob(IAttachment* att, ITransaction* tra, ISC_QUAD id) {
    fb::Status st;
    Ref<IBlob> blob(att->openBlob(&st, tra, &id, 0, nullptr));
    QByteArray dados;
    char buf[32768];
    for (;;) {
        unsigned lidos = 0;
        const int r = blob->getSegment(&st, sizeof buf, buf, &lidos);
        if (r != IStatus::RESULT_OK && r != IStatus::RESULT_SEGMENT) break;
        dados.append(buf, int(lidos));
    }
    blob->close(&st);
    blob.Esquecer();
    return dados;
}

// Writes pieces of at most 32768 bytes; for example, 70000 bytes go as 32768, 32768 and 4464. An
// empty array writes no segment and still returns the new blob's id.
ISC_QUAD CriarBlob(IAttachment* att, ITransaction* tra, const QByteArray& dados) {
    fb::Status st;
    ISC_QUAD id{};
    Ref<IBlob> blob(att->createBlob(&st, tra, &id, 0, nullptr));
    for (qsizetype pos = 0; pos < dados.size(); pos += 32768) {
        const qsizetype n = std::min<qsizetype>(32768, dados.size() - pos);
        blob->putSegment(&st, unsigned(n), dados.constData() + pos);
    }
    blob->close(&st);
    blob.Esquecer();
    return id;
}

// A negative scale turns any exact integer into Currency. Text in character set 1 is treated as
// bytes. Blob subtype 1 is Memo, and other subtypes are Blob.
FieldType TipoDe(unsigned tipo, int escala, int subTipo, unsigned charset) {
    switch (tipo) {
    case SQL_VARYING:
    case SQL_TEXT:
        return charset == 1 ? FieldType::Blob : FieldType::String;
    case SQL_SHORT:
    case SQL_LONG:
        return escala < 0 ? FieldType::Currency : FieldType::Integer;
    case SQL_INT64:
        return escala < 0 ? FieldType::Currency : FieldType::LargeInt;
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        return FieldType::Float;
    case SQL_TYPE_DATE:
        return FieldType::Date;
    case SQL_TYPE_TIME:
        return FieldType::Time;
    case SQL_TIMESTAMP:
        return FieldType::DateTime;
    case SQL_BOOLEAN:
        return FieldType::Boolean;
    case SQL_BLOB:
        return subTipo == 1 ? FieldType::Memo : FieldType::Blob;
    default:
        return FieldType::Unknown;
    }
}

// An exact numeric with more than four decimals does not fit Currency without loss: it travels as double.
QVariant Escalado(qint64 bruto, int escala) {
    // Example: raw 12345 at scale -2 gives f = 100 and Currency raw 1234500, that is 123.45 at
    // four decimals. Raw 1234567 at scale -6 gives the double 1.234567.
    if (escala == 0) return bruto;
    if (escala >= -4) {
        qint64 f = 1;
        for (int i = escala; i > -4; --i)
            f *= 10;
        return QVariant::fromValue(Currency::FromRaw(bruto * f));
    }
    double d = double(bruto);
    for (int i = escala; i < 0; ++i)
        d /= 10;
    return d;
}

// Where a fetched value goes: a slot that holds nothing (a row just made room for) is constructed in
// place, so no empty value is built and destroyed per column; a slot with a value is assigned.
class Valor {
public:
    explicit Valor(QVariant& v) : FV(v) {}
    // An invalid QVariant is taken as an empty slot and constructed over without being destroyed.
    // A valid one is assigned normally.
    template <typename T> Valor& operator=(T&& x) {
        if (FV.isValid())
            FV = QVariant(std::forward<T>(x));
        else
            new (&FV) QVariant(std::forward<T>(x));
        return *this;
    }
    // Money (the usual NUMERIC(18,4)) copies a ready value of its kind and writes into it, which costs a
    // fraction of building a variant of a registered type from nothing.
    void Moeda(Currency c) {
        static const QVariant modelo = QVariant::fromValue(Currency());
        *this = modelo;
        *static_cast<Currency*>(FV.data()) = c;
    }

private:
    QVariant& FV;
};

// Characters a text column of this character set holds in one byte of its length.
int BytesPorCaractere(unsigned charset) {
    // For example, a VARCHAR(10) in UTF8 reports 40 bytes of length, which divided by 4 gives 10
    // characters.
    switch (charset) {
    case 4: // UTF8
        return 4;
    case 3: // UNICODE_FSS
        return 3;
    default:
        return 1;
    }
}

// A statement's own transaction: committed when the statement succeeded, rolled back on every other path.
class TransacaoPropria {
public:
    // Built with nullptr when an explicit transaction is open. Then Commit does nothing and the
    // destructor's Desfazer returns at once, so the caller's transaction is left alone.
    explicit TransacaoPropria(ITransaction* t) : FTra(t) {}
    ~TransacaoPropria() { fb::Desfazer(FTra); }
    ITransaction* Transacao() const { return FTra; }
    TransacaoPropria(const TransacaoPropria&) = delete;
    TransacaoPropria& operator=(const TransacaoPropria&) = delete;
    // FTra is cleared only after a commit that returned, so the destructor does not roll back. If
    // commit throws, FTra is kept and the destructor rolls it back.
    void Commit() {
        if (!FTra) return;
        fb::Status st;
        FTra->commit(&st);
        FTra = nullptr;
    }

private:
    ITransaction* FTra;
};

// The input message of a statement: its layout and the values laid out in it.
struct Entrada {
    Ref<IMessageMetadata> meta;
    QByteArray buffer;
    unsigned char* Dados() { return reinterpret_cast<unsigned char*>(buffer.data()); }
};

// How each output column sits in the row buffer.
struct ColunaSaida {
    // offset and nulo are byte positions in the row buffer of the value and of its short null
    // indicator. comprimento is the column's length in bytes.
    unsigned tipo, offset, nulo, charset, comprimento;
    int escala;
    FieldType campo;
};

struct Saida {
    Ref<IMessageMetadata> meta;
    std::vector<ColunaSaida> cols;
    QByteArray linha;
    unsigned char* Dados() { return reinterpret_cast<unsigned char*>(linha.data()); }
};

} // namespace

// att is null while closed. chaves caches primary keys by upper-cased table name and is cleared on
// Close. dono gives access to the lock timeout in the connection's parameters.
struct Connection::Impl {
    IAttachment* att = nullptr;
    ITransaction* tra = nullptr; // the explicit transaction, when one is open
    QHash<QString, QStringList> chaves;
    Connection* dono = nullptr;

    // Read committed with record versions, waiting on locks for up to lockTimeout seconds. A value
    // of 0 or below becomes 1 second.
    QByteArray Tpb(int lockTimeout, bool somenteLeitura) {
        fb::Status st;
        Ref<IXpbBuilder> tpb(fb::Util()->getXpbBuilder(&st, IXpbBuilder::TPB, nullptr, 0));
        tpb->insertTag(&st, somenteLeitura ? isc_tpb_read : isc_tpb_write);
        tpb->insertTag(&st, isc_tpb_read_committed);
        tpb->insertTag(&st, isc_tpb_rec_version);
        tpb->insertTag(&st, isc_tpb_wait);
        tpb->insertInt(&st, isc_tpb_lock_timeout, std::max(lockTimeout, 1));
        return QByteArray(reinterpret_cast<const char*>(tpb->getBuffer(&st)), int(tpb->getBufferLength(&st)));
    }

    // A closed connection raises here instead of calling through a null attachment.
    ITransaction* Iniciar(bool somenteLeitura = false) {
        if (!att) throw EVeloraErro(QStringLiteral("Conexão com o banco de dados não está aberta."));
        const QByteArray tpb = Tpb(dono->FParametros.LockTimeoutSegundos, somenteLeitura);
        fb::Status st;
        return att->startTransaction(&st, unsigned(tpb.size()),
                                     reinterpret_cast<const unsigned char*>(tpb.constData()));
    }

    // With a sink, each row goes to it (its values may be moved out) instead of into the result's rows.
    ResultSet Executar(const QString& sql, const Params& params, const RowSink* sink = nullptr);
    Entrada MontarEntrada(IStatement* stmt, ITransaction* t, const SqlPreparado& prep, const Params& params);
    static Saida DescreverSaida(IStatement* stmt, std::vector<ColumnInfo>& colunas);
    void ConverterLinha(Saida& saida, ITransaction* t, QVariant* valores);
};

namespace {

// The values in the order of the statement's placeholders: by name for ":NAME" texts, else by position.
std::vector<QVariant> ValoresDosParametros(const SqlPreparado& prep, const Params& params, unsigned n) {
    // Named placeholders must match the statement's count exactly. Positional values may be fewer,
    // and the missing ones stay invalid and go as NULL; for example, 3 placeholders and 2 params
    // make the third NULL.
    if (!prep.Nomes.isEmpty() && unsigned(prep.Nomes.size()) != n)
        throw EVeloraErro(QStringLiteral("Parâmetros do comando não conferem."));
    std::vector<QVariant> valores(n);
    for (unsigned i = 0; i < n; ++i) {
        if (!prep.Nomes.isEmpty()) {
            const Param* p = params.FindParam(prep.Nomes.at(int(i)));
            if (!p)
                throw EVeloraErro(QStringLiteral("Parâmetro '%1' não informado.").arg(prep.Nomes.at(int(i))));
            valores[i] = p->Value();
        } else if (int(i) < params.Count()) {
            valores[i] = params.Items(int(i)).Value();
        }
    }
    return valores;
}

// A text longer than the column it goes to is refused here, in the user's words, instead of by the server.
void ConferirTamanho(IMessageMetadata* entrada, unsigned i, const QVariant& v, const QString& nome) {
    fb::Status st;
    // Clearing the low bit drops Firebird's nullable flag, so SQL_VARYING + 1 compares as
    // SQL_VARYING.
    const unsigned tipo = entrada->getType(&st, i) & ~1u;
    if (tipo != SQL_VARYING && tipo != SQL_TEXT) return;
    // The limit is in characters, for example 40 bytes of UTF8 gives 10. Other types pass
    // unchecked.
    const int maximo = int(entrada->getLength(&st, i)) / BytesPorCaractere(entrada->getCharSet(&st, i));
    ETextoLongo::Conferir(nome, maximo, v);
}

// Describes one input value as what it is; the server converts it to the column's kind. Text and blob
// values leave their bytes in bytes.
void DescreverValor(IMessageMetadata* entrada, IMetadataBuilder* construtor, unsigned i, const QVariant& v,
                    QByteArray& bytes) {
    // The metadata is rebuilt from the value's own type rather than the column's, and the server
    // converts on execution. So a QString sent to a numeric column travels as UTF-8 text.
    fb::Status st;
    const unsigned alvo = entrada->getType(&st, i) & ~1u;
    const int id = v.metaType().id();
    auto tipo = [&](unsigned t, unsigned comprimento, int escala = 0) {
        construtor->setType(&st, i, t);
        construtor->setLength(&st, i, comprimento);
        construtor->setScale(&st, i, escala);
    };
    auto varying = [&](const QByteArray& b, unsigned charset) {
        bytes = b;
        // An empty text is described with length 1 but written with length 0 in GravarValor.
        tipo(SQL_VARYING, unsigned(std::max<qsizetype>(b.size(), 1)));
        construtor->setCharSet(&st, i, charset);
    };
    // A blob column always takes a blob, with the column's subtype. Its bytes become a new blob
    // only when the message is written.
    if (alvo == SQL_BLOB) {
        construtor->setType(&st, i, SQL_BLOB);
        construtor->setSubType(&st, i, entrada->getSubType(&st, i));
        bytes = id == QMetaType::QByteArray ? v.toByteArray() : v.toString().toUtf8();
    } else if (id == qMetaTypeId<Currency>()) {
        // Currency travels as its raw INT64 at scale -4; for example, 12.5 goes as 125000.
        tipo(SQL_INT64, 8, -4);
    } else if (id == QMetaType::Bool && alvo == SQL_BOOLEAN) {
        tipo(SQL_BOOLEAN, 1);
    } else if (id == QMetaType::Int || id == QMetaType::LongLong || id == QMetaType::UInt ||
               id == QMetaType::Short || id == QMetaType::Bool || id == QMetaType::Long) {
        tipo(SQL_INT64, 8);
    } else if (id == QMetaType::Double || id == QMetaType::Float) {
        tipo(SQL_DOUBLE, 8);
    } else if (id == QMetaType::QDate) {
        tipo(SQL_TYPE_DATE, 4);
    } else if (id == QMetaType::QTime) {
        tipo(SQL_TYPE_TIME, 4);
    } else if (id == QMetaType::QDateTime) {
        tipo(SQL_TIMESTAMP, 8);
    } else if (id == QMetaType::QByteArray) {
        // Bytes not bound for a blob go as text in character set 1. Any type not listed above goes
        // as its UTF-8 string in character set 4.
        varying(v.toByteArray(), 1);
    } else {
        varying(v.toString().toUtf8(), 4);
    }
}

// Writes one described value at its place in the message; a blob is created first and its id written.
void GravarValor(unsigned char* p, unsigned tipo, int escala, const QVariant& v, const QByteArray& bytes,
                 IAttachment* att, ITransaction* t) {
    // tipo and escala come from the rebuilt metadata, so they match what DescreverValor chose. Any
    // other type writes nothing.
    switch (tipo) {
    case SQL_BLOB:
        Gravar(p, CriarBlob(att, t, bytes));
        break;
    case SQL_VARYING:
        // The VARYING layout is a 2-byte length followed by the bytes.
        Gravar<unsigned short>(p, static_cast<unsigned short>(bytes.size()));
        std::memcpy(p + 2, bytes.constData(), std::size_t(bytes.size()));
        break;
    case SQL_INT64:
        Gravar<qint64>(p, escala == -4 ? v.value<Currency>().Raw() : v.toLongLong());
        break;
    case SQL_BOOLEAN:
        Gravar<unsigned char>(p, v.toBool() ? 1 : 0);
        break;
    case SQL_DOUBLE:
        Gravar<double>(p, v.toDouble());
        break;
    case SQL_TYPE_DATE:
        Gravar<int>(p, fb::IscData(v.toDate()));
        break;
    case SQL_TYPE_TIME:
        Gravar<unsigned>(p, fb::IscHora(v.toTime()));
        break;
    case SQL_TIMESTAMP: {
        const QDateTime dt = v.toDateTime();
        Gravar<int>(p, fb::IscData(dt.date()));
        // The date takes the first 4 bytes and the time the next 4.
        Gravar<unsigned>(p + 4, fb::IscHora(dt.time()));
        break;
    }
    default:
        break;
    }
}

} // namespace

Entrada Connection::Impl::MontarEntrada(IStatement* stmt, ITransaction* t, const SqlPreparado& prep,
                                        const Params& params) {
    fb::Status st;
    // The work takes two passes. Types and lengths must be set before getMetadata gives the final
    // offsets and message length, and only then can values be written.
    Ref<IMessageMetadata> entrada(stmt->getInputMetadata(&st));
    const unsigned n = entrada->getCount(&st);
    const std::vector<QVariant> valores = ValoresDosParametros(prep, params, n);
    Ref<IMetadataBuilder> construtor(entrada->getBuilder(&st));
    std::vector<QByteArray> bytes(n);
    for (unsigned i = 0; i < n; ++i) {
        const QVariant& v = valores[i];
        // A null or missing value keeps the column's own description; only its null indicator is
        // set below.
        if (!v.isValid() || v.isNull()) continue;
        ConferirTamanho(entrada.get(), i, v,
                        prep.Nomes.isEmpty() ? QString::number(i + 1) : prep.Nomes.at(int(i)));
        DescreverValor(entrada.get(), construtor.get(), i, v, bytes[i]);
    }
    Entrada r;
    r.meta = Ref<IMessageMetadata>(construtor->getMetadata(&st));
    IMessageMetadata* meta = r.meta.get();
    // The buffer is zero-filled, so null values leave zeros at their data offsets.
    r.buffer = QByteArray(int(meta->getMessageLength(&st)), '\0');
    unsigned char* base = r.Dados();
    for (unsigned i = 0; i < n; ++i) {
        const QVariant& v = valores[i];
        const bool nulo = !v.isValid() || v.isNull();
        // -1 marks NULL and 0 marks a value.
        Gravar<short>(base + meta->getNullOffset(&st, i), nulo ? -1 : 0);
        if (!nulo)
            GravarValor(base + meta->getOffset(&st, i), meta->getType(&st, i) & ~1u, meta->getScale(&st, i),
                        v, bytes[i], att, t);
    }
    return r;
}

Saida Connection::Impl::DescreverSaida(IStatement* stmt, std::vector<ColumnInfo>& colunas) {
    fb::Status st;
    Saida s;
    s.meta = Ref<IMessageMetadata>(stmt->getOutputMetadata(&st));
    IMessageMetadata* meta = s.meta.get();
    const unsigned n = meta->getCount(&st);
    s.cols.resize(n);
    for (unsigned i = 0; i < n; ++i) {
        ColumnInfo c;
        c.Nome = QString::fromUtf8(meta->getAlias(&st, i));
        c.Campo = QString::fromUtf8(meta->getField(&st, i));
        c.Tabela = QString::fromUtf8(meta->getRelation(&st, i));
        const unsigned tipo = meta->getType(&st, i) & ~1u;
        const unsigned charset = meta->getCharSet(&st, i);
        const int escala = meta->getScale(&st, i);
        // Firebird's scale is negative, while ColumnInfo keeps the count of decimals; -2 becomes
        // 2.
        c.Escala = -escala;
        c.Tipo = TipoDe(tipo, escala, meta->getSubType(&st, i), charset);
        const unsigned comprimento = meta->getLength(&st, i);
        // UTF8 lengths are turned into characters by dividing by 4. Every other character set
        // reports bytes.
        c.Tamanho = int(charset == 4 ? comprimento / 4 : comprimento);
        c.Nullable = meta->isNullable(&st, i);
        colunas.push_back(c);
        s.cols[i] = {
            tipo, meta->getOffset(&st, i), meta->getNullOffset(&st, i), charset, comprimento, escala, c.Tipo};
    }
    // One buffer is reused for every fetched row, so each row must be converted before the next
    // fetch.
    s.linha = QByteArray(int(meta->getMessageLength(&st)), '\0');
    return s;
}

// Converts the current row buffer into cols.size() slots. A value already in a slot is
// overwritten, and a null column leaves the slot invalid. Blobs are read from the server through
// t, so the transaction must still be open.
void Connection::Impl::ConverterLinha(Saida& saida, ITransaction* t, QVariant* valores) {
    const unsigned char* lb = saida.Dados();
    for (std::size_t i = 0; i < saida.cols.size(); ++i) {
        const ColunaSaida& c = saida.cols[i];
        QVariant& destino = valores[i];
        if (Ler<short>(lb + c.nulo)) {
            if (destino.isValid()) destino = QVariant();
            continue;
        }
        Valor v(destino);
        const unsigned char* p = lb + c.offset;
        switch (c.tipo) {
        case SQL_VARYING: {
            // The first 2 bytes hold the length n, and the text follows.
            const auto n = Ler<unsigned short>(p);
            if (c.charset == 1)
                v = QByteArray(reinterpret_cast<const char*>(p + 2), n);
            else
                v = QString::fromUtf8(reinterpret_cast<const char*>(p + 2), n);
            break;
        }
        case SQL_TEXT: {
            if (c.charset == 1) {
                v = QByteArray(reinterpret_cast<const char*>(p), int(c.comprimento));
            } else {
                // CHAR columns come padded with blanks; the value is the text without them.
                int fim = int(c.comprimento);
                // For example, a CHAR(5) in a one-byte character set holding "AB" arrives as "AB
                // " and is read as "AB". Leading blanks are kept.
                while (fim > 0 && p[fim - 1] == ' ')
                    --fim;
                v = QString::fromUtf8(reinterpret_cast<const char*>(p), fim);
            }
            break;
        }
        case SQL_SHORT:
            v = c.escala == 0 ? QVariant(int(Ler<short>(p))) : Escalado(Ler<short>(p), c.escala);
            break;
        case SQL_LONG:
            v = c.escala == 0 ? QVariant(Ler<int>(p)) : Escalado(Ler<int>(p), c.escala);
            break;
        case SQL_INT64:
            // Scale -4 is Currency's own scale, so the raw INT64 goes straight in with no
            // multiplying.
            if (c.escala == -4)
                v.Moeda(Currency::FromRaw(Ler<qint64>(p)));
            else
                v = Escalado(Ler<qint64>(p), c.escala);
            break;
        case SQL_FLOAT:
            v = double(Ler<float>(p));
            break;
        case SQL_DOUBLE:
        case SQL_D_FLOAT:
            v = Ler<double>(p);
            break;
        case SQL_TYPE_DATE:
            v = fb::Data(Ler<int>(p));
            break;
        case SQL_TYPE_TIME:
            v = fb::Hora(Ler<unsigned>(p));
            break;
        case SQL_TIMESTAMP:
            // QDateTime built from a date and a time is local time, with no zone from the server.
            v = QDateTime(fb::Data(Ler<int>(p)), fb::Hora(Ler<unsigned>(p + 4)));
            break;
        case SQL_BOOLEAN:
            v = Ler<unsigned char>(p) != 0;
            break;
        case SQL_BLOB: {
            // Each blob is read whole now, so a memo or binary column costs one server read per
            // row.
            const QByteArray b = LerBlob(att, t, Ler<ISC_QUAD>(p));
            v = c.campo == FieldType::Memo ? QVariant(QString::fromUtf8(b)) : QVariant(b);
            break;
        }
        default:
            break;
        }
    }
}

ResultSet Connection::Impl::Executar(const QString& sql, const Params& params, const RowSink* sink) {
    try {
        const SqlPreparado prep = PrepararSql(sql);
        // Gets nullptr when an explicit transaction is open, so that transaction is neither
        // committed nor rolled back here.
        TransacaoPropria propria(tra ? nullptr : Iniciar());
        ITransaction* t = tra ? tra : propria.Transacao();
        fb::Status st;
        const QByteArray texto = prep.Texto.toUtf8();
        // The statement is prepared in SQL dialect 3, with the metadata fetched in the same call.
        Ref<IStatement> stmt(att->prepare(&st, t, unsigned(texto.size()), texto.constData(), 3,
                                          IStatement::PREPARE_PREFETCH_METADATA));
        Entrada entrada = MontarEntrada(stmt.get(), t, prep, params);
        ResultSet resultado;
        Saida saida = DescreverSaida(stmt.get(), resultado.Colunas);
        const int colunas = int(saida.cols.size());
        // Converts the current row buffer either into the slots the sink hands out for this row or
        // into a new row appended to the result.
        auto entregar = [&] {
            if (sink) {
                ConverterLinha(saida, t, (*sink)(colunas));
            } else {
                QVector<QVariant> linha(colunas);
                ConverterLinha(saida, t, linha.data());
                resultado.Linhas.push_back(std::move(linha));
            }
        };
        const unsigned tipoComando = stmt->getType(&st);
        // Selects are read through a cursor. Any other statement runs once, and one that has
        // output columns (a procedure's returned values, for example) delivers a single row.
        if (tipoComando == isc_info_sql_stmt_select || tipoComando == isc_info_sql_stmt_select_for_upd) {
            Ref<IResultSet> cursor(
                stmt->openCursor(&st, t, entrada.meta.get(), entrada.Dados(), saida.meta.get(), 0));
            while (cursor->fetchNext(&st, saida.Dados()) == IStatus::RESULT_OK)
                entregar();
            cursor->close(&st);
            cursor.Esquecer();
        } else {
            const bool comSaida = !saida.cols.empty();
            stmt->execute(&st, t, entrada.meta.get(), entrada.Dados(), comSaida ? saida.meta.get() : nullptr,
                          comSaida ? saida.Dados() : nullptr);
            if (comSaida) entregar();
        }
        resultado.LinhasAfetadas = int(stmt->getAffectedRecords(&st));
        // free releases the statement on success, hence Esquecer.
        stmt->free(&st);
        stmt.Esquecer();
        // The commit comes last. An exception at any earlier step leaves propria to roll back in
        // its destructor.
        propria.Commit();
        return resultado;
    } catch (const FbException& e) {
        // Only Firebird's exceptions are converted. EVeloraErro raised by parameter checks passes
        // through unchanged.
        fb::Lancar(e);
    }
}

Connection::Connection(QObject* parent) : QObject(parent), d(std::make_unique<Impl>()) {
    d->dono = this;
}

Connection::~Connection() {
    try {
        Close();
    } catch (...) {
    }
}

// For example, Server "srv", Porta 3051 and Database "/d/x.fdb" give "srv/3051:/d/x.fdb". Porta 0
// omits the port, and an empty server gives the database path alone.
QString Connection::ConnectionString(const ConnectionParams& p) {
    const QString servidor = p.Server.trimmed();
    if (servidor.isEmpty()) return p.Database.trimmed();
    QString s = servidor;
    if (p.Porta > 0) s += QLatin1Char('/') + QString::number(p.Porta);
    return s + QLatin1Char(':') + p.Database.trimmed();
}

namespace {
// A pageSize above 0 marks a database being created, and adds the page size, UTF8 as the
// database's character set and dialect 3. Attaching passes 0. An empty password is left out.
QByteArray Dpb(const ConnectionParams& p, int pageSize) {
    fb::Status st;
    fb::Ref<IXpbBuilder> dpb(fb::Util()->getXpbBuilder(&st, IXpbBuilder::DPB, nullptr, 0));
    dpb->insertString(&st, isc_dpb_user_name, p.Usuario.toUtf8().constData());
    if (!p.Senha.isEmpty()) dpb->insertString(&st, isc_dpb_password, p.Senha.toUtf8().constData());
    dpb->insertString(&st, isc_dpb_lc_ctype, p.Charset.toUtf8().constData());
    if (pageSize > 0) {
        dpb->insertInt(&st, isc_dpb_page_size, pageSize);
        dpb->insertString(&st, isc_dpb_set_db_charset, "UTF8");
        dpb->insertInt(&st, isc_dpb_sql_dialect, 3);
    }
    return QByteArray(reinterpret_cast<const char*>(dpb->getBuffer(&st)), int(dpb->getBufferLength(&st)));
}
} // namespace

void Connection::CreateDatabase(const ConnectionParams& p, int pageSize) {
    try {
        fb::Status st;
        const QByteArray dpb = Dpb(p, pageSize);
        fb::Ref<IProvider> prov(fb::Master()->getDispatcher());
        fb::Ref<IAttachment> att(
            prov->createDatabase(&st, ConnectionString(p).toUtf8().constData(), unsigned(dpb.size()),
                                 reinterpret_cast<const unsigned char*>(dpb.constData())));
        // The new database is detached at once; Open attaches to it afterwards.
        att->detach(&st);
        att.Esquecer();
    } catch (const FbException& e) {
        fb::Lancar(e);
    }
}

namespace {
IAttachment* Anexar(const ConnectionParams& p) {
    fb::Status st;
    const QByteArray dpb = Dpb(p, 0);
    fb::Ref<IProvider> prov(fb::Master()->getDispatcher());
    return prov->attachDatabase(&st, Connection::ConnectionString(p).toUtf8().constData(), unsigned(dpb.size()),
                                reinterpret_cast<const unsigned char*>(dpb.constData()));
}

bool MesmosParametros(const ConnectionParams& a, const ConnectionParams& b) {
    return a.Database == b.Database && a.Server == b.Server && a.Porta == b.Porta && a.Usuario == b.Usuario &&
           a.Senha == b.Senha && a.Charset == b.Charset;
}

// An attach running on a thread of its own; whoever takes it waits for it first. The attachment is used
// by one thread at a time: the worker until it ends, then the one that joined it.
struct AnexoAntecipado {
    ConnectionParams Parametros;
    IAttachment* Anexo = nullptr;
    std::exception_ptr Erro;
    std::thread Trabalho;

    // The thread captures this, so the object must stay where it is; the unique_ptr in Antecipado
    // keeps it fixed. An exception from the attach is stored in Erro and rethrown by whoever takes
    // the result.
    explicit AnexoAntecipado(const ConnectionParams& p) : Parametros(p) {
        Trabalho = std::thread([this] {
            try {
                Anexo = Anexar(Parametros);
            } catch (...) {
                Erro = std::current_exception();
            }
        });
    }
    // Joining first means the worker no longer writes Anexo. An attachment nobody took is then
    // detached, or released if the detach fails.
    ~AnexoAntecipado() {
        Esperar();
        if (!Anexo) return;
        fb::Status st;
        try {
            Anexo->detach(&st);
        } catch (const FbException&) {
            Anexo->release();
        }
    }
    void Esperar() {
        if (Trabalho.joinable()) Trabalho.join();
    }
};

std::unique_ptr<AnexoAntecipado>& Antecipado() {
    static std::unique_ptr<AnexoAntecipado> a;
    return a;
}
} // namespace

// Replaces any earlier attach. The earlier one's destructor waits for it and detaches it.
void Connection::AnteciparAnexo(const ConnectionParams& p) {
    Antecipado() = std::make_unique<AnexoAntecipado>(p);
}

void Connection::DescartarAnexoAntecipado() {
    Antecipado().reset();
}

void Connection::Open(const ConnectionParams& p) {
    Close();
    FParametros = p;
    // An attach begun with other parameters is let go (its destructor detaches it).
    const std::unique_ptr<AnexoAntecipado> antecipado = std::move(Antecipado());
    try {
        if (antecipado && MesmosParametros(antecipado->Parametros, p)) {
            antecipado->Esperar();
            // A failed early attach rethrows here, and a Firebird exception is converted by the
            // catch below.
            if (antecipado->Erro) std::rethrow_exception(antecipado->Erro);
            d->att = std::exchange(antecipado->Anexo, nullptr);
            return;
        }
        d->att = Anexar(p);
    } catch (const FbException& e) {
        fb::Lancar(e);
    }
}

void Connection::Close() {
    if (!d->att) return;
    // Fechando is emitted while the attachment is still usable. Then the open transaction is
    // rolled back before the detach.
    emit Fechando();
    fb::Desfazer(std::exchange(d->tra, nullptr));
    fb::Status st;
    try {
        d->att->detach(&st);
    } catch (const FbException&) {
        d->att->release();
    }
    d->att = nullptr;
    // Cached keys are dropped, since the next Open may reach another database.
    d->chaves.clear();
}

bool Connection::Connected() const {
    return d->att != nullptr;
}

void Connection::StartTransaction() {
    // Only one explicit transaction exists at a time. Transaction joins an open one instead of
    // starting another.
    if (d->tra) throw EVeloraErro(QStringLiteral("Já existe uma transação aberta."));
    try {
        d->tra = d->Iniciar();
    } catch (const FbException& e) {
        fb::Lancar(e);
    }
}

void Connection::Commit() {
    if (!d->tra) return;
    ITransaction* t = d->tra;
    try {
        fb::Status st;
        t->commit(&st);
        d->tra = nullptr;
    } catch (const FbException& e) {
        // A failed commit leaves the transaction open; roll it back so the connection stays usable.
        d->tra = nullptr;
        fb::Desfazer(t);
        fb::Lancar(e);
    }
}

void Connection::Rollback() {
    if (!d->tra) return;
    // The pointer is cleared before the rollback, so a failed rollback still leaves no transaction
    // open.
    ITransaction* t = std::exchange(d->tra, nullptr);
    try {
        fb::Status st;
        t->rollback(&st);
    } catch (const FbException& e) {
        t->release();
        fb::Lancar(e);
    }
}

bool Connection::InTransaction() const {
    return d->tra != nullptr;
}

void AlterarRegistro(Connection& conexao, const QString& sql, const Params& params, const QString& registro,
                     qint64 codigo) {
    // At least one affected row counts as success. Zero means the record is gone or the
    // statement's conditions excluded it, and registro's %1 receives codigo, for example 42.
    if (conexao.ExecSQL(sql, params) > 0) return;
    const QString oQue = registro.arg(codigo);
    throw EVeloraErro(
        QStringLiteral("Não foi possível gravar %1: o registro não existe mais ou não pode ser alterado.")
            .arg(oQue));
}

int Connection::ExecSQL(const QString& sql, const Params& params) {
    return d->Executar(sql, params).LinhasAfetadas;
}

ResultSet Connection::Query(const QString& sql, const Params& params) {
    return d->Executar(sql, params);
}

ResultSet Connection::QueryRows(const QString& sql, const Params& params, const RowSink& sink) {
    return d->Executar(sql, params, &sink);
}

struct Cursor::Impl {
    Connection::Impl* con = nullptr;
    std::unique_ptr<TransacaoPropria> propria; // declared first: released after the statement
    ITransaction* t = nullptr;
    Ref<IStatement> stmt;
    Entrada entrada;
    Saida saida;
    Ref<IResultSet> cursor;
    std::vector<ColumnInfo> colunas;
    QHash<QString, int> indices;
    QVector<QVariant> valores;

    // Closes the cursor, then frees the statement, then commits the statement's own transaction.
    // Firebird errors are swallowed, and resetting propria rolls back a transaction whose commit
    // did not happen. Parts already gone are skipped, so a second call does nothing.
    void Fechar() noexcept {
        try {
            fb::Status st;
            if (cursor.get()) {
                cursor->close(&st);
                cursor.Esquecer();
            }
            if (stmt.get()) {
                stmt->free(&st);
                stmt.Esquecer();
            }
            if (propria) propria->Commit();
        } catch (const FbException&) {
        }
        propria.reset();
    }
};

Cursor::Cursor(std::unique_ptr<Impl> impl) : d(std::move(impl)) {}

Cursor::~Cursor() {
    d->Fechar();
}

const std::vector<ColumnInfo>& Cursor::Columns() const {
    return d->colunas;
}

int Cursor::IndexOf(const QString& nome) const {
    // Reports ask for every column of every row by the name the statement gives it, in capitals: found as
    // it is, without making its capitals again.
    if (const auto it = d->indices.constFind(nome); it != d->indices.cend()) return *it;
    // A name found in neither form gives -1.
    return d->indices.value(nome.toUpper(), -1);
}

bool Cursor::Next() {
    if (!d->cursor.get()) return false;
    try {
        fb::Status st;
        // The end of the rows closes everything at once and commits the cursor's own transaction.
        // Later calls return false because the cursor is gone.
        if (d->cursor->fetchNext(&st, d->saida.Dados()) != IStatus::RESULT_OK) {
            d->Fechar();
            return false;
        }
        // Values are overwritten in place, so a reference taken from Value now shows the new row.
        d->con->ConverterLinha(d->saida, d->t, d->valores.data());
        return true;
    } catch (const FbException& e) {
        d->Fechar();
        fb::Lancar(e);
    }
}

QVariant* Cursor::Valores() {
    return d->valores.data();
}

const QVariant& Cursor::Value(int coluna) const {
    return d->valores.at(coluna);
}

const QVariant& Cursor::Value(const QString& nome) const {
    const int i = IndexOf(nome);
    if (i < 0) throw EVeloraErro(QStringLiteral("Campo '%1' não encontrado.").arg(nome));
    return d->valores.at(i);
}

std::unique_ptr<Cursor> Connection::OpenCursor(const QString& sql, const Params& params,
                                               bool somenteLeitura) {
    auto c = std::make_unique<Cursor::Impl>();
    c->con = d.get();
    try {
        const SqlPreparado prep = PrepararSql(sql);
        // somenteLeitura applies only to the cursor's own transaction and is ignored under an
        // explicit one.
        if (!d->tra) c->propria = std::make_unique<TransacaoPropria>(d->Iniciar(somenteLeitura));
        c->t = d->tra ? d->tra : c->propria->Transacao();
        fb::Status st;
        const QByteArray texto = prep.Texto.toUtf8();
        c->stmt = Ref<IStatement>(d->att->prepare(&st, c->t, unsigned(texto.size()), texto.constData(), 3,
                                                  IStatement::PREPARE_PREFETCH_METADATA));
        const unsigned tipo = c->stmt->getType(&st);
        // A statement that is not a query is refused before any input is built, and the catch
        // below releases it.
        if (tipo != isc_info_sql_stmt_select && tipo != isc_info_sql_stmt_select_for_upd)
            throw EVeloraErro(QStringLiteral("O comando não é uma consulta."));
        c->entrada = d->MontarEntrada(c->stmt.get(), c->t, prep, params);
        c->saida = Impl::DescreverSaida(c->stmt.get(), c->colunas);
        c->valores.resize(qsizetype(c->saida.cols.size()));
        // Names are kept in capitals, and with duplicate names the first column wins; two NOME
        // columns map NOME to the first.
        for (int i = 0; i < int(c->colunas.size()); ++i)
            if (!c->indices.contains(c->colunas[std::size_t(i)].Nome.toUpper()))
                c->indices.insert(c->colunas[std::size_t(i)].Nome.toUpper(), i);
        c->cursor = Ref<IResultSet>(c->stmt->openCursor(&st, c->t, c->entrada.meta.get(), c->entrada.Dados(),
                                                        c->saida.meta.get(), 0));
    } catch (const FbException& e) {
        // The same clean-up as a normal end runs, and the Firebird error is then converted.
        c->Fechar();
        fb::Lancar(e);
    } catch (...) {
        c->Fechar();
        throw;
    }
    return std::unique_ptr<Cursor>(new Cursor(std::move(c)));
}

QVariant Connection::QueryValue(const QString& sql, const Params& params) {
    const ResultSet r = d->Executar(sql, params);
    // No rows, or a row with no columns, gives an invalid QVariant.
    if (r.Linhas.empty() || r.Linhas.front().isEmpty()) return {};
    return r.Linhas.front().front();
}

// The result is cached by upper-cased table name until Close. A table without a primary key caches
// an empty list, and the columns come in key order.
QStringList Connection::PrimaryKey(const QString& tabela) {
    const QString chave = tabela.toUpper();
    auto it = d->chaves.constFind(chave);
    if (it != d->chaves.constEnd()) return *it;
    const ResultSet r =
        Query(QStringLiteral("SELECT TRIM(S.RDB$FIELD_NAME) FROM RDB$RELATION_CONSTRAINTS C "
                             "JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME = C.RDB$INDEX_NAME "
                             "WHERE C.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY' AND C.RDB$RELATION_NAME = :TABELA "
                             "ORDER BY S.RDB$FIELD_POSITION"),
              {{QStringLiteral("TABELA"), chave}});
    QStringList campos;
    for (const auto& l : r.Linhas)
        campos << l.front().toString();
    d->chaves.insert(chave, campos);
    return campos;
}

// The object owns the transaction only when it started one. Nested inside an open transaction, its
// Commit and Rollback do nothing and the outer owner decides.
Transaction::Transaction(Connection& conexao) : FConexao(conexao) {
    if (!FConexao.InTransaction()) {
        FConexao.StartTransaction();
        FDono = true;
    }
}

// An owned transaction not yet ended is rolled back, with any error swallowed so the destructor
// never throws.
Transaction::~Transaction() {
    if (FDono && !FTerminada) {
        try {
            FConexao.Rollback();
        } catch (...) {
        }
    }
}

void Transaction::Commit() {
    if (FDono && !FTerminada) {
        // FTerminada is set before the commit, so a commit that throws is not rolled back again by
        // the destructor. Connection::Commit has already rolled it back.
        FTerminada = true;
        FConexao.Commit();
    }
}

void Transaction::Rollback() {
    if (FDono && !FTerminada) {
        FTerminada = true;
        FConexao.Rollback();
    }
}
