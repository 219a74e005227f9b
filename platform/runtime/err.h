// The error value of the language runtime (its Err object): a number, a
// description and a source. Every failure the program's routines catch and
// hand to an error box is one of these (the data-access layer derives its own
// error from it, adding the provider's SQL state and native number).
#pragma once

#include <QString>
#include <exception>
#include <string>

namespace rt {

// Runtime error numbers the code relies on.
enum ErrNumber : long {
    errInvalidCall = 5,
    errOverflow = 6,
    errDivisionByZero = 11,
    errSubscript = 9,
    errTypeMismatch = 13,
    errInvalidUseOfNull = 94,
    errFileNotFound = 53,
    errFileAlreadyOpen = 55,
    errDiskFull = 61,
    errBadFileName = 64,
    errPermissionDenied = 70,
    errPathFileAccess = 75,
    errPathNotFound = 76,
    errObjectRequired = 424,
    errUser = 513,  // vbObjectError-style user errors start above this
};

class RuntimeError : public std::exception {
public:
    RuntimeError() = default;
    RuntimeError(long number, QString description, QString source = QString())
        : Number(number), Description(std::move(description)), Source(std::move(source)) {}
    long Number = 0;
    QString Description;
    QString Source;
    const char* what() const noexcept override {
        what_ = QStringLiteral("(%1) %2").arg(Number).arg(Description).toStdString();
        return what_.c_str();
    }

private:
    mutable std::string what_;
};

// The runtime's own description of a standard error number ("" when it has none).
QString StandardDescription(long number);
// Throws RuntimeError(number, description or the standard one, source).
[[noreturn]] void Raise(long number, const QString& description = QString(), const QString& source = QString());

}  // namespace rt
