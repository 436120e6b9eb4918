/*
 * Fills a form from its parsed definitions, one tree for each class that declares a definition,
 * base class first. Loader.Apply walks a tree, sets properties, creates new components and finds
 * inherited ones again by name. References between components are only noted on the way and
 * resolved in Finish, when every component of every tree exists. Finish then fills the form's
 * members, aligns the controls and ends the loading state, after which the tab order is collected.
 * Errors are reported as EFormDefinitionError with the file and line they came from.
 */
#include <lvr/core/Control.h>
#include <lvr/core/FormReader.h>
#include <lvr/core/Forms.h>

#include <QColor>
#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QMetaProperty>
#include <QPalette>

#include <algorithm>
#include <memory>

#include "core/FormParser_p.h"
#include "core/Modules_p.h"

namespace {
// Gives code that is no QObject a tr() of its own, with FormReader as the translation context.
struct Texts
{
    Q_DECLARE_TR_FUNCTIONS(FormReader)
};
} // namespace

namespace lvr {
namespace {

// --- loader ----------------------------------------------------------------

QColor colorFromIdentifier(const QString &name, bool *ok)
{
    *ok = true;
    // Made on each call, unlike the static tables, so that a system colour is not frozen at its
    // first use.
    const QPalette pal = QPalette();
    static const QHash<QString, QColor> fixed = {
        {QStringLiteral("clBlack"), QColor(0, 0, 0)},       {QStringLiteral("clMaroon"), QColor(128, 0, 0)},
        {QStringLiteral("clGreen"), QColor(0, 128, 0)},     {QStringLiteral("clOlive"), QColor(128, 128, 0)},
        {QStringLiteral("clNavy"), QColor(0, 0, 128)},      {QStringLiteral("clPurple"), QColor(128, 0, 128)},
        {QStringLiteral("clTeal"), QColor(0, 128, 128)},    {QStringLiteral("clGray"), QColor(128, 128, 128)},
        {QStringLiteral("clSilver"), QColor(192, 192, 192)}, {QStringLiteral("clRed"), QColor(255, 0, 0)},
        {QStringLiteral("clLime"), QColor(0, 255, 0)},      {QStringLiteral("clYellow"), QColor(255, 255, 0)},
        {QStringLiteral("clBlue"), QColor(0, 0, 255)},      {QStringLiteral("clFuchsia"), QColor(255, 0, 255)},
        {QStringLiteral("clAqua"), QColor(0, 255, 255)},    {QStringLiteral("clWhite"), QColor(255, 255, 255)},
    };
    if (auto it = fixed.constFind(name); it != fixed.constEnd())
        return it.value();
    // System colours follow the desktop's palette.
    static const QHash<QString, QPalette::ColorRole> roles = {
        {QStringLiteral("clInfoBk"), QPalette::ToolTipBase},   {QStringLiteral("clInfoText"), QPalette::ToolTipText},
        {QStringLiteral("clBtnFace"), QPalette::Button},       {QStringLiteral("clBtnText"), QPalette::ButtonText},
        {QStringLiteral("clWindow"), QPalette::Base},          {QStringLiteral("clWindowText"), QPalette::WindowText},
        {QStringLiteral("clHighlight"), QPalette::Highlight},  {QStringLiteral("clHighlightText"), QPalette::HighlightedText},
        {QStringLiteral("clBtnShadow"), QPalette::Mid},        {QStringLiteral("clBtnHighlight"), QPalette::Light},
    };
    // The Active group is named outright, so the colour does not depend on whether a window is
    // active at the moment.
    if (auto it = roles.constFind(name); it != roles.constEnd())
        return pal.color(QPalette::Active, it.value());
    *ok = false;
    // An invalid colour; callers must look at ok, not at the colour.
    return {};
}

} // namespace

// Accepts a number or a colour name. An unknown name throws EConvertError, which has no line;
// Loader::setProperty adds the place when the value comes from a definition.
QColor DefinitionColor(const TDefinitionValue &v)
{
    if (v.kind == TDefinitionValue::Kind::Integer) {
        // $00BBGGRR, as the original system stores colours
        const auto bgr = quint32(v.integer);
        // The lowest byte is red: $00FF8000 gives red 0, green 128 and blue 255. The top byte is
        // dropped.
        return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
    }
    bool ok = false;
    QColor c = colorFromIdentifier(ToIdentifier(v), &ok);
    if (!ok)
        throw EConvertError(Texts::tr("cor desconhecida %1").arg(v.Describe()));
    return c;
}

namespace {

// Serves one form, once: Apply for each definition from the base class down, then Finish, then
// ApplyFormTabOrder. The component table lives across the Apply calls, which is how a derived
// definition finds what a base definition created.
class Loader
{
public:
    explicit Loader(TForm *form) : m_form(form) {}

