#include <lvr/core/Application.h>
#include <lvr/controls/BtnPesquisa.h>
#include <lvr/core/Folding.h>

#include <QAbstractTableModel>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSortFilterProxyModel>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <memory>

namespace {
struct Texts
{
    Q_DECLARE_TR_FUNCTIONS(TBtnPesquisa)
};
} // namespace

namespace {

const QLocale &brazil()
{
    static const QLocale locale(QLocale::Portuguese, QLocale::Brazil);
    return locale;
}

// A value as the fields show it (TField::AsString), so the list and the
// filter read what the screen would.
QString cellText(const QVariant &value)
{
    if (value.isNull())
        return QString();
    if (value.metaType() == QMetaType::fromType<QString>())
        return value.toString();
    if (value.metaType() == QMetaType::fromType<QDate>())
        return brazil().toString(value.toDate(), QStringLiteral("dd/MM/yyyy"));
    if (value.metaType() == QMetaType::fromType<QDateTime>())
        return brazil().toString(value.toDateTime(), QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    return value.toString();
}

struct ListColumn
{
    int source; // column of the dataset's result
    QString label;
};

// The visible fields in the dataset's order; without fields, its columns.
QList<ListColumn> listColumns(const TDataSet *dataSet)
{
    QList<ListColumn> columns;
    const QList<TField *> &fields = dataSet->Fields();
    for (const TField *field : fields)
        if (field->Visible() && field->FieldNo() >= 0)
            columns.append({field->FieldNo(), field->DisplayLabel()});
    if (fields.isEmpty()) {
        const QStringList names = dataSet->ColumnNames();
        for (int c = 0; c < int(names.size()); ++c)
            columns.append({c, names.at(c)});
    }
    return columns;
}

// The dataset's rows read where they are, cell by cell as the view asks:
// nothing is copied, so a long list opens at once.
class RowsModel : public QAbstractTableModel
{
public:
    RowsModel(TDataSet *dataSet, QList<ListColumn> columns, QObject *parent)
        : QAbstractTableModel(parent), m_dataSet(dataSet), m_columns(std::move(columns)), m_rows(dataSet->RecordCount())
    {
    }

    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : m_rows; }
    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(m_columns.size()); }

    QString Text(int row, int column) const
    {
        return m_dataSet ? cellText(m_dataSet->Value(row, m_columns.at(column).source)) : QString();
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
            return {};
        return Text(index.row(), index.column());
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < int(m_columns.size()))
            return m_columns.at(section).label;
        return QAbstractTableModel::headerData(section, orientation, role);
    }

    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren : Qt::NoItemFlags;
    }

private:
    QPointer<TDataSet> m_dataSet;
    QList<ListColumn> m_columns;
    int m_rows;
};

// The list's texts folded once, each column's cells end to end in one text:
// a keystroke is then one plain search through each column instead of a
// conversion and a case-insensitive comparison of every cell.
class FoldedColumns
{
public:
    explicit FoldedColumns(const RowsModel *rows) : m_rows(rows), m_columns(rows->columnCount()) {}

    bool Complete() const { return m_prepared == m_rows->rowCount(); }

    // Folds up to `count` more rows.
    void Prepare(int count)
    {
        const int rows = m_rows->rowCount();
        const int end = count < rows - m_prepared ? m_prepared + count : rows;
        for (int c = 0; c < int(m_columns.size()); ++c) {
            Column &column = m_columns[c];
            if (m_prepared == 0)
                column.ends.reserve(rows);
            for (int r = m_prepared; r < end; ++r) {
                const qsizetype from = column.text.size();
                column.text.append(m_rows->Text(r, c));
                QChar *appended = column.text.data() + from;
                column.text.truncate(from + lvr::Fold(appended, column.text.size() - from, appended));
                column.ends.append(column.text.size());
            }
            // room for the rest at the length of the rows so far, so the
            // text is not copied again and again as it grows
            if (m_prepared == 0 && end < rows && end > 0)
                column.text.reserve(column.text.size() * rows / end * 11 / 10);
        }
        m_prepared = end;
    }

    // Marks the prepared rows whose text in some column holds `folded`, a
    // text folded as the rows' are and not empty.
    void Match(const QString &folded, std::vector<char> &accepted) const
    {
        accepted.assign(size_t(m_prepared), 0);
        for (const Column &column : m_columns) {
            const QStringView text(column.text);
            int row = 0;
            for (qsizetype at = text.indexOf(folded); at >= 0; at = text.indexOf(folded, at)) {
                // rows end to end: the match is in the first row ending after it
                while (column.ends.at(row) <= at)
                    ++row;
                if (at + folded.size() <= column.ends.at(row)) {
                    accepted[size_t(row)] = 1;
                    at = column.ends.at(row); // one match is enough for the row
                } else {
                    ++at; // across two cells, which is no match
                }
            }
        }
    }

private:
    struct Column
    {
        QString text;
        QList<qsizetype> ends; // where each row's cell ends in text
    };
    const RowsModel *m_rows;
    QList<Column> m_columns;
    int m_prepared = 0;
};

