#include "TermList.h"


namespace {
// "Inscrição Estadual", "inscricao-estadual" and "INSCRICAO_ESTADUAL" alike.
QString HeaderKey(const QString &text)
{
    QString key;
    for (const QChar c : text.trimmed().normalized(QString::NormalizationForm_D)) {
        if (c.isMark())
            continue;
        if (c.isLetterOrNumber())
            key += c.toLower();
        else if (!key.isEmpty() && !key.endsWith(QLatin1Char('_')))
            key += QLatin1Char('_');
    }
    while (key.endsWith(QLatin1Char('_')))
        key.chop(1);
    return key;
}

QStringList MissingColumns(const QList<bool> &present)
{
    QStringList missing;
    for (const TermColumnInfo &c : TermColumns())
        if (c.required && !present.at(int(c.column)))
            missing.append(c.name);
    return missing;
}

bool IsBlank(const QStringList &fields)
{
    for (const QString &f : fields)
        if (!f.trimmed().isEmpty())
            return false;
    return true;
}
} // namespace

const QList<TermColumnInfo> &TermColumns()
{
    static const QList<TermColumnInfo> columns{
        {TermColumn::Relatorio, QStringLiteral("relatorio"), QStringLiteral("relatorio"), QString(),
         QStringLiteral("Relatório"), true, {QStringLiteral("titulo"), QStringLiteral("termo")}},
        {TermColumn::Imposto, QStringLiteral("imposto"), QStringLiteral("imposto"), QStringLiteral("medCdImposto"),
         QStringLiteral("Imposto"), false, {QStringLiteral("cd_imposto"), QStringLiteral("codigo_imposto")}},
        {TermColumn::Empresa, QStringLiteral("empresa"), QStringLiteral("empresa"), QStringLiteral("medCdEmpresa"),
         QStringLiteral("Empresa"), true, {QStringLiteral("cd_empresa"), QStringLiteral("codigo_empresa")}},
        {TermColumn::InscricaoEstadual, QStringLiteral("inscricao_estadual"), QStringLiteral("inscricao-estadual"),
         QStringLiteral("edtNrInscricao"), QStringLiteral("Inscrição Estadual"), false, {QStringLiteral("ie")}},
        {TermColumn::InscricaoMunicipal, QStringLiteral("inscricao_municipal"), QStringLiteral("inscricao-municipal"),
         QStringLiteral("edtNrInscricaoM"), QStringLiteral("Inscrição Municipal"), false, {QStringLiteral("im")}},
        {TermColumn::NumeroOrdem, QStringLiteral("numero_ordem"), QStringLiteral("numero-ordem"), QStringLiteral("medNumOrdem"),
         QStringLiteral("Número de Ordem"), true,
         {QStringLiteral("numero_de_ordem"), QStringLiteral("nr_ordem"), QStringLiteral("ordem")}},
        {TermColumn::DataAbertura, QStringLiteral("data_abertura"), QStringLiteral("data-abertura"), QStringLiteral("depAbertura"),
         QStringLiteral("Data Abertura"), true, {QStringLiteral("data_de_abertura"), QStringLiteral("abertura")}},
        {TermColumn::DataEncerramento, QStringLiteral("data_encerramento"), QStringLiteral("data-encerramento"),
         QStringLiteral("depEncerramento"), QStringLiteral("Data Encerramento"), true,
         {QStringLiteral("data_de_encerramento"), QStringLiteral("encerramento")}},
        {TermColumn::PaginaInicial, QStringLiteral("pagina_inicial"), QStringLiteral("pagina-inicial"),
         QStringLiteral("medPagInicial"), QStringLiteral("Página inicial"), true,
         {QStringLiteral("folha_inicial"), QStringLiteral("pag_inicial")}},
        {TermColumn::PaginaFinal, QStringLiteral("pagina_final"), QStringLiteral("pagina-final"), QStringLiteral("medPagFinal"),
         QStringLiteral("Página final"), true, {QStringLiteral("folha_final"), QStringLiteral("pag_final")}},
        {TermColumn::AssinarRepresentante, QStringLiteral("assinar_representante"), QStringLiteral("assinar-representante"),
         QString(), QStringLiteral("Certificado do representante"), false,
         {QStringLiteral("certificado_representante")}},
        {TermColumn::AssinarContador, QStringLiteral("assinar_contador"), QStringLiteral("assinar-contador"), QString(),
         QStringLiteral("Certificado do contador"), false,
         {QStringLiteral("certificado_contador")}},
    };
    return columns;
}

