#pragma once

// The six functions that libmsc.so exports with C linkage.

#include "EngineApi.h"

#define MSC_EXPORT __attribute__((visibility("default")))

extern "C" {
MSC_EXPORT QTTSInitFunction QTTSInit;
MSC_EXPORT QTTSSessionBeginFunction QTTSSessionBegin;
MSC_EXPORT QTTSTextPutFunction QTTSTextPut;
MSC_EXPORT QTTSAudioGetFunction QTTSAudioGet;
MSC_EXPORT QTTSSessionEndFunction QTTSSessionEnd;
MSC_EXPORT QTTSFiniFunction QTTSFini;
}