// Keeps the rows holding the typed text in any column, as plain text: no
// character of it is a wildcard or a pattern, and neither case nor accents
// matter ("gaucha" finds "Gaúcha", "SAO" finds "São").
class FilterModel : public QSortFilterProxyModel
{
public:
    FilterModel(RowsModel *rows, QObject *parent) : QSortFilterProxyModel(parent), m_rows(rows), m_folded(rows)
    {
        setDynamicSortFilter(false);
        setSourceModel(rows);
    }

    // Folds the next rows; the list calls it while it is idle.
    void PrepareSome() { m_folded.Prepare(8192); }
    bool Prepared() const { return m_folded.Complete(); }

    void SetText(const QString &text)
    {
        if (text == m_text)
            return;
        m_text = text;
        m_foldedText = lvr::Folded(text);
        m_accepted.clear();
        if (!m_foldedText.isEmpty())
            m_folded.Match(m_foldedText, m_accepted);
        // One layout change instead of a removal signal per gap between the
        // matches, which a long list would pay for in the view.
        invalidate();
    }

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &) const override
    {
        if (m_foldedText.isEmpty())
            return true;
        if (size_t(sourceRow) < m_accepted.size())
            return m_accepted[size_t(sourceRow)];
        // a row not folded yet, when the user typed as soon as the list came:
        // folded into one buffer, with no text made for each cell
        for (int c = 0, n = m_rows->columnCount(); c < n; ++c) {
            const QString cell = m_rows->Text(sourceRow, c);
            if (m_scratch.size() < cell.size())
                m_scratch.resize(cell.size() * 2);
            const qsizetype folded = lvr::Fold(cell.constData(), cell.size(), m_scratch.data());
            if (QStringView(m_scratch.constData(), folded).contains(m_foldedText))
                return true;
        }
        return false;
    }

private:
    RowsModel *m_rows;
    FoldedColumns m_folded;
    QString m_text;
    QString m_foldedText; // m_text folded as the rows are
    mutable QString m_scratch;
    std::vector<char> m_accepted; // by source row, for m_text, as far as folded
};

class PickList : public QDialog
{
public:
    PickList(TDataSet *dataSet, const QString &title, QWidget *parent)
        : QDialog(parent)
    {
        setObjectName(QLatin1String(TBtnPesquisa::ListObjectName));
        setWindowTitle(title.isEmpty() ? Texts::tr("Pesquisar") : title);
        setModal(true);

        m_rows = new RowsModel(dataSet, listColumns(dataSet), this);
        m_filter = new FilterModel(m_rows, this);

        auto *caption = new QLabel(Texts::tr("&Filtrar:"), this);
        m_edit = new QLineEdit(this);
        m_edit->setObjectName(QStringLiteral("filtro"));
        m_edit->setPlaceholderText(Texts::tr("Digite para filtrar a lista"));
        m_edit->setClearButtonEnabled(true);
        caption->setBuddy(m_edit);

        m_table = new QTableView(this);
        m_table->setObjectName(QStringLiteral("registros"));
        m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
        m_table->setSelectionMode(QAbstractItemView::SingleSelection);
        m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
        m_table->setTabKeyNavigation(false);
        m_table->setWordWrap(false);
        m_table->setShowGrid(false);
        m_table->setAlternatingRowColors(true);
        m_table->setCornerButtonEnabled(false);
        // Every row of one height, so the view never measures rows it does
        // not show; set before the rows come, as afterwards it resizes each.
        QHeaderView *rowsHeader = m_table->verticalHeader();
        rowsHeader->hide();
        rowsHeader->setSectionResizeMode(QHeaderView::Fixed);
        rowsHeader->setDefaultSectionSize(m_table->fontMetrics().height() + 6);
        m_table->setModel(m_rows);
        m_table->horizontalHeader()->setHighlightSections(false);
        m_table->horizontalHeader()->setStretchLastSection(true);

        m_count = new QLabel(this);
        m_count->setObjectName(QStringLiteral("contagem"));

        auto *buttons = new QDialogButtonBox(this);
        m_pick = buttons->addButton(Texts::tr("&Selecionar"), QDialogButtonBox::AcceptRole);
        buttons->addButton(Texts::tr("&Cancelar"), QDialogButtonBox::RejectRole);

        auto *top = new QHBoxLayout;
        top->addWidget(caption);
        top->addWidget(m_edit, 1);
        auto *bottom = new QHBoxLayout;
        bottom->addWidget(m_count, 1);
        bottom->addWidget(buttons);
        auto *layout = new QVBoxLayout(this);
        layout->addLayout(top);
        layout->addWidget(m_table, 1);
        layout->addLayout(bottom);

        connect(m_edit, &QLineEdit::textChanged, this, &PickList::Filter);
        // a zero timer runs when the list has nothing else to do: between
        // keystrokes, never holding one up for long
        m_prepare.setInterval(0);
        connect(&m_prepare, &QTimer::timeout, this, [this] {
            m_filter->PrepareSome();
            if (m_filter->Prepared())
                m_prepare.stop();
        });
        connect(m_table, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &index) { Pick(index); });
        connect(buttons, &QDialogButtonBox::accepted, this, [this] { Pick(m_table->currentIndex()); });
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        m_edit->installEventFilter(this);
        m_table->installEventFilter(this);
        m_table->viewport()->installEventFilter(this);

