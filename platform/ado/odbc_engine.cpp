#include "platform/ado/odbc_engine.h"

#include "platform/ado/datetext.h"
#include "platform/ado/sqlserver_to_sqlite.h"

#include <QDateTime>
#include <QFile>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlField>
#include <QSqlIndex>
#include <QSqlQuery>
#include <QSqlRecord>
#include <atomic>

namespace ado::detail {

namespace {
// ADO type of an ODBC SQL type as QODBC reports it in QSqlField::typeID().
long adoType(int sqlType, int precision, int scale) {
    switch (sqlType) {
    case 1: return adChar;
    case 12: return adVarChar;
    case -1: return adLongVarChar;
    case -8: return adWChar;
    case -9: return adVarWChar;
    case -10: return adLongVarWChar;
    case 2:
    case 3: return precision == 19 && scale == 4 ? adCurrency : adNumeric;
    case 4: return adInteger;
    case 5: return adSmallInt;
    case -6: return adTinyInt;
    case -5: return adBigInt;
    case -7: return adBoolean;
    case 7: return adSingle;
    case 6:
    case 8: return adDouble;
    case 9:
    case 91: return adDBDate;
    case 10:
    case 92: return adDBTime;
    case 11:
    case 93: return adDBTimeStamp;
    case -2:
    case -3: return adVarBinary;
    case -4: return adLongVarBinary;
    case -11: return adGUID;
    default: return adVarChar;
    }
}

Variant fromQVariant(const QVariant& v, long type) {
    if (v.isNull()) return Variant::null();
    switch (type) {
    case adInteger:
    case adSmallInt:
    case adTinyInt:
    case adBigInt: return Variant(static_cast<long long>(v.toLongLong()));
    case adBoolean: return Variant(v.toBool());
    case adSingle:
    case adDouble:
    case adNumeric: return Variant(v.toDouble());
    case adCurrency: return Variant(rt::Currency::fromDouble(v.toDouble()));
    case adDBDate:
    case adDBTime:
    case adDBTimeStamp: {
        QDateTime dt = v.toDateTime();
        if (!dt.isValid()) return Variant(v.toString());
        datetext::Parts p{dt.date().year(), dt.date().month(), dt.date().day(), dt.time().hour(), dt.time().minute(),
                          dt.time().second(), dt.time().msec()};
        return Variant(rt::Date{datetext::toSerial(p)});
    }
    default: return Variant(v.toString());
    }
}

QVariant toQVariant(const Variant& v) {
    switch (v.kind()) {
    case Variant::Kind::Empty:
    case Variant::Kind::Null: return QVariant();
    case Variant::Kind::Bool: return QVariant(v.toBool());
    case Variant::Kind::Int: return QVariant(static_cast<qlonglong>(v.toInt64()));
    case Variant::Kind::Double: return QVariant(v.toDouble());
    case Variant::Kind::Currency: return QVariant(v.toCurrency().toDouble());
    case Variant::Kind::Date: {
        datetext::Parts p = datetext::fromSerial(v.toDate().serial);
        return QVariant(QDateTime(QDate(p.year, p.month, p.day), QTime(p.hour, p.minute, p.second, p.msec)));
    }
    case Variant::Kind::Text: return QVariant(v.toString());
    }
    return QVariant();
}

// The single table a "SELECT ... FROM t ..." reads, or empty.
QString singleTable(const QString& sql) {
    static const QRegularExpression from(QStringLiteral("\\bFROM\\s+([\\w\\.\\[\\]#@$]+)(\\s+(WITH\\s*\\([^)]*\\)|\\(\\s*NOLOCK\\s*\\)))?\\s*(WHERE|ORDER|$)"),
                                         QRegularExpression::CaseInsensitiveOption);
    if (sql.contains(QLatin1String(" JOIN "), Qt::CaseInsensitive)) return QString();
    QRegularExpressionMatch m = from.match(sql);
    return m.hasMatch() ? m.captured(1) : QString();
}

std::atomic<int> connectionCounter{0};
}  // namespace

OdbcEngine::OdbcEngine(ado::Errors& errors, Platform platform) : Engine(errors), platform_(platform) {}

OdbcEngine::~OdbcEngine() { close(); }

QString OdbcEngine::freeTdsDriver() {
    QFile ini(QStringLiteral("/etc/odbcinst.ini"));
    if (ini.open(QIODevice::ReadOnly) && ini.readAll().contains("[FreeTDS]")) return QStringLiteral("FreeTDS");
    return QStringLiteral("/usr/lib/x86_64-linux-gnu/odbc/libtdsodbc.so");
}

std::unique_ptr<OdbcEngine> OdbcEngine::openSqlServer(ado::Errors& errors, const ConnectionParams& p, int loginTimeoutSeconds) {
    std::unique_ptr<OdbcEngine> e(new OdbcEngine(errors, Platform::SqlServer));
    e->password_ = p.value(ADO_KEYS_PASSWORD);
    e->database_ = p.value(ADO_KEYS_DATABASE);
    e->open(sqlServerOdbcString(p, freeTdsDriver(), loginTimeoutSeconds),
            QStringLiteral("SQL Server \"%1\"").arg(p.value(ADO_KEYS_SERVER)), loginTimeoutSeconds);
    return e;
}

std::unique_ptr<OdbcEngine> OdbcEngine::openOracle(ado::Errors& errors, const ConnectionParams& p) {
    std::unique_ptr<OdbcEngine> e(new OdbcEngine(errors, Platform::Oracle));
    e->password_ = p.value(ADO_KEYS_PASSWORD);
    e->database_ = p.value({"Data Source"});
    e->open(oracleOdbcString(p),
            QStringLiteral("Oracle provider (%1): the ODBC data source \"%2\" cannot be opened; an Oracle ODBC driver and a data "
                           "source of that name are needed")
                .arg(p.value({"Provider"}), e->database_),
            15);
    return e;
}

void OdbcEngine::open(const QString& odbc, const QString& label, int loginTimeoutSeconds) {
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QODBC")))
        raise(errors_, providerError(E_FAIL_PROVIDER, QStringLiteral("IM002"), nativeConnectionLost,
                                     label + QStringLiteral(": the ODBC driver of Qt (QODBC) is not installed.")));
    connectionName_ = QStringLiteral("planta_ado_%1").arg(++connectionCounter);
    QString failure;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), connectionName_);
        db.setDatabaseName(odbc);
        db.setConnectOptions(QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=%1;SQL_ATTR_CONNECTION_TIMEOUT=%1").arg(loginTimeoutSeconds));
        if (!db.open()) failure = (db.lastError().databaseText() + QLatin1Char(' ') + db.lastError().driverText()).trimmed();
    }
    if (!failure.isEmpty()) {
        QSqlDatabase::removeDatabase(connectionName_);
        connectionName_.clear();
        raise(errors_, providerError(E_FAIL_PROVIDER, QStringLiteral("08001"), nativeConnectionLost,
                                     scrubSecret(label + QStringLiteral(": ") + failure, password_)));
    }
}

