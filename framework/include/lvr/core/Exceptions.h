#pragma once
// Exception classes of the framework. They are exported with out-of-line
// virtual destructors so that a package loaded at run time throws the same
// types the host catches.
// Contract names: Exception, EAbort, Abort and the E-classes.

#include <lvr/core/Export.h>

#include <QByteArray>
#include <QObject>
#include <QString>

#include <exception>

class LVR_FRAMEWORK_EXPORT Exception : public std::exception
{
public:
    explicit Exception(const QString &message);
    ~Exception() override;

    const QString &Message() const noexcept { return m_message; }
    const char *what() const noexcept override;

private:
    QString m_message;
    QByteArray m_utf8;
};

// The silent abort: ends the operation in progress; the default exception
// handling shows nothing for it.
class LVR_FRAMEWORK_EXPORT EAbort : public Exception
{
public:
    EAbort();
    ~EAbort() override;
};

class LVR_FRAMEWORK_EXPORT EConvertError : public Exception
{
public:
    using Exception::Exception;
    ~EConvertError() override;
};

class LVR_FRAMEWORK_EXPORT EInvalidCast : public Exception
{
public:
    EInvalidCast();
    ~EInvalidCast() override;
};

class LVR_FRAMEWORK_EXPORT EInvalidOperation : public Exception
{
public:
    using Exception::Exception;
    ~EInvalidOperation() override;
};

// A failure of the database or of a statement. Message() is what the user
// sees: where it happened and the engine's own text.
class LVR_FRAMEWORK_EXPORT EDatabaseError : public Exception
{
public:
    explicit EDatabaseError(const QString &message, const QString &engineMessage = {},
                            const QString &nativeCode = {});
    ~EDatabaseError() override;

    const QString &EngineMessage() const noexcept { return m_engineMessage; }
    const QString &NativeCode() const noexcept { return m_nativeCode; }
    // The statement that failed, when a statement did.
    const QString &Statement() const noexcept { return m_statement; }
    void SetStatement(const QString &statement) { m_statement = statement; }

private:
    QString m_engineMessage;
    QString m_nativeCode;
    QString m_statement;
};

// A form definition that cannot be loaded: names the file and the line.
class LVR_FRAMEWORK_EXPORT EFormDefinitionError : public Exception
{
public:
    EFormDefinitionError(const QString &file, int line, const QString &reason);
    ~EFormDefinitionError() override;

    const QString &File() const noexcept { return m_file; }
    int Line() const noexcept { return m_line; }
    const QString &Reason() const noexcept { return m_reason; }

private:
    QString m_file;
    int m_line;
    QString m_reason;
};

// Raises the silent abort.
[[noreturn]] LVR_FRAMEWORK_EXPORT void Abort();

// Run-time checked downcast of an event's sender, as handlers bound to
// several controls do; raises EInvalidCast when the sender is of another class.
template<class T, class From>
T *SenderAs(From *sender)
{
    T *result = qobject_cast<T *>(sender);
    if (!result)
        throw EInvalidCast();
    return result;
}
