#include "platform/ado/ado.h"

#include "platform/ado/datetext.h"
#include "platform/ado/engine.h"
#include "platform/ado/guard.h"
#include "platform/ado/sqlite_values.h"

namespace ado {

namespace {
const char* kSource = "ADODB.Recordset";

[[noreturn]] void fail(long number) {
    QString text;
    switch (number) {
    case adErrObjectOpen: text = QStringLiteral("Operation is not allowed when the object is open."); break;
    case adErrObjectClosed: text = QStringLiteral("Operation is not allowed when the object is closed."); break;
    case adErrNoCurrentRecord:
        text = QStringLiteral("Either BOF or EOF is True, or the current record has been deleted. Requested operation requires a current record.");
        break;
    case adErrItemNotFound: text = QStringLiteral("Item cannot be found in the collection corresponding to the requested name or ordinal."); break;
    case adErrInvalidConnection:
        text = QStringLiteral("The connection cannot be used to perform this operation. It is either closed or invalid in this context.");
        break;
    case adErrFeatureNotAvailable:
        text = QStringLiteral("Current Recordset does not support updating. This may be a limitation of the provider, or of the selected locktype.");
        break;
    default: text = QStringLiteral("Operation is not allowed in this context."); break;
    }
    throw AdoError(number, text, QString(), 0, QString::fromLatin1(kSource));
}

bool isUpdatableLock(long lockType) {
    return lockType == adLockPessimistic || lockType == adLockOptimistic || lockType == adLockBatchOptimistic;
}

// A value assigned to a field, in the form the column stores.
Variant coerce(const Variant& v, long type) {
    if (v.kind() == Variant::Kind::Text && sqlite::isDateType(type)) {
        datetext::Parts p;
        QByteArray u = v.toString().toUtf8();
        if (datetext::parseAny(std::string_view(u.constData(), size_t(u.size())), p)) return Variant(rt::Date{datetext::toSerial(p)});
    }
    if (v.isEmpty()) return Variant::null();
    return v;
}
}  // namespace

Recordset::Recordset() = default;
Recordset::~Recordset() = default;
Recordset::Recordset(Recordset&&) noexcept = default;
Recordset& Recordset::operator=(Recordset&&) noexcept = default;

void Recordset::attach(std::unique_ptr<detail::ResultSet> rs, Connection* conn, bool updatable) {
    rs_ = std::move(rs);
    conn_ = conn;
    updatable_ = updatable;
    editMode_ = adEditNone;
    editRow_.clear();
    dirty_.clear();
    pos_ = nextVisible(-1, 1);
}

void Recordset::Open(const QString& source, Connection& activeConnection, long, long lockType, long) {
    if (rs_) fail(adErrObjectOpen);
    activeConnection.errors_.Clear();
    if (!activeConnection.engine_) fail(adErrInvalidConnection);
    bool updatable = isUpdatableLock(lockType);
    auto rows = activeConnection.guarded([&] { return activeConnection.engine_->execute(source, nullptr, updatable); });
    if (rows) attach(std::move(rows), &activeConnection, updatable);
}

void Recordset::Open(const Command& command, const std::vector<Variant>& values, Connection& activeConnection, long,
                     long lockType) {
    if (rs_) fail(adErrObjectOpen);
    activeConnection.errors_.Clear();
    if (!activeConnection.engine_) fail(adErrInvalidConnection);
    bool updatable = isUpdatableLock(lockType);
    auto rows = activeConnection.guarded([&] { return activeConnection.engine_->executePrepared(command, values, updatable); });
    if (rows) attach(std::move(rows), &activeConnection, updatable);
}

long Recordset::State() const { return rs_ ? adStateOpen : adStateClosed; }

void Recordset::Close() {
    if (!rs_) fail(adErrObjectClosed);
    if (editMode_ != adEditNone) fail(adErrIllegalOperation);
    rs_.reset();
    conn_ = nullptr;
}

void Recordset::requireOpen() const {
    if (!rs_) fail(adErrObjectClosed);
}

void Recordset::requireRow() const {
    requireOpen();
    if (pos_ < 0 || pos_ >= rs_->rowCount() || rs_->deleted[size_t(pos_)]) fail(adErrNoCurrentRecord);
}

void Recordset::requireUpdatable() const {
    requireOpen();
    if (!updatable_ || !conn_ || !conn_->engine_) fail(adErrFeatureNotAvailable);
}

// Next (step 1) or previous (step -1) row not deleted; -1 / rowCount past the ends.
long Recordset::nextVisible(long from, int step) const {
    long n = rs_ ? rs_->rowCount() : 0;
    for (long i = from + step; i >= 0 && i < n; i += step)
        if (!rs_->deleted[size_t(i)]) return i;
    return step > 0 ? n : -1;
}

// A deleted current row stays current until the next move, as in ADO.
bool Recordset::BOF() const {
    requireOpen();
    return rs_->rowCount() == 0 || pos_ < 0;
}

bool Recordset::EOF() const {
    requireOpen();
    return rs_->rowCount() == 0 || pos_ >= rs_->rowCount();
}

// Moving off a row with a pending edit saves it first.
void Recordset::finishPendingEdit() {
    if (editMode_ != adEditNone) Update();
}

void Recordset::MoveFirst() {
    requireOpen();
    finishPendingEdit();
    pos_ = nextVisible(-1, 1);
}

void Recordset::MoveNext() {
    requireOpen();
    if (EOF()) fail(adErrNoCurrentRecord);
    finishPendingEdit();
    pos_ = nextVisible(pos_, 1);
}

void Recordset::MovePrevious() {
    requireOpen();
    if (BOF()) fail(adErrNoCurrentRecord);
    finishPendingEdit();
    pos_ = nextVisible(pos_, -1);
}

void Recordset::MoveLast() {
    requireOpen();
    finishPendingEdit();
    long last = nextVisible(rs_->rowCount(), -1);
    pos_ = last < 0 ? rs_->rowCount() : last;
}

long Recordset::RecordCount() const {
    requireOpen();
    return long(std::count(rs_->deleted.begin(), rs_->deleted.end(), 0));
}

long Recordset::AbsolutePosition() const {
    requireOpen();
    if (pos_ < 0 || pos_ >= rs_->rowCount()) return -1;
    return long(std::count(rs_->deleted.begin(), rs_->deleted.begin() + pos_ + 1, 0));
}

void Recordset::AddNew() {
    requireUpdatable();
    finishPendingEdit();
    addFrom_ = pos_;
    rs_->materialize();
    for (int c = 0; c < rs_->columnCount(); ++c) rs_->cells.push_back(Variant::null());
    rs_->deleted.push_back(0);
    pos_ = rs_->rowCount() - 1;
    dirty_.assign(size_t(rs_->columnCount()), 0);
    editMode_ = adEditAdd;
}

void Recordset::Update() {
    requireOpen();
    if (editMode_ == adEditNone) return;
    requireUpdatable();
    detail::Engine* engine = conn_->engine_.get();
    if (editMode_ == adEditAdd)
        conn_->guarded([&] { engine->insertRow(*rs_, pos_, dirty_); });
    else
        conn_->guarded([&] { engine->updateRow(*rs_, pos_, editRow_, dirty_); });
    editMode_ = adEditNone;
    editRow_.clear();
    dirty_.clear();
}

void Recordset::CancelUpdate() {
    requireOpen();
    if (editMode_ == adEditAdd) {
        rs_->cells.resize(rs_->cells.size() - size_t(rs_->columnCount()));
        rs_->deleted.pop_back();
        pos_ = addFrom_ >= 0 && addFrom_ < rs_->rowCount() ? addFrom_ : nextVisible(-1, 1);
    } else if (editMode_ == adEditInProgress) {
        for (int c = 0; c < rs_->columnCount(); ++c) rs_->at(pos_, c) = editRow_[size_t(c)];
    }
    editMode_ = adEditNone;
    editRow_.clear();
    dirty_.clear();
}

void Recordset::Delete() {
    requireUpdatable();
    requireRow();
    if (editMode_ == adEditAdd) {
        CancelUpdate();
        return;
    }
    if (editMode_ == adEditInProgress) CancelUpdate();
    detail::Engine* engine = conn_->engine_.get();
    conn_->guarded([&] { engine->deleteRow(*rs_, pos_); });
    rs_->deleted[size_t(pos_)] = 1;
}

long Recordset::EditMode() const { return editMode_; }
Connection* Recordset::ActiveConnection() const { return conn_; }

// ---- fields -----------------------------------------------------------------

int Fields::Count() const {
    rs_->requireOpen();
    return rs_->rs_->columnCount();
}

Field Fields::Item(int index) const {
    if (index < 0 || index >= Count()) fail(adErrItemNotFound);
    return Field(rs_, index);
}

Field Fields::Item(const QString& name) const {
    int i = indexOf(name);
    if (i < 0) fail(adErrItemNotFound);
    return Field(rs_, i);
}

namespace {

enum class Match { None, NoCase, Exact };

// How two names match: as written, letter case ignored (as
// QString::compare(b, Qt::CaseInsensitive) finds them), or not at all.
// ASCII names are compared directly: fields are looked up by name on every
// row read.
Match matchName(const QString& a, const QString& b) {
    if (a.size() != b.size()) return Match::None;
    const char16_t* x = reinterpret_cast<const char16_t*>(a.constData());
    const char16_t* y = reinterpret_cast<const char16_t*>(b.constData());
    auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c; };
    bool exact = true;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (x[i] == y[i]) continue;
        if (x[i] >= 0x80 || y[i] >= 0x80) return a.compare(b, Qt::CaseInsensitive) == 0 ? Match::NoCase : Match::None;
        if (lower(x[i]) != lower(y[i])) return Match::None;
        exact = false;
    }
    return exact ? Match::Exact : Match::NoCase;
}

}  // namespace