void OdbcEngine::close() {
    if (connectionName_.isEmpty()) return;
    {
        QSqlDatabase db = QSqlDatabase::database(connectionName_, false);
        if (depth_ > 0) db.rollback();
        db.close();
    }
    QSqlDatabase::removeDatabase(connectionName_);
    connectionName_.clear();
    depth_ = 0;
}

std::vector<ErrorItem> OdbcEngine::mapError(const QSqlError& e) const {
    QString text = scrubSecret(e.databaseText().isEmpty() ? e.driverText() : e.databaseText(), password_);
    long native = e.nativeErrorCode().toLong();
    auto item = [&](long number, const char* state, long n) { return providerError(number, QString::fromLatin1(state), n, text); };
    auto terminated = [&](ErrorItem first) {
        return std::vector<ErrorItem>{first, providerError(first.Number, QStringLiteral("01000"), 3621, QStringLiteral("The statement has been terminated."))};
    };
    if (e.type() == QSqlError::ConnectionError || text.contains(QLatin1String("08S01")) ||
        text.contains(QLatin1String("Communication link failure"), Qt::CaseInsensitive))
        return {item(E_FAIL_PROVIDER, "08S01", nativeConnectionLost)};
    switch (native) {
    case 208: return {item(DB_E_NOTABLE, "42S02", native)};
    case 2627:
    case 2601:
    case 547:
    case 515: return terminated(item(DB_E_INTEGRITYVIOLATION, "23000", native));
    case 8152: return terminated(item(DB_E_DATAOVERFLOW, "22001", native));
    default: return {item(DB_E_ERRORSINCOMMAND, "42000", native)};
    }
}