        SizeColumns();
        SelectFirst();
        FitToColumns();
        m_edit->setFocus();
    }

    int PickedRow() const { return m_picked; }

protected:
    void showEvent(QShowEvent *event) override
    {
        QDialog::showEvent(event);
        // Not every platform activates a new window by itself, and the
        // keyboard must reach the filter at once.
        activateWindow();
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // the rows are folded once they have been shown, so that folding
        // does not delay their first paint
        if (event->type() == QEvent::Paint && watched == m_table->viewport() && !m_prepare.isActive()
            && !m_filter->Prepared())
            m_prepare.start();
        if (event->type() != QEvent::KeyPress)
            return QDialog::eventFilter(watched, event);
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            Pick(m_table->currentIndex());
            return true;
        }
        if (watched == m_edit) {
            // Moving through the rows while typing the filter.
            switch (key->key()) {
            case Qt::Key_Up:
            case Qt::Key_Down:
            case Qt::Key_PageUp:
            case Qt::Key_PageDown:
                QCoreApplication::sendEvent(m_table, event);
                return true;
            case Qt::Key_Home:
            case Qt::Key_End:
                if (key->modifiers() & Qt::ControlModifier) {
                    QCoreApplication::sendEvent(m_table, event);
                    return true;
                }
                break;
            default:
                break;
            }
        } else if (watched == m_table) {
            // Typing on the rows goes to the filter.
            const QString text = key->text();
            const bool typed = !text.isEmpty() && text.at(0).isPrint()
                               && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
            if (typed || key->key() == Qt::Key_Backspace) {
                m_edit->setFocus(Qt::OtherFocusReason);
                QCoreApplication::sendEvent(m_edit, event);
                return true;
            }
        }
        return QDialog::eventFilter(watched, event);
    }

