// The spreadsheet library is loaded the first time a list is exported, not
// with the program: it brings a cryptography library and a zip library that
// every start would otherwise map and relocate before the first window. The
// functions the export calls are defined here with the library's own
// declarations and forward to it; when it cannot be loaded the workbook is
// not created and the error text names the library and the loader's reason.
#include <xlsxwriter.h>

#include <QByteArray>

#include "platform/runtime/al_usarla.h"

#ifndef PLANTA_XLSXWRITER_SONAME
#define PLANTA_XLSXWRITER_SONAME "libxlsxwriter.so"
#endif

namespace {

PLANTA_BIBLIOTECA_AL_USARLA(biblioteca, PLANTA_XLSXWRITER_SONAME)

// The library's function `nombre`, looked up once.
#define PLANTA_XLSX(nombre) PLANTA_AL_USARLA(biblioteca, nombre)

// The error text while the library is missing.
char* SinBiblioteca() {
    static QByteArray texto = planta::al_usarla::Ausente(biblioteca(), QStringLiteral("de hojas de cálculo")).toUtf8();
    return texto.data();
}

}  // namespace

extern "C" {

lxw_workbook* workbook_new_opt(const char* filename, lxw_workbook_options* options) {
    PLANTA_XLSX(workbook_new_opt);
    return f ? f(filename, options) : nullptr;
}

lxw_worksheet* workbook_add_worksheet(lxw_workbook* workbook, const char* sheetname) {
    PLANTA_XLSX(workbook_add_worksheet);
    return f ? f(workbook, sheetname) : nullptr;
}

lxw_format* workbook_add_format(lxw_workbook* workbook) {
    PLANTA_XLSX(workbook_add_format);
    return f ? f(workbook) : nullptr;
}

lxw_error workbook_close(lxw_workbook* workbook) {
    PLANTA_XLSX(workbook_close);
    return f ? f(workbook) : LXW_ERROR_CREATING_XLSX_FILE;
}

void format_set_bg_color(lxw_format* format, lxw_color_t color) {
    PLANTA_XLSX(format_set_bg_color);
    if (f) f(format, color);
}

void format_set_font_color(lxw_format* format, lxw_color_t color) {
    PLANTA_XLSX(format_set_font_color);
    if (f) f(format, color);
}

void format_set_num_format(lxw_format* format, const char* num_format) {
    PLANTA_XLSX(format_set_num_format);
    if (f) f(format, num_format);
}

lxw_error worksheet_set_column(lxw_worksheet* worksheet, lxw_col_t first_col, lxw_col_t last_col, double width,
                               lxw_format* format) {
    PLANTA_XLSX(worksheet_set_column);
    return f ? f(worksheet, first_col, last_col, width, format) : LXW_ERROR_CREATING_XLSX_FILE;
}

lxw_error worksheet_write_blank(lxw_worksheet* worksheet, lxw_row_t row, lxw_col_t col, lxw_format* format) {
    PLANTA_XLSX(worksheet_write_blank);
    return f ? f(worksheet, row, col, format) : LXW_ERROR_CREATING_XLSX_FILE;
}

lxw_error worksheet_write_datetime(lxw_worksheet* worksheet, lxw_row_t row, lxw_col_t col, lxw_datetime* datetime,
                                   lxw_format* format) {
    PLANTA_XLSX(worksheet_write_datetime);
    return f ? f(worksheet, row, col, datetime, format) : LXW_ERROR_CREATING_XLSX_FILE;
}

lxw_error worksheet_write_number(lxw_worksheet* worksheet, lxw_row_t row, lxw_col_t col, double number,
                                 lxw_format* format) {
    PLANTA_XLSX(worksheet_write_number);
    return f ? f(worksheet, row, col, number, format) : LXW_ERROR_CREATING_XLSX_FILE;
}

lxw_error worksheet_write_string(lxw_worksheet* worksheet, lxw_row_t row, lxw_col_t col, const char* string,
                                 lxw_format* format) {
    PLANTA_XLSX(worksheet_write_string);
    return f ? f(worksheet, row, col, string, format) : LXW_ERROR_CREATING_XLSX_FILE;
}

char* lxw_strerror(lxw_error error_num) {
    PLANTA_XLSX(lxw_strerror);
    return f ? f(error_num) : SinBiblioteca();
}

}  // extern "C"