std::unique_ptr<ResultSet> OdbcEngine::execute(const QString& text, long* recordsAffected, bool wantUpdatable) {
    QSqlDatabase db = QSqlDatabase::database(connectionName_, false);
    std::vector<QString> statements;
    if (platform_ == Platform::SqlServer) {
        QByteArray u = text.toUtf8();
        for (const std::string& s : tsql::splitBatch(std::string_view(u.constData(), size_t(u.size()))))
            statements.push_back(QString::fromStdString(s));
    } else {
        statements.push_back(text);
    }
    std::vector<ErrorItem> errs;
    std::unique_ptr<ResultSet> last;
    long affected = 0;
    bool anyDml = false;
    for (const QString& sql : statements) {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        if (!q.exec(sql)) {
            auto items = mapError(q.lastError());
            errs.insert(errs.end(), items.begin(), items.end());
            continue;
        }
        if (!q.isSelect()) {
            affected += qMax(0, q.numRowsAffected());
            anyDml = true;
            continue;
        }
        QSqlRecord rec = q.record();
        std::vector<ColumnInfo> cols;
        for (int i = 0; i < rec.count(); ++i) {
            QSqlField f = rec.field(i);
            cols.push_back({f.name(), adoType(f.typeID(), f.length(), f.precision()), f.length(), f.name()});
        }
        std::vector<Variant> cells;
        while (q.next())
            for (int i = 0; i < rec.count(); ++i) cells.push_back(fromQVariant(q.value(i), cols[size_t(i)].type));
        last = makeTable(cols, std::move(cells));
        if (wantUpdatable) {
            last->table = singleTable(sql);
            if (!last->table.isEmpty()) {
                QSqlIndex pk = db.primaryIndex(last->table);
                for (int k = 0; k < pk.count(); ++k)
                    for (int i = 0; i < int(cols.size()); ++i)
                        if (cols[size_t(i)].name.compare(pk.fieldName(k), Qt::CaseInsensitive) == 0) last->keyColumns.push_back(i);
                if (int(last->keyColumns.size()) != pk.count()) last->keyColumns.clear();
            }
        }
    }
    endBatch(errs, affected, anyDml, recordsAffected);
    return last;
}

void OdbcEngine::setDefaultDatabase(const QString& name) {
    if (platform_ != Platform::SqlServer || name.compare(database_, Qt::CaseInsensitive) == 0) return;
    execute(QStringLiteral("USE ") + quoteIdent(name), nullptr, false);
    database_ = name;
}

void OdbcEngine::txBegin() {
    QSqlDatabase db = QSqlDatabase::database(connectionName_, false);
    if (!db.transaction()) raise(errors_, mapError(db.lastError()).front());
}

void OdbcEngine::txCommit() {
    QSqlDatabase db = QSqlDatabase::database(connectionName_, false);
    if (!db.commit()) raise(errors_, mapError(db.lastError()).front());
}

void OdbcEngine::txRollback() {
    QSqlDatabase db = QSqlDatabase::database(connectionName_, false);
    db.rollback();
}

long OdbcEngine::execBound(const QString& sql, const std::vector<Variant>& values) {
    QSqlQuery q(QSqlDatabase::database(connectionName_, false));
    q.prepare(sql);
    for (const Variant& v : values) q.addBindValue(toQVariant(v));
    if (!q.exec()) {
        auto items = mapError(q.lastError());
        for (const ErrorItem& e : items) errors_.Add(e);
        throw AdoError(items.front());
    }
    return q.numRowsAffected();
}

QString OdbcEngine::quoteIdent(const QString& name) const {
    if (platform_ == Platform::Oracle) return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
    return QLatin1Char('[') + QString(name).replace(QLatin1Char(']'), QLatin1String("]]")) + QLatin1Char(']');
}

std::vector<TableEntry> OdbcEngine::tables() {
    QSqlDatabase db = QSqlDatabase::database(connectionName_, false);
    std::vector<TableEntry> out;
    for (const QString& t : db.tables(QSql::Tables)) out.push_back({database_, t, QStringLiteral("TABLE")});
    for (const QString& t : db.tables(QSql::Views)) out.push_back({database_, t, QStringLiteral("VIEW")});
    for (const QString& t : db.tables(QSql::SystemTables)) out.push_back({database_, t, QStringLiteral("SYSTEM TABLE")});
    return out;
}

std::vector<ColumnEntry> OdbcEngine::columnsOf(const QString& catalog, const QString& table) {
    std::vector<ColumnEntry> out;
    if (!catalog.isEmpty() && catalog.compare(database_, Qt::CaseInsensitive) != 0) return out;
    QSqlDatabase db = QSqlDatabase::database(connectionName_, false);
    QStringList names = table.isEmpty() ? db.tables(QSql::AllTables) : QStringList{table};
    for (const QString& t : names) {
        QSqlRecord rec = db.record(t);
        for (int i = 0; i < rec.count(); ++i) {
            QSqlField f = rec.field(i);
            out.push_back({database_, t, f.name(), adoType(f.typeID(), f.length(), f.precision()),
                           f.requiredStatus() != QSqlField::Required});
        }
    }
    return out;
}

}  // namespace ado::detail