private:
    // The view shows the rows themselves until a filter is typed: the
    // proxy's mapping of a long list costs as much as the rest of the opening.
    void Filter(const QString &text)
    {
        m_filter->SetText(text);
        QAbstractItemModel *shown = text.isEmpty() ? static_cast<QAbstractItemModel *>(m_rows) : m_filter;
        if (m_table->model() != shown) {
            QItemSelectionModel *old = m_table->selectionModel();
            m_table->setModel(shown);
            delete old;
        }
        SelectFirst();
    }

    void Pick(const QModelIndex &index)
    {
        if (!index.isValid())
            return;
        m_picked = index.model() == m_filter ? m_filter->mapToSource(index).row() : index.row();
        accept();
    }

    void SelectFirst()
    {
        const QAbstractItemModel *model = m_table->model();
        const int shown = model->rowCount();
        const QModelIndex first = model->index(0, 0);
        if (first.isValid()) {
            m_table->selectionModel()->setCurrentIndex(first, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            m_table->scrollToTop();
        } else {
            m_table->selectionModel()->clear();
        }
        m_pick->setEnabled(first.isValid());
        const int all = m_rows->rowCount();
        const QString noun = all == 1 ? Texts::tr("registro") : Texts::tr("registros");
        m_count->setText(shown == all ? QStringLiteral("%1 %2").arg(brazil().toString(all), noun)
                                      : Texts::tr("%1 de %2 %3").arg(brazil().toString(shown), brazil().toString(all), noun));
    }

    // Widths from the header and a sample of rows spread over the list: the
    // whole list would cost as much as reading it. Measuring a text is what
    // costs, so only the longest texts of the sample are measured.
    void SizeColumns()
    {
        constexpr int sampled = 1000, measured = 8;
        const int rows = m_rows->rowCount();
        QList<int> sample;
        if (rows <= sampled) {
            for (int r = 0; r < rows; ++r)
                sample.append(r);
        } else {
            for (int r = 0; r < sampled / 2; ++r)
                sample.append(r);
            for (int i = 0; i < sampled / 2; ++i)
                sample.append(sampled / 2 + int(qint64(rows - sampled / 2) * i / (sampled / 2)));
        }
        const QFontMetrics metrics = m_table->fontMetrics();
        const int margin = 2 * (m_table->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, m_table) + 1) + 6;
        const int widest = qMax(120, availableWidth() / 2);
        QHeaderView *header = m_table->horizontalHeader();
        for (int c = 0, n = m_rows->columnCount(); c < n; ++c) {
            QStringList texts;
            texts.reserve(sample.size());
            for (int r : std::as_const(sample))
                texts.append(m_rows->Text(r, c));
            const auto longer = [](const QString &a, const QString &b) { return a.size() > b.size(); };
            const qsizetype k = qMin<qsizetype>(measured, texts.size());
            std::partial_sort(texts.begin(), texts.begin() + k, texts.end(), longer);
            int width = header->sectionSizeHint(c);
            for (qsizetype i = 0; i < k; ++i)
                width = qMax(width, metrics.horizontalAdvance(texts.at(i)) + margin);
            header->resizeSection(c, qMin(width, widest));
        }
    }

    void FitToColumns()
    {
        QHeaderView *header = m_table->horizontalHeader();
        int width = 2 * m_table->frameWidth() + m_table->verticalScrollBar()->sizeHint().width();
        for (int c = 0, n = header->count(); c < n; ++c)
            width += header->sectionSize(c);
        const int rowHeight = m_table->verticalHeader()->defaultSectionSize();
        const int shownRows = qBound(5, m_rows->rowCount(), 16);
        const int tableHeight = 2 * m_table->frameWidth() + header->sizeHint().height() + shownRows * rowHeight;
        m_table->setMinimumSize(qMin(width, availableWidth() * 9 / 10), tableHeight);
        resize(sizeHint());
        m_table->setMinimumSize(160, 5 * rowHeight);
    }

    int availableWidth() const
    {
        const QScreen *screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
        return screen ? screen->availableGeometry().width() : 1024;
    }

    RowsModel *m_rows = nullptr;
    FilterModel *m_filter = nullptr;
    QLineEdit *m_edit = nullptr;
    QTableView *m_table = nullptr;
    QLabel *m_count = nullptr;
    QPushButton *m_pick = nullptr;
    QTimer m_prepare;
    int m_picked = -1;
};

} // namespace

TBtnPesquisa::TBtnPesquisa(QWidget *parent) : TSpeedButton(parent)
{
    RegisterEvent("OnBeforePesq", OnBeforePesq);
    RegisterEvent("OnAfterPesq", OnAfterPesq);
    setToolButtonStyle(Qt::ToolButtonIconOnly);
}
TBtnPesquisa::~TBtnPesquisa() = default;

void TBtnPesquisa::SetAssociate(QWidget *control)
{
    if (m_associate)
        m_associate->removeEventFilter(this);
    m_associate = control;
    if (control)
        control->installEventFilter(this);
}

bool TBtnPesquisa::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_associate && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F2
        && static_cast<QKeyEvent *>(event)->modifiers() == Qt::NoModifier) {
        if (isEnabled() && isVisible())
            lvr::Dispatch([&] { DoClick(); });
        return true;
    }
    return TSpeedButton::eventFilter(watched, event);
}

void TBtnPesquisa::DoClick()
{
    bool go = true;
    // An exception here ends the search: it goes on to the caller.
    OnBeforePesq(this, go);
    if (!go)
        return;
    TDataSet *dataSet = m_dataSource ? m_dataSource->DataSet() : nullptr;
    if (!dataSet || dataSet->IsEmpty()) {
        const QString text = m_emptyError.trimmed().isEmpty() ? Texts::tr("Nenhum registro encontrado.") : m_emptyError;
        if (Application && Application->Presenter())
            Application->Presenter()->ShowMessage(TPresenter::Kind::Information, text);
        return;
    }
    const int row = runList(dataSet);
    if (row < 0)
        return;
    dataSet->SetRecNo(row + 1);
    OnAfterPesq(this);
    focusAssociate();
}

int TBtnPesquisa::runList(TDataSet *dataSet)
{
    QWidget *owner = window();
    int picked = -1;
    {
        PickList list(dataSet, m_title, owner);
        lvr::RunModal([&] { list.exec(); });
        picked = list.PickedRow();
    }
    // The window the list came from does not always become active again by
    // itself; its focus comes back with the activation.
    if (owner && owner->isVisible() && !owner->isActiveWindow())
        owner->activateWindow();
    return picked;
}

void TBtnPesquisa::focusAssociate()
{
    QWidget *field = m_associate;
    if (!field || !field->isEnabled())
        return;
    if (auto *control = dynamic_cast<TControl *>(field)) {
        control->SetFocus();
        return;
    }
    if (!field->window()->isActiveWindow())
        field->window()->activateWindow();
    field->setFocus(Qt::OtherFocusReason);
}
