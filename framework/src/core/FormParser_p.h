#pragma once
// The parser of form definitions: text to a tree of objects and properties,
// with the line of each for messages. The loader (FormReader.cpp) makes
// components from the tree.

#include <lvr/core/Component.h>

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>

namespace lvr {

struct DfmObject
{
    QByteArray kind; // object, inherited or inline
    QByteArray name;
    QByteArray className;
    int line = 0;
    QList<TDefinitionProperty> properties;
    QList<DfmObject> children;
};

struct ParsedFile
{
    QString file;
    DfmObject root;
};

// The tree of a definition given as text; `file` names it in errors.
std::shared_ptr<const ParsedFile> parseText(const QString &text, const QString &file);
// The tree of a definition file, read once per process.
std::shared_ptr<const ParsedFile> parseFile(const QString &path);

} // namespace lvr
