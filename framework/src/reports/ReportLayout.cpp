#include <lvr/reports/ReportLayout.h>

#include <lvr/reports/ReportText.h>

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>
#include <variant>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
struct Texts
{
    Q_DECLARE_TR_FUNCTIONS(ReportLayout)
};
} // namespace

namespace lvr {
namespace {

constexpr double epsilon = 1e-6;
// Far more than a logo needs.
constexpr qint64 maxImageFileSize = 16 * 1024 * 1024;
constexpr qint64 maxImagePixels = 4096 * 4096;

struct PlacedText
{
    QRectF rect; // millimetres from the paper's corner
    QString text;
    const ReportTextItem *style;
};
struct PlacedLine
{
    QLineF line;
    double width;
};
struct PlacedRect
{
    QRectF rect;
    double lineWidth;
    QColor fill;
};
struct PlacedImage
{
    QRectF rect;
    QImage image;
};
using Placed = std::variant<PlacedText, PlacedLine, PlacedRect, PlacedImage>;

Qt::Alignment alignment(ReportAlign align)
{
    switch (align) {
    case ReportAlign::Center:
        return Qt::AlignHCenter;
    case ReportAlign::Right:
        return Qt::AlignRight;
    case ReportAlign::Justify:
        return Qt::AlignJustify;
    case ReportAlign::Left:
        break;
    }
    return Qt::AlignLeft;
}

} // namespace

struct ReportLayout::Page
{
    std::vector<Placed> items;
    // The page's text `index`, counted in the order they are painted.
    const PlacedText *text(int index) const;
};

struct ReportLayout::Data
{
    // The model's items are pointed at by the placed texts: kept here.
    ReportModel model;
    std::vector<Page> pages;
};

namespace {
// The family reports use by default is the library's own copy: installed
// versions of it lay text out a few points apart (the metrics agree, the
// glyphs do not), which moves words on the page from one machine to
// another. Registered once, before the first text is measured; a font the
// application registers wins over the system's of the same family.
void registerReportFonts()
{
    static std::once_flag once;
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return; // no fonts without a GUI application; asked again later
    std::call_once(once, [] {
        for (const char *style : {"Regular", "Bold", "Italic", "BoldItalic"})
            if (QFontDatabase::addApplicationFont(QStringLiteral(":/lvr/fonts/LiberationSans-%1.ttf").arg(QLatin1String(style))) < 0)
                qWarning("the report font LiberationSans-%s is missing from the library", style);
    });
}
} // namespace

QString ReportLayout::defaultFontFamily()
{
    registerReportFonts();
    return QStringLiteral("Liberation Sans");
}

namespace {

// A band put on a page: its top in millimetres and, for a detail band, its row.
struct Slot
{
    const ReportBand *band;
    double top;
    int row;
};

class Builder
{
public:
    Builder(const ReportModel &model, const ReportData &data) : m_model(model), m_data(data) {}

