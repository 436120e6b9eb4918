#pragma once
// Components of form definitions: events bound to handlers by name, property
// assignment from definition values, and the registry of classes by name.
// Contract names: TComponent, TPersistent, TNotifyEvent and their PascalCase members.

#include <lvr/core/Exceptions.h>
#include <lvr/core/Export.h>

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVarLengthArray>

#include <functional>

class QWidget;
enum TCloseAction : int;

// A value as written in a form definition.
struct LVR_FRAMEWORK_EXPORT TDefinitionValue
{
    enum class Kind { Integer, Float, String, Identifier, Set, List, Collection, Binary };
    struct Item;

    Kind kind = Kind::Integer;
    qint64 integer = 0;
    double real = 0;
    QString text;          // String, Identifier, Binary (hex digits)
    QList<TDefinitionValue> list;  // List
    QStringList set;       // Set
    QList<Item> items;     // Collection
    int line = 0;

    QString Describe() const;
};

struct TDefinitionProperty
{
    QByteArray name;
    TDefinitionValue value;
    int line = 0;
};

struct TDefinitionValue::Item
{
    QList<TDefinitionProperty> properties;
    int line = 0;
};

namespace lvr {
// The name of an event's argument type in the handler's signature; each
// layer names the types of its own events (TParams* is the data layer's).
template<class T> struct EventArgType;
template<> struct EventArgType<QObject *> { static constexpr const char *name = "QObject*"; };
template<> struct EventArgType<bool &> { static constexpr const char *name = "bool&"; };
template<> struct EventArgType<TCloseAction &> { static constexpr const char *name = "TCloseAction&"; };
} // namespace lvr

// A method pointer: a handler of an object, found by name among its slots
// (the most-derived slot of a name wins).
class LVR_FRAMEWORK_EXPORT TEventBase
{
public:
    // Both are shared by all the events of a kind, so a control's events
    // cost no allocation.
    TEventBase(const QList<QByteArray> &parameterTypes, const QByteArray &arguments);
    virtual ~TEventBase();

    bool Assigned() const { return m_target && m_index >= 0; }
    // Binds to the slot `handler` of `target`; returns an error text, empty on success.
    QString Bind(QObject *target, const QByteArray &handler);
    QObject *Target() const { return m_target; }

protected:
    void Invoke(void **argv) const;

private:
    QList<QByteArray> m_types;
    QByteArray m_arguments; // "(QObject*,bool&)", for the method's signature
    QPointer<QObject> m_target;
    int m_index = -1;
};

template<class... Args>
class TEvent : public TEventBase
{
public:
    TEvent() : TEventBase(types(), arguments()) {}

    // Calls the handler, if one is bound; its exceptions reach the caller.
    void operator()(Args... args) const
    {
        if (!Assigned())
            return;
        void *argv[] = {nullptr, const_cast<void *>(static_cast<const void *>(&args))...};
        Invoke(argv);
    }

private:
    static const QList<QByteArray> &types()
    {
        static const QList<QByteArray> list{QByteArray(lvr::EventArgType<Args>::name)...};
        return list;
    }
    static const QByteArray &arguments()
    {
        static const QByteArray text = '(' + types().join(',') + ')';
        return text;
    }
};

using TNotifyEvent = TEvent<QObject *>;

// What every component of a definition offers the definition reader.
class LVR_FRAMEWORK_EXPORT TPersistent
{
public:
    virtual ~TPersistent();

    TEventBase *FindEvent(const QByteArray &name) const;
    const auto &Events() const { return m_events; }

    // Sets a property the class handles itself (dotted names, collections,
    // properties Qt's meta-object does not describe); false when unknown.
    // Raises EConvertError for a value of the wrong kind.
    virtual bool AssignDefinitionProperty(const QByteArray &name, const TDefinitionValue &value);
    // Runs once the whole definition has been read.
    virtual void Loaded();
    // True while a definition is being read into the component: work that
    // depends on several properties waits for Loaded.
    bool Loading() const { return m_loading; }
    void SetLoading(bool loading) { m_loading = loading; }

protected:
    void RegisterEvent(const char *name, TEventBase &event);

private:
    QVarLengthArray<std::pair<const char *, TEventBase *>, 4> m_events;
    bool m_loading = false;
};

// A non-visual component, owned by its form.
class LVR_FRAMEWORK_EXPORT TComponent : public QObject, public TPersistent
{
    Q_OBJECT
public:
    explicit TComponent(QObject *owner = nullptr);
    ~TComponent() override;
};

// Classes that a definition can create, by name.
class LVR_FRAMEWORK_EXPORT TClassRegistry
{
public:
    using Factory = QObject *(*)(QWidget *parentWidget, QObject *owner);
    struct Entry
    {
        const QMetaObject *metaObject;
        Factory create;
    };

    static void Register(const QMetaObject *metaObject, Factory create);
    static const Entry *Find(const QByteArray &className);

    // The hook through which the layers above the core register their
    // classes: the library's registration fills it as the library loads, and
    // the first application object runs it, once.
    using Registration = void (*)();
    static void SetRegistration(Registration registration);
    static void RunRegistration();

    template<class T>
    static void Register()
    {
        Register(&T::staticMetaObject, [](QWidget *parentWidget, QObject *owner) -> QObject * {
            if constexpr (std::is_base_of_v<QWidget, T>) {
                Q_UNUSED(owner);
                return new T(parentWidget);
            } else {
                Q_UNUSED(parentWidget);
                return new T(owner);
            }
        });
    }
};

namespace lvr {
// Objects outside any form that definitions refer to by name (the host's
// shared data module): registered while they live.
LVR_FRAMEWORK_EXPORT void RegisterModule(QObject *module);
LVR_FRAMEWORK_EXPORT void UnregisterModule(QObject *module);
} // namespace lvr

// Converters shared by the classes' own property handlers.
namespace lvr {
LVR_FRAMEWORK_EXPORT bool ToBool(const TDefinitionValue &v);
LVR_FRAMEWORK_EXPORT int ToInt(const TDefinitionValue &v);
LVR_FRAMEWORK_EXPORT QString ToString(const TDefinitionValue &v);
LVR_FRAMEWORK_EXPORT QString ToIdentifier(const TDefinitionValue &v);
LVR_FRAMEWORK_EXPORT QStringList ToStringList(const TDefinitionValue &v);
} // namespace lvr