    // Checks that the root fits the form, then applies the whole tree. Only the first definition
    // may start with 'object'; each later one changes what is already there and so must say
    // 'inherited'.
    void Apply(const ParsedFile &parsed, bool first)
    {
        m_file = parsed.file;
        const DfmObject &root = parsed.root;
        const QByteArray formClass = m_form->metaObject()->className();
        if (first && root.kind != "object")
            fail(root.line, Texts::tr("a primeira definição de um formulário começa com 'object'"));
        if (!first && root.kind != "inherited")
            fail(root.line, Texts::tr("a definição de uma classe derivada começa com 'inherited'"));
        const TClassRegistry::Entry *entry = TClassRegistry::Find(root.className);
        const QMetaObject *rootClass = entry ? entry->metaObject : nullptr;
        // A form class need not be registered: without an entry, the name is compared with the
        // form's class and each of its bases in turn.
        if (!rootClass) {
            for (const QMetaObject *mo = m_form->metaObject(); mo; mo = mo->superClass())
                if (root.className == mo->className())
                    rootClass = mo;
        }
        // The root may name the form's own class or any base of it, since a form is filled by the
        // definitions of its bases too.
        if (!rootClass || !m_form->metaObject()->inherits(rootClass))
            fail(root.line, Texts::tr("a classe '%1' não é a do formulário (%2)")
                                .arg(QString::fromLatin1(root.className), QString::fromLatin1(formClass)));
        // Set before the body is applied, because the check for repeated names compares new
        // components with it. With several definitions the last root's name stays, and references
        // to the form are resolved by that one.
        m_form->setObjectName(QString::fromLatin1(root.name));
        m_form->SetLoading(true);
        // Kept so that bindMemberFields can point to the definition of the class that declares a
        // member.
        m_rootLines.append({rootClass, m_file, root.line});
        applyBody(m_form, root);
    }

    // The order matters. References need all components, and Loaded() must find references,
    // members and alignment in place. Components are told in creation order, so a container hears
    // before what it contains, and the form comes last.
    void Finish()
    {
        for (const auto &fixup : m_fixups)
            resolveFixup(fixup);
        bindMemberFields();
        alignAll(m_form);
        for (QObject *obj : std::as_const(m_loadOrder)) {
            if (auto *p = dynamic_cast<TPersistent *>(obj)) {
                p->SetLoading(false);
                p->Loaded();
            }
        }
        m_form->SetLoading(false);
        m_form->Loaded();
    }

private:
    // A reference to another component, held back until Finish. It carries its own file and line
    // because m_file has moved on to the last definition by then.
    struct Fixup
    {
        QObject *target;
        QMetaProperty property;
        QString reference;
        QString file;
        int line;
    };
    struct RootLine
    {
        const QMetaObject *cls;
        QString file;
        int line;
    };

    // Uses m_file, so it is right only while Apply is running; the steps of Finish throw with the
    // file they have stored.
    [[noreturn]] void fail(int line, const QString &reason) const { throw EFormDefinitionError(m_file, line, reason); }

