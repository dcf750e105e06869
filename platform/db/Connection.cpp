#include "Connection.h"

#include "FbCliente.h"

#include "platform/core/Currency.h"
#include "platform/core/Excecoes.h"

#include <ibase.h>

#include <QDateTime>
#include <QHash>

#include <cstring>

using namespace Firebird;

namespace fb {

IMaster* Master() {
    static IMaster* m = fb_get_master_interface();
    return m;
}
IUtil* Util() {
    static IUtil* u = Master()->getUtilInterface();
    return u;
}

EDatabaseError Converter(const FbException& e) {
    char buffer[4096];
    Util()->formatStatus(buffer, sizeof buffer, e.getStatus());
    const ISC_STATUS* v = e.getStatus()->getErrors();
    QList<long> gds;
    for (const ISC_STATUS* p = v; *p != isc_arg_end;) {
        const ISC_STATUS arg = *p;
        if (arg == isc_arg_gds) gds << long(p[1]);
        p += (arg == isc_arg_cstring) ? 3 : 2;
    }
    const int sqlCode = int(isc_sqlcode(v));
    return EDatabaseError(QString::fromUtf8(buffer).trimmed(), sqlCode, gds);
}

// Firebird counts days from 17 Nov 1858 and time in 1/10000 s.
static const QDate BaseData(1858, 11, 17);
QDate Data(int isc) {
    return BaseData.addDays(isc);
}
int IscData(const QDate& d) {
    return int(BaseData.daysTo(d));
}
QTime Hora(unsigned isc) {
    return QTime::fromMSecsSinceStartOfDay(int(isc / 10));
}
unsigned IscHora(const QTime& t) {
    return unsigned(t.msecsSinceStartOfDay()) * 10;
}

} // namespace fb

bool EDatabaseError::ConflitoBloqueio() const {
    return TemGds(isc_lock_conflict) || TemGds(isc_lock_timeout) || TemGds(isc_deadlock) ||
           TemGds(isc_update_conflict);
}

namespace {

template <typename T> T Ler(const unsigned char* p) {
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
template <typename T> void Gravar(unsigned char* p, T v) {
    std::memcpy(p, &v, sizeof v);
}

QByteArray LerBlob(IAttachment* att, ITransaction* tra, ISC_QUAD id) {
    fb::Status st;
    IBlob* blob = att->openBlob(&st, tra, &id, 0, nullptr);
    QByteArray dados;
    char buf[32768];
    for (;;) {
        unsigned lidos = 0;
        const int r = blob->getSegment(&st, sizeof buf, buf, &lidos);
        if (r == IStatus::RESULT_OK || r == IStatus::RESULT_SEGMENT)
            dados.append(buf, int(lidos));
        else
            break;
    }
    blob->close(&st);
    return dados;
}

ISC_QUAD CriarBlob(IAttachment* att, ITransaction* tra, const QByteArray& dados) {
    fb::Status st;
    ISC_QUAD id{};
    IBlob* blob = att->createBlob(&st, tra, &id, 0, nullptr);
    for (qsizetype pos = 0; pos < dados.size(); pos += 32768) {
        const qsizetype n = std::min<qsizetype>(32768, dados.size() - pos);
        blob->putSegment(&st, unsigned(n), dados.constData() + pos);
    }
    blob->close(&st);
    return id;
}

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

// Releases what a failed statement left behind; errors while releasing are no news to the caller.
void Liberar(IResultSet* cursor, IStatement* stmt, ITransaction* propria) {
    fb::Status st;
    try {
        if (cursor) cursor->release();
        if (stmt) stmt->release();
    } catch (...) {
    }
    try {
        if (propria) propria->rollback(&st);
    } catch (...) {
    }
}

} // namespace

struct Connection::Impl {
    IAttachment* att = nullptr;
    ITransaction* tra = nullptr; // the explicit transaction, when one is open
    QHash<QString, QStringList> chaves;
    Connection* dono = nullptr;

