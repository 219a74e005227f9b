// An Operator for tests: answers come from queues filled by the test, and
// every question is recorded. An unanswered question fails loudly instead of
// blocking.
#pragma once

#include "platform/ui/operator.h"

#include <deque>
#include <functional>
#include <stdexcept>
#include <vector>

namespace ui {

struct AskedBox {
    QString prompt;
    int style = 0;
    QString title;
};

struct AskedInput {
    QString prompt;
    QString title;
    QString deflt;
    bool masked = false;
};

struct AskedFile {
    QString title;
    QString filter;
    bool save = false;
};

struct UnscriptedQuestion : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class ScriptedOperator : public Operator {
public:
    // Answers handed out in order.
    std::deque<int> boxAnswers;
    std::deque<QString> inputAnswers;
    std::deque<FileChoice> fileAnswers;
    // When set, used once the queue is empty instead of failing.
    int defaultBoxAnswer = 0;
    // Called on every DoEvents (tests use it to click during a long run).
    std::function<void()> onDoEvents;
    // When set, DoEvents and DoEventsWithoutInput also let the pending window
    // events run, as the program's own operator does.
    bool runWindowEvents = false;
    QDateTime fixedNow;  // when valid, Now() returns it

    std::vector<AskedBox> boxes;
    std::vector<AskedInput> inputs;
    std::vector<AskedFile> files;
    int doEventsCalls = 0;
    int doEventsWithoutInputCalls = 0;

    int MsgBox(const QString& prompt, int style, const QString& title) override;
    QString InputBox(const QString& prompt, const QString& title, const QString& deflt, bool masked) override;
    FileChoice OpenFileDialog(const QString& title, const QString& filter, const QString& folder) override;
    FileChoice SaveFileDialog(const QString& title, const QString& filter, const QString& folder) override;
    [[noreturn]] void EndProgram(int code) override;
    void DoEvents() override;
    void DoEventsWithoutInput() override;
    QDateTime Now() override;
};

// Installs a ScriptedOperator for the lifetime of the guard.
class ScopedOperator {
public:
    explicit ScopedOperator(Operator& op) { install(&op); }
    ~ScopedOperator() { install(nullptr); }
    ScopedOperator(const ScopedOperator&) = delete;
    ScopedOperator& operator=(const ScopedOperator&) = delete;
};

}  // namespace ui