    // Applies the object's properties first, then its children, depth first. A child is therefore
    // created when its parent already has its own properties. The same object passes through here
    // again for each derived definition that mentions it.
    void applyBody(QObject *obj, const DfmObject &def)
    {
        auto *persistent = dynamic_cast<TPersistent *>(obj); // once, not per property
        for (const auto &prop : def.properties)
            setProperty(obj, persistent, prop);
        // Called once the whole set of properties is in, so the look does not depend on their
        // order in the text.
        if (auto *control = dynamic_cast<TControl *>(persistent))
            control->ApplyDefinedLook();
        QWidget *asWidget = qobject_cast<QWidget *>(obj);
        for (const auto &child : def.children) {
            QObject *made = nullptr;
            if (child.kind == "inherited") {
                // The search is by name over the whole form, not among the children of obj. Naming
                // a component under another parent in a derived definition does not move it.
                made = m_components.value(QString::fromLatin1(child.name));
                if (!made)
                    fail(child.line, Texts::tr("componente herdado '%1' não existe na classe base")
                                         .arg(QString::fromLatin1(child.name)));
                // The definition may name the component's class or a base of it, but not a class
                // it does not have.
                if (!made->metaObject()->inherits(classOf(child)))
                    fail(child.line, Texts::tr("o componente '%1' é um %2, não um %3")
                                         .arg(QString::fromLatin1(child.name),
                                              QString::fromLatin1(made->metaObject()->className()),
                                              QString::fromLatin1(child.className)));
            } else {
                const TClassRegistry::Entry *entry = TClassRegistry::Find(child.className);
                if (!entry)
                    fail(child.line, Texts::tr("classe desconhecida '%1'").arg(QString::fromLatin1(child.className)));
                const QString name = QString::fromLatin1(child.name);
                // Names are unique in the whole form, not just within a parent, since references
                // and members look them up in one table. The form's own name is taken too: a
                // reference with it means the form.
                if (m_components.contains(name) || name == m_form->objectName())
                    fail(child.line, Texts::tr("nome de componente repetido '%1'").arg(name));
                // A widget can only go inside a widget, while other components may belong to any
                // object. For a widget the second argument stays null, as its place is given by
                // the first.
                const bool visual = entry->metaObject->inherits(&QWidget::staticMetaObject);
                if (visual && !asWidget)
                    fail(child.line, Texts::tr("o controle '%1' precisa de um controle como pai").arg(name));
                made = entry->create(asWidget, visual ? nullptr : obj);
                made->setObjectName(name);
                // Set before any property is written, so that the component's setters can tell
                // loading from later changes.
                if (auto *p = dynamic_cast<TPersistent *>(made))
                    p->SetLoading(true);
                // Entered before the recursion, so a child with the same name as its container is
                // caught, and containers precede their contents in m_loadOrder.
                m_components.insert(name, made);
                m_loadOrder.append(made);
            }
            applyBody(made, child);
        }
    }

    const QMetaObject *classOf(const DfmObject &def) const
    {
        const TClassRegistry::Entry *entry = TClassRegistry::Find(def.className);
        if (!entry)
            fail(def.line, Texts::tr("classe desconhecida '%1'").arg(QString::fromLatin1(def.className)));
        return entry->metaObject;
    }

    // Where a property name of a class is found, looked up once per class:
    // a Qt property (its index, or -1), else the class's own handling.
    static int propertyIndex(const QMetaObject *mo, const QByteArray &name)
    {
        // by class, then by name, so that a lookup copies no name
        static QHash<const QMetaObject *, QHash<QByteArray, int>> cache;
        // The table is static and so outlives the loader: each later form with the same classes
        // profits from it.
        QHash<QByteArray, int> &ofClass = cache[mo];
        if (auto it = ofClass.constFind(name); it != ofClass.constEnd())
            return it.value();
        int index = mo->indexOfProperty(name.constData());
        // The properties of QObject itself come first in the numbering, so any index below their
        // count is one of them, or the -1 of an unknown name.
        if (index < QObject::staticMetaObject.propertyCount())
            index = -1; // objectName is not the definition's to set
        // The suffix has 8 characters: "Items.Strings" is cut to "Items" and gives that property's
        // index, provided it is a QStringList. A property of another type leaves -1.
        if (index < 0 && name.endsWith(".Strings")) {
            const int list = mo->indexOfProperty(name.left(name.size() - 8).constData());
            if (list >= 0 && mo->property(list).metaType() == QMetaType::fromType<QStringList>())
                index = list;
        }
        // Misses are stored as well, as -1, so names left to the class's own handling are not
        // searched for again.
        ofClass.insert(name, index);
        return index;
    }

