/*
 * Gives the default codec answers; a null from Encode makes SendCmd return 0.
 */
#include "CNVRCmdFunc.h"

const uint8_t* CNVRCmdFunc::Encode(const void*, uint32_t& length) {
    length = 0;
    return nullptr;
}

const void* CNVRCmdFunc::Decode(const uint8_t*, uint32_t) { return nullptr; }

const void* CNVRCmdFunc::KeepRequest(const void*) { return nullptr; }
