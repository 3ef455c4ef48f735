/*
 * Copies raw memory into byte blocks; PointerToByteBlock builds on AppendToByteBlock, so both end
 * the process through AllocationFailed when memory runs out.
 */
#include "ByteBlocks.h"

#include "FatalError.h"

#include <new>

namespace platform {

QByteArray PointerToByteBlock(const void* address, qsizetype length)
{
    QByteArray block;
    AppendToByteBlock(block, address, length);
    return block;
}

void AppendToByteBlock(QByteArray& block, const void* address, qsizetype length)
{
    try {
        block.append(static_cast<const char*>(address), length);
    } catch (const std::bad_alloc&) {
        AllocationFailed(length);
    }
}

}
