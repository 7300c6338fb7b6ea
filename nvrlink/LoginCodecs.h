#pragma once

#include <cstdint>

#include "CNVRCmdFunc_Reply.h"
#include "CNVRCmdFunc_Request.h"
#include "FixedFieldFormat.h"

// The login exchange, password recovery and the search codes.

using NVRUserField = FixedField<20>;       // "admin", zero-padded (requests 1 and 92)
using ChallengeReply = FixedField<16>;     // reply 2: the challenge as received
using ChallengeResponse = FixedField<16>;  // request 3: the response digest
using LoginReply = ResultReply;            // reply 4
using ForgetPasswordReply = FixedField<8>; // reply 93: a text shown to the operator

struct SuperScanReply {
    uint32_t Result;
    uint8_t Name[60];
    uint8_t Serial[20];
    uint8_t PasswordSlot[60];
    uint16_t Value;
};

struct SuperScanReplyFormat {
    using Reply = SuperScanReply;
    using Storage = NoStorage;
    static void Read(Rivozor::PayloadReader& r, Reply& reply, Storage&);
};

using CNVRCmdFunc_Login = CNVRCmdFunc_Request<FixedRequestFormat<20>>;
using CNVRCmdFunc_Challenge = CNVRCmdFunc_Reply<FixedReplyFormat<16>>;
using CNVRCmdFunc_Challenge_Res = CNVRCmdFunc_Request<FixedRequestFormat<16>>;
using CNVRCmdFunc_Login_Res = CNVRCmdFunc_ResultReply;
using CNVRCmdFunc_ForgetPassword = CNVRCmdFunc_Request<FixedRequestFormat<20>>;
using CNVRCmdFunc_ForgetPassword_Res = CNVRCmdFunc_Reply<FixedReplyFormat<8>>;
using CNVRCmdFunc_SuperScan = CNVRCmdFunc_EmptyRequest;
using CNVRCmdFunc_SuperScan_Res = CNVRCmdFunc_Reply<SuperScanReplyFormat>;
