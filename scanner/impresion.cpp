#include "scanner/impresion.h"

namespace {
ImpresorComprobantes* gImpresor = nullptr;
}

ImpresorComprobantes* impresorComprobantes() { return gImpresor; }
void setImpresorComprobantes(ImpresorComprobantes* impresor) { gImpresor = impresor; }