    QByteArray Tpb(int lockTimeout) {
        fb::Status st;
        IXpbBuilder* tpb = fb::Util()->getXpbBuilder(&st, IXpbBuilder::TPB, nullptr, 0);
        tpb->insertTag(&st, isc_tpb_write);
        tpb->insertTag(&st, isc_tpb_read_committed);
        tpb->insertTag(&st, isc_tpb_rec_version);
        tpb->insertTag(&st, isc_tpb_wait);
        tpb->insertInt(&st, isc_tpb_lock_timeout, std::max(lockTimeout, 1));
        QByteArray r(reinterpret_cast<const char*>(tpb->getBuffer(&st)), int(tpb->getBufferLength(&st)));
        tpb->dispose();
        return r;
    }

    ITransaction* Iniciar() {
        if (!att) throw EVeloraErro(QStringLiteral("Conexão com o banco de dados não está aberta."));
        const QByteArray tpb = Tpb(dono->FParametros.LockTimeoutSegundos);
        fb::Status st;
        return att->startTransaction(&st, unsigned(tpb.size()),
                                     reinterpret_cast<const unsigned char*>(tpb.constData()));
    }

    [[noreturn]] void Falhar(const FbException& e) {
        EDatabaseError erro = fb::Converter(e);
        if (dono->OnError) dono->OnError(erro);
        throw erro;
    }