    std::vector<ReportLayout::Page> build()
    {
        const ReportPage &page = m_model.page;
        const QSizeF paper = page.sizeMm();
        const double top = page.marginTop;
        const double bottom = paper.height() - page.marginBottom;
        double headers = 0, footers = 0;
        std::vector<const ReportBand *> pageHeaders, pageFooters, flow;
        for (const ReportBand &band : m_model.bands) {
            if (band.kind == ReportBandKind::PageHeader) {
                pageHeaders.push_back(&band);
                headers += band.height;
            } else if (band.kind == ReportBandKind::PageFooter) {
                pageFooters.push_back(&band);
                footers += band.height;
            }
        }
        const double flowTop = top + headers;
        const double flowBottom = bottom - footers;
        if (flowBottom - flowTop <= epsilon)
            throw EReportDefinitionError(m_model.origin.where,
                                         Texts::tr("os cabeçalhos e rodapés de página (%1 mm) não deixam espaço na página (%2 mm)")
                                             .arg(headers + footers).arg(bottom - top));
        for (ReportBandKind kind : {ReportBandKind::Title, ReportBandKind::Detail, ReportBandKind::Summary})
            for (const ReportBand &band : m_model.bands)
                if (band.kind == kind) {
                    if (band.height > flowBottom - flowTop + epsilon)
                        throw EReportDefinitionError(band.origin.where,
                                                     Texts::tr("a faixa %1 tem %2 mm e não cabe nos %3 mm da página")
                                                         .arg(ReportBandKindName(band.kind)).arg(band.height).arg(flowBottom - flowTop));
                    flow.push_back(&band);
                }

        // Where every band goes.
        std::vector<std::vector<Slot>> pages(1);
        double y = flowTop;
        auto place = [&](const ReportBand *band, int row) {
            if (y + band->height > flowBottom + epsilon && y > flowTop + epsilon) {
                pages.emplace_back();
                y = flowTop;
            }
            pages.back().push_back({band, y, row});
            y += band->height;
        };
        for (const ReportBand *band : flow) {
            if (band->kind != ReportBandKind::Detail) {
                place(band, -1);
                continue;
            }
            const ReportData::Table *table = m_data.table(band->query);
            if (!table)
                throw EReportDefinitionError(band->origin.where, Texts::tr("a consulta '%1' não foi executada").arg(band->query));
            for (qsizetype row = 0; row < table->rows.size(); ++row)
                place(band, int(row));
        }
        for (auto &onPage : pages) {
            double h = top;
            for (const ReportBand *band : pageHeaders) {
                onPage.push_back({band, h, -1});
                h += band->height;
            }
            double f = flowBottom;
            for (const ReportBand *band : pageFooters) {
                onPage.push_back({band, f, -1});
                f += band->height;
            }
        }

        // What every band paints, its texts filled.
        std::vector<ReportLayout::Page> result(pages.size());
        for (size_t p = 0; p < pages.size(); ++p) {
            // Bands in the order they stand on the page, so that the page
            // header comes first and the footer last.
            std::stable_sort(pages[p].begin(), pages[p].end(), [](const Slot &a, const Slot &b) { return a.top < b.top; });
            for (const Slot &slot : pages[p])
                paintBand(slot, int(p) + 1, int(pages.size()), result[p]);
        }
        return result;
    }

private:
    const ReportText &compiled(const ReportTextItem &item)
    {
        auto it = m_texts.find(&item);
        if (it == m_texts.end())
            it = m_texts.emplace(&item, ReportText(item.text, item.origin.where)).first;
        return it->second;
    }

    // An image of the definition's own: a regular file inside its folder,
    // links resolved, of bounded size; read once however it is spelled.
    QImage image(const ReportImageItem &item)
    {
        const QString path = QDir(m_model.folder()).filePath(item.file);
        auto refuse = [&](const QString &reason) -> QImage {
            throw EReportDefinitionError(item.origin.where, Texts::tr("a imagem %1 %2").arg(path, reason));
        };
        const QString folder = QFileInfo(m_model.folder()).canonicalFilePath();
        if (folder.isEmpty())
            refuse(Texts::tr("não tem a pasta de uma definição de onde ser lida"));
        const QFileInfo info(path);
        if (!info.exists())
            refuse(info.isSymLink() ? Texts::tr("é um link simbólico para algo que não existe")
                                    : Texts::tr("não existe"));
        const QString file = info.canonicalFilePath();
        if (!file.startsWith(folder + QLatin1Char('/')))
            refuse(Texts::tr("está fora da pasta da definição (%1): só se leem imagens dela").arg(folder));
        if (auto it = m_images.constFind(file); it != m_images.constEnd())
            return *it;
        // Opened without waiting (a named pipe would never end), then looked at.
        const int fd = ::open(QFile::encodeName(file).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            refuse(Texts::tr("não pôde ser lida: %1").arg(QString::fromLocal8Bit(std::strerror(errno))));
        QFile bytes;
        bytes.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle);
        struct stat st = {};
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
            refuse(Texts::tr("não é um arquivo comum"));
        if (st.st_size > maxImageFileSize)
            refuse(Texts::tr("tem %1 bytes; o máximo é %2").arg(st.st_size).arg(maxImageFileSize));
        QImageReader reader(&bytes);
        const QSize size = reader.size();
        if (size.isValid() && qint64(size.width()) * size.height() > maxImagePixels)
            refuse(Texts::tr("tem %1 x %2 pixels; o máximo é %3 pixels").arg(size.width()).arg(size.height()).arg(maxImagePixels));
        reader.setAllocationLimit(int(maxImagePixels * 4 / (1024 * 1024)) + 1);
        QImage image = reader.read();
        if (image.isNull())
            refuse(Texts::tr("não pôde ser lida: %1").arg(reader.errorString()));
        if (qint64(image.width()) * image.height() > maxImagePixels)
            refuse(Texts::tr("tem pixels demais"));
        m_images.insert(file, image);
        return image;
    }

