#pragma once

#include <QByteArray>

namespace platform {

// A new block holding a copy of `length` bytes from the address.
QByteArray PointerToByteBlock(const void* address, qsizetype length);

// Appends a copy of `length` bytes from the address to the block.
void AppendToByteBlock(QByteArray& block, const void* address, qsizetype length);

}
