#include "LoginCodecs.h"

void SuperScanReplyFormat::Read(Rivozor::PayloadReader& r, Reply& reply, Storage&) {
    reply.Result = r.U32();
    if (reply.Result != 0) return;
    r.Raw(reply.Name, sizeof reply.Name);
    r.Raw(reply.Serial, sizeof reply.Serial);
    r.Raw(reply.PasswordSlot, sizeof reply.PasswordSlot);
    reply.Value = r.U16();
}
