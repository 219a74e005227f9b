#include "platform/ui/scripted_operator.h"

namespace ui {

int ScriptedOperator::MsgBox(const QString& prompt, int style, const QString& title) {
    boxes.push_back({prompt, style, title});
    if (boxAnswers.empty()) {
        if (defaultBoxAnswer) return defaultBoxAnswer;
        throw UnscriptedQuestion("unscripted message box: " + prompt.toStdString());
    }
    int a = boxAnswers.front();
    boxAnswers.pop_front();
    return a;
}

QString ScriptedOperator::InputBox(const QString& prompt, const QString& title, const QString& deflt, bool masked) {
    inputs.push_back({prompt, title, deflt, masked});
    if (inputAnswers.empty()) throw UnscriptedQuestion("unscripted input box: " + prompt.toStdString());
    QString a = inputAnswers.front();
    inputAnswers.pop_front();
    return a;
}

FileChoice ScriptedOperator::OpenFileDialog(const QString& title, const QString& filter, const QString&) {
    files.push_back({title, filter, false});
    if (fileAnswers.empty()) throw UnscriptedQuestion("unscripted file dialog: " + title.toStdString());
    FileChoice a = fileAnswers.front();
    fileAnswers.pop_front();
    return a;
}

FileChoice ScriptedOperator::SaveFileDialog(const QString& title, const QString& filter, const QString&) {
    files.push_back({title, filter, true});
    if (fileAnswers.empty()) throw UnscriptedQuestion("unscripted save dialog: " + title.toStdString());
    FileChoice a = fileAnswers.front();
    fileAnswers.pop_front();
    return a;
}

void ScriptedOperator::EndProgram(int code) { throw ProgramEnded(code); }

void ScriptedOperator::DoEvents() {
    ++doEventsCalls;
    if (runWindowEvents) qtOperator().DoEvents();
    if (onDoEvents) onDoEvents();
}

void ScriptedOperator::DoEventsWithoutInput() {
    ++doEventsWithoutInputCalls;
    if (runWindowEvents) qtOperator().DoEventsWithoutInput();
}

QDateTime ScriptedOperator::Now() { return fixedNow.isValid() ? fixedNow : QDateTime::currentDateTime(); }

}  // namespace ui