    void paintBand(const Slot &slot, int page, int pageCount, ReportLayout::Page &out)
    {
        const QPointF origin(m_model.page.marginLeft, slot.top);
        const ReportScope scope{&m_data, slot.band->kind == ReportBandKind::Detail ? slot.band->query : QString(), slot.row,
                                page, pageCount};
        for (const ReportItem &item : slot.band->items) {
            if (const auto *t = std::get_if<ReportTextItem>(&item)) {
                out.items.push_back(PlacedText{QRectF(origin + QPointF(t->x, t->y), QSizeF(t->width, t->height)),
                                               compiled(*t).expand(scope), t});
            } else if (const auto *l = std::get_if<ReportLineItem>(&item)) {
                out.items.push_back(PlacedLine{QLineF(origin + QPointF(l->x1, l->y1), origin + QPointF(l->x2, l->y2)), l->width});
            } else if (const auto *r = std::get_if<ReportRectItem>(&item)) {
                out.items.push_back(PlacedRect{QRectF(origin + QPointF(r->x, r->y), QSizeF(r->width, r->height)), r->lineWidth, r->fill});
            } else if (const auto *i = std::get_if<ReportImageItem>(&item)) {
                out.items.push_back(PlacedImage{QRectF(origin + QPointF(i->x, i->y), QSizeF(i->width, i->height)), image(*i)});
            }
        }
    }

