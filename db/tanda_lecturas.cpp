#include "db/tanda_lecturas.h"

#include "db/db_dll.h"
#include "platform/ui/operator.h"

#include <cstdlib>

namespace db {

// Stands in front of the operator in force for the length of the run: every
// question and every round of window events goes to that operator with the
// run set aside.
class TandaLecturas::Operador final : public ui::Operator {
public:
    Operador(ado::Connection& conexion, ui::Operator& anterior) : conexion_(conexion), anterior_(anterior) {}

    int MsgBox(const QString& prompt, int style, const QString& title) override {
        Aparte a(*this);
        return anterior_.MsgBox(prompt, style, title);
    }
    QString InputBox(const QString& prompt, const QString& title, const QString& deflt, bool masked) override {
        Aparte a(*this);
        return anterior_.InputBox(prompt, title, deflt, masked);
    }
    ui::FileChoice OpenFileDialog(const QString& title, const QString& filter, const QString& folder) override {
        Aparte a(*this);
        return anterior_.OpenFileDialog(title, filter, folder);
    }
    ui::FileChoice SaveFileDialog(const QString& title, const QString& filter, const QString& folder) override {
        Aparte a(*this);
        return anterior_.SaveFileDialog(title, filter, folder);
    }
    [[noreturn]] void EndProgram(int code) override {
        Aparte a(*this);
        anterior_.EndProgram(code);
        std::abort();  // not reached: ending the program does not return
    }
    void DoEvents() override {
        Aparte a(*this);
        anterior_.DoEvents();
    }
    void DoEventsWithoutInput() override {
        Aparte a(*this);
        anterior_.DoEventsWithoutInput();
    }
    QDateTime Now() override { return anterior_.Now(); }

    ui::Operator& anterior() { return anterior_; }
    ado::Connection& conexion() { return conexion_; }

private:
    // The run set aside while the operator is asked or events run (once,
    // also when one of them leads to another).
    class Aparte {
    public:
        explicit Aparte(Operador& o) : o_(o) {
            if (o_.aparte_++ == 0) o_.conexion_.EndReadRun();
        }
        ~Aparte() {
            if (--o_.aparte_ == 0) o_.conexion_.BeginReadRun();
        }
        Aparte(const Aparte&) = delete;
        Aparte& operator=(const Aparte&) = delete;

    private:
        Operador& o_;
    };

    ado::Connection& conexion_;
    ui::Operator& anterior_;
    int aparte_ = 0;
};

TandaLecturas::TandaLecturas(DB_Dll& base) : operador_(std::make_unique<Operador>(base.gCnn, ui::current())) {
    ui::install(operador_.get());
    base.gCnn.BeginReadRun();
}

TandaLecturas::~TandaLecturas() {
    operador_->conexion().EndReadRun();
    if (&ui::current() == operador_.get()) ui::install(&operador_->anterior());
}

}  // namespace db
