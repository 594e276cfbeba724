/*
 * Stores a copy of the user id, with a flag that tells null from an empty id.
 */
#include "online/TavrixComponent.h"

void TavrixComponent::SetUID(const char* uid)
{
    m_hasUid = uid != nullptr;
    m_uid = uid ? uid : "";
}
