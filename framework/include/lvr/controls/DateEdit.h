#pragma once
// A date edit for dd/mm/aaaa with a calendar button.
// Contract names: TDateEditPlus and its PascalCase members.

#include <lvr/controls/Controls.h>

#include <QColor>
#include <QDateTime>

class QToolButton;

class LVR_FRAMEWORK_EXPORT TDateEditPlus : public TMaskEdit
{
    Q_OBJECT
    Q_PROPERTY(QColor ValidDateColor READ ValidDateColor WRITE SetValidDateColor)
    Q_PROPERTY(QStringList NomeSemana READ NomeSemana WRITE SetNomeSemana)
    Q_PROPERTY(bool SaveTime MEMBER m_saveTime)
public:
    explicit TDateEditPlus(QWidget *parent = nullptr);
    ~TDateEditPlus() override;

    // Empty while no digit has been typed, whatever separators are shown.
    QString Text() const override;
    QColor ValidDateColor() const { return m_validColor; }
    void SetValidDateColor(const QColor &color);
    // Weekday names of the calendar, Sunday first.
    QStringList NomeSemana() const { return m_weekdays; }
    void SetNomeSemana(const QStringList &names);

    // True when the text is a date of the calendar.
    bool IsValidDate() const;
    // Tells the user that the text is not a valid date, then ends the
    // operation with the silent abort; returns when it is valid.
    void CheckValidDate();
    // The date (at midnight, no time being kept); a null date-time for an
    // empty field. Raises EConvertError for a text that is not a date.
    QDateTime GetDate() const;
    void SetDate(const QDate &date);
    // Opens the calendar under the field.
    void DropDown();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void updateColor();
    QDate parsedDate() const;

    QToolButton *m_button;
    QColor m_validColor = Qt::blue;
    QStringList m_weekdays;
    // the last text parsed and its date: parsing by format is costly and the
    // same text is asked for again at every key (colour, checks)
    mutable QString m_parsedText;
    mutable QDate m_parsed;
    mutable bool m_hasParsed = false;
    bool m_saveTime = false;
};