    const ReportModel &m_model;
    const ReportData &m_data;
    std::map<const ReportTextItem *, ReportText> m_texts;
    QHash<QString, QImage> m_images;
};

// Millimetres to the pixels of a device.
struct Scale
{
    double x, y;
    QPointF operator()(const QPointF &p) const { return {p.x() * x, p.y() * y}; }
    QRectF operator()(const QRectF &r) const { return {(*this)(r.topLeft()), QSizeF(r.width() * x, r.height() * y)}; }
};

// A text laid out as it paints on `device`, in the device's pixels from its
// box's top left corner. Printing, the preview and the designer's
// measures all lay it out here.
std::unique_ptr<QTextDocument> textDocument(const PlacedText &t, const Scale &scale, const QPaintDevice *device)
{
    const ReportTextItem &style = *t.style;
    auto doc = std::make_unique<QTextDocument>();
    doc->setUndoRedoEnabled(false);
    // No page yet: the layout waits for the width, given last, and lays the
    // text out once, not again at every setting before it.
    doc->setPageSize(QSizeF(0, 0));
    // Laid out for the device it is painted on, or its glyphs would be
    // measured at the screen's resolution and the lines would not match.
    doc->documentLayout()->setPaintDevice(const_cast<QPaintDevice *>(device));
    doc->setDocumentMargin(0);
    QFont font(style.fontFamily.isEmpty() ? ReportLayout::defaultFontFamily() : style.fontFamily);
    font.setPointSizeF(style.fontSize);
    font.setBold(style.bold);
    font.setItalic(style.italic);
    doc->setDefaultFont(font);
    QTextOption option;
    option.setWrapMode(style.wordWrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    doc->setDefaultTextOption(option);
    QTextCursor cursor(doc.get());
    // The alignment of each paragraph: QTextDocument takes justify from
    // there, not from a style rule or the default text option.
    QTextBlockFormat block;
    block.setAlignment(alignment(style.align));
    cursor.setBlockFormat(block);
    QTextCharFormat chars;
    chars.setForeground(Qt::black);
    cursor.setCharFormat(chars);
    cursor.insertText(t.text);
    doc->setTextWidth(scale(t.rect).width());
    return doc;
}

// The room a laid-out text takes, in millimetres: its box, and its lines
// where they run past it.
QRectF takenBy(const QTextDocument &doc, const Scale &scale, const QRectF &box)
{
    QRectF lines;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        const QTextLayout *layout = block.layout();
        for (int i = 0; i < layout->lineCount(); ++i)
            lines |= layout->lineAt(i).naturalTextRect().translated(layout->position());
    }
    return box | QRectF(box.topLeft() + QPointF(lines.left() / scale.x, lines.top() / scale.y),
                        QSizeF(lines.width() / scale.x, lines.height() / scale.y));
}

} // namespace

struct ReportLayout::Text::Laid
{
    Laid(const PlacedText &t, const Scale &scale, const QPaintDevice *device) : Laid(textDocument(t, scale, device), t, scale) {}
    // A document laid out before for the same text, style and device, at this text's place.
    Laid(std::shared_ptr<QTextDocument> doc, const PlacedText &t, const Scale &scale)
        : doc(std::move(doc)), box(t.rect), scale(scale), length(t.text.size())
    {
    }
    std::shared_ptr<QTextDocument> doc;
    QRectF box; // millimetres from the paper's corner
    Scale scale;
    qsizetype length;
};

void ReportLayout::Text::paint(QPainter &painter) const
{
    painter.save();
    painter.translate(d->scale(d->box).topLeft());
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette.setColor(QPalette::Text, Qt::black);
    d->doc->documentLayout()->draw(&painter, context);
    painter.restore();
}

QRectF ReportLayout::Text::rect() const { return takenBy(*d->doc, d->scale, d->box); }

int ReportLayout::Text::positionAt(const QPointF &point) const
{
    return d->doc->documentLayout()->hitTest(d->scale(point - d->box.topLeft()), Qt::FuzzyHit);
}

QLineF ReportLayout::Text::caret(int position) const
{
    if (position < 0 || position > d->length)
        return {};
    const QTextBlock block = d->doc->findBlock(position);
    const QTextLayout *layout = block.layout();
    const QTextLine line = layout->lineForTextPosition(position - block.position());
    if (!line.isValid())
        return {};
    const double x = line.cursorToX(position - block.position()) + layout->position().x();
    const double top = line.y() + layout->position().y();
    auto mm = [&](double px, double py) { return d->box.topLeft() + QPointF(px / d->scale.x, py / d->scale.y); };
    return {mm(x, top), mm(x, top + line.height())};
}

namespace {

ReportLayout::Text laid(const PlacedText &t, const Scale &scale, const QPaintDevice *device)
{
    return ReportLayout::Text(std::make_shared<const ReportLayout::Text::Laid>(t, scale, device));
}

} // namespace

struct ReportTextCache::Private
{
    // The text laid out for `on`, as laid() lays it out, at its own place.
    ReportLayout::Text laidOut(const PlacedText &t, const Scale &scale, const QPaintDevice *on)
    {
        if (on != device) {
            texts.clear();
            device = on;
        }
        const ReportTextItem &style = *t.style;
        // joined, not arg()'d: a text's own %1..%5 would take the values after it
        const QChar separator(0x1f);
        // the numbers by their bits: exact, and without printing two per text painted
        const auto bits = [](double value) {
            quint64 word;
            std::memcpy(&word, &value, sizeof word);
            return QString(reinterpret_cast<const QChar *>(&word), sizeof word / sizeof(QChar));
        };
        const QString key = t.text + separator + style.fontFamily + separator + bits(style.fontSize) + separator
                            + bits(scale(t.rect).width()) + separator
                            + QString::number(int(style.bold) | int(style.italic) << 1 | int(style.wordWrap) << 2
                                              | int(style.align) << 3);
        auto it = texts.find(key);
        if (it == texts.end()) {
            // a run of many different texts keeps the latest ones
            if (texts.size() >= 4096)
                texts.clear();
            it = texts.emplace(key, std::shared_ptr<QTextDocument>(textDocument(t, scale, on))).first;
        }
        return ReportLayout::Text(std::make_shared<const ReportLayout::Text::Laid>(it->second, t, scale));
    }