int Fields::indexOf(const QString& name) const {
    rs_->requireOpen();
    const auto& cols = *rs_->rs_->columns;
    // The first column named as written; else the first named so, letter case ignored.
    int sinMayusculas = -1;
    for (size_t i = 0; i < cols.size(); ++i) {
        const Match m = matchName(cols[i].name, name);
        if (m == Match::Exact) return int(i);
        if (m == Match::NoCase && sinMayusculas < 0) sinMayusculas = int(i);
    }
    return sinMayusculas;
}

QString Field::Name() const {
    rs_->requireOpen();
    return (*rs_->rs_->columns)[size_t(index_)].name;
}

long Field::Type() const {
    rs_->requireOpen();
    return (*rs_->rs_->columns)[size_t(index_)].type;
}

long Field::DefinedSize() const {
    rs_->requireOpen();
    return (*rs_->rs_->columns)[size_t(index_)].definedSize;
}

Variant Field::Value() const {
    rs_->requireRow();
    return rs_->rs_->at(rs_->pos_, index_);
}

Variant Field::ReadValue() const {
    rs_->requireRow();
    return rs_->rs_->read(rs_->pos_, index_);
}

void Field::setValue(const Variant& v) {
    rs_->requireUpdatable();
    rs_->requireRow();
    if (rs_->editMode_ == adEditNone) {
        rs_->editRow_.clear();
        for (int c = 0; c < rs_->rs_->columnCount(); ++c) rs_->editRow_.push_back(rs_->rs_->at(rs_->pos_, c));
        rs_->dirty_.assign(size_t(rs_->rs_->columnCount()), 0);
        rs_->editMode_ = adEditInProgress;
    }
    rs_->rs_->at(rs_->pos_, index_) = coerce(v, Type());
    rs_->dirty_[size_t(index_)] = 1;
}

