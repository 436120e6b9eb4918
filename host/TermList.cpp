/*
 * Reads a list of terms from CSV, or makes a single term from option values. One table describes
 * the columns, and both ways use it to match names, check what is required and fill a row. The
 * reader's constructor consumes the header and maps columns to field positions; Next then gives
 * one row per call. A faulty header stops the reading, while a faulty row is handed over with its
 * own error, so the rows after it are still read.
 */
#include "TermList.h"

#include <lvr/core/Folding.h>

#include <QBuffer>
#include <QCoreApplication>

namespace {
struct Texts
{
    Q_DECLARE_TR_FUNCTIONS(TermList)
};
} // namespace

namespace {
// "Inscrição Estadual", "inscricao-estadual" and "INSCRICAO_ESTADUAL" alike.
QString HeaderKey(const QString &text) { return lvr::FoldedStem(text, lvr::StemLetters::Any); }

// `present` is indexed by the column's enum value and counts a column as given, not its content: a
// required column with a blank value passes here.
QStringList MissingColumns(const QList<bool> &present)
{
    QStringList missing;
    for (const TermColumnInfo &c : TermColumns())
        if (c.required && !present.at(int(c.column)))
            missing.append(c.name);
    return missing;
}

// A record without fields counts as blank too.
bool IsBlank(const QStringList &fields)
{
    for (const QString &f : fields)
        if (!f.trimmed().isEmpty())
            return false;
    return true;
}

// A control character has no key to be typed with (a NUL would end the
// value where a C string is read): the row is refused, saying where.
QString ControlCharacterIn(const TermRow &row)
{
    // Refuses codes below 0x20 and 0x7f. Positions count from 1: in "12", a tab and "3", the tab
    // is reported as U+0009 at position 3. The first one found ends the search.
    for (const TermColumnInfo &c : TermColumns()) {
        const QString &value = row.values.at(size_t(c.column));
        for (qsizetype i = 0; i < value.size(); ++i) {
            const char16_t u = value.at(i).unicode();
            if (u < 0x20 || u == 0x7f)
                return Texts::tr("a coluna %1 tem um caractere de controle (U+%2) na posição %3")
                    .arg(c.name)
                    .arg(int(u), 4, 16, QLatin1Char('0'))
                    .arg(i + 1);
        }
    }
    return {};
}
} // namespace

const QList<TermColumnInfo> &TermColumns()
{
    // The entries must stand in the order of the TermColumn values, because TermColumnOf takes the
    // enum value as the position. Names and aliases must be written in the folded form HeaderKey
    // gives, as headers are compared with them after folding. The captions are only marked for
    // translation here; Caption() translates them.
    static const QList<TermColumnInfo> columns{
        {TermColumn::Relatorio, QStringLiteral("relatorio"), QStringLiteral("relatorio"), std::nullopt,
         QT_TRANSLATE_NOOP("TermList", "Relatório"), true, {QStringLiteral("titulo"), QStringLiteral("termo")}},
        {TermColumn::Imposto, QStringLiteral("imposto"), QStringLiteral("imposto"), lvr::TermField::Imposto,
         QT_TRANSLATE_NOOP("TermList", "Imposto"), false, {QStringLiteral("cd_imposto"), QStringLiteral("codigo_imposto")}},
        {TermColumn::Empresa, QStringLiteral("empresa"), QStringLiteral("empresa"), lvr::TermField::Empresa,
         QT_TRANSLATE_NOOP("TermList", "Empresa"), true, {QStringLiteral("cd_empresa"), QStringLiteral("codigo_empresa")}},
        {TermColumn::InscricaoEstadual, QStringLiteral("inscricao_estadual"), QStringLiteral("inscricao-estadual"),
         lvr::TermField::InscricaoEstadual, QT_TRANSLATE_NOOP("TermList", "Inscrição Estadual"), false, {QStringLiteral("ie")}},
        {TermColumn::InscricaoMunicipal, QStringLiteral("inscricao_municipal"), QStringLiteral("inscricao-municipal"),
         lvr::TermField::InscricaoMunicipal, QT_TRANSLATE_NOOP("TermList", "Inscrição Municipal"), false, {QStringLiteral("im")}},
        {TermColumn::NumeroOrdem, QStringLiteral("numero_ordem"), QStringLiteral("numero-ordem"), lvr::TermField::NumeroOrdem,
         QT_TRANSLATE_NOOP("TermList", "Número de Ordem"), true,
         {QStringLiteral("numero_de_ordem"), QStringLiteral("nr_ordem"), QStringLiteral("ordem")}},
        {TermColumn::DataAbertura, QStringLiteral("data_abertura"), QStringLiteral("data-abertura"), lvr::TermField::DataAbertura,
         QT_TRANSLATE_NOOP("TermList", "Data Abertura"), true, {QStringLiteral("data_de_abertura"), QStringLiteral("abertura")}},
        {TermColumn::DataEncerramento, QStringLiteral("data_encerramento"), QStringLiteral("data-encerramento"),
         lvr::TermField::DataEncerramento, QT_TRANSLATE_NOOP("TermList", "Data Encerramento"), true,
         {QStringLiteral("data_de_encerramento"), QStringLiteral("encerramento")}},
        {TermColumn::PaginaInicial, QStringLiteral("pagina_inicial"), QStringLiteral("pagina-inicial"),
         lvr::TermField::PaginaInicial, QT_TRANSLATE_NOOP("TermList", "Página inicial"), true,
         {QStringLiteral("folha_inicial"), QStringLiteral("pag_inicial")}},
        {TermColumn::PaginaFinal, QStringLiteral("pagina_final"), QStringLiteral("pagina-final"), lvr::TermField::PaginaFinal,
         QT_TRANSLATE_NOOP("TermList", "Página final"), true, {QStringLiteral("folha_final"), QStringLiteral("pag_final")}},
        {TermColumn::AssinarRepresentante, QStringLiteral("assinar_representante"), QStringLiteral("assinar-representante"),
         std::nullopt, QT_TRANSLATE_NOOP("TermList", "Certificado do representante"), false,
         {QStringLiteral("certificado_representante")}},
        {TermColumn::AssinarContador, QStringLiteral("assinar_contador"), QStringLiteral("assinar-contador"), std::nullopt,
         QT_TRANSLATE_NOOP("TermList", "Certificado do contador"), false,
         {QStringLiteral("certificado_contador")}},
    };
    return columns;
}

