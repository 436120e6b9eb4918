/*
 * Defines the exception types, whose texts are QStrings, and Abort, which throws the one that
 * writeToStdErr passes over in silence.
 */
#include <lvr/core/Exceptions.h>

#include <QCoreApplication>

namespace {
struct Texts
{
    Q_DECLARE_TR_FUNCTIONS(Exception)
};
} // namespace


// The UTF-8 copy is a member because what() returns a pointer into it, which must last as long as
// the exception.
Exception::Exception(const QString &message) : m_message(message), m_utf8(message.toUtf8()) {}
Exception::~Exception() = default;
const char *Exception::what() const noexcept { return m_utf8.constData(); }

EAbort::EAbort() : Exception(Texts::tr("Operação interrompida")) {}
EAbort::~EAbort() = default;

EConvertError::~EConvertError() = default;

EInvalidCast::EInvalidCast() : Exception(Texts::tr("Conversão de tipo inválida")) {}
EInvalidCast::~EInvalidCast() = default;

EInvalidOperation::~EInvalidOperation() = default;

EDatabaseError::EDatabaseError(const QString &message, const QString &engineMessage, const QString &nativeCode)
    : Exception(message), m_engineMessage(engineMessage), m_nativeCode(nativeCode)
{
}
EDatabaseError::~EDatabaseError() = default;

EFormDefinitionError::EFormDefinitionError(const QString &file, int line, const QString &reason)
    : Exception(QStringLiteral("%1:%2: %3").arg(file).arg(line).arg(reason)),
      m_file(file), m_line(line), m_reason(reason)
{
}
EFormDefinitionError::~EFormDefinitionError() = default;

void Abort() { throw EAbort(); }