void Field::AppendChunk(const Variant& data) {
    rs_->requireUpdatable();
    rs_->requireRow();
    const bool first = rs_->editMode_ == adEditNone || rs_->appendField_ != index_ || rs_->appendRow_ != rs_->pos_;
    const Variant current = first ? Variant::null() : rs_->rs_->at(rs_->pos_, index_);
    Variant joined;
    if (data.isBytes() || current.isBytes() || sqlite::isBinaryType(Type()))
        joined = Variant(current.toBytes() + data.toBytes());
    else
        joined = Variant(current.toString() + data.toString());
    setValue(joined);
    rs_->appendField_ = index_;
    rs_->appendRow_ = rs_->pos_;
}

Variant Field::GetChunk(long size) const {
    rs_->requireRow();
    Recordset& rs = *rs_;
    if (rs.chunkField_ != index_ || rs.chunkRow_ != rs.pos_) {
        rs.chunkField_ = index_;
        rs.chunkRow_ = rs.pos_;
        rs.chunkOffset_ = 0;
    }
    const Variant& v = rs.rs_->at(rs.pos_, index_);
    if (v.isNull() || v.isEmpty() || size <= 0) return Variant::null();
    const qsizetype from = qsizetype(rs.chunkOffset_);
    Variant piece;
    if (v.isBytes() || sqlite::isBinaryType(Type())) {
        const QByteArray bytes = v.toBytes();
        if (from >= bytes.size()) return Variant::null();
        piece = Variant(bytes.mid(from, qsizetype(size)));
    } else {
        const QString text = v.toString();
        if (from >= text.size()) return Variant::null();
        piece = Variant(text.mid(from, qsizetype(size)));
    }
    rs.chunkOffset_ += size;
    return piece;
}

}  // namespace ado
