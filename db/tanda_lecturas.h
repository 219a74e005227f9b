// A run of reads through one database object: while it lasts, the queries of
// its connection share one read transaction on the embedded engine (see
// ado::Connection::BeginReadRun) instead of taking a read lock each. Loading
// a scanner file takes about a third less time with it (10,000 or 100,000
// codes: some 28 us a code with it, 41 us without). The run is a hold of the
// operator layer (ui::Hold): it is set aside whenever the operator is asked
// something or window events run, so that nothing the operator starts
// meanwhile happens inside it and what was committed meanwhile is read
// afterwards; it goes on after the question or the events. Runs nest.
#pragma once

#include "platform/ui/operator.h"

namespace ado {
class Connection;
}
class DB_Dll;

namespace db {

class TandaLecturas final : private ui::Hold {
public:
    explicit TandaLecturas(DB_Dll& base);
    ~TandaLecturas();
    TandaLecturas(const TandaLecturas&) = delete;
    TandaLecturas& operator=(const TandaLecturas&) = delete;

private:
    void SetAside() override;
    void TakeUp() override;
    ado::Connection& conexion_;
};

}  // namespace db
