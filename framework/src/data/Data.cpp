/*
 * Holds statement parameters, the rows of a result and the fields that read them. TDataSet::Open
 * takes column names and one flat list of values, ties the fields to columns by name and then
 * signals the change. A TField stores no value: it asks its dataset for its column in the current
 * row, so moving the row changes what the fields give. Fields attached with SetDataSet survive
 * Close, while those Open makes for a dataset without any are deleted by it. Names are compared
 * without regard to case, for parameters as for fields.
 */
#include <lvr/data/Data.h>

#include <QCoreApplication>
#include <QDate>
#include <QLocale>

namespace {
struct Texts
{
    Q_DECLARE_TR_FUNCTIONS(Data)
};
} // namespace

namespace lvr {
namespace {
// An unknown name leaves value untouched, so a default the caller put there stands.
template<class E, size_t N>
bool fromName(const std::pair<const char *, E> (&names)[N], const QString &name, E &value)
{
    for (const auto &[text, v] : names) {
        if (name.compare(QLatin1String(text), Qt::CaseInsensitive) == 0) {
            value = v;
            return true;
        }
    }
    return false;
}
} // namespace

bool FieldTypeFromName(const QString &name, TFieldType &type)
{
    static const std::pair<const char *, TFieldType> names[] = {
        {"ftUnknown", ftUnknown}, {"ftString", ftString}, {"ftWideString", ftWideString},
        {"ftInteger", ftInteger}, {"ftFloat", ftFloat},   {"ftDate", ftDate},
        {"ftDateTime", ftDateTime},
    };
    return fromName(names, name, type);
}

bool ParamTypeFromName(const QString &name, TParamType &type)
{
    static const std::pair<const char *, TParamType> names[] = {
        {"ptUnknown", ptUnknown}, {"ptInput", ptInput},   {"ptOutput", ptOutput},
        {"ptInputOutput", ptInputOutput}, {"ptResult", ptResult},
    };
    return fromName(names, name, type);
}
} // namespace lvr

// --- TParam ----------------------------------------------------------------

TParam::TParam(const QString &name, TFieldType dataType, TParamType paramType)
    : m_name(name), m_dataType(dataType), m_paramType(paramType)
{
}
TParam::~TParam() = default;

void TParam::Clear() { m_value = QVariant(); }

QString TParam::AsString() const
{
    if (m_value.metaType() == QMetaType::fromType<QDateTime>())
        return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(m_value.toDateTime(), QLocale::ShortFormat);
    return m_value.toString();
}

void TParam::SetAsString(const QString &text)
{
    // A null QString would read as NULL: a text given is a text, even empty.
    m_value = QVariant(text.isNull() ? QStringLiteral("") : text);
    // Only an unknown type is filled in: a parameter declared ftInteger stays so, even with a text
    // as its value.
    if (m_dataType == ftUnknown)
        m_dataType = ftString;
}

QDateTime TParam::AsDateTime() const { return m_value.toDateTime(); }

void TParam::SetAsDateTime(const QDateTime &value)
{
    // An invalid date is stored as NULL.
    m_value = value.isValid() ? QVariant(value) : QVariant();
    // A string type gives way to the date, whereas SetAsString leaves a date type alone.
    if (m_dataType == ftUnknown || m_dataType == ftString)
        m_dataType = ftDateTime;
}

void TParam::SetValue(const QVariant &value)
{
    if (!value.isValid() || value.isNull()) {
        // Drops the value and keeps the type, so a parameter set to NULL still tells what it is.
        Clear();
        return;
    }
    // Dates and texts go through the setters, which also settle the type; a plain date becomes the
    // start of its day. Other values, such as numbers, are stored as they come and leave the type
    // as it was.
    if (value.metaType() == QMetaType::fromType<QDateTime>())
        SetAsDateTime(value.toDateTime());
    else if (value.metaType() == QMetaType::fromType<QDate>())
        SetAsDateTime(value.toDate().startOfDay());
    else if (value.metaType() == QMetaType::fromType<QString>())
        SetAsString(value.toString());
    else
        m_value = value;
}

// --- TParams ---------------------------------------------------------------

TParams::TParams() = default;
TParams::~TParams() = default;