// Translated at each call, so the text follows the translator installed at that time, not the one
// present when the table was built.
QString TermColumnInfo::Caption() const { return Texts::tr(caption); }

const TermColumnInfo &TermColumnOf(TermColumn column) { return TermColumns().at(int(column)); }

const TermColumnInfo *FindTermColumn(lvr::TermField field)
{
    // Columns without a form field hold an empty optional, which equals no field, so they are
    // passed over.
    for (const TermColumnInfo &c : TermColumns())
        if (c.field == field)
            return &c;
    return nullptr;
}

const TermColumnInfo *FindTermColumn(const QString &header)
{
    // Just the header is folded, then looked up as a name or an alias: "IE" and
    // "inscricao_estadual" lead to the same column.
    const QString key = HeaderKey(header);
    for (const TermColumnInfo &c : TermColumns())
        if (key == c.name || c.aliases.contains(key))
            return &c;
    return nullptr;
}

TermListReader::TermListReader(QIODevice &device, const QHash<TermColumn, QString> &fixed)
    : m_csv(device), m_fixed(fixed)
{
    // -1 marks a column that the list does not have; Next then takes its value from the options.
    m_at.fill(-1);
    CsvRecord header;
    // No first record has two causes: a device that could not be read, which has its own message,
    // or an empty list.
    if (!m_csv.next(header)) {
        m_error = m_csv.readError().isEmpty()
                      ? Texts::tr("a lista está vazia: falta a linha de cabeçalho com os nomes das colunas")
                      : m_csv.readError();
        return;
    }
    warnOfEncoding();
    if (!header.error.isEmpty()) {
        m_error = QStringLiteral("linha %1: %2").arg(header.line).arg(header.error);
        return;
    }
    QList<bool> present(TermColumnCount, false);
    for (int i = 0; i < header.fields.size(); ++i) {
        const QString name = header.fields.at(i).trimmed();
        const TermColumnInfo *column = FindTermColumn(name);
        if (!column) {
            if (!name.isEmpty())
                m_warnings.append(Texts::tr("coluna desconhecida, deixada de lado: \"%1\"").arg(name));
            continue;
        }
        // Aliases count as the same column, so a header with both "empresa" and "cd_empresa" is
        // refused instead of one silently replacing the other.
        if (m_at[size_t(column->column)] >= 0) {
            m_error = Texts::tr("linha %1: a coluna %2 aparece duas vezes").arg(header.line).arg(column->name);
            return;
        }
        // A value given both ways would leave it open which one holds, so neither is preferred.
        if (fixed.contains(column->column)) {
            m_error = Texts::tr("a coluna %1 está na lista e também foi dada como opção --%2")
                          .arg(column->name, column->option);
            return;
        }
        m_at[size_t(column->column)] = i;
        present[int(column->column)] = true;
    }
    // Columns given as options count as present, so a list may leave out a required column that
    // has one value for all its rows.
    for (auto it = fixed.cbegin(); it != fixed.cend(); ++it)
        present[int(it.key())] = true;
    const QStringList missing = MissingColumns(present);
    if (!missing.isEmpty()) {
        // A tab would be invisible between the quotes, so it is named in words. The field count
        // helps to spot a wrong separator: a count of 1 suggests that the header was not split.
        const QString separator = m_csv.separator() == QLatin1Char('\t') ? Texts::tr("tabulação") : QString(m_csv.separator());
        m_error = Texts::tr("faltam colunas na lista: %1 (o cabeçalho tem %2 coluna(s) separadas por \"%3\")")
                      .arg(missing.join(QStringLiteral(", ")))
                      .arg(header.fields.size())
                      .arg(separator);
        return;
    }
    // The field count of an accepted header is what Next measures the rows against.
    m_headerFields = header.fields.size();
}

