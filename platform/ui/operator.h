// Everything the program waits on from the operator or from the platform goes
// through the current Operator: message boxes, input boxes, the open-file
// dialog, ending the program, letting window events run, and the clock.
// The Qt implementation shows real dialogs; tests install ScriptedOperator.
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <exception>
#include <functional>

namespace ui {

// Message box answers.
enum Answer { vbOK = 1, vbCancel = 2, vbAbort = 3, vbRetry = 4, vbIgnore = 5, vbYes = 6, vbNo = 7 };

// Message box styles: buttons + icon + default button, added together.
enum Style {
    vbOKOnly = 0, vbOKCancel = 1, vbAbortRetryIgnore = 2, vbYesNoCancel = 3, vbYesNo = 4, vbRetryCancel = 5,
    vbCritical = 16, vbQuestion = 32, vbExclamation = 48, vbInformation = 64,
    vbDefaultButton1 = 0, vbDefaultButton2 = 256, vbDefaultButton3 = 512,
};

struct FileChoice {
    QString path;       // the chosen file, empty when cancelled
    bool cancelled = true;
};

// Raised by ScriptedOperator::EndProgram so a test sees where the program
// would have ended; the Qt operator ends the process instead.
struct ProgramEnded : std::exception {
    int code = 0;
    explicit ProgramEnded(int c) : code(c) {}
    const char* what() const noexcept override { return "program ended"; }
};

class Operator {
public:
    virtual ~Operator() = default;
    // Returns one of Answer. An empty title means the program's title.
    virtual int MsgBox(const QString& prompt, int style, const QString& title) = 0;
    // Returns the typed text, or "" when cancelled. masked hides the typing.
    virtual QString InputBox(const QString& prompt, const QString& title, const QString& deflt, bool masked) = 0;
    // filter: "description|pattern[|description|pattern...]"
    virtual FileChoice OpenFileDialog(const QString& title, const QString& filter, const QString& folder) = 0;
    virtual FileChoice SaveFileDialog(const QString& title, const QString& filter, const QString& folder) = 0;
    // Ends the program (the language's End). Does not return.
    [[noreturn]] virtual void EndProgram(int code) = 0;
    // Lets pending window events run (the language's DoEvents).
    virtual void DoEvents() = 0;
    // Lets pending window events run but keeps the operator's input (mouse,
    // keys, wheel) queued for later, in order: what a routine pumps while it
    // may be running inside the handling of a click or a key, so that no
    // input event is handled inside another. The input kept is handed out by
    // the next pass of the event loop, with nothing more from the window
    // system needed.
    virtual void DoEventsWithoutInput() = 0;
    virtual QDateTime Now() = 0;
};

// Something held over many steps that must not last through a wait for the
// operator or for window events (a read of a database kept open over many
// queries). Every member of the operator in force that waits (questions,
// file dialogs, ending the program, letting events run) sets each hold
// aside first, the newest first, and takes them up again afterwards, the
// oldest first; a wait that leads to another sets them aside once. Neither
// may throw.
class Hold {
public:
    virtual void SetAside() = 0;
    virtual void TakeUp() = 0;

protected:
    ~Hold() = default;
};
// Adds a hold; each is removed by whoever added it, before it goes away.
void addHold(Hold* hold);
void removeHold(Hold* hold);

// The operator in force: a Qt operator unless a test installed another,
// reached through the one place that sets the holds aside while it waits.
Operator& current();
// Installs op (not owned); nullptr restores the default Qt operator.
void install(Operator* op);

// Shorthands over current().
int MsgBox(const QString& prompt, int style = vbOKOnly, const QString& title = QString());
QString InputBox(const QString& prompt, const QString& title = QString(), const QString& deflt = QString());
QString PasswordBox(const QString& prompt, const QString& title = QString());
[[noreturn]] void EndProgram(int code = 0);
void DoEvents();
void DoEventsWithoutInput();
QDateTime Now();

// The program's own operator (real dialogs, real window events), whichever
// operator is installed; a test's operator may hand its event pumping to it.
Operator& qtOperator();

// What the program does as it ends (closing its databases), set once by the
// program's entry: the Qt operator's EndProgram runs it before the process
// exits, and the entry runs it once its event loop is over. It runs once,
// however many times it is asked to.
void setAtProgramEnd(std::function<void()> whatToDo);
void runAtProgramEnd();

// The title message boxes show when none is given (the program's name).
QString programTitle();
void setProgramTitle(const QString& title);

}  // namespace ui
