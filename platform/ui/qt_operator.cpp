// The operator of a running program: real Qt dialogs.
#include "platform/ui/operator.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

namespace ui {

namespace {

QString g_title;
std::function<void()> g_atEnd;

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
        runAtProgramEnd();
        std::exit(code);  // does not return
    }

    void DoEvents() override {
        if (QCoreApplication::instance()) QCoreApplication::processEvents();
    }

    void DoEventsWithoutInput() override {
        if (!QCoreApplication::instance()) return;
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        // Input that came during the pass waits in the window system's own
        // queue, which the event loop reads again only once woken: without
        // this, the release of a click pressed just before would wait there
        // for the next mouse move or key.
        if (QAbstractEventDispatcher* d = QAbstractEventDispatcher::instance()) d->wakeUp();
    }

    QDateTime Now() override { return QDateTime::currentDateTime(); }
};

QtOperator g_qt;
Operator* g_current = nullptr;
std::vector<Hold*> g_holds;  // in force, oldest first
std::vector<Hold*> g_aside;  // set aside by a wait under way

bool isAside(Hold* h) { return std::find(g_aside.begin(), g_aside.end(), h) != g_aside.end(); }

// The holds set aside for the length of one wait: those in force and not
// set aside already (a hold added during a wait is set aside by the waits
// inside it).
class Waiting {
public:
    Waiting() {
        for (auto it = g_holds.rbegin(); it != g_holds.rend(); ++it)
            if (!isAside(*it)) {
                (*it)->SetAside();
                g_aside.push_back(*it);
                mine_.push_back(*it);
            }
    }
    ~Waiting() {
        for (auto it = mine_.rbegin(); it != mine_.rend(); ++it)
            if (isAside(*it)) {
                std::erase(g_aside, *it);
                (*it)->TakeUp();
            }
    }
    Waiting(const Waiting&) = delete;
    Waiting& operator=(const Waiting&) = delete;

private:
    std::vector<Hold*> mine_;  // newest first
};

// Stands in front of the installed operator: every member that waits does
// so with the holds set aside.
class InFront final : public Operator {
public:
    int MsgBox(const QString& prompt, int style, const QString& title) override {
        Waiting w;
        return installed().MsgBox(prompt, style, title);
    }
    QString InputBox(const QString& prompt, const QString& title, const QString& deflt, bool masked) override {
        Waiting w;
        return installed().InputBox(prompt, title, deflt, masked);
    }
    FileChoice OpenFileDialog(const QString& title, const QString& filter, const QString& folder) override {
        Waiting w;
        return installed().OpenFileDialog(title, filter, folder);
    }
    FileChoice SaveFileDialog(const QString& title, const QString& filter, const QString& folder) override {
        Waiting w;
        return installed().SaveFileDialog(title, filter, folder);
    }
    [[noreturn]] void EndProgram(int code) override {
        Waiting w;
        installed().EndProgram(code);
        std::abort();  // an operator that returns from EndProgram is a bug
    }
    void DoEvents() override {
        Waiting w;
        installed().DoEvents();
    }
    void DoEventsWithoutInput() override {
        Waiting w;
        installed().DoEventsWithoutInput();
    }
    QDateTime Now() override { return installed().Now(); }

private:
    static Operator& installed() { return g_current ? *g_current : g_qt; }
};

InFront g_inFront;

}  // namespace

Operator& current() { return g_inFront; }
Operator& qtOperator() { return g_qt; }
void install(Operator* op) { g_current = op == &g_inFront ? nullptr : op; }

void addHold(Hold* hold) { g_holds.push_back(hold); }
void removeHold(Hold* hold) {
    std::erase(g_holds, hold);
    std::erase(g_aside, hold);
}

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

void setAtProgramEnd(std::function<void()> whatToDo) { g_atEnd = std::move(whatToDo); }

void runAtProgramEnd() {
    // Taken out first: whatever it runs may end the program again.
    const std::function<void()> atEnd = std::exchange(g_atEnd, nullptr);
    if (atEnd) atEnd();
}

QString programTitle() { return g_title.isEmpty() ? QCoreApplication::applicationName() : g_title; }
void setProgramTitle(const QString& title) { g_title = title; }

}  // namespace ui
