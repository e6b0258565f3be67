/* The C interface's last error: one 16-bit code per thread, 0 in every
   thread until an entry of the C interface (or the client) stores one. It is
   apart from the platform layer's last system error, which the library's
   classes use among themselves. */
#pragma once

#include "liborvo/system/export.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The calling thread's code; 0 when none has been stored in this thread. */
ORVO_EXPORT uint16_t OrvoGetLastError(void);
/* Stores a code for the calling thread; 0 clears it. */
ORVO_EXPORT void OrvoSetLastError(uint16_t code);

#ifdef __cplusplus
}
#endif
