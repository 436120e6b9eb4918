#pragma once
// The dataset layer: named parameters, fields, the client-side dataset that
// holds a query's rows, and the data source that shows it.
// Contract names: the T-classes, the ft/pt enumerations and their PascalCase members.

#include <lvr/core/Component.h>

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <vector>

enum TFieldType : int { ftUnknown, ftString, ftWideString, ftInteger, ftFloat, ftDate, ftDateTime };
enum TParamType : int { ptUnknown, ptInput, ptOutput, ptInputOutput, ptResult };

namespace lvr {
// Definition names of the enumerations ("ftString", "ptUnknown"); false when unknown.
LVR_FRAMEWORK_EXPORT bool FieldTypeFromName(const QString &name, TFieldType &type);
LVR_FRAMEWORK_EXPORT bool ParamTypeFromName(const QString &name, TParamType &type);
} // namespace lvr

// A named value handed to a statement: a text, a date-time or NULL.
class LVR_FRAMEWORK_EXPORT TParam
{
public:
    explicit TParam(const QString &name, TFieldType dataType = ftUnknown, TParamType paramType = ptUnknown);
    ~TParam();

    const QString &Name() const { return m_name; }
    TFieldType DataType() const { return m_dataType; }
    void SetDataType(TFieldType type) { m_dataType = type; }
    TParamType ParamType() const { return m_paramType; }
    void SetParamType(TParamType type) { m_paramType = type; }
    // Width in characters of a text parameter; 0 when not declared.
    int Size() const { return m_size; }
    void SetSize(int size) { m_size = size; }

    bool IsNull() const { return m_value.isNull(); }
    // The value becomes NULL.
    void Clear();
    QString AsString() const;
    void SetAsString(const QString &text);
    QDateTime AsDateTime() const;
    void SetAsDateTime(const QDateTime &value);
    QVariant Value() const { return m_value; }
    // A null or invalid variant is NULL; a text or a date-time keeps its type.
    void SetValue(const QVariant &value);

private:
    QString m_name;
    TFieldType m_dataType;
    TParamType m_paramType;
    int m_size = 0;
    QVariant m_value;
};

// The parameters of a statement, one per name (names compare without case).
class LVR_FRAMEWORK_EXPORT TParams
{
public:
    TParams();
    ~TParams();
    TParams(const TParams &) = delete;
    TParams &operator=(const TParams &) = delete;

    int Count() const { return int(m_items.size()); }
    TParam *Items(int index) const { return m_items.at(size_t(index)).get(); }
    TParam *operator[](int index) const { return Items(index); }
    TParam *FindParam(const QString &name) const;
    int IndexOf(const QString &name) const;
    // Raises EDatabaseError when no parameter has that name.
    TParam *ParamByName(const QString &name) const;
    // Adds a parameter, or returns the one of that name.
    TParam *CreateParam(TFieldType dataType, const QString &name, TParamType paramType);
    void Clear();
    // Keeps the parameters named in `names`, in that order, with their values
    // and attributes; adds the new names.
    void Rebuild(const QStringList &names);

private:
    std::vector<std::unique_ptr<TParam>> m_items;
};

namespace lvr {
template<> struct EventArgType<TParams *> { static constexpr const char *name = "TParams*"; };
} // namespace lvr

class TDataSet;

// A column of a dataset, read from its current row.
class LVR_FRAMEWORK_EXPORT TField : public TComponent
{
    Q_OBJECT
    Q_PROPERTY(QString FieldName READ FieldName WRITE SetFieldName)
    Q_PROPERTY(QString DisplayLabel READ DisplayLabel WRITE SetDisplayLabel)
    Q_PROPERTY(int DisplayWidth READ DisplayWidth WRITE SetDisplayWidth)
    Q_PROPERTY(int Size READ Size WRITE SetSize)
    Q_PROPERTY(bool Required READ Required WRITE SetRequired)
    Q_PROPERTY(bool Visible READ Visible WRITE SetVisible)
public:
    explicit TField(QObject *owner = nullptr);
    ~TField() override;