    // Tries, in this order, an event, a Qt property, the class's own handling and a string list.
    // What none of them takes is an error, so a misspelt name does not pass unnoticed.
    void setProperty(QObject *obj, TPersistent *persistent, const TDefinitionProperty &prop)
    {
        // A handler's name and an enumeration value are both identifiers in the text. Only when
        // the object has an event of this name is the value bound as a handler of the form;
        // otherwise it goes on as a plain property.
        if (prop.value.kind == TDefinitionValue::Kind::Identifier && persistent) {
            if (TEventBase *event = persistent->FindEvent(prop.name)) {
                const QString error = event->Bind(m_form, prop.value.text.toLatin1());
                if (!error.isEmpty())
                    fail(prop.line, error);
                return;
            }
        }
        try {
            const QMetaObject *mo = obj->metaObject();
            const int index = propertyIndex(mo, prop.name);
            // Names with ".Strings" wait, so that the class can handle them itself before the list
            // property is written.
            if (index >= 0 && !prop.name.endsWith(".Strings")) {
                writeMetaProperty(obj, mo->property(index), prop);
                return;
            }
            if (persistent && persistent->AssignDefinitionProperty(prop.name, prop.value))
                return;
            if (index >= 0) { // Name.Strings of a list property
                writeMetaProperty(obj, mo->property(index), prop);
                return;
            }
        } catch (const EFormDefinitionError &) {
            // Has its file and line already, so it goes on unchanged.
            throw;
        } catch (const Exception &e) {
            // Conversion errors know only the value; the component, the property and the line are
            // added here.
            fail(prop.line, QStringLiteral("%1.%2: %3")
                                .arg(obj->objectName(), QString::fromLatin1(prop.name), e.Message()));
        }
        fail(prop.line, Texts::tr("propriedade desconhecida '%1' em %2 (%3)")
                            .arg(QString::fromLatin1(prop.name), obj->objectName(),
                                 QString::fromLatin1(obj->metaObject()->className())));
    }

    // Writes a property of the object's own type straight through its class's
    // metacall, as QMetaProperty::write does after building a QVariant: a
    // definition sets hundreds of them.
    template<class T>
    static void writeDirect(QObject *obj, const QMetaProperty &mp, T value)
    {
        // The metacall's argument layout: the value, an unused variant, the status and the flags.
        // The receiving code takes the first pointer as the property's own type with no
        // conversion, so T must be exactly that type.
        int status = -1;
        int flags = 0;
        void *argv[] = {&value, nullptr, &status, &flags};
        obj->qt_metacall(QMetaObject::WriteProperty, mp.propertyIndex(), argv);
    }

    // Converts the value to the property's type and writes it. Errors leave as EConvertError, and
    // setProperty adds the place.
    void writeMetaProperty(QObject *obj, const QMetaProperty &mp, const TDefinitionProperty &prop)
    {
        const TDefinitionValue &v = prop.value;
        const QMetaType type = mp.metaType();
        if (!mp.isWritable())
            throw EConvertError(Texts::tr("a propriedade só pode ser lida"));
        // The object named may come later in this definition or in a derived one, so the name is
        // only noted here.
        if (type.flags() & QMetaType::PointerToQObject) {
            m_fixups.append({obj, mp, ToIdentifier(v), m_file, prop.line});
            return;
        }
        if (mp.isEnumType()) {
            const QMetaEnum me = mp.enumerator();
            bool ok = false;
            int n = 0;
            if (me.isFlag() && v.kind == TDefinitionValue::Kind::Set) {
                // The names of a set are joined for Qt's parser: a set of a and b becomes "a|b".
                n = me.keysToValue(v.set.join(QLatin1Char('|')).toLatin1().constData(), &ok);
            } else {
                n = me.keyToValue(ToIdentifier(v).toLatin1().constData(), &ok);
            }
            if (!ok)
                throw EConvertError(Texts::tr("valor %1 inválido para %2").arg(v.Describe(), QString::fromLatin1(me.name())));
            // our enumerations are stored as int
            if (type.sizeOf() != sizeof(int))
                throw EConvertError(Texts::tr("tipo de propriedade sem leitura: %1").arg(QString::fromLatin1(type.name())));
            writeDirect(obj, mp, n);
            return;
        }
        switch (type.id()) {
        case QMetaType::Bool: writeDirect(obj, mp, ToBool(v)); break;
        case QMetaType::Int: writeDirect(obj, mp, ToInt(v)); break;
        case QMetaType::QString: writeDirect(obj, mp, ToString(v)); break;
        case QMetaType::QStringList: writeDirect(obj, mp, ToStringList(v)); break;
        case QMetaType::Double:
            // A whole number in the text is accepted for a real property: 3 is written as 3.0.
            writeDirect(obj, mp, v.kind == TDefinitionValue::Kind::Float ? v.real : double(ToInt(v)));
            break;
        case QMetaType::QColor: writeDirect(obj, mp, DefinitionColor(v)); break;
        default:
            throw EConvertError(Texts::tr("tipo de propriedade sem leitura: %1").arg(QString::fromLatin1(type.name())));
        }
    }