const TermColumnInfo &TermColumnOf(TermColumn column) { return TermColumns().at(int(column)); }

const TermColumnInfo *FindTermColumn(const QString &header)
{
    const QString key = HeaderKey(header);
    for (const TermColumnInfo &c : TermColumns())
        if (key == c.name || c.aliases.contains(key))
            return &c;
    return nullptr;
}

TermList ReadTermList(const QByteArray &bytes, const QHash<TermColumn, QString> &fixed)
{
    TermList list;
    const CsvDocument csv = ReadCsv(bytes);
    if (csv.encoding == QLatin1String("Latin-1"))
        list.warnings.append(QStringLiteral("a lista não está em UTF-8: lida como Latin-1"));
    if (csv.records.isEmpty()) {
        list.error = QStringLiteral("a lista está vazia: falta a linha de cabeçalho com os nomes das colunas");
        return list;
    }
    const CsvRecord &header = csv.records.first();
    if (!header.error.isEmpty()) {
        list.error = QStringLiteral("linha %1: %2").arg(header.line).arg(header.error);
        return list;
    }

    // where each column is in a record; -1 when the header lacks it
    std::array<int, TermColumnCount> at;
    at.fill(-1);
    QList<bool> present(TermColumnCount, false);
    for (int i = 0; i < header.fields.size(); ++i) {
        const QString name = header.fields.at(i).trimmed();
        const TermColumnInfo *column = FindTermColumn(name);
        if (!column) {
            if (!name.isEmpty())
                list.warnings.append(QStringLiteral("coluna desconhecida, deixada de lado: \"%1\"").arg(name));
            continue;
        }
        if (at[size_t(column->column)] >= 0) {
            list.error = QStringLiteral("linha %1: a coluna %2 aparece duas vezes").arg(header.line).arg(column->name);
            return list;
        }
        if (fixed.contains(column->column)) {
            list.error = QStringLiteral("a coluna %1 está na lista e também foi dada como opção --%2")
                             .arg(column->name, column->option);
            return list;
        }
        at[size_t(column->column)] = i;
        present[int(column->column)] = true;
    }
    for (auto it = fixed.cbegin(); it != fixed.cend(); ++it)
        present[int(it.key())] = true;
    const QStringList missing = MissingColumns(present);
    if (!missing.isEmpty()) {
        QString separator = csv.separator == QLatin1Char('\t') ? QStringLiteral("tabulação") : QString(csv.separator);
        list.error = QStringLiteral("faltam colunas na lista: %1 (o cabeçalho tem %2 coluna(s) separadas por \"%3\")")
                         .arg(missing.join(QStringLiteral(", ")))
                         .arg(header.fields.size())
                         .arg(separator);
        return list;
    }

    for (qsizetype r = 1; r < csv.records.size(); ++r) {
        const CsvRecord &record = csv.records.at(r);
        if (record.error.isEmpty() && IsBlank(record.fields))
            continue; // spreadsheets leave empty rows at the end
        TermRow row;
        row.line = record.line;
        if (!record.error.isEmpty()) {
            row.error = record.error;
        } else if (record.fields.size() < header.fields.size()
                   || (record.fields.size() > header.fields.size()
                       && !IsBlank(record.fields.mid(header.fields.size())))) {
            row.error = QStringLiteral("a linha tem %1 campo(s) e o cabeçalho, %2").arg(record.fields.size()).arg(header.fields.size());
        } else {
            for (const TermColumnInfo &c : TermColumns()) {
                const int index = at[size_t(c.column)];
                row.values[size_t(c.column)] = index >= 0 ? record.fields.at(index).trimmed() : fixed.value(c.column).trimmed();
            }
        }
        list.rows.append(row);
    }
    return list;
}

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
        list.error = QStringLiteral("sem lista, o termo precisa das opções %1").arg(options.join(QStringLiteral(", ")));
        return list;
    }
    TermRow row;
    for (const TermColumnInfo &c : TermColumns())
        row.values[size_t(c.column)] = fixed.value(c.column).trimmed();
    list.rows.append(row);
    return list;
}