    QString FieldName() const { return m_fieldName; }
    void SetFieldName(const QString &name) { m_fieldName = name; }
    // The title of the column in lists: the field's name when none is given.
    QString DisplayLabel() const { return m_displayLabel.isEmpty() ? m_fieldName : m_displayLabel; }
    void SetDisplayLabel(const QString &label) { m_displayLabel = label; }
    int DisplayWidth() const { return m_displayWidth > 0 ? m_displayWidth : m_size; }
    void SetDisplayWidth(int width) { m_displayWidth = width; }
    int Size() const { return m_size; }
    void SetSize(int size) { m_size = size; }
    bool Required() const { return m_required; }
    void SetRequired(bool required) { m_required = required; }
    bool Visible() const { return m_visible; }
    void SetVisible(bool visible) { m_visible = visible; }

    TDataSet *DataSet() const { return m_dataSet; }
    // Attaches the field to a dataset (detaching it from its former one).
    void SetDataSet(TDataSet *dataSet);

    // The value of the current row; NULL on a closed or empty dataset.
    QVariant Value() const;
    bool IsNull() const { return Value().isNull(); }
    // The current row's value as text; NULL reads as an empty text.
    virtual QString AsString() const;
    // The column of the open result, -1 while closed.
    int FieldNo() const { return m_column; }

private:
    friend class TDataSet;
    QString m_fieldName;
    QString m_displayLabel;
    int m_displayWidth = 0;
    int m_size = 0;
    bool m_required = false;
    bool m_visible = true;
    TDataSet *m_dataSet = nullptr;
    int m_column = -1;
};

class LVR_FRAMEWORK_EXPORT TStringField : public TField
{
    Q_OBJECT
public:
    explicit TStringField(QObject *owner = nullptr);
    ~TStringField() override;
};

// The persistent text field of the query component.
class LVR_FRAMEWORK_EXPORT TADOIBStringField : public TStringField
{
    Q_OBJECT
public:
    explicit TADOIBStringField(QObject *owner = nullptr);
    ~TADOIBStringField() override;
};

// Every row of a result held on the client, read-only, with a current row.
// Its fields are the persistent fields attached to it or, when it has none,
// one field per column that lives while the dataset is open.
class LVR_FRAMEWORK_EXPORT TDataSet : public TComponent
{
    Q_OBJECT
public:
    explicit TDataSet(QObject *owner = nullptr);
    ~TDataSet() override;

    bool Active() const { return m_active; }
    int RecordCount() const { return m_rowCount; }
    bool IsEmpty() const { return m_rowCount == 0; }
    // 1 for the first row, 0 when there is none.
    int RecNo() const { return m_rowCount ? m_current + 1 : 0; }
    void SetRecNo(int recNo);
    void First();
    void Next();
    bool Eof() const { return m_eof; }

    const QList<TField *> &Fields() const { return m_active && m_persistent.isEmpty() ? m_dynamic : m_persistent; }
    int FieldCount() const { return int(Fields().size()); }
    TField *FindField(const QString &name) const;
    // Raises EDatabaseError naming the dataset and the field.
    TField *FieldByName(const QString &name) const;

    QStringList ColumnNames() const { return m_columns; }
    int ColumnCount() const { return int(m_columns.size()); }
    // A value of the result by row and column, both from 0.
    QVariant Value(int row, int column) const;

    // The name used in messages: that of the query the dataset belongs to.
    QString DisplayName() const;

    // Takes a result: its column names and its values row after row. A
    // persistent field whose column the result lacks raises EDatabaseError
    // and leaves the dataset closed.
    void Open(const QStringList &columns, QList<QVariant> &&values);
    void Close();

    void AddField(TField *field);
    void RemoveField(TField *field);

Q_SIGNALS:
    // Opened or closed.
    void StateChanged();
    void CurrentChanged();

private:
    void bindFields();
    void setCurrent(int row);

    bool m_active = false;
    QStringList m_columns;
    QStringList m_boundColumns; // the layout the fields were bound to
    QList<QVariant> m_values;
    int m_rowCount = 0;
    int m_current = 0;
    bool m_eof = true;
    QList<TField *> m_persistent;
    QList<TField *> m_dynamic;
};

// What a search list or a grid shows: a dataset.
class LVR_FRAMEWORK_EXPORT TDataSource : public TComponent
{
    Q_OBJECT
    Q_PROPERTY(TDataSet *DataSet READ DataSet WRITE SetDataSet)
public:
    explicit TDataSource(QObject *owner = nullptr);
    ~TDataSource() override;

    TDataSet *DataSet() const { return m_dataSet; }
    void SetDataSet(TDataSet *dataSet) { m_dataSet = dataSet; }

private:
    QPointer<TDataSet> m_dataSet;
};