    const QPaintDevice *device = nullptr;
    std::map<QString, std::shared_ptr<QTextDocument>> texts;
};

ReportTextCache::ReportTextCache() : d(std::make_unique<Private>()) {}
ReportTextCache::~ReportTextCache() = default;

namespace {

// Paints a text; the room it took, in millimetres: its box, and its lines
// where they run past it.
QRectF paintText(QPainter &painter, const Scale &scale, const PlacedText &t, ReportTextCache::Private *cache)
{
    const ReportLayout::Text text = cache ? cache->laidOut(t, scale, painter.device()) : laid(t, scale, painter.device());
    text.paint(painter);
    return text.rect();
}

Scale scaleOf(const QPaintDevice &device) { return {device.logicalDpiX() / 25.4, device.logicalDpiY() / 25.4}; }

} // namespace

ReportLayout::ReportLayout(const ReportModel &model, const ReportData &data)
{
    registerReportFonts();
    auto built = std::make_shared<Data>();
    built->model = model;
    built->pages = Builder(built->model, data).build();
    d = std::move(built);
}

ReportLayout::ReportLayout(const ReportLayout &) = default;
ReportLayout &ReportLayout::operator=(const ReportLayout &) = default;
ReportLayout::~ReportLayout() = default;

QString ReportLayout::title() const { return d->model.title; }

int ReportLayout::pageCount() const { return int(d->pages.size()); }

QPageLayout ReportLayout::pageLayout() const
{
    QPageLayout layout(QPageSize(d->model.page.size), d->model.page.orientation, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    layout.setMode(QPageLayout::FullPageMode);
    return layout;
}

QRectF ReportLayout::paintPage(int index, QPainter &painter, ReportTextCache *texts) const
{
    if (index < 0 || index >= pageCount() || !painter.isActive())
        return {};
    QRectF painted;
    const Scale scale = scaleOf(*painter.device());
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    for (const Placed &item : d->pages[size_t(index)].items) {
        if (const auto *t = std::get_if<PlacedText>(&item)) {
            painted |= paintText(painter, scale, *t, texts ? texts->d.get() : nullptr);
        } else if (const auto *l = std::get_if<PlacedLine>(&item)) {
            if (l->width <= 0)
                continue;
            painted |= QRectF(l->line.p1(), l->line.p2()).normalized();
            painter.setPen(QPen(Qt::black, l->width * scale.y, Qt::SolidLine, Qt::FlatCap));
            painter.drawLine(QLineF(scale(l->line.p1()), scale(l->line.p2())));
        } else if (const auto *r = std::get_if<PlacedRect>(&item)) {
            painter.setPen(r->lineWidth > 0 ? QPen(Qt::black, r->lineWidth * scale.y, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin)
                                            : QPen(Qt::NoPen));
            painter.setBrush(r->fill.isValid() ? QBrush(r->fill) : QBrush(Qt::NoBrush));
            painter.drawRect(scale(r->rect));
            painted |= r->rect;
        } else if (const auto *i = std::get_if<PlacedImage>(&item)) {
            // Fitted into its box, keeping its proportions, centred.
            const QRectF box = scale(i->rect);
            QSizeF size = QSizeF(i->image.size()).scaled(box.size(), Qt::KeepAspectRatio);
            const QRectF target(box.center() - QPointF(size.width() / 2, size.height() / 2), size);
            painter.drawImage(target, i->image);
            painted |= i->rect;
        }
    }
    painter.restore();
    return painted;
}

const PlacedText *ReportLayout::Page::text(int index) const
{
    for (const Placed &item : items)
        if (const auto *t = std::get_if<PlacedText>(&item); t && index-- == 0)
            return t;
    return nullptr;
}

std::optional<ReportLayout::Text> ReportLayout::layText(int page, int text, const QPaintDevice &device) const
{
    const PlacedText *t = page >= 0 && page < pageCount() ? d->pages[size_t(page)].text(text) : nullptr;
    if (!t)
        return std::nullopt;
    return laid(*t, scaleOf(device), &device);
}

QRectF ReportLayout::textRect(int page, int text, const QPaintDevice &device) const
{
    const std::optional<Text> t = layText(page, text, device);
    return t ? t->rect() : QRectF();
}

int ReportLayout::textPositionAt(int page, int text, const QPointF &point, const QPaintDevice &device) const
{
    const std::optional<Text> t = layText(page, text, device);
    return t ? t->positionAt(point) : -1;
}

QLineF ReportLayout::textCaret(int page, int text, int position, const QPaintDevice &device) const
{
    const std::optional<Text> t = layText(page, text, device);
    return t ? t->caret(position) : QLineF();
}

QStringList ReportLayout::pageTexts(int index) const
{
    QStringList texts;
    if (index < 0 || index >= pageCount())
        return texts;
    for (const Placed &item : d->pages[size_t(index)].items)
        if (const auto *t = std::get_if<PlacedText>(&item))
            texts.append(t->text);
    return texts;
}

} // namespace lvr
