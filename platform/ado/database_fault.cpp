#include "platform/ado/ado.h"

namespace ado {

bool isDatabaseFault(const ErrorItem& e) {
    // 9002: SQL Server's transaction log is full, the disk-full of its log file.
    return e.NativeError == nativeReadOnly || e.NativeError == nativeDiskFull || e.NativeError == 9002 ||
           e.NativeError == nativeIoError;
}

bool isDatabaseFault(const rt::RuntimeError& e) {
    const auto* ado = dynamic_cast<const AdoError*>(&e);
    return ado && isDatabaseFault(ado->item());
}

}  // namespace ado
