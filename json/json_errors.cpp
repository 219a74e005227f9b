#include "json/json_errors.h"

#include "json/json_reader.h"

#include <QStringView>

namespace json::JSON {

namespace {

// The error text of the module.
QString sErrores;

const QString kCrLf = QStringLiteral("\r\n");

// Past this length the error text takes one closing line and no more.
constexpr qsizetype kMaxErrorText = 100000;
const QString kTooManyErrors = QStringLiteral("Too many errors: the rest are not listed");

}  // namespace

void clearErrors() { sErrores.clear(); }

void setErrors(const QString& text) { sErrores = text; }

void addError(const QString& line) {
    if (sErrores.size() >= kMaxErrorText) {
        if (!QStringView(sErrores).endsWith(kTooManyErrors + kCrLf)) sErrores += kTooManyErrors + kCrLf;
        return;
    }
    sErrores += line;
    sErrores += kCrLf;
}

QString ErroresJSON() { return sErrores; }

}  // namespace json::JSON
