// Number patterns of Format.
#include "platform/runtime/format_internal.h"
#include "platform/runtime/locale.h"

#include <QList>
#include <QStringList>
#include <cmath>

namespace rt::fmt {

QString fixedDigits(double absValue, int decimals) {
    absValue = std::fabs(absValue);
    if (absValue == 0.0 || !std::isfinite(absValue))
        return decimals > 0 ? QStringLiteral("0.") + QString(decimals, QLatin1Char('0')) : QStringLiteral("0");
    // 15 significant digits: d.dddddddddddddde±x
    const QString e = QString::number(absValue, 'e', 14);
    const int ePos = e.indexOf(QLatin1Char('e'));
    QString digits = e.left(ePos);
    digits.remove(QLatin1Char('.'));
    const int exp = e.mid(ePos + 1).toInt();
    int pointPos = exp + 1;  // digits before the decimal point
    // Keep pointPos + decimals digits, rounding on the next one.
    int keep = pointPos + decimals;
    QString kept;
    if (keep < 0) {
        kept = QString();
    } else if (keep >= digits.size()) {
        kept = digits + QString(keep - digits.size(), QLatin1Char('0'));
    } else {
        kept = digits.left(keep);
        if (digits[keep] >= QLatin1Char('5')) {
            int i = kept.size() - 1;
            while (i >= 0 && kept[i] == QLatin1Char('9')) kept[i--] = QLatin1Char('0');
            if (i >= 0) kept[i] = QChar(kept[i].unicode() + 1);
            else { kept.prepend(QLatin1Char('1')); ++pointPos; }
        }
    }
    // Now kept holds pointPos + decimals digits (or fewer when keep < 0).
    QString intPart, fracPart;
    int total = pointPos + decimals;
    if (kept.size() < total) kept = QString(total - kept.size(), QLatin1Char('0')) + kept;
    if (pointPos > 0) {
        intPart = kept.left(pointPos);
        fracPart = kept.mid(pointPos);
    } else {
        intPart = QStringLiteral("0");
        fracPart = QString(-pointPos, QLatin1Char('0')) + kept;
        fracPart = fracPart.left(decimals);
    }
    fracPart = fracPart.leftJustified(decimals, QLatin1Char('0'));
    while (intPart.size() > 1 && intPart[0] == QLatin1Char('0')) intPart.remove(0, 1);
    if (intPart.isEmpty()) intPart = QStringLiteral("0");
    return decimals > 0 ? intPart + QLatin1Char('.') + fracPart : intPart;
}

namespace {

enum class Tok { Literal, Zero, Hash, Point, Comma, Percent };
struct Token {
    Tok kind;
    QString text;  // literal text
};

QStringList splitSections(const QString& pattern) {
    QStringList out;
    QString cur;
    bool quoted = false;
    for (int i = 0; i < pattern.size(); ++i) {
        QChar c = pattern[i];
        if (c == QLatin1Char('"')) quoted = !quoted;
        if (!quoted && c == QLatin1Char('\\') && i + 1 < pattern.size()) {
            cur += c;
            cur += pattern[++i];
            continue;
        }
        if (!quoted && c == QLatin1Char(';')) {
            out << cur;
            cur.clear();
            continue;
        }
        cur += c;
    }
    out << cur;
    return out;
}

QList<Token> tokenize(const QString& sec) {
    QList<Token> toks;
    bool seenPoint = false;
    for (int i = 0; i < sec.size(); ++i) {
        QChar c = sec[i];
        if (c == QLatin1Char('"')) {
            int j = sec.indexOf(QLatin1Char('"'), i + 1);
            if (j < 0) j = sec.size();
            toks.append({Tok::Literal, sec.mid(i + 1, j - i - 1)});
            i = j;
        } else if (c == QLatin1Char('\\') && i + 1 < sec.size()) {
            toks.append({Tok::Literal, QString(sec[++i])});
        } else if (c == QLatin1Char('0')) {
            toks.append({Tok::Zero, {}});
        } else if (c == QLatin1Char('#')) {
            toks.append({Tok::Hash, {}});
        } else if (c == QLatin1Char('.') && !seenPoint) {
            seenPoint = true;
            toks.append({Tok::Point, {}});
        } else if (c == QLatin1Char(',')) {
            toks.append({Tok::Comma, {}});
        } else if (c == QLatin1Char('%')) {
            toks.append({Tok::Percent, {}});
        } else {
            toks.append({Tok::Literal, QString(c)});
        }
    }
    return toks;
}

bool isDigitTok(const Token& t) { return t.kind == Tok::Zero || t.kind == Tok::Hash; }

// Formats |value| with one section. *nonZero tells whether any digit written
// (before the placeholders) is not zero.
QString formatSection(double value, const QString& sec, bool* nonZero) {
    const Locale& loc = locale();
    QList<Token> toks = tokenize(sec);
    int pointIdx = -1;
    for (int i = 0; i < toks.size(); ++i)
        if (toks[i].kind == Tok::Point) { pointIdx = i; break; }
    const int intEnd = pointIdx < 0 ? int(toks.size()) : pointIdx;

    // Commas: grouping when between whole-number placeholders, scaling when
    // right after the last one.
    int lastIntDigit = -1, firstIntDigit = -1;
    for (int i = 0; i < intEnd; ++i)
        if (isDigitTok(toks[i])) { if (firstIntDigit < 0) firstIntDigit = i; lastIntDigit = i; }
    bool grouping = false;
    int scale = 0;
    for (int i = 0; i < intEnd; ++i) {
        if (toks[i].kind != Tok::Comma) continue;
        if (firstIntDigit >= 0 && i > firstIntDigit && i < lastIntDigit) grouping = true;
        else if (lastIntDigit >= 0 && i > lastIntDigit) ++scale;
        else toks[i] = {Tok::Literal, QStringLiteral(",")};
    }
    bool percent = false;
    for (const Token& t : toks)
        if (t.kind == Tok::Percent) percent = true;

    double v = std::fabs(value);
    if (percent) v *= 100.0;
    for (int i = 0; i < scale; ++i) v /= 1000.0;

    int fracPlaces = 0, intPlaces = 0, firstZero = -1;
    for (int i = 0; i < toks.size(); ++i) {
        if (!isDigitTok(toks[i])) continue;
        if (i < intEnd) {
            if (toks[i].kind == Tok::Zero && firstZero < 0) firstZero = intPlaces;
            ++intPlaces;
        } else {
            ++fracPlaces;
        }
    }
    const QString fixed = fixedDigits(v, fracPlaces);
    QString intDigits = fixed.section(QLatin1Char('.'), 0, 0);
    const QString fracDigits = fixed.section(QLatin1Char('.'), 1, 1);
    *nonZero = false;
    for (QChar c : fixed)
        if (c >= QLatin1Char('1') && c <= QLatin1Char('9')) *nonZero = true;
    if (intDigits == QLatin1String("0")) intDigits.clear();
    const int minInt = firstZero < 0 ? 0 : intPlaces - firstZero;
    if (intDigits.size() < minInt) intDigits = QString(minInt - intDigits.size(), QLatin1Char('0')) + intDigits;
    const int len = int(intDigits.size());

    QString out;
    auto emitDigit = [&](int pos) {
        out += intDigits[pos];
        int r = len - 1 - pos;
        if (grouping && r > 0 && r % 3 == 0) out += loc.thousandsSeparator;
    };
    auto emitAllDigits = [&]() {
        for (int p = 0; p < len; ++p) emitDigit(p);
    };
    int lastNonZeroFrac = -1;
    for (int j = 0; j < fracDigits.size(); ++j)
        if (fracDigits[j] != QLatin1Char('0')) lastNonZeroFrac = j;

    int k = 0, j = 0;
    bool intWritten = intPlaces > 0;
    for (int i = 0; i < toks.size(); ++i) {
        const Token& t = toks[i];
        switch (t.kind) {
        case Tok::Literal: out += t.text; break;
        case Tok::Percent: out += QLatin1Char('%'); break;
        case Tok::Comma: break;
        case Tok::Point:
            if (!intWritten) { emitAllDigits(); intWritten = true; }
            out += loc.decimalSeparator;
            break;
        case Tok::Zero:
        case Tok::Hash:
            if (i < intEnd) {
                if (k == 0)
                    for (int p = 0; p < len - intPlaces; ++p) emitDigit(p);
                int pos = len - intPlaces + k;
                if (pos >= 0) emitDigit(pos);
                ++k;
            } else {
                if (t.kind == Tok::Zero || j <= lastNonZeroFrac) out += fracDigits[j];
                ++j;
            }
            break;
        }
    }
    if (!intWritten && len > 0) out = QString(intDigits) + out;  // no placeholders at all
    return out;
}

}  // namespace

QString formatNumberPattern(double value, const QString& pattern) {
    const QStringList sections = splitSections(pattern);
    bool nonZero = false;
    if (value == 0.0 && sections.size() >= 3 && !sections[2].isEmpty())
        return formatSection(0.0, sections[2], &nonZero);
    if (value < 0 && sections.size() >= 2 && !sections[1].isEmpty()) {
        QString s = formatSection(value, sections[1], &nonZero);
        if (nonZero) return s;
        return formatSection(0.0, sections[0], &nonZero);
    }
    QString s = formatSection(value, sections[0], &nonZero);
    return value < 0 && nonZero ? QLatin1Char('-') + s : s;
}

QString generalNumber(double value) {
    // A whole number below 15 digits is written as one; its text is the same.
    if (value == std::floor(value) && std::fabs(value) < 1e15) return QString::number(static_cast<long long>(value));
    QString s = QString::number(value, 'g', 15);
    int e = s.indexOf(QLatin1Char('e'));
    if (e >= 0) s[e] = QLatin1Char('E');
    const QChar decimal = locale().decimalSeparator;
    if (decimal != QLatin1Char('.')) s.replace(QLatin1Char('.'), decimal);
    return s;
}

}  // namespace rt::fmt
