/*
 * The base that lets a form definition be turned into live objects: classes are found by name,
 * values are converted to C++ types and events are bound to handlers by name. An object registers
 * its events under their names, FindEvent returns one, Bind looks up the handler in the target's
 * meta-object and keeps its index, and Invoke calls it by that index. Conversions check the kind
 * of a value and throw EConvertError when it does not fit. The class registry and the module list
 * are shared by the whole program.
 */
#include <lvr/core/Component.h>

#include <QCoreApplication>
#include <QHash>
#include <QMetaMethod>

#include <utility>

#include "core/Modules_p.h"

namespace {
struct Texts
{
    Q_DECLARE_TR_FUNCTIONS(TComponent)
};
} // namespace


// Text for error messages: a set of akLeft and akTop reads "[akLeft, akTop]", while lists,
// collections and binary data are only hinted at by their brackets.
QString TDefinitionValue::Describe() const
{
    switch (kind) {
    case Kind::Integer: return QString::number(integer);
    case Kind::Float: return QString::number(real);
    case Kind::String: return QLatin1Char('\'') + text + QLatin1Char('\'');
    case Kind::Identifier: return text;
    case Kind::Set: return QLatin1Char('[') + set.join(QStringLiteral(", ")) + QLatin1Char(']');
    case Kind::List: return QStringLiteral("( ... )");
    case Kind::Collection: return QStringLiteral("< ... >");
    case Kind::Binary: return QStringLiteral("{ ... }");
    }
    return {};
}

// Both describe the same parameters: the type names one by one, and the bracketed list as it
// follows the name in a normalized Qt signature, such as "(QObject*)".
TEventBase::TEventBase(const QList<QByteArray> &parameterTypes, const QByteArray &arguments)
    : m_types(parameterTypes), m_arguments(arguments)
{
}
TEventBase::~TEventBase() = default;

// Returns an empty string on success and otherwise the message to show; a failed bind leaves the
// former target and index as they were.
QString TEventBase::Bind(QObject *target, const QByteArray &handler)
{
    const QMetaObject *mo = target->metaObject();
    // The usual case in one lookup: indexOfMethod searches the most-derived
    // class first, so a derived handler of a name hides the base's.
    const int direct = mo->indexOfMethod(handler + m_arguments);
    if (direct >= 0) {
        const QMetaMethod method = mo->method(direct);
        // Signals and constructors are no handlers; a match of that sort falls through to the
        // search by name.
        if (method.methodType() == QMetaMethod::Slot || method.methodType() == QMetaMethod::Method) {
            m_target = target;
            m_index = direct;
            return {};
        }
    }
    // Highest index first: a derived class's method of a name hides the base's.
    for (int i = mo->methodCount() - 1; i >= 0; --i) {
        const QMetaMethod method = mo->method(i);
        if (method.name() != handler)
            continue;
        if (method.methodType() != QMetaMethod::Slot && method.methodType() != QMetaMethod::Method)
            continue;
        // The first handler of that name decides: if its parameters differ, the search ends here,
        // so that the message can name the real cause instead of an unknown handler.
        if (method.parameterTypes() != m_types) {
            return Texts::tr("o manipulador '%1' de %2 não tem os parâmetros do evento (%3)")
                .arg(QString::fromLatin1(handler), QString::fromLatin1(mo->className()),
                     QString::fromLatin1(m_types.join(", ")));
        }
        m_target = target;
        // An index counted over the whole class chain, as qt_metacall expects it.
        m_index = i;
        return {};
    }
    return Texts::tr("manipulador desconhecido '%1' em %2")
        .arg(QString::fromLatin1(handler), QString::fromLatin1(mo->className()));
}

// Needs a successful Bind first and a target that is still alive. As in Qt's own calls, argv[0] is
// the place for the return value and the arguments' addresses start at argv[1].
void TEventBase::Invoke(void **argv) const
{
    // qt_metacall of the target's own class runs the slot in our code, so an
    // exception of the handler reaches the caller without crossing Qt.
    m_target->qt_metacall(QMetaObject::InvokeMetaMethod, m_index, argv);
}

TPersistent::~TPersistent() = default;