TermListReader::~TermListReader() = default;

// Hands the warnings over and leaves the list empty, so a caller may ask repeatedly without
// getting one twice.
QStringList TermListReader::TakeWarnings() { return std::exchange(m_warnings, {}); }

void TermListReader::warnOfEncoding()
{
    // Called after the header and after each record, because the first line that is not UTF-8 may
    // come late in the list; the flag keeps it to one warning.
    if (m_toldEncoding || m_csv.firstLatin1Line() == 0)
        return;
    m_toldEncoding = true;
    m_warnings.append(Texts::tr("a linha %1 não está em UTF-8: ela e as outras assim são lidas como Latin-1")
                          .arg(m_csv.firstLatin1Line()));
}

bool TermListReader::Next(TermRow &row)
{
    // After a header error the column positions are incomplete, so no row is given.
    if (!m_error.isEmpty())
        return false;
    CsvRecord record;
    for (;;) {
        // A read failure midway becomes a warning and ends the rows as the end of the list does;
        // the rows already given stand.
        if (!m_csv.next(record)) {
            if (!m_csv.readError().isEmpty())
                m_warnings.append(Texts::tr("a lista não pôde ser lida até o fim: %1").arg(m_csv.readError()));
            return false;
        }
        warnOfEncoding();
        if (record.error.isEmpty() && IsBlank(record.fields))
            continue; // spreadsheets leave empty rows at the end
        break;
    }
    // Starts from a fresh row, so a caller that reuses one object keeps no value or error of the
    // row before.
    row = TermRow();
    row.line = record.line;
    // A row may be longer than the header if the surplus is blank: with 8 header fields, 10 fields
    // with the last two empty pass, while 7 fields are refused. This check is what keeps the
    // positions in m_at within the record below.
    if (!record.error.isEmpty()) {
        row.error = record.error;
    } else if (record.fields.size() < m_headerFields
               || (record.fields.size() > m_headerFields && !IsBlank(record.fields.mid(m_headerFields)))) {
        row.error = Texts::tr("a linha tem %1 campo(s) e o cabeçalho, %2").arg(record.fields.size()).arg(m_headerFields);
    } else {
        for (const TermColumnInfo &c : TermColumns()) {
            const int index = m_at[size_t(c.column)];
            // A column in neither the list nor the options gets an empty value; for a required
            // one, the header check has already ruled that out.
            row.values[size_t(c.column)] = index >= 0 ? record.fields.at(index).trimmed() : m_fixed.value(c.column).trimmed();
        }
        row.error = ControlCharacterIn(row);
    }
    return true;
}

TermList ReadTermList(const QByteArray &bytes, const QHash<TermColumn, QString> &fixed)
{
    QByteArray data = bytes;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    TermListReader reader(buffer, fixed);
    TermList list;
    list.error = reader.error();
    TermRow row;
    while (reader.Next(row))
        list.rows.append(row);
    // Taken after the loop, since Next adds warnings while it reads. With a header error the loop
    // gives no rows, and `error` tells why.
    list.warnings = reader.TakeWarnings();
    return list;
}

// The way without a list: the options make up one row, so the required columns must all come from
// them. What is missing is named by its option, "--numero-ordem" for numero_ordem, because that is
// what the user has to type.
TermList TermFromValues(const QHash<TermColumn, QString> &fixed)
{
    TermList list;
    QList<bool> present(TermColumnCount, false);
    for (auto it = fixed.cbegin(); it != fixed.cend(); ++it)
        present[int(it.key())] = true;
    const QStringList missing = MissingColumns(present);
    if (!missing.isEmpty()) {
        QStringList options;
        for (const TermColumnInfo &c : TermColumns())
            if (missing.contains(c.name))
                options.append(QStringLiteral("--") + c.option);
        list.error = Texts::tr("sem lista, o termo precisa das opções %1").arg(options.join(QStringLiteral(", ")));
        return list;
    }
    TermRow row;
    for (const TermColumnInfo &c : TermColumns())
        row.values[size_t(c.column)] = fixed.value(c.column).trimmed();
    // Options pass the same control character check as list rows, and a failure likewise goes into
    // the row's error, not the list's.
    row.error = ControlCharacterIn(row);
    list.rows.append(row);
    return list;
}
