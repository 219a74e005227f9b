// Feeds arbitrary bytes to the JSON reader, read both as UTF-8 and as raw
// UTF-16, and evaluates what reads cleanly as a script (with an operator
// that answers every box), so no input may crash, hang or leak.
#include "json/json_reader.h"
#include "json/json_script.h"
#include "platform/runtime/err.h"
#include "platform/ui/scripted_operator.h"

#include <cstddef>
#include <cstdint>

namespace {

class AnsweringOperator : public ui::ScriptedOperator {
public:
    AnsweringOperator() { defaultBoxAnswer = ui::vbOK; }
    QString InputBox(const QString&, const QString&, const QString& deflt, bool) override { return deflt; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static AnsweringOperator op;
    static ui::ScopedOperator scoped(op);
    op.boxes.clear();

    const QString utf8 = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    json::JSON::ParseaJSON(utf8);
    (void)json::JSON::ErroresJSON();

    const QString utf16(reinterpret_cast<const QChar*>(data), qsizetype(size / 2));
    json::JSON::ParseaJSON(utf16);

    json::cJSONScript script;
    try {
        script.Eval(utf8);
    } catch (const rt::RuntimeError&) {
        // scripts may fail with a run-time error; that is their contract
    }
    return 0;
}
