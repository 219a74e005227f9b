// Evaluates small scripts written in JSON to a text. A script is an array of
// steps; each step's output is appended to the result. An object's keys are
// commands ("alert", "input", "switch", "set", "get", "if", "return");
// any other key becomes the placeholder "<%" + KEY + "(" + arguments + ")%>".
// Variables set by one Eval stay for the next on the same instance.
//
// Run-time errors (a command value that is no object, a member read from a
// text, a value with no text form, ...) are not caught: they reach the
// caller as rt::RuntimeError, with the nesting counter restored.
#pragma once

#include "json/json_value.h"

#include <QString>
#include <cstdint>

namespace json {

class cJSONScript {
public:
    // Evaluations nested deeper than this give the nesting message instead.
    static constexpr std::int32_t kMaxDepth = 40;

    // The script's output; "" (after the "Parser Error" box) when the text
    // cannot be read cleanly.
    QString Eval(const QString& sJSON);
    // The output of one script value.
    QString ExecCommand(const Value& obj);

private:
    QString ExecDictionary(const Dictionary& commands);
    DictionaryPtr oVars;
    std::int32_t lDepth = 0;
};

}  // namespace json