  private:
    // Follows a dotted name from left to right and gives null as soon as one part is not found.
    // The first part is tried as the form, then as one of its components, then as a module, so a
    // component hides a module of the same name.
    QObject *resolveReference(const QString &reference) const
    {
        const QStringList parts = reference.split(QLatin1Char('.'));
        QObject *current = nullptr;
        if (parts.first() == m_form->objectName())
            current = m_form;
        else
            current = m_components.value(parts.first());
        if (!current)
            current = FindModule(parts.first());
        // For "A.B", A is found above and B here, first as a property of A that holds an object,
        // then as a direct child of A with that name. A property holding null also leads to the
        // child search.
        for (qsizetype i = 1; current && i < parts.size(); ++i) {
            const QByteArray part = parts.at(i).toLatin1();
            const int index = current->metaObject()->indexOfProperty(part.constData());
            QObject *next = nullptr;
            if (index >= 0) {
                const QMetaProperty mp = current->metaObject()->property(index);
                if (mp.metaType().flags() & QMetaType::PointerToQObject)
                    next = mp.read(current).value<QObject *>();
            }
            if (!next)
                next = current->findChild<QObject *>(parts.at(i), Qt::FindDirectChildrenOnly);
            current = next;
        }
        return current;
    }

    void resolveFixup(const Fixup &fixup)
    {
        QObject *target = resolveReference(fixup.reference);
        if (!target)
            throw EFormDefinitionError(fixup.file, fixup.line,
                                       Texts::tr("componente desconhecido '%1'").arg(fixup.reference));
        // A property type without a meta-object gives nothing to compare with, so the class check
        // is left out.
        const QMetaObject *wanted = fixup.property.metaType().metaObject();
        if (wanted && !target->metaObject()->inherits(wanted))
            throw EFormDefinitionError(fixup.file, fixup.line,
                                       Texts::tr("'%1' é um %2; %3 pede um %4")
                                           .arg(fixup.reference, QString::fromLatin1(target->metaObject()->className()),
                                                QString::fromLatin1(fixup.property.name()),
                                                QString::fromLatin1(wanted->className())));
        fixup.property.write(fixup.target, QVariant::fromValue(target));
    }

    // The form's members named after its components receive them.
    void bindMemberFields()
    {
        // Goes from the form's class up to TForm, which is excluded. propertyOffset limits each
        // round to what that class declares itself, so an error names the right class and
        // definition.
        for (const QMetaObject *mo = m_form->metaObject(); mo && mo != &TForm::staticMetaObject; mo = mo->superClass()) {
            for (int i = mo->propertyOffset(); i < mo->propertyCount(); ++i) {
                const QMetaProperty mp = mo->property(i);
                // Only properties holding objects count as members for components; each of these
                // must have a component of its name.
                if (!(mp.metaType().flags() & QMetaType::PointerToQObject))
                    continue;
                const QString name = QString::fromLatin1(mp.name());
                QObject *component = m_components.value(name);
                const RootLine where = rootLineOf(mo);
                if (!component)
                    throw EFormDefinitionError(where.file, where.line,
                                               Texts::tr("o componente '%1' que %2 declara não está na definição")
                                                   .arg(name, QString::fromLatin1(mo->className())));
                const QMetaObject *wanted = mp.metaType().metaObject();
                if (wanted && !component->metaObject()->inherits(wanted))
                    throw EFormDefinitionError(where.file, where.line,
                                               Texts::tr("o componente '%1' é um %2; %3 o declara %4")
                                                   .arg(name, QString::fromLatin1(component->metaObject()->className()),
                                                        QString::fromLatin1(mo->className()),
                                                        QString::fromLatin1(wanted->className())));
                mp.write(m_form, QVariant::fromValue(component));
            }
        }
    }