// Keeps the event's address, not a copy, so the event must live as long as this object uses it.
void TPersistent::RegisterEvent(const char *name, TEventBase &event) { m_events.append({name, &event}); }

TEventBase *TPersistent::FindEvent(const QByteArray &name) const
{
    // Names are compared with case; the first one registered wins.
    for (const auto &[eventName, event] : m_events) {
        if (name == eventName)
            return event;
    }
    return nullptr;
}

bool TPersistent::AssignDefinitionProperty(const QByteArray &, const TDefinitionValue &) { return false; }
void TPersistent::Loaded() {}

TComponent::TComponent(QObject *owner) : QObject(owner) {}
TComponent::~TComponent() = default;

namespace {
QHash<QByteArray, TClassRegistry::Entry> &registry()
{
    // Built at first use, so classes may register from static initializers of other source files,
    // whatever their order.
    static QHash<QByteArray, TClassRegistry::Entry> classes;
    return classes;
}
} // namespace

void TClassRegistry::Register(const QMetaObject *metaObject, Factory create)
{
    // A second registration under the same class name replaces the first.
    registry().insert(QByteArray(metaObject->className()), Entry{metaObject, create});
}

namespace {
TClassRegistry::Registration registration = nullptr;
} // namespace

void TClassRegistry::SetRegistration(Registration hook) { registration = hook; }

void TClassRegistry::RunRegistration()
{
    // The hook is taken out before it is called, so it runs once and a nested call does nothing.
    if (const Registration hook = std::exchange(registration, nullptr))
        hook();
}

const TClassRegistry::Entry *TClassRegistry::Find(const QByteArray &className)
{
    auto &classes = registry();
    auto it = classes.constFind(className);
    // Points into the hash: a later Register may move the entries, so the pointer is not to be
    // kept.
    return it == classes.constEnd() ? nullptr : &it.value();
}

namespace lvr {
namespace {
[[noreturn]] void wrongKind(const TDefinitionValue &v, const QString &expected)
{
    throw EConvertError(Texts::tr("valor %1 inválido: esperado %2").arg(v.Describe(), expected));
}
} // namespace

// Takes only the bare words, in upper or lower case: TRUE passes, while the quoted text 'True' and
// the number 1 are refused.
bool ToBool(const TDefinitionValue &v)
{
    if (v.kind == TDefinitionValue::Kind::Identifier) {
        if (v.text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
            return true;
        if (v.text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
            return false;
    }
    wrongKind(v, Texts::tr("True ou False"));
}

int ToInt(const TDefinitionValue &v)
{
    // No rounding: a value of kind Float is refused even when it is whole.
    if (v.kind != TDefinitionValue::Kind::Integer)
        wrongKind(v, Texts::tr("um número inteiro"));
    return int(v.integer);
}

QString ToString(const TDefinitionValue &v)
{
    if (v.kind != TDefinitionValue::Kind::String)
        wrongKind(v, Texts::tr("um texto"));
    return v.text;
}

QString ToIdentifier(const TDefinitionValue &v)
{
    if (v.kind != TDefinitionValue::Kind::Identifier)
        wrongKind(v, Texts::tr("um identificador"));
    return v.text;
}

QStringList ToStringList(const TDefinitionValue &v)
{
    if (v.kind != TDefinitionValue::Kind::List)
        wrongKind(v, Texts::tr("uma lista de textos"));
    QStringList lines;
    lines.reserve(v.list.size());
    // Each item goes through ToString, so one that is no text fails the whole list, and the
    // message describes that item.
    for (const auto &item : v.list)
        lines.append(ToString(item));
    return lines;
}
} // namespace lvr

namespace lvr {
namespace {
QList<QPointer<QObject>> &modules()
{
    // Guarded pointers: a module destroyed without being unregistered turns null, and FindModule
    // passes over it.
    static QList<QPointer<QObject>> list;
    return list;
}
} // namespace

void RegisterModule(QObject *module) { modules().append(module); }
void UnregisterModule(QObject *module) { modules().removeAll(module); }

// Compares object names as they are at the time of the call, with case; of two modules with the
// same name, the one registered first is found.
QObject *FindModule(const QString &name)
{
    for (const auto &m : std::as_const(modules()))
        if (m && m->objectName() == name)
            return m;
    return nullptr;
}
} // namespace lvr
