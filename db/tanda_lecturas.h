// A run of reads through one database object: while it lasts, the queries of
// its connection share one read transaction on the embedded engine (see
// ado::Connection::BeginReadRun) instead of taking a read lock each. The run
// is set aside whenever the operator is asked something (message and input
// boxes, the error dialogs, file dialogs) or window events run, so that
// nothing the operator starts meanwhile happens inside it and what was
// committed meanwhile is read afterwards; it goes on after the question or
// the events. Runs nest; each must end inside the operator installation it
// began in.
#pragma once

#include <memory>

class DB_Dll;

namespace db {

class TandaLecturas {
public:
    explicit TandaLecturas(DB_Dll& base);
    ~TandaLecturas();
    TandaLecturas(const TandaLecturas&) = delete;
    TandaLecturas& operator=(const TandaLecturas&) = delete;

private:
    class Operador;
    std::unique_ptr<Operador> operador_;
};

}  // namespace db
