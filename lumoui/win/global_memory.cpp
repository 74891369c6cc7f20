// Memory blocks under handles that are never reused, for the data handed to and taken from
// the clipboard. A block does not move: GlobalLock gives the same address every time.
#include <cstring>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "lumoui/win/win_api.h"

namespace {

// One allocation: bytes is non-null for every block in the table, size keeps the size asked for (0
// stays 0 though one byte is allocated), and locks counts GlobalLock calls not yet matched by
// GlobalUnlock.
struct Block {
    std::unique_ptr<std::byte[]> bytes;
    size_t size = 0;
    int locks = 0;
};

// Handles are the keys of blocks; next only grows, by 4 per allocation, so GlobalAlloc does not
// hand out the value of a freed handle again.
struct BlockTable {
    std::mutex lock;
    std::unordered_map<uintptr_t, Block> blocks;
    uintptr_t next = 0x40010;
};

// A function-local static, built on first use from whichever thread calls first.
BlockTable& Blocks() {
    static BlockTable table;
    return table;
}

}  // namespace

HGLOBAL GlobalAlloc(UINT flags, size_t bytes) {
    Block block;
    // A block of 0 bytes still has an address to lock.
    block.bytes.reset(new (std::nothrow) std::byte[bytes == 0 ? 1 : bytes]);
    if (!block.bytes) {
        return nullptr;
    }
    if ((flags & GMEM_ZEROINIT) != 0) {
        std::memset(block.bytes.get(), 0, bytes);
    }
    block.size = bytes;
    BlockTable& table = Blocks();
    std::lock_guard guard(table.lock);
    // The handle is read and next is bumped under the lock, so concurrent allocations get distinct
    // handles.
    const uintptr_t handle = table.next;
    table.next += 4;
    table.blocks.emplace(handle, std::move(block));
    return reinterpret_cast<HGLOBAL>(handle);
}

void* GlobalLock(HGLOBAL memory) {
    BlockTable& table = Blocks();
    std::lock_guard guard(table.lock);
    const auto it = table.blocks.find(reinterpret_cast<uintptr_t>(memory));
    if (it == table.blocks.end()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    ++it->second.locks;
    return it->second.bytes.get();
}

BOOL GlobalUnlock(HGLOBAL memory) {
    BlockTable& table = Blocks();
    std::lock_guard guard(table.lock);
    const auto it = table.blocks.find(reinterpret_cast<uintptr_t>(memory));
    if (it == table.blocks.end() || it->second.locks == 0) {
        return FALSE;
    }
    --it->second.locks;
    // The result tells whether the block is still locked: TRUE while other locks remain, FALSE
    // after the last unlock or for an unknown or unlocked handle.
    return it->second.locks > 0 ? TRUE : FALSE;
}

size_t GlobalSize(HGLOBAL memory) {
    BlockTable& table = Blocks();
    std::lock_guard guard(table.lock);
    const auto it = table.blocks.find(reinterpret_cast<uintptr_t>(memory));
    return it == table.blocks.end() ? 0 : it->second.size;
}

HGLOBAL GlobalFree(HGLOBAL memory) {
    BlockTable& table = Blocks();
    std::lock_guard guard(table.lock);
    // nullptr means the block was erased; an unknown handle comes back unchanged.
    return table.blocks.erase(reinterpret_cast<uintptr_t>(memory)) != 0 ? nullptr : memory;
}
