#pragma once
#include <QObject>
#include <QString>

class QColor;
struct TDefinitionValue;

namespace lvr {
// Named objects outside any form that definitions may refer to (the shared
// data module of the host).
QObject *FindModule(const QString &name);
QColor DefinitionColor(const TDefinitionValue &v);
} // namespace lvr