    RootLine rootLineOf(const QMetaObject *mo) const
    {
        for (const auto &r : m_rootLines)
            if (r.cls == mo)
                return r;
        return m_rootLines.isEmpty() ? RootLine{mo, m_file, 0} : m_rootLines.last();
    }

    // Tab order: the windowed children of each container by TabOrder (those
    // without one in creation order), containers contributing their own chain.
    static void collectTabChain(QWidget *container, QList<QWidget *> &chain)
    {
        QList<std::pair<int, TControl *>> children;
        int creation = 0;
        for (QObject *child : container->children()) {
            auto *control = dynamic_cast<TControl *>(child);
            if (!control)
                continue;
            ++creation;
            // Controls without a tab order go behind those with one below 100000: the third
            // control, if it has none, gets 100003.
            const int order = control->TabOrder() >= 0 ? control->TabOrder() : 100000 + creation;
            children.append({order, control});
        }
        // Must be stable, so that controls sharing a TabOrder keep their creation order.
        std::stable_sort(children.begin(), children.end(),
                         [](const auto &a, const auto &b) { return a.first < b.first; });
        for (const auto &[order, control] : children) {
            QWidget *w = control->Widget();
            if (w->focusPolicy() & Qt::TabFocus)
                chain.append(w);
            // Called even when the control itself takes no tab focus, since a plain panel can
            // still hold controls that do.
            collectTabChain(w, chain);
        }
    }

    // From the outside in: a container must have its final size before its own children are
    // aligned to it.
    static void alignAll(QWidget *container)
    {
        AlignControls(container);
        for (QObject *child : container->children())
            if (auto *control = dynamic_cast<TControl *>(child))
                alignAll(control->Widget());
    }

  public:
    void ApplyFormTabOrder()
    {
        QList<QWidget *> chain;
        collectTabChain(m_form, chain);
        m_form->SetTabChain(chain);
    }

  private:
    TForm *m_form;
    QString m_file;
    // All components of the form by name, whichever definition created them; the objects are not
    // owned here.
    QHash<QString, QObject *> m_components;
    QList<QObject *> m_loadOrder;
    QList<Fixup> m_fixups;
    QList<RootLine> m_rootLines;
};

} // namespace

// The list must start with the base class, as the first tree has to be the one with 'object'.
// Finish runs once, after the last tree, so a base definition may refer to components that only a
// derived one creates.
static void readAll(TForm *form, const QList<std::shared_ptr<const ParsedFile>> &files)
{
    Loader loader(form);
    bool first = true;
    for (const auto &parsed : files) {
        loader.Apply(*parsed, first);
        first = false;
    }
    loader.Finish();
    loader.ApplyFormTabOrder();
}

void ReadFormDefinitions(TForm *form, const QStringList &files)
{
    QList<std::shared_ptr<const ParsedFile>> parsed;
    parsed.reserve(files.size());
    // All files are parsed before the loader starts, so an error in the text of a later one shows
    // before the form is touched.
    for (const QString &file : files)
        parsed.append(parseFile(file));
    readAll(form, parsed);
}

void ReadFormDefinitionText(TForm *form, const QString &text, const QString &fileName)
{
    readAll(form, {parseText(text, fileName)});
}

QStringList FormDefinitionFiles(const TForm *form) { return FormDefinitionFiles(*form->metaObject()); }

// Walks from the derived class to its bases and prepends, so the base comes first: for C derived
// from B derived from TForm, the result is B's file, then C's. This is the order readAll needs.
QStringList FormDefinitionFiles(const QMetaObject &formClass)
{
    QStringList files;
    for (const QMetaObject *mo = &formClass; mo && mo != &TForm::staticMetaObject; mo = mo->superClass()) {
        const int index = mo->indexOfClassInfo("FormDefinition");
        // Only a class's own declaration counts, not the one it inherits.
        if (index >= mo->classInfoOffset())
            files.prepend(QString::fromLatin1(mo->classInfo(index).value()));
    }
    return files;
}

// Finds the caption without creating the form. The files come base first, so a derived
// definition's caption replaces an inherited one; with none at all the result is empty.
QString DefinedCaption(const QMetaObject &formClass)
{
    QString caption;
    for (const QString &file : FormDefinitionFiles(formClass))
        for (const TDefinitionProperty &p : parseFile(file)->root.properties)
            if (p.name == "Caption")
                caption = ToString(p.value);
    return caption;
}

} // namespace lvr
