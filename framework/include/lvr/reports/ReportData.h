#pragma once
// What a report is filled with: the parameters' values and the rows of each
// query. The runner makes it from the database; a test or a preview may make
// it by hand. Names compare without case, as the engines' do (PostgreSQL
// gives column names in lower case).
// Contract names: none.

#include <lvr/core/Export.h>

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace lvr {

// What a signed report paints for a signer: the stamp's text, and the
// signer's CPF, which tells its block among several, and name, which a
// refusal names.
struct ReportStamp
{
    QString text;
    QString cpf; // digits
    QString name;
};
// Signature stamps by the signer's role.
using ReportStamps = QHash<QString, ReportStamp>;

class LVR_FRAMEWORK_EXPORT ReportData
{
public:
    struct LVR_FRAMEWORK_EXPORT Table
    {
        QStringList columns;
        QList<QVariantList> rows; // one value per column

        // -1 when there is no such column.
        int columnIndex(const QString &name) const;
    };

    void setParameter(const QString &name, const QVariant &value);
    bool hasParameter(const QString &name) const;
    // NULL (an invalid variant) when unset.
    QVariant parameter(const QString &name) const;
    QStringList parameterNames() const;

    // The signature stamps of a signed report, by the signer's role
    // ("representante"): what assinatura(role) prints; empty when unsigned.
    void setStamp(const QString &role, const ReportStamp &stamp);
    ReportStamp stamp(const QString &role) const;

    void setTable(const QString &query, Table table);
    // Null when the query has not run.
    const Table *table(const QString &query) const;

private:
    struct Named
    {
        QString name;
        QVariant value;
    };
    QHash<QString, Named> m_parameters;
    QHash<QString, Table> m_tables;
    ReportStamps m_stamps;
};

} // namespace lvr
