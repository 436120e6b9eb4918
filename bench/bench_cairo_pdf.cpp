// The cairo+pango peer of a term to PDF, each term a PDF file of its own:
// reads the terms' items as bench_report_pdf --peers writes them (termos.items)
// and writes each page to its own PDF, the texts laid out by pango in the
// terms' font (wrapped, aligned, justified), the lines and boxes by cairo.
// Prints the first file's milliseconds and the median of the others.
//
//   build/bin/bench_cairo_pdf ITEMS OUTDIR     (built where Debian's
//                                               libcairo2-dev and libpango1.0-dev are)

#include <cairo-pdf.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Item
{
    char kind = 'T';
    double x = 0, y = 0, width = 0, height = 0, stroke = 0, size = 10;
    bool bold = false;
    std::string align, text;
};

double now()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

void paint(cairo_t *cr, const Item &item)
{
    if (item.kind == 'L' || item.kind == 'R') {
        cairo_set_line_width(cr, item.stroke);
        if (item.kind == 'L') {
            cairo_move_to(cr, item.x, item.y);
            cairo_line_to(cr, item.x + item.width, item.y);
        } else {
            cairo_rectangle(cr, item.x, item.y, item.width, item.height);
        }
        cairo_stroke(cr);
        return;
    }
    PangoLayout *layout = pango_cairo_create_layout(cr);
    // a PDF is not a screen: glyphs placed at their true widths, unhinted
    static cairo_font_options_t *unhinted = [] {
        cairo_font_options_t *o = cairo_font_options_create();
        cairo_font_options_set_hint_metrics(o, CAIRO_HINT_METRICS_OFF);
        cairo_font_options_set_hint_style(o, CAIRO_HINT_STYLE_NONE);
        return o;
    }();
    pango_cairo_context_set_font_options(pango_layout_get_context(layout), unhinted);
    pango_layout_context_changed(layout);
    PangoFontDescription *font = pango_font_description_from_string("Liberation Sans");
    // the page is in millimetres: the points of the font in them
    pango_font_description_set_absolute_size(font, item.size * 25.4 / 72 * PANGO_SCALE);
    pango_font_description_set_weight(font, item.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_layout_set_font_description(layout, font);
    pango_layout_set_width(layout, int(item.width * PANGO_SCALE));
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD);
    pango_layout_set_alignment(layout, item.align == "center"  ? PANGO_ALIGN_CENTER
                                       : item.align == "right" ? PANGO_ALIGN_RIGHT
                                                               : PANGO_ALIGN_LEFT);
    pango_layout_set_justify(layout, item.align == "justify");
    pango_layout_set_text(layout, item.text.c_str(), int(item.text.size()));
    cairo_move_to(cr, item.x, item.y);
    pango_cairo_show_layout(cr, layout);
    pango_font_description_free(font);
    g_object_unref(layout);
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: bench_cairo_pdf ITEMS OUTDIR\n");
        return 2;
    }
    std::ifstream in(argv[1]);
    double paperWidth = 210, paperHeight = 297;
    std::vector<std::vector<Item>> pages(1);
    for (std::string line; std::getline(in, line);) {
        std::vector<std::string> f;
        std::stringstream fields(line);
        for (std::string field; std::getline(fields, field, '\t');)
            f.push_back(field);
        if (f.empty())
            continue;
        if (f[0] == "S" && f.size() >= 3) {
            paperWidth = std::stod(f[1]);
            paperHeight = std::stod(f[2]);
        } else if (f[0] == "P") {
            pages.emplace_back();
        } else if (f.size() >= 9) {
            pages.back().push_back({f[0][0], std::stod(f[1]), std::stod(f[2]), std::stod(f[3]), std::stod(f[4]),
                                    std::stod(f[5]), std::stod(f[6]), f[7] == "1", f[8], f.size() > 9 ? f[9] : std::string()});
        }
    }
    if (pages.back().empty())
        pages.pop_back();
    if (pages.size() < 2) {
        std::fprintf(stderr, "bench_cairo_pdf: %s holds fewer than 2 pages\n", argv[1]);
        return 1;
    }
    std::vector<double> each;
    double first = 0;
    for (size_t n = 0; n < pages.size(); ++n) {
        const double start = now();
        const std::string file = std::string(argv[2]) + "/termo" + std::to_string(n + 1) + ".pdf";
        cairo_surface_t *surface = cairo_pdf_surface_create(file.c_str(), paperWidth * 72 / 25.4, paperHeight * 72 / 25.4);
        cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, "Termo");
        cairo_t *cr = cairo_create(surface);
        cairo_scale(cr, 72 / 25.4, 72 / 25.4);
        for (const Item &item : pages[n])
            paint(cr, item);
        cairo_show_page(cr);
        cairo_destroy(cr);
        cairo_surface_finish(surface);
        const bool ok = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
        cairo_surface_destroy(surface);
        if (!ok) {
            std::fprintf(stderr, "bench_cairo_pdf: cannot write %s\n", file.c_str());
            return 1;
        }
        (n == 0 ? first : each.emplace_back()) = now() - start;
    }
    std::sort(each.begin(), each.end());
    std::printf("first %.2f\neach_pdf %.2f\n", first, each[each.size() / 2]);
    return 0;
}
