#include <lvr/core/Application.h>
#include <lvr/controls/DateEdit.h>

#include <QCalendarWidget>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QScreen>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
struct Texts
{
    Q_DECLARE_TR_FUNCTIONS(TDateEditPlus)
};
} // namespace

namespace {
const QString dateFormat = QStringLiteral("dd/MM/yyyy");

// The calendar with its own weekday header: Qt's header takes its names from
// the locale, the definition gives them.
class CalendarPopup : public QWidget
{
public:
    CalendarPopup(TDateEditPlus *edit, const QStringList &weekdays) : QWidget(edit, Qt::Popup)
    {
        setAttribute(Qt::WA_DeleteOnClose);
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(2, 2, 2, 2);
        layout->setSpacing(0);
        calendar = new QCalendarWidget(this);
        calendar->setFirstDayOfWeek(Qt::Sunday);
        calendar->setGridVisible(true);
        calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
        if (weekdays.size() == 7) {
            calendar->setHorizontalHeaderFormat(QCalendarWidget::NoHorizontalHeader);
            auto *names = new QWidget(this);
            auto *header = new QHBoxLayout(names);
            header->setContentsMargins(0, 2, 0, 2);
            header->setSpacing(0);
            // every column as wide as the longest name and a gap, so that
            // the names never run into each other; the calendar widens with them
            const QFontMetrics metrics = fontMetrics();
            int widest = 0;
            for (const QString &name : weekdays)
                widest = qMax(widest, metrics.horizontalAdvance(name));
            const int column = widest + 2 * metrics.averageCharWidth();
            for (const QString &name : weekdays) {
                auto *label = new QLabel(name, names);
                label->setAlignment(Qt::AlignCenter);
                label->setToolTip(name);
                label->setMinimumWidth(column);
                header->addWidget(label, 1);
            }
            // the calendar sizes itself, not by its layout's contents
            calendar->setMinimumWidth(qMax(calendar->minimumSizeHint().width(), 7 * column + 4));
            // between the month's bar and the days, where the calendar's own
            // header was; above both where its layout is not the one known
            auto *inner = qobject_cast<QBoxLayout *>(calendar->layout());
            if (inner && inner->count() == 2) {
                inner->insertWidget(1, names);
                // and taller by the names, so that six weeks still show whole
                calendar->setMinimumHeight(calendar->minimumSizeHint().height() + names->sizeHint().height());
            } else {
                layout->addWidget(names);
            }
        }
        layout->addWidget(calendar);
        const QDate current = edit->IsValidDate() ? edit->GetDate().date() : QDate::currentDate();
        calendar->setSelectedDate(current);
        connect(calendar, &QCalendarWidget::activated, this, [this, edit](const QDate &date) {
            close();
            lvr::Dispatch([&] { edit->SetDate(date); });
        });
        connect(calendar, &QCalendarWidget::clicked, this, [this, edit](const QDate &date) {
            close();
            lvr::Dispatch([&] { edit->SetDate(date); });
        });
    }
    QCalendarWidget *calendar;
};
} // namespace

TDateEditPlus::TDateEditPlus(QWidget *parent) : TMaskEdit(parent), m_button(new QToolButton(this))
{
    SetEditMask(QStringLiteral("99/99/9999;1; "));
    m_button->setFocusPolicy(Qt::NoFocus);
    m_button->setCursor(Qt::ArrowCursor);
    // made once: a style's icon costs more than the rest of the edit
    static const QIcon icon = style()->standardIcon(QStyle::SP_ArrowDown);
    m_button->setIcon(icon);
    m_button->setToolTip(Texts::tr("Calendário (Alt+Seta para baixo)"));
    m_button->setAutoRaise(true);
    connect(m_button, &QToolButton::clicked, this, [this] { lvr::Dispatch([&] { DropDown(); }); });
    connect(this, &QLineEdit::textChanged, this, &TDateEditPlus::updateColor);
}
TDateEditPlus::~TDateEditPlus() = default;

