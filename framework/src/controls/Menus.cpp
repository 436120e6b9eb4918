/*
 * Popup menus, their items and the save dialog, put on top of Qt's actions and menus. An item
 * wraps one action and joins the menu that owns it as soon as it is built; a click or shortcut
 * then reaches OnClick through lvr::Dispatch. The save dialog shows nothing itself: it turns its
 * properties into a request to the application's presenter.
 */
#include <lvr/core/Application.h>
#include <lvr/core/Forms.h>
#include <lvr/controls/Menus.h>

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMenu>

namespace {
struct Texts
{
    Q_DECLARE_TR_FUNCTIONS(Menus)
};
} // namespace


// Blank text gives an empty sequence, which means no shortcut. Text that is not blank must give at
// least one key, and none of them Key_unknown; otherwise EConvertError carries the text as
// written.
QKeySequence lvr::DefinitionKeys(const QString &text)
{
    const QKeySequence keys = QKeySequence::fromString(text.trimmed(), QKeySequence::PortableText);
    bool known = !keys.isEmpty() || text.trimmed().isEmpty();
    for (int i = 0; i < keys.count(); ++i)
        known = known && keys[i].key() != Qt::Key_unknown;
    if (!known)
        throw EConvertError(Texts::tr("tecla desconhecida '%1'").arg(text));
    return keys;
}

TMenuItem::TMenuItem(QObject *owner) : TComponent(owner), m_action(new QAction(this))
{
    RegisterEvent("OnClick", OnClick);
    connect(m_action, &QAction::triggered, this, [this] { lvr::Dispatch([&] { OnClick(this); }); });
    // The menu only refers to the action, which stays a child of this item. Items therefore appear
    // in the order they are built.
    if (auto *menu = qobject_cast<TPopupMenu *>(owner))
        menu->Menu()->addAction(m_action);
}
TMenuItem::~TMenuItem() = default;

QString TMenuItem::Caption() const { return m_action->text(); }
void TMenuItem::SetCaption(const QString &caption) { m_action->setText(caption); }
bool TMenuItem::Enabled() const { return m_action->isEnabled(); }
void TMenuItem::SetEnabled(bool enabled) { m_action->setEnabled(enabled); }
QString TMenuItem::ShortCut() const { return m_action->shortcut().toString(QKeySequence::PortableText); }
void TMenuItem::SetShortCut(const QString &keys) { m_action->setShortcut(lvr::DefinitionKeys(keys)); }

void TMenuItem::Loaded()
{
    TComponent::Loaded();
    // Its key works in the form that owns the menu, and only there: each
    // open screen answers its own keys.
    m_action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // A shortcut fires only through a widget that holds its action, so the key must be set before
    // Loaded runs.
    if (TForm *form = lvr::FormOf(this); form && !m_action->shortcut().isEmpty())
        form->addAction(m_action);
}

TPopupMenu::TPopupMenu(QObject *owner) : TComponent(owner) {}
TPopupMenu::~TPopupMenu() { delete m_menu; }

QMenu *TPopupMenu::Menu() const
{
    // Built at first use and without a parent, hence the delete in the destructor.
    if (!m_menu)
        m_menu = new QMenu;
    return m_menu;
}

void TPopupMenu::Popup(const QPoint &globalPos)
{
    lvr::RunModal([&] { Menu()->exec(globalPos); });
}

TSaveDialog::TSaveDialog(QObject *owner) : TComponent(owner) {}
TSaveDialog::~TSaveDialog() = default;

bool TSaveDialog::Execute()
{
    // "Descrição|*.ext|..." becomes Qt's "Descrição (*.ext);;..."
    const QStringList parts = m_filter.split(QLatin1Char('|'));
    QStringList filters;
    // Parts go in pairs: "Texto|*.txt;*.log" gives "Texto (*.txt *.log)". A last part without a
    // partner is dropped, so an empty filter gives no entry.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        filters.append(QStringLiteral("%1 (%2)").arg(parts.at(i), QString(parts.at(i + 1)).replace(QLatin1Char(';'), QLatin1Char(' '))));
    QString proposal = m_fileName;
    if (!proposal.isEmpty() && !m_initialDir.isEmpty() && QFileInfo(proposal).isRelative())
        proposal = QDir(m_initialDir).filePath(proposal);
    const std::optional<QString> chosen = Application->Presenter()->AskSaveFile(m_title, filters, proposal, m_defaultExt);
    if (!chosen)
        return false;
    m_fileName = *chosen;
    return true;
}
