#pragma once
// A keyed message table: lines of the form "key|text".
// Contract names: TMessages, Messages, Msg.

#include <lvr/core/Component.h>

class LVR_FRAMEWORK_EXPORT TMessages : public TComponent
{
    Q_OBJECT
    Q_PROPERTY(QStringList Messages READ Messages WRITE SetMessages)
public:
    explicit TMessages(QObject *owner = nullptr);
    ~TMessages() override;

    QStringList Messages() const { return m_lines; }
    void SetMessages(const QStringList &lines);

    // The text of the line with `key`; for a key the table lacks, the key
    // itself, so that a missing entry is visible instead of an empty message.
    QString Msg(const QString &key) const;
    bool HasKey(const QString &key) const;

private:
    QStringList m_lines;
};