    // With a sink, each row goes to it (its values may be moved out) instead of into the result's rows.
    ResultSet Executar(const QString& sql, const Params& params, const RowSink* sink = nullptr);
};

ResultSet Connection::Impl::Executar(const QString& sql, const Params& params, const RowSink* sink) {
    const SqlPreparado prep = PrepararSql(sql);
    ITransaction* propria = nullptr;
    IStatement* stmt = nullptr;
    IResultSet* cursor = nullptr;
    ResultSet resultado;
    try {
        if (!tra) propria = Iniciar();
        ITransaction* t = tra ? tra : propria;
        fb::Status st;
        const QByteArray texto = prep.Texto.toUtf8();
        stmt = att->prepare(&st, t, unsigned(texto.size()), texto.constData(), 3,
                            IStatement::PREPARE_PREFETCH_METADATA);

        // Input: describe each value as what it is and let the server convert it to the column's kind.
        IMessageMetadata* entrada = stmt->getInputMetadata(&st);
        const unsigned nEntrada = entrada->getCount(&st);
        if (!prep.Nomes.isEmpty() && unsigned(prep.Nomes.size()) != nEntrada)
            throw EVeloraErro(QStringLiteral("Parâmetros do comando não conferem."));
        std::vector<QVariant> valores(nEntrada);
        for (unsigned i = 0; i < nEntrada; ++i) {
            if (!prep.Nomes.isEmpty()) {
                const Param* p = params.FindParam(prep.Nomes.at(int(i)));
                if (!p)
                    throw EVeloraErro(
                        QStringLiteral("Parâmetro '%1' não informado.").arg(prep.Nomes.at(int(i))));
                valores[i] = p->Value();
            } else if (int(i) < params.Count()) {
                valores[i] = params.Items(int(i)).Value();
            }
        }
        IMetadataBuilder* construtor = entrada->getBuilder(&st);
        std::vector<QByteArray> bytes(nEntrada);
        for (unsigned i = 0; i < nEntrada; ++i) {
            const QVariant& v = valores[i];
            const unsigned alvo = entrada->getType(&st, i) & ~1u;
            if (!v.isValid() || v.isNull()) continue;
            const int id = v.metaType().id();
            auto varying = [&](const QByteArray& b, unsigned charset) {
                bytes[i] = b;
                construtor->setType(&st, i, SQL_VARYING);
                construtor->setCharSet(&st, i, charset);
                construtor->setLength(&st, i, unsigned(std::max<qsizetype>(b.size(), 1)));
                construtor->setScale(&st, i, 0);
            };
            if (alvo == SQL_BLOB) {
                construtor->setType(&st, i, SQL_BLOB);
                construtor->setSubType(&st, i, entrada->getSubType(&st, i));
                bytes[i] = id == QMetaType::QByteArray ? v.toByteArray() : v.toString().toUtf8();
            } else if (id == qMetaTypeId<Currency>()) {
                construtor->setType(&st, i, SQL_INT64);
                construtor->setScale(&st, i, -4);
                construtor->setLength(&st, i, 8);
            } else if (id == QMetaType::Bool && alvo == SQL_BOOLEAN) {
                construtor->setType(&st, i, SQL_BOOLEAN);
                construtor->setLength(&st, i, 1);
            } else if (id == QMetaType::Int || id == QMetaType::LongLong || id == QMetaType::UInt ||
                       id == QMetaType::Short || id == QMetaType::Bool || id == QMetaType::Long) {
                construtor->setType(&st, i, SQL_INT64);
                construtor->setScale(&st, i, 0);
                construtor->setLength(&st, i, 8);
            } else if (id == QMetaType::Double || id == QMetaType::Float) {
                construtor->setType(&st, i, SQL_DOUBLE);
                construtor->setScale(&st, i, 0);
                construtor->setLength(&st, i, 8);
            } else if (id == QMetaType::QDate) {
                construtor->setType(&st, i, SQL_TYPE_DATE);
                construtor->setLength(&st, i, 4);
            } else if (id == QMetaType::QTime) {
                construtor->setType(&st, i, SQL_TYPE_TIME);
                construtor->setLength(&st, i, 4);
            } else if (id == QMetaType::QDateTime) {
                construtor->setType(&st, i, SQL_TIMESTAMP);
                construtor->setLength(&st, i, 8);
            } else if (id == QMetaType::QByteArray) {
                varying(v.toByteArray(), 1);
            } else {
                varying(v.toString().toUtf8(), 4);
            }
        }
        IMessageMetadata* meta = construtor->getMetadata(&st);
        construtor->release();
        entrada->release();
        QByteArray buffer(int(meta->getMessageLength(&st)), '\0');
        auto* base = reinterpret_cast<unsigned char*>(buffer.data());
        for (unsigned i = 0; i < nEntrada; ++i) {
            const QVariant& v = valores[i];
            unsigned char* p = base + meta->getOffset(&st, i);
            const bool nulo = !v.isValid() || v.isNull();
            Gravar<short>(base + meta->getNullOffset(&st, i), nulo ? -1 : 0);
            if (nulo) continue;
            switch (meta->getType(&st, i) & ~1u) {
            case SQL_BLOB:
                Gravar(p, CriarBlob(att, t, bytes[i]));
                break;
            case SQL_VARYING:
                Gravar<unsigned short>(p, static_cast<unsigned short>(bytes[i].size()));
                std::memcpy(p + 2, bytes[i].constData(), std::size_t(bytes[i].size()));
                break;
            case SQL_INT64:
                if (meta->getScale(&st, i) == -4)
                    Gravar<qint64>(p, v.value<Currency>().Raw());
                else
                    Gravar<qint64>(p, v.toLongLong());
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
                Gravar<unsigned>(p + 4, fb::IscHora(dt.time()));
                break;
            }
            default:
                break;
            }
        }

        // Output.
        IMessageMetadata* saida = stmt->getOutputMetadata(&st);
        const unsigned nSaida = saida->getCount(&st);
        struct Col {
            unsigned tipo, offset, nulo, charset;
            int escala;
        };
        std::vector<Col> cols(nSaida);
        for (unsigned i = 0; i < nSaida; ++i) {
            ColumnInfo c;
            c.Nome = QString::fromUtf8(saida->getAlias(&st, i));
            c.Campo = QString::fromUtf8(saida->getField(&st, i));
            c.Tabela = QString::fromUtf8(saida->getRelation(&st, i));
            const unsigned tipo = saida->getType(&st, i) & ~1u;
            const unsigned charset = saida->getCharSet(&st, i);
            c.Escala = -saida->getScale(&st, i);
            c.Tipo = TipoDe(tipo, saida->getScale(&st, i), saida->getSubType(&st, i), charset);
            const unsigned comprimento = saida->getLength(&st, i);
            c.Tamanho = int(charset == 4 ? comprimento / 4 : comprimento);
            c.Nullable = saida->isNullable(&st, i);
            resultado.Colunas.push_back(c);
            cols[i] = {tipo, saida->getOffset(&st, i), saida->getNullOffset(&st, i), charset,
                       saida->getScale(&st, i)};
        }
        QByteArray linha(int(saida->getMessageLength(&st)), '\0');
        auto* lb = reinterpret_cast<unsigned char*>(linha.data());
        // One row buffer for the whole fetch: a sink takes the values out of it row by row.
        QVector<QVariant> valoresLinha;
        valoresLinha.resize(qsizetype(nSaida));
        auto converterLinha = [&]() {
            for (unsigned i = 0; i < nSaida; ++i) {
                QVariant& v = valoresLinha[int(i)];
                if (Ler<short>(lb + cols[i].nulo)) {
                    v = QVariant();
                    continue;
                }
                const unsigned char* p = lb + cols[i].offset;
                switch (cols[i].tipo) {
                case SQL_VARYING: {
                    const auto n = Ler<unsigned short>(p);
                    v = cols[i].charset == 1
                            ? QVariant(QByteArray(reinterpret_cast<const char*>(p + 2), n))
                            : QVariant(QString::fromUtf8(reinterpret_cast<const char*>(p + 2), n));
                    break;
                }
                case SQL_TEXT: {
                    const unsigned n = saida->getLength(&st, i);
                    if (cols[i].charset == 1) {
                        v = QByteArray(reinterpret_cast<const char*>(p), int(n));
                    } else {
                        // CHAR columns come padded with blanks; the value is the text without them.
                        int fim = int(n);
                        while (fim > 0 && p[fim - 1] == ' ')
                            --fim;
                        v = QString::fromUtf8(reinterpret_cast<const char*>(p), fim);
                    }
                    break;
                }
                case SQL_SHORT:
                    v = cols[i].escala == 0 ? QVariant(int(Ler<short>(p)))
                                            : Escalado(Ler<short>(p), cols[i].escala);
                    break;
                case SQL_LONG:
                    v = cols[i].escala == 0 ? QVariant(Ler<int>(p)) : Escalado(Ler<int>(p), cols[i].escala);
                    break;
                case SQL_INT64:
                    v = Escalado(Ler<qint64>(p), cols[i].escala);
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
                    v = QDateTime(fb::Data(Ler<int>(p)), fb::Hora(Ler<unsigned>(p + 4)));
                    break;
                case SQL_BOOLEAN:
                    v = Ler<unsigned char>(p) != 0;
                    break;
                case SQL_BLOB: {
                    const QByteArray b = LerBlob(att, t, Ler<ISC_QUAD>(p));
                    v = resultado.Colunas[i].Tipo == FieldType::Memo ? QVariant(QString::fromUtf8(b))
                                                                     : QVariant(b);
                    break;
                }
                default:
                    break;
                }
            }
            if (sink)
                (*sink)(valoresLinha.data(), int(nSaida));
            else
                resultado.Linhas.push_back(valoresLinha);
        };

        const unsigned tipoComando = stmt->getType(&st);
        if (tipoComando == isc_info_sql_stmt_select || tipoComando == isc_info_sql_stmt_select_for_upd) {
            cursor = stmt->openCursor(&st, t, meta, base, saida, 0);
            while (cursor->fetchNext(&st, lb) == IStatus::RESULT_OK)
                converterLinha();
            cursor->close(&st);
            cursor = nullptr;
        } else {
            stmt->execute(&st, t, meta, base, nSaida ? saida : nullptr, nSaida ? lb : nullptr);
            if (nSaida) converterLinha();
        }
        resultado.LinhasAfetadas = int(stmt->getAffectedRecords(&st));
        meta->release();
        saida->release();
        stmt->free(&st);
        stmt = nullptr;
        if (propria) propria->commit(&st);
        return resultado;
    } catch (const FbException& e) {
        Liberar(cursor, stmt, propria);
        Falhar(e);
    } catch (...) {
        Liberar(cursor, stmt, propria);
        throw;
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

QString Connection::ConnectionString(const ConnectionParams& p) {
    const QString servidor = p.Server.trimmed();
    if (servidor.isEmpty()) return p.Database.trimmed();
    QString s = servidor;
    if (p.Porta > 0) s += QLatin1Char('/') + QString::number(p.Porta);
    return s + QLatin1Char(':') + p.Database.trimmed();
}

namespace {
QByteArray Dpb(const ConnectionParams& p, int pageSize) {
    fb::Status st;
    IXpbBuilder* dpb = fb::Util()->getXpbBuilder(&st, IXpbBuilder::DPB, nullptr, 0);
    dpb->insertString(&st, isc_dpb_user_name, p.Usuario.toUtf8().constData());
    if (!p.Senha.isEmpty()) dpb->insertString(&st, isc_dpb_password, p.Senha.toUtf8().constData());
    dpb->insertString(&st, isc_dpb_lc_ctype, p.Charset.toUtf8().constData());
    if (pageSize > 0) {
        dpb->insertInt(&st, isc_dpb_page_size, pageSize);
        dpb->insertString(&st, isc_dpb_set_db_charset, "UTF8");
        dpb->insertInt(&st, isc_dpb_sql_dialect, 3);
    }
    QByteArray r(reinterpret_cast<const char*>(dpb->getBuffer(&st)), int(dpb->getBufferLength(&st)));
    dpb->dispose();
    return r;
}
} // namespace

void Connection::CreateDatabase(const ConnectionParams& p, int pageSize) {
    try {
        fb::Status st;
        const QByteArray dpb = Dpb(p, pageSize);
        IProvider* prov = fb::Master()->getDispatcher();
        IAttachment* att =
            prov->createDatabase(&st, ConnectionString(p).toUtf8().constData(), unsigned(dpb.size()),
                                 reinterpret_cast<const unsigned char*>(dpb.constData()));
        att->detach(&st);
        prov->release();
    } catch (const FbException& e) {
        throw fb::Converter(e);
    }
}

void Connection::Open(const ConnectionParams& p) {
    Close();
    FParametros = p;
    try {
        fb::Status st;
        const QByteArray dpb = Dpb(p, 0);
        IProvider* prov = fb::Master()->getDispatcher();
        d->att = prov->attachDatabase(&st, ConnectionString(p).toUtf8().constData(), unsigned(dpb.size()),
                                      reinterpret_cast<const unsigned char*>(dpb.constData()));
        prov->release();
    } catch (const FbException& e) {
        d->Falhar(e);
    }
}

void Connection::Close() {
    if (!d->att) return;
    fb::Status st;
    try {
        if (d->tra) d->tra->rollback(&st);
    } catch (const FbException&) {
    }
    d->tra = nullptr;
    try {
        d->att->detach(&st);
    } catch (const FbException&) {
        d->att->release();
    }
    d->att = nullptr;
    d->chaves.clear();
}

bool Connection::Connected() const {
    return d->att != nullptr;
}

void Connection::StartTransaction() {
    if (d->tra) throw EVeloraErro(QStringLiteral("Já existe uma transação aberta."));
    try {
        d->tra = d->Iniciar();
    } catch (const FbException& e) {
        d->Falhar(e);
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
        try {
            fb::Status st2;
            t->rollback(&st2);
        } catch (...) {
        }
        d->tra = nullptr;
        d->Falhar(e);
    }
}

void Connection::Rollback() {
    if (!d->tra) return;
    ITransaction* t = d->tra;
    d->tra = nullptr;
    try {
        fb::Status st;
        t->rollback(&st);
    } catch (const FbException& e) {
        d->Falhar(e);
    }
}

bool Connection::InTransaction() const {
    return d->tra != nullptr;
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

QVariant Connection::QueryValue(const QString& sql, const Params& params) {
    const ResultSet r = d->Executar(sql, params);
    if (r.Linhas.empty() || r.Linhas.front().isEmpty()) return {};
    return r.Linhas.front().front();
}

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

Transaction::Transaction(Connection& conexao) : FConexao(conexao) {
    if (!FConexao.InTransaction()) {
        FConexao.StartTransaction();
        FDono = true;
    }
}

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
