/*
 * Edits the report's title, paper, orientation and margins. Each widget's signal goes to change(),
 * which turns it into an undoable edit through ChangeProperties(), and the document's
 * propertiesChanged brings the values back through refresh(). While refresh() writes to the
 * widgets m_refreshing is set, and change() drops what they signal.
 */
#include <lvr/reports/designer/ReportPagePanel.h>

#include <lvr/core/EventGuard.h>
#include <lvr/reports/designer/ReportPropertiesCommand.h>
#include <lvr/reports/designer/ReportUndoKeys.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLineEdit>

namespace {
// The class name here is the translation context, and the QT_TRANSLATE_NOOP calls below must name
// the same one for tr() to find the labels.
struct Texts
{
    Q_DECLARE_TR_FUNCTIONS(ReportPagePanel)
};
} // namespace

namespace lvr {

ReportPagePanel::ReportPagePanel(ReportDocument *document, QWidget *parent)
    : QWidget(parent), m_document(document), m_title(new QLineEdit(this)), m_size(new QComboBox(this)),
      m_orientation(new QComboBox(this))
{
    m_title->setObjectName(QStringLiteral("title"));
    m_size->setObjectName(QStringLiteral("pageSize"));
    m_orientation->setObjectName(QStringLiteral("orientation"));
    const std::pair<const char *, QPageSize::PageSizeId> sizes[] = {
        {"A4", QPageSize::A4}, {"A5", QPageSize::A5}, {"Carta", QPageSize::Letter}, {"Ofício", QPageSize::Legal}};
    // Each entry carries its enum value as data, so the handler and refresh() don't depend on the
    // order of the list.
    for (const auto &[name, id] : sizes)
        m_size->addItem(QString::fromUtf8(name), int(id));
    m_orientation->addItem(Texts::tr("Retrato"), int(QPageLayout::Portrait));
    m_orientation->addItem(Texts::tr("Paisagem"), int(QPageLayout::Landscape));

    auto *form = new QFormLayout(this);
    form->addRow(Texts::tr("Título:"), m_title);
    form->addRow(Texts::tr("Papel:"), m_size);
    form->addRow(Texts::tr("Orientação:"), m_orientation);
    const char *names[] = {"marginLeft", "marginTop", "marginRight", "marginBottom"};
    const char *labels[] = {QT_TRANSLATE_NOOP("ReportPagePanel", "Margem esquerda:"),
                            QT_TRANSLATE_NOOP("ReportPagePanel", "Margem superior:"),
                            QT_TRANSLATE_NOOP("ReportPagePanel", "Margem direita:"),
                            QT_TRANSLATE_NOOP("ReportPagePanel", "Margem inferior:")};
    double ReportPage::*members[] = {&ReportPage::marginLeft, &ReportPage::marginTop, &ReportPage::marginRight,
                                     &ReportPage::marginBottom};
    for (int i = 0; i < 4; ++i) {
        m_margins[i] = new QDoubleSpinBox(this);
        m_margins[i]->setObjectName(QLatin1String(names[i]));
        m_margins[i]->setRange(0, 200);
        m_margins[i]->setDecimals(2);
        m_margins[i]->setSuffix(QStringLiteral(" mm"));
        // A number being typed counts once it is finished: typing 12 doesn't first set a margin of
        // 1.
        m_margins[i]->setKeyboardTracking(false);
        RouteUndoKeys(m_margins[i]);
        form->addRow(Texts::tr(labels[i]), m_margins[i]);
        const auto member = members[i];
        // member and i are captured by value, as the handler outlives this loop. The index goes
        // into the key, so margin0 and margin1 are told apart.
        connect(m_margins[i], &QDoubleSpinBox::valueChanged, this, [this, member, i](double v) {
            change([&](ReportProperties &p) { p.page.*member = v; }, Texts::tr("Margem"), QStringLiteral("margin%1").arg(i));
        });
    }
    RouteUndoKeys(m_title);

    // textEdited, unlike textChanged, isn't emitted by setText(), so this answers to the user's
    // typing and not to refresh().
    connect(m_title, &QLineEdit::textEdited, this, [this](const QString &title) {
        change([&](ReportProperties &p) { p.title = title; }, Texts::tr("Título do relatório"), QStringLiteral("title"));
    });
    connect(m_size, &QComboBox::currentIndexChanged, this, [this](int index) {
        const auto id = QPageSize::PageSizeId(m_size->itemData(index).toInt());
        change([&](ReportProperties &p) { p.page.size = id; }, Texts::tr("Papel"), {});
    });
    connect(m_orientation, &QComboBox::currentIndexChanged, this, [this](int index) {
        const auto orientation = QPageLayout::Orientation(m_orientation->itemData(index).toInt());
        change([&](ReportProperties &p) { p.page.orientation = orientation; }, Texts::tr("Orientação"), {});
    });
    connect(document, &ReportDocument::propertiesChanged, this, &ReportPagePanel::refresh);
    refresh();
}

void ReportPagePanel::change(const std::function<void(ReportProperties &)> &change, const QString &text,
                             const QString &key)
{
    if (m_refreshing)
        return;
    Dispatch([&] { ChangeProperties(m_document, change, text, key); });
}

void ReportPagePanel::refresh()
{
    m_refreshing = true;
    const ReportModel &model = m_document->model();
    // setText() moves the cursor to the end, which would disturb someone typing in the middle.
    if (m_title->text() != model.title)
        m_title->setText(model.title);
    // A paper that isn't in the list gives -1, which leaves the box blank and the model as it is.
    m_size->setCurrentIndex(m_size->findData(int(model.page.size)));
    m_orientation->setCurrentIndex(m_orientation->findData(int(model.page.orientation)));
    const double margins[] = {model.page.marginLeft, model.page.marginTop, model.page.marginRight, model.page.marginBottom};
    for (int i = 0; i < 4; ++i)
        m_margins[i]->setValue(margins[i]);
    m_refreshing = false;
}

} // namespace lvr
