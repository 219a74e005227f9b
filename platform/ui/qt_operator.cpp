// The operator of a running program: real Qt dialogs.
#include "platform/ui/operator.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <cstdlib>

namespace ui {

namespace {

QString g_title;

struct ButtonSpec {
    QMessageBox::StandardButton button;
    int answer;
};

std::vector<ButtonSpec> buttonsFor(int style) {
    switch (style & 7) {
    case vbOKCancel: return {{QMessageBox::Ok, vbOK}, {QMessageBox::Cancel, vbCancel}};
    case vbAbortRetryIgnore: return {{QMessageBox::Abort, vbAbort}, {QMessageBox::Retry, vbRetry}, {QMessageBox::Ignore, vbIgnore}};
    case vbYesNoCancel: return {{QMessageBox::Yes, vbYes}, {QMessageBox::No, vbNo}, {QMessageBox::Cancel, vbCancel}};
    case vbYesNo: return {{QMessageBox::Yes, vbYes}, {QMessageBox::No, vbNo}};
    case vbRetryCancel: return {{QMessageBox::Retry, vbRetry}, {QMessageBox::Cancel, vbCancel}};
    default: return {{QMessageBox::Ok, vbOK}};
    }
}

QString qtFilter(const QString& filter) {
    // "desc|pattern|desc|pattern" -> "desc (pattern);;desc (pattern)"
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString pat = parts[i + 1].trimmed();
        pat.replace(QLatin1Char(';'), QLatin1Char(' '));
        out << parts[i].trimmed() + QStringLiteral(" (") + pat + QLatin1Char(')');
    }
    return out.join(QStringLiteral(";;"));
}

class QtOperator : public Operator {
public:
    int MsgBox(const QString& prompt, int style, const QString& title) override {
        QMessageBox box;
        box.setWindowTitle(title.isEmpty() ? programTitle() : title);
        box.setText(prompt);
        switch (style & 0x70) {
        case vbCritical: box.setIcon(QMessageBox::Critical); break;
        case vbQuestion: box.setIcon(QMessageBox::Question); break;
        case vbExclamation: box.setIcon(QMessageBox::Warning); break;
        case vbInformation: box.setIcon(QMessageBox::Information); break;
        default: break;
        }
        const auto specs = buttonsFor(style);
        for (const auto& s : specs) box.addButton(s.button);
        int def = (style & 0x300) >> 8;
        if (def < int(specs.size())) box.setDefaultButton(specs[def].button);
        box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
        int r = box.exec();
        for (const auto& s : specs)
            if (r == s.button) return s.answer;
        // Closed with the window button: the cancel-like answer.
        for (const auto& s : specs)
            if (s.answer == vbCancel || s.answer == vbNo || s.answer == vbAbort) return s.answer;
        return specs.front().answer;
    }

    QString InputBox(const QString& prompt, const QString& title, const QString& deflt, bool masked) override {
        bool ok = false;
        QString r = QInputDialog::getText(nullptr, title.isEmpty() ? programTitle() : title, prompt,
                                          masked ? QLineEdit::Password : QLineEdit::Normal, deflt, &ok);
        return ok ? r : QString();
    }

    FileChoice OpenFileDialog(const QString& title, const QString& filter, const QString& folder) override {
        QString p = QFileDialog::getOpenFileName(nullptr, title, folder, qtFilter(filter));
        return {p, p.isEmpty()};
    }

    FileChoice SaveFileDialog(const QString& title, const QString& filter, const QString& folder) override {
        QString p = QFileDialog::getSaveFileName(nullptr, title, folder, qtFilter(filter));
        return {p, p.isEmpty()};
    }

    [[noreturn]] void EndProgram(int code) override {
        QApplication::closeAllWindows();
        std::exit(code);  // does not return
    }

    void DoEvents() override {
        if (QCoreApplication::instance()) QCoreApplication::processEvents();
    }

    void DoEventsWithoutInput() override {
        if (QCoreApplication::instance()) QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }

    QDateTime Now() override { return QDateTime::currentDateTime(); }
};

QtOperator g_qt;
Operator* g_current = nullptr;

}  // namespace

Operator& current() { return g_current ? *g_current : g_qt; }
Operator& qtOperator() { return g_qt; }
void install(Operator* op) { g_current = op; }

int MsgBox(const QString& prompt, int style, const QString& title) { return current().MsgBox(prompt, style, title); }
QString InputBox(const QString& prompt, const QString& title, const QString& deflt) {
    return current().InputBox(prompt, title, deflt, false);
}
QString PasswordBox(const QString& prompt, const QString& title) { return current().InputBox(prompt, title, QString(), true); }
void EndProgram(int code) {
    current().EndProgram(code);
    std::abort();  // an operator that returns from EndProgram is a bug
}
void DoEvents() { current().DoEvents(); }
void DoEventsWithoutInput() { current().DoEventsWithoutInput(); }
QDateTime Now() { return current().Now(); }

QString programTitle() { return g_title.isEmpty() ? QCoreApplication::applicationName() : g_title; }
void setProgramTitle(const QString& title) { g_title = title; }

}  // namespace ui