QString TDateEditPlus::Text() const
{
    const QString text = TMaskEdit::Text();
    for (const QChar c : text)
        if (c.isDigit())
            return text;
    return QString();
}

void TDateEditPlus::SetValidDateColor(const QColor &color)
{
    m_validColor = color;
    updateColor();
}

void TDateEditPlus::SetNomeSemana(const QStringList &names)
{
    if (!names.isEmpty() && names.size() != 7)
        throw EConvertError(Texts::tr("NomeSemana precisa de sete nomes, não %1").arg(names.size()));
    m_weekdays = names;
}

QDate TDateEditPlus::parsedDate() const
{
    const QString text = TMaskEdit::Text();
    if (!m_hasParsed || text != m_parsedText) {
        m_parsed = QDate::fromString(text, dateFormat);
        m_parsedText = text;
        m_hasParsed = true;
    }
    return m_parsed;
}

bool TDateEditPlus::IsValidDate() const { return parsedDate().isValid(); }

void TDateEditPlus::CheckValidDate()
{
    if (IsValidDate())
        return;
    Application->Presenter()->ShowMessage(TPresenter::Kind::Error,
                                          Texts::tr("'%1' não é uma data válida.").arg(TMaskEdit::Text().trimmed()));
    Abort();
}

QDateTime TDateEditPlus::GetDate() const
{
    if (Text().isEmpty())
        return QDateTime();
    const QDate date = parsedDate();
    if (!date.isValid())
        throw EConvertError(Texts::tr("'%1' não é uma data válida.").arg(TMaskEdit::Text().trimmed()));
    return QDateTime(date, QTime(0, 0));
}

void TDateEditPlus::SetDate(const QDate &date)
{
    SetText(date.isValid() ? date.toString(dateFormat) : QString());
}

void TDateEditPlus::DropDown()
{
    if (!isEnabled() || isReadOnly())
        return;
    auto *popup = new CalendarPopup(this, m_weekdays);
    popup->adjustSize();
    // under the field, or above it, and always on the screen
    QRect place(mapToGlobal(QPoint(0, height())), popup->size());
    if (const QScreen *shown = screen()) {
        const QRect room = shown->availableGeometry();
        if (place.bottom() > room.bottom())
            place.moveBottom(mapToGlobal(QPoint(0, 0)).y() - 1);
        place.moveRight(qMin(place.right(), room.right()));
        place.moveLeft(qMax(place.left(), room.left()));
        place.moveTop(qMax(place.top(), room.top()));
    }
    popup->move(place.topLeft());
    popup->show();
    popup->calendar->setFocus(Qt::PopupFocusReason);
}

void TDateEditPlus::resizeEvent(QResizeEvent *event)
{
    TMaskEdit::resizeEvent(event);
    const int side = height() - 4;
    m_button->setGeometry(width() - side - 2, 2, side, side);
    setTextMargins(0, 0, side, 0);
}

void TDateEditPlus::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Down && (event->modifiers() & Qt::AltModifier)) {
        DropDown();
        return;
    }
    TMaskEdit::keyPressEvent(event);
}

void TDateEditPlus::updateColor()
{
    // a disabled field keeps its disabled colour
    QPalette pal = palette();
    const QBrush color(IsValidDate() ? m_validColor : QPalette().color(QPalette::Text));
    // set already (most keys change no colour): setting it again would change
    // nothing, and costs the palette's copy and its resolution at every key
    const auto isSet = [&](QPalette::ColorGroup group) {
        return pal.isBrushSet(group, QPalette::Text) && pal.brush(group, QPalette::Text) == color;
    };
    if (testAttribute(Qt::WA_SetPalette) && isSet(QPalette::Active) && isSet(QPalette::Inactive))
        return;
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        pal.setBrush(group, QPalette::Text, color);
    setPalette(pal);
}