int TParams::IndexOf(const QString &name) const
{
    for (size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i]->Name().compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

TParam *TParams::FindParam(const QString &name) const
{
    const int i = IndexOf(name);
    return i < 0 ? nullptr : Items(i);
}

TParam *TParams::ParamByName(const QString &name) const
{
    if (TParam *p = FindParam(name))
        return p;
    throw EDatabaseError(Texts::tr("Parâmetro '%1' não encontrado.").arg(name));
}

TParam *TParams::CreateParam(TFieldType dataType, const QString &name, TParamType paramType)
{
    // An existing parameter comes back as it is; the types asked for are then ignored.
    if (TParam *p = FindParam(name))
        return p;
    // Held by pointer, so the address given out stays good while the list grows. It ends with
    // Clear, or with a Rebuild that no longer names the parameter.
    m_items.push_back(std::make_unique<TParam>(name, dataType, paramType));
    return m_items.back().get();
}

void TParams::Clear() { m_items.clear(); }

// Puts the parameters in the order of names and keeps the values of those already there. With a
// and b held and the names B, c, b: b moves over with its value, c is made new, the second b is
// skipped as seen, and a is destroyed when the lists are exchanged.
void TParams::Rebuild(const QStringList &names)
{
    std::vector<std::unique_ptr<TParam>> rebuilt;
    rebuilt.reserve(size_t(names.size()));
    for (const QString &name : names) {
        bool seen = false;
        for (const auto &p : rebuilt)
            seen = seen || p->Name().compare(name, Qt::CaseInsensitive) == 0;
        if (seen)
            continue;
        const int old = IndexOf(name);
        if (old >= 0)
            rebuilt.push_back(std::move(m_items[size_t(old)]));
        else
            rebuilt.push_back(std::make_unique<TParam>(name));
        // a moved-from slot must not match later names
        if (old >= 0)
            m_items.erase(m_items.begin() + old);
    }
    m_items = std::move(rebuilt);
}

// --- fields ----------------------------------------------------------------

TField::TField(QObject *owner) : TComponent(owner) {}

TField::~TField()
{
    // Keeps the dataset from holding a pointer to a dead field. When the dataset deletes the field
    // itself, it has cut this link first.
    if (m_dataSet)
        m_dataSet->RemoveField(this);
}

void TField::SetDataSet(TDataSet *dataSet)
{
    if (dataSet == m_dataSet)
        return;
    // RemoveField and AddField set m_dataSet, so it always agrees with the lists. A null argument
    // only detaches.
    if (m_dataSet)
        m_dataSet->RemoveField(this);
    if (dataSet)
        dataSet->AddField(this);
}

QVariant TField::Value() const
{
    // A field without a dataset, a column or a row reads as an invalid QVariant, which AsString
    // turns into a null string.
    if (!m_dataSet || m_column < 0 || m_dataSet->IsEmpty())
        return {};
    // Records count from 1 and rows from 0, so record 3 reads row 2.
    return m_dataSet->Value(m_dataSet->RecNo() - 1, m_column);
}

QString TField::AsString() const
{
    const QVariant v = Value();
    if (v.isNull())
        return QString();
    // Dates as the users write them.
    const QLocale brazil(QLocale::Portuguese, QLocale::Brazil);
    // Without these two cases QVariant would write dates in ISO form.
    if (v.metaType() == QMetaType::fromType<QDate>())
        return brazil.toString(v.toDate(), QStringLiteral("dd/MM/yyyy"));
    if (v.metaType() == QMetaType::fromType<QDateTime>())
        return brazil.toString(v.toDateTime(), QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    return v.toString();
}

TStringField::TStringField(QObject *owner) : TField(owner) {}
TStringField::~TStringField() = default;

TADOIBStringField::TADOIBStringField(QObject *owner) : TStringField(owner) {}
TADOIBStringField::~TADOIBStringField() = default;

// --- TDataSet --------------------------------------------------------------

namespace {
// Engines differ in the case of the names they report (PostgreSQL folds to lower case).
int columnOf(const QStringList &columns, const QString &name)
{
    // Of two columns with the same name, the first is found.
    for (qsizetype i = 0; i < columns.size(); ++i)
        if (columns.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}
} // namespace

TDataSet::TDataSet(QObject *owner) : TComponent(owner) {}

TDataSet::~TDataSet()
{
    const auto dynamic = std::exchange(m_dynamic, {});
    for (TField *f : dynamic) {
        // With the link cut, the field's destructor does not call back into a dataset that is
        // being destroyed.
        f->m_dataSet = nullptr;
        delete f;
    }
    // These are not deleted here; cut loose, they read nothing from now on.
    for (TField *f : std::as_const(m_persistent)) {
        f->m_dataSet = nullptr;
        f->m_column = -1;
    }
}

QString TDataSet::DisplayName() const
{
    if (parent() && !parent()->objectName().isEmpty())
        return parent()->objectName();
    return objectName();
}

void TDataSet::AddField(TField *field)
{
    if (field->m_dataSet == this)
        return;
    m_persistent.append(field);
    field->m_dataSet = this;
    field->m_column = -1;
    // a field added to an open dataset reads at once, or not at all
    m_boundColumns.clear();
    // On a closed dataset m_boundColumns stays empty, which makes the next Open bind the fields
    // again. Otherwise a result of the same layout would skip that and leave the new field without
    // a column.
    if (m_active) {
        const int column = columnOf(m_columns, field->FieldName());
        field->m_column = column;
        m_boundColumns = m_columns;
    }
}

void TDataSet::RemoveField(TField *field)
{
    // A field is in one of the two lists; removing it from the other does nothing.
    m_persistent.removeAll(field);
    m_dynamic.removeAll(field);
    if (field->m_dataSet == this) {
        field->m_dataSet = nullptr;
        field->m_column = -1;
    }
}

TField *TDataSet::FindField(const QString &name) const
{
    for (TField *f : Fields())
        if (f->FieldName().compare(name, Qt::CaseInsensitive) == 0)
            return f;
    return nullptr;
}

TField *TDataSet::FieldByName(const QString &name) const
{
    if (TField *f = FindField(name))
        return f;
    throw EDatabaseError(Texts::tr("%1: campo '%2' não encontrado.").arg(DisplayName(), name));
}

QVariant TDataSet::Value(int row, int column) const
{
    const int columns = int(m_columns.size());
    if (row < 0 || row >= m_rowCount || column < 0 || column >= columns)
        return {};
    // Rows lie one after the other: with 3 columns, row 2 and column 1 read the value at 2 * 3 + 1
    // = 7.
    return m_values.at(qsizetype(row) * columns + column);
}

void TDataSet::bindFields()
{
    // Same layout as the last result (the same statement run again): the
    // columns are where they were.
    if (!m_boundColumns.isEmpty() && m_boundColumns == m_columns)
        return;
    for (TField *f : std::as_const(m_persistent)) {
        const int column = columnOf(m_columns, f->FieldName());
        // Fields before the missing one are bound already when this throws; Open takes that back.
        if (column < 0)
            throw EDatabaseError(Texts::tr("%1: campo '%2' não encontrado no resultado da consulta.")
                                     .arg(DisplayName(), f->FieldName()));
        f->m_column = column;
    }
    // Noted only once each field has its column, so a binding that failed halfway is never taken
    // for a finished one.
    m_boundColumns = m_columns;
}

void TDataSet::Open(const QStringList &columns, QList<QVariant> &&values)
{
    Close();
    m_columns = columns;
    // Binding comes before the values are moved in, so on failure the dataset stays closed and the
    // caller still has its values.
    try {
        bindFields();
    } catch (...) {
        for (TField *f : std::as_const(m_persistent))
            f->m_column = -1;
        m_boundColumns.clear();
        m_columns.clear();
        throw;
    }
    m_values = std::move(values);
    // 12 values in 3 columns make 4 rows. No columns means no rows, which also avoids a division
    // by zero.
    m_rowCount = m_columns.isEmpty() ? 0 : int(m_values.size() / m_columns.size());
    // Made only when no field was attached. Each gets its column by position, so columns that
    // share a name still read their own values.
    if (m_persistent.isEmpty()) {
        for (int c = 0; c < int(m_columns.size()); ++c) {
            auto *f = new TStringField(this);
            f->setObjectName(m_columns.at(c));
            f->m_fieldName = m_columns.at(c);
            f->m_dataSet = this;
            f->m_column = c;
            m_dynamic.append(f);
        }
    }
    m_active = true;
    m_current = 0;
    m_eof = m_rowCount == 0;
    // Both signals come last, when handlers can already read the first row. CurrentChanged is sent
    // for an empty result too.
    emit StateChanged();
    emit CurrentChanged();
}

void TDataSet::Close()
{
    // A second Close does nothing and sends no signal.
    if (!m_active)
        return;
    m_active = false;
    m_values.clear();
    m_rowCount = 0;
    m_current = 0;
    m_eof = true;
    // Pointers that FindField gave out for these fields end here, so callers must look them up
    // again after the next Open.
    const auto dynamic = std::exchange(m_dynamic, {});
    for (TField *f : dynamic) {
        f->m_dataSet = nullptr;
        delete f;
    }
    // The persistent fields keep their columns for the next result of the
    // same layout; while closed they read nothing (the dataset is empty).
    emit StateChanged();
}

void TDataSet::setCurrent(int row)
{
    if (m_rowCount == 0)
        return;
    // With 5 rows, 9 becomes 4 and -2 becomes 0. The signal goes out only when the row really
    // changes.
    row = qBound(0, row, m_rowCount - 1);
    if (row != m_current) {
        m_current = row;
        emit CurrentChanged();
    }
}

void TDataSet::SetRecNo(int recNo)
{
    if (m_rowCount == 0)
        return;
    // A number past the end lands on the last record without setting m_eof; with rows present,
    // only Next sets it.
    m_eof = false;
    setCurrent(recNo - 1);
}

void TDataSet::First()
{
    m_eof = m_rowCount == 0;
    setCurrent(0);
}

void TDataSet::Next()
{
    // On the last row only m_eof changes: the row stays current and no signal is sent. With 2
    // rows, the first Next goes to row 1 and the second sets m_eof, so a loop that runs until then
    // sees each row once.
    if (m_current + 1 >= m_rowCount) {
        m_eof = true;
        return;
    }
    setCurrent(m_current + 1);
}

// --- TDataSource -----------------------------------------------------------

TDataSource::TDataSource(QObject *owner) : TComponent(owner) {}
TDataSource::~TDataSource() = default;
